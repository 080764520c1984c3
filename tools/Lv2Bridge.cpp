/*
 * Presents an LV2 plug-in, found through lilv in a bundle folder, as a VST 2.4 AEffect record.
 * load sorts the plug-in's ports: audio ports go into input and output lists, control inputs
 * become parameters, and other ports get scratch buffers. It then builds the URID, options and
 * block-length features, fills the record and instantiates once. The record's static callbacks
 * recover the bridge from record.object and forward to dispatch, process and the parameter
 * methods. Control values live in portValues, which the instance reads and writes in place. A
 * change of sample rate replaces the instance and carries its state across.
 */
#include "tools/Lv2Bridge.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace vst;

namespace velda::tool {

namespace {

// Bytes per atom or CV port buffer. It is held as floats, so the size is divided by sizeof(float).
constexpr size_t kAtomCapacity = 8192;
// Parameter texts: the 32 bytes hosts commonly allow beyond the standard 8 characters.
constexpr size_t kTextChars = 31;

// record.object is set to the bridge in load, before any callback can arrive.
Lv2Bridge* bridgeOf(AEffect* e) { return static_cast<Lv2Bridge*>(e->object); }

// 32-bit FNV-1a of the plug-in URI: a stable unique ID for the record.
int32_t uriId(const char* uri)
{
    uint32_t hash = 2166136261u;
    for (const char* c = uri; *c; ++c) hash = (hash ^ (uint8_t)*c) * 16777619u;
    // The unsigned hash is reinterpreted as a signed 32-bit ID.
    return (int32_t)hash;
}

// At most `size` characters and the terminating zero, nothing beyond.
void copyText(void* ptr, const std::string& text, size_t size)
{
    // A null destination is ignored. The destination must hold size + 1 bytes; a 40-character name
    // with kTextChars gives 31 characters and a zero.
    if (!ptr) return;
    const size_t n = std::min(text.size(), size);
    std::memcpy(ptr, text.data(), n);
    static_cast<char*>(ptr)[n] = 0;
}

std::string nodeText(LilvNode* node)
{
    // Takes ownership of the node and frees it. A null node gives an empty string.
    std::string text = node ? lilv_node_as_string(node) : "";
    lilv_node_free(node);
    return text;
}

}  // namespace

Lv2UridMap::Lv2UridMap()
{
    // Each feature carries this object as its handle. The captureless lambdas convert to the plain
    // function pointers the features require.
    mapFeature.handle = this;
    mapFeature.map = [](LV2_URID_Map_Handle self, const char* uri) { return static_cast<Lv2UridMap*>(self)->map(uri); };
    unmapFeature.handle = this;
    unmapFeature.unmap = [](LV2_URID_Unmap_Handle self, LV2_URID urid) {
        return static_cast<Lv2UridMap*>(self)->unmap(urid);
    };
}

LV2_URID Lv2UridMap::map(const char* uri)
{
    // A mutex guards both maps, so concurrent calls are serialised.
    std::lock_guard<std::mutex> guard(lock);
    auto found = ids.find(uri);
    if (found != ids.end()) return found->second;
    // URIs are kept as unique_ptr strings, so the c_str pointers that unmap returns stay valid
    // when the vector grows.
    uris.push_back(std::make_unique<std::string>(uri));
    // IDs start at 1 and count up in order of first request, so 0 is never handed out. A repeated
    // URI gets its first ID back.
    const LV2_URID id = (LV2_URID)uris.size();
    ids.emplace(uri, id);
    return id;
}

const char* Lv2UridMap::unmap(LV2_URID urid)
{
    std::lock_guard<std::mutex> guard(lock);
    // 0 and any ID never handed out unmap to null.
    return urid >= 1 && urid <= uris.size() ? uris[urid - 1]->c_str() : nullptr;
}

std::unique_ptr<FormatBridge> openLv2Bridge(const std::string& path, audioMasterCallback host, std::string& error)
{
    return Lv2Bridge::open(path, host, error);
}

std::unique_ptr<FormatBridge> Lv2Bridge::open(const std::string& path, audioMasterCallback host, std::string& error)
{
    std::unique_ptr<Lv2Bridge> bridge(new Lv2Bridge());
    bridge->host = host;
    // On failure the bridge is destroyed, which frees whatever load had created so far.
    if (!bridge->load(path, error)) return nullptr;
    return bridge;
}

Lv2Bridge::~Lv2Bridge()
{
    closeEditor();
    // The editor closes before the instance is freed. The UI list and world go last, because
    // lv2Plugin and the UI descriptions belong to the world.
    freeInstance();
    if (uiList) lilv_uis_free(uiList);
    if (world) lilv_world_free(world);
}

bool Lv2Bridge::load(const std::string& path, std::string& error)
{
    // realpath gives an absolute path. The trailing slash makes it a bundle directory URI
    // comparable with each plug-in's bundle URI.
    char* real = realpath(path.c_str(), nullptr);
    if (!real) {
        error = "'" + path + "': no such LV2 bundle";
        return false;
    }
    bundlePath = std::string(real) + "/";
    std::free(real);
    world = lilv_world_new();
    LilvNode* bundle = lilv_new_file_uri(world, nullptr, bundlePath.c_str());
    lilv_world_load_bundle(world, bundle);
    const LilvPlugins* all = lilv_world_get_all_plugins(world);
    LILV_FOREACH(plugins, i, all)
    {
        const LilvPlugin* candidate = lilv_plugins_get(all, i);
        // The first plug-in whose bundle URI equals this bundle is taken.
        if (lilv_node_equals(lilv_plugin_get_bundle_uri(candidate), bundle)) {
            lv2Plugin = candidate;
            break;
        }
    }
    lilv_node_free(bundle);
    if (!lv2Plugin) {
        error = "'" + path + "' is not an LV2 bundle with a plug-in (no manifest.ttl describing one)";
        return false;
    }

    LilvNode* inputClass = lilv_new_uri(world, LV2_CORE__InputPort);
    LilvNode* audioClass = lilv_new_uri(world, LV2_CORE__AudioPort);
    LilvNode* controlClass = lilv_new_uri(world, LV2_CORE__ControlPort);
    LilvNode* toggled = lilv_new_uri(world, LV2_CORE__toggled);
    LilvNode* integer = lilv_new_uri(world, LV2_CORE__integer);
    LilvNode* enumeration = lilv_new_uri(world, LV2_CORE__enumeration);
    const uint32_t ports = lilv_plugin_get_num_ports(lv2Plugin);
    // Both vectors are indexed by port number. A scratch entry stays empty for audio and control
    // ports, and that is how instantiate tells them apart.
    portValues.assign(ports, 0.0f);
    scratch.resize(ports);
    for (uint32_t p = 0; p < ports; ++p) {
        const LilvPort* port = lilv_plugin_get_port_by_index(lv2Plugin, p);
        const bool input = lilv_port_is_a(lv2Plugin, port, inputClass);
        if (lilv_port_is_a(lv2Plugin, port, audioClass)) {
            (input ? audioInputs : audioOutputs).push_back(p);
        } else if (lilv_port_is_a(lv2Plugin, port, controlClass)) {
            LilvNode *def = nullptr, *min = nullptr, *max = nullptr;
            lilv_port_get_range(lv2Plugin, port, &def, &min, &max);
            // Without a range the parameter spans 0 to 1. Without a default it starts at the
            // minimum, or at 0 when there is none.
            Parameter parameter{p,
                                nodeText(lilv_port_get_name(lv2Plugin, port)),
                                min ? lilv_node_as_float(min) : 0.0f,
                                max ? lilv_node_as_float(max) : 1.0f,
                                def ? lilv_node_as_float(def) : (min ? lilv_node_as_float(min) : 0.0f),
                                lilv_port_has_property(lv2Plugin, port, toggled),
                                lilv_port_has_property(lv2Plugin, port, integer) ||
                                    lilv_port_has_property(lv2Plugin, port, enumeration),
                                {}};
            lilv_node_free(def);
            lilv_node_free(min);
            lilv_node_free(max);
            if (LilvScalePoints* points = lilv_port_get_scale_points(lv2Plugin, port)) {
                LILV_FOREACH(scale_points, s, points)
                {
                    const LilvScalePoint* point = lilv_scale_points_get(points, s);
                    parameter.scalePoints.emplace_back(lilv_node_as_float(lilv_scale_point_get_value(point)),
                                                       lilv_node_as_string(lilv_scale_point_get_label(point)));
                }
                lilv_scale_points_free(points);
            }
            // Output control ports also get a slot and a starting value, but only inputs become
            // parameters. So a parameter index and its port number can differ.
            portValues[p] = parameter.defaultValue;
            if (input) parameters.push_back(std::move(parameter));
        } else {
            // CV and atom ports get buffers of their own; atom inputs stay empty sequences.
            scratch[p].assign(kAtomCapacity / sizeof(float), 0.0f);
            // Non-audio, non-control outputs are remembered so resetAtoms can offer them their
            // full capacity.
            if (!input) scratchOutputs.push_back(p);
        }
    }
    for (LilvNode* node : {inputClass, audioClass, controlClass, toggled, integer, enumeration}) lilv_node_free(node);
    const uint32_t latency = lilv_plugin_get_latency_port_index(lv2Plugin);
    // UINT32_MAX means the plug-in has no latency port, leaving latencyPort as it was.
    if (latency != UINT32_MAX) latencyPort = (int)latency;
    sequenceType = urids.map(LV2_ATOM__Sequence);
    // One maximum block of silence for missing inputs and one of discard for missing outputs.
    // process never runs more than maxBlock frames at a time.
    silence.assign((size_t)maxBlock, 0.0f);
    discard.assign((size_t)maxBlock, 0.0f);

    // The list ends with an all-zero entry. maxBlock is passed by address, so the instance reads
    // the member itself.
    options = {
        {LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t), urids.map(LV2_ATOM__Int),
         &maxBlock},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
    };
    mapFeature = {LV2_URID__map, &urids.mapFeature};
    unmapFeature = {LV2_URID__unmap, &urids.unmapFeature};
    optionsFeature = {LV2_OPTIONS__options, options.data()};
    // Declares that runs never exceed maxBlock, which process keeps by splitting longer blocks.
    boundedFeature = {LV2_BUF_SIZE__boundedBlockLength, nullptr};
    // A null-terminated list. The feature structs are members, so the pointers stay valid for as
    // long as the bridge lives.
    features = {&mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, nullptr};

