/*
 * Loads a VST 2.4 effect, from a library entry point or through a format bridge, and speaks the
 * host side of the protocol. load binds the effect record to its PluginHost through effect->user,
 * so the static callback can route each plug-in request to answer(). While the entry point is
 * still running, the thread-local loadingHost stands in. The wrapper methods turn dispatcher
 * opcodes into typed calls, track whether processing is resumed and advance the shared VstTimeInfo
 * on every processed block. Automation and edit gestures go into a mutex-guarded log that events()
 * reads.
 */
#include "tools/PluginHost.h"

#include "tools/DynamicLibrary.h"
#include "tools/FormatBridge.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace vst;

namespace velda::tool {

namespace {

using EntryPoint = AEffect* (*)(audioMasterCallback);

// The host whose entry point is running: the plug-in calls back before its record is known.
thread_local PluginHost* loadingHost = nullptr;

// Bits of VstTimeInfo::flags set by load: the transport is reported as playing, with valid musical
// position, tempo and time signature.
constexpr VstInt32 kTransportPlaying = 1 << 1;
constexpr VstInt32 kPpqPosValid = 1 << 9;
constexpr VstInt32 kTempoValid = 1 << 10;
constexpr VstInt32 kTimeSigValid = 1 << 13;

void copyText(void* ptr, const char* text)
{
    if (ptr) std::strcpy((char*)ptr, text);
}

}  // namespace

// The library is opened only when openFormatBridge does not claim the path, and a claimed path
// with no bridge is a failure. A rejected effect record is never closed: aeffect stays null, so
// the destructor's close() returns at once.
std::unique_ptr<PluginHost> PluginHost::load(const std::string& path, std::string& error)
{
    std::unique_ptr<PluginHost> host(new PluginHost());
    host->libraryPath = path;
    EntryPoint entry = nullptr;
    std::unique_ptr<FormatBridge> bridge;
    if (openFormatBridge(path, &PluginHost::callback, bridge, error)) {
        if (!bridge) return nullptr;
    } else {
        host->library = DynamicLibrary::open(path, error);
        if (!host->library) return nullptr;
        entry = (EntryPoint)host->library->symbol("VSTPluginMain");
        if (!entry) entry = (EntryPoint)host->library->symbol("main");
        if (!entry) {
            error = "'" + path + "' is not a VST 2.4 plug-in: no VSTPluginMain or main entry point";
            return nullptr;
        }
    }
    // The time info is filled in before the entry point runs, because a plug-in may ask for
    // audioMasterGetTime from inside it.
    host->timeInfo.sampleRate = host->sampleRate;
    host->timeInfo.tempo = 120.0;
    host->timeInfo.timeSigNumerator = 4;
    host->timeInfo.timeSigDenominator = 4;
    host->timeInfo.flags = kTransportPlaying | kPpqPosValid | kTempoValid | kTimeSigValid;

    // Saved and restored so that a load nested on the same thread leaves the outer load's fallback
    // in place.
    PluginHost* previous = loadingHost;
    loadingHost = host.get();
    AEffect* effect = bridge ? bridge->effect() : entry(&PluginHost::callback);
    loadingHost = previous;
    // Ownership of the bridge moves to the host before the checks, so a failed load releases the
    // bridge along with the host.
    host->bridge = std::move(bridge);
    if (!effect) {
        error = "'" + path + "': the entry point returned no effect";
        return nullptr;
    }
    if (effect->magic != kEffectMagic) {
        error = "'" + path + "': the entry point returned no VST effect record (bad magic)";
        return nullptr;
    }
    if (!effect->dispatcher) {
        error = "'" + path + "': the effect record has no dispatcher";
        return nullptr;
    }
    // From here on, the callback finds this host through effect->user rather than loadingHost.
    effect->user = host.get();
    host->aeffect = effect;
    return host;
}

PluginHost::~PluginHost() { close(); }

// aeffect is cleared before effClose, so any dispatch made during or after that call returns 0
// instead of reaching the closed record.
void PluginHost::close(bool suspendFirst)
{
    if (!aeffect) return;
    if (resumed && suspendFirst) suspend();
    resumed = false;
    AEffect* effect = aeffect;
    aeffect = nullptr;
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
}

VstIntPtr PluginHost::dispatch(int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    // A closed host answers 0 to every opcode.
    if (!aeffect) return 0;
    return aeffect->dispatcher(aeffect, opcode, index, value, ptr, opt);
}

void PluginHost::open(double rate, int block, bool doublePrecision)
{
    // effOpen comes first, so the plug-in is open before it hears the rate, block size and
    // precision.
    dispatch(effOpen);
    setSampleRate(rate);
    setBlockSize(block);
    dispatch(effSetProcessPrecision, 0, doublePrecision ? kVstProcessPrecision64 : kVstProcessPrecision32);
}

void PluginHost::setSampleRate(double rate)
{
    sampleRate = rate;
    timeInfo.sampleRate = rate;
    // The stored double is what audioMasterGetSampleRate reports, while the opcode itself carries
    // the rate as a float in opt.
    dispatch(effSetSampleRate, 0, 0, nullptr, (float)rate);
}

void PluginHost::setBlockSize(int block)
{
    blockSize = block;
    dispatch(effSetBlockSize, 0, block);
}

void PluginHost::resume()
{
    // Switches the plug-in on before effStartProcess. suspend() undoes the two steps in reverse
    // order.
    dispatch(effMainsChanged, 0, 1);
    dispatch(effStartProcess);
    resumed = true;
}

void PluginHost::suspend()
{
    dispatch(effStopProcess);
    dispatch(effMainsChanged, 0, 0);
    resumed = false;
}

void PluginHost::processFloat(float** inputs, float** outputs, int frames)
{
    aeffect->processReplacing(aeffect, inputs, outputs, frames);
    // Advances the transport by the block. ppqPos counts quarter notes: for example, 44100 frames
    // at 44100 Hz and 120 BPM give 2.0.
    timeInfo.samplePos += frames;
    timeInfo.ppqPos = timeInfo.samplePos / sampleRate * timeInfo.tempo / 60.0;
}

void PluginHost::processDouble(double** inputs, double** outputs, int frames)
{
    aeffect->processDoubleReplacing(aeffect, inputs, outputs, frames);
    timeInfo.samplePos += frames;
    timeInfo.ppqPos = timeInfo.samplePos / sampleRate * timeInfo.tempo / 60.0;
}

bool PluginHost::canDouble() const
{
    // Double processing needs both the flag and a non-null entry. canReplacing applies the same
    // test to the float entry.
    return aeffect && (aeffect->flags & effFlagsCanDoubleReplacing) && aeffect->processDoubleReplacing;
}

bool PluginHost::canReplacing() const
{
    return aeffect && (aeffect->flags & effFlagsCanReplacing) && aeffect->processReplacing;
}

// The plug-in writes into a zeroed buffer of at least 1280 bytes: size 64 gives 1280 and size 2048
// gives 3072. The forced final zero bounds the string even if every byte was written.
std::string PluginHost::text(int opcode, int index, size_t size)
{
    // Generous room: many plug-ins write past the nominal limits.
    std::vector<char> buffer(std::max<size_t>(size, 256) + 1024, '\0');
    dispatch(opcode, index, 0, buffer.data());
    buffer.back() = '\0';
    return std::string(buffer.data());
}

std::string PluginHost::effectName() { return text(effGetEffectName, 0, kVstMaxEffectNameLen); }
std::string PluginHost::vendorString() { return text(effGetVendorString, 0, kVstMaxVendorStrLen); }
std::string PluginHost::productString() { return text(effGetProductString, 0, kVstMaxProductStrLen); }
std::string PluginHost::parameterName(int index) { return text(effGetParamName, index, kVstMaxParamStrLen); }
std::string PluginHost::parameterLabel(int index) { return text(effGetParamLabel, index, kVstMaxParamStrLen); }
std::string PluginHost::parameterDisplay(int index) { return text(effGetParamDisplay, index, kVstMaxParamStrLen); }
std::string PluginHost::currentProgramName() { return text(effGetProgramName, 0, kVstMaxProgNameLen); }

std::optional<VstParameterProperties> PluginHost::parameterProperties(int index)
{
    VstParameterProperties properties{};
    if (dispatch(effGetParameterProperties, index, 0, &properties) == 0) return std::nullopt;
    // Each label is cut at its last byte, so a fully filled array still ends in a zero.
    properties.label[sizeof properties.label - 1] = '\0';
    properties.shortLabel[sizeof properties.shortLabel - 1] = '\0';
    properties.categoryLabel[sizeof properties.categoryLabel - 1] = '\0';
    return properties;
}

std::optional<std::string> PluginHost::programNameIndexed(int index)
{
    char buffer[1024] = {};
    // A zero reply means there is no program at that index, and programCount uses this to find the
    // end of a chunk plug-in's list.
    if (dispatch(effGetProgramNameIndexed, index, -1, buffer) == 0) return std::nullopt;
    buffer[sizeof buffer - 1] = '\0';
    return std::string(buffer);
}

int PluginHost::programCount()
{
    if (!aeffect) return 0;
    int count = std::max(aeffect->numPrograms, 0);
    // Without effFlagsProgramChunks, numPrograms is the count. Otherwise names are probed past it
    // until the plug-in answers 0 or 4096 is reached.
    if (!(aeffect->flags & effFlagsProgramChunks)) return count;
    constexpr int kMaxInternalPrograms = 4096;
    while (count < kMaxInternalPrograms && programNameIndexed(count)) ++count;
    return count;
}

float PluginHost::getParameter(int index) { return aeffect->getParameter(aeffect, index); }

void PluginHost::setParameter(int index, float value) { aeffect->setParameter(aeffect, index, value); }

std::vector<uint8_t> PluginHost::getChunk(bool preset)
{
    void* data = nullptr;
    // The bytes the plug-in points at are copied at once. A non-positive size or a null pointer
    // gives an empty vector.
    VstIntPtr size = dispatch(effGetChunk, preset ? 1 : 0, 0, &data);
    if (size <= 0 || !data) return {};
    const uint8_t* bytes = (const uint8_t*)data;
    return std::vector<uint8_t>(bytes, bytes + size);
}

VstIntPtr PluginHost::setChunk(const std::vector<uint8_t>& chunk, bool preset)
{
    // A private copy: the plug-in may keep or modify what it is given during the call.
    std::vector<uint8_t> copy = chunk;
    copy.reserve(copy.size() + 1);  // a valid pointer even for an empty chunk
    // The size passed is the chunk's own, so an empty chunk is sent as size 0 with a non-null
    // pointer.
    return dispatch(effSetChunk, preset ? 1 : 0, (VstIntPtr)chunk.size(), copy.data());
}

std::vector<HostEvent> PluginHost::events() const
{
    // A copy is returned under the lock, so callers read a snapshot while recording goes on.
    std::lock_guard<std::mutex> guard(eventLock);
    return eventLog;
}

void PluginHost::clearEvents()
{
    std::lock_guard<std::mutex> guard(eventLock);
    eventLog.clear();
}

void PluginHost::recordEvent(int opcode, int index, float value)
{
    std::lock_guard<std::mutex> guard(eventLock);
    eventLog.push_back({opcode, index, value});
}

VstIntPtr PluginHost::callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // effect->user is used only on a record carrying the VST magic; otherwise, as during the entry
    // point, the loading host answers. With neither, only audioMasterVersion gets a non-zero
    // reply.
    PluginHost* host =
        (effect && effect->user && effect->magic == kEffectMagic) ? (PluginHost*)effect->user : loadingHost;
    if (!host) return opcode == audioMasterVersion ? kVstVersion : 0;
    return host->answer(opcode, index, value, ptr, opt);
}

