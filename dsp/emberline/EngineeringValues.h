// Values derived from the parameters by the effect (any host thread) and read by the
// processing engine at the start of each work block (audio thread). Every member is a
// single relaxed atomic, so a reader never sees a torn value.
#pragma once
#include <cstdint>

#include "dsp/Relaxed.h"

namespace velda {

// The request bits of this engine (raised and taken through EngineRequests).
enum EngineRequest : uint32_t {
    kRequestFilterReset = 1u << 0,
    kRequestCrossoverUpdate = 1u << 1,
    kRequestTimingUpdate = 1u << 2,
    kRequestBufferClear = 1u << 3,
    kRequestOversamplerReset = 1u << 4,
    kRequestVuRetune = 1u << 5,
};

struct EngineeringValues : EngineRequests {
    Relaxed<int> processOn{1};
    Relaxed<int> multiBandOn{0};
    Relaxed<double> modeValue{0.0};
    Relaxed<float> stereoValue{1.0f};  // index 2
    Relaxed<int> linkOn{1};
    Relaxed<double> driveGain{1.0};
    Relaxed<int> kneeMode{0};
    Relaxed<double> kneeShape{0.0};
    Relaxed<float> speedValue{1.0f};  // index 6
    Relaxed<double> releaseMul{1.0};
    Relaxed<double> highGain{1.0};
    Relaxed<double> lowGain{1.0};
    Relaxed<double> highSplitHz{2000.0};
    Relaxed<double> lowSplitHz{100.0};
    Relaxed<double> mixAmount{1.0};
    Relaxed<double> ceilingGain{1.0};
    Relaxed<double> ceilingDrive{1.0};
    Relaxed<double> outputGain{1.0};
    Relaxed<double> lowSat{1.0}, midSat{1.0}, highSat{1.0};
    Relaxed<double> lowSatInv{1.0}, midSatInv{1.0}, highSatInv{1.0};
    Relaxed<double> lowReleaseMul{1.0}, midReleaseMul{1.0}, highReleaseMul{1.0};
    Relaxed<int> meterSource{1};
    Relaxed<float> meterTypeValue{0.0f};  // index 22: PPM from 0.5
    Relaxed<double> fineTuneScale{1.0};
    Relaxed<int> meterScaleWide{0};
    Relaxed<int> fatOn{0};
    Relaxed<int> longOn{0};
    Relaxed<int> autoOn{0};
    Relaxed<int> brickwallOn{1};
    Relaxed<float> channelValue{0.0f};  // index 30: which channel a mono kernel processes
    Relaxed<double> smallSignalGain{1.0};
    Relaxed<double> vuIntegrationMs{300.0};
    Relaxed<double> vuReference{0.1};
    Relaxed<double> vuReferenceInv{0.1};
    Relaxed<double> ppmIntegrationMs{10.0};
    Relaxed<double> ppmReturnMs{1000.0};
    Relaxed<float> ppmRatio{0.01f};
    Relaxed<double> overCount{3.0};
};

}  // namespace velda
