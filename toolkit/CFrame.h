// The top view: owns the pixel buffer and the platform window, routes input to its views, keeps the
// focus view and redraws dirty views at idle. Views live in logical pixels; the buffer and the window
// hold `scale` pixels for each (window input is divided by the scale before it reaches a view).
#pragma once
#include <memory>
#include <vector>

#include "platform/PlatformWindow.h"
#include "toolkit/CViewContainer.h"
#include "toolkit/VSTGUIEditorInterface.h"

namespace velda::gui {

class CFrame : public CViewContainer, public platform::WindowEvents {
public:
    CFrame(const CRect& size, VSTGUIEditorInterface* editor);
    // Opens at once inside `systemWindow`.
    CFrame(const CRect& size, void* systemWindow, VSTGUIEditorInterface* editor);
    ~CFrame() override;

    // parent: the host's window or an OffscreenParent; null opens without any window (tests).
    bool open(void* parent);
    // Removes and releases every view, closes the window and drops the caller's reference.
    void close();
    bool isOpen() const { return window != nullptr; }

    // Buffer pixels per logical pixel, 1 to 4; the window and buffer follow, everything is redrawn.
    void setScale(double scale);
    double getScale() const { return scale; }
    // The size of the buffer and the window in pixels: the logical size times the scale, rounded.
    int32_t getPixelWidth() const { return pixelWidth; }
    int32_t getPixelHeight() const { return pixelHeight; }

    VSTGUIEditorInterface* getEditor() const { return editor; }
    platform::PlatformWindow* getPlatformWindow() const { return window.get(); }

    void setFocusView(CView* view);
    CView* getFocusView() const { return focusView; }
    // A view that receives all mouse input until it is released (drawn pop-up menus).
    void setModalView(CView* view);
    CView* getModalView() const { return modalView; }

    // Input processing and the redraw of everything invalidated or dirty since the last idle.
    void idle();
    void invalidateArea(const CRect& frameRect);
    // Redraws `area` (or everything) now.
    void redraw(const CRect* area = nullptr);

    bool getCurrentMouseLocation(CPoint& where) const;
    CButtonState getCurrentMouseButtons() const;

    int32_t onKeyDown(KeyCode& key) override;
    int32_t onKeyUp(KeyCode& key) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;

    bool isFrame() const override { return true; }
    bool isTypeOf(const char* name) const override;
    void setViewSize(const CRect& rect, bool invalidate = true) override;

    // The frame's pixels, 4 bytes (R, G, B, A) a pixel, row after row.
    const uint8_t* getPixels() const { return pixels.data(); }
    int32_t getPixelStride() const { return pixelWidth * 4; }
    // Buffer pixel (x, y) as 0xAABBGGRR.
    uint32_t getPixel(int32_t x, int32_t y) const;

    // Called by views leaving the frame.
    void viewRemoved(CView* view);

    // platform::WindowEvents
    void platformMouseDown(double x, double y, uint32_t buttons) override;
    void platformMouseUp(double x, double y, uint32_t buttons) override;
    void platformMouseMoved(double x, double y, uint32_t buttons) override;
    void platformMouseExited() override;
    bool platformWheel(double x, double y, float distance, uint32_t buttons) override;
    bool platformKeyDown(const platform::KeyStroke& key) override;
    bool platformKeyUp(const platform::KeyStroke& key) override;
    void platformRedraw(const platform::PixelRect& area) override;

private:
    void allocatePixels();
    void updateHover(const CPoint& where, const CButtonState& buttons);
    void present(const CRect& area);
    void presentPixels(const platform::PixelRect& area);

    VSTGUIEditorInterface* editor;
    std::unique_ptr<platform::PlatformWindow> window;
    std::vector<uint8_t> pixels;
    double scale = 1.0;
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;
    std::vector<CRect> invalidAreas;
    CView* focusView = nullptr;
    CView* modalView = nullptr;
    CView* hoverView = nullptr;
    bool modalHasMouse = false;
    bool inIdle = false;
    // The window's mouse position in logical pixels becomes the last mouse, with the buttons held
    // afterwards; the caller ends the event with forget().
    CPoint enterMouseEvent(double x, double y, uint32_t heldButtons);
    CPoint lastMouse{-1, -1};
    CButtonState lastButtons = 0;
};

}  // namespace velda::gui
