// Parameter values and the engineering values derived from them.
#include <climits>
#include <cmath>

#include "controls/WholePart.h"
#include "emberline2/Emberline.h"
#include "dsp/VeldaMath.h"
#include "shell/AEffEditor.h"
#include "shell/NormalisedValue.h"

using namespace vst;
using velda::ParameterRole;
using velda::ParameterRow;
using velda::wholePart;

namespace {

// Rounds to the nearest whole number: 0.49 gives 0, 0.5 gives 1.
int switchOf(float v) { return wholePart((double)v + 0.5); }

double powOf(double base, double exponent) { return velda::math::pow(base, exponent); }

}  // namespace

// Runs in order: reject, hold, derive, store into programs, then tell the editor.
void Emberline::setParameter(VstInt32 index, float value)
{
    // A damaged automation lane or editor value must not reach the processing.
    if (!std::isfinite(value)) return;
    value = velda::heldNormalised(value);
    const ParameterRole role = roleAt(index);
    // apply may return a value other than its argument (the meter delay snaps), and that kept
    // value is what programs and the editor receive.
    const float kept = apply(role, index, value);
    // While a program loads, only the engineering values change and the program storage is left
    // alone.
    if (!programLoading) {
        CPresetSystemEffect::setParameter(index, kept);
        const ParameterRow* row = rowAt(index);
        // Global rows are copied into every program so a program change leaves them as they are;
        // only host indices qualify.
        if (row && row->global && index < layout.numParams) writeIntoAllPrograms(index, kept);
    }
    // Last, so the editor reads values that are already derived.
    if (editor) editor->setParameter(index, kept);
}

void Emberline::writeIntoAllPrograms(int index, float v)
{
    // A no-op without a program table.
    if (!hasProgramTable()) return;
    for (int p = 0; p < programCount(); ++p) programValues(p)[index] = v;
}

