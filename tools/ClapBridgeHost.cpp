// The host side of a bridged CLAP plug-in: the host extensions, the preset list and processing
// with parameter events.
#include <algorithm>
#include <cstring>

#include "tools/ClapBridge.h"

using namespace vst;
using namespace clap;

namespace velda::tool {

namespace {

// Recovers the owning bridge from the host's host_data. Every host callback below relies on
// host_data having been set to that ClapBridge.
ClapBridge& bridgeOf(const clap_host_t* host) { return *static_cast<ClapBridge*>(host->host_data); }

}  // namespace

// Static functions that the plug-in reaches through the host extension tables and the event lists.
// Each one finds its bridge through host->host_data or the list's ctx, so one set of functions
// serves every bridge.
struct ClapBridgeHostSide {
    static void rescan(const clap_host_t* host, uint32_t flags)
    {
        // Only value or text rescans ask the host to refresh its display; every other rescan flag
        // is ignored.
        if (flags & (CLAP_PARAM_RESCAN_VALUES | CLAP_PARAM_RESCAN_TEXT))
            bridgeOf(host).callHost(audioMasterUpdateDisplay);
    }
    static void clear(const clap_host_t*, clap_id, uint32_t) {}
    // Records the request in callbackRequested and returns; no flush is started from inside this
    // callback.
    static void requestFlush(const clap_host_t* host) { bridgeOf(host).callbackRequested = true; }
    static void markDirty(const clap_host_t*) {}
    // Counts the change and re-reads the latency into record.initialDelay when the latency
    // extension is present. It then tells the host that the I/O changed. The update comes first so
    // that the host sees the new delay when it reacts.
    static void latencyChanged(const clap_host_t* host)
    {
        ClapBridge& b = bridgeOf(host);
        b.latencyChangeCount++;
        if (b.latencyExt) b.record.initialDelay = (VstInt32)b.latencyExt->get(b.instance);
        b.callHost(audioMasterIOChanged);
    }
    // Ids come from the nextTimer counter and are handed out in increasing order. A null id
    // pointer is refused before any id is used up. The period is only stored next to the id here.
    static bool registerTimer(const clap_host_t* host, uint32_t period, clap_id* id)
    {
        ClapBridge& b = bridgeOf(host);
        if (!id) return false;
        *id = b.nextTimer++;
        b.timers.push_back({*id, period});
        return true;
    }
    // A linear search removes the first timer with this id. An id that was never registered, or
    // was already removed, returns false.
    static bool unregisterTimer(const clap_host_t* host, clap_id id)
    {
        ClapBridge& b = bridgeOf(host);
        auto found = std::find_if(b.timers.begin(), b.timers.end(), [&](const auto& t) { return t.first == id; });
        if (found == b.timers.end()) return false;
        b.timers.erase(found);
        return true;
    }
    // Being the recorded main thread is not enough. While process() runs, inProcess makes this
    // return false, so that thread counts as the audio thread instead.
    static bool isMainThread(const clap_host_t* host)
    {
        ClapBridge& b = bridgeOf(host);
        return std::this_thread::get_id() == b.mainThread && !b.inProcess;
    }
    // Judged only by the inProcess flag, not by thread identity, so any thread that calls during
    // process() is reported as the audio thread.
    static bool isAudioThread(const clap_host_t* host) { return bridgeOf(host).inProcess; }
    static void presetError(const clap_host_t*, uint32_t, const char*, const char*, int32_t, const char*) {}
    static void presetLoaded(const clap_host_t* host, uint32_t, const char*, const char*)
    {
        bridgeOf(host).callHost(audioMasterUpdateDisplay);
    }
    static void resizeHintsChanged(const clap_host_t*) {}
    // Width goes to the host as the index and height as the value. The resize counts as granted
    // only when the host answers nonzero.
    static bool requestResize(const clap_host_t* host, uint32_t width, uint32_t height)
    {
        return bridgeOf(host).callHost(audioMasterSizeWindow, (VstInt32)width, (VstIntPtr)height) != 0;
    }
    // Showing and hiding are always refused.
    static bool requestShow(const clap_host_t*) { return false; }
    static bool requestHide(const clap_host_t*) { return false; }
    static void guiClosed(const clap_host_t*, bool) {}

