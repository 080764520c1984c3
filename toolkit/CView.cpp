/*
 * Base view behaviour: it holds a reference on its background bitmap and draws it over its
 * rectangle. It answers every input event as unhandled and passes invalidation to the owning frame
 * in frame coordinates. attached and removed set and clear the parent view and frame pointers;
 * until a frame is known, invalidation does nothing. Coordinates reach the frame by adding the
 * top-left corner of each ancestor below the frame.
 */
#include "toolkit/CView.h"

#include <cstring>

#include "toolkit/CBitmap.h"
#include "toolkit/CFrame.h"

namespace velda::gui {

CView::CView(const CRect& r) : size(r) {}

CView::~CView()
{
    // Drops the reference taken in setBackground.
    if (background) background->forget();
}

void CView::draw(CDrawContext* context)
{
    if (background) background->draw(context, size);
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect&) { draw(context); }

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseEntered(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseExited(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
bool CView::onWheel(const CPoint&, const float&, const CButtonState&) { return false; }
// -1 reports the key as not used.
int32_t CView::onKeyDown(KeyCode&) { return -1; }
int32_t CView::onKeyUp(KeyCode&) { return -1; }

void CView::invalid() { invalidRect(size); }

void CView::invalidRect(const CRect& rect)
{
    // A view with no frame yet has nothing to notify, so the request is dropped.
    if (!parentFrame) return;
    CPoint origin;
    localToFrame(origin);
    CRect r = rect;
    parentFrame->invalidateArea(r.offset(origin));
}

void CView::setViewSize(const CRect& rect, bool invalidate)
{
    // Invalidating before and after the change redraws both the old area and the new one.
    if (invalidate) invalid();
    size = rect;
    if (invalidate) invalid();
}

void CView::setVisible(bool state)
{
    if (visible == state) return;
    visible = state;
    invalid();
}

void CView::setBackground(CBitmap* bitmap)
{
    // Passing the current bitmap again returns here, so the forget below cannot release the bitmap
    // being kept.
    if (bitmap == background) return;
    if (bitmap) bitmap->remember();
    if (background) background->forget();
    background = bitmap;
    setDirty(true);
}

bool CView::attached(CView* parent)
{
    parentView = parent;
    parentFrame = parent ? parent->getFrame() : nullptr;
    // A parent that is itself a frame becomes the frame, in place of whatever its getFrame
    // returns.
    if (parent && parent->isFrame()) parentFrame = static_cast<CFrame*>(parent);
    return true;
}

bool CView::removed(CView*)
{
    if (parentFrame) parentFrame->viewRemoved(this);
    parentView = nullptr;
    parentFrame = nullptr;
    return true;
}

// A point in this view's rectangle coordinates (its parent's space) moved into the frame's.
CPoint& CView::localToFrame(CPoint& point) const
{
    // Only ancestors below the frame add their top-left. Example: a parent at (10,20) inside a
    // container at (5,5) in the frame moves (0,0) to (15,25).
    for (const CView* p = parentView; p && !p->isFrame(); p = p->parentView) point += p->size.getTopLeft();
    return point;
}

CPoint& CView::frameToLocal(CPoint& point) const
{
    // Exact inverse of localToFrame, subtracting the same offsets.
    for (const CView* p = parentView; p && !p->isFrame(); p = p->parentView) point -= p->size.getTopLeft();
    return point;
}

CRect CView::getFrameRect() const
{
    CPoint origin;
    localToFrame(origin);
    CRect r = size;
    return r.offset(origin);
}

bool CView::isTypeOf(const char* name) const { return std::strcmp(name, "CView") == 0; }

}  // namespace velda::gui
