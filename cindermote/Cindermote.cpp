/*
 * Implements the effect's host side. Normalised values arrive through setParameter and are kept in
 * atomics. applyValue turns them into engineering values in the shared values block, which the
 * processing engine reads. The getters turn them back into numbers and text for the host and the
 * editor. Six meter preferences sit after the parameters; they are loaded from the preference
 * store at construction and written back at destruction. suspend and resume settle the sample rate
 * and have the engine apply pending requests and recompute state, coefficients and timing. The
 * float and double audio callbacks share one routing template.
 */
#include "cindermote/Cindermote.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "controls/ValueFormat.h"
#include "controls/WholePart.h"
#include "dsp/VeldaMath.h"
#include "shell/AEffEditor.h"
#include "shell/NormalisedValue.h"
#include "shell/ParameterSteps.h"
#include "shell/PreferenceStore.h"
#include "VeldaVersion.h"

using namespace vst;
using namespace velda::cindermote;
namespace math = velda::math;
using velda::wholePart;

namespace {

constexpr const char* kEffectName = "Velda Cindermote";
constexpr const char* kVendorString = "velda-acoustics.com";
constexpr const char* kProductString = "Velda Cindermote - analog track saturation & compression emulator";

// Position i holds the preference for parameter kVuIntegration + i. The constructor and both store
// loops rely on this order, and writing stops before the last entry.
constexpr velda::Preference kPreferenceOrder[6] = {
    velda::Preference::VuIntegration, velda::Preference::VuReference, velda::Preference::PpmIntegration,
    velda::Preference::PpmReturn,     velda::Preference::OverCounter, velda::Preference::KnobMode,
};

// Copies at most size - 1 characters and terminates.
void copyText(char* to, const char* from, size_t size)
{
    size_t n = std::strlen(from);
    // The length is clamped so the terminator still fits: with size 8 and a 20-character source, 7
    // characters are copied and to[7] is 0.
    if (n > size - 1) n = size - 1;
    std::memcpy(to, from, n);
    to[n] = 0;
}

void fixedText(char* text, double x, int decimals)
{
    char buffer[32] = "";
    velda::formatFixed((float)x, decimals, buffer, sizeof buffer);
    // The copy is bounded by the 32-byte scratch buffer, so at most 31 characters reach the
    // destination.
    copyText(text, buffer, sizeof buffer);
}

// Six decibels per doubling.
void decibelText(char* text, double gain, int decimals)
{
    // Zero or negative gain has no logarithm and is shown as minus infinity.
    if (gain <= 0.0) {
        std::strcpy(text, "-oo");
        return;
    }
    const float sixLog = (float)(6.0 * math::log10(gain));
    // 6 x log10(gain) / log10(2): gain 2 shows 6.00, gain 4 shows 12.00 and gain 0.25 shows
    // -12.00.
    fixedText(text, (double)sixLog / math::log10(2.0), decimals);
}

}  // namespace

Cindermote::Cindermote(audioMasterCallback host, EditorFactory createEditor)
    : CPresetSystemEffect(host, kParameterCount, kProgramCount, kFactoryPrograms)
{
    setUniqueID(fourCC('Q', 'q', 'C', 'm'));
    setNumInputs(2);
    setNumOutputs(2);
    canProcessReplacing();
    canDoubleReplacing();
    // The values block starts with the host's current rate; suspend settles it later.
    values.sampleRate = sampleRate;
    // Every parameter starts at 0 until the preferences and program 0 are applied below.
    for (auto& v : parameterValues) v.store(0.0f, std::memory_order_relaxed);
    // Defaults are stored first, so each preference slot holds a value before the store is read.
    for (int i = 0; i < 6; ++i)
        preferenceValues[i].store(velda::preferenceDefault(kPreferenceOrder[i]), std::memory_order_relaxed);

    // The VU filters exist (inside the engine) before the preferences are applied.
    applyPreferencesFromStore();
    // The delay reported to the host is one sample less than the engine's ring for the rate at
    // this point.
    setInitialDelay((VstInt32)getLatencySamples());

    // Without a factory, or when the factory returns null, the effect runs with no editor.
    if (AEffEditor* e = createEditor ? createEditor(this) : nullptr) setEditor(e);
    loadEditorDefaults();
    // Selecting program 0 and then suspending leaves the engine with values, coefficients and
    // timing computed, and the effect resumed.
    selectProgram(0);
    suspend();
}

