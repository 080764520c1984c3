/*
 * Wraps the hosted effect as an LV2 instance. create builds the effect with the instance as its
 * host, maps the state keys, reads the host's block-size option and seeds one remembered value per
 * parameter port. connectPort stores buffer pointers, and each run first applies the control ports
 * the host changed, then processes stereo audio and reports latency. save and restore move the
 * effect's chunk and a program index through the state extension, using keys that exist only when
 * the host supplied URID mapping. Editing callbacks from the effect are passed on to the attached
 * editor, if there is one.
 */
#include "formats/lv2/Lv2Plugin.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>

#include <cmath>
#include <cstring>
#include <string>

#include "formats/lv2/Lv2Ports.h"

namespace velda::formats::lv2 {

namespace {

// Walks the null-terminated feature array; a null array or a URI that is not listed gives null.
const void* feature(const LV2_Feature* const* features, const char* uri)
{
    for (int i = 0; features && features[i]; ++i)
        if (std::strcmp(features[i]->URI, uri) == 0) return features[i]->data;
    return nullptr;
}

}  // namespace

Lv2Plugin* Lv2Plugin::create(const char* pluginUri, double rate, const LV2_Feature* const* features)
{
    // Held by unique_ptr so that a failed effect creation frees the instance before null is
    // returned.
    std::unique_ptr<Lv2Plugin> plugin(new Lv2Plugin());
    plugin->sampleRate = rate;
    plugin->hosted = HostedEffect::create(*plugin);
    if (!plugin->hosted) return nullptr;
    HostedEffect& effect = *plugin->hosted;
    effect.setSampleRate(rate);

    // Both features are optional: without a map there is no state, without options the effect
    // keeps its default block size (it cuts every host block into work blocks of its own anyway).
    const auto* map = static_cast<const LV2_URID_Map*>(feature(features, LV2_URID__map));
    // Options are only read inside this branch, because matching the block-length key and the Int
    // type needs mapped URIDs.
    if (map) {
        const std::string uri = pluginUri;
        plugin->chunkKey = map->map(map->handle, (uri + kChunkKeySuffix).c_str());
        plugin->programKey = map->map(map->handle, (uri + kProgramKeySuffix).c_str());
        plugin->atomChunk = map->map(map->handle, LV2_ATOM__Chunk);
        plugin->atomInt = map->map(map->handle, LV2_ATOM__Int);
        const auto* options = static_cast<const LV2_Options_Option*>(feature(features, LV2_OPTIONS__options));
        const LV2_URID maxBlock = map->map(map->handle, LV2_BUF_SIZE__maxBlockLength);
        for (const LV2_Options_Option* o = options; o && o->key; ++o)
            if (o->key == maxBlock && o->type == plugin->atomInt && o->size == sizeof(int32_t) &&
                *static_cast<const int32_t*>(o->value) > 0)
                effect.setBlockSize(*static_cast<const int32_t*>(o->value));
    }

    const auto& parameters = effect.parameters();
    // Control pointers stay null until connected. lastControls starts at the effect's current
    // values in port units, so the first run applies only the ports that differ from them.
    plugin->controls.assign(parameters.size(), nullptr);
    for (const ParameterInfo& parameter : parameters)
        plugin->lastControls.push_back(portValue(parameter, effect.getParameter(parameter.index)));
    return plugin.release();
}

void Lv2Plugin::connectPort(uint32_t port, void* data)
{
    // Ports 0 to 3 are audio, 4 is latency and 5 onward are parameters; an index past the last
    // parameter is ignored.
    if (port < kLatencyPort)
        audio[port] = static_cast<float*>(data);
    else if (port == kLatencyPort)
        latencyOut = static_cast<float*>(data);
    else if (port - kFirstParameterPort < controls.size())
        controls[port - kFirstParameterPort] = static_cast<const float*>(data);
}

void Lv2Plugin::activate() { hosted->resume(); }
void Lv2Plugin::deactivate() { hosted->suspend(); }

// A port is applied when the host changed it since the previous run, so values set inside the
// plug-in (programs, restored state, the editor) are not overwritten by ports the host left alone.
// A stepped value already on the port's step is kept as it is.
void Lv2Plugin::applyControls()
{
    const auto& parameters = hosted->parameters();
    for (size_t i = 0; i < controls.size(); ++i) {
        if (!controls[i]) continue;
        const float port = *controls[i];
        if (port == lastControls[i] || std::isnan(port)) continue;
        lastControls[i] = port;
        const ParameterInfo& parameter = parameters[i];
        const float current = hosted->getParameter((int)i);
        const float value = normalisedValue(parameter, port);
        // Example with stepCount 2: current 0.5 shows as step 1, and a port value of 1.2 also
        // rounds to step 1, so nothing is set.
        if (parameter.stepCount > 0 && portValue(parameter, current) == portValue(parameter, value)) continue;
        if (value != current) hosted->setParameter((int)i, value);
    }
}

void Lv2Plugin::run(uint32_t frames)
{
    applyControls();
    // Controls are applied even when audio is skipped, which happens on zero frames or while any
    // of the four audio buffers is unconnected.
    if (frames > 0 && audio[kInputLeft] && audio[kInputRight] && audio[kOutputLeft] && audio[kOutputRight]) {
        float* inputs[2] = {audio[kInputLeft], audio[kInputRight]};
        float* outputs[2] = {audio[kOutputLeft], audio[kOutputRight]};
        hosted->processFloat(inputs, outputs, (int)frames);
    }
    if (latencyOut) *latencyOut = (float)hosted->latency();
}

LV2_State_Status Lv2Plugin::save(LV2_State_Store_Function store, LV2_State_Handle handle)
{
    if (!chunkKey) return LV2_STATE_ERR_NO_FEATURE;
    const std::vector<uint8_t> chunk = hosted->getState();
    // An empty chunk is reported as a failure instead of being stored.
    if (chunk.empty()) return LV2_STATE_ERR_UNKNOWN;
    return store(handle, chunkKey, chunk.data(), chunk.size(), atomChunk, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

// A chunk the effect refuses changes nothing and fails the restore; a program property selects
// a factory program (the presets carry one).
LV2_State_Status Lv2Plugin::restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
    if (!chunkKey) return LV2_STATE_ERR_NO_FEATURE;
    size_t size = 0;
    uint32_t type = 0, flags = 0;
    // A missing chunk is not an error; restore then goes on to the program.
    if (const void* data = retrieve(handle, chunkKey, &size, &type, &flags)) {
        if (type != atomChunk) return LV2_STATE_ERR_BAD_TYPE;
        if (!hosted->setState(static_cast<const uint8_t*>(data), size)) return LV2_STATE_ERR_UNKNOWN;
    }
    // The program is read after the chunk, so a stored program index wins over the current program
    // inside the chunk. When both properties are absent the result is still success.
    if (const void* data = retrieve(handle, programKey, &size, &type, &flags)) {
        if (type != atomInt || size != sizeof(int32_t)) return LV2_STATE_ERR_BAD_TYPE;
        const int32_t program = *static_cast<const int32_t*>(data);
        if (program < 0 || program >= hosted->programCount()) return LV2_STATE_ERR_UNKNOWN;
        hosted->selectProgram(program);
    }
    return LV2_STATE_SUCCESS;
}

void Lv2Plugin::parameterEdited(int index, float value)
{
    if (editorHost) editorHost->parameterEdited(index, value);
}

void Lv2Plugin::beginEdit(int index)
{
    if (editorHost) editorHost->beginEdit(index);
}

void Lv2Plugin::endEdit(int index)
{
    if (editorHost) editorHost->endEdit(index);
}

// False when no editor is attached or when the editor declines the size.
bool Lv2Plugin::resizeEditor(int width, int height) { return editorHost && editorHost->resizeEditor(width, height); }

}  // namespace velda::formats::lv2