float Emberline::apply(ParameterRole role, int index, float v)
{
    using R = ParameterRole;
    // F is the fine-tune scale (1/8 to 1) used by Drive and the two adjust gains. sF, its square
    // root, is used by Ceiling and Output.
    const double F = values.fineTuneScale;
    const double sF = ceilingGainRoot;
    const double dv = (double)v;
    // Spare rows keep their program value and the meter delay stores its own snapped value below;
    // indices past numParams have fields of their own.
    if (index >= 0 && index < layout.numParams && role != R::Spare && role != R::MeterDelay) stored[index] = v;

    switch (role) {
    case R::Process:
        values.processOn = switchOf(v);
        values.request(velda::kRequestBufferClear);
        break;
    case R::Mode:
        values.modeValue = dv;
        values.multiBandOn = switchOf(v);
        values.request(velda::kRequestFilterReset | velda::kRequestCrossoverUpdate | velda::kRequestTimingUpdate);
        break;
    case R::MonoStereo:
        values.stereoValue = v;
        break;
    case R::Link:
        values.linkOn = switchOf(v);
        break;
    case R::Drive:
        // At F = 1, 256^(Fv)/16^F gives 1/16 at 0, 1 at 0.5 and 16 at 1, i.e. ±24 dB. At F = 1/8
        // the span shrinks to ±3 dB. The small-signal gain follows because it depends on the drive
        // gain.
        values.driveGain = powOf(256.0, F * dv) / powOf(16.0, F);
        values.smallSignalGain = (double)computeSmallSignalGain();
        break;
    case R::Knee:
        applyKnee(v);
        break;
    case R::Speed:
        values.speedValue = v;
        values.request(velda::kRequestTimingUpdate);
        break;
    case R::Release:
        // Gives 0.25 at 0, 1 at 0.5 and 4 at 1.
        values.releaseMul = 0.25 * powOf(16.0, dv);
        values.request(velda::kRequestTimingUpdate);
        break;
    case R::HighAdjust:
        // At F = 1 the gain runs from 1/4 to 4 (±12 dB), with 1 at 0.5.
        values.highGain = powOf(16.0, F * dv) / powOf(4.0, F);
        break;
    case R::LowAdjust:
        values.lowGain = powOf(16.0, F * dv) / powOf(4.0, F);
        break;
    case R::HighFreq:
        // 1000·16^v puts the high split at 4000 Hz for 0.5. The low split below, 12.5·16^v, gives
        // 50 Hz at 0.5.
        values.highSplitHz = 1000.0 * powOf(16.0, dv);
        values.request(velda::kRequestCrossoverUpdate);
        break;
    case R::LowFreq:
        values.lowSplitHz = 12.5 * powOf(16.0, dv);
        values.request(velda::kRequestCrossoverUpdate);
        break;
    case R::Mix:
        values.mixAmount = dv;
        break;
    case R::Ceiling:
        // Ceiling drive is re-derived from the new ceiling gain before the small-signal gain,
        // which depends on both.
        values.ceilingGain = powOf(16.0, sF * dv) / powOf(4.0, sF);
        updateCeilingDrive();
        values.smallSignalGain = (double)computeSmallSignalGain();
        break;
    case R::Output:
        values.outputGain = powOf(16.0, sF * dv) / powOf(4.0, sF);
        break;
    case R::LowSat:
    case R::MidSat:
    case R::HighSat: {
        const double level = layout.saturation.base * powOf(layout.saturation.growth, dv);
        velda::Relaxed<double>& sat =
            role == R::LowSat ? values.lowSat : (role == R::MidSat ? values.midSat : values.highSat);
        velda::Relaxed<double>& inverse =
            role == R::LowSat ? values.lowSatInv : (role == R::MidSat ? values.midSatInv : values.highSatInv);
        // The level and its reciprocal are kept in step.
        sat = level;
        inverse = 1.0 / level;
        break;
    }
    case R::LowRelease:
    case R::MidRelease:
    case R::HighRelease: {
        const double multiplier = layout.bandRelease.base * powOf(layout.bandRelease.growth, dv);
        (role == R::LowRelease ? values.lowReleaseMul
                               : (role == R::MidRelease ? values.midReleaseMul : values.highReleaseMul)) = multiplier;
        values.request(velda::kRequestTimingUpdate);
        break;
    }
    case R::Meters: {
        // 3v truncated gives 0, 1 or 2 across the range; only v = 1 gives 3, hence the clamp.
        int source = wholePart(3.0 * dv);
        values.meterSource = source > 2 ? 2 : source;
        break;
    }
    case R::MeterType:
        values.meterTypeValue = v;
        break;
    case R::MeterDelay:
        // Below 0.06125 the delay is off (stored 0, -1 ms). Otherwise the value is raised to at
        // least 0.125 and mapped linearly: 0.125 gives 0 ms, 0.5625 gives 500 ms and 1 gives 1000
        // ms. The raised value is returned.
        if (dv < 0.06125) {
            stored[index] = 0.0f;
            meterDelayMs = -1.0;
            return v;
        } else {
            const float raised = v < 0.125f ? 0.125f : v;
            stored[index] = raised;
            meterDelayMs = ((double)raised - 0.125) * 1000.0 / 0.875;
            return raised;
        }
    case R::FineTune: {
        // s is 0..3, so F is 1/8, 1/4, 1/2 or 1. E.g. v = 0.5 gives s = 2 and F = 0.125^(1/3) =
        // 0.5.
        const float s = (float)wholePart(3.0f * v + 0.5f);
        // A 64-bit exponent rounded to 32 bits lands exactly on 1/8, 1/4, 1/2 and 1; a 32-bit
        // exponent would leave 1/4 one step high.
        values.fineTuneScale = (double)(float)powOf(0.125, 1.0 - (double)s / 3.0);
        ceilingGainRoot = velda::math::sqrt(values.fineTuneScale);
        // Each scaled gain is re-sent through setParameter with its stored value, so it is rebuilt
        // at the new scale. That call also writes programs and tells the editor. Roles the product
        // lacks (negative index) are skipped.
        for (ParameterRole gain : {R::Ceiling, R::Drive, R::HighAdjust, R::LowAdjust, R::Output}) {
            const int at = indexOf(gain);
            if (at >= 0) setParameter(at, stored[at]);
        }
        break;
    }
    case R::MeterScale:
        values.meterScaleWide = switchOf(v);
        break;
    case R::Oversampling:
        // Forced off when the sample rate at the time of this call exceeds 100 kHz.
        values.fatOn = sampleRate > kMaxOversamplingRate ? 0 : switchOf(v);
        values.request(velda::kRequestCrossoverUpdate | velda::kRequestTimingUpdate | velda::kRequestBufferClear |
                       velda::kRequestFilterReset | velda::kRequestOversamplerReset);
        break;
    case R::InertOversampling:
        // This role can never turn oversampling on.
        values.fatOn = 0;
        break;
    case R::Long:
        values.longOn = switchOf(v);
        values.request(velda::kRequestTimingUpdate);
        break;
    case R::Auto:
        values.autoOn = switchOf(v);
        break;
    case R::Brickwall:
        values.brickwallOn = switchOf(v);
        break;
    case R::ChannelLR:
        values.channelValue = v;
        break;
    case R::VuIntegration:
        vuIntegrationValue = dv;
        // 30 ms at 0, 300 ms at 0.5, 3000 ms at 1.
        values.vuIntegrationMs = 30.0 * powOf(100.0, dv);
        values.request(velda::kRequestVuRetune);
        break;
    case R::VuReference:
        vuReferenceValue = dv;
        // Reaches 1 at v = 1 and falls to 0.06125 at v = 0; the reciprocal is kept beside it.
        values.vuReference = powOf(0.06125, 1.0 - dv);
        values.vuReferenceInv = 1.0 / values.vuReference;
        break;
    case R::PpmIntegration:
        ppmIntegrationValue = dv;
        // 0 ms at 0, 100 ms at 1. The ratio is recomputed in both PPM cases because it uses both
        // times.
        values.ppmIntegrationMs = powOf(101.0, dv) - 1.0;
        values.ppmRatio = (float)(values.ppmIntegrationMs / values.ppmReturnMs);
        break;
    case R::PpmReturn:
        ppmReturnValue = dv;
        // 100 ms at 0, 1000 ms at 0.5, 10000 ms at 1.
        values.ppmReturnMs = 100.0 * powOf(100.0, dv);
        values.ppmRatio = (float)(values.ppmIntegrationMs / values.ppmReturnMs);
        break;
    case R::OverIndicator: {
        // The count stays a whole number of samples; the stored ninth is only what is reported.
        const int ninths = wholePart(9.0 * dv + 0.5);
        overIndicatorValue = (float)((double)ninths / 9.0);
        values.overCount = (double)ninths + 1.0;
        break;
    }
    case R::KnobMode:
        knobModeValue = dv;
        knobModeCopy = dv;
        break;
    case R::ChannelMode:
        // Channel mode has no slot in stored; it is rebuilt from the stereo and left/right values.
        applyChannelMode(v);
        break;
    case R::Spare:
    case R::None:
    case R::Count:
        break;
    }
    return v;
}