// Saves the current meter preferences so that a later construction reads them back through
// applyPreferencesFromStore.
Cindermote::~Cindermote() { writePreferencesToStore(); }

void Cindermote::applyPreferencesFromStore()
{
    // This goes through setParameter, so each stored value is checked, normalised and applied to
    // the engine values like a host change.
    for (int i = 0; i < 6; ++i) setParameter(kVuIntegration + i, velda::readPreference(kPreferenceOrder[i]));
}

// The knob mode is read but never written: another product's choice stays.
void Cindermote::writePreferencesToStore()
{
    for (int i = 0; i < 5; ++i)
        velda::writePreference(kPreferenceOrder[i], (float)preferenceValues[i].load(std::memory_order_relaxed));
}

void Cindermote::setParameter(VstInt32 index, float value)
{
    // NaN and infinite values are dropped before they reach any state, including the editor.
    if (!std::isfinite(value)) return;
    value = velda::heldNormalised(value);
    if (index >= 0 && index < kIndexCount) {
        applyValue(index, value);
        // While a program is loading, values reach the engine but are not passed to the preset
        // system. Indices past the parameters, the preferences, never are.
        if (!programLoading && index < kParameterCount) {
            CPresetSystemEffect::setParameter(index, value);
            // Global-scope parameters are copied into every program, so switching programs keeps
            // them.
            if (kParameters[index].scope == Scope::Global && table)
                for (int p = 0; p < programTotal; ++p) programValues(p)[index] = value;
        }
    }
    // The editor hears of every call with a finite value, in range or not.
    if (editor) editor->setParameter(index, value);
}

void Cindermote::applyValue(int index, float value)
{
    const double v = value;
    // Parameters are kept as float; preferences are kept as double at index - kVuIntegration.
    if (index < kParameterCount) parameterValues[index].store(value, std::memory_order_relaxed);
    if (index >= kVuIntegration) preferenceValues[index - kVuIntegration].store(v, std::memory_order_relaxed);

    switch (index) {
    case kProcess:
        // Adding 0.5 before taking the whole part makes 0.5 and above count as on. Each change
        // also asks the engine for a state reset.
        values.processOn = wholePart(v + 0.5);
        values.request(kRequestStateReset);
        break;
    case kStereoMono:
        values.stereoValue = value;
        break;
    case kLink:
        values.linkOn = wholePart(v + 0.5);
        break;
    case kSpeed:
        values.speedValue = value;
        values.request(kRequestTiming);
        break;
    case kReleaseMul:
        // Spans 0.25 to 4 with 1 at the centre: v = 0.5 gives 16^0.5 x 0.25 = 1.
        values.releaseMul = math::pow(16.0, v) * 0.25;
        values.request(kRequestTiming);
        break;
    case kDrive:
        // 256^v / 16 runs from 1/16 at 0, through 1 at 0.5, to 16 at 1, about -24 to +24 dB. The
        // small-signal gain depends on it, so it is recomputed.
        values.driveGain = math::pow(256.0, v) / 16.0;
        updateSmallSignalGain();
        break;
    case kLowAdjust:
        // 16^v / 4 spans 0.25 to 4, about -12 to +12 dB. The split frequency is set again with
        // every gain change.
        values.lowGain = math::pow(16.0, v) / 4.0;
        values.lowSplitHz = 80.0;
        values.request(kRequestCoefficients);
        break;
    case kHighAdjust:
        // Same curve as the low adjust, with its split fixed at 12000 Hz.
        values.highGain = math::pow(16.0, v) / 4.0;
        values.highSplitHz = 12000.0;
        values.request(kRequestCoefficients);
        break;
    case kKnee: {
        // The knee mode and shape shape the transfer curve, so the small-signal gain is recomputed
        // as it is for drive.
        const velda::KneeSetting knee = velda::kneeFromParameter(value);
        values.kneeMode = knee.mode;
        values.kneeShape = knee.shape;
        updateSmallSignalGain();
        break;
    }
    case kOutput:
        // Same 0.25 to 4 span as the low and high adjusts.
        values.outputGain = math::pow(16.0, v) / 4.0;
        break;
    case kMeters: {
        // 3 x v reaches 3 at v = 1, so the source is capped at 2. The thirds match the Pre,
        // GainRed and Post text of getParameterDisplay.
        const int source = wholePart(3.0 * v);
        values.meterSource = source > 2 ? 2 : source;
        break;
    }
    case kMeterScale:
        values.meterScaleValue = value;
        break;
    case kVuIntegration:
        // 30 x 100^v spans 30 ms to 3000 ms, and v = 0.5 gives 300 ms. The engine retunes its VU
        // filters on request.
        values.vuIntegrationMs = 30.0 * math::pow(100.0, v);
        values.request(kRequestVuRetune);
        break;
    case kVuReference: {
        // At v = 1 the reference and its inverse are both 1; lower settings give a smaller
        // reference. The inverse is stored beside it.
        const double reference = math::pow(0.06125, 1.0 - v);
        values.vuReference = reference;
        values.vuReferenceInv = 1.0 / reference;
        break;
    }
    case kPpmIntegration:
        // 101^v - 1 spans 0 to 100 ms, and v = 0.5 gives about 9.05 ms. The ratio is refreshed
        // whenever either time changes.
        values.ppmIntegrationMs = math::pow(101.0, v) - 1.0;
        values.ppmRatio = (float)(values.ppmIntegrationMs / values.ppmReturnMs);
        break;
    case kPpmReturn:
        // 100 x 100^v spans 100 ms to 10000 ms.
        values.ppmReturnMs = 100.0 * math::pow(100.0, v);
        values.ppmRatio = (float)(values.ppmIntegrationMs / values.ppmReturnMs);
        break;
    case kOverIndicator: {
        // Whole samples: the count is kept from the integer, not from 9 x q, whose rounding
        // would ask for one sample more than shown.
        const int steps = wholePart(9.0 * v + 0.5);
        // For v = 0.5: 9 x 0.5 + 0.5 = 5 steps. That is stored back as 5/9, so getParameter
        // returns the quantised value, and it gives an over count of 6. The count runs from 1 to
        // 10.
        preferenceValues[kOverIndicator - kVuIntegration].store((float)(steps / 9.0), std::memory_order_relaxed);
        values.overCount = (double)steps + 1.0;
        break;
    }
    default:
        break;
    }
}

