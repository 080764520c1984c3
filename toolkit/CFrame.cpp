/*
 * The top view, which owns an RGBA buffer of the logical size times scale and the platform window
 * that shows it. Window events come in through the platform* methods, are divided by the scale in
 * enterMouseEvent and go to the modal view first, then to the focus view or the children.
 * invalidateArea only records rectangles; idle redraws them into the buffer and presents the
 * changed pixels. remember/forget pairs around events and idle keep the frame alive if a handler
 * closes it.
 */
#include "toolkit/CFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "toolkit/CDrawContext.h"

namespace velda::gui {

// The frame is its own parentFrame. The editor's scale is clamped to 1 to 4, and the buffer exists
// before any window opens.
CFrame::CFrame(const CRect& r, VSTGUIEditorInterface* e) : CViewContainer(r), editor(e)
{
    parentFrame = this;
    if (editor) scale = std::clamp(editor->getEditorScale(), 1.0, 4.0);
    allocatePixels();
}

CFrame::CFrame(const CRect& r, void* systemWindow, VSTGUIEditorInterface* e) : CFrame(r, e) { open(systemWindow); }

CFrame::~CFrame()
{
    // The pointers are cleared first so that views leaving during removeAll find nothing in
    // viewRemoved and get no looseFocus while the frame is being destroyed.
    focusView = nullptr;
    modalView = nullptr;
    hoverView = nullptr;
    removeAll(true);
    window.reset();
}

void CFrame::allocatePixels()
{
    // Negative sizes count as 0. For example, 300 × 200 at scale 1.5 gives 450 × 300 pixels.
    pixelWidth = int32_t(std::lround(std::max(0.0, size.width()) * scale));
    pixelHeight = int32_t(std::lround(std::max(0.0, size.height()) * scale));
    const size_t w = size_t(pixelWidth), h = size_t(pixelHeight);
    // The buffer starts zeroed with every fourth byte, the alpha, set to 255, which is opaque
    // black.
    pixels.assign(w * h * 4, 0);
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
}

bool CFrame::open(void* parent)
{
    // Opening an already open frame succeeds without a second window.
    if (window) return true;
    // The frame is passed as the window's event receiver. When creation fails, the buffer stays
    // usable without a window.
    window = platform::PlatformWindow::create(parent, pixelWidth, pixelHeight, *this);
    if (!window) return false;
    // The whole frame is queued so the next idle fills the new window.
    invalidateArea(CRect(0, 0, size.width(), size.height()));
    return true;
}

void CFrame::close()
{
    // Unlike the destructor, this ends the focus through setFocusView, so the focus view gets
    // looseFocus.
    setFocusView(nullptr);
    modalView = nullptr;
    hoverView = nullptr;
    removeAll(true);
    window.reset();
    forget();
}

void CFrame::setViewSize(const CRect& rect, bool invalidate)
{
    // The view's own invalidation is skipped because the buffer is reallocated first; the whole
    // frame is invalidated afterwards.
    CView::setViewSize(rect, false);
    allocatePixels();
    if (window) window->resize(pixelWidth, pixelHeight);
    if (invalidate) invalidateArea(CRect(0, 0, size.width(), size.height()));
}

void CFrame::setScale(double s)
{
    // A scale equal to the current one, after clamping, changes nothing.
    s = std::clamp(s, 1.0, 4.0);
    if (s == scale) return;
    scale = s;
    // A text entry or menu sits at the old pixel positions: end it first.
    setFocusView(nullptr);
    allocatePixels();
    if (window) window->resize(pixelWidth, pixelHeight);
    invalidateArea(CRect(0, 0, size.width(), size.height()));
}

bool CFrame::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CFrame") == 0 || CViewContainer::isTypeOf(name);
}

void CFrame::setFocusView(CView* view)
{
    if (view == focusView) return;
    CView* old = focusView;
    focusView = view;
    // looseFocus may set a different focus view itself. takeFocus is therefore called only if the
    // requested view is still the focus.
    if (old) old->looseFocus();
    if (focusView == view && view) view->takeFocus();
}

void CFrame::setModalView(CView* view)
{
    // Any press counted for an earlier modal view is forgotten, so its release is not sent to the
    // new one.
    modalView = view;
    modalHasMouse = false;
}

void CFrame::viewRemoved(CView* view)
{
    if (focusView == view) {
        focusView = nullptr;
        // The pointer is cleared before looseFocus so the view no longer counts as focused during
        // the call.
        view->looseFocus();
    }
    if (modalView == view) modalView = nullptr;
    if (hoverView == view) hoverView = nullptr;
}