    record.magic = kEffectMagic;
    record.object = this;
    record.dispatcher = &Lv2Bridge::dispatcher;
    record.processReplacing = &Lv2Bridge::processReplacing;
    record.setParameter = &Lv2Bridge::setParameter;
    record.getParameter = &Lv2Bridge::getParameter;
    record.numParams = (int32_t)parameters.size();
    record.numInputs = (int32_t)audioInputs.size();
    record.numOutputs = (int32_t)audioOutputs.size();
    record.uniqueID = uriId(lilv_node_as_uri(lilv_plugin_get_uri(lv2Plugin)));
    record.version = 1;
    // State always travels as a chunk through getChunk and setChunk.
    record.flags = effFlagsCanReplacing | effFlagsProgramChunks;
    findPresets();
    findUi();
    // The editor flag is set only when findUi found a UI.
    if (ui) record.flags |= effFlagsHasEditor;
    record.numPrograms = (int32_t)presetUris.size();

    // The first instance uses the sampleRate member's starting value; effSetSampleRate replaces it
    // later.
    if (!instantiate(sampleRate)) {
        error = "'" + path + "': the LV2 plug-in could not be instantiated";
        return false;
    }
    return true;
}

bool Lv2Bridge::instantiate(double rate)
{
    lv2Instance = lilv_plugin_instantiate(lv2Plugin, rate, features.data());
    if (!lv2Instance) return false;
    sampleRate = rate;
    for (uint32_t p = 0; p < portValues.size(); ++p)
        lilv_instance_connect_port(lv2Instance, p, scratch[p].empty() ? (void*)&portValues[p] : scratch[p].data());
    connectScratch();
    // The latency before the host resumes: one empty run while active.
    lilv_instance_activate(lv2Instance);
    readLatency();
    lilv_instance_deactivate(lv2Instance);
    return true;
}

