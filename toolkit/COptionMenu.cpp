/*
 * Implements a control whose value is the index of the chosen entry in a list of titles, each with
 * a check flag. Editing the list keeps vmax at the last index and current in range. valueText
 * supplies the current title to the CParamDisplay drawing. A left or right click calls popup,
 * which asks the platform window for a native menu. When the platform answers kMenuDrawnByToolkit,
 * or there is no window, it shows a modal CMenuOverlay instead. Both paths end in chooseEntry,
 * which reports a valid choice to the listener.
 */
#include "toolkit/COptionMenu.h"

#include <cstring>

#include "toolkit/CBitmap.h"
#include "toolkit/CFrame.h"
#include "toolkit/CMenuOverlay.h"

namespace velda::gui {

COptionMenu::COptionMenu(const CRect& r, CControlListener* l, int32_t t, CBitmap* bitmap, CBitmap* clicked, int32_t s)
    : CParamDisplay(r, bitmap, s), backgroundWhenClicked(clicked)
{
    // Set here because the CParamDisplay constructor gives CControl a null listener and tag -1.
    listener = l;
    tag = t;
    vmin = 0;
    // With no entries both bounds are 0; addEntry raises vmax.
    vmax = 0;
    // Released in the destructor.
    if (backgroundWhenClicked) backgroundWhenClicked->remember();
}

COptionMenu::~COptionMenu()
{
    if (backgroundWhenClicked) backgroundWhenClicked->forget();
}

bool COptionMenu::isTypeOf(const char* name) const
{
    return std::strcmp(name, "COptionMenu") == 0 || CParamDisplay::isTypeOf(name);
}

bool COptionMenu::addEntry(const char* title, int32_t index)
{
    Entry entry{title ? title : "", false};
    // A negative or too-large index appends.
    if (index < 0 || index >= getNbEntries())
        entries.push_back(entry);
    else
        entries.insert(entries.begin() + index, entry);
    // Example: 3 entries give vmax 2.
    vmax = float(entries.size() - 1);
    setDirty(true);
    return true;
}

bool COptionMenu::setEntry(int32_t index, const char* title)
{
    if (index < 0 || index >= getNbEntries()) return false;
    entries[size_t(index)].title = title ? title : "";
    setDirty(true);
    return true;
}

bool COptionMenu::removeEntry(int32_t index)
{
    if (index < 0 || index >= getNbEntries()) return false;
    entries.erase(entries.begin() + index);
    vmax = entries.empty() ? 0.0f : float(entries.size() - 1);
    // If current pointed past the new end, it moves to the last entry, or to 0 when the list is
    // now empty. value is not touched.
    if (current >= getNbEntries()) current = std::max(0, getNbEntries() - 1);
    setDirty(true);
    return true;
}

bool COptionMenu::removeAllEntry()
{
    entries.clear();
    current = 0;
    vmax = 0;
    value = 0;
    setDirty(true);
    return true;
}

bool COptionMenu::getEntry(int32_t index, char* title) const
{
    if (!title) return false;
    title[0] = 0;
    if (index < 0 || index >= getNbEntries()) return false;
    // Copies at most 255 characters and always terminates, so the caller's buffer needs 256 bytes.
    std::strncpy(title, entries[size_t(index)].title.c_str(), 255);
    title[255] = 0;
    return true;
}

const char* COptionMenu::getEntry(int32_t index) const
{
    return index >= 0 && index < getNbEntries() ? entries[size_t(index)].title.c_str() : nullptr;
}

bool COptionMenu::setCurrent(int32_t index, bool countAsChange)
{
    if (index < 0 || index >= getNbEntries()) return false;
    current = index;
    // With countAsChange false, only the shown entry moves; value and the listener are untouched.
    if (countAsChange) value = float(index);
    setDirty(true);
    return true;
}

bool COptionMenu::checkEntry(int32_t index, bool state)
{
    if (index < 0 || index >= getNbEntries()) return false;
    // The display is not marked dirty; the flag shows at the next popup.
    entries[size_t(index)].checked = state;
    return true;
}

bool COptionMenu::isCheckEntry(int32_t index) const
{
    return index >= 0 && index < getNbEntries() && entries[size_t(index)].checked;
}

void COptionMenu::valueText(char* text) const
{
    text[0] = 0;
    if (current >= 0 && current < getNbEntries()) {
        std::strncpy(text, entries[size_t(current)].title.c_str(), 255);
        text[255] = 0;
    }
}

void COptionMenu::draw(CDrawContext* context)
{
    if (style & kNoDrawStyle) {
        setDirty(false);
        return;
    }
    CParamDisplay::draw(context);
}

CMouseEventResult COptionMenu::onMouseDown(CPoint&, const CButtonState& buttons)
{
    // Only left or right clicks open the menu, and only when there are entries.
    if (!(buttons & (kLButton | kRButton)) || entries.empty()) return kMouseEventNotHandled;
    popup();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void COptionMenu::popup()
{
    if (!parentFrame || entries.empty()) return;
    const CRect r = getFrameRect();
    platform::MenuRequest request;
    for (size_t i = 0; i < entries.size(); ++i)
        request.items.push_back(
            {entries[i].title, entries[i].checked || ((style & kCheckStyle) && int32_t(i) == current)});
    request.itemsPerColumn = itemsPerColumn;
    request.x = r.left;
    request.y = r.top;
    platform::PlatformWindow* window = parentFrame->getPlatformWindow();
    platform::MenuRequest native = request;
    // The native request is scaled to window pixels; the overlay keeps the unscaled frame
    // coordinates.
    native.x *= parentFrame->getScale();
    native.y *= parentFrame->getScale();
    const int32_t answer = window ? window->popupMenu(native) : platform::kMenuDrawnByToolkit;
    // Any answer other than kMenuDrawnByToolkit goes straight to chooseEntry, including one that
    // is out of range.
    if (answer != platform::kMenuDrawnByToolkit) {
        chooseEntry(answer);
        return;
    }
    auto* overlay = new CMenuOverlay(this, request);
    parentFrame->addView(overlay);
    parentFrame->setModalView(overlay);
}

void COptionMenu::chooseEntry(int32_t index)
{
    // Recorded for every answer, including -1 and other out-of-range values.
    lastResult = index;
    if (index < 0 || index >= getNbEntries()) return;
    // The extra reference keeps the menu alive while the listener runs inside valueChanged.
    remember();
    current = index;
    value = float(index);
    beginEdit();
    valueChanged();
    endEdit();
    setDirty(true);
    invalid();
    forget();
}

}  // namespace velda::gui
