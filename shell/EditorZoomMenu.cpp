/*
 * Shows zoomChoices() in one option menu, which is created on first use and moved into whichever
 * frame asks for it. valueChanged reports the picked entry's zoom through the chosen callback.
 */
#include "shell/EditorZoomMenu.h"

#include "shell/EditorZoom.h"
#include "toolkit/CFrame.h"
#include "toolkit/COptionMenu.h"

namespace velda {

EditorZoomMenu::EditorZoomMenu(std::function<void(double)> c) : chosen(std::move(c)) {}

// Takes the menu out of any frame still showing it before releasing the reference held here.
EditorZoomMenu::~EditorZoomMenu()
{
    if (!menu) return;
    if (gui::CFrame* frame = menu->getFrame()) frame->removeView(menu, true);
    menu->forget();
}

void EditorZoomMenu::popup(gui::CFrame& frame, const gui::CPoint& where, double current)
{
    // A menu still in another frame is removed there first, so it is never in two frames.
    if (menu && menu->getFrame() && menu->getFrame() != &frame) menu->getFrame()->removeView(menu, true);
    if (!menu) {
        // An invisible menu control at the click: only its pop-up shows.
        menu = new gui::COptionMenu(gui::CRect(0, 0, 1, 1), this, -1, nullptr, nullptr, gui::kNoDrawStyle);
        for (const ZoomChoice& c : zoomChoices()) menu->addEntry(c.title);
    }
    // A 1x1 rectangle at the click point, so the pop-up opens there.
    menu->setViewSize(gui::CRect(where.x, where.y, where.x + 1, where.y + 1), false);
    menu->setMouseEnabled(false);
    int32_t index = 0;
    for (const ZoomChoice& c : zoomChoices()) {
        // The comparison is exact: a current of 1.25 checks only the 125 % entry, and a zoom not
        // offered checks none.
        menu->checkEntry(index, c.zoom == current);
        ++index;
    }
    if (!frame.isChild(menu)) {
        menu->remember();
        frame.addView(menu);
    }
    menu->popup();
}

void EditorZoomMenu::valueChanged(gui::CControl* control)
{
    if (control != menu) return;
    const int32_t index = menu->getLastResult();
    const auto all = zoomChoices();
    // A result outside the six entries, negative included, calls nothing.
    if (index >= 0 && index < int32_t(all.size()) && chosen) chosen(all[size_t(index)].zoom);
}

}  // namespace velda
