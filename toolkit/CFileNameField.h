// The file dialog's one-line entry for a file name or a whole path. Typed characters are appended
// (as UTF-8), Backspace removes the last character; the dialog handles Return, Escape and Tab.
#pragma once
#include <functional>
#include <string>

#include "toolkit/CFileDialogStyle.h"
#include "toolkit/CView.h"

namespace velda::gui {

class CFileNameField : public CView {
public:
    CFileNameField(const CRect& size, const CFileDialogStyle& style);

    void setText(const std::string& utf8);
    const std::string& getText() const { return text; }
    void setFocused(bool state);
    bool isFocused() const { return focused; }
    // Called when a click asks for the focus.
    void setOnClick(std::function<void()> f) { onClick = std::move(f); }

    // 1 when the key edited the text, -1 otherwise.
    int32_t onKeyDown(KeyCode& key) override;
    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

private:
    CFileDialogStyle style;
    std::string text;
    bool focused = false;
    std::function<void()> onClick;
};

}  // namespace velda::gui
