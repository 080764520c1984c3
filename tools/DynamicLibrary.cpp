/*
 * Opens a shared library by path and looks up symbols in it. It uses LoadLibraryW on Windows and
 * dlopen elsewhere. The resulting object owns the handle and closes the library when destroyed.
 * Failure returns null with a one-line reason.
 */
#include "tools/DynamicLibrary.h"

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace velda::tool {

namespace {

#ifdef _WIN32
std::wstring widen(const std::string& text)
{
    if (text.empty()) return {};
    // The first call, with no output buffer, returns the number of UTF-16 units needed. The second
    // call fills a string of exactly that size.
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0);
    std::wstring wide(size, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), wide.data(), size);
    return wide;
}

std::string lastErrorText()
{
    DWORD code = GetLastError();
    char buffer[512] = {};
    // The text comes from the system message table for the last error code. Trailing newlines,
    // carriage returns and full stops are then trimmed, and a bare "error N" is used when nothing
    // remains.
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer,
                                  sizeof buffer, nullptr);
    std::string text(buffer, length);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.')) text.pop_back();
    if (text.empty()) text = "error " + std::to_string(code);
    return text;
}
#endif

}  // namespace

std::unique_ptr<DynamicLibrary> DynamicLibrary::open(const std::string& path, std::string& error)
{
    std::error_code ec;
    // The UTF-8 bytes are handed over as a u8string, so the filesystem path treats them as UTF-8.
    // The error_code overload means a failed check reports "no such file" instead of throwing.
    if (!std::filesystem::is_regular_file(std::filesystem::path(std::u8string(path.begin(), path.end())), ec)) {
        error = "cannot open plug-in '" + path + "': no such file";
        return nullptr;
    }
#ifdef _WIN32
    // Suppresses system error dialog boxes for the duration of the load, then restores the
    // previous mode.
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryW(widen(path).c_str());
    SetErrorMode(oldMode);
    if (!module) {
        error = "cannot load plug-in '" + path + "': " + lastErrorText();
        return nullptr;
    }
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary((void*)module));
#else
    // A bare file name would be looked up on the library path instead of in the current folder.
    std::string name = path.find('/') == std::string::npos ? "./" + path : path;
    // RTLD_NOW resolves every symbol at load, so unresolved references fail here. RTLD_LOCAL keeps
    // the library's symbols out of the global namespace.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror may return null, hence the fallback text.
        const char* reason = dlerror();
        error = "cannot load plug-in '" + path + "': " + (reason ? reason : "unknown reason");
        return nullptr;
    }
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
#endif
}

DynamicLibrary::~DynamicLibrary()
{
#ifdef _WIN32
    FreeLibrary((HMODULE)handle);
#else
    // Pointers obtained from symbol() stop being usable once this runs.
    dlclose(handle);
#endif
}

// Returns null when the library has no symbol by that name, on both platforms.
void* DynamicLibrary::symbol(const char* name) const
{
#ifdef _WIN32
    return (void*)GetProcAddress((HMODULE)handle, name);
#else
    return dlsym(handle, name);
#endif
}

}  // namespace velda::tool
