/*
 * A scrolling list view built from three pieces of state: the entries, the selected index and the
 * first visible row. Keys, clicks and type-to-find all go through select, which clamps the index,
 * fires onSelect only on a change and then scrolls the smallest amount that keeps the selection in
 * view. Type-to-find keeps the typed prefix together with the tick count of the last key, so a
 * pause longer than kFindPauseMs starts a new prefix. onClick fires on any left press, and
 * onActivate fires on a double click on a row.
 */
#include "toolkit/CFileListView.h"

#include <algorithm>
#include <cctype>

#include "platform/Timer.h"
#include "toolkit/VirtualKeys.h"

namespace velda::gui {

namespace {
// This is the pause in milliseconds after which the typed prefix is dropped.
constexpr uint32_t kFindPauseMs = 1000;

// The comparison ignores case through tolower on unsigned bytes, so bytes above 127 do not reach
// tolower as negative values. An empty prefix matches any name.
bool beginsWith(const std::string& name, const std::string& prefix)
{
    if (name.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}
}  // namespace

CFileListView::CFileListView(const CRect& size, const CFileDialogStyle& s) : CView(size), style(s) {}

// The 2 pixels are the box's frame rows. For example, a height of 100 gives 98 / 14 = 7 rows, and
// any height gives at least 1.
int32_t CFileListView::visibleRows() const { return std::max<int32_t>(1, int32_t((size.height() - 2) / kRowHeight)); }

// A new list selects its first entry, or nothing when it is empty, scrolls to the top and clears
// the typed prefix. onSelect is not called here.
void CFileListView::setEntries(std::vector<FolderEntry> e)
{
    entries = std::move(e);
    selected = entries.empty() ? -1 : 0;
    firstVisible = 0;
    typed.clear();
    invalid();
}

void CFileListView::select(int32_t index)
{
    // An empty list has nothing to select, so selected stays at -1.
    if (entries.empty()) return;
    // Out-of-range indices from the keys, such as -1 from Up on the first row or past the end from
    // Page Down, land on the first or last entry.
    index = std::clamp<int32_t>(index, 0, int32_t(entries.size()) - 1);
    // The scroll and redraw below still run when the index is unchanged.
    if (index != selected) {
        selected = index;
        if (onSelect) onSelect(selected);
    }
    keepSelectionVisible();
    invalid();
}

void CFileListView::setFocused(bool state)
{
    if (state == focused) return;
    focused = state;
    invalid();
}

void CFileListView::scrollTo(int32_t first)
{
    // This is the highest first row that still fills the view. For example, 20 entries with 7 rows
    // give 13, and a list shorter than the view gives 0.
    const int32_t last = std::max<int32_t>(0, int32_t(entries.size()) - visibleRows());
    first = std::clamp<int32_t>(first, 0, last);
    if (first == firstVisible) return;
    firstVisible = first;
    invalid();
}

void CFileListView::keepSelectionVisible()
{
    // The view scrolls only as far as needed: a selection above the view becomes the top row, and
    // one below it becomes the bottom row. For example, with first 0, 7 rows and selected 10, the
    // call is scrollTo(4).
    if (selected < firstVisible)
        scrollTo(selected);
    else if (selected >= firstVisible + visibleRows())
        scrollTo(selected - visibleRows() + 1);
}

void CFileListView::find(uint32_t character)
{
    const uint32_t now = platform::tickCount();
    // lastTypedAt starts at 0, so the first key clears an already empty prefix.
    if (now - lastTypedAt > kFindPauseMs) typed.clear();
    lastTypedAt = now;
    typed += char(character);
    // The first entry in list order whose name begins with the prefix wins. When nothing matches,
    // the selection stays put but the letter remains in the prefix.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (beginsWith(entries[i].name, typed)) {
            select(int32_t(i));
            return;
        }
    }
}

