// A VST3 effect presented as a VST 2.4 record: parameters by index (the program-change parameter
// becomes the VST 2.4 programs), the component state as the chunk, activation on effMainsChanged,
// host parameter changes queued for the next process call at offset 0, the view as the editor.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "formats/vst3/Vst3Text.h"
#include "platform/OffscreenParent.h"
#include "tools/FormatBridge.h"
#include "tools/PluginHost.h"
#include "tools/Vst3Plugin.h"

using namespace vst;
using namespace velda::vst3;

namespace velda::tool {

namespace {

// Caps the channel pointer arrays in process; channels beyond this are not passed to the
// processor.
constexpr int kMaxChannels = 32;

// The first match in this order wins. For example, "Fx|Reverb|Spatial" gives the room-effect
// category, because Reverb is tested before Spatial; no match gives a plain effect.
int categoryOf(const std::string& subCategories)
{
    if (subCategories.find("Instrument") != std::string::npos) return kPlugCategSynth;
    if (subCategories.find("Mastering") != std::string::npos) return kPlugCategMastering;
    if (subCategories.find("Reverb") != std::string::npos) return kPlugCategRoomFx;
    if (subCategories.find("Analyzer") != std::string::npos) return kPlugCategAnalysis;
    if (subCategories.find("Spatial") != std::string::npos) return kPlugCategSpacializer;
    if (subCategories.find("Restoration") != std::string::npos) return kPlugCategRestoration;
    return kPlugCategEffect;
}

// The VST 2.4 unique ID a class id stands for ("VST " and the ID first), else a hash of the id.
int32 uniqueIdOf(const Uid& classId)
{
    uint32_t words[4] = {};
    uidWords(classId, words);
    if (words[0] == 0x56535420u) return (int32)words[1];  // "VST "
    // Otherwise a 32-bit FNV-1a hash over the id's bytes, so the same class always yields the same
    // ID.
    uint32_t hash = 2166136261u;
    for (char c : classId.bytes) hash = (hash ^ (uint8_t)c) * 16777619u;
    return (int32)hash;
}

// True for a VeldaOffscreenParent record; window handles and X11 window numbers are numbers, not
// addresses of readable memory.
bool isOffscreenParent(void* parent)
{
    // Null and non-8-byte-aligned pointers are rejected before any memory is read.
    if (!parent || (uintptr_t(parent) & 7) != 0) return false;
#ifdef _WIN32
    if (IsWindow(static_cast<HWND>(parent))) return false;
    MEMORY_BASIC_INFORMATION info{};
    // Only committed pages that are neither guarded nor no-access may be read.
    if (!VirtualQuery(parent, &info, sizeof info) || info.State != MEM_COMMIT ||
        (info.Protect & (PAGE_NOACCESS | PAGE_GUARD)))
        return false;
#else
    const uintptr_t page = (uintptr_t)sysconf(_SC_PAGESIZE);
    // msync on the page holding parent fails for unmapped addresses, so the magic below is only
    // read from mapped memory.
    if (msync(reinterpret_cast<void*>(uintptr_t(parent) & ~(page - 1)), page, MS_ASYNC) != 0) return false;
#endif
    return static_cast<const VeldaOffscreenParent*>(parent)->magic == VELDA_OFFSCREEN_MAGIC;
}

// Copies at most capacity - 1 characters and always terminates. capacity must be at least 1, and a
// null ptr does nothing.
void copyText(void* ptr, const std::string& text, size_t capacity)
{
    if (!ptr) return;
    std::strncpy((char*)ptr, text.c_str(), capacity - 1);
    ((char*)ptr)[capacity - 1] = 0;
}

// Presents one VST3 component and controller through an AEffect record. Its static entry points
// recover the bridge from record.object, which start sets.
class Vst3Bridge final : public FormatBridge {
public:
    static std::unique_ptr<FormatBridge> open(const std::string& path, audioMasterCallback host, std::string& error);
    ~Vst3Bridge() override { shutDown(); }

