// Checks of an LV2 bundle beyond what its bridge shows as a VST 2.4 record: the port description,
// every preset, the latency port at several rates and block sizes, and the state interface given
// damaged properties directly.
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/Lv2Bridge.h"
#include "tools/ValidationChecks.h"

namespace velda::tool {

namespace {

// Each Property holds one state property as the plug-in passed it to store, with its bytes copied
// so it outlives the call.
struct Property {
    uint32_t key, type, flags;
    std::vector<uint8_t> bytes;
};
using Properties = std::vector<Property>;

// One plug-in of the bundle, loaded into a world of its own.
class Lv2Probe {
public:
    // The constructor leaves plugin null when no plug-in's bundle URI equals this bundle. If
    // several match, the last one wins.
    explicit Lv2Probe(const std::string& path)
    {
        char* real = realpath(path.c_str(), nullptr);
        // A bundle URI needs a trailing slash. When realpath fails, the path is used as given,
        // with no slash added.
        std::string bundlePath = real ? std::string(real) + "/" : path;
        std::free(real);
        world = lilv_world_new();
        LilvNode* bundle = lilv_new_file_uri(world, nullptr, bundlePath.c_str());
        lilv_world_load_bundle(world, bundle);
        const LilvPlugins* all = lilv_world_get_all_plugins(world);
        LILV_FOREACH(plugins, i, all)
        if (lilv_node_equals(lilv_plugin_get_bundle_uri(lilv_plugins_get(all, i)), bundle))
            plugin = lilv_plugins_get(all, i);
        lilv_node_free(bundle);
        // The only option offered is maxBlockLength as an atom Int pointing at maxBlock; the entry
        // of zeros after it ends the list.
        options = {{LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t),
                    urids.map(LV2_ATOM__Int), &maxBlock},
                   {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
        mapFeature = {LV2_URID__map, &urids.mapFeature};
        optionsFeature = {LV2_OPTIONS__options, options.data()};
        // boundedBlockLength carries no data. It only declares that runs never exceed the maximum
        // block length.
        boundedFeature = {LV2_BUF_SIZE__boundedBlockLength, nullptr};
        // The feature array ends with nullptr, as LV2 requires.
        features = {&mapFeature, &optionsFeature, &boundedFeature, nullptr};
    }
    ~Lv2Probe()
    {
        // The instance and the nodes are freed before the world they came from.
        if (instance) lilv_instance_free(instance);
        nodes.clear();  // nodes belong to the world's node store
        lilv_world_free(world);
    }
    // Copying is deleted because two copies would each free the same world and instance.
    Lv2Probe(const Lv2Probe&) = delete;
    Lv2Probe& operator=(const Lv2Probe&) = delete;

    // Each call makes a new node, even for text it has seen before, and keeps it in nodes until
    // the destructor runs.
    LilvNode* uri(const char* text) { return nodes.emplace_back(lilv_new_uri(world, text), &lilv_node_free).get(); }

    // An instance at `rate` with every port connected to buffers of `maxFrames`.
    bool instantiate(double rate, uint32_t maxFrames)
    {
        // The old instance is freed before the buffers it was connected to are reassigned.
        if (instance) lilv_instance_free(instance);
        instance = lilv_plugin_instantiate(plugin, rate, features.data());
        if (!instance) return false;
        const uint32_t ports = lilv_plugin_get_num_ports(plugin);
        // Every port gets at least 2048 floats; maxFrames 512 still gives 2048, and 4096 gives
        // 4096.
        buffers.assign(ports, std::vector<float>(std::max<uint32_t>(maxFrames, 2048), 0.0f));
        std::vector<float> defaults(ports, 0.0f);
        lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
        for (uint32_t p = 0; p < ports; ++p) {
            // Only the first float holds the default, and a port without a default keeps 0.
            if (std::isfinite(defaults[p])) buffers[p][0] = defaults[p];
            auto* atom = reinterpret_cast<LV2_Atom*>(buffers[p].data());
            if (lilv_port_is_a(plugin, lilv_plugin_get_port_by_index(plugin, p), uri(LV2_ATOM__AtomPort))) {
                // Atom ports get a header for an empty sequence: a body with no events.
                atom->size = sizeof(LV2_Atom_Sequence_Body);
                atom->type = urids.map(LV2_ATOM__Sequence);
            }
            lilv_instance_connect_port(instance, p, buffers[p].data());
        }
        return true;
    }

    // This returns null when the plug-in offers no state interface. It needs an instance.
    const LV2_State_Interface* state() const
    {
        return static_cast<const LV2_State_Interface*>(
            lilv_instance_get_extension_data(instance, LV2_STATE__interface));
    }

    // The plug-in's own properties as its save answers them.
    Properties save(LV2_State_Status& status)
    {
        Properties saved;
        // store appends to saved. The plug-in's answer goes into status, and saved holds whatever
        // was stored before that answer.
        status = state()->save(lilv_instance_get_handle(instance), &Lv2Probe::store, &saved,
                               LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features.data());
        return saved;
    }

    LV2_State_Status restore(const Properties& properties)
    {
        // The const_cast only fits the void* handle; retrieve only reads through it.
        return state()->restore(lilv_instance_get_handle(instance), &Lv2Probe::retrieve,
                                const_cast<Properties*>(&properties), 0, features.data());
    }

    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    LilvInstance* instance = nullptr;
    Lv2UridMap urids;
    std::vector<std::vector<float>> buffers;

private:
    static LV2_State_Status store(LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type,
                                  uint32_t flags)
    {
        const auto* bytes = static_cast<const uint8_t*>(value);
        // A key stored twice gives two entries. retrieve then finds only the first.
        static_cast<Properties*>(handle)->push_back({key, type, flags, std::vector<uint8_t>(bytes, bytes + size)});
        return LV2_STATE_SUCCESS;
    }
    // retrieve returns the first entry with the key, or nullptr when the key is missing. The
    // pointer stays valid while the Properties vector is unchanged.
    static const void* retrieve(LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
    {
        for (const Property& property : *static_cast<const Properties*>(handle))
            if (property.key == key) {
                *size = property.bytes.size();
                *type = property.type;
                *flags = property.flags;
                return property.bytes.data();
            }
        return nullptr;
    }

    // maxBlock must live as long as options, because the options entry points at it.
    int32_t maxBlock = 4096;
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature{}, optionsFeature{}, boundedFeature{};
    std::vector<const LV2_Feature*> features;
    std::vector<std::unique_ptr<LilvNode, void (*)(LilvNode*)>> nodes;
};

// Flags are ignored. Order matters, so the same properties saved in another order count as
// different.
bool sameProperties(const Properties& a, const Properties& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].key != b[i].key || a[i].type != b[i].type || a[i].bytes != b[i].bytes) return false;
    return true;
}

}  // namespace

bool isLv2Bundle(const std::string& path)
{
    std::string name = path;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    // Trailing slashes are stripped first, so "x.lv2/" is a bundle. ".lv2" alone is not, because
    // the name must be longer than four characters.
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".lv2") == 0;
}

