/*
 * Implements a text field that holds at most kMaxText characters. A left click makes it the
 * frame's focus view, and takeFocus then opens an editor. That editor is the platform's native
 * edit box, placed in window pixels, or, when no native box comes back, internal editing where
 * onKeyDown changes editText and draw paints a box and caret. Return or Enter commits and Escape
 * cancels; a native box reports the same through nativeTextEditEnded. looseFocus copies editText
 * into text unless cancelled and always notifies the listener.
 */
#include "toolkit/CTextEdit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "toolkit/CFrame.h"
#include "toolkit/VirtualKeys.h"

namespace velda::gui {

CTextEdit::CTextEdit(const CRect& r, CControlListener* l, int32_t t, const char* initial, CBitmap* bitmap, int32_t s)
    : CParamDisplay(r, bitmap, s)
{
    listener = l;
    tag = t;
    // setText truncates the initial text to kMaxText.
    setText(initial);
}

// The native editor is closed before the rest of the field is destroyed.
CTextEdit::~CTextEdit() { nativeEdit.reset(); }

bool CTextEdit::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CTextEdit") == 0 || CParamDisplay::isTypeOf(name);
}

void CTextEdit::setText(const char* t)
{
    text = t ? t : "";
    // Keeping at most 255 bytes lets getText's copy of size + 1 fit a 256-byte buffer.
    if (text.size() > kMaxText) text.resize(kMaxText);
    setDirty(true);
}

void CTextEdit::getText(char* out) const { std::memcpy(out, text.c_str(), text.size() + 1); }

void CTextEdit::valueText(char* out) const { getText(out); }

void CTextEdit::takeFocus()
{
    // A repeated call while editing, or a field with no frame, does nothing.
    if (editingOpen || !parentFrame) return;
    editingOpen = true;
    cancelled = false;
    // Editing starts from the committed text.
    editText = text;
    if (platform::PlatformWindow* window = parentFrame->getPlatformWindow()) {
        platform::TextEditRequest request;
        const CRect r = getFrameRect();
        // Example: left 10.4 at scale 2 gives lround(20.8) = 21.
        const double s = parentFrame->getScale();
        request.area = {int32_t(std::lround(r.left * s)), int32_t(std::lround(r.top * s)),
                        int32_t(std::lround(r.right * s)), int32_t(std::lround(r.bottom * s))};
        request.text = text;
        request.fontSize = font->getSize() * s;
        request.bold = (font->getStyle() & kBoldFace) != 0;
        const CColor colors[2] = {fontColor, backColor};
        // Colours are passed as red, green, blue, alpha bytes.
        uint8_t* targets[2] = {request.fontColor, request.backColor};
        for (int i = 0; i < 2; ++i) {
            targets[i][0] = colors[i].red;
            targets[i][1] = colors[i].green;
            targets[i][2] = colors[i].blue;
            targets[i][3] = colors[i].alpha;
        }
        request.align = horiAlign;
        // If no native editor comes back, nativeEdit stays empty and the field edits internally.
        nativeEdit = window->openTextEdit(request, *this);
    }
    setDirty(true);
    invalid();
}

void CTextEdit::looseFocus()
{
    if (!editingOpen) return;
    editingOpen = false;
    if (nativeEdit) {
        // The native text is read before the editor is destroyed; after a cancel, text keeps its
        // old value.
        if (!cancelled) editText = nativeEdit->text();
        nativeEdit.reset();
    }
    if (!cancelled) setText(editText.c_str());
    setDirty(true);
    invalid();
    // valueChanged runs even after a cancel; the extra reference keeps the field alive through it.
    remember();
    valueChanged();
    forget();
}

void CTextEdit::nativeTextEditEnded(bool commit)
{
    cancelled = !commit;
    // Clears the frame's focus when the field holds it, and otherwise closes the editing directly.
    if (parentFrame && parentFrame->getFocusView() == this)
        parentFrame->setFocusView(nullptr);
    else
        looseFocus();
}

CMouseEventResult CTextEdit::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    // beginEdit is called only when the field gains focus.
    if (parentFrame && parentFrame->getFocusView() != this) {
        beginEdit();
        parentFrame->setFocusView(this);
    }
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

int32_t CTextEdit::onKeyDown(KeyCode& key)
{
    // Returns -1 (not handled) when not editing or when the native editor takes the keys.
    if (!editingOpen || nativeEdit) return -1;
    if (key.virt == VKEY_RETURN || key.virt == VKEY_ENTER || key.virt == VKEY_ESCAPE) {
        nativeTextEditEnded(key.virt != VKEY_ESCAPE);
        return 1;
    }
    if (key.virt == VKEY_BACK || key.virt == VKEY_DELETE) {
        // Backspace and Delete both remove the last character only.
        if (!editText.empty()) editText.pop_back();
    } else if (key.virt == 0 && key.character >= 32 && key.character < 256 && key.character != 127) {
        if (editText.size() < kMaxText) editText.push_back(char(key.character));
    } else {
        return -1;
    }
    setDirty(true);
    invalid();
    return 1;
}

void CTextEdit::draw(CDrawContext* context)
{
    // A closed field, or one with a native editor, draws as a plain display.
    if (!editingOpen || nativeEdit) {
        CParamDisplay::draw(context);
        return;
    }
    // The field's own edit box: back colour, frame, text and a caret after the text.
    context->setFillColor(backColor);
    context->drawRect(size, kDrawFilled);
    context->setFrameColor(frameColor);
    context->setLineWidth(1);
    context->drawRect(size, kDrawStroked);
    context->setFont(font);
    context->setFontColor(fontColor);
    CRect inner = size;
    inner.inset(2, 0);
    context->drawString(editText.c_str(), inner, horiAlign, antialias);
    const CCoord width = context->getStringWidth(editText.c_str());
    CCoord x = inner.left + width;
    // Example: an inner width of 100 and text width 40 put the caret at left + 70, the end of the
    // centred text.
    if (horiAlign == kCenterText) x = inner.left + (inner.width() + width) * 0.5;
    if (horiAlign == kRightText) x = inner.right;
    // Keeps the caret inside the box when the text is wider than it.
    x = std::min(x, inner.right - 1);
    context->setFrameColor(fontColor);
    context->setDrawMode(kAliasing);
    context->drawLine(CPoint(x, size.top + 2), CPoint(x, size.bottom - 3));
    setDirty(false);
}

}  // namespace velda::gui
