/*
 * Drives the toolkit's Win32 frame inside a plain host window by sending or posting window
 * messages straight to the frame's child window and then draining the queue. HostWindow gives each
 * test a parent window that uses the default window procedure, and each test skips when that
 * window cannot be created. pumpMessages passes every queued message through TranslateMessage, so
 * posted key presses also produce the WM_CHAR messages that a real keyboard would.
 */
#include <windows.h>

#include <string>
#include <vector>

#include "toolkit/ToolkitFixture.h"

namespace velda::test {

namespace {
struct HostWindow {
    HWND hwnd = nullptr;
    HostWindow()
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "VeldaTestHost";
        // The result is not checked: for the second test in a process the class is already
        // registered, and CreateWindowExA still finds it by name.
        RegisterClassA(&wc);
        hwnd = CreateWindowExA(0, "VeldaTestHost", "host", WS_OVERLAPPEDWINDOW, 0, 0, 260, 200, nullptr, nullptr,
                               wc.hInstance, nullptr);
    }
    ~HostWindow()
    {
        if (hwnd) DestroyWindow(hwnd);
    }
};

void pumpMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}
}  // namespace

// The frame's child window inside a host window: clicks, the native edit box and a clean close.
TEST(Win32Window, ChildWindowTakesClicksAndTextEntry)
{
    HostWindow host;
    if (!host.hwnd) GTEST_SKIP() << "no window station";
    RecordingEditor editor;
    RecordingListener listener;
    auto* frame = new CFrame(CRect(0, 0, 200, 150), &editor);
    ASSERT_TRUE(frame->open(host.hwnd));
    HWND child = static_cast<HWND>(frame->getPlatformWindow()->nativeHandle());
    ASSERT_TRUE(IsWindow(child));
    EXPECT_EQ(GetParent(child), host.hwnd);
    auto* button = new COnOffButton(CRect(10, 10, 30, 30), &listener, 3, nullptr);
    auto* edit = new CTextEdit(CRect(40, 10, 150, 30), &listener, 4, "before");
    frame->addView(button);
    frame->addView(edit);
    frame->idle();

    // SendMessageA runs the frame's window procedure before it returns, so the report already
    // exists at the next line; 20,20 lies inside the button at 10..30.
    SendMessageA(child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    SendMessageA(child, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    ASSERT_EQ(listener.reports.size(), 1u);
    EXPECT_EQ(listener.reports[0].tag, 3);

    // Focusing the text field opens a native EDIT control as a child of the frame's window, which
    // the test then finds and types into.
    frame->setFocusView(edit);
    HWND box = FindWindowExA(child, nullptr, "EDIT", nullptr);
    ASSERT_NE(box, nullptr) << "the native edit box is open over the field";
    SetWindowTextA(box, "typed");
    // Return in the box commits the entry: the field takes the box's text, focus is dropped, the
    // box is closed and the listener gets its second report.
    SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
    pumpMessages();
    EXPECT_STREQ(edit->getText(), "typed");
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_EQ(FindWindowExA(child, nullptr, "EDIT", nullptr), nullptr);
    EXPECT_EQ(listener.reports.size(), 2u);

    frame->close();
    EXPECT_FALSE(IsWindow(child));
}

namespace {
// Records what onKeyDown receives: characters are appended to typed, and keys without a character
// are kept as virtual key codes; returning 1 marks each key as handled.
struct KeyRecorder : CView {
    using CView::CView;
    std::string typed;
    std::vector<int> virtualKeys;
    int32_t onKeyDown(KeyCode& key) override
    {
        if (key.character)
            typed += char(key.character);
        else
            virtualKeys.push_back(key.virt);
        return 1;
    }
};
}  // namespace

// Every character the keyboard layout types reaches the focused view once, Space included (as
// the WM_CHAR that TranslateMessage makes of it); keys that type nothing arrive as virtual keys.
TEST(Win32Window, TypedCharactersAndSpaceReachTheFocusedView)
{
    HostWindow host;
    if (!host.hwnd) GTEST_SKIP() << "no window station";
    RecordingEditor editor;
    auto* frame = new CFrame(CRect(0, 0, 200, 150), &editor);
    ASSERT_TRUE(frame->open(host.hwnd));
    auto* recorder = new KeyRecorder(CRect(10, 10, 190, 30));
    frame->addView(recorder);
    frame->setFocusView(recorder);
    HWND child = static_cast<HWND>(frame->getPlatformWindow()->nativeHandle());

    const char* typed = "My Test-Prog 2!";
    // Posted WM_CHAR messages skip the keyboard layout, and each one must reach the focused view
    // as exactly one character.
    for (const char* c = typed; *c; ++c) PostMessageA(child, WM_CHAR, WPARAM((unsigned char)*c), 1);
    pumpMessages();
    EXPECT_EQ(recorder->typed, typed);

    recorder->typed.clear();
    // The Space key-down must not also show up in virtualKeys or as a second space; Left types
    // nothing and arrives only as VKEY_LEFT.
    PostMessageA(child, WM_KEYDOWN, VK_SPACE, 0x00390001);
    PostMessageA(child, WM_KEYUP, VK_SPACE, 0xC0390001);
    PostMessageA(child, WM_KEYDOWN, VK_LEFT, 0x014B0001);
    pumpMessages();
    EXPECT_EQ(recorder->typed, " ");
    EXPECT_EQ(recorder->virtualKeys, std::vector<int>{VKEY_LEFT});

    frame->close();
}

}  // namespace velda::test
