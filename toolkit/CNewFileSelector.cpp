/*
 * Runs an open or save file chooser without blocking. run builds a request from the stored title,
 * folder, default name and extension filters, then asks the frame's platform window for a desktop
 * dialog. When none comes back, it adds a CFileDialog view to the frame instead. poll, called
 * repeatedly, checks whichever dialog is live and falls back to the own dialog when the desktop
 * one fails. It ends in finish, which closes both dialogs, sets the status and stores at most one
 * path. The selector holds a frame reference for its whole life and a dialog reference while its
 * own dialog is open.
 */
#include "toolkit/CNewFileSelector.h"

#include "platform/FileChoice.h"
#include "toolkit/CFileDialog.h"
#include "toolkit/CFrame.h"

namespace velda::gui {

// Null pointers are stored as empty strings.
CFileExtension::CFileExtension(const char* d, const char* e, const char* m, int32_t t)
    : description(d ? d : ""), extension(e ? e : ""), mimeType(m ? m : ""), macType(t)
{
}

CNewFileSelector::CNewFileSelector(CFrame* parent, Style s) : frame(parent), style(s)
{
    // Released in the destructor.
    if (frame) frame->remember();
}

CNewFileSelector::~CNewFileSelector()
{
    // Both dialogs are closed while the frame reference is still held, because closeOwnDialog may
    // cancel a dialog attached to that frame.
    desktopChoice.reset();
    closeOwnDialog();
    if (frame) frame->forget();
}

CNewFileSelector* CNewFileSelector::create(CFrame* parent, Style style) { return new CNewFileSelector(parent, style); }

void CNewFileSelector::setDefaultExtension(const CFileExtension& e)
{
    defaultExtension = e.getExtension();
    bool known = false;
    // The extension is inserted at the front only when no existing filter has the same extension.
    // An existing one keeps its place.
    for (const auto& existing : extensions) known = known || defaultExtension == existing.getExtension();
    if (!known) extensions.insert(extensions.begin(), e);
}

const char* CNewFileSelector::getSelectedFile(uint32_t index) const
{
    // An out-of-range index gives nullptr.
    return index < selected.size() ? selected[index].c_str() : nullptr;
}

bool CNewFileSelector::run()
{
    // A second run while a dialog is open changes nothing and reports success.
    if (status == Status::running) return true;
    selected.clear();
    platform::PlatformWindow* window = frame && frame->isOpen() ? frame->getPlatformWindow() : nullptr;
    // Directory style always fails here; no dialog is shown for it.
    if (!window || style == kSelectDirectory) return false;
    platform::FileDialogRequest request;
    request.save = style == kSelectSaveFile;
    request.title = title;
    request.initialDirectory = initialDirectory;
    request.defaultName = defaultSaveName;
    request.defaultExtension = defaultExtension;
    for (const auto& e : extensions) request.filters.push_back({e.getDescription(), e.getExtension()});
    // Set before the attempts; if both the desktop and the own dialog fail, it is reset to
    // notStarted.
    status = Status::running;
    desktopChoice = window->startFileChoice(request);
    if (desktopChoice) return true;
    if (openOwnDialog()) return true;
    status = Status::notStarted;
    return false;
}

bool CNewFileSelector::openOwnDialog()
{
    if (!frame || !frame->isOpen()) return false;
    CFileDialog::Request request;
    request.save = style == kSelectSaveFile;
    request.title = title;
    request.folder = initialDirectory;
    request.defaultName = defaultSaveName;
    // The default extension is listed first, then the others without repeating it.
    if (!defaultExtension.empty()) request.extensions.push_back(defaultExtension);
    for (const auto& e : extensions)
        if (e.getExtension() != defaultExtension) request.extensions.push_back(e.getExtension());
    ownDialog = new CFileDialog(request, dialogStyle);
    ownDialog->remember();  // the frame holds one reference, this selector the other
    frame->addView(ownDialog);
    // Succeeds only if the frame actually attached the dialog.
    return ownDialog->isAttached();
}

CNewFileSelector::Status CNewFileSelector::poll()
{
    if (status != Status::running) return status;
    // A frame that is gone or closed ends the choice as cancelled.
    if (!frame || !frame->isOpen()) {
        finish(Status::cancelled);
        return status;
    }
    if (desktopChoice) {
        switch (desktopChoice->poll()) {
        case platform::FileChoice::State::waiting:
            break;
        case platform::FileChoice::State::chosen:
            finish(Status::chosen, desktopChoice->path());
            break;
        case platform::FileChoice::State::cancelled:
            finish(Status::cancelled);
            break;
        case platform::FileChoice::State::failed:
            // A failed desktop dialog falls back to the own dialog. Status stays running unless
            // that also fails.
            desktopChoice.reset();
            if (!openOwnDialog()) finish(Status::cancelled);
            break;
        }
    } else if (ownDialog) {
        if (ownDialog->getOutcome() == CFileDialog::Outcome::chosen)
            finish(Status::chosen, ownDialog->getChosenPath());
        else if (ownDialog->getOutcome() == CFileDialog::Outcome::cancelled || !ownDialog->isAttached())
            finish(Status::cancelled);
    }
    return status;
}

void CNewFileSelector::cancel()
{
    // Does nothing unless a dialog is open.
    if (status == Status::running) finish(Status::cancelled);
}

void CNewFileSelector::finish(Status result, const std::string& answer)
{
    const std::string path = answer;  // may live in the choice or dialog closed here
    desktopChoice.reset();
    closeOwnDialog();
    status = result;
    selected.clear();
    // A chosen but empty path is reported as cancelled, with no selection.
    if (result != Status::chosen || path.empty()) {
        if (result == Status::chosen) status = Status::cancelled;
        return;
    }
    std::string chosen = path;
    // Desktop dialogs may leave the extension to the application.
    if (style == kSelectSaveFile && !defaultExtension.empty()) {
        const size_t slash = chosen.find_last_of("/\\");
        const std::string name = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
        if (name.find('.') == std::string::npos) chosen += "." + defaultExtension;
    }
    selected.push_back(chosen);
}

void CNewFileSelector::closeOwnDialog()
{
    if (!ownDialog) return;
    CFileDialog* dialog = ownDialog;
    // ownDialog is cleared before cancel, so a call back into closeOwnDialog during it finds
    // nothing to close.
    ownDialog = nullptr;
    // Only a dialog still open and attached is cancelled; the selector's reference is then dropped
    // in every case.
    if (dialog->getOutcome() == CFileDialog::Outcome::open && dialog->isAttached()) dialog->cancel();
    dialog->forget();
}

}  // namespace velda::gui
