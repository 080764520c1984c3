/*
 * A push button that draws a filled, framed, centred label. A left-button press shows inverted
 * colours until release, and the action runs only if the release falls inside the button's bounds.
 */
#include "toolkit/CDialogButton.h"

namespace velda::gui {

CDialogButton::CDialogButton(const CRect& size, const CFileDialogStyle& s, std::string l, std::function<void()> a)
    : CView(size), style(s), label(std::move(l)), action(std::move(a))
{
}

void CDialogButton::setLabel(const std::string& l)
{
    if (l == label) return;
    label = l;
    invalid();
}

void CDialogButton::draw(CDrawContext* context)
{
    context->setFillColor(pressed ? style.selection : style.field);
    context->setFrameColor(style.frame);
    context->setLineWidth(1);
    context->drawRect(size, kDrawFilledAndStroked);
    context->setFont(style.font);
    context->setFontColor(pressed ? style.back : style.text);
    context->drawString(displayText(label).c_str(), size, kCenterText);
    setDirty(false);
}

CMouseEventResult CDialogButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    // Only the left button starts a press; other buttons are left unhandled.
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    pressed = true;
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CDialogButton::onMouseUp(CPoint& where, const CButtonState&)
{
    // A release outside the bounds cancels: the button redraws unpressed and does not run the
    // action.
    const bool over = pressed && size.pointInside(where);
    pressed = false;
    invalid();
    // The action may close the dialog and release this button.
    if (over && action) {
        remember();
        // The action runs from a local copy, so the callable outlives the call even if the button
        // and its member are destroyed during it.
        const auto run = action;
        run();
        forget();
    }
    return kMouseEventHandled;
}

}  // namespace velda::gui
