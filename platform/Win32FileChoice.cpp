/*
 * Shows the classic Win32 open or save dialog on a thread of its own, so the caller never blocks
 * and poll reads the result. start hands a heap Job to that thread and returns a Win32FileChoice;
 * both hold the Shared block through shared_ptr, so it lives until the later of the two is gone.
 * The thread records the dialog window and the final state. The choice's destructor sets abandoned
 * and posts WM_CLOSE, and the hook closes a dialog that appears after that. The thread keeps a
 * reference on this module and releases it as its last act.
 */
#include "platform/Win32FileChoice.h"

#include <commdlg.h>
#include <objbase.h>

#include <atomic>
#include <cstring>
#include <string>

namespace velda::platform {

// state holds a FileChoice::State as an int; abandoned and dialog pass word between the caller's
// thread and the dialog's thread.
struct Win32FileChoice::Shared {
    std::atomic<int> state{int(State::waiting)};
    std::atomic<bool> abandoned{false};
    std::atomic<HWND> dialog{nullptr};
    std::string path;  // written by the dialog's thread before state leaves waiting
};

namespace {

struct Job {
    std::shared_ptr<Win32FileChoice::Shared> shared;
    FileDialogRequest request;
    HWND owner;
    HMODULE module;
};

// The dialog's own window, once it exists: closed at once when the choice is already gone.
UINT_PTR CALLBACK dialogHook(HWND child, UINT message, WPARAM, LPARAM lParam)
{
    // Only WM_INITDIALOG is acted on; returning 0 keeps the default handling.
    if (message != WM_INITDIALOG) return 0;
    auto* job = reinterpret_cast<Job*>(reinterpret_cast<OPENFILENAMEA*>(lParam)->lCustData);
    // With an explorer-style hook, child is the hook's own child dialog, and the visible dialog is
    // its parent.
    HWND dialog = GetParent(child);
    // The window is stored before abandoned is read, while the destructor stores abandoned before
    // it reads the window; whichever runs second sees the other's store, so the dialog is closed
    // either way.
    job->shared->dialog.store(dialog);
    if (job->shared->abandoned.load()) PostMessageA(dialog, WM_CLOSE, 0, 0);
    return 0;
}

void runDialog(Job& job)
{
    const FileDialogRequest& request = job.request;
    std::string filter;
    for (const auto& f : request.filters) {
        filter += f.description;
        filter.push_back('\0');
        filter += "*." + f.extension;
        filter.push_back('\0');
    }
    // The result is pairs of zero-terminated strings followed by one more zero, such as
    // "Audio\0*.wav\0\0".
    filter.push_back('\0');
    char path[MAX_PATH] = {};
    // The buffer carries the default name in and the chosen path out; copying at most MAX_PATH - 1
    // bytes keeps the last byte zero.
    std::strncpy(path, request.defaultName.c_str(), MAX_PATH - 1);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof(ofn);
    // The owner may have been destroyed since start.
    ofn.hwndOwner = IsWindow(job.owner) ? job.owner : nullptr;
    ofn.lpstrFilter = request.filters.empty() ? nullptr : filter.c_str();
    ofn.lpstrFile = path;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = request.initialDirectory.empty() ? nullptr : request.initialDirectory.c_str();
    ofn.lpstrTitle = request.title.empty() ? nullptr : request.title.c_str();
    ofn.lpstrDefExt = request.defaultExtension.empty() ? nullptr : request.defaultExtension.c_str();
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLEHOOK;
    ofn.lpfnHook = dialogHook;
    ofn.lCustData = reinterpret_cast<LPARAM>(&job);
    BOOL chosen;
    if (request.save) {
        ofn.Flags |= OFN_OVERWRITEPROMPT;
        chosen = GetSaveFileNameA(&ofn);
    } else {
        ofn.Flags |= OFN_FILEMUSTEXIST;
        chosen = GetOpenFileNameA(&ofn);
    }
    // A path chosen after the choice was abandoned is discarded.
    if (chosen && !job.shared->abandoned.load()) {
        job.shared->path = path;
        job.shared->state.store(int(FileChoice::State::chosen));
    } else {
        job.shared->state.store(int(FileChoice::State::cancelled));
    }
}

DWORD WINAPI dialogThread(void* parameter)
{
    auto* job = static_cast<Job*>(parameter);
    const HMODULE module = job->module;
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (!job->shared->abandoned.load())
        runDialog(*job);
    else
        job->shared->state.store(int(FileChoice::State::cancelled));
    if (SUCCEEDED(com)) CoUninitialize();
    // The Job is deleted first because FreeLibraryAndExitThread does not return, and this module's
    // code may be unloaded once it runs.
    delete job;
    FreeLibraryAndExitThread(module, 0);
    return 0;
}

}  // namespace

Win32FileChoice::Win32FileChoice(std::shared_ptr<Shared> s) : shared(std::move(s)) {}

std::unique_ptr<FileChoice> Win32FileChoice::start(HWND owner, const FileDialogRequest& request)
{
    // The thread holds the library until it ends, even if the host unloads it first.
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&dialogThread), &module))
        return nullptr;
    auto shared = std::make_shared<Shared>();
    // The dialog is owned by the top-level window, since owner may be a child window.
    HWND topLevel = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    auto* job = new Job{shared, request, topLevel ? topLevel : owner, module};
    HANDLE thread = CreateThread(nullptr, 0, dialogThread, job, 0, nullptr);
    if (!thread) {
        delete job;
        FreeLibrary(module);
        return nullptr;
    }
    // Only the handle is closed; the thread keeps running on its own.
    CloseHandle(thread);
    return std::unique_ptr<FileChoice>(new Win32FileChoice(std::move(shared)));
}

// Does not wait for the thread; Shared outlives this object through the Job.
Win32FileChoice::~Win32FileChoice()
{
    shared->abandoned.store(true);
    if (HWND dialog = shared->dialog.load()) PostMessageA(dialog, WM_CLOSE, 0, 0);
}

FileChoice::State Win32FileChoice::poll()
{
    const auto state = State(shared->state.load());
    // path is written before state leaves waiting, so it is complete here, and it is copied only
    // once.
    if (state == State::chosen && chosenPath.empty()) chosenPath = shared->path;
    return state;
}

}  // namespace velda::platform
