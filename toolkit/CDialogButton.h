// A push button of the file dialog: a framed label that runs its action when released over it.
#pragma once
#include <functional>
#include <string>

#include "toolkit/CFileDialogStyle.h"
#include "toolkit/CView.h"

namespace velda::gui {

class CDialogButton : public CView {
public:
    CDialogButton(const CRect& size, const CFileDialogStyle& style, std::string label, std::function<void()> action);

    void setLabel(const std::string& l);
    const std::string& getLabel() const { return label; }
    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

private:
    CFileDialogStyle style;
    std::string label;
    std::function<void()> action;
    bool pressed = false;
};

}  // namespace velda::gui
