// The editor's part of the parameter round trip: controls to effect (with the host told or not),
// and effect to controls.
#include "controls/CBackDisplay.h"
#include "controls/CCounter.h"
#include "controls/CMovieLED.h"
#include "controls/CMovieMeter.h"
#include "emberline2/EmberlineEditor.h"
#include "emberline2/Emberline.h"
#include "emberline2/KnobEntry.h"

using namespace velda::gui;
using velda::ParameterRole;

// True for the meter delay, fine tune and meter scale roles, and for the preference block. That
// block starts at the layout's firstPreferenceIndex and spans kPreferenceCount indices.
// valueChanged sends these to the effect without telling the host.
bool EmberlineEditor::isSilent(int index) const
{
    const ParameterRole role = roleAt(index);
    if (role == ParameterRole::MeterDelay || role == ParameterRole::FineTune || role == ParameterRole::MeterScale)
        return true;
    const int first = emberline->productLayout().firstPreferenceIndex;
    return index >= first && index < first + velda::kPreferenceCount;
}

// With pages, each tag is routed by a fixed precedence. Silent tags come first, so a silent index
// below numParams is never automated. Then come the latency click, the four-way channel button,
// host parameters, and last the editor-only tags.
void EmberlineEditor::valueChanged(CControl* control)
{
    // The base class sees every change, including negative tags, before any routing here.
    CPresetSystemEditor::valueChanged(control);
    if (!control) return;
    const int tag = control->getTag();
    const float value = control->getValue();
    // Without pages, every tag goes straight out through sendParameter, unfiltered.
    if (!hasPages()) {
        sendParameter(tag, value);
        return;
    }
    if (tag < 0) return;
    if (isSilent(tag)) {
        emberline->setParameter(tag, value);
        // Redrawn here, since nothing reaches the host for this control.
        control->invalid();
    } else if (tag == tags.latencyClick) {
        emberline->reservedQueryTrue();
    } else if (tag == emberline->productLayout().channelModeIndex) {
        reportChannelMode(value);
    } else if (isHostParameter(tag)) {
        emberline->setParameterAutomated(tag, value);
    } else {
        emberline->setParameter(tag, value);
    }
}

bool EmberlineEditor::isHostParameter(int index) const
{
    return index >= 0 && index < emberline->productLayout().numParams;
}

// With pages, gestures are reported only for host indices, so editor-only tags open no gesture at
// the host; endEdit mirrors this.
void EmberlineEditor::beginEdit(int32_t index)
{
    if (!hasPages() || isHostParameter(index)) CMyPresetSystemEditor::beginEdit(index);
}

void EmberlineEditor::endEdit(int32_t index)
{
    if (!hasPages() || isHostParameter(index)) CMyPresetSystemEditor::endEdit(index);
}

// The four-way button stands for two host parameters: each is reported inside its own gesture.
void EmberlineEditor::reportChannelMode(float value)
{
    const int mode = emberline->productLayout().channelModeIndex;
    const int stereo = indexOf(ParameterRole::MonoStereo);
    const int sides = indexOf(ParameterRole::ChannelLR);
    // Set first, so the effect derives the stereo and left/right values that the two automated
    // calls below read back.
    emberline->setParameter(mode, value);
    beginEdit(stereo);
    beginEdit(sides);
    emberline->setParameterAutomated(stereo, emberline->getParameter(stereo));
    emberline->setParameterAutomated(sides, emberline->getParameter(sides));
    endEdit(stereo);
    endEdit(sides);
}

// Latency is in ms and samples, not 0..1, hence the unbounded setter. Either display may be
// absent.
void EmberlineEditor::updateLatencyDisplays()
{
    if (views.latencyMs) {
        views.latencyMs->setValueUnbounded(emberline->getLatencyMs());
        views.latencyMs->setDirty(true);
    }
    if (views.latencySamples) {
        views.latencySamples->setValueUnbounded(emberline->getLatencySamples());
        views.latencySamples->setDirty(true);
    }
}

// Runs in the effect-to-editor direction. It is ignored while the frame is closed, without pages,
// or for an index outside the editor tag table.
void EmberlineEditor::setParameter(int index, float value)
{
    if (!frame || !hasPages() || index < 0 || index >= velda::kEditorTagCount) return;
    const ParameterRole role = roleAt(index);
    switch (role) {
    case ParameterRole::MonoStereo:
    case ParameterRole::ChannelLR:
    case ParameterRole::ChannelMode:
        // All three roles feed one four-way button. It is refreshed from the channel mode that the
        // effect derives from the stored stereo and left/right values.
        if (views.channelMode)
            views.channelMode->setValue(emberline->getParameter(indexOf(ParameterRole::ChannelMode)));
        break;
    case ParameterRole::KnobMode:
        if (CControl* control = views.control(index)) control->setValue(value);
        applyKnobMode(value);
        break;
    case ParameterRole::MeterScale:
        for (CMovieMeter* meter : views.meters)
            if (meter) meter->setAltScale(emberline->meterScaleWide.get());
        break;
    default:
        // Reads the value back from the effect rather than using the argument.
        if (CControl* control = views.control(index)) control->setValue(emberline->getParameter(index));
        break;
    }
    // A display for the index shows the engineering value (dB, Hz, ms), not the normalised one.
    if (CParamDisplay* display = views.display(index)) {
        display->setValueUnbounded(emberline->getParameterValue(index));
        display->setDirty(true);
    }
    // Roles with a knob entry also update the shared readout, in that entry's readout mode.
    if (const velda::KnobEntry* entry = velda::knobEntryFor(role))
        if (views.readout) views.readout->setValueAndMode(emberline->getParameterValue(index), entry->readoutMode);
    // These roles can change the latency the effect reports.
    if (role == ParameterRole::Process || role == ParameterRole::Mode || role == ParameterRole::Speed)
        updateLatencyDisplays();
    // A page-switch tag swaps pages; an LED tag then resets every LED.
    if (tags.isPageSwitch(index)) swapPages();
    if (tags.isLed(index))
        for (CMovieLED* led : views.leds)
            if (led) led->reset();
}
