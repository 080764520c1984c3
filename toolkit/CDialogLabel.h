// One line of text in the file dialog: a title, the folder's path (cut from the left when it does not
// fit, so its end stays visible) or a message, which may be an error.
#pragma once
#include <string>

#include "toolkit/CFileDialogStyle.h"
#include "toolkit/CView.h"

namespace velda::gui {

class CDialogLabel : public CView {
public:
    CDialogLabel(const CRect& size, const CFileDialogStyle& style, bool keepEnd = false);

    void setText(const std::string& utf8, bool isError = false);
    const std::string& getText() const { return text; }
    bool isError() const { return error; }
    void draw(CDrawContext* context) override;

private:
    CFileDialogStyle style;
    std::string text;
    bool keepEnd;
    bool error = false;
};

}  // namespace velda::gui