void Cindermote::updateSmallSignalGain() { values.smallSignalGain = (double)computeSmallSignalGain(); }

float Cindermote::computeSmallSignalGain()
{
    return smallSignalGainOf({values.kneeMode, values.kneeShape}, values.driveGain);
}

float Cindermote::inverseTransfer(float y) { return inverseTransferOf({values.kneeMode, values.kneeShape}, y); }

float Cindermote::getParameter(VstInt32 index)
{
    if (index >= 0 && index < kParameterCount) {
        // Parameters marked to read from the program answer from the current program's table when
        // one exists; otherwise they answer with the last applied value.
        if (kParameters[index].readFromProgram && table) return programValues(currentProgram)[index];
        return parameterValues[index].load(std::memory_order_relaxed);
    }
    // Preference indices answer from their own store; any other index gives 0.
    if (index >= kVuIntegration && index < kIndexCount)
        return (float)preferenceValues[index - kVuIntegration].load(std::memory_order_relaxed);
    return 0.0f;
}

float Cindermote::getParameterValue(int index)
{
    // Returns values in the units the editor shows. Some come from the engineering values; others
    // are rescaled from the stored normalised value.
    const auto stored = [this](int i) { return (double)parameterValues[i].load(std::memory_order_relaxed); };
    switch (index) {
    case kProcess:
        return (float)values.processOn;
    case kStereoMono:
        return (float)wholePart(stored(kStereoMono) + 0.5);
    case kLink:
        return (float)values.linkOn;
    case kSpeed:
        return (float)(stored(kSpeed) * 100.0);
    case kReleaseMul:
        return (float)values.releaseMul;
    case kDrive:
        // Maps to -24..+24 around the centre: a stored 0.75 gives 12.
        return (float)((stored(kDrive) - 0.5) * 48.0);
    case kLowAdjust:
    case kHighAdjust:
    case kOutput:
        // Maps to -12..+12 around the centre: a stored 0.25 gives -6.
        return (float)((stored(index) - 0.5) * 24.0);
    case kKnee:
        return (float)(stored(kKnee) * 100.0);
    case kMeterDelay:
        // There is no meter delay value, and -1 marks that.
        return -1.0f;
    case kVuIntegration:
        return (float)values.vuIntegrationMs;
    case kVuReference:
        return (float)values.vuReference;
    case kPpmIntegration:
        return (float)values.ppmIntegrationMs;
    case kPpmReturn:
        return (float)values.ppmReturnMs;
    case kOverIndicator:
        return (float)values.overCount;
    case kKnobMode:
        return (float)preferenceValues[kKnobMode - kVuIntegration].load(std::memory_order_relaxed);
    default:
        return 0.0f;
    }
}

