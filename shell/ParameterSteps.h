// What the host is told of a stepped parameter's values.
#pragma once
#include "shell/vst2.h"

namespace velda {

// Off and on: the integers 0 and 1.
inline void describeSwitch(vst::VstParameterProperties& p)
{
    p.flags = vst::kVstParameterIsSwitch | vst::kVstParameterUsesIntegerMinMax | vst::kVstParameterUsesIntStep;
    p.minInteger = 0;
    p.maxInteger = 1;
    p.stepInteger = 1;
    p.largeStepInteger = 1;
}

// Choices as equal steps of the normalised range: several hosts send the numbers of an integer range
// as they stand (2 for the third choice), so no integer range is given.
inline void describeFloatSteps(vst::VstParameterProperties& p, float step)
{
    p.flags = vst::kVstParameterUsesFloatStep;
    p.stepFloat = step;
    p.smallStepFloat = step;
    p.largeStepFloat = step;
}

}  // namespace velda
