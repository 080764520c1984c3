// One LV2 plug-in instance: the product effect behind LV2 ports, with its state chunk and program
// selection through the state extension. The editor (Lv2Ui) reaches the same effect through
// instance access and hears its edits through an attached listener.
#pragma once
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "formats/common/HostedEffect.h"

namespace velda::formats::lv2 {

// The URI suffixes of the state properties, after the plug-in URI.
constexpr const char* kChunkKeySuffix = "#chunk";      // atom:Chunk, the effect's state chunk
constexpr const char* kProgramKeySuffix = "#program";  // atom:Int, a factory program to select

class Lv2Plugin : public EffectHost {
public:
    static Lv2Plugin* create(const char* pluginUri, double sampleRate, const LV2_Feature* const* features);

    void connectPort(uint32_t port, void* data);
    void activate();
    void deactivate();
    void run(uint32_t frames);

    LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle);
    LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

    HostedEffect& effect() { return *hosted; }
    // The editor's side: told of edits made in the editor, on the editor's thread.
    void attachEditorHost(EffectHost* listener) { editorHost = listener; }

    void parameterEdited(int index, float value) override;
    void beginEdit(int index) override;
    void endEdit(int index) override;
    bool resizeEditor(int width, int height) override;
    double hostSampleRate() const override { return sampleRate; }

private:
    Lv2Plugin() = default;
    void applyControls();

    std::unique_ptr<HostedEffect> hosted;
    double sampleRate = 44100.0;
    float* audio[4] = {};
    float* latencyOut = nullptr;
    std::vector<const float*> controls;
    std::vector<float> lastControls;  // the port values of the previous run
    LV2_URID chunkKey = 0, programKey = 0, atomChunk = 0, atomInt = 0;
    EffectHost* editorHost = nullptr;
};

}  // namespace velda::formats::lv2
