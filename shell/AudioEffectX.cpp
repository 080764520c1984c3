/*
 * Maps VST 2.x dispatcher opcodes from 25 up onto virtual methods with default answers, and wraps
 * host callback opcodes as typed methods over callHost. The dispatcher checks text and record
 * pointers before calling the virtuals, folds their bool results to 1 or 0, and forwards key,
 * scale and knob-mode opcodes to the editor when one is set. Opcodes below 25 go to
 * AudioEffect::dispatcher. The host wrappers turn replies into bool or integer results, and the
 * block size and sample rate queries also refresh the cached blockSize and sampleRate.
 */
#include "shell/AudioEffectX.h"

#include <cstdio>
#include <cstring>

#include "shell/AEffEditor.h"

using namespace vst;

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    switch (opcode) {
    case effCanBeAutomated:
        // Every parameter index is reported as automatable.
        return 1;
    case effString2Parameter:
        // A null ptr answers 0 without calling the override, so string2parameter only ever
        // receives a text buffer.
        return ptr && string2parameter(index, (char*)ptr) ? 1 : 0;
    case effGetProgramNameIndexed:
        // value goes in as the first argument and index as the second.
        return ptr && getProgramNameIndexed((VstInt32)value, index, (char*)ptr) ? 1 : 0;
    case effGetInputProperties:
        // ptr is not checked here; the default pinProperties refuses null itself.
        return getInputProperties(index, (VstPinProperties*)ptr) ? 1 : 0;
    case effGetOutputProperties:
        return getOutputProperties(index, (VstPinProperties*)ptr) ? 1 : 0;
    case effGetPlugCategory:
        return getPlugCategory();
    case effSetSpeakerArrangement:
        // Both arrangements arrive as raw pointers, value for the inputs and ptr for the outputs,
        // and are passed on unchecked.
        return setSpeakerArrangement((VstSpeakerArrangement*)value, (VstSpeakerArrangement*)ptr) ? 1 : 0;
    case effGetEffectName:
        return ptr && getEffectName((char*)ptr) ? 1 : 0;
    case effGetVendorString:
        return ptr && getVendorString((char*)ptr) ? 1 : 0;
    case effGetProductString:
        return ptr && getProductString((char*)ptr) ? 1 : 0;
    case effGetVendorVersion:
        return getVendorVersion();
    case effCanDo:
        // canDo's reply is returned as it stands, not folded to 1 or 0.
        return ptr ? canDo((char*)ptr) : 0;
    case effGetParameterProperties:
        return ptr && getParameterProperties(index, (VstParameterProperties*)ptr) ? 1 : 0;
    case effGetVstVersion:
        return getVstVersion();
    case effEditKeyDown:
    case effEditKeyUp:
        if (editor) {
            // The key record takes index as the character, value cut to a byte as virt, and opt
            // converted to a byte as modifier, so an opt of 2.0f gives modifier 2.
            VstKeyCode key{index, (unsigned char)value, (unsigned char)opt};
            // 1 only when the editor reports the key as used.
            return (opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key)) ? 1 : 0;
        }
        return 0;
    case effVendorSpecific:
        // The display scale some hosts send: index 'PreS', value 'AeCs', the factor in opt.
        if (index == kScaleVendorIndex && value == kScaleVendorValue && editor)
            return editor->setHostScale(opt) ? 1 : 0;
        return 0;
    case effSetEditKnobMode:
        if (editor) return editor->setKnobMode((VstInt32)value) ? 1 : 0;
        return 0;
    case effGetSpeakerArrangement:
        // Each out-pointer that is given is set to null before the 0 reply, so the host reads no
        // stale arrangement pointer.
        if (value) *(VstSpeakerArrangement**)value = nullptr;
        if (ptr) *(VstSpeakerArrangement**)ptr = nullptr;
        return 0;
    case effSetTotalSampleToProcess:
        // The proposed total is returned unchanged.
        return value;
    case effSetProcessPrecision:
        // Either precision is accepted, and the choice is not stored here.
        return 1;
    default:
        // Unhandled opcodes from effProcessEvents up answer 0, so effProcessEvents (25),
        // effSetBypass (44), effGetTailSize (52) and effStartProcess (71) all end here.
        if (opcode >= effProcessEvents) return 0;
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

namespace {

// Describes two pins, 0 and 1. The label is format filled with the one-based pin number and cut to
// the label's size by snprintf, so "My %1d In" gives "My 1 In" for pin 0. Pin 0 is flagged active
// and stereo, pin 1 active only.
bool pinProperties(VstInt32 index, VstPinProperties* properties, const char* format)
{
    if (index < 0 || index > 1 || !properties) return false;
    std::snprintf(properties->label, sizeof properties->label, format, index + 1);
    properties->flags = index == 0 ? (kVstPinIsActive | kVstPinIsStereo) : kVstPinIsActive;
    return true;
}

}  // namespace

bool AudioEffectX::getInputProperties(VstInt32 index, VstPinProperties* properties)
{
    return pinProperties(index, properties, "My %1d In");
}

bool AudioEffectX::getOutputProperties(VstInt32 index, VstPinProperties* properties)
{
    return pinProperties(index, properties, "My %1d Out");
}