void Lv2Bridge::freeInstance()
{
    if (!lv2Instance) return;
    // An active instance is deactivated before it is freed.
    if (active) lilv_instance_deactivate(lv2Instance);
    active = false;
    lilv_instance_free(lv2Instance);
    lv2Instance = nullptr;
}

void Lv2Bridge::connectScratch()
{
    for (uint32_t p : audioInputs) lilv_instance_connect_port(lv2Instance, p, silence.data());
    for (uint32_t p : audioOutputs) lilv_instance_connect_port(lv2Instance, p, discard.data());
    resetAtoms();
}

// Atom inputs hold an empty sequence, atom outputs offer their whole capacity.
void Lv2Bridge::resetAtoms()
{
    for (uint32_t p = 0; p < scratch.size(); ++p) {
        if (scratch[p].empty()) continue;
        auto* atom = reinterpret_cast<LV2_Atom*>(scratch[p].data());
        const bool output = std::find(scratchOutputs.begin(), scratchOutputs.end(), p) != scratchOutputs.end();
        // An input holds an empty sequence: the header plus a sequence body with no events. An
        // output announces its whole capacity after the atom header, with type 0. This runs before
        // each run, because the plug-in overwrites output atoms.
        atom->size = output ? (uint32_t)(kAtomCapacity - sizeof(LV2_Atom)) : (uint32_t)sizeof(LV2_Atom_Sequence_Body);
        atom->type = output ? 0 : sequenceType;
    }
}

