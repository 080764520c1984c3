// A file chooser: open or save. It asks the desktop's dialog first (through the frame's window) and
// draws its own dialog in the frame when the desktop has none. It never blocks: run starts the
// dialog, poll (at idle) tells when the user has answered, cancel closes it and drops the answer.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "toolkit/CBaseObject.h"
#include "toolkit/CFileDialogStyle.h"

namespace velda::platform {
class FileChoice;
}

namespace velda::gui {

class CFileDialog;
class CFrame;

class CFileExtension {
public:
    CFileExtension(const char* description, const char* extension, const char* mimeType = nullptr, int32_t macType = 0);
    const char* getDescription() const { return description.c_str(); }
    const char* getExtension() const { return extension.c_str(); }
    const char* getMimeType() const { return mimeType.c_str(); }
    int32_t getMacType() const { return macType; }

private:
    std::string description;
    std::string extension;
    std::string mimeType;
    int32_t macType;
};

class CNewFileSelector : public CBaseObject {
public:
    enum Style {
        kSelectFile,
        kSelectSaveFile,
        kSelectDirectory,
    };
    enum class Status {
        notStarted,
        running,
        chosen,     // getSelectedFile(0) holds the path
        cancelled,  // closed without a choice, by the user or by cancel
    };

    static CNewFileSelector* create(CFrame* parent = nullptr, Style style = kSelectFile);

    // Shows the dialog; false when none can be shown (no frame or window).
    bool run();
    Status poll();
    void cancel();
    Status getStatus() const { return status; }
    // The toolkit's own dialog, while it is shown.
    CFileDialog* getOwnDialog() const { return ownDialog; }

    void setTitle(const char* t) { title = t ? t : ""; }
    void setInitialDirectory(const char* d) { initialDirectory = d ? d : ""; }
    void setDefaultSaveName(const char* n) { defaultSaveName = n ? n : ""; }
    void setDefaultExtension(const CFileExtension& e);
    void addFileExtension(const CFileExtension& e) { extensions.push_back(e); }
    void setAllowMultiFileSelection(bool state) { allowMultiple = state; }
    void setDialogStyle(const CFileDialogStyle& s) { dialogStyle = s; }

    int32_t getNumSelectedFiles() const { return int32_t(selected.size()); }
    const char* getSelectedFile(uint32_t index) const;

private:
    CNewFileSelector(CFrame* parent, Style style);
    ~CNewFileSelector() override;
    bool openOwnDialog();
    void finish(Status result, const std::string& path = {});
    void closeOwnDialog();

    CFrame* frame;
    Style style;
    Status status = Status::notStarted;
    std::string title;
    std::string initialDirectory;
    std::string defaultSaveName;
    std::string defaultExtension;
    std::vector<CFileExtension> extensions;
    std::vector<std::string> selected;
    bool allowMultiple = false;
    CFileDialogStyle dialogStyle;
    std::unique_ptr<platform::FileChoice> desktopChoice;
    CFileDialog* ownDialog = nullptr;
};

}  // namespace velda::gui
