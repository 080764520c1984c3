/*
 * Builds its child views once it is attached to a frame, makes itself that frame's modal view, and
 * sends keys, clicks and the OK button through accept, acceptSelected and acceptTyped, which
 * either enter a folder or end in chooseForOpen or chooseForSave. After a successful enterFolder,
 * `folder` ends with '/'. A non-empty pendingReplace means a replace question is showing and the
 * OK button reads "Replace"; confirming it finishes with the stored chosenPath, and showError,
 * clearMessage and most keys withdraw it. finish is the single exit: it does nothing once the
 * outcome is no longer open, and otherwise takes the dialog off its frame.
 */
#include "toolkit/CFileDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "toolkit/CDialogButton.h"
#include "toolkit/CDialogLabel.h"
#include "toolkit/CFileListView.h"
#include "toolkit/CFileNameField.h"
#include "toolkit/CFrame.h"
#include "toolkit/FolderListing.h"
#include "toolkit/VirtualKeys.h"

namespace velda::gui {

namespace fs = std::filesystem;

namespace {
// Layout sizes in logical pixels; the box is at most kMaxWidth by kMaxHeight and shrinks to leave
// kMargin on each side of the frame.
constexpr CCoord kMargin = 6;
constexpr CCoord kMaxWidth = 440;
constexpr CCoord kMaxHeight = 360;
constexpr CCoord kLine = 16;
constexpr CCoord kButtonWidth = 64;
constexpr CCoord kButtonHeight = 18;
constexpr CCoord kLabelWidth = 30;

// A path ending in '/' gives an empty name, which enterFolder and chooseForSave both check for.
std::string baseName(const std::string& path)
{
    const size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Falls back to "/" when the current directory cannot be read.
std::string workingFolder()
{
    std::error_code error;
    const fs::path path = fs::current_path(error);
    return error ? std::string("/") : path.string();
}

// The error_code overload makes a missing or unreadable path return false instead of throwing.
bool isFolder(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(fs::path(path), error);
}

// Read-only means no write bit for owner, group or others; if the status cannot be read, the file
// counts as writable.
bool isReadOnly(const std::string& path)
{
    std::error_code error;
    const fs::perms p = fs::status(fs::path(path), error).permissions();
    return !error &&
           (p & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) == fs::perms::none;
}
}  // namespace

CFileDialog::CFileDialog(const Request& r, const CFileDialogStyle& s) : CViewContainer(CRect()), request(r), style(s) {}

CFileDialog::~CFileDialog() = default;

bool CFileDialog::attached(CView* parent)
{
    CViewContainer::attached(parent);
    // Builds only on the first attach with a frame, so re-attaching does not add the children
    // twice; the dialog covers the whole frame so it receives every click, and the focus view is
    // cleared so keys come to the modal view.
    if (parentFrame && !list) {
        size = CRect(0, 0, parentFrame->getWidth(), parentFrame->getHeight());
        build(size);
        parentFrame->setFocusView(nullptr);
        parentFrame->setModalView(this);
    }
    return true;
}

void CFileDialog::build(const CRect& frameRect)
{
    // Example: a 300 by 500 frame gives width min(440, 288) = 288 and height 360, so left = 6 and
    // top = floor(140 / 2) = 70.
    const CCoord width = std::min(kMaxWidth, frameRect.width() - 2 * kMargin);
    const CCoord height = std::min(kMaxHeight, frameRect.height() - 2 * kMargin);
    const CCoord left = std::floor((frameRect.width() - width) / 2),
                 top = std::floor((frameRect.height() - height) / 2);
    box = CRect(left, top, left + width, top + height);
    const CCoord l = box.left + kMargin, r = box.right - kMargin;
    CCoord y = box.top + 4;

    title = new CDialogLabel(CRect(l, y, r, y + kLine), style);
    title->setText(request.title);
    addView(title);
    y += kLine;
    pathLabel = new CDialogLabel(CRect(l, y, r, y + kLine), style, true);
    addView(pathLabel);
    y += kLine + 2;

    // Rows are laid out from the box bottom upward and the list takes what is left. With
    // box.bottom = 430: buttonsTop 406, messageTop 386, nameTop 366, and the list ends at 362.
    const CCoord buttonsTop = box.bottom - 6 - kButtonHeight;
    const CCoord messageTop = buttonsTop - 4 - kLine;
    const CCoord nameTop = messageTop - 2 - kButtonHeight;
    list = new CFileListView(CRect(l, y, r, nameTop - 4), style);
    list->setOnClick([this] { focusField(false); });
    list->setOnActivate([this](int32_t) { acceptSelected(); });
    list->setOnSelect([this](int32_t index) {
        const auto& entries = list->getEntries();
        // While saving, selecting a file copies its name into the field; selecting a folder leaves
        // the typed name alone.
        if (request.save && index >= 0 && !entries[size_t(index)].isFolder)
            nameField->setText(entries[size_t(index)].name);
    });
    addView(list);

    nameLabel = new CDialogLabel(CRect(l, nameTop, l + kLabelWidth, nameTop + kButtonHeight), style);
    nameLabel->setText("File");
    addView(nameLabel);
    nameField = new CFileNameField(CRect(l + kLabelWidth, nameTop, r, nameTop + kButtonHeight), style);
    nameField->setOnClick([this] { focusField(true); });
    addView(nameField);

    message = new CDialogLabel(CRect(l, messageTop, r, messageTop + kLine), style);
    addView(message);

    cancelButton = new CDialogButton(CRect(r - kButtonWidth, buttonsTop, r, buttonsTop + kButtonHeight), style,
                                     "Cancel", [this] { finish(Outcome::cancelled); });
    okButton =
        new CDialogButton(CRect(r - 2 * kButtonWidth - 8, buttonsTop, r - kButtonWidth - 8, buttonsTop + kButtonHeight),
                          style, request.save ? "Save" : "Open", [this] {
                              // Unlike accept, the button uses the field's text whichever view has
                              // focus.
                              if (isAskingToReplace())
                                  finish(Outcome::chosen);
                              else if (!nameField->getText().empty())
                                  acceptTyped(nameField->getText());
                              else
                                  acceptSelected();
                          });
    addView(okButton);
    addView(cancelButton);

    const std::string start = request.folder.empty() ? workingFolder() : request.folder;
    // If the start folder cannot be read, the error stays on the message line and the path label
    // still shows the start folder, without the trailing '/'.
    if (!enterFolder(start)) {
        folder = start;
        pathLabel->setText(folder);
    }
    if (request.save) nameField->setText(request.defaultName);
    focusField(request.save);
}

bool CFileDialog::enterFolder(const std::string& path)
{
    FolderListing listing = listFolder(path, request.extensions);
    if (!listing.readable) {
        // For "/a/b/" the name is empty, so the loop retries with "/a/b" and gets "b"; for "/" the
        // loop does not run and the whole path is shown.
        std::string name = baseName(path);
        while (name.empty() && path.size() > 1) name = baseName(path.substr(0, path.size() - 1));
        showError("Cannot read folder \"" + (name.empty() ? path : name) + "\"");
        return false;
    }
    folder = path;
    // Example: "/home" becomes "/home/".
    if (folder.empty() || folder.back() != '/') folder += '/';
    pathLabel->setText(folder);
    list->setEntries(std::move(listing.entries));
    // Entering a folder also withdraws any replace question.
    clearMessage();
    return true;
}

void CFileDialog::focusField(bool field)
{
    // Exactly one of field and list has focus.
    nameField->setFocused(field);
    list->setFocused(!field);
}

void CFileDialog::showError(const std::string& text)
{
    // An error withdraws the replace question and restores the OK label.
    pendingReplace.clear();
    okButton->setLabel(request.save ? "Save" : "Open");
    message->setText(text, true);
}

void CFileDialog::clearMessage()
{
    pendingReplace.clear();
    if (okButton) okButton->setLabel(request.save ? "Save" : "Open");
    message->setText("");
}

void CFileDialog::accept()
{
    // Typed text is used only when the field has focus and is not empty; otherwise the list
    // selection is.
    if (isAskingToReplace()) {
        finish(Outcome::chosen);
        return;
    }
    if (nameField->isFocused() && !nameField->getText().empty())
        acceptTyped(nameField->getText());
    else
        acceptSelected();
}

void CFileDialog::acceptSelected()
{
    const int32_t index = list->getSelected();
    // With no selection, the typed name is tried instead; with neither, nothing happens.
    if (index < 0) {
        if (!nameField->getText().empty()) acceptTyped(nameField->getText());
        return;
    }
    const FolderEntry entry = list->getEntries()[size_t(index)];
    const std::string path = childPath(folder, entry.name);
    if (entry.isFolder) {
        enterFolder(path);
        return;
    }
    if (request.save) {
        // The field is updated so it matches the path that a replace question will be about.
        nameField->setText(entry.name);
        chooseForSave(path);
    } else {
        chooseForOpen(path);
    }
}

void CFileDialog::acceptTyped(const std::string& text)
{
    // Absolute text is used as is, anything else is taken relative to the current folder; the
    // field is cleared only when the typed folder was entered.
    const std::string path = isAbsolutePath(text) ? text : childPath(folder, text);
    if (isFolder(path)) {
        if (enterFolder(path)) nameField->setText("");
        return;
    }
    if (request.save)
        chooseForSave(path);
    else
        chooseForOpen(path);
}

void CFileDialog::chooseForOpen(const std::string& path)
{
    std::error_code error;
    // Only regular files can be opened, so a folder or a missing path gets an error.
    if (!fs::is_regular_file(fs::path(path), error)) {
        showError("No file \"" + baseName(path) + "\"");
        return;
    }
    chosenPath = path;
    finish(Outcome::chosen);
}

void CFileDialog::chooseForSave(const std::string& typedPath)
{
    std::string path = typedPath;
    std::string name = baseName(path);
    // Typed text ending in '/' has an empty name.
    if (name.empty()) {
        showError("Type a file name");
        return;
    }
    // Example: "notes" with extensions {"txt"} becomes "notes.txt"; "a.b" stays as it is.
    if (name.find('.') == std::string::npos && !request.extensions.empty()) {
        path += "." + request.extensions.front();
        name = baseName(path);
    }
    if (!isFolder(parentFolder(path))) {
        showError("No folder \"" + parentFolder(path) + "\"");
        return;
    }
    std::error_code error;
    // An existing writable file does not finish the dialog: the path is kept and OK becomes
    // "Replace" until it is confirmed or withdrawn. If exists fails, the file is treated as new.
    if (fs::exists(fs::path(path), error)) {
        if (isReadOnly(path)) {
            showError("\"" + name + "\" is read-only");
            return;
        }
        pendingReplace = path;
        chosenPath = path;
        okButton->setLabel("Replace");
        message->setText("\"" + name + "\" exists. Replace it?");
        return;
    }
    chosenPath = path;
    finish(Outcome::chosen);
}

int32_t CFileDialog::onKeyDown(KeyCode& key)
{
    // Every path returns 1, so no key reaches the views behind the modal dialog, including after
    // it has finished.
    if (outcome != Outcome::open) return 1;
    if (key.virt == VKEY_ESCAPE) {
        if (isAskingToReplace())
            clearMessage();
        else
            finish(Outcome::cancelled);
        return 1;
    }
    if (key.virt == VKEY_RETURN || key.virt == VKEY_ENTER) {
        // Return in the list acts on the selection even if the field holds text; while a question
        // is showing, it confirms the replacement.
        if (list->isFocused() && !isAskingToReplace())
            acceptSelected();
        else
            accept();
        return 1;
    }
    // Any other key withdraws the question, so the file is not replaced after the name has
    // changed.
    if (isAskingToReplace()) clearMessage();
    if (key.virt == VKEY_TAB) {
        focusField(!nameField->isFocused());
        return 1;
    }
    if (nameField->isFocused()) {
        // The field gets the key first; list navigation keys it does not use move focus to the
        // list and are forwarded, so the first press already moves the selection.
        if (nameField->onKeyDown(key) > 0) return 1;
        if (key.virt == VKEY_UP || key.virt == VKEY_DOWN || key.virt == VKEY_PAGEUP || key.virt == VKEY_PAGEDOWN) {
            focusField(false);
            list->onKeyDown(key);
            return 1;
        }
    } else {
        // A path starts in the name field.
        if (key.virt == 0 && (key.character == '/' || key.character == '~')) {
            focusField(true);
            nameField->setText("");
            if (key.character == '~') {
                const char* home = std::getenv("HOME");
                nameField->setText(home ? std::string(home) + "/" : "/");
            } else {
                nameField->onKeyDown(key);
            }
            return 1;
        }
        if (key.virt != VKEY_BACK && list->onKeyDown(key) > 0) return 1;
    }
    // Backspace reaches here when the field did not use it or the list has focus; an unreadable
    // parent only shows an error.
    if (key.virt == VKEY_BACK) enterFolder(parentFolder(folder));
    return 1;
}

CMouseEventResult CFileDialog::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (outcome != Outcome::open) return kMouseEventHandled;
    const CMouseEventResult result = CViewContainer::onMouseDown(where, buttons);
    // Clicks no child handles are still reported as handled, so they never reach the views under
    // the dialog.
    return result == kMouseEventNotHandled ? kMouseDownEventHandledButDontNeedMovedOrUpEvents : result;
}

bool CFileDialog::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons)
{
    // The wheel is always consumed for the same reason.
    CViewContainer::onWheel(where, distance, buttons);
    return true;
}

void CFileDialog::drawBackgroundRect(CDrawContext* context, const CRect& updateRect)
{
    // The shade covers the whole update area to dim the frame beneath before the box is drawn.
    context->setFillColor(style.shade);
    context->drawRect(updateRect, kDrawFilled);
    context->setFillColor(style.back);
    context->setFrameColor(style.frame);
    context->setLineWidth(1);
    context->drawRect(box, kDrawFilledAndStroked);
}

void CFileDialog::finish(Outcome result)
{
    if (outcome != Outcome::open) return;
    outcome = result;
    // The chosen path survives only a chosen outcome, so a cancel after a replace question reports
    // no path.
    if (result != Outcome::chosen) chosenPath.clear();
    CFrame* frame = parentFrame;
    remember();
    if (frame) {
        if (frame->getModalView() == this) frame->setModalView(nullptr);
        frame->removeView(this, true);
        // The whole frame is redrawn because the shade covered all of it.
        frame->invalidateArea(CRect(0, 0, frame->getWidth(), frame->getHeight()));
    }
    forget();
}

}  // namespace velda::gui
