// The LV2 bridge's chunks and programs: the state as lilv writes it (Turtle text with the port
// values and the plug-in's own properties), and the plug-in's presets in the order of their URIs.
#include <lv2/atom/atom.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>

#include <algorithm>
#include <cstring>

#include "tools/Lv2Bridge.h"

namespace velda::tool {

namespace {

// The subject URI of the state in the Turtle text; setChunk does not check it and matches the
// plug-in URI instead.
constexpr const char* kStateUri = "urn:velda:lv2-state";

}  // namespace

void Lv2Bridge::findPresets()
{
    LilvNode* presetClass = lilv_new_uri(world, LV2_PRESETS__Preset);
    LilvNode* label = lilv_new_uri(world, LILV_NS_RDFS "label");
    LilvNodes* presets = lilv_plugin_get_related(lv2Plugin, presetClass);
    std::vector<std::pair<std::string, std::string>> found;
    LILV_FOREACH(nodes, i, presets)
    {
        const LilvNode* preset = lilv_nodes_get(presets, i);
        // Each preset's own data is loaded so its rdfs:label can be read; a preset without a label
        // gets an empty name.
        lilv_world_load_resource(world, preset);
        LilvNode* name = lilv_world_get(world, preset, label, nullptr);
        found.emplace_back(lilv_node_as_uri(preset), name ? lilv_node_as_string(name) : "");
        lilv_node_free(name);
    }
    lilv_nodes_free(presets);
    lilv_node_free(label);
    lilv_node_free(presetClass);
    // Pairs sort by URI first, so program numbers follow URI order and the two vectors stay
    // aligned.
    std::sort(found.begin(), found.end());
    for (auto& [uri, name] : found) {
        presetUris.push_back(uri);
        presetNames.push_back(name);
    }
}

// lilv calls this for each port while saving. Ports that are parameters give their value; any
// other port gets size 0, type 0 and null.
const void* Lv2Bridge::portValue(const char* symbol, void* self, uint32_t* size, uint32_t* type)
{
    auto* bridge = static_cast<Lv2Bridge*>(self);
    LilvNode* node = lilv_new_string(bridge->world, symbol);
    const LilvPort* port = lilv_plugin_get_port_by_symbol(bridge->lv2Plugin, node);
    lilv_node_free(node);
    for (const Parameter& parameter : bridge->parameters)
        if (port && parameter.port == lilv_port_get_index(bridge->lv2Plugin, port)) {
            // As a double: lilv writes those with enough digits to give the float back exactly.
            bridge->stateValue = bridge->portValues[parameter.port];
            *size = sizeof(double);
            *type = bridge->urids.map(LV2_ATOM__Double);
            // stateValue holds one value at a time, and each call overwrites it.
            return &bridge->stateValue;
        }
    *size = 0;
    *type = 0;
    return nullptr;
}

// lilv calls this for each stored port value while restoring. A Float, Double or Int of the right
// size is converted to float (Double 0.5 gives 0.5f, Int 3 gives 3.0f); any other type or size is
// ignored.
void Lv2Bridge::setPortValue(const char* symbol, void* self, const void* value, uint32_t size, uint32_t type)
{
    auto* bridge = static_cast<Lv2Bridge*>(self);
    LilvNode* node = lilv_new_string(bridge->world, symbol);
    const LilvPort* port = lilv_plugin_get_port_by_symbol(bridge->lv2Plugin, node);
    lilv_node_free(node);
    // A symbol that names no port of this plug-in is ignored.
    if (!port) return;
    const uint32_t index = lilv_port_get_index(bridge->lv2Plugin, port);
    float number = 0.0f;
    if (type == bridge->urids.map(LV2_ATOM__Float) && size == sizeof(float))
        std::memcpy(&number, value, sizeof number);
    else if (type == bridge->urids.map(LV2_ATOM__Double) && size == sizeof(double))
        number = (float)*static_cast<const double*>(value);
    else if (type == bridge->urids.map(LV2_ATOM__Int) && size == sizeof(int32_t))
        number = (float)*static_cast<const int32_t*>(value);
    else
        return;
    // Only ports that are parameters are written.
    for (const Parameter& parameter : bridge->parameters)
        if (parameter.port == index) bridge->portValues[index] = number;
}

void Lv2Bridge::restore(const LilvState* state)
{
    // The plug-in's own properties go to the instance, and the port values go through
    // setPortValue.
    lilv_state_restore(state, lv2Instance, &Lv2Bridge::setPortValue, this, 0, features.data());
}

int Lv2Bridge::getChunk(void** data)
{
    if (!data || !lv2Instance) return 0;
    // Port values come from portValue, and the flags ask the plug-in for plain, portable data; the
    // directory arguments are null.
    LilvState* state = lilv_state_new_from_instance(lv2Plugin, lv2Instance, &urids.mapFeature, nullptr, nullptr,
                                                    nullptr, nullptr, &Lv2Bridge::portValue, this,
                                                    LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features.data());
    if (!state) return 0;
    char* text = lilv_state_to_string(world, &urids.mapFeature, &urids.unmapFeature, state, kStateUri, nullptr);
    lilv_state_free(state);
    if (!text) return 0;
    // The text is kept in chunk so the pointer given to the host stays valid until the next
    // getChunk.
    chunk = text;
    lilv_free(text);
    *data = chunk.data();
    return (int)chunk.size();
}

// Text that lilv reads as a state of this plug-in is restored; anything else is refused.
int Lv2Bridge::setChunk(const void* data, vst::VstIntPtr size)
{
    // Returns 0 on success and -1 for null or empty data, or when there is no instance.
    if (!data || size <= 0 || !lv2Instance) return -1;
    // The copy supplies the terminating null that c_str() hands to lilv.
    std::string text(static_cast<const char*>(data), (size_t)size);
    for (unsigned char c : text)
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return -1;  // not Turtle text
    const size_t last = text.find_last_not_of(" \t\r\n");
    // Turtle statements end in '.', so text whose last non-blank character is anything else is
    // refused, and so is text that is all blank.
    if (last == std::string::npos || text[last] != '.') return -1;  // cut short
    LilvState* state = lilv_state_new_from_string(world, &urids.mapFeature, text.c_str());
    if (!state) return -1;
    // A state saved for another plug-in parses but is refused without being restored.
    const bool ours = lilv_node_equals(lilv_state_get_plugin_uri(state), lilv_plugin_get_uri(lv2Plugin));
    if (ours) restore(state);
    lilv_state_free(state);
    return ours ? 0 : -1;
}

bool Lv2Bridge::loadPreset(int index)
{
    // The index is not checked here; it must lie in 0 to presetUris.size() - 1.
    LilvNode* uri = lilv_new_uri(world, presetUris[(size_t)index].c_str());
    // The state is built from the preset data that findPresets loaded into the world.
    LilvState* state = lilv_state_new_from_world(world, &urids.mapFeature, uri);
    lilv_node_free(uri);
    if (!state) return false;
    restore(state);
    lilv_state_free(state);
    return true;
}

}  // namespace velda::tool
