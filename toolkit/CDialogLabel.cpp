/*
 * One line of dialog text: fills its bounds with the background and draws its text left-aligned
 * with a 2-pixel margin on each side, in the error colour when flagged.
 */
#include "toolkit/CDialogLabel.h"

namespace velda::gui {

CDialogLabel::CDialogLabel(const CRect& size, const CFileDialogStyle& s, bool end) : CView(size), style(s), keepEnd(end)
{
    setMouseEnabled(false);
}

void CDialogLabel::setText(const std::string& utf8, bool isError)
{
    // Repaints only when the text or the error flag changes.
    if (utf8 == text && isError == error) return;
    text = utf8;
    error = isError;
    invalid();
}

void CDialogLabel::draw(CDrawContext* context)
{
    context->setFillColor(style.back);
    context->drawRect(size, kDrawFilled);
    context->setFont(style.font);
    context->setFontColor(error ? style.error : style.text);
    std::string shown = displayText(text);
    const CCoord room = size.width() - 4;
    if (keepEnd && context->getStringWidth(shown.c_str()) > room) {
        while (shown.size() > 1 && context->getStringWidth(("..." + shown).c_str()) > room) shown.erase(0, 1);
        shown = "..." + shown;
    }
    context->drawString(shown.c_str(), CRect(size.left + 2, size.top, size.right - 2, size.bottom), kLeftText);
    setDirty(false);
}

}  // namespace velda::gui
