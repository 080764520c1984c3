// One CLAP plug-in instance: the product's effect driven through HostedEffect, its host callbacks
// answered in CLAP's terms, and the extensions a host asks for.
#pragma once
#include <atomic>
#include <memory>
#include <vector>

#include "formats/clap/ClapAbi.h"
#include "formats/clap/ClapEventQueue.h"
#include "formats/clap/ClapParameters.h"
#include "formats/common/HostedEffect.h"

namespace velda::formats::clap_format {

// Only a reference to the product is kept, so the product must outlive every instance.
class ClapProduct;

// Both sides of the bridge: the object the host calls through record, and the EffectHost the
// effect calls back.
class ClapPlugin : public EffectHost {
public:
    // Null when the effect cannot be created.
    static const clap::clap_plugin_t* create(const ClapProduct& product, const clap::clap_host_t* host);
    ~ClapPlugin() override;

    // Valid only for records built by create, whose plugin_data is the instance.
    static ClapPlugin& of(const clap::clap_plugin_t* plugin) { return *static_cast<ClapPlugin*>(plugin->plugin_data); }

    // EffectHost
    void parameterEdited(int index, float value) override;
    void beginEdit(int index) override;
    void endEdit(int index) override;
    void latencyChanged() override;
    void displayChanged() override;
    bool resizeEditor(int width, int height) override;
    // Reports 44100 until activate sets the host's rate.
    double hostSampleRate() const override { return sampleRate; }
    // Reports 1024 until activate sets the host's maximum block.
    int hostBlockSize() const override { return (int)maxFrames; }

    // Lifecycle and processing.
    bool init();
    // minFrames is accepted but not used.
    bool activate(double rate, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();
    void reset();
    clap::clap_process_status process(const clap::clap_process_t& process);
    const void* extension(const char* id) const;
    void onMainThread();

    // Extensions (ClapPluginParams.cpp, ClapPluginState.cpp, ClapPluginGui.cpp, ClapPresets.cpp).
    static const clap::clap_plugin_audio_ports_t audioPorts;
    static const clap::clap_plugin_params_t params;
    static const clap::clap_plugin_state_t state;
    static const clap::clap_plugin_latency_t latencyExtension;
    static const clap::clap_plugin_gui_t gui;
    static const clap::clap_plugin_timer_support_t timerSupport;
    static const clap::clap_plugin_preset_load_t presetLoad;

    HostedEffect& effect() { return *hosted; }
    const ClapParameters& parameters() const { return *parameterList; }
    const clap::clap_host_t* host() const { return clapHost; }

    // Incoming events from `time` on until one lies at or after `until`; answers the next index.
    uint32_t applyEvents(const clap::clap_input_events_t* events, uint32_t from, uint32_t count, uint32_t until);
    void sendEdits(const clap::clap_output_events_t* out);
    uint32_t reportLatency();
    bool saveState(const clap::clap_ostream_t* stream);
    bool loadState(const clap::clap_istream_t* stream);
    bool loadPreset(uint32_t kind, const char* location, const char* key);

    // Editor.
    bool guiCreate(const char* api, bool floating);
    void guiDestroy();
    bool guiSetParent(const clap::clap_window_t* window);
    bool guiSetScale(double scale);
    void guiTimer(clap::clap_id id);

private:
    ClapPlugin(const ClapProduct& product, const clap::clap_host_t* host);
    void processRange(const clap::clap_process_t& process, uint32_t from, uint32_t to);
    void queue(uint16_t type, int index, double value);

    const ClapProduct& product;
    const clap::clap_host_t* clapHost;
    // The clap_plugin_t whose address the host keeps as its handle. The instance is heap-allocated
    // in create, so the address stays fixed.
    clap::clap_plugin_t record{};
    // Reset explicitly in the destructor, after the editor has been closed.
    std::unique_ptr<HostedEffect> hosted;
    std::unique_ptr<ClapParameters> parameterList;

    // Filled in init; each stays null when the host lacks that extension.
    const clap::clap_host_params_t* hostParams = nullptr;
    const clap::clap_host_state_t* hostState = nullptr;
    const clap::clap_host_latency_t* hostLatency = nullptr;
    const clap::clap_host_timer_support_t* hostTimers = nullptr;
    const clap::clap_host_gui_t* hostGui = nullptr;
    const clap::clap_host_preset_load_t* hostPresetLoad = nullptr;

    double sampleRate = 44100.0;
    uint32_t maxFrames = 1024;
    bool active = false;
    // The latency last given to the host; activate compares against it to decide whether to report
    // a change.
    uint32_t reportedLatency = 0;
    // Zero input samples, maxFrames long, used when no input channel is provided.
    std::vector<float> silence32;
    std::vector<double> silence64;

    // Written by the editor thread through queue and read in process or flush.
    ClapEventQueue edits;
    // These flags may be set from any thread and are consumed only in onMainThread.
    std::atomic<bool> valuesChanged{false};
    std::atomic<bool> stateChanged{false};
    std::atomic<bool> restartWanted{false};

    bool editorCreated = false;
    // CLAP_INVALID_ID when no timer is registered; guiTimer compares against it.
    clap::clap_id idleTimer = clap::CLAP_INVALID_ID;
};

}  // namespace velda::formats::clap_format
