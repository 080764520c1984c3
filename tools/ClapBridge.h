// A CLAP plug-in presented to velda as a VST 2.4 effect record. The bridge is the CLAP host: it
// loads the module, creates the first plug-in of its factory and answers the host extensions;
// what the plug-in reports (gestures, values, latency, display changes) reaches the tool through
// the VST 2.4 host callback. Factory presets that the plug-in lists in its preset-discovery
// factory (inside the plug-in) are the record's programs.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "formats/clap/ClapAbi.h"
#include "tools/FormatBridge.h"

namespace velda::tool {

class DynamicLibrary;

struct ClapPreset {
    std::string name;
    uint32_t kind;
    std::string location;  // empty: none
    bool hasLocation;
    std::string loadKey;
};

class ClapBridge : public FormatBridge {
public:
    static std::unique_ptr<FormatBridge> open(const std::string& path, vst::audioMasterCallback host,
                                              std::string& error);
    ~ClapBridge() override;

    vst::AEffect* effect() override { return &record; }
    const char* formatName() const override { return "CLAP"; }

    // What the checks of velda validate for CLAP ask beyond the record (ValidateClap*.cpp).
    const clap::clap_plugin_t* plugin() const { return instance; }
    const clap::clap_plugin_descriptor_t* descriptor() const { return instance ? instance->desc : nullptr; }
    const clap::clap_plugin_entry_t* entry() const { return entryPoint; }
    const clap::clap_plugin_params_t* params() const { return paramsExt; }
    const clap::clap_plugin_state_t* state() const { return stateExt; }
    const clap::clap_plugin_gui_t* gui() const { return guiExt; }
    clap::clap_id parameterId(int index) const;
    // A parameter value for the next process call at `time` (sample-accurate automation).
    void queueParameter(int index, double value, uint32_t time);
    // The transport the next process calls see: null for none.
    void setTransport(const clap::clap_event_transport_t* transport);
    int restartRequests() const { return restarts.load(); }
    int latencyChanges() const { return latencyChangeCount.load(); }
    static ClapBridge* of(vst::AEffect* effect);
    // The window-less editor parent of velda is our own protocol: only our plug-ins take it.
    bool takesOffscreenParent() const { return pluginId.rfind("com.velda-acoustics.", 0) == 0; }

private:
    ClapBridge() = default;
    bool load(const std::string& path, vst::audioMasterCallback host, std::string& error);
    void fillRecord();
    void findPresets();
    vst::VstIntPtr dispatch(vst::VstInt32 opcode, vst::VstInt32 index, vst::VstIntPtr value, void* ptr, float opt);
    vst::VstIntPtr callHost(vst::VstInt32 opcode, vst::VstInt32 index = 0, vst::VstIntPtr value = 0,
                            void* ptr = nullptr, float opt = 0.0f);
    void setParameter(int index, float value);
    float getParameter(int index);
    bool parameterInfo(int index, clap::clap_param_info_t& info) const;
    double toClap(int index, float value) const;
    float fromClap(int index, double value) const;
    std::string parameterText(int index);
    void activate();
    void deactivate();
    void restartIfActive();
    template <typename Sample>
    void process(Sample** inputs, Sample** outputs, int frames);
    template <typename Sample>
    void processPiece(Sample** inputs, Sample** outputs, uint32_t frames);
    void flushParameters();
    void deliver(const clap::clap_event_header_t* event);
    void runMainThreadWork();
    bool editorCreate();
    void editorIdle();

    static vst::VstIntPtr dispatcherEntry(vst::AEffect*, vst::VstInt32, vst::VstInt32, vst::VstIntPtr, void*, float);
    static void processEntry(vst::AEffect*, float**, float**, vst::VstInt32);
    static void processDoubleEntry(vst::AEffect*, double**, double**, vst::VstInt32);
    static void setParameterEntry(vst::AEffect*, vst::VstInt32, float);
    static float getParameterEntry(vst::AEffect*, vst::VstInt32);
    static const void* hostExtension(const clap::clap_host_t* host, const char* id);
    friend struct ClapBridgeHostSide;

    std::unique_ptr<DynamicLibrary> library;
    const clap::clap_plugin_entry_t* entryPoint = nullptr;
    bool entryInitialised = false;
    const clap::clap_plugin_t* instance = nullptr;
    const clap::clap_plugin_params_t* paramsExt = nullptr;
    const clap::clap_plugin_state_t* stateExt = nullptr;
    const clap::clap_plugin_audio_ports_t* portsExt = nullptr;
    const clap::clap_plugin_latency_t* latencyExt = nullptr;
    const clap::clap_plugin_gui_t* guiExt = nullptr;
    const clap::clap_plugin_timer_support_t* timerExt = nullptr;
    const clap::clap_plugin_preset_load_t* presetLoadExt = nullptr;

    clap::clap_host_t hostRecord{};
    vst::AEffect record{};
    vst::audioMasterCallback hostCallback = nullptr;
    std::thread::id mainThread;
    std::string pluginId;
    std::vector<clap::clap_id> ids;  // record index -> parameter id
    std::vector<ClapPreset> presets;
    int currentPreset = 0;

    double sampleRate = 44100.0;
    int maxFrames = 1024;
    bool wantDouble = false;
    bool doubleCapable = false;
    bool active = false;
    std::mutex processing;  // process and flush never overlap
    std::atomic<bool> inProcess{false};
    std::vector<uint8_t> eventStore;                     // queued input events, fixed records
    std::vector<uint32_t> eventOffsets;                  // start of each queued event in eventStore, in time order
    size_t windowBegin = 0, windowEnd = 0;               // the events the running process call sees
    bool inPlaceCapable = false;                         // the main ports are an in-place pair
    std::vector<float> scratch32[2], silence32, sink32;  // input copies, a missing input, a missing output
    std::vector<double> scratch64[2], silence64, sink64;
    // Every port the plug-in declares gets buffers: the first of each side the tool's, the others
    // silence in and a sink out.
    std::vector<uint32_t> portChannels[2];  // [0] inputs, [1] outputs
    std::vector<clap::clap_audio_buffer_t> ports[2];
    std::vector<float*> extra32[2];
    std::vector<double*> extra64[2];
    std::vector<uint8_t> chunk;  // the last saved state, lent to the tool
    const clap::clap_event_transport_t* transport = nullptr;
    std::atomic<bool> callbackRequested{false};
    std::atomic<bool> restartPending{false};
    std::atomic<int> restarts{0};
    std::atomic<int> latencyChangeCount{0};

    bool editorMade = false;
    bool editorOpen = false;
    std::vector<std::pair<clap::clap_id, uint32_t>> timers;  // id, period
    clap::clap_id nextTimer = 1;
};

}  // namespace velda::tool
