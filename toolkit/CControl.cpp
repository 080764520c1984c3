/*
 * Keeps a control's value within its range, reports changes to its listener and brackets user
 * edits. Each begin and end is passed both to the listener and to the editor of the frame that
 * holds the control.
 */
#include "toolkit/CControl.h"

#include <cstring>

#include "toolkit/CFrame.h"

namespace velda::gui {

CControl::CControl(const CRect& r, CControlListener* l, int32_t t, CBitmap* bitmap) : CView(r), tag(t), listener(l)
{
    if (bitmap) setBackground(bitmap);
}

void CControl::setValue(float v)
{
    // Out-of-range values are clamped; for example, 1.5 with a range of 0..1 stores 1.
    if (v < vmin) v = vmin;
    if (v > vmax) v = vmax;
    value = v;
}

void CControl::bounceValue()
{
    if (value > vmax) value = vmax;
    if (value < vmin) value = vmin;
}

void CControl::valueChanged()
{
    if (listener) listener->valueChanged(this);
}

void CControl::beginEdit()
{
    // The count rises on each begin; endEdit never takes it below zero.
    ++editing;
    if (listener) listener->controlBeginEdit(this);
    if (parentFrame && parentFrame->getEditor()) parentFrame->getEditor()->beginEdit(tag);
}

void CControl::endEdit()
{
    if (editing > 0) --editing;
    // Ending notifies the editor before the listener, the reverse of beginEdit's order.
    if (parentFrame && parentFrame->getEditor()) parentFrame->getEditor()->endEdit(tag);
    if (listener) listener->controlEndEdit(this);
}

void CControl::setDirty(bool state)
{
    CView::setDirty(state);
    // Records the drawn value, so isDirty reports a later value change even when the view itself
    // is clean.
    if (!state) oldValue = value;
}

bool CControl::isDirty() const { return CView::isDirty() || oldValue != value; }

bool CControl::isTypeOf(const char* name) const { return std::strcmp(name, "CControl") == 0 || CView::isTypeOf(name); }

}  // namespace velda::gui