void Lv2Bridge::readLatency()
{
    if (latencyPort < 0) return;
    lilv_instance_run(lv2Instance, 0);
    const float value = portValues[(size_t)latencyPort];
    // Only finite values in [0, 1e8) count, truncated to whole frames (64.7 gives 64). Anything
    // else reads as 0.
    const int32_t frames = std::isfinite(value) && value >= 0.0f && value < 1e8f ? (int32_t)value : 0;
    if (frames != record.initialDelay) {
        // At load, initialDelay is 0 and the instance is inactive, so a first nonzero reading is
        // taken without telling the host. Later changes send audioMasterIOChanged.
        const bool changed = record.initialDelay != 0 || active;  // the first answer at load is no change
        record.initialDelay = frames;
        if (changed) callHost(audioMasterIOChanged, 0, 0, nullptr, 0.0f);
    }
}

VstIntPtr Lv2Bridge::callHost(int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    // There may be no host callback; calls then answer 0.
    return host ? host(&record, opcode, index, value, ptr, opt) : 0;
}

float Lv2Bridge::normalised(int index) const
{
    const Parameter& parameter = parameters[(size_t)index];
    const float range = parameter.maximum - parameter.minimum;
    // A zero or reversed range reports 0. The test is written as !(range > 0) so NaN reports 0
    // too.
    if (!(range > 0.0f)) return 0.0f;
    // With a range of -12 to 12 and a port value of 6, the result is 18 / 24 = 0.75.
    const float value = (portValues[parameter.port] - parameter.minimum) / range;
    return std::fmin(std::fmax(value, 0.0f), 1.0f);
}

void Lv2Bridge::setNormalised(int index, float value)
{
    if (!std::isfinite(value)) return;
    const Parameter& parameter = parameters[(size_t)index];
    // The value is clamped to 0..1 and mapped into the range. A toggled parameter takes its
    // maximum from 0.5 up and its minimum below. An integer parameter rounds to the nearest whole
    // value, so 0.6 on a range of 0 to 4 gives 2.4 and then 2.
    float port = parameter.minimum + std::fmin(std::fmax(value, 0.0f), 1.0f) * (parameter.maximum - parameter.minimum);
    if (parameter.toggled)
        port = value >= 0.5f ? parameter.maximum : parameter.minimum;
    else if (parameter.integer)
        port = std::floor(port + 0.5f);
    portValues[parameter.port] = port;
}

std::string Lv2Bridge::display(int index) const
{
    const Parameter& parameter = parameters[(size_t)index];
    const float value = portValues[parameter.port];
    // A scale point's label is used only when its value equals the port value exactly.
    for (const auto& point : parameter.scalePoints)
        if (point.first == value) return point.second;
    // A toggled value shows On when above its minimum and Off otherwise.
    if (parameter.toggled) return value > parameter.minimum ? "On" : "Off";
    char text[32];
    std::snprintf(text, sizeof text, parameter.integer ? "%.0f" : "%.4f", (double)value);
    return text;
}