void Cindermote::getParameterName(VstInt32 index, char* text)
{
    std::strcpy(text, index >= 0 && index < kIndexCount ? kParameters[index].name : "");
}

void Cindermote::getParameterLabel(VstInt32 index, char* text)
{
    std::strcpy(text, index >= 0 && index < kIndexCount ? kParameters[index].label : "");
}

void Cindermote::getParameterDisplay(VstInt32 index, char* text)
{
    *text = 0;
    if (index < 0 || index >= kIndexCount) return;
    // Reads back through getParameter, so switch texts follow what the host sees. The dB and time
    // texts use the engineering values instead.
    const double v = getParameter(index);
    switch (kParameters[index].display) {
    case Display::Empty:
        break;
    case Display::OnOff:
        std::strcpy(text, v >= 0.5 ? "On" : "Off");
        break;
    case Display::StereoMono:
        std::strcpy(text, v >= 0.5 ? "Stereo" : "Mono");
        break;
    case Display::Link:
        std::strcpy(text, v >= 0.5 ? "Linked" : "Unlinked");
        break;
    case Display::Percent:
        fixedText(text, v * 100.0, 1);
        break;
    case Display::ReleaseMul:
        fixedText(text, values.releaseMul, 2);
        break;
    case Display::DriveDb:
        decibelText(text, values.driveGain, 2);
        break;
    case Display::LowDb:
        decibelText(text, values.lowGain, 2);
        break;
    case Display::HighDb:
        decibelText(text, values.highGain, 2);
        break;
    case Display::OutputDb:
        decibelText(text, values.outputGain, 2);
        break;
    case Display::MeterSource:
        // The normalised range is split into thirds, as applyValue does for the meter source.
        std::strcpy(text, v < 0.3333333 ? "Pre" : (v < 0.6666667 ? "GainRed" : "Post"));
        break;
    case Display::MeterScale:
        std::strcpy(text, v >= 0.5 ? "PPM" : "VU");
        break;
    case Display::VuIntegration:
        fixedText(text, values.vuIntegrationMs, 1);
        break;
    case Display::VuReference:
        decibelText(text, values.vuReference, 1);
        break;
    case Display::PpmIntegration:
        fixedText(text, values.ppmIntegrationMs, 3);
        break;
    case Display::PpmReturn:
        fixedText(text, values.ppmReturnMs, 3);
        break;
    case Display::OverCount:
        fixedText(text, values.overCount, 1);
        break;
    case Display::KnobMode:
        std::strcpy(text, v >= 0.5 ? " Linear " : " Circular ");
        break;
    }
}

bool Cindermote::getParameterProperties(VstInt32 index, VstParameterProperties* p)
{
    // Continuous parameters and every preference index report no properties.
    if (!p || index < 0 || index >= kParameterCount || kParameters[index].steps == Steps::Continuous) return false;
    if (kParameters[index].steps == Steps::Switch)
        velda::describeSwitch(*p);
    else
        velda::describeFloatSteps(*p, 0.5f);
    return true;
}

// Uses the ring length for the current rate, less one sample.
float Cindermote::getLatencySamples() { return (float)(ringSizeForRate(sampleRate) - 1); }

float Cindermote::getLatencyMs()
{
    double rate = sampleRate;
    // Outside 20 kHz to 200 kHz the divisor falls back to 44100; the ring size still comes from
    // the effect's own rate.
    if (rate < 20000.0 || rate > 200000.0) rate = 44100.0;
    return (float)((ringSizeForRate(sampleRate) - 1) * 1000.0 / rate);
}