void CFrame::invalidateArea(const CRect& r)
{
    CRect area = r;
    // Areas are clipped to the frame, and empty ones are dropped.
    area.bound(CRect(0, 0, size.width(), size.height()));
    if (area.isEmpty()) return;
    // An area overlapping a queued one is merged into the first such rectangle. Past 16
    // rectangles, the whole list collapses to their bounding box to keep redraws few.
    for (CRect& existing : invalidAreas)
        if (existing.rectOverlap(area)) {
            existing.unite(area);
            return;
        }
    invalidAreas.push_back(area);
    if (invalidAreas.size() > 16) {
        CRect all;
        for (const CRect& a : invalidAreas) all.unite(a);
        invalidAreas.assign(1, all);
    }
}

void CFrame::idle()
{
    // This guard stops a nested idle, for example one reached from pumpEvents, from redrawing
    // halfway through.
    if (inIdle) return;
    inIdle = true;
    // The reference keeps the frame alive if an event handled in pumpEvents closes it.
    remember();
    if (window) window->pumpEvents();
    collectDirtyViews();
    if (!invalidAreas.empty()) {
        std::vector<CRect> areas;
        // Swapping out the list means areas invalidated while drawing are kept for the next idle
        // instead of changing the vector being walked.
        areas.swap(invalidAreas);
        for (const CRect& area : areas) redraw(&area);
    }
    inIdle = false;
    forget();
}

void CFrame::redraw(const CRect* area)
{
    const CRect all(0, 0, size.width(), size.height());
    CRect r = area ? CRect(*area).bound(all) : all;
    if (r.isEmpty()) return;
    // The context draws into the frame's buffer at the current scale and is clipped to the area.
    CDrawContext context(pixels.data(), pixelWidth, pixelHeight, getPixelStride(), scale);
    context.setClipRect(r);
    if (!background) {
        // Without a picture the frame shows black.
        context.setFillColor(backgroundColor.alpha ? backgroundColor : kBlackCColor);
        context.drawRect(r, kDrawFilled);
    }
    // The frame's children live in frame coordinates: draw them as a container at the origin.
    const CRect saved = size;
    // size is restored right after the children are drawn, so callers never see the origin-based
    // rectangle.
    size = all;
    CViewContainer::drawRect(&context, r);
    size = saved;
    present(r);
}

void CFrame::present(const CRect& area)
{
    // Flooring and ceiling cover partly touched pixels. For example, 10..21 at scale 1.5 gives
    // pixels 15..32, capped at the buffer size.
    presentPixels({int32_t(std::floor(area.left * scale)), int32_t(std::floor(area.top * scale)),
                   std::min(pixelWidth, int32_t(std::ceil(area.right * scale))),
                   std::min(pixelHeight, int32_t(std::ceil(area.bottom * scale)))});
}

void CFrame::presentPixels(const platform::PixelRect& area)
{
    // Without a window, the buffer is only drawn into.
    if (window) window->present(pixels.data(), getPixelStride(), area);
}

uint32_t CFrame::getPixel(int32_t x, int32_t y) const
{
    // Points outside the buffer read as 0.
    if (x < 0 || y < 0 || x >= pixelWidth || y >= pixelHeight) return 0;
    const uint8_t* p = &pixels[size_t(y) * getPixelStride() + size_t(x) * 4];
    // Byte 0 (R) ends up lowest, giving 0xAABBGGRR.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool CFrame::getCurrentMouseLocation(CPoint& where) const
{
    double x = 0, y = 0;
    uint32_t buttons = 0;
    // The window's live state is preferred. Otherwise the last event position is used, where x =
    // -1 means the mouse has left.
    if (window && window->mouseState(x, y, buttons)) {
        where(x / scale, y / scale);
        return true;
    }
    where = lastMouse;
    return lastMouse.x >= 0;
}

CButtonState CFrame::getCurrentMouseButtons() const
{
    double x = 0, y = 0;
    uint32_t buttons = 0;
    if (window && window->mouseState(x, y, buttons)) return CButtonState(buttons);
    return lastButtons;
}

int32_t CFrame::onKeyDown(KeyCode& key)
{
    // A modal view takes every key. Otherwise the focus view gets it, and -1 means nobody used it.
    if (modalView) return modalView->onKeyDown(key);
    if (focusView) return focusView->onKeyDown(key);
    return -1;
}

int32_t CFrame::onKeyUp(KeyCode& key)
{
    if (modalView) return modalView->onKeyUp(key);
    if (focusView) return focusView->onKeyUp(key);
    return -1;
}

bool CFrame::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons)
{
    if (modalView) return modalView->onWheel(where, distance, buttons);
    // The focus view gets the wheel first, and the children under the point get it next.
    if (focusView && focusView->onWheel(where, distance, buttons)) return true;
    return CViewContainer::onWheel(where, distance, buttons);
}