void Lv2Bridge::process(float** inputs, float** outputs, int frames)
{
    for (int done = 0; done < frames;) {
        // Long blocks are split into chunks of at most maxBlock. For 1000 frames with a maximum of
        // 512, the chunks are 512 and 488. Each chunk re-points the audio ports at the matching
        // offset.
        const int n = std::min(frames - done, maxBlock);
        for (size_t i = 0; i < audioInputs.size(); ++i) {
            // A missing input array or channel reads silence, and a missing output goes to
            // discard.
            float* in = inputs && inputs[i] ? inputs[i] + done : silence.data();
            lilv_instance_connect_port(lv2Instance, audioInputs[i], in);
        }
        for (size_t i = 0; i < audioOutputs.size(); ++i) {
            float* out = outputs && outputs[i] ? outputs[i] + done : discard.data();
            lilv_instance_connect_port(lv2Instance, audioOutputs[i], out);
        }
        // An inactive instance is not run. The caller's outputs are zeroed instead.
        if (active) {
            resetAtoms();
            lilv_instance_run(lv2Instance, (uint32_t)n);
        } else {
            for (size_t i = 0; i < audioOutputs.size(); ++i)
                if (outputs && outputs[i]) std::memset(outputs[i] + done, 0, sizeof(float) * (size_t)n);
        }
        done += n;
    }
    // Audio ports are pointed back at owned buffers, so the instance keeps no pointers into the
    // caller's memory after the call.
    connectScratch();
    if (active && latencyPort >= 0) {
        const float value = portValues[(size_t)latencyPort];
        // A latency change seen while processing updates the record and notifies the host, but
        // only for readings in [0, 1e8).
        if (std::isfinite(value) && (int32_t)value != record.initialDelay && value >= 0.0f && value < 1e8f) {
            record.initialDelay = (int32_t)value;
            callHost(audioMasterIOChanged, 0, 0, nullptr, 0.0f);
        }
    }
}