void Emberline::applyKnee(float v)
{
    knee = velda::kneeFromParameter(v);
    values.kneeMode = knee.mode;
    values.kneeShape = knee.shape;
    updateCeilingDrive();
    values.smallSignalGain = (double)computeSmallSignalGain();
}

void Emberline::updateCeilingDrive()
{
    values.ceilingDrive = (double)inverseTransfer((float)(1.0 / values.ceilingGain));
}

void Emberline::applyChannelMode(float v)
{
    const double dv = (double)v;
    // A reset is requested only when the value changes at 1/100 resolution, so resending the same
    // mode clears nothing.
    if (wholePart(100.0 * dv) != wholePart(100.0 * channelModeValue.get()))
        values.request(velda::kRequestBufferClear | velda::kRequestFilterReset | velda::kRequestOversamplerReset);
    channelModeValue = dv;

    float stereo = 0.0f;
    float channel = 0.0f;
    // Quarter bands: below 0.25 is mono with left/right 0, below 0.5 is mono at 0.5, below 0.75 is
    // mono at 1, and above that is stereo with left/right 0.
    if (v < 0.25f) {
        channel = 0.0f;
    } else if (v < 0.5f) {
        channel = 0.5f;
    } else if (v < 0.75f) {
        channel = 1.0f;
    } else {
        stereo = 1.0f;
    }
    const int stereoIndex = indexOf(ParameterRole::MonoStereo);
    const int channelIndex = indexOf(ParameterRole::ChannelLR);
    // Written straight into stored rather than through setParameter, so the host learns of them
    // only through the editor's reportChannelMode.
    stored[stereoIndex] = stereo;
    stored[channelIndex] = channel;
    values.stereoValue = stereo;
    values.channelValue = channel;
}

