// The file dialog's list of sub-folders and files: one row each, a selected row, scrolling by wheel
// and keys (arrows, Page Up/Down, Home, End) and type-to-find (the typed letters select the first
// entry whose name begins with them; a pause of a second starts a new search).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "toolkit/CFileDialogStyle.h"
#include "toolkit/CView.h"
#include "toolkit/FolderListing.h"

namespace velda::gui {

class CFileListView : public CView {
public:
    static constexpr CCoord kRowHeight = 14;

    CFileListView(const CRect& size, const CFileDialogStyle& style);

    void setEntries(std::vector<FolderEntry> entries);
    const std::vector<FolderEntry>& getEntries() const { return entries; }
    // -1 when nothing is selected.
    int32_t getSelected() const { return selected; }
    void select(int32_t index);
    int32_t getFirstVisible() const { return firstVisible; }
    int32_t visibleRows() const;
    void setFocused(bool state);
    bool isFocused() const { return focused; }

    // A row was chosen by a double click.
    void setOnActivate(std::function<void(int32_t)> f) { onActivate = std::move(f); }
    void setOnSelect(std::function<void(int32_t)> f) { onSelect = std::move(f); }
    void setOnClick(std::function<void()> f) { onClick = std::move(f); }

    // Navigation and type-to-find; 1 when the key was used.
    int32_t onKeyDown(KeyCode& key) override;
    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;

private:
    void scrollTo(int32_t first);
    void keepSelectionVisible();
    void find(uint32_t character);

    CFileDialogStyle style;
    std::vector<FolderEntry> entries;
    int32_t selected = -1;
    int32_t firstVisible = 0;
    bool focused = false;
    std::string typed;
    uint32_t lastTypedAt = 0;
    std::function<void(int32_t)> onActivate;
    std::function<void(int32_t)> onSelect;
    std::function<void()> onClick;
};

}  // namespace velda::gui