void validateLv2(Validator& v)
{
    v.section("LV2");
    Lv2Probe probe(v.pluginPath());
    // Without a plug-in there is one failing check and nothing else runs.
    if (!probe.plugin) {
        v.check("bundle", [] { return CheckResult::fail("no plug-in in the bundle"); });
        return;
    }
    const LilvPlugin* plugin = probe.plugin;

    v.check("ports", [&] {
        const uint32_t ports = lilv_plugin_get_num_ports(plugin);
        std::vector<float> min(ports), max(ports), def(ports);
        lilv_plugin_get_port_ranges_float(plugin, min.data(), max.data(), def.data());
        int audioIn = 0, audioOut = 0, controls = 0;
        for (uint32_t p = 0; p < ports; ++p) {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
            const bool input = lilv_port_is_a(plugin, port, probe.uri(LILV_URI_INPUT_PORT));
            if (lilv_port_is_a(plugin, port, probe.uri(LILV_URI_AUDIO_PORT))) (input ? audioIn : audioOut)++;
            if (!lilv_port_is_a(plugin, port, probe.uri(LILV_URI_CONTROL_PORT)) || !input) continue;
            ++controls;
            const std::string symbol = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
            // Only input control ports are checked, and each needs a default, a minimum and a
            // maximum.
            if (std::isnan(def[p]) || std::isnan(min[p]) || std::isnan(max[p]))
                return CheckResult::fail("control port " + symbol + " lacks a default, minimum or maximum");
            // The test !(min < max) also fails an empty range where min equals max.
            if (def[p] < min[p] || def[p] > max[p] || !(min[p] < max[p]))
                return CheckResult::fail("control port " + symbol + ": default outside its range");
        }
        std::string detail = std::to_string(audioIn) + " audio in, " + std::to_string(audioOut) + " audio out, " +
                             std::to_string(controls) + " controls";
        // A plug-in that is not stereo returns here, so its bypass designation is not reported.
        if (audioIn != 2 || audioOut != 2) return CheckResult::warn(detail + " (not stereo)");
        const bool enabled = lilv_plugin_get_port_by_designation(plugin, probe.uri(LILV_URI_INPUT_PORT),
                                                                 probe.uri(LV2_CORE__enabled)) != nullptr;
        if (lilv_plugin_get_latency_port_index(plugin) == UINT32_MAX) detail += ", no latency port";
        return enabled ? CheckResult::pass(detail + ", bypass designated")
                       : CheckResult::warn(detail + ", no lv2:enabled port");
    });

    v.check("latency port at several rates and block sizes", [&] {
        const uint32_t latencyPort = lilv_plugin_get_latency_port_index(plugin);
        if (latencyPort == UINT32_MAX) return CheckResult::skip("no latency port");
        std::string detail;
        for (double rate : {22050.0, 44100.0, 48000.0, 96000.0, 192000.0}) {
            // Each rate gets a fresh instance with 4096-frame buffers.
            if (!probe.instantiate(rate, 4096))
                return CheckResult::fail("no instance at " + std::to_string((int)rate) + " Hz");
            lilv_instance_activate(probe.instance);
            for (uint32_t block : {1u, 17u, 64u, 4096u}) {
                // The same activated instance runs three times at each block size in turn, with no
                // reactivation between sizes.
                for (int i = 0; i < 3; ++i) lilv_instance_run(probe.instance, block);
                const float latency = probe.buffers[latencyPort][0];
                // The latency must be finite, non-negative and a whole number of frames.
                if (!std::isfinite(latency) || latency < 0.0f || latency != std::floor(latency))
                    return CheckResult::fail("latency " + std::to_string(latency) + " at " + std::to_string((int)rate) +
                                             " Hz");
                // Every port buffer is scanned, inputs included, over the frames just run. Block
                // 4096 fits because buffers hold at least 4096 floats here.
                for (const auto& buffer : probe.buffers)
                    for (uint32_t f = 0; f < block; ++f)
                        if (!std::isfinite(buffer[f]))
                            return CheckResult::fail("non-finite output at block size " + std::to_string(block));
            }
            lilv_instance_deactivate(probe.instance);
            // The reported latency is the one read after the 4096-frame blocks, one number per
            // rate.
            detail += (detail.empty() ? "" : ", ") + std::to_string((int)probe.buffers[latencyPort][0]);
        }
        return CheckResult::pass("latency " + detail + " at 22.05 to 192 kHz");
    });

    v.check("presets load", [&] {
        LilvNodes* presets = lilv_plugin_get_related(plugin, probe.uri(LV2_PRESETS__Preset));
        int count = 0;
        std::string failed;
        LILV_FOREACH(nodes, i, presets)
        {
            const LilvNode* preset = lilv_nodes_get(presets, i);
            lilv_world_load_resource(probe.world, preset);
            LilvState* state = lilv_state_new_from_world(probe.world, &probe.urids.mapFeature, preset);
            // When several presets fail, only the last one is named. count includes the failures.
            if (!state)
                failed = lilv_node_as_uri(preset);
            else
                lilv_state_free(state);
            ++count;
        }
        lilv_nodes_free(presets);
        if (!failed.empty()) return CheckResult::fail("preset " + failed + " does not load");
        return count ? CheckResult::pass(std::to_string(count) + " presets") : CheckResult::skip("no presets");
    });

    // From here the instance made at 44100 Hz is used without activation. Without a state
    // interface no state checks run at all.
    if (!probe.instantiate(44100.0, 512) || !probe.state()) {
        v.check("state interface", [] { return CheckResult::skip("no state interface"); });
        return;
    }
    LV2_State_Status status = LV2_STATE_SUCCESS;
    // The good state is saved once and is the reference for the round trip and every damage check.
    const Properties good = probe.save(status);
    v.check("state save and restore", [&] {
        if (status != LV2_STATE_SUCCESS) return CheckResult::fail("save answers " + std::to_string(status));
        if (probe.restore(good) != LV2_STATE_SUCCESS) return CheckResult::fail("its own state refused");
        LV2_State_Status again = LV2_STATE_SUCCESS;
        if (!sameProperties(good, probe.save(again)))
            return CheckResult::fail("the state differs after the round trip");
        return CheckResult::pass(std::to_string(good.size()) + " properties");
    });
    Random& random = v.random();
    for (size_t i = 0; i < good.size(); ++i) {
        // unmap may have no text for the key, and "?" stands in then.
        const std::string key = probe.urids.unmap(good[i].key) ? probe.urids.unmap(good[i].key) : "?";
        struct Damage {
            const char* name;
            Property property;
        };
        std::vector<Damage> damages = {
            {"truncated to half", good[i]}, {"random bytes", good[i]}, {"another type", good[i]}};
        // Nine bytes become four; a property of one byte or none becomes empty.
        damages[0].property.bytes.resize(good[i].bytes.size() / 2);
        // The size is kept and the contents are drawn from v.random(), so they may by chance match
        // the original.
        for (uint8_t& b : damages[1].property.bytes) b = (uint8_t)random.next();
        // A property that already has the String type keeps its type in this damage.
        damages[2].property.type = probe.urids.map(LV2_ATOM__String);
        for (const Damage& damage : damages) {
            v.check("state refuses " + key + " " + damage.name, [&] {
                // Only property i is replaced; every other property stays good.
                Properties bad = good;
                bad[i] = damage.property;
                const LV2_State_Status answer = probe.restore(bad);
                LV2_State_Status saved = LV2_STATE_SUCCESS;
                // The state is read back whatever the answer was.
                const bool unchanged = sameProperties(good, probe.save(saved));
                // Accepting the damage is only a warning. The good state is restored so that the
                // next check starts from it.
                if (answer == LV2_STATE_SUCCESS) {
                    probe.restore(good);
                    return CheckResult::warn("taken (answer 0)");
                }
                // A refusal passes only when the state saved afterwards still equals the good one.
                return unchanged
                           ? CheckResult::pass("answer " + std::to_string(answer))
                           : CheckResult::fail("refused (answer " + std::to_string(answer) + ") but the state changed");
            });
        }
    }
}

}  // namespace velda::tool