float Emberline::getParameter(VstInt32 index)
{
    using R = ParameterRole;
    // Editor-only roles answer their own fields; the rest answer the stored normalised value.
    switch (roleAt(index)) {
    case R::None:
    case R::Count:
        return 0.0f;
    case R::Spare:
        // Spare reads the current program's value, or 0 without a program table.
        return hasProgramTable() ? programValues(getCurrentProgramIndex())[index] : 0.0f;
    case R::VuIntegration:
        return (float)vuIntegrationValue.get();
    case R::VuReference:
        return (float)vuReferenceValue.get();
    case R::PpmIntegration:
        return (float)ppmIntegrationValue.get();
    case R::PpmReturn:
        return (float)ppmReturnValue.get();
    case R::OverIndicator:
        return overIndicatorValue;
    case R::KnobMode:
        return (float)knobModeValue.get();
    case R::ChannelMode: {
        const float stereo = storedOf(R::MonoStereo);
        const float channel = storedOf(R::ChannelLR);
        // Inverts applyChannelMode's bands. 0.333 stores left/right 0.5 and reads back 0.333;
        // 0.667 stores left/right 1 and reads 0.667; 1 stores stereo and reads 1.
        if (stereo < 0.5f && channel < 0.333f) return 0.0f;
        if (stereo >= 0.5f && channel < 0.333f) return 1.0f;
        if (channel < 0.66f) return 0.333f;
        return 0.667f;
    }
    default:
        return stored[index];
    }
}

// Answers the value for display: switches as 0 or 1, gains in dB, frequencies in Hz, times and
// multipliers as derived. v is 0 for indices beyond numParams.
float Emberline::getParameterValue(int index)
{
    using R = ParameterRole;
    const ParameterRole role = roleAt(index);
    const double v = (index >= 0 && index < layout.numParams) ? (double)stored[index].get() : 0.0;
    const double F = values.fineTuneScale;
    const double sF = ceilingGainRoot;
    switch (role) {
    case R::Process:
        return (float)values.processOn.get();
    case R::Mode:
        return (float)values.multiBandOn.get();
    case R::MonoStereo:
        return (float)switchOf((float)v);
    case R::Link:
        return (float)values.linkOn.get();
    case R::Drive:
        // E.g. v = 0.75 at F = 1 shows +12 dB.
        return (float)((v - 0.5) * 48.0 * F);
    case R::Knee:
    case R::Speed:
    case R::Mix:
        return (float)(100.0 * v);
    case R::Release:
        return (float)values.releaseMul.get();
    case R::HighAdjust:
    case R::LowAdjust:
        return (float)((v - 0.5) * 24.0 * F);
    case R::HighFreq:
        return (float)values.highSplitHz.get();
    case R::LowFreq:
        // Reported as twice the low split, so 0.5 shows 100 Hz.
        return (float)(2.0 * values.lowSplitHz);
    case R::Ceiling:
    case R::Output:
        return (float)(sF * (v - 0.5) * 24.0);
    case R::LowSat:
        return (float)values.lowSat.get();
    case R::MidSat:
        return (float)values.midSat.get();
    case R::HighSat:
        return (float)values.highSat.get();
    case R::LowRelease:
        return (float)values.lowReleaseMul.get();
    case R::MidRelease:
        return (float)values.midReleaseMul.get();
    case R::HighRelease:
        return (float)values.highReleaseMul.get();
    case R::MeterDelay:
        return (float)meterDelayMs.get();
    case R::FineTune:
        return (float)F;
    case R::Oversampling:
    case R::InertOversampling:
        return (float)values.fatOn.get();
    case R::Long:
        return (float)values.longOn.get();
    case R::Auto:
        return (float)values.autoOn.get();
    case R::Brickwall:
        return (float)values.brickwallOn.get();
    case R::ChannelLR:
        // Left/right is shown in three bands: 0, 0.5 or 1.
        return v < 0.333 ? 0.0f : (v < 0.66 ? 0.5f : 1.0f);
    case R::VuIntegration:
        return (float)values.vuIntegrationMs.get();
    case R::VuReference:
        return (float)values.vuReference.get();
    case R::PpmIntegration:
        return (float)values.ppmIntegrationMs.get();
    case R::PpmReturn:
        return (float)values.ppmReturnMs.get();
    case R::OverIndicator:
        return (float)values.overCount.get();
    case R::KnobMode:
        return (float)knobModeCopy.get();
    default:
        return 0.0f;
    }
}

float Emberline::inverseTransfer(float y) { return velda::inverseTransfer(knee, y); }

float Emberline::computeSmallSignalGain()
{
    // Uses the knee, ceiling drive, drive gain and ceiling gain as they stand, so callers update
    // those first.
    return velda::smallSignalGain(knee, values.ceilingDrive, values.driveGain, values.ceilingGain);
}