template <typename T>
void Cindermote::processHost(T** inputs, T** outputs, VstInt32 sampleFrames)
{
    // Missing buffers or a negative count still call the engine, with no buffers and zero frames.
    if (!inputs || !outputs || !inputs[0] || !outputs[0] || sampleFrames < 0) {
        processing.process((const T*)nullptr, nullptr, nullptr, nullptr, 0, false);
        return;
    }
    // A right input counts only if stereo input was accepted, the host reports it connected and a
    // buffer is passed. Otherwise the left input feeds both sides.
    const bool rightIn = stereoIn && isInputConnected(1) && inputs[1];
    // Without a usable right output, both channels are written to the left buffer.
    const bool rightOut = stereoOut && isOutputConnected(1) && outputs[1];
    processing.process(inputs[0], rightIn ? inputs[1] : inputs[0], outputs[0], rightOut ? outputs[1] : outputs[0],
                       sampleFrames, rightIn);
}

void Cindermote::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames)
{
    processHost(inputs, outputs, sampleFrames);
}

void Cindermote::processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames)
{
    processHost(inputs, outputs, sampleFrames);
}

void Cindermote::setSampleRate(float rate)
{
    AudioEffect::setSampleRate(rate);
    // The engine's coefficients and timing are not recomputed here; suspend and resume do that.
    values.sampleRate = rate;
}

void Cindermote::suspend()
{
    // Pending requests are taken in first, so the resets below start from the latest values.
    processing.applyRequests();
    processing.resetVuFilters();
    // A non-finite rate becomes 44100, and finite rates are clamped to 22050..192000, so 16000
    // becomes 22050.
    if (!std::isfinite(sampleRate)) sampleRate = 44100.0f;
    if (sampleRate < 22050.0f) sampleRate = 22050.0f;
    if (sampleRate > 192000.0f) sampleRate = 192000.0f;
    values.sampleRate = sampleRate;
    // State and filters are cleared both before and after the coefficient and timing updates.
    processing.stateReset();
    processing.filterReset();
    processing.updateCoefficients();
    processing.updateTiming();
    processing.stateReset();
    processing.filterReset();
    // The flag tells the engine whether the gain-reduction source is shown while clearing the
    // meters.
    processing.clearMeters(values.meterSource == kMeterGainReduction);
    if (editor) editor->effectSuspended();
    // Setting the flag before resume keeps resume from calling suspend again. It is set once more
    // afterwards, so the effect stays marked suspended when this returns.
    suspended = true;
    resume();
    suspended = true;
}

void Cindermote::resume()
{
    // A resume without a prior suspend runs one first.
    if (!suspended) suspend();
    // Unlike suspend, a rate outside 22050..192000 is replaced by 44100, not clamped.
    if (!(sampleRate >= 22050.0f && sampleRate <= 192000.0f)) sampleRate = 44100.0f;
    values.sampleRate = sampleRate;
    updateBlockSize();
    getOutputLatency();
    // The delay is reported again once the rate is settled.
    setInitialDelay((VstInt32)getLatencySamples());
    processing.applyRequests();
    processing.placeIndicesForResume();
    processing.stateReset();
    processing.filterReset();
    processing.updateCoefficients();
    processing.updateTiming();
    suspended = false;
    if (editor) editor->effectResumed();
}

bool Cindermote::setSpeakerArrangement(VstSpeakerArrangement* input, VstSpeakerArrangement* output)
{
    const int in = input ? input->numChannels : 0;
    const int out = output ? output->numChannels : 0;
    // Mono to mono, mono to stereo and stereo to stereo are accepted; for example, 2 in and 1 out
    // is refused.
    const bool accepted = (in == 1 && (out == 1 || out == 2)) || (in == 2 && out == 2);
    // A refused layout leaves both sides stereo. An accepted one records what the host asked, so
    // mono in, stereo out gives stereoIn false and stereoOut true.
    stereoIn = !accepted || in == 2;
    stereoOut = !accepted || out == 2;
    return accepted;
}

bool Cindermote::getEffectName(char* name)
{
    copyText(name, kEffectName, kVstMaxEffectNameLen);
    return true;
}

vst::VstInt32 Cindermote::getVendorVersion() { return velda::kVendorVersion; }

bool Cindermote::getVendorString(char* text)
{
    copyText(text, kVendorString, kVstMaxVendorStrLen);
    return true;
}

// The host's buffer holds 64 bytes; the full product text is longer and is cut to fit.
bool Cindermote::getProductString(char* text)
{
    copyText(text, kProductString, kVstMaxProductStrLen);
    return true;
}
