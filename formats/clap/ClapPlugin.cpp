/*
 * Runs one CLAP plug-in instance on top of a HostedEffect. Static trampolines recover the instance
 * from plugin_data and forward the host's calls. process splits each block at parameter events and
 * feeds slices to the effect through processRange. Edits coming from the effect pass through the
 * edits queue and leave in sendEdits. State, restart and rescan requests are raised as atomic
 * flags and carried out in onMainThread once the host answers request_callback.
 */
#include "formats/clap/ClapPlugin.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "formats/clap/ClapProduct.h"

using namespace clap;

namespace velda::formats::clap_format {

namespace {

// Every trampoline relies on plugin_data pointing to the instance, which the constructor sets.
ClapPlugin& self(const clap_plugin_t* plugin) { return ClapPlugin::of(plugin); }

bool pluginInit(const clap_plugin_t* plugin) { return self(plugin).init(); }
// Deletes the object create released, which also ends record, the pointer the host held.
void pluginDestroy(const clap_plugin_t* plugin) { delete &self(plugin); }
bool pluginActivate(const clap_plugin_t* plugin, double rate, uint32_t minFrames, uint32_t maxFrames)
{
    return self(plugin).activate(rate, minFrames, maxFrames);
}
void pluginDeactivate(const clap_plugin_t* plugin) { self(plugin).deactivate(); }
// Nothing happens here; resume and suspend of the effect happen in activate and deactivate.
bool pluginStartProcessing(const clap_plugin_t*) { return true; }
void pluginStopProcessing(const clap_plugin_t*) {}
void pluginReset(const clap_plugin_t* plugin) { self(plugin).reset(); }
clap_process_status pluginProcess(const clap_plugin_t* plugin, const clap_process_t* process)
{
    return process ? self(plugin).process(*process) : CLAP_PROCESS_ERROR;
}
const void* pluginExtension(const clap_plugin_t* plugin, const char* id) { return self(plugin).extension(id); }
void pluginOnMainThread(const clap_plugin_t* plugin) { self(plugin).onMainThread(); }

template <typename T>
const T* hostExtension(const clap_host_t* host, const char* id)
{
    // Gives null when there is no host or no get_extension. The cast assumes id names an extension
    // of type T.
    return host && host->get_extension ? static_cast<const T*>(host->get_extension(host, id)) : nullptr;
}

}  // namespace

const clap_plugin_t* ClapPlugin::create(const ClapProduct& product, const clap_host_t* host)
{
    // The unique_ptr frees the instance if the effect cannot be created. It is released only on
    // success, and the host receives &record.
    std::unique_ptr<ClapPlugin> plugin(new ClapPlugin(product, host));
    // The instance is the effect's EffectHost, so the effect's callbacks land in this class.
    plugin->hosted = HostedEffect::create(*plugin);
    if (!plugin->hosted) return nullptr;
    plugin->parameterList = std::make_unique<ClapParameters>(*plugin->hosted);
    return &plugin.release()->record;
}

ClapPlugin::ClapPlugin(const ClapProduct& product, const clap_host_t* host) : product(product), clapHost(host)
{
    record.desc = product.descriptor();
    record.plugin_data = this;
    record.init = pluginInit;
    record.destroy = pluginDestroy;
    record.activate = pluginActivate;
    record.deactivate = pluginDeactivate;
    record.start_processing = pluginStartProcessing;
    record.stop_processing = pluginStopProcessing;
    record.reset = pluginReset;
    record.process = pluginProcess;
    record.get_extension = pluginExtension;
    record.on_main_thread = pluginOnMainThread;
}

ClapPlugin::~ClapPlugin()
{
    // The editor is closed while hosted still exists, because guiDestroy calls
    // hosted->closeEditor.
    if (editorCreated) guiDestroy();
    hosted.reset();
}

bool ClapPlugin::init()
{
    // Host extensions are looked up once here. Any of them may be null, and the uses in this file
    // check before calling.
    hostParams = hostExtension<clap_host_params_t>(clapHost, CLAP_EXT_PARAMS);
    hostState = hostExtension<clap_host_state_t>(clapHost, CLAP_EXT_STATE);
    hostLatency = hostExtension<clap_host_latency_t>(clapHost, CLAP_EXT_LATENCY);
    hostTimers = hostExtension<clap_host_timer_support_t>(clapHost, CLAP_EXT_TIMER_SUPPORT);
    hostGui = hostExtension<clap_host_gui_t>(clapHost, CLAP_EXT_GUI);
    hostPresetLoad = hostExtension<clap_host_preset_load_t>(clapHost, CLAP_EXT_PRESET_LOAD);
    // Falls back to the compatibility id when the host lacks the current one.
    if (!hostPresetLoad) hostPresetLoad = hostExtension<clap_host_preset_load_t>(clapHost, CLAP_EXT_PRESET_LOAD_COMPAT);
    // A negative latency is reported as 0. reportedLatency keeps the value the host last learned.
    reportedLatency = (uint32_t)std::max(0, hosted->latency());
    return true;
}

bool ClapPlugin::activate(double rate, uint32_t, uint32_t frames)
{
    // Refuses a second activate, a rate that is zero, negative or NaN (the negated test catches
    // NaN), and zero frames. minFrames is ignored.
    if (active || !(rate > 0.0) || frames == 0) return false;
    sampleRate = rate;
    maxFrames = frames;
    // These zero buffers stand in for a missing input, so they need maxFrames samples.
    silence32.assign(frames, 0.0f);
    silence64.assign(frames, 0.0);
    hosted->setSampleRate(rate);
    hosted->setBlockSize((int)frames);
    hosted->resume();
    active = true;
    // The latency may change with the rate; the host asks for it again after this call.
    if ((uint32_t)std::max(0, hosted->latency()) != reportedLatency && hostLatency) hostLatency->changed(clapHost);
    return true;
}

void ClapPlugin::deactivate()
{
    if (!active) return;
    hosted->suspend();
    active = false;
}

void ClapPlugin::reset()
{
    if (!active) return;
    // Clears the effect's running state by cycling suspend and resume, only while active.
    hosted->suspend();
    hosted->resume();
}

uint32_t ClapPlugin::reportLatency()
{
    reportedLatency = (uint32_t)std::max(0, hosted->latency());
    return reportedLatency;
}

uint32_t ClapPlugin::applyEvents(const clap_input_events_t* events, uint32_t next, uint32_t count, uint32_t until)
{
    for (; next < count; ++next) {
        const clap_event_header_t* header = events->get(events, next);
        if (!header) continue;
        // Events arrive sorted by time. The first one at or after until stops the loop, and its
        // index is returned so the next call resumes there.
        if (header->time >= until) break;
        if (header->space_id != CLAP_CORE_EVENT_SPACE_ID || header->type != CLAP_EVENT_PARAM_VALUE) continue;
        // Rejects a header too short to be read as a param-value event.
        if (header->size < sizeof(clap_event_param_value_t)) continue;
        const auto* change = reinterpret_cast<const clap_event_param_value_t*>(header);
        if (!std::isfinite(change->value)) continue;  // a value without meaning changes nothing
        if (const ClapParameter* parameter = parameterList->byId(change->param_id))
            hosted->setParameter(parameter->index, ClapParameters::normalised(*parameter, change->value));
    }
    return next;
}

clap_process_status ClapPlugin::process(const clap_process_t& process)
{
    if (!active) return CLAP_PROCESS_ERROR;
    const uint32_t frames = process.frames_count;
    const clap_input_events_t* in = process.in_events;
    // No input list, or one without size, counts as zero events.
    const uint32_t count = in && in->size ? in->size(in) : 0;
    uint32_t next = 0;
    uint32_t at = 0;
    // Parameter events cut the block at their sample position.
    while (at < frames) {
        next = applyEvents(in, next, count, at + 1);
        uint32_t until = frames;
        if (next < count)
            if (const clap_event_header_t* header = in->get(in, next)) until = std::clamp(header->time, at + 1, frames);
        processRange(process, at, until);
        at = until;
    }
    // Events timed at or past the block's end are still applied, after the audio, so their values
    // are not lost.
    if (next < count) applyEvents(in, next, count, UINT32_MAX);
    // Pending edits are handed to the host at the end of each process call.
    sendEdits(process.out_events);
    return CLAP_PROCESS_CONTINUE;
}

void ClapPlugin::processRange(const clap_process_t& process, uint32_t from, uint32_t to)
{
    // Only the first output and first input port are used, at most two channels each.
    if (process.audio_outputs_count == 0 || !process.audio_outputs) return;
    clap_audio_buffer_t& output = process.audio_outputs[0];
    const clap_audio_buffer_t* input =
        process.audio_inputs_count > 0 && process.audio_inputs && process.audio_inputs[0].channel_count > 0
            ? &process.audio_inputs[0]
            : nullptr;
    if (output.channel_count == 0) return;
    // Samples are written, so no channel is marked constant.
    output.constant_mask = 0;
    const bool wide = output.data64 != nullptr;
    for (uint32_t start = from; start < to;) {
        // Without an input the silence buffer sets the largest piece.
        const uint32_t end = input ? to : std::min(to, start + maxFrames);
        const int frames = (int)(end - start);
        const uint32_t lastOut = output.channel_count - 1;
        if (wide) {
            // A one-channel output gives both pointers the same channel.
            double* outs[2] = {output.data64[0] + start, output.data64[std::min(1u, lastOut)] + start};
            double* ins[2] = {silence64.data(), silence64.data()};
            if (input && input->data64) {
                const uint32_t lastIn = input->channel_count - 1;
                ins[0] = input->data64[0] + start;
                ins[1] = input->data64[std::min(1u, lastIn)] + start;
            }
            hosted->processDouble(ins, outs, frames);
        } else {
            // An output with neither buffer receives nothing.
            if (!output.data32) return;
            float* outs[2] = {output.data32[0] + start, output.data32[std::min(1u, lastOut)] + start};
            float* ins[2] = {silence32.data(), silence32.data()};
            if (input && input->data32) {
                const uint32_t lastIn = input->channel_count - 1;
                ins[0] = input->data32[0] + start;
                ins[1] = input->data32[std::min(1u, lastIn)] + start;
            }
            hosted->processFloat(ins, outs, frames);
        }
        start = end;
    }
}

void ClapPlugin::queue(uint16_t type, int index, double value)
{
    // Edits for indices that are not listed parameters are dropped. A full queue also drops the
    // edit, since push's result is ignored.
    if (!parameterList->byId((clap_id)index)) return;
    edits.push({type, (clap_id)index, value});
    // Asks the host to call flush so the edit leaves even while process is not running.
    if (hostParams && hostParams->request_flush) hostParams->request_flush(clapHost);
}

void ClapPlugin::beginEdit(int index) { queue(CLAP_EVENT_PARAM_GESTURE_BEGIN, index, 0.0); }

void ClapPlugin::endEdit(int index)
{
    queue(CLAP_EVENT_PARAM_GESTURE_END, index, 0.0);
    // The end of a gesture marks the state dirty. mark_dirty itself is called later from
    // onMainThread.
    stateChanged = true;
    if (clapHost && clapHost->request_callback) clapHost->request_callback(clapHost);
}

void ClapPlugin::parameterEdited(int index, float value)
{
    // parameterList is null while HostedEffect::create runs, so edits made during creation are
    // ignored.
    if (const ClapParameter* parameter = parameterList ? parameterList->byId((clap_id)index) : nullptr)
        queue(CLAP_EVENT_PARAM_VALUE, index, ClapParameters::rangeValue(*parameter, value));
}

void ClapPlugin::sendEdits(const clap_output_events_t* out)
{
    OutgoingEvent event;
    while (edits.pop(event)) {
        // Events are still popped without an output list, so the queue drains.
        if (!out || !out->try_push) continue;
        if (event.type == CLAP_EVENT_PARAM_VALUE) {
            clap_event_param_value_t value{};
            // Sent at time 0 with no flags. The -1 fields below make the value apply to every
            // note, port, channel and key.
            value.header = {sizeof value, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
            value.param_id = event.id;
            value.note_id = -1;
            value.port_index = value.channel = value.key = -1;
            value.value = event.value;
            out->try_push(out, &value.header);
        } else {
            clap_event_param_gesture_t gesture{};
            gesture.header = {sizeof gesture, 0, CLAP_CORE_EVENT_SPACE_ID, event.type, 0};
            gesture.param_id = event.id;
            out->try_push(out, &gesture.header);
        }
    }
}

void ClapPlugin::latencyChanged()
{
    // Only a restart may change the latency of an active plug-in.
    if (!active) return;
    // For an inactive plug-in nothing is requested, because the next activate compares against
    // reportedLatency.
    restartWanted = true;
    if (clapHost && clapHost->request_callback) clapHost->request_callback(clapHost);
}

void ClapPlugin::displayChanged()
{
    valuesChanged = true;
    // The flag is set even before parameterList exists, but a callback is requested only
    // afterwards.
    if (clapHost && clapHost->request_callback && parameterList) clapHost->request_callback(clapHost);
}

void ClapPlugin::onMainThread()
{
    // exchange(false) clears each flag before acting, so a flag set again meanwhile triggers a
    // later pass.
    if (valuesChanged.exchange(false) && hostParams && hostParams->rescan)
        hostParams->rescan(clapHost, CLAP_PARAM_RESCAN_VALUES | CLAP_PARAM_RESCAN_TEXT);
    if (stateChanged.exchange(false) && hostState && hostState->mark_dirty) hostState->mark_dirty(clapHost);
    if (restartWanted.exchange(false) && clapHost && clapHost->request_restart) clapHost->request_restart(clapHost);
}

const void* ClapPlugin::extension(const char* id) const
{
    if (!id) return nullptr;
    if (!std::strcmp(id, CLAP_EXT_AUDIO_PORTS)) return &audioPorts;
    if (!std::strcmp(id, CLAP_EXT_PARAMS)) return &params;
    if (!std::strcmp(id, CLAP_EXT_STATE)) return &state;
    if (!std::strcmp(id, CLAP_EXT_LATENCY)) return &latencyExtension;
    if (!std::strcmp(id, CLAP_EXT_PRESET_LOAD) || !std::strcmp(id, CLAP_EXT_PRESET_LOAD_COMPAT)) return &presetLoad;
    // GUI and timer support are offered only for an effect with an editor.
    if (hosted->hasEditor()) {
        if (!std::strcmp(id, CLAP_EXT_GUI)) return &gui;
        if (!std::strcmp(id, CLAP_EXT_TIMER_SUPPORT)) return &timerSupport;
    }
    return nullptr;
}

}  // namespace velda::formats::clap_format
