// The CLAP adapter from the host's side, with a recording host: editor gestures become events,
// a rate that changes the latency is reported, the editor's size and scale answers, and the
// factory programs as presets. Built with "Velda Emberline" (its latency follows the rate).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "formats/clap/ClapPlugin.h"
#include "formats/clap/ClapPresets.h"
#include "formats/clap/ClapProduct.h"
#include "shell/AudioEffectX.h"

using namespace clap;
using velda::formats::clap_format::ClapPlugin;
using velda::formats::clap_format::ClapProduct;

namespace {

// A clap_host_t whose callbacks count what the plugin asks of the host; each callback finds its
// counters through host_data.
struct RecordingHost {
    clap_host_t record{};
    int flushRequests = 0, dirtyMarks = 0, latencyChanges = 0, callbacks = 0, rescans = 0;
    std::vector<std::string> loaded, errors;

    // Valid only for records built by this constructor, since host_data must point at a
    // RecordingHost.
    static RecordingHost& of(const clap_host_t* h) { return *static_cast<RecordingHost*>(h->host_data); }

    RecordingHost()
    {
        record.clap_version = CLAP_VERSION;
        // The record points back at this object, so the RecordingHost must keep its address while
        // a plugin holds the record.
        record.host_data = this;
        record.name = "test";
        // Lambdas without captures convert to the C function pointers CLAP expects; the extension
        // tables are static and shared, and the counts still go to each host through of(h).
        record.get_extension = [](const clap_host_t*, const char* id) -> const void* {
            // In order: rescan bumps rescans, clear does nothing, and request_flush bumps
            // flushRequests.
            static const clap_host_params_t params = {[](const clap_host_t* h, uint32_t) { of(h).rescans++; },
                                                      [](const clap_host_t*, clap_id, uint32_t) {},
                                                      [](const clap_host_t* h) { of(h).flushRequests++; }};
            static const clap_host_state_t state = {[](const clap_host_t* h) { of(h).dirtyMarks++; }};
            static const clap_host_latency_t latency = {[](const clap_host_t* h) { of(h).latencyChanges++; }};
            static const clap_host_preset_load_t presets = {
                [](const clap_host_t* h, uint32_t, const char*, const char* key, int32_t, const char*) {
                    // A preset-load error is recorded by its key, with an empty string when the
                    // plugin passes none.
                    of(h).errors.push_back(key ? key : "");
                },
                [](const clap_host_t* h, uint32_t, const char*, const char* key) { of(h).loaded.push_back(key); }};
            if (!std::strcmp(id, CLAP_EXT_PARAMS)) return &params;
            if (!std::strcmp(id, CLAP_EXT_STATE)) return &state;
            if (!std::strcmp(id, CLAP_EXT_LATENCY)) return &latency;
            if (!std::strcmp(id, CLAP_EXT_PRESET_LOAD)) return &presets;
            // Any other extension is reported as unsupported.
            return nullptr;
        };
        record.request_restart = [](const clap_host_t*) {};
        record.request_process = [](const clap_host_t*) {};
        record.request_callback = [](const clap_host_t* h) { of(h).callbacks++; };
    }
};

// Owns one plugin made from the CLAP product; the host member is destroyed only after the
// destructor body has destroyed the plugin, so the host outlives it.
struct Instance {
    RecordingHost host;
    const clap_plugin_t* plugin = nullptr;

    Instance()
    {
        plugin = ClapPlugin::create(*ClapProduct::get(), &host.record);
        // A failed init is recorded as a test failure, but the plugin is still kept so the
        // destructor destroys it.
        EXPECT_TRUE(plugin && plugin->init(plugin));
    }
    ~Instance()
    {
        if (plugin) plugin->destroy(plugin);
    }
    template <typename T>
    const T* extension(const char* id) const
    {
        return static_cast<const T*>(plugin->get_extension(plugin, id));
    }
    AudioEffectX& effect() const
    {
        // Reaches the hosted effect through its record's object pointer, cast to AudioEffect and
        // then down to AudioEffectX.
        return *static_cast<AudioEffectX*>(static_cast<AudioEffect*>(ClapPlugin::of(plugin).effect().record()->object));
    }
};

struct Sent {
    uint16_t type;
    clap_id id;
    double value;
};

// Drives the params flush with an empty input list, so only what the plugin has queued comes out,
// in order.
std::vector<Sent> flush(const Instance& i)
{
    std::vector<Sent> sent;
    clap_input_events_t in{nullptr, [](const clap_input_events_t*) -> uint32_t { return 0; },
                           [](const clap_input_events_t*, uint32_t) -> const clap_event_header_t* { return nullptr; }};
    clap_output_events_t out{
        &sent, [](const clap_output_events_t* list, const clap_event_header_t* e) {
            auto* s = static_cast<std::vector<Sent>*>(list->ctx);
            if (e->type == CLAP_EVENT_PARAM_VALUE) {
                auto* v = reinterpret_cast<const clap_event_param_value_t*>(e);
                s->push_back({e->type, v->param_id, v->value});
            } else {
                // Every event that is not a value change is read as a gesture event, and value 0
                // is stored for it.
                s->push_back({e->type, reinterpret_cast<const clap_event_param_gesture_t*>(e)->param_id, 0});
            }
            // Each event is accepted, so the plugin never sees a full queue.
            return true;
        }};
    i.extension<clap_plugin_params_t>(CLAP_EXT_PARAMS)->flush(i.plugin, &in, &out);
    return sent;
}

}  // namespace

