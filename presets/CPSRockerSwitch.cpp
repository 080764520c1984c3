/*
 * Draws and drives the panel's program rocker. A left-button press sets the value to the side
 * pressed and reports it, release returns it to 0 without reporting, and hovering records a side
 * that picks the image.
 */
#include "presets/CPSRockerSwitch.h"

#include "toolkit/CBitmap.h"

using namespace velda::gui;

CPSRockerSwitch::CPSRockerSwitch(const CRect& r, CControlListener* l, int32_t t, CCoord imageHeight, CBitmap* bitmap)
    : CRockerSwitch(r, l, t, imageHeight, bitmap)
{
}

// A point exactly on the midline counts as right: for a 100-wide switch at left 0, x 50 gives +1.
int32_t CPSRockerSwitch::sideOf(const CPoint& where) const { return where.x < size.left + size.width() * 0.5 ? -1 : 1; }

int32_t CPSRockerSwitch::imageIndex() const
{
    // The pressed images take precedence over the hover images.
    if (value == -1.0f) return 3;
    if (value == 1.0f) return 4;
    return hoverSide == -1 ? 1 : hoverSide == 1 ? 2 : 0;
}

void CPSRockerSwitch::draw(CDrawContext* context)
{
    if (background) background->draw(context, size, CPoint(offset.x, offset.y + imageIndex() * heightOfOneImage));
    setDirty(false);
}

CMouseEventResult CPSRockerSwitch::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    value = float(sideOf(where));
    invalid();
    // remember and forget keep the switch alive while the listener runs valueChanged.
    remember();
    valueChanged();
    forget();
    return kMouseEventHandled;
}

CMouseEventResult CPSRockerSwitch::onMouseUp(CPoint&, const CButtonState&)
{
    value = 0.0f;
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CPSRockerSwitch::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (buttons & kLButton) return kMouseEventHandled;
    return onMouseEntered(where, buttons);
}

CMouseEventResult CPSRockerSwitch::onMouseEntered(CPoint& where, const CButtonState&)
{
    hoverSide = sideOf(where);
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CPSRockerSwitch::onMouseExited(CPoint&, const CButtonState&)
{
    hoverSide = 0;
    invalid();
    return kMouseEventHandled;
}
