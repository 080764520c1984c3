/*
 * Loads a CLAP module, creates the first plug-in of its factory and exposes it through a VST 2.4
 * AEffect record whose entry functions lead back to the bridge through of(). load queries the
 * optional extensions, then fillRecord derives parameters, channels and flags from them. activate
 * sizes every buffer under the processing mutex before activating the plug-in. Requests the
 * plug-in makes through the host record only set atomics, which runMainThreadWork consumes later
 * on the loading thread.
 */
#include "tools/ClapBridge.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/DynamicLibrary.h"

using namespace vst;
using namespace clap;

namespace velda::tool {

namespace {

// A stable 32-bit number for the record's unique ID, from the plug-in's id.
VstInt32 idHash(const std::string& id)
{
    // 32-bit FNV-1a, so the same plug-in id always yields the same uniqueID.
    uint32_t h = 2166136261u;
    for (unsigned char c : id) h = (h ^ c) * 16777619u;
    return (VstInt32)h;
}

}  // namespace

std::unique_ptr<FormatBridge> ClapBridge::open(const std::string& path, audioMasterCallback host, std::string& error)
{
    // The constructor is private, so open is the only way to build a bridge; on failure the
    // unique_ptr destroys the half-loaded bridge and its destructor undoes only the steps that
    // succeeded.
    std::unique_ptr<ClapBridge> bridge(new ClapBridge());
    if (!bridge->load(path, host, error)) return nullptr;
    return bridge;
}

ClapBridge* ClapBridge::of(AEffect* effect)
{
    // Only records filled by fillRecord carry dispatcherEntry, so any other AEffect yields null
    // and the static entries ignore it.
    return effect && effect->dispatcher == &ClapBridge::dispatcherEntry ? static_cast<ClapBridge*>(effect->object)
                                                                        : nullptr;
}

bool ClapBridge::load(const std::string& path, audioMasterCallback host, std::string& error)
{
    hostCallback = host;
    // The thread that loads becomes the main thread; deferred plug-in requests run only there.
    mainThread = std::this_thread::get_id();
    library = DynamicLibrary::open(path, error);
    if (!library) return false;
    entryPoint = static_cast<const clap_plugin_entry_t*>(library->symbol("clap_entry"));
    if (!entryPoint) {
        error = "'" + path + "' is not a CLAP plug-in: no clap_entry";
        return false;
    }
    // Version and required function pointers are checked before anything in the entry is called.
    if (!clap_version_is_compatible(entryPoint->clap_version) || !entryPoint->init || !entryPoint->get_factory) {
        error = "'" + path + "': clap_entry of an unknown CLAP version";
        return false;
    }
    if (!entryPoint->init(path.c_str())) {
        error = "'" + path + "': clap_entry init refused";
        return false;
    }
    // Set immediately after init succeeds, so the destructor pairs deinit with it even if a later
    // step fails.
    entryInitialised = true;
    const auto* factory = static_cast<const clap_plugin_factory_t*>(entryPoint->get_factory(CLAP_PLUGIN_FACTORY_ID));
    if (!factory || !factory->get_plugin_count || factory->get_plugin_count(factory) == 0) {
        error = "'" + path + "': no plug-in in its factory";
        return false;
    }
    // Only the first descriptor is used; any further plug-ins in the factory are ignored.
    const clap_plugin_descriptor_t* descriptor = factory->get_plugin_descriptor(factory, 0);
    if (!descriptor || !descriptor->id) {
        error = "'" + path + "': the factory gives no descriptor";
        return false;
    }
    pluginId = descriptor->id;

    hostRecord.clap_version = CLAP_VERSION;
    hostRecord.host_data = this;
    hostRecord.name = "velda";
    hostRecord.vendor = "Velda Acoustics";
    hostRecord.url = "https://velda-acoustics.com";
    hostRecord.version = "1";
    hostRecord.get_extension = &ClapBridge::hostExtension;
    // These requests may come from any thread, so they only set atomics; the restart and
    // on_main_thread call happen later in runMainThreadWork, and several requests before then
    // collapse into one.
    hostRecord.request_restart = [](const clap_host_t* h) {
        static_cast<ClapBridge*>(h->host_data)->restarts++;
        static_cast<ClapBridge*>(h->host_data)->restartPending = true;
    };
    hostRecord.request_process = [](const clap_host_t*) {};
    hostRecord.request_callback = [](const clap_host_t* h) {
        static_cast<ClapBridge*>(h->host_data)->callbackRequested = true;
    };

    // hostRecord is a member, so the pointer the plug-in keeps stays valid for the bridge's
    // lifetime.
    instance = factory->create_plugin(factory, &hostRecord, pluginId.c_str());
    if (!instance || !instance->init || !instance->init(instance)) {
        // Nulling instance keeps the destructor from touching a plug-in already destroyed here.
        if (instance) instance->destroy(instance);
        instance = nullptr;
        error = "'" + path + "': the plug-in '" + pluginId + "' could not be created";
        return false;
    }
    // get_extension is optional; a null result leaves that extension's pointer null, which marks
    // the feature as absent everywhere else.
    auto extension = [&](const char* id) {
        return instance->get_extension ? instance->get_extension(instance, id) : nullptr;
    };
    paramsExt = static_cast<const clap_plugin_params_t*>(extension(CLAP_EXT_PARAMS));
    stateExt = static_cast<const clap_plugin_state_t*>(extension(CLAP_EXT_STATE));
    portsExt = static_cast<const clap_plugin_audio_ports_t*>(extension(CLAP_EXT_AUDIO_PORTS));
    latencyExt = static_cast<const clap_plugin_latency_t*>(extension(CLAP_EXT_LATENCY));
    guiExt = static_cast<const clap_plugin_gui_t*>(extension(CLAP_EXT_GUI));
    timerExt = static_cast<const clap_plugin_timer_support_t*>(extension(CLAP_EXT_TIMER_SUPPORT));
    presetLoadExt = static_cast<const clap_plugin_preset_load_t*>(extension(CLAP_EXT_PRESET_LOAD));
    if (!presetLoadExt)
        presetLoadExt = static_cast<const clap_plugin_preset_load_t*>(extension(CLAP_EXT_PRESET_LOAD_COMPAT));
    eventStore.reserve(64 * 1024);
    eventOffsets.reserve(1024);
    // fillRecord needs instance and the extensions; numPrograms is at least 1, so a plug-in
    // without presets still shows one program.
    fillRecord();
    findPresets();
    record.numPrograms = std::max<int>(1, (int)presets.size());
    return true;
}

ClapBridge::~ClapBridge()
{
    if (instance) {
        // The editor goes first, then processing stops, then the plug-in is destroyed; deinit runs
        // last, after every call into the plug-in.
        if (editorMade && guiExt) guiExt->destroy(instance);
        deactivate();
        instance->destroy(instance);
    }
    if (entryInitialised && entryPoint->deinit) entryPoint->deinit();
}

void ClapBridge::fillRecord()
{
    record.magic = kEffectMagic;
    record.object = this;
    record.dispatcher = &ClapBridge::dispatcherEntry;
    record.processReplacing = &ClapBridge::processEntry;
    record.processDoubleReplacing = &ClapBridge::processDoubleEntry;
    record.setParameter = &ClapBridge::setParameterEntry;
    record.getParameter = &ClapBridge::getParameterEntry;
    record.uniqueID = idHash(pluginId);
    record.version = 1;
    record.ioRatio = 1.0f;
    if (paramsExt) {
        const uint32_t count = paramsExt->count(instance);
        // Record index i maps to ids[i]; a parameter whose get_info fails gets no index.
        for (uint32_t i = 0; i < count; ++i) {
            clap_param_info_t info{};
            if (paramsExt->get_info(instance, i, &info)) ids.push_back(info.id);
        }
    }
    record.numParams = (VstInt32)ids.size();
    doubleCapable = true;
    // Pass one handles inputs, pass two outputs; every port's channel count is kept, but only port
    // 0 sets the record's channel count.
    for (bool input : {true, false}) {
        VstInt32 channels = 0;
        const uint32_t ports = portsExt ? portsExt->count(instance, input) : 0;
        for (uint32_t p = 0; p < ports; ++p) {
            clap_audio_port_info_t info{};
            if (!portsExt->get(instance, p, input, &info)) continue;
            portChannels[input ? 0 : 1].push_back(info.channel_count);
            if (p == 0) {
                channels = (VstInt32)info.channel_count;
                // On the input pass this is set from input port 0; on the output pass it stays
                // true only if that was already true and output port 0 also has a pair. For
                // example, a paired input with an unpaired output gives false.
                inPlaceCapable = (input || inPlaceCapable) && info.in_place_pair != CLAP_INVALID_ID;
            }
            // A single port without 64-bit support turns off double processing for the whole
            // record.
            if (!(info.flags & CLAP_AUDIO_PORT_SUPPORTS_64BITS)) doubleCapable = false;
        }
        (input ? record.numInputs : record.numOutputs) = channels;
    }
    record.flags = effFlagsCanReplacing | (doubleCapable ? effFlagsCanDoubleReplacing : 0) |
                   (stateExt ? effFlagsProgramChunks : 0);
#ifdef _WIN32
    const char* api = CLAP_WINDOW_API_WIN32;
#else
    const char* api = CLAP_WINDOW_API_X11;
#endif
    // The editor flag needs GUI support for this platform's embedded window API, not a floating
    // window.
    if (guiExt && guiExt->is_api_supported(instance, api, false)) record.flags |= effFlagsHasEditor;
    // The latency read here is read again after each activation.
    record.initialDelay = latencyExt ? (VstInt32)latencyExt->get(instance) : 0;
}

clap_id ClapBridge::parameterId(int index) const
{
    // An index outside the list gives CLAP_INVALID_ID.
    return index >= 0 && index < (int)ids.size() ? ids[index] : CLAP_INVALID_ID;
}

bool ClapBridge::parameterInfo(int index, clap_param_info_t& info) const
{
    if (!paramsExt || index < 0 || index >= (int)ids.size()) return false;
    // Positions may move only on a rescan of the parameter list, which this bridge does not allow.
    return paramsExt->get_info(instance, (uint32_t)index, &info) && info.id == ids[index];
}

double ClapBridge::toClap(int index, float value) const
{
    clap_param_info_t info{};
    // Maps 0..1 onto [min,max]: with min -12 and max 12, 0.75 gives 6; if stepped, 0.3 gives -4.8
    // and rounds to -5. An unknown index passes the value through unchanged.
    if (!parameterInfo(index, info) || !std::isfinite(value)) return value;  // the plug-in judges non-finite values
    double v = info.min_value + (double)std::clamp(value, 0.0f, 1.0f) * (info.max_value - info.min_value);
    if (info.flags & CLAP_PARAM_IS_STEPPED) v = std::nearbyint(v);
    return v;
}

float ClapBridge::fromClap(int index, double value) const
{
    clap_param_info_t info{};
    // The inverse map: 6 on -12..12 gives 0.75. An unknown index or an empty range returns the raw
    // value.
    if (!parameterInfo(index, info) || !(info.max_value > info.min_value)) return (float)value;
    return (float)std::clamp((value - info.min_value) / (info.max_value - info.min_value), 0.0, 1.0);
}

std::string ClapBridge::parameterText(int index)
{
    double value = 0.0;
    char text[256] = {};
    // Any missing extension, bad index or failed call gives an empty string.
    if (!paramsExt || index < 0 || index >= (int)ids.size() || !paramsExt->get_value(instance, ids[index], &value) ||
        !paramsExt->value_to_text(instance, ids[index], value, text, sizeof text))
        return {};
    // Forces a terminator in case the plug-in filled all 256 bytes.
    text[sizeof text - 1] = 0;
    return text;
}

VstIntPtr ClapBridge::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    return hostCallback ? hostCallback(&record, opcode, index, value, ptr, opt) : 0;
}

