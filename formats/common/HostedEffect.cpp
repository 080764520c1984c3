/*
 * Wraps one product effect created through createEffectInstance, sending every request through the
 * effect's dispatcher and turning the effect's host calls into calls on the adapter's EffectHost.
 * create ties the instance to the static callback first through a thread-local pointer, then
 * through the AEffect's resvd1, opens it and reads the parameter table once. Display and text
 * parsing use a second instance made on first use and loaded with this one's values, so they never
 * change the main effect. Programs go through the preset system when the effect has one, and the
 * destructor undoes editor, resume and open in reverse.
 */
#include "formats/common/HostedEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "presets/CPresetSystemEffect.h"
#include "shell/PluginFactory.h"

using namespace vst;

namespace velda::formats {

namespace {

// The effect calls its host before the factory returns; those calls find the instance here.
thread_local HostedEffect* constructing = nullptr;

// Only spaces are stripped: "  Gain " becomes "Gain" and an all-blank text becomes empty.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

CPresetSystemEffect* presetSystem(AEffect* effect)
{
    // Null when the effect's object is not a CPresetSystemEffect, which sends the program calls
    // down the plain dispatcher path.
    return dynamic_cast<CPresetSystemEffect*>(static_cast<AudioEffect*>(effect->object));
}

}  // namespace

std::unique_ptr<HostedEffect> HostedEffect::create(EffectHost& host)
{
    std::unique_ptr<HostedEffect> hosted(new HostedEffect(host));
    // Cleared right after the factory call, so a later creation on this thread never reaches this
    // instance through it.
    constructing = hosted.get();
    AudioEffect* created = createEffectInstance(&HostedEffect::callback);
    constructing = nullptr;
    // On failure the wrapper is destroyed with no effect, and its destructor returns early.
    if (!created) return nullptr;
    hosted->effect = created->getAeffect();
    hosted->effect->resvd1 = reinterpret_cast<VstIntPtr>(hosted.get());
    hosted->dispatch(effOpen);
    // The default sample rate and block size are given before the parameter table is read, so
    // defaults come from an opened, configured effect.
    hosted->dispatch(effSetSampleRate, 0, 0, nullptr, (float)hosted->sampleRate);
    hosted->dispatch(effSetBlockSize, 0, hosted->blockSize);
    hosted->readParameterTable();
    return hosted;
}

HostedEffect::~HostedEffect()
{
    // The twin goes first; then the editor closes and processing stops before effClose, each only
    // if still active.
    textEffect.reset();
    if (!effect) return;
    if (editorOpen) closeEditor();
    if (resumed) suspend();
    dispatch(effClose);
}

VstIntPtr HostedEffect::dispatch(int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

VstIntPtr HostedEffect::callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                 float opt)
{
    // Answered before any instance lookup, so the version query works even with no instance bound
    // yet.
    if (opcode == audioMasterVersion) return 2400;
    // resvd1 holds the owner once create sets it; until then the thread-local pointer is used, and
    // with neither the call returns 0.
    HostedEffect* self = effect && effect->resvd1 ? reinterpret_cast<HostedEffect*>(effect->resvd1) : constructing;
    return self ? self->answer(opcode, index, value, ptr, opt) : 0;
}

VstIntPtr HostedEffect::answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    switch (opcode) {
    case audioMasterAutomate:
        // Indices outside 0 to numParams - 1 are dropped, so the EffectHost only hears about real
        // parameters; the value arrives in opt.
        if (index >= 0 && effect && index < effect->numParams) hostSide.parameterEdited(index, opt);
        return 0;
    case audioMasterBeginEdit:
        if (index >= 0 && effect && index < effect->numParams) hostSide.beginEdit(index);
        return 1;
    case audioMasterEndEdit:
        if (index >= 0 && effect && index < effect->numParams) hostSide.endEdit(index);
        return 1;
    case audioMasterIOChanged:
        hostSide.latencyChanged();
        return 1;
    case audioMasterUpdateDisplay:
        hostSide.displayChanged();
        return 1;
    case audioMasterSizeWindow:
        return hostSide.resizeEditor(index, (int)value) ? 1 : 0;
    case audioMasterGetSampleRate: {
        const double rate = hostSide.hostSampleRate();
        // The host's rate wins when positive; otherwise the rate last set here, 44100 before any
        // set.
        return (VstIntPtr)(rate > 0.0 ? rate : sampleRate);
    }
    case audioMasterGetBlockSize: {
        const int frames = hostSide.hostBlockSize();
        return frames > 0 ? frames : blockSize;
    }
    case audioMasterPinConnected:
        // Pins 0 and 1 report connected, every later pin not.
        return index < 2 ? 0 : 1;  // 0: connected
    case audioMasterGetVendorString:
        if (ptr) std::strcpy((char*)ptr, "Velda Acoustics");
        return ptr ? 1 : 0;
    case audioMasterGetProductString:
        if (ptr) std::strcpy((char*)ptr, "Velda plug-in adapter");
        return ptr ? 1 : 0;
    case audioMasterGetVendorVersion:
        return 1;
    case audioMasterCanDo:
        return 0;
    default:
        return 0;
    }
}

