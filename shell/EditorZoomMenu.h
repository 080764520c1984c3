// The zoom menu that a right click on the editor's background opens.
#pragma once
#include <functional>

#include "toolkit/CControlListener.h"
#include "toolkit/CPoint.h"

namespace velda::gui {
class CFrame;
class COptionMenu;
}  // namespace velda::gui

namespace velda {

class EditorZoomMenu : public gui::CControlListener {
public:
    // chosen: the zoom picked from zoomChoices() (0 for automatic).
    explicit EditorZoomMenu(std::function<void(double)> chosen);
    ~EditorZoomMenu() override;
    EditorZoomMenu(const EditorZoomMenu&) = delete;
    EditorZoomMenu& operator=(const EditorZoomMenu&) = delete;

    // Opens at `where` (frame coordinates) with `current` checked.
    void popup(gui::CFrame& frame, const gui::CPoint& where, double current);
    void valueChanged(gui::CControl* control) override;

private:
    std::function<void(double)> chosen;
    gui::COptionMenu* menu = nullptr;  // one reference held here; in the frame while it is shown
};

}  // namespace velda
