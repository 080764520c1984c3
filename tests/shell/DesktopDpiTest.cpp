// The desktop's scale on Windows: inside a parent window of 192 DPI in a per-monitor DPI-aware host,
// the editor opens at 2x, with the pixels it draws at a host scale of 2. Wine takes the DPI of a new
// process from the registry (LogPixels), so the test sets it, runs its own second case in a child
// process (which, as the host, makes itself DPI-aware) and puts the value back.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/OffscreenParent.h"
#include "tools/PluginHost.h"

using namespace velda::tool;

namespace {

// Set only in the child process: the parent case skips there and the child case runs only there.
constexpr const char* kChildVariable = "VELDA_DPI_CHILD";
constexpr const char* kDesktopKey = "Control Panel\\Desktop";
// Twice Windows' baseline of 96 DPI, which is the 2x the editor is expected to open at.
constexpr DWORD kDpi = 192;

std::string pluginPath()
{
    const char* dir = std::getenv("VELDA_PLUGIN_DIR");
    // The plug-in folder comes from the environment, else the current directory.
    return std::string(dir ? dir : ".") + "/VeldaEmberline2.dll";
}

// LogPixels of the user's desktop key, set for the test's time and put back as it was.
class LogPixels {
public:
    // Any earlier LogPixels is kept before the new value is written; set records whether the write
    // succeeded, so the test can stop before starting a child that would read the wrong DPI.
    explicit LogPixels(DWORD dpi)
    {
        DWORD value = 0, size = sizeof value;
        if (RegGetValueA(HKEY_CURRENT_USER, kDesktopKey, "LogPixels", RRF_RT_REG_DWORD, nullptr, &value, &size) ==
            ERROR_SUCCESS)
            previous = value;
        set =
            RegSetKeyValueA(HKEY_CURRENT_USER, kDesktopKey, "LogPixels", REG_DWORD, &dpi, sizeof dpi) == ERROR_SUCCESS;
    }
    ~LogPixels()
    {
        // Without an earlier value the entry is deleted, leaving the key as it was before the
        // test.
        if (previous)
            RegSetKeyValueA(HKEY_CURRENT_USER, kDesktopKey, "LogPixels", REG_DWORD, &*previous, sizeof *previous);
        else
            RegDeleteKeyValueA(HKEY_CURRENT_USER, kDesktopKey, "LogPixels");
    }
    bool set = false;

private:
    std::optional<DWORD> previous;
};

// The host's side: per-monitor DPI awareness, as hosts that show sharp plug-ins choose it.
bool becomeDpiAware()
{
    using SetContext = BOOL(WINAPI*)(HANDLE);
    // SetProcessDpiAwarenessContext is looked up at run time, so a user32 without it falls through
    // to SetProcessDPIAware; per monitor v2 is tried before per monitor.
    const auto setContext = reinterpret_cast<SetContext>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "SetProcessDpiAwarenessContext")));
    for (intptr_t context : {-4 /* per monitor v2 */, -3 /* per monitor */})
        if (setContext && setContext(reinterpret_cast<HANDLE>(context))) return true;
    return SetProcessDPIAware() != FALSE;
}

UINT dpiOf(HWND window)
{
    using GetDpi = UINT(WINAPI*)(HWND);
    const auto getDpi = reinterpret_cast<GetDpi>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    // Without GetDpiForWindow the answer is 0, which fails the 192 check in the child.
    return getDpi ? getDpi(window) : 0;
}

HWND makeHostWindow()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VeldaDpiHost";
    RegisterClassA(&wc);
    // A visible 1000 by 1000 top-level window, large enough to hold the 900 by 920 editor.
    return CreateWindowExA(0, wc.lpszClassName, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 1000, nullptr,
                           nullptr, wc.hInstance, nullptr);
}

void pumpMessages()
{
    MSG message;
    // Drains pending messages without waiting, so the editor's size and paint messages run between
    // idle calls.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// RGBA pixels of a window's client area.
std::vector<uint8_t> windowPixels(HWND window, int width, int height)
{
    HDC source = GetDC(window);
    HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so row 0 is the window's top row, as in the
    // offscreen reference.
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    // Flushes the blit before the DIB bits are read.
    GdiFlush();
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    const auto* bgra = static_cast<const uint8_t*>(bits);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = bgra[i + 2];
        rgba[i + 1] = bgra[i + 1];
        rgba[i + 2] = bgra[i];
        // Blue and red are swapped into RGBA order and alpha is forced to 255, as offscreenAtTwo
        // does, so the comparison covers colour only.
        rgba[i + 3] = 255;
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, source);
    return rgba;
}

