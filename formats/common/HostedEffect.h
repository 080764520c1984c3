// One product effect as every further plug-in format drives it: created through the product's
// factory and spoken to through the same operations the VST 2.4 dispatcher uses, so each format
// hears exactly what a VST 2.4 host hears. What the effect asks of its host reaches the format's
// EffectHost, which answers in the format's own terms.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/vst2.h"

namespace velda::formats {

// The host side as the effect sees it; each format adapter implements what it can answer.
class EffectHost {
public:
    virtual ~EffectHost() = default;
    // A host-visible parameter moved in the editor (between beginEdit and endEdit).
    virtual void parameterEdited(int index, float value) {}
    virtual void beginEdit(int index) {}
    virtual void endEdit(int index) {}
    // Latency or I/O changed (reported after a sample-rate change).
    virtual void latencyChanged() {}
    // Program names or parameter texts changed.
    virtual void displayChanged() {}
    // The editor's new size in pixels (its scale changed): true when the host's window follows.
    virtual bool resizeEditor(int width, int height) { return false; }
    virtual double hostSampleRate() const { return 0.0; }
    virtual int hostBlockSize() const { return 0; }
};

// A host-visible parameter as the formats publish it: derived from the effect's own answers.
struct ParameterInfo {
    int index = 0;
    std::string name;   // the effect's name with outer blanks removed
    std::string label;  // unit text, outer blanks removed
    int stepCount = 0;  // 0: continuous; n: n + 1 values, step k at k / n
    bool isSwitch = false;
    float defaultValue = 0.0f;  // the value at creation (program 0)

    // A spare: stored in programs, named "-" or nothing, drives nothing; hosts are not shown it.
    bool isSpare() const { return name.empty() || name == "-"; }
    // The name hosts list (spares as "Spare <index>" where the format must list every index).
    std::string listedName() const { return isSpare() ? "Spare " + std::to_string(index) : name; }
};

class HostedEffect {
public:
    // Creates the product's effect (null when it cannot be created); it starts suspended.
    static std::unique_ptr<HostedEffect> create(EffectHost& host);
    ~HostedEffect();  // effClose
    HostedEffect(const HostedEffect&) = delete;
    HostedEffect& operator=(const HostedEffect&) = delete;

    vst::AEffect* record() const { return effect; }
    vst::VstIntPtr dispatch(int opcode, int index = 0, vst::VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);

    // Identity.
    std::string effectName();
    std::string vendorString();
    std::string productString();
    int32_t vendorVersion();
    int32_t uniqueId() const { return effect->uniqueID; }
    int category();  // VstPlugCategory

    // Parameters (host-visible indices 0 to parameterCount() - 1).
    int parameterCount() const { return effect->numParams; }
    const std::vector<ParameterInfo>& parameters() const { return parameterTable; }
    std::string parameterName(int index);
    std::string parameterLabel(int index);
    std::string parameterDisplay(int index);
    float getParameter(int index);
    void setParameter(int index, float value);
    // The display the VST 2.4 face would show for `value`, without touching this effect: a
    // second instance of the product, made on first use, is given this one's values and asked.
    std::string displayForValue(int index, float value);
    // Typed text to a value through the effect's effString2Parameter, on that second instance;
    // false when the text is not taken.
    bool valueFromText(int index, const char* text, float& value);

    // Programs: the product's program table (more than the VST 2.4 face's numPrograms).
    int programCount();
    std::string programName(int index);
    int currentProgram();
    void selectProgram(int index);

    // State chunk (the whole program table).
    std::vector<uint8_t> getState();
    bool setState(const uint8_t* data, size_t size);

    // Processing setup; the host never overlaps these with processing.
    void setSampleRate(double rate);
    void setBlockSize(int frames);
    void resume();
    void suspend();
    bool isResumed() const { return resumed; }
    int latency() const { return effect->initialDelay; }
    void processFloat(float** inputs, float** outputs, int frames);
    void processDouble(double** inputs, double** outputs, int frames);

    // Editor: `parent` is the host's window (an X11 Window id or an HWND).
    bool hasEditor() const { return (effect->flags & vst::effFlagsHasEditor) != 0; }
    bool editorSize(int& width, int& height);  // in pixels, at the editor's scale
    // The host's display scale, given to the editor as the VST 2.4 vendor opcode gives it (1 to 2,
    // 0 forgets it); the user's zoom choice still wins. False when the editor does not take it.
    bool setEditorScale(double scale);
    bool openEditor(void* parent);
    void idleEditor();
    void closeEditor();
    bool isEditorOpen() const { return editorOpen; }

    EffectHost& host() { return hostSide; }

private:
    explicit HostedEffect(EffectHost& host) : hostSide(host) {}
    static vst::VstIntPtr callback(vst::AEffect* effect, vst::VstInt32 opcode, vst::VstInt32 index,
                                   vst::VstIntPtr value, void* ptr, float opt);
    vst::VstIntPtr answer(vst::VstInt32 opcode, vst::VstInt32 index, vst::VstIntPtr value, void* ptr, float opt);
    std::string text(int opcode, int index, size_t size);
    void readParameterTable();

    EffectHost& hostSide;
    vst::AEffect* effect = nullptr;
    double sampleRate = 44100.0;
    int blockSize = 1024;
    bool resumed = false;
    bool editorOpen = false;
    std::vector<ParameterInfo> parameterTable;
    std::unique_ptr<EffectHost> textHost;
    std::unique_ptr<HostedEffect> textEffect;
    HostedEffect* textTwin();
};

}  // namespace velda::formats
