/*
 * Runs the frame against a live X server and skips when no display can be opened. Each test makes
 * a plain host window, passes its window number to CFrame::open packed into a pointer, and reads
 * the frame's own child window back the same way. Input is faked with XSendEvent aimed at that
 * child, so it travels through the server and arrives later. The tests therefore call
 * frame->idle() in a loop, at most 200 rounds of 10 ms, until the listener reports or the time
 * runs out.
 */
#include <cctype>
#include <chrono>
#include <thread>

#include "toolkit/ToolkitFixture.h"

// After gtest: Xlib defines None and Bool as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace velda::test {

// A real X server (Xvfb): the frame's child window takes a click and closes cleanly.
TEST(X11Window, ChildWindowReceivesAClickAndCloses)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) GTEST_SKIP() << "no X display";
    const int screen = DefaultScreen(display);
    Window host = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 200, 150, 0, 0, 0);
    XMapWindow(display, host);
    // XSync waits until the server has created and mapped the host, so the frame's open sees an
    // existing parent.
    XSync(display, False);

    RecordingEditor editor;
    RecordingListener listener;
    auto* frame = new CFrame(CRect(0, 0, 200, 150), &editor);
    ASSERT_TRUE(frame->open(reinterpret_cast<void*>(uintptr_t(host))));
    frame->addView(new COnOffButton(CRect(10, 10, 30, 30), &listener, 3, nullptr));
    frame->idle();
    const Window child = Window(reinterpret_cast<uintptr_t>(frame->getPlatformWindow()->nativeHandle()));
    ASSERT_NE(child, 0u);

    XEvent event{};
    event.xbutton.type = ButtonPress;
    event.xbutton.display = display;
    event.xbutton.window = child;
    event.xbutton.root = RootWindow(display, screen);
    event.xbutton.x = 20;
    event.xbutton.y = 20;
    event.xbutton.button = Button1;
    event.xbutton.same_screen = True;
    // With propagate off, the event reaches only clients that selected button events on the child,
    // so the click shows that the frame asked for them.
    XSendEvent(display, child, False, ButtonPressMask, &event);
    event.xbutton.type = ButtonRelease;
    // A release carries the pressed button in its state, as the server reports the state from just
    // before the event.
    event.xbutton.state = Button1Mask;
    XSendEvent(display, child, False, ButtonReleaseMask, &event);
    XSync(display, False);

    for (int i = 0; i < 200 && listener.reports.empty(); ++i) {
        frame->idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(listener.reports.size(), 1u);
    EXPECT_EQ(listener.reports[0].tag, 3);
    // One press and release turns the on-off button on, reported as 1.0.
    EXPECT_EQ(listener.reports[0].value, 1.0f);

    frame->close();
    XSync(display, False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // XQueryTree lists the host's remaining children; a count of zero after close means the frame
    // destroyed its window.
    ASSERT_TRUE(XQueryTree(display, host, &root, &parent, &children, &count));
    if (children) XFree(children);
    EXPECT_EQ(count, 0u) << "the child window is gone";
    XDestroyWindow(display, host);
    XCloseDisplay(display);
}

}  // namespace velda::test

namespace velda::test {

// A host handing over a window number that does not exist gets a refusal, not a dead process.
TEST(X11Window, UnknownParentIsRefused)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) GTEST_SKIP() << "no X display";
    // This connection only decides whether to skip, and it is closed before the frame is made.
    XCloseDisplay(display);
    RecordingEditor editor;
    auto* frame = new CFrame(CRect(0, 0, 50, 50), &editor);
    // The number is not a window the server knows, and open must return false rather than end the
    // process on the resulting X error.
    EXPECT_FALSE(frame->open(reinterpret_cast<void*>(uintptr_t(0x3fffff0))));
    frame->forget();
}

}  // namespace velda::test

namespace velda::test {

// Real key events through the X server: every printable character, Space included, reaches a
// text field; Return commits.
TEST(X11Window, TypedSpacesAndCharactersReachATextField)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) GTEST_SKIP() << "no X display";
    const int screen = DefaultScreen(display);
    Window host = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 200, 150, 0, 0, 0);
    XMapWindow(display, host);
    XSync(display, False);

    RecordingEditor editor;
    RecordingListener listener;
    auto* frame = new CFrame(CRect(0, 0, 200, 150), &editor);
    ASSERT_TRUE(frame->open(reinterpret_cast<void*>(uintptr_t(host))));
    auto* field = new CTextEdit(CRect(10, 10, 190, 30), &listener, 7, "");
    frame->addView(field);
    frame->setFocusView(field);
    frame->idle();
    const Window child = Window(reinterpret_cast<uintptr_t>(frame->getPlatformWindow()->nativeHandle()));

    // Sends a KeyPress and then a KeyRelease for the keycode that carries sym in the server's
    // keymap, with Shift held when asked, so the frame must turn keycode and state into a
    // character itself.
    auto press = [&](KeySym sym, bool shift) {
        XEvent event{};
        event.xkey.display = display;
        event.xkey.window = child;
        event.xkey.root = RootWindow(display, screen);
        event.xkey.keycode = XKeysymToKeycode(display, sym);
        event.xkey.state = shift ? ShiftMask : 0;
        event.xkey.same_screen = True;
        for (const int type : {KeyPress, KeyRelease}) {
            event.xkey.type = type;
            XSendEvent(display, child, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
        }
    };
    const char* typed = "My Test-Prog 2!";
    for (const char* c = typed; *c; ++c) {
        switch (*c) {
        case ' ':
            press(XK_space, false);
            break;
        case '-':
            press(XK_minus, false);
            break;
        case '!':
            // '!' is sent as Shift with the 1 key, which relies on a keymap where that pair types
            // '!'.
            press(XK_1, true);
            break;
        default:
            // Keysyms for printable ASCII equal the character codes, so lowercasing gives the
            // unshifted key and Shift brings back capitals.
            press(KeySym(std::tolower(*c)), std::isupper(*c) != 0);
            break;
        }
    }
    // Return commits the field, giving the single listener report that the loop below waits for.
    press(XK_Return, false);
    XSync(display, False);
    for (int i = 0; i < 200 && listener.reports.empty(); ++i) {
        frame->idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(listener.reports.size(), 1u) << "Return commits the entry";
    EXPECT_STREQ(field->getText(), typed);

    frame->close();
    XDestroyWindow(display, host);
    XCloseDisplay(display);
}

}  // namespace velda::test
