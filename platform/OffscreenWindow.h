// The window-less back-end: input from an OffscreenParent's event ring, pixels into its buffer.
// Without a record (null parent) it only keeps the mouse state: the toolkit's tests drive the frame.
#pragma once

#include "platform/OffscreenParent.h"
#include "platform/PlatformWindow.h"

namespace velda::platform {

class OffscreenWindow : public PlatformWindow {
public:
    OffscreenWindow(VeldaOffscreenParent* parent, int32_t width, int32_t height, WindowEvents& events);
    ~OffscreenWindow() override;

    void present(const uint8_t* rgba, int32_t stride, const PixelRect& area) override;
    void pumpEvents() override;
    bool mouseState(double& x, double& y, uint32_t& buttons) override;
    // The record's answer when the host wrote one; otherwise the toolkit draws its dialog.
    std::unique_ptr<FileChoice> startFileChoice(const FileDialogRequest& request) override;
    void resize(int32_t width, int32_t height) override;
    void* nativeHandle() const override { return parent; }

private:
    VeldaOffscreenParent* parent;
    int32_t width;
    int32_t height;
    WindowEvents& events;
    double mouseX = -1, mouseY = -1;
    uint32_t buttons = 0;
    bool missedPresent = false;  // the host's buffer was too small for a present
};

}  // namespace velda::platform
