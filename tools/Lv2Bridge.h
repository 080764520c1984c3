// An LV2 plug-in (a bundle folder) hosted through lilv and presented as a VST 2.4 record:
// control input ports are the parameters (normalised over the port's range), presets are the
// programs, the state (port values and the plug-in's own properties, as lilv writes it in Turtle)
// is the chunk, and an X11 UI is the editor.
#pragma once
#include <lilv/lilv.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/DynamicLibrary.h"
#include "tools/FormatBridge.h"

namespace velda::tool {

// URIs to numbers for one bridge; any thread.
class Lv2UridMap {
public:
    Lv2UridMap();
    LV2_URID map(const char* uri);
    const char* unmap(LV2_URID urid);
    LV2_URID_Map mapFeature{};
    LV2_URID_Unmap unmapFeature{};

private:
    std::mutex lock;
    std::map<std::string, LV2_URID> ids;
    std::vector<std::unique_ptr<std::string>> uris;
};

class Lv2Bridge : public FormatBridge {
public:
    static std::unique_ptr<FormatBridge> open(const std::string& path, vst::audioMasterCallback host,
                                              std::string& error);
    ~Lv2Bridge() override;
    vst::AEffect* effect() override { return &record; }
    const char* formatName() const override { return "LV2"; }

private:
    struct Parameter {
        uint32_t port;
        std::string name;
        float minimum, maximum, defaultValue;
        bool toggled, integer;
        std::vector<std::pair<float, std::string>> scalePoints;
    };

    Lv2Bridge() = default;
    bool load(const std::string& path, std::string& error);
    bool instantiate(double rate);
    void freeInstance();
    void connectScratch();
    void resetAtoms();
    void readLatency();
    vst::VstIntPtr dispatch(int opcode, int index, vst::VstIntPtr value, void* ptr, float opt);
    vst::VstIntPtr callHost(int opcode, int index, vst::VstIntPtr value, void* ptr, float opt);
    void process(float** inputs, float** outputs, int frames);
    float normalised(int index) const;
    void setNormalised(int index, float value);
    std::string display(int index) const;

    // Lv2BridgeState.cpp: chunks and presets.
    void findPresets();
    int getChunk(void** data);
    int setChunk(const void* data, vst::VstIntPtr size);
    bool loadPreset(int index);
    void restore(const LilvState* state);
    static const void* portValue(const char* symbol, void* self, uint32_t* size, uint32_t* type);
    static void setPortValue(const char* symbol, void* self, const void* value, uint32_t size, uint32_t type);

    // Lv2BridgeEditor.cpp: the X11 UI.
    void findUi();
    bool openEditor(void* parent);
    void idleEditor();
    void closeEditor();
    static void writeFromUi(LV2UI_Controller self, uint32_t port, uint32_t size, uint32_t format, const void* buffer);
    static int resizeFromUi(LV2UI_Feature_Handle self, int width, int height);
    static void touchFromUi(LV2UI_Feature_Handle self, uint32_t port, bool grabbed);

    static vst::VstIntPtr dispatcher(vst::AEffect* e, vst::VstInt32 opcode, vst::VstInt32 index, vst::VstIntPtr value,
                                     void* ptr, float opt);
    static void processReplacing(vst::AEffect* e, float** inputs, float** outputs, vst::VstInt32 frames);
    static void setParameter(vst::AEffect* e, vst::VstInt32 index, float value);
    static float getParameter(vst::AEffect* e, vst::VstInt32 index);

    vst::AEffect record{};
    vst::audioMasterCallback host = nullptr;
    Lv2UridMap urids;
    LilvWorld* world = nullptr;
    const LilvPlugin* lv2Plugin = nullptr;
    LilvInstance* lv2Instance = nullptr;
    std::string bundlePath;
    double sampleRate = 44100.0;
    int32_t maxBlock = 8192;
    bool active = false;

    std::vector<float> portValues;  // one per port; control ports point here
    std::vector<Parameter> parameters;
    std::vector<uint32_t> audioInputs, audioOutputs;
    int latencyPort = -1;
    std::vector<std::vector<float>> scratch;  // per port of another kind: audio, CV, atom
    std::vector<uint32_t> scratchOutputs;
    LV2_URID sequenceType = 0;
    std::vector<float> silence, discard;

    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature{}, unmapFeature{}, optionsFeature{}, boundedFeature{};
    std::vector<const LV2_Feature*> features;

    std::vector<std::string> presetUris, presetNames;
    int currentPreset = 0;
    std::string chunk;
    double stateValue = 0.0;  // the port value lilv is reading

    // The editor.
    LilvUIs* uiList = nullptr;  // owns `ui`
    const LilvUI* ui = nullptr;
    std::string uiUri, uiBinaryPath;
    std::unique_ptr<DynamicLibrary> uiLibrary;
    LV2UI_Handle uiHandle = nullptr;
    const LV2UI_Descriptor* uiDescriptor = nullptr;
    const LV2UI_Idle_Interface* uiIdle = nullptr;
    LV2UI_Resize resizeData{};
    LV2UI_Touch touchData{};
    vst::ERect editorRect{};
    std::vector<float> uiPortValues;  // as the UI last heard them
    float editorScale = 0.0f;         // the host's display scale, given to the next UI (ui:scaleFactor)
    std::vector<LV2_Options_Option> uiOptions;
};

}  // namespace velda::tool
