// The CLAP editor inside a real X11 window (Xvfb): embedded as a child of the host's window at the
// VST 2.4 face's size, drawn by the idle work the host's timer drives, gone after destroy.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <set>
#include <string>

#include "tools/PluginHost.h"

using namespace velda::tool;

namespace {

// XQueryTree lists only direct children; if it fails the result is empty, and the list it returns
// is freed in either case.
std::vector<Window> children(Display* display, Window window)
{
    Window root = 0, parent = 0, *list = nullptr;
    unsigned count = 0;
    std::vector<Window> found;
    if (XQueryTree(display, window, &root, &parent, &list, &count)) found.assign(list, list + count);
    if (list) XFree(list);
    return found;
}

}  // namespace

TEST(ClapEditorX11, EmbedsDrawsAndCloses)
{
    Display* display = XOpenDisplay(nullptr);
    // Without a reachable X server, such as a running Xvfb, the test is skipped instead of failed.
    if (!display) GTEST_SKIP() << "no X display";
    const char* dir = std::getenv("VELDA_PLUGIN_DIR");
    std::string error;
    // The CLAP build is driven through PluginHost's VST 2.4 opcodes.
    auto host = PluginHost::load(std::string(dir ? dir : ".") + "/VeldaEmberline2.clap", error);
    ASSERT_TRUE(host) << error;
    host->open(44100.0, 512);

    vst::ERect* rect = nullptr;
    ASSERT_EQ(host->dispatch(vst::effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right - rect->left, 450);
    EXPECT_EQ(rect->bottom - rect->top, 460);

    Window parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 450, 460, 0, 0, 0);
    XMapWindow(display, parent);
    // XSync makes the server create and map the parent before the plugin embeds into it.
    XSync(display, False);
    // The window id travels as a pointer-sized integer in the pointer argument.
    ASSERT_EQ(host->dispatch(vst::effEditOpen, 0, 0, reinterpret_cast<void*>((uintptr_t)parent)), 1);
    for (int i = 0; i < 20; ++i) host->dispatch(vst::effEditIdle);  // the host's timer firing
    XSync(display, False);
    const std::vector<Window> embedded = children(display, parent);
    // Exactly one child means the editor embedded as a single window.
    ASSERT_EQ(embedded.size(), 1u);

    // Sampling every 7th pixel gives 65 columns by 66 rows, and more than 20 distinct colours
    // count as drawn.
    XImage* image = XGetImage(display, embedded[0], 0, 0, 450, 460, AllPlanes, ZPixmap);
    ASSERT_TRUE(image);
    std::set<unsigned long> colours;
    for (int y = 0; y < 460; y += 7)
        for (int x = 0; x < 450; x += 7) colours.insert(XGetPixel(image, x, y));
    XDestroyImage(image);
    EXPECT_GT(colours.size(), 20u) << "the editor did not draw";

    host->dispatch(vst::effEditClose);
    XSync(display, False);
    // After close, no child window may remain under the parent.
    EXPECT_TRUE(children(display, parent).empty());
    // The plugin is unloaded before the parent window and display go away.
    host.reset();
    XDestroyWindow(display, parent);
    XCloseDisplay(display);
}