void ClapBridge::activate()
{
    if (active) return;
    // Buffers are resized under the lock so a process call never sees them reallocated; each holds
    // at least one frame.
    std::lock_guard<std::mutex> guard(processing);
    for (int c = 0; c < 2; ++c) {
        scratch32[c].assign((size_t)std::max(1, maxFrames), 0.0f);
        scratch64[c].assign((size_t)std::max(1, maxFrames), 0.0);
    }
    silence32.assign((size_t)std::max(1, maxFrames), 0.0f);
    sink32.assign((size_t)std::max(1, maxFrames), 0.0f);
    silence64.assign((size_t)std::max(1, maxFrames), 0.0);
    sink64.assign((size_t)std::max(1, maxFrames), 0.0);
    for (int side = 0; side < 2; ++side) {
        // Port 0 on each side is left zeroed here. Each extra port gets a run of channel pointers
        // that all point at one silence buffer for inputs or one sink buffer for outputs. With
        // outputs {2,2,1}, extra is 3, port 1 starts at offset 0 and port 2 at offset 2.
        ports[side].assign(portChannels[side].size(), clap_audio_buffer_t{});
        uint32_t extra = 0;
        for (size_t p = 1; p < portChannels[side].size(); ++p) extra += portChannels[side][p];
        extra32[side].assign(extra, side ? sink32.data() : silence32.data());
        extra64[side].assign(extra, side ? sink64.data() : silence64.data());
        for (size_t p = 1, at = 0; p < portChannels[side].size(); at += portChannels[side][p], ++p) {
            ports[side][p].channel_count = portChannels[side][p];
            ports[side][p].data32 = extra32[side].data() + at;
            ports[side][p].data64 = extra64[side].data() + at;
        }
    }
    // If the plug-in refuses, active stays false and the buffers stay allocated but unused.
    if (!instance->activate(instance, sampleRate, 1, (uint32_t)std::max(1, maxFrames))) return;
    active = true;
    if (instance->start_processing) instance->start_processing(instance);
    // Latency may change on activation, so initialDelay is refreshed.
    if (latencyExt) record.initialDelay = (VstInt32)latencyExt->get(instance);
}

void ClapBridge::deactivate()
{
    if (!active) return;
    std::lock_guard<std::mutex> guard(processing);
    // Processing stops before deactivation, under the same lock that process holds.
    if (instance->stop_processing) instance->stop_processing(instance);
    instance->deactivate(instance);
    active = false;
}

void ClapBridge::restartIfActive()
{
    // While inactive, a new rate or block size only takes effect at the next activate.
    if (!active) return;
    deactivate();
    activate();
}

void ClapBridge::runMainThreadWork()
{
    // Requests wait while processing runs or off the main thread; exchange(false) clears each flag
    // so one request is handled once.
    if (std::this_thread::get_id() != mainThread || inProcess) return;
    if (callbackRequested.exchange(false) && instance->on_main_thread) instance->on_main_thread(instance);
    if (restartPending.exchange(false)) restartIfActive();
}

}  // namespace velda::tool