VstIntPtr PluginHost::answer(int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    // A hook that returns false falls through to the built-in answers below.
    if (callbackHook) {
        VstIntPtr hooked = 0;
        if (callbackHook(opcode, index, value, ptr, opt, hooked)) return hooked;
    }
    switch (opcode) {
    case audioMasterAutomate:
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
        // opt carries the parameter value for automation, and it is recorded for begin and end
        // edit too.
        recordEvent(opcode, index, opt);
        return 1;
    case audioMasterVersion:
        return kVstVersion;
    case audioMasterCurrentId:
        return 0;
    case audioMasterIdle:
        ++idleCount;
        return 0;
    case audioMasterPinConnected:
        // 0 answers "connected".
        return index < (value == 0 ? connectedInputs : connectedOutputs) ? 0 : 1;
    case audioMasterGetTime:
        // A pointer to the host's own timeInfo, which each process call advances.
        return (VstIntPtr)&timeInfo;
    case audioMasterIOChanged:
        // Only counted here. The renderer detects a latency change by comparing initialDelay
        // before and after a pass.
        ++ioChangedCount;
        return 1;
    case audioMasterGetSampleRate:
        // Reported as an integer, so a fractional rate loses its fraction.
        return (VstIntPtr)sampleRate;
    case audioMasterGetBlockSize:
        return blockSize;
    case audioMasterGetInputLatency:
    case audioMasterGetOutputLatency:
        return 0;
    case audioMasterGetCurrentProcessLevel:
        return 0;
    case audioMasterGetAutomationState:
        return 1;
    case audioMasterGetVendorString:
        copyText(ptr, "Velda");
        return 1;
    case audioMasterGetProductString:
        copyText(ptr, "velda host");
        return 1;
    case audioMasterGetVendorVersion:
        return 1;
    case audioMasterCanDo: {
        const char* what = (const char*)ptr;
        if (!what) return 0;
        // Only these three capabilities are claimed. Any other query gets -1, and a null query
        // gets 0.
        for (const char* yes : {"sendVstTimeInfo", "startStopProcess", "supplyIdle"})
            if (std::strcmp(what, yes) == 0) return 1;
        return -1;
    }
    case audioMasterGetLanguage:
        return 1;
    case audioMasterUpdateDisplay:
        ++updateDisplayCount;
        return 1;
    default:
        return 0;
    }
}

std::string uniqueIdText(int32_t id)
{
    // The ID's four bytes, most significant first, become the characters, so 0x41424344 gives
    // "ABCD". If any byte falls outside 32..126, the hex form is returned instead.
    char chars[5] = {(char)((uint32_t)id >> 24), (char)((uint32_t)id >> 16), (char)((uint32_t)id >> 8), (char)id, 0};
    bool printable = true;
    for (int i = 0; i < 4; ++i)
        if (chars[i] < 32 || chars[i] > 126) printable = false;
    if (printable) return chars;
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", (uint32_t)id);
    return hex;
}

}  // namespace velda::tool