VstIntPtr Lv2Bridge::dispatch(int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    VstIntPtr refused = 0;
    // Opcodes that need a pointer are answered first when it is null, before any other case runs.
    if (refusesNullPointer(opcode, ptr, refused)) return refused;
    const bool validParameter = index >= 0 && index < (int)parameters.size();
    switch (opcode) {
    case effClose:
        closeEditor();
        freeInstance();
        return 1;
    case effSetSampleRate: {
        // A non-positive rate, an unchanged rate or a missing instance is a no-op answered with 0.
        if (!(opt > 0.0f) || (double)opt == sampleRate || !lv2Instance) return 0;
        // LV2 fixes the rate at instantiation: a new instance takes over the state.
        LilvState* state = lilv_state_new_from_instance(lv2Plugin, lv2Instance, &urids.mapFeature, nullptr, nullptr,
                                                        nullptr, nullptr, &Lv2Bridge::portValue, this,
                                                        LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features.data());
        const bool wasActive = active;
        closeEditor();
        freeInstance();
        const bool made = instantiate((double)opt);
        // The state is restored into the new instance, and the instance is reactivated only if the
        // old one was active. When instantiation fails, lv2Instance stays null and processing does
        // nothing.
        if (made && state) restore(state);
        if (state) lilv_state_free(state);
        if (made && wasActive) {
            lilv_instance_activate(lv2Instance);
            active = true;
        }
        return made ? 1 : 0;
    }
    case effSetBlockSize:
        // The block size is fixed at maxBlock; process splits larger blocks instead.
        return 0;
    case effMainsChanged:
        if (!lv2Instance) return 0;
        if (value && !active) {
            lilv_instance_activate(lv2Instance);
            active = true;
            // Activation reads the latency again, so a changed value reaches the host through
            // readLatency.
            readLatency();
        } else if (!value && active) {
            lilv_instance_deactivate(lv2Instance);
            active = false;
        }
        return 0;
    case effGetParamName:
        if (validParameter) copyText(ptr, parameters[(size_t)index].name, kTextChars);
        return 0;
    case effGetParamLabel:
        // LV2 ports here carry no unit label, so the label is always empty.
        copyText(ptr, "", kTextChars);
        return 0;
    case effGetParamDisplay:
        if (validParameter) copyText(ptr, display(index), kTextChars);
        return 0;
    case effGetParameterProperties: {
        if (!validParameter || !ptr) return 0;
        const Parameter& parameter = parameters[(size_t)index];
        // Properties are given only for toggled or integer parameters. Continuous ones answer 0.
        if (!parameter.toggled && !parameter.integer) return 0;
        auto* properties = static_cast<VstParameterProperties*>(ptr);
        properties->flags = kVstParameterUsesIntegerMinMax | kVstParameterUsesIntStep;
        if (parameter.toggled) properties->flags |= kVstParameterIsSwitch;
        // The range is truncated to integers for the VST fields.
        properties->minInteger = (int32_t)parameter.minimum;
        properties->maxInteger = (int32_t)parameter.maximum;
        properties->stepInteger = 1;
        properties->largeStepInteger = 1;
        return 1;
    }
    case effCanBeAutomated:
        return validParameter ? 1 : 0;
    case effGetEffectName:
        copyText(ptr, nodeText(lilv_plugin_get_name(lv2Plugin)), kVstMaxEffectNameLen);
        return 1;
    case effGetProductString:
        copyText(ptr, nodeText(lilv_plugin_get_name(lv2Plugin)), kVstMaxProductStrLen);
        return 1;
    case effGetVendorString:
        copyText(ptr, nodeText(lilv_plugin_get_author_name(lv2Plugin)), kVstMaxVendorStrLen);
        return 1;
    case effGetVendorVersion:
        return 0;
    case effGetVstVersion:
        return kVstVersion;
    case effGetPlugCategory:
        return kPlugCategEffect;
    case effGetProgram:
        return currentPreset;
    case effSetProgram:
        if (value >= 0 && value < (VstIntPtr)presetUris.size() && loadPreset((int)value)) currentPreset = (int)value;
        return 0;
    case effGetProgramName:
        // An out-of-range current preset gives an empty name.
        copyText(ptr, currentPreset < (int)presetNames.size() ? presetNames[(size_t)currentPreset] : "",
                 kVstMaxProgNameLen);
        return 0;
    case effGetProgramNameIndexed:
        if (!ptr || index < 0 || index >= (int)presetNames.size()) return 0;
        copyText(ptr, presetNames[(size_t)index], kVstMaxProgNameLen);
        return 1;
    case effGetChunk:
        return getChunk(static_cast<void**>(ptr));
    case effSetChunk:
        return setChunk(ptr, value);
    case effEditGetRect:
        // A right edge of 0 or less means the editor size is not known yet.
        if (!ptr || editorRect.right <= 0) return 0;
        *static_cast<ERect**>(ptr) = &editorRect;
        return 1;
    case effEditOpen:
        return openEditor(ptr) ? 1 : 0;
    case effEditIdle:
        idleEditor();
        return 0;
    case effEditClose:
        closeEditor();
        return 0;
    case effVendorSpecific:
        // The display scale as VST 2.4 hosts send it: the next UI hears it as ui:scaleFactor.
        if (index != kScaleVendorIndex || value != kScaleVendorValue || !ui || !(opt >= 0.0f)) return 0;
        editorScale = opt;
        return 1;
    case effGetTailSize:
        return 0;
    default:
        return 0;
    }
}

VstIntPtr Lv2Bridge::dispatcher(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    return bridgeOf(e)->dispatch(opcode, index, value, ptr, opt);
}

void Lv2Bridge::processReplacing(AEffect* e, float** inputs, float** outputs, VstInt32 frames)
{
    Lv2Bridge* bridge = bridgeOf(e);
    // Without an instance, after effClose or a failed re-instantiation, or with no frames, nothing
    // is done and the outputs are left untouched.
    if (bridge->lv2Instance && frames > 0) bridge->process(inputs, outputs, frames);
}

void Lv2Bridge::setParameter(AEffect* e, VstInt32 index, float value)
{
    Lv2Bridge* bridge = bridgeOf(e);
    // Out-of-range indices are ignored, and non-finite values are dropped inside setNormalised.
    if (index >= 0 && index < (VstInt32)bridge->parameters.size()) bridge->setNormalised(index, value);
}

float Lv2Bridge::getParameter(AEffect* e, VstInt32 index)
{
    Lv2Bridge* bridge = bridgeOf(e);
    // Out-of-range indices read as 0.
    return index >= 0 && index < (VstInt32)bridge->parameters.size() ? bridge->normalised(index) : 0.0f;
}

}  // namespace velda::tool