TEST(ClapAdapter, EditorGesturesReachTheHostAsEvents)
{
    Instance i;
    // What the editor does when the user drags Drive, then the channel-mode selector's hidden index.
    i.effect().beginEdit(4);
    i.effect().setParameterAutomated(4, 0.25f);
    i.effect().endEdit(4);
    // Setting index 65 must add no event, since the count stays at three.
    i.effect().setParameterAutomated(65, 0.6f);
    // At least one flush request is expected for each of the three Drive calls.
    EXPECT_GE(i.host.flushRequests, 3);
    const std::vector<Sent> sent = flush(i);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ(sent[1].type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_EQ(sent[1].id, 4u);
    EXPECT_EQ(sent[1].value, 0.25);
    EXPECT_EQ(sent[2].type, CLAP_EVENT_PARAM_GESTURE_END);
    // The first flush drains the queue, so a second one finds nothing.
    EXPECT_TRUE(flush(i).empty());
    // Main-thread work turns the earlier edits into a single dirty mark for the host's state.
    i.plugin->on_main_thread(i.plugin);
    EXPECT_EQ(i.host.dirtyMarks, 1);
}

TEST(ClapAdapter, LatencyFollowsTheRateAtActivation)
{
    Instance i;
    const auto* latency = i.extension<clap_plugin_latency_t>(CLAP_EXT_LATENCY);
    ASSERT_TRUE(i.plugin->activate(i.plugin, 44100.0, 1, 512));
    const uint32_t at44 = latency->get(i.plugin);
    i.plugin->deactivate(i.plugin);
    // Reactivating at the same rate must not report a latency change.
    ASSERT_TRUE(i.plugin->activate(i.plugin, 44100.0, 1, 512));
    EXPECT_EQ(i.host.latencyChanges, 0);
    i.plugin->deactivate(i.plugin);
    // Moving to 192 kHz must report exactly one change and a latency that differs from the 44.1
    // kHz one.
    ASSERT_TRUE(i.plugin->activate(i.plugin, 192000.0, 1, 512));
    EXPECT_EQ(i.host.latencyChanges, 1);
    EXPECT_NE(latency->get(i.plugin), at44);
    i.plugin->deactivate(i.plugin);
    // A rate of zero is refused at activation.
    EXPECT_FALSE(i.plugin->activate(i.plugin, 0.0, 1, 512));
}

TEST(ClapAdapter, EditorSizeAndScale)
{
    Instance i;
    const auto* gui = i.extension<clap_plugin_gui_t>(CLAP_EXT_GUI);
    ASSERT_TRUE(gui);
#ifdef _WIN32
    EXPECT_TRUE(gui->is_api_supported(i.plugin, CLAP_WINDOW_API_WIN32, false));
#else
    EXPECT_TRUE(gui->is_api_supported(i.plugin, CLAP_WINDOW_API_X11, false));
#endif
    EXPECT_FALSE(gui->is_api_supported(i.plugin, CLAP_WINDOW_API_COCOA, false));
    uint32_t w = 0, h = 0;
    EXPECT_TRUE(gui->get_size(i.plugin, &w, &h));
    EXPECT_EQ(w, 450u);
    EXPECT_EQ(h, 460u);
    // The size is fixed at 450 by 460 at scale 1, and the host cannot resize it.
    EXPECT_FALSE(gui->can_resize(i.plugin));
    // The host's scale sizes the editor in pixels, once the editor is made.
    EXPECT_FALSE(gui->set_scale(i.plugin, 2.0)) << "no editor yet";
#ifdef _WIN32
    ASSERT_TRUE(gui->create(i.plugin, CLAP_WINDOW_API_WIN32, false));
#else
    ASSERT_TRUE(gui->create(i.plugin, CLAP_WINDOW_API_X11, false));
#endif
    // After create, scale 2 doubles the size to 900 by 920.
    EXPECT_TRUE(gui->set_scale(i.plugin, 2.0));
    EXPECT_TRUE(gui->get_size(i.plugin, &w, &h));
    EXPECT_EQ(w, 900u);
    EXPECT_EQ(h, 920u);
    // NaN is refused, and the next valid scale, 1.5, still gives 450*1.5 by 460*1.5, that is 675
    // by 690.
    EXPECT_FALSE(gui->set_scale(i.plugin, std::nan(""))) << "not a scale";
    EXPECT_TRUE(gui->set_scale(i.plugin, 1.5));
    EXPECT_TRUE(gui->get_size(i.plugin, &w, &h));
    EXPECT_EQ(w, 675u);
    EXPECT_EQ(h, 690u);
    gui->destroy(i.plugin);
}

TEST(ClapAdapter, FactoryProgramsArePresets)
{
    struct Listing {
        std::vector<std::string> names, keys;
        int locations = 0;
    } listing;
    clap_preset_discovery_indexer_t indexer{};
    indexer.clap_version = CLAP_VERSION;
    indexer.indexer_data = &listing;
    // The location is accepted only if it belongs to the plugin, has no path and is flagged as
    // factory content.
    indexer.declare_location = [](const clap_preset_discovery_indexer_t* x, const clap_preset_discovery_location_t* l) {
        static_cast<Listing*>(x->indexer_data)->locations++;
        return l->kind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN && !l->location &&
               (l->flags & CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);
    };
    const auto* factory = velda::formats::clap_format::presetDiscoveryFactory();
    // The factory offers exactly one provider, made from its first descriptor.
    ASSERT_EQ(factory->count(factory), 1u);
    const auto* provider = factory->create(factory, &indexer, factory->get_descriptor(factory, 0)->id);
    ASSERT_TRUE(provider);
    ASSERT_TRUE(provider->init(provider));
    EXPECT_EQ(listing.locations, 1);
    clap_preset_discovery_metadata_receiver_t receiver{};
    receiver.receiver_data = &listing;
    receiver.begin_preset = [](const clap_preset_discovery_metadata_receiver_t* r, const char* name, const char* key) {
        static_cast<Listing*>(r->receiver_data)->names.push_back(name);
        static_cast<Listing*>(r->receiver_data)->keys.push_back(key);
        return true;
    };
    receiver.add_plugin_id = [](const clap_preset_discovery_metadata_receiver_t*,
                                const clap_universal_plugin_id_t* id) {
        EXPECT_STREQ(id->id, "com.velda-acoustics.emberline");
    };
    receiver.set_flags = [](const clap_preset_discovery_metadata_receiver_t*, uint32_t) {};
    receiver.add_creator = [](const clap_preset_discovery_metadata_receiver_t*, const char*) {};
    EXPECT_TRUE(provider->get_metadata(provider, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, &receiver));
    provider->destroy(provider);
    // All 30 factory programs are listed as presets, the first one named "Default".
    ASSERT_EQ(listing.names.size(), 30u);
    EXPECT_EQ(listing.names[0], "Default");

    Instance i;
    const auto* load = i.extension<clap_plugin_preset_load_t>(CLAP_EXT_PRESET_LOAD);
    ASSERT_TRUE(load);
    auto& hosted = ClapPlugin::of(i.plugin).effect();
    // The key of the eighth listed preset selects program 7, and the host is told of the load.
    EXPECT_TRUE(load->from_location(i.plugin, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, listing.keys[7].c_str()));
    EXPECT_EQ(hosted.currentProgram(), 7);
    EXPECT_EQ(i.host.loaded, std::vector<std::string>{listing.keys[7]});
    // Programs run 0 to 29, so "30" is out of range, and "-1", "x" and "" are not accepted as
    // keys.
    for (const char* bad : {"30", "-1", "x", ""})
        EXPECT_FALSE(load->from_location(i.plugin, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, bad)) << bad;
    // File locations are refused; the program stays 7, and the five errors are the four bad keys
    // plus this one.
    EXPECT_FALSE(load->from_location(i.plugin, CLAP_PRESET_DISCOVERY_LOCATION_FILE, "/tmp/x", "1"));
    EXPECT_EQ(hosted.currentProgram(), 7);
    EXPECT_EQ(i.host.errors.size(), 5u);
}
