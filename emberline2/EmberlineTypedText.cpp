// A host's typed text for a parameter: the large knobs' typed-entry rules (in their engineering
// units, with the fine-tune range); text without a number and parameters without a rule are refused.
#include <cstdlib>

#include "emberline2/Emberline.h"
#include "emberline2/KnobEntry.h"

using velda::ParameterRole;

bool Emberline::string2parameter(vst::VstInt32 index, char* text)
{
    const ParameterRole role = roleAt(index);
    char* end = nullptr;
    if (!text || !velda::knobEntryFor(role) || (std::strtod(text, &end), end == text)) return false;
    const float fineTune = getParameterValue(indexOf(ParameterRole::FineTune));
    setParameter(index, velda::typedEntryValue(role, velda::parseTypedNumber(text), fineTune));
    return true;
}
