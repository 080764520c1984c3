/*
 * Converts UTF-8 text into the one-byte-a-character form the dialog's fonts draw, and prepares a
 * list's or name field's box and font before its text is drawn.
 */
#include "toolkit/CFileDialogStyle.h"

namespace velda::gui {

std::string displayText(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and
        // 11110xxx is 4. Anything else is 0, such as a stray continuation byte, and the byte is
        // then copied unchanged.
        const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool valid = length > 0 && i + size_t(length) <= utf8.size();
        // These are the payload bits of the lead byte. Each continuation byte then adds six more
        // bits. The value is not used when the length is 0.
        uint32_t code = length == 1 ? c : length == 2 ? c & 0x1f : length == 3 ? c & 0x0f : c & 0x07;
        for (int k = 1; valid && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(utf8[i + size_t(k)]);
            valid = (next & 0xc0) == 0x80;
            code = (code << 6) | (next & 0x3f);
        }
        if (!valid) {
            out += char(c);
            ++i;
            continue;
        }
        // For example, "é" is C3 A9: length 2, code 0x03, then (0x03 << 6) | 0x29 = 0xE9, which is
        // below 256 and becomes the single byte 0xE9.
        out += code < 256 ? char(code) : '?';
        i += size_t(length);
    }
    return out;
}

void drawFieldBox(CDrawContext* context, const CRect& box, const CFileDialogStyle& style, bool focused)
{
    context->setFillColor(style.field);
    context->setFrameColor(style.frame);
    context->setLineWidth(focused ? 2 : 1);
    context->drawRect(box, kDrawFilledAndStroked);
    // The width goes back to one pixel so that later strokes by the caller, such as the list's
    // caret or bars, are thin even after a focused frame.
    context->setLineWidth(1);
    context->setFont(style.font);
}

}  // namespace velda::gui
