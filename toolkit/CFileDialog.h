// The file dialog the toolkit draws inside the editor when the desktop offers none: a modal view
// over the whole frame with the title, the folder's path, the list of sub-folders and matching
// files, a name field (a name, or a whole path), a message line for errors and questions, and the
// Open or Save and Cancel buttons.
//
// Keys: arrows, Page Up/Down, Home and End move in the list; Return enters a folder or chooses;
// Backspace goes to the parent folder (or edits the name field when it holds text); Tab moves
// between list and field; letters find in the list; Escape cancels (or withdraws a question).
// Saving over an existing file asks first; a read-only file is refused.
#pragma once
#include <string>
#include <vector>

#include "toolkit/CFileDialogStyle.h"
#include "toolkit/CViewContainer.h"

namespace velda::gui {

class CDialogButton;
class CDialogLabel;
class CFileListView;
class CFileNameField;

class CFileDialog : public CViewContainer {
public:
    struct Request {
        bool save = false;
        std::string title;
        std::string folder;                   // empty: the working directory
        std::string defaultName;              // saving: proposed in the name field
        std::vector<std::string> extensions;  // without dot; the first is added to saved names without one
    };
    enum class Outcome { open, chosen, cancelled };

    CFileDialog(const Request& request, const CFileDialogStyle& style);
    ~CFileDialog() override;

    Outcome getOutcome() const { return outcome; }
    const std::string& getChosenPath() const { return chosenPath; }
    // Ends the dialog without a choice and takes it off the frame.
    void cancel() { finish(Outcome::cancelled); }

    const std::string& getFolder() const { return folder; }
    CFileListView* getList() const { return list; }
    CFileNameField* getNameField() const { return nameField; }
    CDialogLabel* getMessage() const { return message; }
    CDialogButton* getOkButton() const { return okButton; }
    CDialogButton* getCancelButton() const { return cancelButton; }
    const CRect& getBox() const { return box; }
    bool isAskingToReplace() const { return !pendingReplace.empty(); }

    bool attached(CView* parent) override;
    int32_t onKeyDown(KeyCode& key) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    void drawBackgroundRect(CDrawContext* context, const CRect& updateRect) override;

private:
    void build(const CRect& frameRect);
    bool enterFolder(const std::string& path);
    void accept();
    void acceptTyped(const std::string& text);
    void acceptSelected();
    void chooseForOpen(const std::string& path);
    void chooseForSave(const std::string& path);
    void showError(const std::string& text);
    void clearMessage();
    void focusField(bool field);
    void finish(Outcome result);

    Request request;
    CFileDialogStyle style;
    std::string folder;
    std::string chosenPath;
    std::string pendingReplace;
    Outcome outcome = Outcome::open;
    CRect box;
    CDialogLabel* title = nullptr;
    CDialogLabel* pathLabel = nullptr;
    CFileListView* list = nullptr;
    CDialogLabel* nameLabel = nullptr;
    CFileNameField* nameField = nullptr;
    CDialogLabel* message = nullptr;
    CDialogButton* okButton = nullptr;
    CDialogButton* cancelButton = nullptr;
};

}  // namespace velda::gui