// The frame's children are in frame coordinates, so the frame passes points on unchanged.
CMouseEventResult CFrame::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // The modal view gets a copy, so the caller's point is not changed. Only a fully handled press
    // earns it the matching release.
    if (modalView) {
        CPoint p = where;
        const CMouseEventResult result = modalView->onMouseDown(p, buttons);
        modalHasMouse = result == kMouseEventHandled;
        return result;
    }
    // A click elsewhere ends a text entry.
    if (focusView && !focusView->getFrameRect().pointInside(where)) setFocusView(nullptr);
    const CRect saved = size;
    // The children's rectangles are in frame coordinates, so the container is moved to the origin
    // for the hit test.
    size.moveTo(0, 0);
    CMouseEventResult result = CViewContainer::onMouseDown(where, buttons);
    size = saved;
    // A click no view took goes to the editor's background handler.
    if ((result == kMouseEventNotHandled || result == kMouseEventNotImplemented) && editor &&
        editor->onBackgroundMouseDown(where, uint32_t(buttons)))
        result = kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    return result;
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    if (modalView) {
        // A release whose press the modal view did not keep is not delivered.
        if (!modalHasMouse) return kMouseEventNotHandled;
        modalHasMouse = false;
        CPoint p = where;
        return modalView->onMouseUp(p, buttons);
    }
    const CRect saved = size;
    size.moveTo(0, 0);
    const CMouseEventResult result = CViewContainer::onMouseUp(where, buttons);
    size = saved;
    return result;
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (modalView) {
        CPoint p = where;
        return modalView->onMouseMoved(p, buttons);
    }
    const CRect saved = size;
    size.moveTo(0, 0);
    const CMouseEventResult result = CViewContainer::onMouseMoved(where, buttons);
    size = saved;
    return result;
}

void CFrame::updateHover(const CPoint& where, const CButtonState& buttons)
{
    CView* now = nullptr;
    // The hover does not change while a modal view or a press owns the mouse, and a position of -1
    // (mouse outside) clears it.
    if (!modalView && !mouseDownView && where.x >= 0) {
        const CRect saved = size;
        size.moveTo(0, 0);
        now = getViewAt(where, true);
        size = saved;
        // Views with the mouse disabled never become the hover view.
        if (now && !now->getMouseEnabled()) now = nullptr;
    }
    if (now == hoverView) return;
    if (hoverView) {
        CPoint p = where;
        // The exit and enter calls get view-local points, while where stays in frame coordinates.
        hoverView->frameToLocal(p);
        hoverView->onMouseExited(p, buttons);
    }
    hoverView = now;
    if (hoverView) {
        CPoint p = where;
        hoverView->frameToLocal(p);
        hoverView->onMouseEntered(p, buttons);
    }
}

CPoint CFrame::enterMouseEvent(double x, double y, uint32_t heldButtons)
{
    remember();
    // lastMouse holds logical pixels; enterMouseEvent's caller releases the reference taken here.
    lastMouse(x / scale, y / scale);
    lastButtons = CButtonState(heldButtons);
    return lastMouse;
}

void CFrame::platformMouseDown(double x, double y, uint32_t buttons)
{
    CPoint where = enterMouseEvent(x, y, buttons);
    updateHover(lastMouse, lastButtons);
    const CMouseEventResult result = onMouseDown(where, CButtonState(buttons));
    // The mouse is captured only when the view asked for moves and the release.
    if (window && result == kMouseEventHandled) window->captureMouse(true);
    forget();
}

void CFrame::platformMouseUp(double x, double y, uint32_t buttons)
{
    // lastButtons drops the mouse buttons, since none are held after the release, but onMouseUp
    // still gets the full set to tell which one was released.
    CPoint where = enterMouseEvent(x, y, buttons & ~uint32_t(kButtonMask));
    onMouseUp(where, CButtonState(buttons));
    if (window) window->captureMouse(false);
    updateHover(lastMouse, lastButtons);
    forget();
}

void CFrame::platformMouseMoved(double x, double y, uint32_t buttons)
{
    CPoint where = enterMouseEvent(x, y, buttons);
    updateHover(lastMouse, lastButtons);
    onMouseMoved(where, CButtonState(buttons));
    forget();
}

void CFrame::platformMouseExited()
{
    // x = -1 marks the mouse as outside: the hover clears, and getCurrentMouseLocation reports
    // false until the next event.
    lastMouse(-1, -1);
    updateHover(lastMouse, 0);
}

bool CFrame::platformWheel(double x, double y, float distance, uint32_t buttons)
{
    // The wheel only records the position; hover is not updated.
    x /= scale;
    y /= scale;
    lastMouse(x, y);
    return onWheel(CPoint(x, y), distance, CButtonState(buttons));
}

bool CFrame::platformKeyDown(const platform::KeyStroke& key)
{
    KeyCode code{key.character, key.virt, key.modifier};
    // Only a positive result counts as handled for the platform.
    return onKeyDown(code) > 0;
}

bool CFrame::platformKeyUp(const platform::KeyStroke& key)
{
    KeyCode code{key.character, key.virt, key.modifier};
    return onKeyUp(code) > 0;
}

// A window repaint copies the existing buffer and draws no views.
void CFrame::platformRedraw(const platform::PixelRect& area) { presentPixels(area); }

}  // namespace velda::gui