    AEffect* effect() override { return &record; }
    const char* formatName() const override { return "VST3"; }

private:
    Vst3Bridge() = default;
    bool start(std::string& error);
    void shutDown();
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
    // Host notifications are dropped when no host callback was given.
    void tellHost(VstInt32 opcode, VstInt32 index, float opt)
    {
        if (host) host(&record, opcode, index, 0, nullptr, opt);
    }
    void activate();
    void deactivate();
    template <typename Sample>
    void process(Sample** inputs, Sample** outputs, int frames, int32 sampleSize);
    void setValue(int index, float value);
    float value(int index);
    int indexOf(ParamID id) const;
    bool openView(void* parent);
    void closeView();
    // The display scale as VST 2.4 hosts send it, given to the view (made for it).
    bool setContentScale(float scale);
    int currentProgram();

    static VstIntPtr dispatcherEntry(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
    {
        return static_cast<Vst3Bridge*>(e->object)->dispatch(opcode, index, value, ptr, opt);
    }
    static void processEntry(AEffect* e, float** in, float** out, VstInt32 frames)
    {
        static_cast<Vst3Bridge*>(e->object)->process(in, out, frames, kSample32);
    }
    static void processDoubleEntry(AEffect* e, double** in, double** out, VstInt32 frames)
    {
        static_cast<Vst3Bridge*>(e->object)->process(in, out, frames, kSample64);
    }
    static void setParameterEntry(AEffect* e, VstInt32 index, float value)
    {
        static_cast<Vst3Bridge*>(e->object)->setValue(index, value);
    }
    static float getParameterEntry(AEffect* e, VstInt32 index)
    {
        return static_cast<Vst3Bridge*>(e->object)->value(index);
    }

    AEffect record{};
    audioMasterCallback host = nullptr;
    std::unique_ptr<Vst3Module> module;
    std::unique_ptr<Vst3Instance> instance;
    Vst3Module::ClassEntry entry;
    // The program-change parameter is not in this list, so VST 2.4 indices skip over it.
    std::vector<ParameterInfo> parameters;  // the host parameters by index
    bool hasProgramParameter = false;
    ParameterInfo programParameter{};
    ProgramListID programList = kNoProgramListId;
    int programCount = 0;
    double sampleRate = 44100.0;
    int blockSize = 1024;
    int32 precision = kSample32;
    bool active = false;
    int inputChannels = 0, outputChannels = 0;
    // Guards pending. setValue, effSetProgram and the controller's perform callback fill it while
    // process swaps it out.
    std::mutex pendingLock;
    // processing is the list handed to the processor for one call, and outputChanges takes what
    // the processor reports back.
    vst3host::ParameterChanges pending, processing, outputChanges;
    // Holds the state bytes after effGetChunk returns a pointer into them; the next effGetChunk
    // replaces them.
    std::vector<uint8_t> chunk;
    IPlugView* view = nullptr;
    bool viewAttached = false;
    vst3host::PlugFrame frame;
    // A member because effEditGetRect hands the host a pointer to it.
    ERect rect{};
    std::vector<float> silence;
};

// Each failure returns null with error set, mostly prefixed by the path. Only the module's first
// audio-effect class is used.
std::unique_ptr<FormatBridge> Vst3Bridge::open(const std::string& path, audioMasterCallback host, std::string& error)
{
    std::unique_ptr<Vst3Bridge> bridge(new Vst3Bridge());
    bridge->host = host;
    bridge->module = Vst3Module::open(path, error);
    if (!bridge->module) return nullptr;
    const Vst3Module::ClassEntry* effectClass = bridge->module->firstEffectClass();
    if (!effectClass) {
        error = "'" + path + "' holds no audio-effect class";
        return nullptr;
    }
    bridge->entry = *effectClass;
    bridge->instance = Vst3Instance::create(*bridge->module, bridge->entry, error);
    if (!bridge->instance) {
        error = "'" + path + "': " + error;
        return nullptr;
    }
    if (!bridge->start(error)) {
        error = "'" + path + "': " + error;
        return nullptr;
    }
    return bridge;
}

bool Vst3Bridge::start(std::string& error)
{
    IEditController* controller = instance->controller;
    if (controller) {
        const int32 count = controller->getParameterCount();
        for (int32 i = 0; i < count; ++i) {
            ParameterInfo info{};
            // Parameters whose info cannot be read are skipped, so indices stay contiguous over
            // those that could.
            if (controller->getParameterInfo(i, info) != kResultOk) continue;
            // Only the first program-change parameter becomes the program parameter; any later one
            // is an ordinary parameter.
            if ((info.flags & ParameterInfo::kIsProgramChange) && !hasProgramParameter) {
                hasProgramParameter = true;
                programParameter = info;
                continue;
            }
            parameters.push_back(info);
        }
    }
    // The first program list holding at least one program supplies the VST 2.4 programs.
    if (instance->units && hasProgramParameter) {
        const int32 lists = instance->units->getProgramListCount();
        for (int32 i = 0; i < lists; ++i) {
            ProgramListInfo info{};
            if (instance->units->getProgramListInfo(i, info) == kResultOk && info.programCount > 0) {
                programList = info.id;
                programCount = info.programCount;
                break;
            }
        }
    }
    // Only audio bus 0 of each direction is used; its channel count stays 0 when there is no such
    // bus.
    for (BusDirection dir : {kInput, kOutput}) {
        BusInfo bus{};
        int& channels = dir == kInput ? inputChannels : outputChannels;
        if (instance->component->getBusCount(kAudio, dir) > 0 &&
            instance->component->getBusInfo(kAudio, dir, 0, bus) == kResultOk)
            channels = bus.channelCount;
    }
    // Any count other than 1 asks for stereo. For example, a 6-channel bus requests stereo, while
    // inputChannels stays 6.
    SpeakerArrangement in = inputChannels == 1 ? vst3::kSpeakerArrMono : vst3::kSpeakerArrStereo;
    SpeakerArrangement out = outputChannels == 1 ? vst3::kSpeakerArrMono : vst3::kSpeakerArrStereo;
    if (inputChannels > 0 && outputChannels > 0) instance->processor->setBusArrangements(&in, 1, &out, 1);
    if (outputChannels <= 0) {
        error = "the effect has no audio output";
        return false;
    }
    const size_t queues = parameters.size() + 8;
    pending = vst3host::ParameterChanges(queues);
    processing = vst3host::ParameterChanges(queues);
    outputChanges = vst3host::ParameterChanges(queues);
    silence.assign(8192, 0.0f);

    vst3host::ComponentHandler& handler = instance->handler;
    // Ids not in parameters, such as the program parameter, give -1 and are not passed on to the
    // host.
    handler.onBegin = [this](ParamID id) {
        if (int i = indexOf(id); i >= 0) tellHost(audioMasterBeginEdit, i, 0.0f);
    };
    handler.onEnd = [this](ParamID id) {
        if (int i = indexOf(id); i >= 0) tellHost(audioMasterEndEdit, i, 0.0f);
    };
    // Every perform is queued for the next process call at offset 0, whether or not the host hears
    // of it.
    handler.onPerform = [this](ParamID id, ParamValue v) {
        {
            std::lock_guard<std::mutex> lock(pendingLock);
            pending.add(id, 0, v);
        }
        if (int i = indexOf(id); i >= 0) tellHost(audioMasterAutomate, i, (float)v);
    };
    // A latency change refreshes initialDelay before telling the host that I/O changed, so the
    // host reads the new value.
    handler.onRestart = [this](int32 flags) {
        if (flags & kLatencyChanged) {
            record.initialDelay = (VstInt32)instance->processor->getLatencySamples();
            tellHost(audioMasterIOChanged, 0, 0.0f);
        }
        if (flags & kParamValuesChanged) tellHost(audioMasterUpdateDisplay, 0, 0.0f);
    };

    record.magic = kEffectMagic;
    record.dispatcher = &dispatcherEntry;
    record.setParameter = &setParameterEntry;
    record.getParameter = &getParameterEntry;
    record.processReplacing = &processEntry;
    record.processDoubleReplacing = &processDoubleEntry;
    // Without a usable program list the effect reports one program.
    record.numPrograms = hasProgramParameter && programCount > 0 ? programCount : 1;
    record.numParams = (VstInt32)parameters.size();
    record.numInputs = std::max(inputChannels, 0);
    record.numOutputs = outputChannels;
    record.flags = effFlagsCanReplacing | effFlagsProgramChunks;
    if (instance->processor->canProcessSampleSize(kSample64) == kResultTrue) record.flags |= effFlagsCanDoubleReplacing;
    if (controller) {
        // A view is created only to see whether one exists, then released at once; openView
        // creates its own.
        if (IPlugView* probe = controller->createView("editor")) {
            record.flags |= effFlagsHasEditor;
            probe->release();
        }
    }
    record.initialDelay = (VstInt32)instance->processor->getLatencySamples();
    record.uniqueID = uniqueIdOf(entry.classId);
    record.version = vendorVersionFromText(entry.version);
    record.ioRatio = 1.0f;
    record.object = this;
    return true;
}

// Each step does nothing when already done, so effClose followed by the destructor releases
// everything once. The view closes before deactivation, and the instance goes last.
void Vst3Bridge::shutDown()
{
    closeView();
    deactivate();
    instance.reset();
}

int Vst3Bridge::indexOf(ParamID id) const
{
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].id == id) return (int)i;
    return -1;
}

// Setup takes the current precision, block size and rate, so changes to them reach the processor
// only on a new activation. Buses are activated before the component, and processing starts last.
void Vst3Bridge::activate()
{
    if (active || !instance) return;
    ProcessSetup setup{kRealtime, precision, blockSize, sampleRate};
    instance->processor->setupProcessing(setup);
    if (inputChannels > 0) instance->component->activateBus(kAudio, kInput, 0, 1);
    instance->component->activateBus(kAudio, kOutput, 0, 1);
    instance->component->setActive(1);
    instance->processor->setProcessing(1);
    // Read again after setup, since latency can depend on rate and block size.
    record.initialDelay = (VstInt32)instance->processor->getLatencySamples();
    active = true;
}

void Vst3Bridge::deactivate()
{
    if (!active || !instance) return;
    instance->processor->setProcessing(0);
    instance->component->setActive(0);
    active = false;
}

template <typename Sample>
void Vst3Bridge::process(Sample** inputs, Sample** outputs, int frames, int32 sampleSize)
{
    // While inactive, outputs are zeroed and queued changes stay in pending for the first active
    // call.
    if (!active || frames <= 0) {
        for (int c = 0; c < record.numOutputs && frames > 0; ++c) std::fill(outputs[c], outputs[c] + frames, Sample(0));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(pendingLock);
        // processing takes the queued changes; pending gets the old processing list and is
        // emptied.
        processing.swap(pending);
        pending.clear();
    }
    outputChanges.clear();
    AudioBusBuffers in{}, out{};
    in.numChannels = std::min(inputChannels, kMaxChannels);
    out.numChannels = std::min(outputChannels, kMaxChannels);
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = sampleSize;
    data.numInputs = inputChannels > 0 ? 1 : 0;
    data.numOutputs = 1;
    data.inputs = inputChannels > 0 ? &in : nullptr;
    data.outputs = &out;
    data.inputParameterChanges = &processing;
    data.outputParameterChanges = &outputChanges;
    // A VST3 processor may rely on the block size it was set up with: longer calls are cut.
    Sample* inPointers[kMaxChannels] = {};
    Sample* outPointers[kMaxChannels] = {};
    // Calls are cut to blockSize: 2500 frames with block 1024 run as 1024, 1024 and 452. Queued
    // changes reach only the first slice, because processing is cleared after each call.
    for (int done = 0; done < frames; done += data.numSamples) {
        data.numSamples = std::min(frames - done, blockSize);
        for (int c = 0; c < std::min(inputChannels, kMaxChannels); ++c) inPointers[c] = inputs[c] + done;
        for (int c = 0; c < std::min(outputChannels, kMaxChannels); ++c) outPointers[c] = outputs[c] + done;
        if constexpr (sizeof(Sample) == sizeof(float)) {
            in.channelBuffers32 = inPointers;
            out.channelBuffers32 = outPointers;
        } else {
            in.channelBuffers64 = inPointers;
            out.channelBuffers64 = outPointers;
        }
        instance->processor->process(data);
        processing.clear();
    }
}

void Vst3Bridge::setValue(int index, float v)
{
    if (index < 0 || index >= (int)parameters.size()) return;
    // Read-only parameters are not written.
    if (parameters[(size_t)index].flags & ParameterInfo::kIsReadOnly) return;  // the plug-in's own output
    const ParamID id = parameters[(size_t)index].id;
    // The controller gets the value at once, so value() reflects it before the processor sees the
    // queued change in the next process call.
    if (instance->controller) instance->controller->setParamNormalized(id, v);
    std::lock_guard<std::mutex> lock(pendingLock);
    pending.add(id, 0, v);
}

float Vst3Bridge::value(int index)
{
    if (index < 0 || index >= (int)parameters.size() || !instance->controller) return 0.0f;
    return (float)instance->controller->getParamNormalized(parameters[(size_t)index].id);
}

int Vst3Bridge::currentProgram()
{
    if (!hasProgramParameter || !instance->controller || programParameter.stepCount <= 0) return 0;
    // The normalized value is scaled to a step: stepCount 7 and 0.43 give 3.01, which rounds to 3.
    return (int)std::lround(instance->controller->getParamNormalized(programParameter.id) * programParameter.stepCount);
}

bool Vst3Bridge::setContentScale(float scale)
{
    if (!(record.flags & effFlagsHasEditor) || !instance->controller) return false;
    // A view created here is kept, so a later openView uses the one already scaled.
    if (!view) view = instance->controller->createView("editor");
    IPlugViewContentScaleSupport* scaling = nullptr;
    if (!view || view->queryInterface(kIPlugViewContentScaleSupportIid.bytes, (void**)&scaling) != kResultOk ||
        !scaling)
        return false;
    const bool taken = scaling->setContentScaleFactor(scale) == kResultOk;
    scaling->release();
    return taken;
}

bool Vst3Bridge::openView(void* parent)
{
    if (viewAttached || !instance->controller) return false;
    // The offscreen parent is the Velda editors' own convention; other views need a real window.
    if (entry.vendor != kOwnVendor && isOffscreenParent(parent)) return false;
    if (!view) view = instance->controller->createView("editor");
    if (!view) return false;
#ifdef _WIN32
    const char* type = kPlatformTypeHWND;
#else
    const char* type = kPlatformTypeX11EmbedWindowID;
#endif
    frame.onResize = [this](int width, int height) {
        // A resize counts as accepted only when the host answers nonzero.
        return host && host(&record, audioMasterSizeWindow, width, height, nullptr, 0.0f) != 0;
    };
    view->setFrame(&frame);
    viewAttached = view->attached(parent, type) == kResultOk;
    // A failed attach releases the view, so the next open creates a fresh one.
    if (!viewAttached) closeView();
    return viewAttached;
}

void Vst3Bridge::closeView()
{
    if (!view) return;
    // removed is sent only for a view that was attached, and the frame is detached before the view
    // is released.
    if (viewAttached) view->removed();
    viewAttached = false;
    view->setFrame(nullptr);
    view->release();
    view = nullptr;
}

VstIntPtr Vst3Bridge::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    if (!instance) return 0;
    IEditController* controller = instance->controller;
    // Shared by the parameter opcodes below; an index outside parameters falls back to empty text
    // or 0.
    const bool isParameter = index >= 0 && index < (int)parameters.size();
    switch (opcode) {
    case effOpen:
        return 0;
    case effClose:
        shutDown();
        return 1;
    case effSetSampleRate:
    case effSetBlockSize:
    // The bridge deactivates, stores the new value, and reactivates only if it was active, so the
    // processor is set up again. A non-positive rate or block size keeps the old value.
    case effSetProcessPrecision: {
        const bool wasActive = active;
        deactivate();
        if (opcode == effSetSampleRate && opt > 0.0f) sampleRate = opt;
        if (opcode == effSetBlockSize && value > 0) blockSize = (int)value;
        if (opcode == effSetProcessPrecision) precision = value == kVstProcessPrecision64 ? kSample64 : kSample32;
        if (wasActive) activate();
        return opcode == effSetProcessPrecision ? 1 : 0;
    }
    case effMainsChanged:
        value ? activate() : deactivate();
        return 0;
    case effGetParamName:
    case effGetParamLabel:
    case effGetParamDisplay: {
        if (!ptr) return 0;
        std::string text;
        if (isParameter) {
            const ParameterInfo& info = parameters[(size_t)index];
            if (opcode == effGetParamName) text = fromString16(info.title);
            if (opcode == effGetParamLabel) text = fromString16(info.units);
            String128 shown = {};
            if (opcode == effGetParamDisplay && controller &&
                controller->getParamStringByValue(info.id, controller->getParamNormalized(info.id), shown) == kResultOk)
                text = fromString16(shown);
        }
        // An unknown index or an opcode without text still writes an empty string.
        copyText(ptr, text, kVstMaxParamStrLen + 1);
        return 0;
    }
    case effString2Parameter: {
        if (!isParameter || !ptr || !controller) return 0;
        String128 typed = {};
        toString16((const char*)ptr, typed);
        ParamValue v = 0.0;
        if (controller->getParamValueByString(parameters[(size_t)index].id, typed, v) != kResultOk) return 0;
        // Goes through setValue, so a parsed value is queued for the processor like a host change.
        setValue(index, (float)v);
        return 1;
    }
    case effCanBeAutomated:
        return isParameter && (parameters[(size_t)index].flags & ParameterInfo::kCanAutomate) ? 1 : 0;
    case effGetParameterProperties: {
        // Only stepped parameters get properties: stepCount 1 reports a switch ranging 0 to 1.
        if (!isParameter || !ptr || parameters[(size_t)index].stepCount <= 0) return 0;
        auto* properties = static_cast<VstParameterProperties*>(ptr);
        const int steps = parameters[(size_t)index].stepCount;
        properties->flags =
            kVstParameterUsesIntegerMinMax | kVstParameterUsesIntStep | (steps == 1 ? kVstParameterIsSwitch : 0);
        properties->minInteger = 0;
        properties->maxInteger = steps;
        properties->stepInteger = 1;
        properties->largeStepInteger = 1;
        return 1;
    }
    case effGetEffectName:
    case effGetProductString:
        copyText(ptr, entry.name, opcode == effGetEffectName ? kVstMaxEffectNameLen + 1 : kVstMaxProductStrLen + 1);
        return ptr ? 1 : 0;
    case effGetVendorString:
        copyText(ptr, entry.vendor, kVstMaxVendorStrLen + 1);
        return ptr ? 1 : 0;
    case effGetVendorVersion:
        return record.version;
    case effGetPlugCategory:
        return categoryOf(entry.subCategories);
    case effGetVstVersion:
        return 2400;
    case effIdentify:
        return 0x4E764566;  // 'NvEf'
    case effGetTailSize:
        return (VstIntPtr)instance->processor->getTailSamples();
    case effGetChunk: {
        // The state is taken anew on each call; the returned pointer stays valid until the next
        // effGetChunk.
        if (!ptr || !instance->getState(chunk) || chunk.empty()) return 0;
        *static_cast<void**>(ptr) = chunk.data();
        return (VstIntPtr)chunk.size();
    }
    case effSetChunk: {
        if (value < 0) return -1;
        // A null ptr passes size 0, whatever value says.
        const tresult result = instance->setState(static_cast<const uint8_t*>(ptr), ptr ? (size_t)value : 0);
        return result == kResultOk ? 0 : -1;
    }
    case effGetProgram:
        return currentProgram();
    case effSetProgram:
        // The program index becomes index / stepCount: program 3 with stepCount 7 gives 0.4286.
        // Out-of-range indices are ignored, and the answer is 0 either way.
        if (hasProgramParameter && value >= 0 && value < programCount && programParameter.stepCount > 0 && controller) {
            const ParamValue v = (double)value / programParameter.stepCount;
            controller->setParamNormalized(programParameter.id, v);
            std::lock_guard<std::mutex> lock(pendingLock);
            pending.add(programParameter.id, 0, v);
        }
        return 0;
    case effGetProgramName:
    case effGetProgramNameIndexed: {
        const int program = opcode == effGetProgramName ? currentProgram() : index;
        String128 name = {};
        if (!ptr || !instance->units || programList == kNoProgramListId ||
            instance->units->getProgramName(programList, program, name) != kResultOk) {
            // Without a program list the one VST 2.4 program has an empty name.
            const bool single = programList == kNoProgramListId && program == 0;
            // effGetProgramName always gets at least an empty name. The indexed form writes one
            // only for the single program.
            if (ptr && (single || opcode == effGetProgramName)) copyText(ptr, "", kVstMaxProgNameLen + 1);
            return single ? 1 : 0;
        }
        copyText(ptr, fromString16(name), kVstMaxProgNameLen + 1);
        return 1;
    }
    case effGetInputProperties:
    case effGetOutputProperties: {
        const int channels = opcode == effGetInputProperties ? inputChannels : outputChannels;
        // A pin index must lie below that direction's channel count.
        if (!ptr || index < 0 || index >= channels) return 0;
        auto* pin = static_cast<VstPinProperties*>(ptr);
        std::memset(pin, 0, sizeof *pin);
        std::snprintf(pin->label, sizeof pin->label, "%s %d", opcode == effGetInputProperties ? "In" : "Out",
                      index + 1);
        pin->flags = kVstPinIsActive | (channels == 2 ? kVstPinIsStereo : 0);
        return 1;
    }
    case effEditGetRect: {
        if (!(record.flags & effFlagsHasEditor) || !ptr) return 0;
        if (!view) view = controller->createView("editor");
        ViewRect size{};
        if (!view || view->getSize(&size) != kResultOk) return 0;
        // VST3 sizes are truncated to short in ERect's top, left, bottom, right order.
        rect = ERect{(short)size.top, (short)size.left, (short)size.bottom, (short)size.right};
        *static_cast<ERect**>(ptr) = &rect;
        return 1;
    }
    case effEditOpen:
        return openView(ptr) ? 1 : 0;
    case effEditClose:
        closeView();
        return 0;
    case effEditIdle:
        if (viewAttached) frame.idle();
        return 0;
    case effVendorSpecific:
        // Only the agreed index and value pair is taken as a scale request; any other vendor call
        // answers 0.
        return index == kScaleVendorIndex && value == kScaleVendorValue && setContentScale(opt) ? 1 : 0;
    case effSetTotalSampleToProcess:
        // The total is echoed back unchanged.
        return value;
    default:
        return 0;
    }
}

}  // namespace

std::unique_ptr<FormatBridge> openVst3Bridge(const std::string& path, audioMasterCallback host, std::string& error)
{
    return Vst3Bridge::open(path, host, error);
}

}  // namespace velda::tool