    // Counts only the current window [windowBegin, windowEnd) of eventOffsets, which process() or
    // flushParameters() set before they call the plug-in.
    static uint32_t eventCount(const clap_input_events_t* list)
    {
        const ClapBridge& b = *static_cast<ClapBridge*>(list->ctx);
        return (uint32_t)(b.windowEnd - b.windowBegin);
    }
    // The index is relative to the window, and an index past its end yields null. Offsets are byte
    // positions in eventStore, so the pointer is built fresh from eventStore.data() on each call.
    static const clap_event_header_t* eventAt(const clap_input_events_t* list, uint32_t index)
    {
        ClapBridge& b = *static_cast<ClapBridge*>(list->ctx);
        if (index >= b.windowEnd - b.windowBegin) return nullptr;
        return reinterpret_cast<const clap_event_header_t*>(b.eventStore.data() +
                                                            b.eventOffsets[b.windowBegin + index]);
    }
    // A null event is refused. Any other event goes to deliver() and counts as accepted, even when
    // deliver() ignores it.
    static bool pushEvent(const clap_output_events_t* list, const clap_event_header_t* event)
    {
        if (!event) return false;
        static_cast<ClapBridge*>(list->ctx)->deliver(event);
        return true;
    }
};

// The tables are function-local statics shared by all bridges, which works because each callback
// finds its bridge through the host pointer. The compat preset-load id maps to the same table. A
// null or unknown id returns null, which tells the plug-in that the extension is unsupported.
const void* ClapBridge::hostExtension(const clap_host_t*, const char* id)
{
    using H = ClapBridgeHostSide;
    static const clap_host_params_t params = {H::rescan, H::clear, H::requestFlush};
    static const clap_host_state_t state = {H::markDirty};
    static const clap_host_latency_t latency = {H::latencyChanged};
    static const clap_host_timer_support_t timers = {H::registerTimer, H::unregisterTimer};
    static const clap_host_thread_check_t threads = {H::isMainThread, H::isAudioThread};
    static const clap_host_preset_load_t presetLoad = {H::presetError, H::presetLoaded};
    static const clap_host_gui_t gui = {H::resizeHintsChanged, H::requestResize, H::requestShow, H::requestHide,
                                        H::guiClosed};
    if (!id) return nullptr;
    if (!std::strcmp(id, CLAP_EXT_PARAMS)) return &params;
    if (!std::strcmp(id, CLAP_EXT_STATE)) return &state;
    if (!std::strcmp(id, CLAP_EXT_LATENCY)) return &latency;
    if (!std::strcmp(id, CLAP_EXT_TIMER_SUPPORT)) return &timers;
    if (!std::strcmp(id, CLAP_EXT_THREAD_CHECK)) return &threads;
    if (!std::strcmp(id, CLAP_EXT_PRESET_LOAD) || !std::strcmp(id, CLAP_EXT_PRESET_LOAD_COMPAT)) return &presetLoad;
    if (!std::strcmp(id, CLAP_EXT_GUI)) return &gui;
    return nullptr;
}

void ClapBridge::queueParameter(int index, double value, uint32_t time)
{
    // An index outside ids is dropped without notice.
    if (index < 0 || index >= (int)ids.size()) return;
    clap_event_param_value_t event{};
    // Note id, port, channel and key are all -1 so that the value applies to the parameter as a
    // whole.
    event.header = {sizeof event, time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    event.param_id = ids[index];
    event.note_id = -1;
    event.port_index = event.channel = event.key = -1;
    event.value = value;
    // The offset is taken before the append, so it points at the first byte of the new event.
    const uint32_t offset = (uint32_t)eventStore.size();
    const auto* bytes = reinterpret_cast<const uint8_t*>(&event);
    eventStore.insert(eventStore.end(), bytes, bytes + sizeof event);
    // Kept in time order; equal times keep their order.
    auto position = std::upper_bound(eventOffsets.begin(), eventOffsets.end(), time, [&](uint32_t t, uint32_t o) {
        return t < reinterpret_cast<const clap_event_header_t*>(eventStore.data() + o)->time;
    });
    eventOffsets.insert(position, offset);
}

// Only the pointer is kept, so the transport it points at must stay valid through the
// processPiece() calls that pass it to the plug-in.
void ClapBridge::setTransport(const clap_event_transport_t* t) { transport = t; }

void ClapBridge::deliver(const clap_event_header_t* event)
{
    // Only core-space events are read, and only when they are at least as large as the full
    // parameter-value or gesture struct.
    if (event->space_id != CLAP_CORE_EVENT_SPACE_ID) return;
    clap_id id = CLAP_INVALID_ID;
    if (event->type == CLAP_EVENT_PARAM_VALUE && event->size >= sizeof(clap_event_param_value_t))
        id = reinterpret_cast<const clap_event_param_value_t*>(event)->param_id;
    else if ((event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN || event->type == CLAP_EVENT_PARAM_GESTURE_END) &&
             event->size >= sizeof(clap_event_param_gesture_t))
        id = reinterpret_cast<const clap_event_param_gesture_t*>(event)->param_id;
    else
        return;
    // A linear search maps the CLAP id back to the tool's parameter index. Ids not in the list are
    // dropped.
    const auto found = std::find(ids.begin(), ids.end(), id);
    if (found == ids.end()) return;
    const int index = (int)(found - ids.begin());
    // Values go through fromClap before reaching the host's automation call. Gesture begin and end
    // become begin-edit and end-edit for the same index.
    if (event->type == CLAP_EVENT_PARAM_VALUE)
        callHost(audioMasterAutomate, index, 0, nullptr,
                 fromClap(index, reinterpret_cast<const clap_event_param_value_t*>(event)->value));
    else
        callHost(event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN ? audioMasterBeginEdit : audioMasterEndEdit, index);
}

void ClapBridge::flushParameters()
{
    // This does nothing when the plug-in lacks the params extension or its flush entry.
    if (!paramsExt || !paramsExt->flush) return;
    // Holding the processing mutex keeps a flush from overlapping process(), which uses the same
    // event queue and window fields.
    std::lock_guard<std::mutex> guard(processing);
    clap_input_events_t in{this, ClapBridgeHostSide::eventCount, ClapBridgeHostSide::eventAt};
    clap_output_events_t out{this, ClapBridgeHostSide::pushEvent};
    windowBegin = 0;
    // The whole queue is offered as one window. It is emptied afterwards whether or not the
    // plug-in read it.
    windowEnd = eventOffsets.size();
    paramsExt->flush(instance, &in, &out);
    eventStore.clear();
    eventOffsets.clear();
}

template <typename Sample>
void ClapBridge::process(Sample** inputs, Sample** outputs, int frames)
{
    // Inactive bridges and non-positive block sizes return before locking. The queued events then
    // stay queued for a later call.
    if (!active || frames <= 0) return;
    std::lock_guard<std::mutex> guard(processing);
    inProcess = true;
    // Pieces of at most the block size the plug-in was activated with; each sees its own events.
    windowEnd = 0;
    for (uint32_t start = 0; start < (uint32_t)frames;) {
        const uint32_t n = std::min<uint32_t>((uint32_t)maxFrames, (uint32_t)frames - start);
        const bool last = start + n >= (uint32_t)frames;
        windowBegin = windowEnd;
        // Each event's time is rewritten in place relative to its piece. Example with frames 1000,
        // maxFrames 512 and events at 100 and 700: piece 0 (n 512) takes the event at 100 as time
        // 100 and stops at 700. Piece 1 (start 512, n 488, last) takes it as time 188. In the last
        // piece, events past the block are clamped to n-1, so time 1200 becomes 487.
        for (; windowEnd < eventOffsets.size(); ++windowEnd) {
            auto* header = reinterpret_cast<clap_event_header_t*>(eventStore.data() + eventOffsets[windowEnd]);
            if (!last && header->time >= start + n) break;
            header->time = header->time >= start ? std::min(header->time - start, n - 1) : 0;
        }
        // The second channel is passed only when the record declares more than one input and the
        // pointer is non-null. Otherwise it is null, which processPiece() replaces with silence.
        // The same holds for outputs.
        Sample* ins[2] = {inputs[0] + start, record.numInputs > 1 && inputs[1] ? inputs[1] + start : nullptr};
        Sample* outs[2] = {outputs[0] + start, record.numOutputs > 1 && outputs[1] ? outputs[1] + start : nullptr};
        processPiece(ins, outs, n);
        start += n;
    }
    // The queue is emptied after the last piece, and the window is reset for the next call.
    eventStore.clear();
    eventOffsets.clear();
    windowBegin = windowEnd = 0;
    inProcess = false;
}

template <typename Sample>
void ClapBridge::processPiece(Sample** inputs, Sample** outputs, uint32_t frames)
{
    Sample* silence;
    Sample* sink;
    // Picks the silence and sink buffers that match the sample precision.
    if constexpr (sizeof(Sample) == sizeof(double)) {
        silence = silence64.data();
        sink = sink64.data();
    } else {
        silence = silence32.data();
        sink = sink32.data();
    }
    // A channel the tool leaves out (null) is silence in and a sink out for the plug-in.
    Sample* ins[2] = {inputs[0] ? inputs[0] : silence, inputs[1] ? inputs[1] : silence};
    Sample* outs[2] = {outputs[0] ? outputs[0] : sink, outputs[1] ? outputs[1] : sink};
    // Rebinding outputs to the local array lets both the in-place check and the port setup below
    // see the substituted buffers.
    outputs = outs;
    // A plug-in whose ports are no in-place pair gets its input apart from its output.
    for (int c = 0; c < 2 && c < record.numInputs; ++c) {
        // Copies an input only when the plug-in is not in-place capable and the input shares its
        // buffer with the matching output. The output index is clamped to the last output, so with
        // one output, input 1 is compared against output 0.
        if (inPlaceCapable || !ins[c] || ins[c] != outputs[std::min(c, std::max(0, record.numOutputs - 1))]) continue;
        Sample* copy;
        if constexpr (sizeof(Sample) == sizeof(double))
            copy = scratch64[c].data();
        else
            copy = scratch32[c].data();
        // The scratch buffer for channel c must hold at least frames samples.
        std::memcpy(copy, ins[c], frames * sizeof(Sample));
        ins[c] = copy;
    }
    for (int side = 0; side < 2; ++side) {
        // Side 0 is the inputs and side 1 the outputs. Only the first (main) port gets the tool's
        // channels, and a negative channel count in the record becomes 0.
        if (ports[side].empty()) continue;
        clap_audio_buffer_t& main = ports[side][0];
        main.channel_count = (uint32_t)std::max(0, side ? record.numOutputs : record.numInputs);
        Sample** data = side ? outputs : ins;
        if constexpr (sizeof(Sample) == sizeof(double)) {
            main.data64 = data;
            main.data32 = nullptr;
        } else {
            main.data32 = data;
            main.data64 = nullptr;
        }
        // Only the precision in use: a plug-in reads whichever pointer is set.
        const bool wide = sizeof(Sample) == sizeof(double);
        // The extra ports get consecutive slices of the extra buffers, and at advances by each
        // port's channel count. For example, with extra ports of 2 and 1 channels, port 1 starts
        // at 0 and port 2 at 2.
        for (size_t p = 1, at = 0; p < ports[side].size(); at += portChannels[side][p], ++p) {
            ports[side][p].data32 = wide ? nullptr : extra32[side].data() + at;
            ports[side][p].data64 = wide ? extra64[side].data() + at : nullptr;
        }
    }
    clap_input_events_t events{this, ClapBridgeHostSide::eventCount, ClapBridgeHostSide::eventAt};
    clap_output_events_t sent{this, ClapBridgeHostSide::pushEvent};
    clap_process_t process{};
    // -1 tells the plug-in that no steady sample counter is available.
    process.steady_time = -1;
    process.frames_count = frames;
    process.transport = transport;
    process.audio_inputs = ports[0].data();
    process.audio_outputs = ports[1].data();
    process.audio_inputs_count = (uint32_t)ports[0].size();
    process.audio_outputs_count = (uint32_t)ports[1].size();
    process.in_events = &events;
    process.out_events = &sent;
    // Output events the plug-in pushes during this call reach the host at once, through
    // pushEvent() and deliver().
    instance->process(instance, &process);
}

void ClapBridge::processEntry(AEffect* effect, float** inputs, float** outputs, VstInt32 frames)
{
    // When of() yields no bridge, the call does nothing.
    if (ClapBridge* bridge = of(effect)) bridge->process(inputs, outputs, frames);
}

void ClapBridge::processDoubleEntry(AEffect* effect, double** inputs, double** outputs, VstInt32 frames)
{
    // Double blocks are processed only when the plug-in supports 64-bit audio; otherwise the
    // outputs are left untouched.
    if (ClapBridge* bridge = of(effect); bridge && bridge->doubleCapable) bridge->process(inputs, outputs, frames);
}

namespace {

// Shared state for the indexer and receiver callbacks. locations is filled while a provider
// initialises. kind, location and hasLocation hold the location being read, and begin_preset
// copies them into each preset.
struct PresetListing {
    std::vector<ClapPreset>* presets = nullptr;
    std::vector<clap_preset_discovery_location_t> locations;
    uint32_t kind = 0;
    std::string location;
    bool hasLocation = false;
};

}  // namespace

void ClapBridge::findPresets()
{
    // Tries the current factory id first and the compat id second. Discovery also requires the
    // preset-load extension, since a found preset could not be loaded without it.
    const auto* factory =
        static_cast<const clap_preset_discovery_factory_t*>(entryPoint->get_factory(CLAP_PRESET_DISCOVERY_FACTORY_ID));
    if (!factory)
        factory = static_cast<const clap_preset_discovery_factory_t*>(
            entryPoint->get_factory(CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT));
    if (!factory || !factory->count || !presetLoadExt) return;
    PresetListing listing;
    // Found presets are appended to presets; the list is not cleared first.
    listing.presets = &presets;
    clap_preset_discovery_indexer_t indexer{};
    indexer.clap_version = CLAP_VERSION;
    indexer.name = "velda";
    indexer.vendor = "Velda Acoustics";
    indexer.url = "";
    indexer.version = "1";
    indexer.indexer_data = &listing;
    // Every file type, and every soundpack below, is accepted and ignored.
    indexer.declare_filetype = [](const clap_preset_discovery_indexer_t*, const clap_preset_discovery_filetype_t*) {
        return true;
    };
    indexer.declare_location = [](const clap_preset_discovery_indexer_t* i, const clap_preset_discovery_location_t* l) {
        auto* listing = static_cast<PresetListing*>(i->indexer_data);
        // Presets inside the plug-in only: files are not this tool's business.
        if (l && l->kind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN) listing->locations.push_back(*l);
        return true;
    };
    indexer.declare_soundpack = [](const clap_preset_discovery_indexer_t*, const clap_preset_discovery_soundpack_t*) {
        return true;
    };
    // The indexer offers no extensions to providers.
    indexer.get_extension = [](const clap_preset_discovery_indexer_t*, const char*) -> const void* { return nullptr; };

    clap_preset_discovery_metadata_receiver_t receiver{};
    receiver.receiver_data = &listing;
    receiver.on_error = [](const clap_preset_discovery_metadata_receiver_t*, int32_t, const char*) {};
    // A null name or key becomes an empty string. Returning true asks the provider to go on with
    // the location.
    receiver.begin_preset = [](const clap_preset_discovery_metadata_receiver_t* r, const char* name, const char* key) {
        auto* listing = static_cast<PresetListing*>(r->receiver_data);
        listing->presets->push_back(
            {name ? name : "", listing->kind, listing->location, listing->hasLocation, key ? key : ""});
        return true;
    };
    // All other metadata is discarded.
    receiver.add_plugin_id = [](const clap_preset_discovery_metadata_receiver_t*, const clap_universal_plugin_id_t*) {};
    receiver.set_soundpack_id = [](const clap_preset_discovery_metadata_receiver_t*, const char*) {};
    receiver.set_flags = [](const clap_preset_discovery_metadata_receiver_t*, uint32_t) {};
    receiver.add_creator = [](const clap_preset_discovery_metadata_receiver_t*, const char*) {};
    receiver.set_description = [](const clap_preset_discovery_metadata_receiver_t*, const char*) {};
    receiver.set_timestamps = [](const clap_preset_discovery_metadata_receiver_t*, clap_timestamp, clap_timestamp) {};
    receiver.add_feature = [](const clap_preset_discovery_metadata_receiver_t*, const char*) {};
    receiver.add_extra_info = [](const clap_preset_discovery_metadata_receiver_t*, const char*, const char*) {};

    const uint32_t providers = factory->count(factory);
    for (uint32_t p = 0; p < providers; ++p) {
        const clap_preset_discovery_provider_descriptor_t* d = factory->get_descriptor(factory, p);
        if (!d || !d->id) continue;
        const clap_preset_discovery_provider_t* provider = factory->create(factory, &indexer, d->id);
        if (!provider) continue;
        // Cleared for each provider, so that a previous provider's locations are not read again.
        listing.locations.clear();
        if (provider->init(provider)) {
            for (const clap_preset_discovery_location_t& l : listing.locations) {
                listing.kind = l.kind;
                // hasLocation keeps a null location apart from an empty one, because both are
                // stored as an empty string.
                listing.hasLocation = l.location != nullptr;
                listing.location = l.location ? l.location : "";
                provider->get_metadata(provider, l.kind, l.location, &receiver);
            }
        }
        // Each created provider is destroyed, including one whose init failed.
        provider->destroy(provider);
    }
}

}  // namespace velda::tool
