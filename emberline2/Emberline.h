// The effect of both Emberline products; a ProductLayout supplies everything they differ in.
#pragma once
#include <atomic>
#include <memory>

#include "dsp/emberline/EmberlineEngine.h"
#include "emberline2/EmberlineTransfer.h"
#include "dsp/emberline/EngineeringValues.h"
#include "emberline2/ProductLayout.h"
#include "presets/CPresetSystemEffect.h"

// Keeps each parameter's normalised value and the engineering values derived from it, which the
// engine reads. The editor reaches it through the added virtual queries, indexOf and
// productLayout.
class Emberline : public CPresetSystemEffect {
public:
    Emberline(vst::audioMasterCallback host, const velda::ProductLayout& layout);
    ~Emberline() override;
    // Copying is disabled: the layout is held by reference and the engine is owned.
    Emberline(const Emberline&) = delete;
    Emberline& operator=(const Emberline&) = delete;

    // Operations added to the effect, in their fixed order.
    virtual float getParameterValue(int index);
    // Delegates to the knee transfer, using the current knee setting.
    virtual float inverseTransfer(float y);
    virtual float computeSmallSignalGain();
    virtual bool reservedQueryFalse() { return false; }
    virtual float getLatencyMs();
    virtual float getLatencySamples();
    virtual int getBandRingSize();
    virtual int getDelayRingSize();
    virtual bool reservedQueryTrue() { return true; }

    // Accepts finite values only. It derives engineering values, stores into the programs unless a
    // program is loading, then tells the editor.
    void setParameter(vst::VstInt32 index, float value) override;
    float getParameter(vst::VstInt32 index) override;
    void getParameterName(vst::VstInt32 index, char* text) override;
    void getParameterLabel(vst::VstInt32 index, char* text) override;
    void getParameterDisplay(vst::VstInt32 index, char* text) override;
    bool getParameterProperties(vst::VstInt32 index, vst::VstParameterProperties* properties) override;
    bool string2parameter(vst::VstInt32 index, char* text) override;

    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    vst::VstInt32 getVendorVersion() override;
    vst::VstPlugCategory getPlugCategory() override { return vst::kPlugCategMastering; }
    bool setSpeakerArrangement(vst::VstSpeakerArrangement*, vst::VstSpeakerArrangement*) override { return false; }

    void suspend() override;
    void resume() override;
    void setSampleRate(float rate) override;
    void processReplacing(float** inputs, float** outputs, vst::VstInt32 sampleFrames) override;
    void processDoubleReplacing(double** inputs, double** outputs, vst::VstInt32 sampleFrames) override;

    const velda::ProductLayout& productLayout() const { return layout; }
    velda::EngineeringValues& engineeringValues() { return values; }
    // Dereferences the owned engine, so one must exist.
    velda::EmberlineEngine& processingEngine() { return *engine; }
    // No range check on the role. Callers such as the fine-tune case test the result for a
    // negative index where a product lacks a role.
    int indexOf(velda::ParameterRole role) const { return roleIndex[(int)role]; }

private:
    static constexpr double kMaxOversamplingRate = 100000.0;  // above it the oversampling stays off

    velda::ParameterRole roleAt(int index) const;
    const velda::ParameterRow* rowAt(int index) const;
    double gainFactor(velda::GainFactor factor) const;
    float storedOf(velda::ParameterRole role) const;
    // Derives the engineering values of one parameter; answers the value that the
    // programs and the editor receive.
    float apply(velda::ParameterRole role, int index, float v);
    void applyKnee(float v);
    void applyChannelMode(float v);
    void updateCeilingDrive();
    void writeIntoAllPrograms(int index, float v);
    void formatDisplay(const velda::ParameterRow& row, int index, char* text);

    // A reference, so the ProductLayout must outlive the effect.
    const velda::ProductLayout& layout;
    velda::EngineeringValues values;
    std::unique_ptr<velda::EmberlineEngine> engine;

public:
    // Read by the editor without locks; the engine feeds them.
    std::atomic<float>& meterLeft;
    std::atomic<float>& meterRight;
    std::atomic<float>& overFlagLeft;
    std::atomic<float>& overFlagRight;
    std::atomic<bool>& metersActive;
    velda::Relaxed<int>& meterScaleWide;  // 1: the wide meter scale

private:
    // Maps each role to its parameter index; filled per product.
    int roleIndex[(int)velda::ParameterRole::Count];
    // Normalised value per parameter index, written by apply and read back by getParameter and
    // getParameterValue. Spare rows are not written, and the meter delay writes its own snapped
    // value.
    velda::Relaxed<float> stored[velda::kMaxParameterRows];
    velda::KneeSetting knee{0, 0.0};
    // Square root of the fine-tune scale; it scales the Ceiling and Output gains.
    velda::Relaxed<double> ceilingGainRoot{1.0};
    // Milliseconds; -1 while the meter delay is off.
    velda::Relaxed<double> meterDelayMs{-1.0};
    // Normalised values of the editor-only meter settings, answered by getParameter. Their derived
    // times and references live in values.
    velda::Relaxed<double> vuIntegrationValue{0.5}, vuReferenceValue{0.41}, ppmIntegrationValue{0.5},
        ppmReturnValue{0.5};
    // The reported ninth of the over indicator. 2/9 rounds to 2 ninths, i.e. an over count of 3.
    velda::Relaxed<float> overIndicatorValue{2.0f / 9.0f};
    // Both are set together: getParameter answers the first, getParameterValue the copy.
    velda::Relaxed<double> knobModeValue{1.0};
    velda::Relaxed<double> knobModeCopy{1.0};
    // Last channel mode, compared at 1/100 resolution to decide whether buffers and filters need a
    // reset.
    velda::Relaxed<double> channelModeValue{0.0};
    bool suspended = false;
};