std::string HostedEffect::text(int opcode, int index, size_t size)
{
    // At least 256 bytes plus one, and the last byte is forced to zero, so an unterminated answer
    // is cut rather than overrun.
    std::vector<char> buffer(std::max<size_t>(size, 256) + 1, 0);
    dispatch(opcode, index, 0, buffer.data());
    buffer.back() = 0;
    return std::string(buffer.data());
}

std::string HostedEffect::effectName() { return text(effGetEffectName, 0, kVstMaxEffectNameLen); }
std::string HostedEffect::vendorString() { return text(effGetVendorString, 0, kVstMaxVendorStrLen); }
std::string HostedEffect::productString() { return text(effGetProductString, 0, kVstMaxProductStrLen); }
int32_t HostedEffect::vendorVersion() { return (int32_t)dispatch(effGetVendorVersion); }
int HostedEffect::category() { return (int)dispatch(effGetPlugCategory); }

std::string HostedEffect::parameterName(int index) { return text(effGetParamName, index, 64); }
std::string HostedEffect::parameterLabel(int index) { return text(effGetParamLabel, index, 64); }
std::string HostedEffect::parameterDisplay(int index) { return text(effGetParamDisplay, index, 64); }
float HostedEffect::getParameter(int index) { return effect->getParameter(effect, index); }
void HostedEffect::setParameter(int index, float value) { effect->setParameter(effect, index, value); }

void HostedEffect::readParameterTable()
{
    parameterTable.clear();
    for (int i = 0; i < effect->numParams; ++i) {
        ParameterInfo info;
        info.index = i;
        info.name = trimmed(parameterName(i));
        info.label = trimmed(parameterLabel(i));
        info.defaultValue = getParameter(i);
        VstParameterProperties properties{};
        // A zero answer means the effect gives no properties, leaving the parameter continuous and
        // not a switch.
        if (dispatch(effGetParameterProperties, i, 0, &properties) != 0) {
            info.isSwitch = (properties.flags & kVstParameterIsSwitch) != 0;
            // Integer range 0 to 4 gives stepCount 4 (five values); a float step of 0.25 gives
            // lround(4.0) = 4; a switch always ends with stepCount 1.
            if (properties.flags & kVstParameterUsesIntegerMinMax)
                info.stepCount = std::max(0, (int)(properties.maxInteger - properties.minInteger));
            else if ((properties.flags & kVstParameterUsesFloatStep) && properties.stepFloat > 0.0f)
                info.stepCount = (int)std::lround(1.0 / properties.stepFloat);
            if (info.isSwitch) info.stepCount = 1;
        }
        parameterTable.push_back(std::move(info));
    }
}

HostedEffect* HostedEffect::textTwin()
{
    if (!textEffect) {
        textHost = std::make_unique<EffectHost>();
        textEffect = HostedEffect::create(*textHost);
    }
    if (!textEffect) return nullptr;
    // All current values are copied on every call, so displays that depend on other parameters
    // match this effect.
    for (int i = 0; i < effect->numParams; ++i) textEffect->setParameter(i, getParameter(i));
    return textEffect.get();
}

std::string HostedEffect::displayForValue(int index, float value)
{
    if (index < 0 || index >= effect->numParams) return {};
    HostedEffect* twin = textTwin();
    // Without a twin the current display is returned, which does not reflect value.
    if (!twin) return parameterDisplay(index);
    twin->setParameter(index, value);
    return twin->parameterDisplay(index);
}

