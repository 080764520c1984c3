// Names, labels, display texts and host properties of the parameters, and the product identity.
#include <cstring>

#include "controls/ValueFormat.h"
#include "emberline2/Emberline.h"
#include "shell/ParameterSteps.h"
#include "VeldaVersion.h"

using namespace vst;
using velda::ParameterRole;
using velda::ParameterRow;

namespace {

// Writes nothing when the host passes a null buffer; otherwise the whole source string is copied
// with its terminator, so the destination must hold the longest row text.
void copyText(char* text, const char* source)
{
    if (text) std::strcpy(text, source);
}

}  // namespace

void Emberline::getParameterName(VstInt32 index, char* text)
{
    const ParameterRow* row = rowAt(index);
    // When rowAt gives no row for the index, the host sees "-" as the name instead of a missing
    // string.
    copyText(text, row ? row->name : "-");
}

void Emberline::getParameterLabel(VstInt32 index, char* text)
{
    const ParameterRow* row = rowAt(index);
    copyText(text, row ? row->label : "-");
}

void Emberline::getParameterDisplay(VstInt32 index, char* text)
{
    // A null buffer returns before any lookup; an index with no row leaves an empty string.
    if (!text) return;
    const ParameterRow* row = rowAt(index);
    if (!row) {
        *text = 0;
        return;
    }
    formatDisplay(*row, index, text);
}

void Emberline::formatDisplay(const ParameterRow& row, int index, char* text)
{
    using K = velda::DisplayKind;
    const velda::DisplayRule& rule = row.display;
    // The normalized value is read once for the kinds that depend on it; MonoStereo also reads the
    // stored ChannelLR value, and Engineering reads getParameterValue instead.
    const double v = getParameter(index);
    switch (rule.kind) {
    case K::Empty:
        *text = 0;
        return;
    case K::Fixed:
        copyText(text, rule.texts[0]);
        return;
    case K::Switch:
        copyText(text, rule.texts[v >= 0.5 ? 1 : 0]);
        return;
    case K::MonoStereo: {
        const double channel = storedOf(ParameterRole::ChannelLR);
        // A ChannelLR value from 0.333 up means a single channel is chosen, and texts[2] then
        // overrides the mono/stereo switch: channel 0.5 shows texts[2] whatever v is.
        if (channel >= 0.333)
            copyText(text, rule.texts[2]);
        else
            copyText(text, rule.texts[v >= 0.5 ? 1 : 0]);
        return;
    }
    case K::ThreeWay:
        copyText(text, rule.texts[v < 0.3333333 ? 0 : (v < 0.6666667 ? 1 : 2)]);
        return;
    case K::ChannelLR:
        // These thresholds differ from ThreeWay: v 0.662 shows texts[2] here but texts[1] under
        // ThreeWay.
        copyText(text, rule.texts[v < 0.333 ? 0 : (v < 0.66 ? 1 : 2)]);
        return;
    case K::MeterScale:
        copyText(text, rule.texts[values.meterScaleWide.get() ? 1 : 0]);
        return;
    case K::Linear: {
        // Example: scale 24, offset -12, gain factor 1 and v 0.75 give 6.0 before formatting.
        const double shown = (rule.scale * v + rule.offset) * gainFactor(rule.gain);
        text[0] = 0;
        velda::formatFixed((float)shown, rule.decimals, text, 32);
        return;
    }
    case K::Engineering:
        text[0] = 0;
        // Formats the engineering value from getParameterValue rather than the normalized v,
        // scaled by rule.scale.
        velda::formatFixed((float)(rule.scale * (double)getParameterValue(index)), rule.decimals, text, 32);
        return;
    case K::SampleCount:
        float2string((float)values.overCount.get(), text, 12);
        return;
    }
}

bool Emberline::getParameterProperties(VstInt32 index, VstParameterProperties* properties)
{
    // The bounds are checked here directly against layout.numParams rather than through rowAt.
    const ParameterRow* row = (index >= 0 && index < layout.numParams) ? &layout.rows[index] : nullptr;
    // Returning false for None rows or a null properties record leaves the host to its default
    // treatment of the parameter.
    if (!row || !properties || row->property == velda::HostProperty::None) return false;
    // ThreeSteps uses 0.5 for the positions 0, 0.5 and 1; the other kinds get 1/3 for four
    // positions 0, 1/3, 2/3 and 1, which the Switch branch then ignores.
    const float step = row->property == velda::HostProperty::ThreeSteps ? 0.5f : 1.0f / 3.0f;
    if (row->property == velda::HostProperty::Switch)
        velda::describeSwitch(*properties);
    else
        velda::describeFloatSteps(*properties, step);
    return true;
}

bool Emberline::getEffectName(char* name)
{
    copyText(name, layout.effectName);
    return true;
}

VstInt32 Emberline::getVendorVersion() { return velda::kVendorVersion; }

bool Emberline::getVendorString(char* text)
{
    copyText(text, velda::kVendorString);
    return true;
}

bool Emberline::getProductString(char* text)
{
    copyText(text, layout.productString);
    return true;
}