int32_t CFileListView::onKeyDown(KeyCode& key)
{
    // Paging moves one row less than a screen so one row stays in view across the jump, with a
    // minimum step of 1.
    const int32_t page = std::max<int32_t>(1, visibleRows() - 1);
    switch (key.virt) {
    case VKEY_UP:
        select(selected - 1);
        return 1;
    case VKEY_DOWN:
        select(selected + 1);
        return 1;
    case VKEY_PAGEUP:
        select(selected - page);
        return 1;
    case VKEY_PAGEDOWN:
        select(selected + page);
        return 1;
    case VKEY_HOME:
        select(0);
        return 1;
    case VKEY_END:
        select(int32_t(entries.size()) - 1);
        return 1;
    default:
        break;
    }
    // A space finds only inside a name ("with s").
    const int32_t character = key.virt == VKEY_SPACE ? ' ' : key.virt == 0 ? key.character : 0;
    // Keys accepted here are printable characters from 33 to 255 except DEL. Wider characters
    // cannot match the one-byte prefix and are left to others.
    if (character > 32 && character < 256 && character != 127) {
        find(uint32_t(character));
        return 1;
    }
    // A space only continues a search that is already under way within the pause, so a lone space
    // goes back to the caller.
    if (character == ' ' && !typed.empty() && platform::tickCount() - lastTypedAt <= kFindPauseMs) {
        find(' ');
        return 1;
    }
    // The value -1 tells the frame the key was not used.
    return -1;
}

void CFileListView::draw(CDrawContext* context)
{
    drawFieldBox(context, size, style, focused);
    const int32_t rows = visibleRows();
    for (int32_t row = 0; row < rows && firstVisible + row < int32_t(entries.size()); ++row) {
        const int32_t index = firstVisible + row;
        // Rows start inside the one-pixel top frame and keep 2 pixels from the sides. Row 2, for
        // example, spans top + 29 to top + 43.
        const CRect r(size.left + 2, size.top + 1 + row * kRowHeight, size.right - 2,
                      size.top + 1 + (row + 1) * kRowHeight);
        if (index == selected) {
            context->setFillColor(style.selection);
            context->drawRect(r, kDrawFilled);
        }
        // The selected row's text is drawn in the background colour on the selection fill.
        context->setFontColor(index == selected ? style.back : style.text);
        const FolderEntry& entry = entries[size_t(index)];
        // Folders are shown with a trailing slash.
        const std::string shown = displayText(entry.name) + (entry.isFolder ? "/" : "");
        context->drawString(shown.c_str(), CRect(r.left + 3, r.top, r.right - 3, r.bottom), kLeftText);
    }
    // Where the visible rows sit in the whole list.
    if (int32_t(entries.size()) > rows) {
        // The bar runs inside a 2-pixel margin top and bottom. For example, with height 100, 40
        // entries, 7 rows and first 10, the track is 96, the bar starts 2 + 24 below the top and
        // is about 17 high.
        const CCoord track = size.height() - 4;
        const CCoord top = size.top + 2 + track * firstVisible / CCoord(entries.size());
        // A long list would otherwise give a bar too thin to see, so the height is at least 4.
        const CCoord height = std::max<CCoord>(4, track * rows / CCoord(entries.size()));
        context->setFillColor(style.frame);
        context->drawRect(CRect(size.right - 5, top, size.right - 2, top + height), kDrawFilled);
    }
    setDirty(false);
}

CMouseEventResult CFileListView::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // onClick fires before the hit test, so even a click below the last row reports it.
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    if (onClick) onClick();
    // Clicks arrive in the same coordinates as size, so the row is counted from the top of the
    // box.
    const int32_t row = int32_t((where.y - size.top - 1) / kRowHeight);
    const int32_t index = firstVisible + row;
    if (row >= 0 && row < visibleRows() && index < int32_t(entries.size())) {
        select(index);
        if ((buttons & kDoubleClick) && onActivate) {
            // The view is kept alive and the callback is copied, so the call finishes safely even
            // if the callback replaces onActivate or releases this view.
            remember();
            const auto activate = onActivate;
            activate(index);
            forget();
        }
    }
    // Selection happens on the press alone, so moves and releases are not requested.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool CFileListView::onWheel(const CPoint&, const float& distance, const CButtonState&)
{
    // Each unit of wheel distance scrolls 3 rows, and a positive distance scrolls up. The product
    // is truncated, so 0.5 gives 1 row.
    scrollTo(firstVisible - int32_t(distance * 3));
    return true;
}

}  // namespace velda::gui
