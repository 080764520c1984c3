// The system's open and save dialogs, run on a thread of their own so that the editor's thread never
// waits in a dialog's message loop: a host may close the editor or delete the effect meanwhile.
// Destroying the choice closes the dialog; its answer is dropped. The thread keeps the library
// loaded until it has ended.
#pragma once
#include <windows.h>

#include <memory>

#include "platform/FileChoice.h"
#include "platform/PlatformWindow.h"

namespace velda::platform {

class Win32FileChoice : public FileChoice {
public:
    struct Shared;
    static std::unique_ptr<FileChoice> start(HWND owner, const FileDialogRequest& request);
    ~Win32FileChoice() override;

    State poll() override;
    const std::string& path() const override { return chosenPath; }

private:
    explicit Win32FileChoice(std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> shared;
    std::string chosenPath;
};

}  // namespace velda::platform
