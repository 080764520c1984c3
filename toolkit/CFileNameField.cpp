/*
 * A one-line text field that holds its text as UTF-8. Keys append encoded characters up to
 * kMaxText bytes, and Backspace removes one whole character. Drawing converts the text with
 * displayText, trims it from the front until it fits and places a caret after it while focused.
 * Focus itself is set from outside through onClick and setFocused.
 */
#include "toolkit/CFileNameField.h"

#include "toolkit/VirtualKeys.h"

namespace velda::gui {

namespace {
// The limit counts bytes, not characters, and is checked before each append.
constexpr size_t kMaxText = 1024;

// Three bytes are enough because onKeyDown passes only codes below 0x10000. For example, 0xE9
// becomes C3 A9, and 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& text, uint32_t code)
{
    if (code < 0x80) {
        text += char(code);
    } else if (code < 0x800) {
        text += char(0xc0 | (code >> 6));
        text += char(0x80 | (code & 0x3f));
    } else {
        text += char(0xe0 | (code >> 12));
        text += char(0x80 | ((code >> 6) & 0x3f));
        text += char(0x80 | (code & 0x3f));
    }
}

// Trailing continuation bytes (10xxxxxx) are dropped first and then the lead byte, so a multi-byte
// character goes as a whole.
void removeLastCharacter(std::string& text)
{
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xc0) == 0x80) text.pop_back();
    if (!text.empty()) text.pop_back();
}
}  // namespace

CFileNameField::CFileNameField(const CRect& size, const CFileDialogStyle& s) : CView(size), style(s) {}

void CFileNameField::setText(const std::string& utf8)
{
    text = utf8;
    invalid();
}

void CFileNameField::setFocused(bool state)
{
    if (state == focused) return;
    focused = state;
    invalid();
}

int32_t CFileNameField::onKeyDown(KeyCode& key)
{
    if (key.virt == VKEY_BACK) {
        // Backspace on an empty field returns -1, which leaves the key to the dialog.
        if (text.empty()) return -1;
        removeLastCharacter(text);
    } else if (key.virt == VKEY_SPACE) {
        if (text.size() < kMaxText) text += ' ';
    } else if (key.virt == 0 && key.character >= 32 && key.character != 127 && key.character < 0x10000 &&
               !(key.modifier & (MODIFIER_CONTROL | MODIFIER_COMMAND))) {
        // At the limit the key is still reported as used, but nothing is appended and nothing is
        // redrawn.
        if (text.size() >= kMaxText) return 1;
        appendUtf8(text, uint32_t(key.character));
    } else {
        return -1;
    }
    invalid();
    return 1;
}

void CFileNameField::draw(CDrawContext* context)
{
    drawFieldBox(context, size, style, focused);
    context->setFontColor(style.text);
    std::string shown = displayText(text);
    // The room allows for the 3-pixel insets on each side and the caret.
    const CCoord room = size.width() - 8;
    // The end of a long path stays in view, where the typing happens.
    while (shown.size() > 1 && context->getStringWidth(shown.c_str()) > room) shown.erase(0, 1);
    const CRect inner(size.left + 3, size.top, size.right - 3, size.bottom);
    context->drawString(shown.c_str(), inner, kLeftText);
    if (focused) {
        // The caret sits one pixel after the last character drawn, which is always the end of the
        // text because trimming removes from the front.
        const CCoord x = inner.left + context->getStringWidth(shown.c_str()) + 1;
        context->setFrameColor(style.text);
        context->drawLine(CPoint(x, size.top + 3), CPoint(x, size.bottom - 3));
    }
    setDirty(false);
}

CMouseEventResult CFileNameField::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    // The field does not take focus itself; the callback's owner decides.
    if (onClick) onClick();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

}  // namespace velda::gui