// These return false without writing, so the dispatcher answers 0 until a subclass fills the
// buffer.
bool AudioEffectX::getEffectName(char*) { return false; }
bool AudioEffectX::getVendorString(char*) { return false; }
bool AudioEffectX::getProductString(char*) { return false; }

bool AudioEffectX::updateDisplay() { return callHost(audioMasterUpdateDisplay) != 0; }
bool AudioEffectX::beginEdit(VstInt32 index) { return callHost(audioMasterBeginEdit, index) != 0; }
bool AudioEffectX::endEdit(VstInt32 index) { return callHost(audioMasterEndEdit, index) != 0; }

// A reply of 0 or less keeps the cached blockSize, so a host that does not know the size leaves
// the last value in place.
VstInt32 AudioEffectX::updateBlockSize()
{
    VstInt32 size = (VstInt32)callHost(audioMasterGetBlockSize);
    if (size > 0) blockSize = size;
    return blockSize;
}

float AudioEffectX::updateSampleRate()
{
    // The rate arrives as an integer in VstIntPtr, so a 44100 reply becomes 44100.0f; a reply of 0
    // or less keeps the cached rate.
    VstIntPtr rate = callHost(audioMasterGetSampleRate);
    if (rate > 0) sampleRate = (float)rate;
    return sampleRate;
}

VstInt32 AudioEffectX::getInputLatency() { return (VstInt32)callHost(audioMasterGetInputLatency); }
VstInt32 AudioEffectX::getOutputLatency() { return (VstInt32)callHost(audioMasterGetOutputLatency); }
VstTimeInfo* AudioEffectX::getTimeInfo(VstInt32 filter)
{
    // filter goes in the value argument, and the reply is cast to the record pointer, which is
    // null when the host answers 0.
    return (VstTimeInfo*)callHost(audioMasterGetTime, 0, filter);
}
bool AudioEffectX::sendVstEventsToHost(VstEvents* events)
{
    // Unlike the other wrappers, only a reply of exactly 1 counts as success.
    return callHost(audioMasterProcessEvents, 0, 0, events) == 1;
}
bool AudioEffectX::ioChanged() { return callHost(audioMasterIOChanged) != 0; }
bool AudioEffectX::sizeWindow(VstInt32 width, VstInt32 height)
{
    return callHost(audioMasterSizeWindow, width, height) != 0;
}
VstInt32 AudioEffectX::getCurrentProcessLevel() { return (VstInt32)callHost(audioMasterGetCurrentProcessLevel); }
VstInt32 AudioEffectX::getAutomationState() { return (VstInt32)callHost(audioMasterGetAutomationState); }
bool AudioEffectX::getHostVendorString(char* text)
{
    // The first byte is cleared so the buffer holds an empty string if the host writes nothing.
    if (text) *text = 0;
    return callHost(audioMasterGetVendorString, 0, 0, text) != 0;
}
bool AudioEffectX::getHostProductString(char* text)
{
    if (text) *text = 0;
    return callHost(audioMasterGetProductString, 0, 0, text) != 0;
}
VstInt32 AudioEffectX::getHostVendorVersion() { return (VstInt32)callHost(audioMasterGetVendorVersion); }
VstIntPtr AudioEffectX::hostVendorSpecific(VstInt32 lArg1, VstIntPtr lArg2, void* ptrArg, float floatArg)
{
    return callHost(audioMasterVendorSpecific, lArg1, lArg2, ptrArg, floatArg);
}
VstInt32 AudioEffectX::canHostDo(char* text) { return callHost(audioMasterCanDo, 0, 0, text) != 0 ? 1 : 0; }
VstInt32 AudioEffectX::getHostLanguage() { return (VstInt32)callHost(audioMasterGetLanguage); }
void* AudioEffectX::getDirectory() { return (void*)callHost(audioMasterGetDirectory); }
bool AudioEffectX::openFileSelector(void* fileSelect)
{
    // A null selector never reaches the host.
    return fileSelect && callHost(audioMasterOpenFileSelector, 0, 0, fileSelect) != 0;
}
bool AudioEffectX::closeFileSelector(void* fileSelect)
{
    return fileSelect && callHost(audioMasterCloseFileSelector, 0, 0, fileSelect) != 0;
}
bool AudioEffectX::offlineStart(void* audioFiles, VstInt32 numAudioFiles, VstInt32 numNewAudioFiles)
{
    // numNewAudioFiles travels as index and numAudioFiles as value.
    return callHost(audioMasterOfflineStart, numNewAudioFiles, numAudioFiles, audioFiles) != 0;
}
bool AudioEffectX::offlineRead(void* offline, VstInt32 option, bool readSource)
{
    // readSource goes in as index 0 or 1, and option as value.
    return callHost(audioMasterOfflineRead, readSource, option, offline) != 0;
}
bool AudioEffectX::offlineWrite(void* offline, VstInt32 option)
{
    return callHost(audioMasterOfflineWrite, 0, option, offline) != 0;
}
VstInt32 AudioEffectX::offlineGetCurrentPass() { return callHost(audioMasterOfflineGetCurrentPass) != 0; }
VstInt32 AudioEffectX::offlineGetCurrentMetaPass() { return callHost(audioMasterOfflineGetCurrentMetaPass) != 0; }