bool HostedEffect::valueFromText(int index, const char* text, float& value)
{
    if (index < 0 || index >= effect->numParams || !text) return false;
    HostedEffect* twin = textTwin();
    if (!twin) return false;
    // A writable copy is handed over because the opcode takes a non-const pointer; a zero answer
    // means the text was not taken.
    std::string copy(text);
    if (twin->dispatch(effString2Parameter, index, 0, copy.data()) == 0) return false;
    value = twin->getParameter(index);
    return true;
}

int HostedEffect::programCount()
{
    if (CPresetSystemEffect* presets = presetSystem(effect)) return presets->programCount();
    return effect->numPrograms;
}

std::string HostedEffect::programName(int index)
{
    char name[kVstMaxProgNameLen + 1] = {};
    // An effect that does not answer the indexed name query gives an empty name.
    if (dispatch(effGetProgramNameIndexed, index, 0, name) == 0) return {};
    name[kVstMaxProgNameLen] = 0;
    return name;
}

int HostedEffect::currentProgram()
{
    if (CPresetSystemEffect* presets = presetSystem(effect)) return presets->getCurrentProgramIndex();
    return (int)dispatch(effGetProgram);
}

void HostedEffect::selectProgram(int index)
{
    // Out-of-range indices are ignored; the count may come from the preset system and exceed
    // numPrograms.
    if (index < 0 || index >= programCount()) return;
    if (CPresetSystemEffect* presets = presetSystem(effect))
        presets->selectProgram(index);
    else
        dispatch(effSetProgram, 0, index);
}

std::vector<uint8_t> HostedEffect::getState()
{
    void* data = nullptr;
    const VstIntPtr size = dispatch(effGetChunk, 0, 0, &data);
    // A missing or empty chunk gives an empty vector, which saveState treats as failure.
    if (size <= 0 || !data) return {};
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
}

bool HostedEffect::setState(const uint8_t* data, size_t size)
{
    // The size must fit a positive 32-bit value; the effect receives a private copy rather than
    // the caller's bytes.
    if (!data || size == 0 || size > 0x7fffffff) return false;
    std::vector<uint8_t> copy(data, data + size);
    return dispatch(effSetChunk, 0, (VstIntPtr)size, copy.data()) >= 0;  // -1 refuses
}

void HostedEffect::setSampleRate(double rate)
{
    sampleRate = rate;
    dispatch(effSetSampleRate, 0, 0, nullptr, (float)rate);
}

void HostedEffect::setBlockSize(int frames)
{
    blockSize = frames;
    dispatch(effSetBlockSize, 0, frames);
}

void HostedEffect::resume()
{
    // resume and suspend send effMainsChanged only on a real change, so repeated calls send
    // nothing.
    if (resumed) return;
    dispatch(effMainsChanged, 0, 1);
    resumed = true;
}

void HostedEffect::suspend()
{
    if (!resumed) return;
    dispatch(effMainsChanged, 0, 0);
    resumed = false;
}

void HostedEffect::processFloat(float** inputs, float** outputs, int frames)
{
    effect->processReplacing(effect, inputs, outputs, frames);
}

void HostedEffect::processDouble(double** inputs, double** outputs, int frames)
{
    effect->processDoubleReplacing(effect, inputs, outputs, frames);
}

bool HostedEffect::editorSize(int& width, int& height)
{
    ERect* rect = nullptr;
    // Fails without an editor, when the effect gives no rectangle, or, below, when either side is
    // not positive.
    if (!hasEditor() || dispatch(effEditGetRect, 0, 0, &rect) == 0 || !rect) return false;
    width = rect->right - rect->left;
    height = rect->bottom - rect->top;
    return width > 0 && height > 0;
}

bool HostedEffect::setEditorScale(double scale)
{
    // The scale travels in opt with the vendor-specific index and value; a zero answer means the
    // editor did not take it.
    return hasEditor() && dispatch(effVendorSpecific, kScaleVendorIndex, kScaleVendorValue, nullptr, (float)scale) != 0;
}

bool HostedEffect::openEditor(void* parent)
{
    if (!hasEditor() || editorOpen) return false;
    // editorOpen follows the effect's answer, so a refused open leaves nothing for closeEditor to
    // close.
    editorOpen = dispatch(effEditOpen, 0, 0, parent) != 0;
    return editorOpen;
}

void HostedEffect::idleEditor()
{
    if (editorOpen) dispatch(effEditIdle);
}

void HostedEffect::closeEditor()
{
    if (!editorOpen) return;
    dispatch(effEditClose);
    editorOpen = false;
}

}  // namespace velda::formats