// The same editor drawn without a window at a host scale of 2 (what `velda screenshot --scale 2` shows).
std::vector<uint8_t> offscreenAtTwo()
{
    std::string error;
    auto host = PluginHost::load(pluginPath(), error);
    if (!host) return {};
    host->open(44100.0, 512);
    // The vendor-specific call asks for a host scale of 2 in opt; any answer but 1 yields an empty
    // vector, which fails the size assertion in the child.
    if (host->dispatch(vst::effVendorSpecific, vst::kScaleVendorIndex, vst::kScaleVendorValue, nullptr, 2.0f) != 1)
        return {};
    VeldaOffscreenParent record;
    // The record is zeroed before magic and version are set, and the pixel buffer is sized for 900
    // by 920 RGBA, the editor's size at 2x.
    std::memset(&record, 0, sizeof record);
    record.magic = VELDA_OFFSCREEN_MAGIC;
    record.version = VELDA_OFFSCREEN_VERSION;
    std::vector<uint8_t> pixels(900 * 920 * 4);
    record.pixels = pixels.data();
    record.pixelBytes = (int64_t)pixels.size();
    if (host->dispatch(vst::effEditOpen, 0, 0, &record) != 1) return {};
    // Three idle calls, the same count the window case runs before capturing.
    for (int i = 0; i < 3; ++i) host->dispatch(vst::effEditIdle);
    host->dispatch(vst::effEditClose);
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    // Empty unless the editor reported exactly 900 by 920, so a wrong size never compares equal.
    return record.width == 900 && record.height == 920 ? pixels : std::vector<uint8_t>{};
}

}  // namespace

TEST(DesktopDpi, AParentAt192DpiGivesTheEditorAt2x)
{
    if (std::getenv(kChildVariable)) GTEST_SKIP() << "the child runs the other case";
    HWND probe = makeHostWindow();
    // Without a window station the test skips before touching the registry.
    if (!probe) GTEST_SKIP() << "no window station";
    DestroyWindow(probe);
    // LogPixels is set before the child starts, because the child takes its DPI from the registry
    // when it starts; the destructor restores it when this test ends.
    LogPixels dpi(kDpi);
    ASSERT_TRUE(dpi.set);
    char exe[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameA(nullptr, exe, MAX_PATH), 0u);
    std::string command = std::string("\"") + exe + "\" --gtest_filter=DesktopDpi.InsideTheChildProcess";
    // The child inherits the environment at CreateProcessA, so the variable is set just around
    // that call and cleared at once for the rest of this process.
    SetEnvironmentVariableA(kChildVariable, "1");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started =
        CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableA(kChildVariable, nullptr);
    ASSERT_TRUE(started);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 120000), WAIT_OBJECT_0);
    // Starting at 1 makes a failed GetExitCodeProcess count as a failure.
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(code, 0u) << "the case in the child process failed (its report is above)";
}

TEST(DesktopDpi, InsideTheChildProcess)
{
    if (!std::getenv(kChildVariable)) GTEST_SKIP() << "runs in the child the other case starts";
    ASSERT_TRUE(becomeDpiAware());
    HWND parent = makeHostWindow();
    ASSERT_NE(parent, nullptr);
    // The window must really be at 192 DPI, else the pixel comparison would test nothing.
    ASSERT_EQ(dpiOf(parent), kDpi) << "the system gives the parent window 192 DPI";

    const std::vector<uint8_t> reference = offscreenAtTwo();
    ASSERT_EQ(reference.size(), size_t(900) * 920 * 4);

    std::string error;
    auto host = PluginHost::load(pluginPath(), error);
    ASSERT_TRUE(host) << error;
    host->open(44100.0, 512);
    ASSERT_EQ(host->dispatch(vst::effEditOpen, 0, 0, parent), 1);
    for (int i = 0; i < 3; ++i) {
        host->dispatch(vst::effEditIdle);
        pumpMessages();
    }
    vst::ERect* rect = nullptr;
    // The editor's rectangle comes back as a pointer written through ptr.
    ASSERT_EQ(host->dispatch(vst::effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right - rect->left, 900);
    EXPECT_EQ(rect->bottom - rect->top, 920);
    HWND editor = GetWindow(parent, GW_CHILD);
    ASSERT_NE(editor, nullptr);
    RECT client{};
    GetClientRect(editor, &client);
    EXPECT_EQ(client.right, 900);
    EXPECT_EQ(client.bottom, 920);
    // Forces a synchronous repaint so the captured pixels are the current drawing.
    RedrawWindow(editor, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    pumpMessages();
    EXPECT_TRUE(windowPixels(editor, 900, 920) == reference) << "the 2x artwork, as drawn at a host scale of 2";
    host->dispatch(vst::effEditClose);
    DestroyWindow(parent);
}
