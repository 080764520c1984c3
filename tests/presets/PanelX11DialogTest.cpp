// The panel's file buttons in a real X11 window (Xvfb), with no dialog program on the PATH: without a
// session bus the editor's own dialog saves and loads; with a portal on the bus the portal is asked,
// with the editor's window as parent; closing the editor or the effect while the portal's dialog is
// open closes that dialog and writes nothing.
#include <chrono>
#include <cstdio>
#include <thread>

#include "PanelFixture.h"
#include "platform/FakePortal.h"
#include "toolkit/CFileDialog.h"
#include "toolkit/CFileNameField.h"

// After gtest: Xlib defines None and Bool as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace velda::test::panel {
namespace {

namespace fs = std::filesystem;

// Each test gets its own X connection and a plain host window, a folder named after the test, and
// a PATH holding only an empty folder. No external dialog program can then be found.
struct PanelX11Test : ::testing::Test {
    platform::ScopedRegistryRoot registryRoot;
    FakeHost host;
    Display* display = nullptr;
    Window hostWindow = 0;
    std::unique_ptr<Instance> instance;
    fs::path folder;
    std::string savedPath;

    void SetUp() override
    {
        display = XOpenDisplay(nullptr);
        if (!display) GTEST_SKIP() << "no X display";
        hostWindow = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 450, 460, 0, 0, 0);
        XMapWindow(display, hostWindow);
        // XSync makes the server create and map the host window before the editor is opened inside
        // it.
        XSync(display, False);
        folder = fs::temp_directory_path() / ("velda-x11-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "bin");
        // No zenity, no kdialog: a PATH with nothing on it.
        const char* path = std::getenv("PATH");
        // An unset PATH is restored in TearDown as an empty string, not as unset.
        savedPath = path ? path : "";
        setenv("PATH", (folder / "bin").string().c_str(), 1);
        // The instance is made only after PATH is replaced, and only when a display exists.
        instance = std::make_unique<Instance>();
        ASSERT_EQ(dispatch(vst::effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t(hostWindow))), 1);
        // The dialogs start in the folder last used.
        instance->editor->loadRegistryDefaults();
    }
    void TearDown() override
    {
        // The instance goes first, while its parent window and the display connection still exist.
        instance.reset();
        setenv("PATH", savedPath.c_str(), 1);
        if (display) {
            XDestroyWindow(display, hostWindow);
            XCloseDisplay(display);
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    PanelEffect& effect() { return *instance->effect; }
    PanelEditor& editor() { return *instance->editor; }
    vst::VstIntPtr dispatch(vst::VstInt32 op, vst::VstInt32 index = 0, vst::VstIntPtr value = 0, void* ptr = nullptr)
    {
        vst::AEffect* record = effect().getAeffect();
        return record->dispatcher(record, op, index, value, ptr, 0.0f);
    }
    Window editorWindow()
    {
        // The editor frame's native handle holds the X window ID as a pointer-sized value.
        return Window(reinterpret_cast<uintptr_t>(editor().getFrame()->getPlatformWindow()->nativeHandle()));
    }
    // Waits up to 600 rounds of 5 ms, about 3 s plus the idle calls. Progress here comes from
    // effEditIdle calls, as a host would send them, and not from reading X events directly.
    template <typename Condition>
    bool idleUntil(Condition condition)
    {
        for (int i = 0; i < 600; ++i) {
            if (condition()) return true;
            dispatch(vst::effEditIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return condition();
    }
    void send(XEvent& event, long mask)
    {
        // The event goes straight to the editor window with propagation off. XSync returns only
        // after the server has handled the request.
        XSendEvent(display, editorWindow(), False, mask, &event);
        XSync(display, False);
    }
    // The k... constants passed in are x coordinates, and all file buttons sit on the row at y
    // 451. The release carries Button1Mask because the button is still held at that moment.
    void clickButton(int x)
    {
        XEvent event{};
        event.xbutton.type = ButtonPress;
        event.xbutton.display = display;
        event.xbutton.window = editorWindow();
        event.xbutton.root = DefaultRootWindow(display);
        event.xbutton.x = x;
        event.xbutton.y = 451;
        event.xbutton.button = Button1;
        event.xbutton.same_screen = True;
        send(event, ButtonPressMask);
        event.xbutton.type = ButtonRelease;
        event.xbutton.state = Button1Mask;
        send(event, ButtonReleaseMask);
    }
    void pressKey(KeySym sym)
    {
        XEvent event{};
        event.xkey.type = KeyPress;
        event.xkey.display = display;
        event.xkey.window = editorWindow();
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.keycode = XKeysymToKeycode(display, sym);
        event.xkey.same_screen = True;
        // Capitals and the upper signs of a key need Shift.
        if (XLookupKeysym(&event.xkey, 0) != sym) event.xkey.state = ShiftMask;
        send(event, KeyPressMask);
        event.xkey.type = KeyRelease;
        send(event, KeyReleaseMask);
        // One idle call after each key lets the editor handle it before the next key arrives.
        dispatch(vst::effEditIdle);
    }
    // Latin-1 characters have keysyms of the same number.
    void typeText(const std::string& text)
    {
        // The cast to unsigned char makes bytes above 127 map to keysyms 128–255 instead of
        // negative values.
        for (char c : text) pressKey(KeySym(static_cast<unsigned char>(c)));
    }
    gui::CFileDialog* ownDialog()
    {
        // Returns null both when no selector is open and when the selector is waiting on the
        // portal instead of its own dialog.
        return editor().getFileSelector() ? editor().getFileSelector()->getOwnDialog() : nullptr;
    }
    std::vector<uint8_t> readFile(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(PanelX11Test, WithoutABusOurDialogSavesAndLoadsPresetsAndBanks)
{
    // An empty bus address leaves no portal to reach, so the editor must fall back to its own
    // dialog.
    ScopedBusEnvironment noBus("");
    struct Case {
        int save, load;
        const char* name;
        const char* file;
    } cases[] = {{kSavePreset, kLoadPreset, "x preset", "x preset.vdp"},
                 {kSaveBank, kLoadBank, "x bank", "x bank.vdb"}};
    for (const Case& c : cases) {
        // Program 3 is the one saved. Program 11 is the one changed later and then overwritten by
        // the load.
        effect().selectProgram(3);
        clickButton(c.save);
        ASSERT_TRUE(idleUntil([&] { return ownDialog() != nullptr; })) << c.name;
        // A whole path typed into the name field.
        ownDialog()->getNameField()->setText("");
        typeText(folder.string() + "/" + c.name);
        pressKey(XK_Return);
        ASSERT_TRUE(idleUntil([&] { return fs::exists(folder / c.file); })) << c.name;
        // The expected bytes are the records the editor builds from the same state, so the file
        // must match them exactly.
        const auto expected = c.save == kSaveBank ? editor().saveBankRecord() : editor().savePresetRecord();
        EXPECT_EQ(readFile(folder / c.file), expected);

        // A snapshot of the whole table is taken at save time, so a bank load can be checked to
        // bring back every program.
        const auto tableAtSave = instance->table();
        effect().selectProgram(11);
        effect().setCurrentProgramName("changed");
        clickButton(c.load);
        ASSERT_TRUE(idleUntil([&] { return ownDialog() != nullptr; }));
        EXPECT_EQ(ownDialog()->getFolder(), folder.string() + "/") << "the dialog opens in the folder last used";
        typeText(c.name);
        pressKey(XK_Return);
        ASSERT_TRUE(idleUntil([&] { return editor().getFileSelector() == nullptr; }));
        if (c.save == kSaveBank) {
            EXPECT_EQ(instance->table(), tableAtSave);
        } else {
            // Loading the preset into program 11 must replace both the "changed" name and the
            // values with those of program 3.
            EXPECT_EQ(instance->name(11), "Factory 3");
            EXPECT_EQ(instance->values(11), instance->values(3));
        }
    }
}

class PanelX11PortalTest : public PanelX11Test {
protected:
    void SetUp() override
    {
        PanelX11Test::SetUp();
        // The base SetUp may have skipped, for example with no display. Nothing more is set up
        // then.
        if (IsSkipped()) return;
        if (!bus.running()) GTEST_SKIP() << "dbus-daemon is not installed";
    }
    PrivateBus bus;
};

TEST_F(PanelX11PortalTest, ThePortalIsAskedWithTheEditorWindowAsParent)
{
    // This portal answers every request with the given path.
    FakePortal portal(bus.getAddress(), FakePortal::Answer::path, (folder / "from portal.vdp").string());
    ASSERT_TRUE(portal.ready());
    ScopedBusEnvironment environment(bus.getAddress());
    effect().selectProgram(5);
    clickButton(kSavePreset);
    ASSERT_TRUE(idleUntil([&] { return fs::exists(folder / "from portal.vdp"); }));
    EXPECT_EQ(readFile(folder / "from portal.vdp"), editor().savePresetRecord());
    // The portal answered, so the editor never opened its own dialog.
    EXPECT_EQ(ownDialog(), nullptr);
    ASSERT_EQ(portal.calls().size(), 1u);
    char parent[32];
    // The parent is "x11:" followed by the window ID in lowercase hex, so window 0x1a00003 gives
    // "x11:1a00003".
    std::snprintf(parent, sizeof(parent), "x11:%lx", static_cast<unsigned long>(editorWindow()));
    EXPECT_EQ(portal.calls()[0].parent, parent);
    EXPECT_EQ(portal.calls()[0].title, "Save preset");
    // The file name and the folder are taken from the path the portal returned.
    EXPECT_EQ(editor().getCurrentPresetFileName(), "from portal.vdp");
    EXPECT_EQ(editor().getCurrentFolder(), folder.string() + "/");

    clickButton(kLoadBank);
    ASSERT_TRUE(idleUntil([&] { return portal.calls().size() >= 2; }));
    EXPECT_EQ(portal.calls()[1].title, "Load bank");
    // The next request starts in the folder the portal save chose.
    EXPECT_EQ(portal.calls()[1].currentFolder, folder.string() + "/");
}

TEST_F(PanelX11PortalTest, AnErrorFromThePortalOpensOurDialog)
{
    FakePortal portal(bus.getAddress(), FakePortal::Answer::error);
    ASSERT_TRUE(portal.ready());
    ScopedBusEnvironment environment(bus.getAddress());
    clickButton(kLoadPreset);
    ASSERT_TRUE(idleUntil([&] { return ownDialog() != nullptr; }));
    // An error brings exactly one portal call and then the editor's own dialog, with no second
    // try.
    EXPECT_EQ(portal.calls().size(), 1u);
}

TEST_F(PanelX11PortalTest, ClosingTheEditorOrTheEffectWhileThePortalIsOpenWritesNothing)
{
    // This portal never answers, so each request stays open until it is closed.
    FakePortal portal(bus.getAddress(), FakePortal::Answer::silent);
    ASSERT_TRUE(portal.ready());
    ScopedBusEnvironment environment(bus.getAddress());
    clickButton(kSavePreset);
    ASSERT_TRUE(idleUntil([&] { return portal.calls().size() == 1; }));
    // Twenty idle calls run while the request is still pending, and then the editor is closed.
    for (int i = 0; i < 20; ++i) dispatch(vst::effEditIdle);
    dispatch(vst::effEditClose);
    ASSERT_TRUE(portal.waitForCloses(1));
    // The close must name the same request handle that the call received.
    EXPECT_EQ(portal.closes()[0], portal.calls()[0].handle);

    ASSERT_EQ(dispatch(vst::effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t(hostWindow))), 1);
    clickButton(kSaveBank);
    ASSERT_TRUE(idleUntil([&] { return portal.calls().size() == 2; }));
    for (int i = 0; i < 20; ++i) dispatch(vst::effEditIdle);
    dispatch(vst::effClose);
    instance->effect = nullptr;
    instance.reset();
    ASSERT_TRUE(portal.waitForCloses(2));
    EXPECT_EQ(portal.closes()[1], portal.calls()[1].handle);
    // The bin folder comes from SetUp, so once it is removed an empty folder means neither request
    // wrote a file.
    fs::remove_all(folder / "bin");
    EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
}  // namespace velda::test::panel
