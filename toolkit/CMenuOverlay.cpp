/*
 * Draws and runs a pop-up menu as a view that spans the whole frame. The constructor lays the
 * entries out in columns of at most itemsPerColumn rows and sizes every column from the widest
 * title. attached then grows the view to the frame and shifts the menu box inside it, and
 * entryRect maps an index to its cell, filling each column before the next. Mouse moves track the
 * hovered entry and repaint only the cells that change. A mouse down, Escape or Return ends the
 * menu through finish, which detaches the overlay and hands the index, or -1, to the owning
 * COptionMenu.
 */
#include "toolkit/CMenuOverlay.h"

#include <cmath>

#include "toolkit/CFrame.h"
#include "toolkit/COptionMenu.h"
#include "toolkit/VirtualKeys.h"

namespace velda::gui {

namespace {
constexpr CColor kMenuBack{246, 246, 246, 255};
constexpr CColor kMenuFrame{120, 120, 120, 255};
constexpr CColor kMenuText{16, 16, 16, 255};
constexpr CColor kMenuHighlight{48, 110, 200, 255};
}  // namespace

// Covers the whole frame so that clicks outside the menu cancel it.
CMenuOverlay::CMenuOverlay(COptionMenu* m, const platform::MenuRequest& r) : CView(CRect()), menu(m), request(r)
{
    // Keeps the option menu alive while the overlay exists; the destructor releases it.
    menu->remember();
    const int32_t count = int32_t(request.items.size());
    // Example: 10 items with itemsPerColumn 4 give 4 rows and (10 + 3) / 4 = 3 columns. An
    // itemsPerColumn of 0 or less puts every entry in one column.
    rows = request.itemsPerColumn > 0 ? std::min(request.itemsPerColumn, count) : count;
    // At least one row, so an empty list never makes this division or entryRect's index / rows
    // divide by zero.
    rows = std::max(rows, 1);
    const int32_t columns = (count + rows - 1) / rows;
    // Width from the text; the scratch context only measures.
    uint8_t pixel[4] = {};
    // A 1×1 pixel buffer, used only to measure titles in the menu font.
    CDrawContext measure(pixel, 1, 1, 4);
    measure.setFont(kNormalFontSmall);
    // 40 is the narrowest a column can be, even with short or no titles.
    CCoord widest = 40;
    for (const auto& item : request.items) widest = std::max(widest, measure.getStringWidth(item.title.c_str()));
    // Example: a widest title of 61.3 gives 62 + 16 (check gutter) + 8 = 86.
    columnWidth = std::ceil(widest) + kCheckWidth + 8;
    // The extra 2 is a one-pixel border on each side, matching the +1 offsets in entryRect.
    menuRect = CRect(request.x, request.y, request.x + columns * columnWidth + 2, request.y + rows * kRowHeight + 2);
}

CMenuOverlay::~CMenuOverlay() { menu->forget(); }

bool CMenuOverlay::attached(CView* parent)
{
    CView::attached(parent);
    if (parentFrame) {
        const CRect frameRect(0, 0, parentFrame->getWidth(), parentFrame->getHeight());
        // The overlay covers the frame, so a click anywhere reaches it.
        size = frameRect;
        // Keep the menu inside the frame.
        if (menuRect.right > frameRect.right) menuRect.offset(frameRect.right - menuRect.right, 0);
        if (menuRect.bottom > frameRect.bottom) menuRect.offset(0, frameRect.bottom - menuRect.bottom);
        if (menuRect.left < 0) menuRect.offset(-menuRect.left, 0);
        if (menuRect.top < 0) menuRect.offset(0, -menuRect.top);
    }
    return true;
}

CRect CMenuOverlay::entryRect(int32_t index) const
{
    // Column-major order: with 4 rows, index 5 is column 1, row 1.
    const int32_t column = index / rows, row = index % rows;
    const CCoord left = menuRect.left + 1 + column * columnWidth, top = menuRect.top + 1 + row * kRowHeight;
    return CRect(left, top, left + columnWidth, top + kRowHeight);
}

int32_t CMenuOverlay::entryAt(const CPoint& where) const
{
    // Returns -1 for points on the border or outside every cell.
    for (int32_t i = 0; i < int32_t(request.items.size()); ++i)
        if (entryRect(i).pointInside(where)) return i;
    return -1;
}

void CMenuOverlay::draw(CDrawContext* context)
{
    context->setFillColor(kMenuBack);
    context->setFrameColor(kMenuFrame);
    context->setLineWidth(1);
    context->drawRect(menuRect, kDrawFilledAndStroked);
    context->setFont(kNormalFontSmall);
    for (int32_t i = 0; i < int32_t(request.items.size()); ++i) {
        const CRect r = entryRect(i);
        // hovered is -1 when the pointer is over no entry, so nothing is highlighted.
        const bool highlighted = i == hovered;
        if (highlighted) {
            context->setFillColor(kMenuHighlight);
            context->drawRect(r, kDrawFilled);
        }
        const CColor text = highlighted ? kWhiteCColor : kMenuText;
        if (request.items[size_t(i)].checked) {
            // A check mark: two strokes.
            context->setFrameColor(text);
            // Antialiasing and the 1.5 width apply only to the check strokes; both are restored
            // afterwards so later drawing is unaffected.
            context->setDrawMode(kAntialias);
            context->setLineWidth(1.5);
            const CCoord x = r.left + 4, y = r.top + 8;
            context->drawLine(CPoint(x, y), CPoint(x + 3, y + 3));
            context->drawLine(CPoint(x + 3, y + 3), CPoint(x + 9, y - 4));
            context->setDrawMode(kAliasing);
            context->setLineWidth(1);
        }
        context->setFontColor(text);
        // Titles start after the check gutter, so checked and unchecked titles line up.
        context->drawString(request.items[size_t(i)].title.c_str(),
                            CRect(r.left + kCheckWidth, r.top, r.right - 4, r.bottom), kLeftText);
    }
    setDirty(false);
}

CMouseEventResult CMenuOverlay::onMouseDown(CPoint& where, const CButtonState&)
{
    // A click outside every entry passes -1, which chooseEntry records without changing the
    // selection.
    finish(entryAt(where));
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult CMenuOverlay::onMouseMoved(CPoint& where, const CButtonState&)
{
    const int32_t now = entryAt(where);
    if (now != hovered) {
        // Only the old and new cells are invalidated, not the whole menu.
        if (hovered >= 0) invalidRect(entryRect(hovered));
        hovered = now;
        if (hovered >= 0) invalidRect(entryRect(hovered));
    }
    return kMouseEventHandled;
}

CMouseEventResult CMenuOverlay::onMouseUp(CPoint&, const CButtonState&) { return kMouseEventHandled; }

int32_t CMenuOverlay::onKeyDown(KeyCode& key)
{
    if (key.virt == VKEY_ESCAPE) {
        finish(-1);
        return 1;
    }
    if ((key.virt == VKEY_RETURN || key.virt == VKEY_ENTER) && hovered >= 0) {
        finish(hovered);
        return 1;
    }
    // All other keys are reported as handled as well.
    return 1;
}

void CMenuOverlay::finish(int32_t index)
{
    // Local copies and extra references keep the overlay and the menu alive while the view is
    // removed and the choice is delivered. The modal view is cleared before removal, and the
    // overlay's own reference is released only after chooseEntry.
    CFrame* frame = parentFrame;
    COptionMenu* target = menu;
    target->remember();
    remember();
    if (frame) {
        frame->setModalView(nullptr);
        frame->removeView(this, true);
    }
    target->chooseEntry(index);
    forget();
    target->forget();
}

}  // namespace velda::gui
