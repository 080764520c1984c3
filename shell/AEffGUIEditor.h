// The editor base that binds the host's editor opcodes to a toolkit frame: rectangle, idle pacing,
// keys, wheel, the library-wide knob mode and the route of control values to the effect.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "shell/AEffEditor.h"
#include "toolkit/CFrame.h"
#include "toolkit/VSTGUIEditorInterface.h"

namespace velda {
class EditorZoomMenu;
}

class AEffGUIEditor : public AEffEditor, public velda::gui::VSTGUIEditorInterface {
public:
    explicit AEffGUIEditor(AudioEffect* effect);
    ~AEffGUIEditor() override;

    bool getRect(vst::ERect** rect) override;
    bool open(void* window) override;
    void close() override;
    void idle() override;
    bool onKeyDown(vst::VstKeyCode& key) override;
    bool onKeyUp(vst::VstKeyCode& key) override;
    bool onWheel(float distance) override;
    bool setKnobMode(int mode) override;
    void setParameter(int index, float value) override;
    virtual void draw(vst::ERect* area);

    // VSTGUIEditorInterface
    void doIdleStuff() override;
    int32_t getKnobMode() const override;
    void beginEdit(int32_t index) override;
    void endEdit(int32_t index) override;
    bool beforeSizeChange(const velda::gui::CRect&, const velda::gui::CRect&) override { return true; }
    velda::gui::CFrame* getFrame() const override { return frame; }

    // Scale: buffer pixels per logical pixel. The user's zoom choice wins over the host's scale,
    // which wins over the desktop's. The editor resizes and tells the host when the result changes.
    // The host's scale (the VST 2.4 vendor opcode, or a format adapter): 1 to 2, 0 forgets it.
    bool setHostScale(double scale) override;
    double getHostScale() const { return hostScale; }
    // The user's zoom (0: automatic), stored for every product; applied at the next idle.
    void setUserZoom(double zoom);
    double getEditorScale() const override;
    bool onBackgroundMouseDown(const velda::gui::CPoint& where, uint32_t buttons) override;

    // The knob mode shared by every editor of the library.
    static void setLibraryKnobMode(int32_t mode) { libraryKnobMode = mode; }
    static int32_t getLibraryKnobMode() { return libraryKnobMode; }

protected:
    // A control moved: host-visible parameters (below the effect's parameter count) go through
    // setParameterAutomated so the host records them; hidden ones through setParameter only.
    void sendParameter(int32_t index, float value);
    // The host learns the editor's new size in pixels (VST 2.4: audioMasterSizeWindow).
    virtual void requestHostResize(int32_t width, int32_t height);

    vst::ERect rect{};  // logical
    uint32_t lastTicks = 0;
    bool inIdleStuff = false;

private:
    void followScale();
    vst::ERect rectAt(double scale) const;

    static int32_t libraryKnobMode;
    bool ownsUiThread = false;
    double hostScale = 0.0;
    double desktopScale = 1.0;
    double userZoom = 0.0;
    vst::ERect scaledRect{};
    int32_t reportedWidth = 0, reportedHeight = 0;  // the size the host was last given
    std::unique_ptr<velda::EditorZoomMenu> zoomMenu;
    // Host gestures are told only for indices the host knows, each begin matched by one end.
    bool isHostIndex(int32_t index) const;
    void endOpenGestures();

    std::vector<uint16_t> gestureDepth;  // per host index: begins not yet ended
};
