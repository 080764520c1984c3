// Font and colours of the file dialog the toolkit draws; the editor gives it its panel's look.
#pragma once
#include <string>

#include "toolkit/CColor.h"
#include "toolkit/CDrawContext.h"
#include "toolkit/CFontDesc.h"

namespace velda::gui {

struct CFileDialogStyle {
    CFontRef font = kNormalFontSmall;
    CColor text{36, 36, 32, 255};
    CColor back{209, 227, 238, 255};
    CColor frame{36, 36, 32, 255};
    CColor field{255, 255, 255, 255};   // list and name field
    CColor selection{36, 36, 32, 255};  // selected row (its text in `back`)
    CColor error{170, 24, 24, 255};
    CColor shade{0, 0, 0, 96};  // over the editor behind the dialog
};

// The text as the toolkit's fonts draw it (one byte a character): UTF-8 sequences become their
// character where it has one byte, '?' otherwise; bytes that are not UTF-8 stay as they are.
std::string displayText(const std::string& utf8);

// A list or name field's box (a thicker frame while it has the keyboard), leaving the context
// with a one-pixel line and the dialog's font for the text inside.
void drawFieldBox(CDrawContext* context, const CRect& box, const CFileDialogStyle& style, bool focused);

}  // namespace velda::gui
