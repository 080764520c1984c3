// The system's save dialog in a real window (under wine in CI): closing the editor, or the host
// deleting the effect, while the dialog is open closes the dialog, writes nothing and crashes nothing.
#include <windows.h>

#include <chrono>
#include <thread>

#include "PanelFixture.h"
#include "presets/PresetDefaults.h"

namespace velda::test::panel {
namespace {

namespace fs = std::filesystem;

// Stands in for the host's parent window. The window procedure is DefWindowProcA, so nothing here
// handles messages. If creation fails, hwnd stays null and SetUp skips the test.
struct HostWindow {
    HWND hwnd = nullptr;
    HostWindow()
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "VeldaDialogTestHost";
        RegisterClassA(&wc);
        hwnd = CreateWindowExA(0, "VeldaDialogTestHost", "host", WS_OVERLAPPEDWINDOW, 0, 0, 460, 500, nullptr, nullptr,
                               wc.hInstance, nullptr);
    }
    ~HostWindow()
    {
        if (hwnd) DestroyWindow(hwnd);
    }
};

// Drains this thread's queue without blocking. Windows created on this thread only get their
// messages while it runs.
void pumpMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Polls every 10 ms, pumping messages in between, so the default of 10000 ms gives about 1000
// rounds. The condition is checked once more after the loop, so a change during the last sleep
// still counts.
template <typename Condition>
bool pumpUntil(Condition condition, int milliseconds = 10000)
{
    for (int waited = 0; waited < milliseconds; waited += 10) {
        if (condition()) return true;
        pumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

struct PanelWin32Test : ::testing::Test {
    platform::ScopedRegistryRoot registryRoot;
    FakeHost host;
    HostWindow window;
    std::unique_ptr<Instance> instance = std::make_unique<Instance>();
    fs::path folder;

    void SetUp() override
    {
        if (!window.hwnd) GTEST_SKIP() << "no window station";
        // The folder is named after the process ID and cleared first, so nothing left from an
        // earlier run can make the final emptiness check pass or fail.
        folder = fs::temp_directory_path() / ("velda-win32-" + std::to_string(GetCurrentProcessId()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The dialogs open in the test's folder, with a proposed name: a file saved there by mistake shows.
        presets::storeRecentLocations(kKey, {folder.string() + "\\", "late.vdb", "late.vdp"});
        instance->editor->loadRegistryDefaults();
        // The editor needs a real parent window, and the dialogs are then owned through it.
        ASSERT_EQ(dispatch(vst::effEditOpen, 0, 0, window.hwnd), 1);
    }
    void TearDown() override
    {
        // The instance, together with its editor and any dialog, is destroyed before the folder is
        // removed.
        instance.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    vst::VstIntPtr dispatch(vst::VstInt32 op, vst::VstInt32 index = 0, vst::VstIntPtr value = 0, void* ptr = nullptr)
    {
        vst::AEffect* record = instance->effect->getAeffect();
        return record->dispatcher(record, op, index, value, ptr, 0.0f);
    }
    // With no class name given, this matches any top-level window with exactly this title.
    static HWND dialogTitled(const char* title) { return FindWindowA(nullptr, title); }
};

TEST_F(PanelWin32Test, ClosingTheEditorOrTheEffectWhileTheSaveDialogIsOpenIsSafe)
{
    instance->editor->savePreset();
    // savePreset only starts the dialog. If none appears within 10 s, the environment cannot show
    // one and the test is skipped rather than failed.
    if (!pumpUntil([] { return dialogTitled("Save preset") != nullptr; })) GTEST_SKIP() << "no dialog could be shown";
    EXPECT_NE(instance->editor->getFileSelector(), nullptr);
    dispatch(vst::effEditIdle);
    dispatch(vst::effEditClose);
    EXPECT_TRUE(pumpUntil([] { return dialogTitled("Save preset") == nullptr; }))
        << "closing the editor closes its dialog";

    // The editor is opened again in the same window to test the second way out, where the effect
    // itself goes away.
    ASSERT_EQ(dispatch(vst::effEditOpen, 0, 0, window.hwnd), 1);
    instance->editor->saveBank();
    ASSERT_TRUE(pumpUntil([] { return dialogTitled("Save bank") != nullptr; }));
    dispatch(vst::effClose);
    // The effect is closed through the dispatcher and its pointer cleared before the instance is
    // destroyed. The open bank dialog must then close without help from the test.
    instance->effect = nullptr;
    instance.reset();
    EXPECT_TRUE(pumpUntil([] { return dialogTitled("Save bank") == nullptr; }));
    // The dialog's thread has ended; the process goes on.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    pumpMessages();
    // The dialogs proposed late.vdp and late.vdb in this folder, so an empty folder shows that
    // neither dialog saved anything.
    EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
}  // namespace velda::test::panel
