// The panel over the real "Velda Emberline2" effect: its record sizes, its thirty programs and its
// registry defaults as a new instance reads them.
#include "PanelFixture.h"
#include "emberline2/Emberline.h"
#include "emberline2/Emberline2Product.h"
#include "emberline2/EditorLayout.h"
#include "toolkit/CFileDialog.h"
#include "toolkit/VirtualKeys.h"

namespace velda::test::panel {
namespace {

// Builds the fixture's PanelEditor in place of the product's own editor, giving it the product's
// registry key and the panel placement from the product's editor layout.
AEffEditor* createPanelEditor(AudioEffect* effect)
{
    return new PanelEditor(effect, kEmberline2Product.presetRegistryKey, emberline2::editorLayout().panel);
}

const ProductLayout& productWithPanel()
{
    // Built once on first use: a copy of the product whose only change is createEditor, so each
    // Emberline made here gets the PanelEditor while kEmberline2Product stays as it is.
    static const ProductLayout layout = [] {
        ProductLayout copy = kEmberline2Product;
        copy.createEditor = createPanelEditor;
        return copy;
    }();
    return layout;
}

struct Emberline2Panel : ::testing::Test {
    // Each effect in a test is made after this root is active, so its registry defaults and writes
    // stay inside the test's root.
    platform::ScopedRegistryRoot registryRoot;
    FakeHost host;
    std::unique_ptr<VeldaOffscreenParent> parent = std::make_unique<VeldaOffscreenParent>();
    // A folder named after the test; SetUp removes and recreates it and TearDown removes it again,
    // ignoring errors.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("velda-panel-e2-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));

    void SetUp() override
    {
        ASSERT_TRUE(registryRoot.active());
        // Clears the event ring, its write counter, the file answer and the dialog count before
        // the magic and version mark the block.
        std::memset(parent.get(), 0, sizeof(VeldaOffscreenParent));
        parent->magic = VELDA_OFFSCREEN_MAGIC;
        parent->version = VELDA_OFFSCREEN_VERSION;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    static std::unique_ptr<Emberline> makeEffect()
    {
        return std::make_unique<Emberline>(FakeHost::callback, productWithPanel());
    }
    static CPresetSystemEditor& editorOf(Emberline& effect)
    {
        // Precondition: the effect was made with productWithPanel, so its editor is a PanelEditor,
        // which derives from CPresetSystemEditor.
        return *static_cast<CPresetSystemEditor*>(effect.getEditor());
    }
    void open(Emberline& effect)
    {
        vst::AEffect* record = effect.getAeffect();
        ASSERT_EQ(record->dispatcher(record, vst::effEditOpen, 0, 0, parent.get(), 0), 1);
    }
    void click(Emberline& effect, int x, uint32_t buttons = kLeft)
    {
        // Queues a press and then a release at the same x on the panel row; the single idle
        // dispatch below delivers both.
        for (int32_t type : {kVeldaMouseDown, kVeldaMouseUp}) {
            VeldaOffscreenEvent& e = parent->events[parent->eventWrite++ % VELDA_OFFSCREEN_EVENTS];
            e = VeldaOffscreenEvent{};
            e.type = type;
            e.x = x;
            e.y = 451;
            e.buttons = buttons;
        }
        vst::AEffect* record = effect.getAeffect();
        record->dispatcher(record, vst::effEditIdle, 0, 0, nullptr, 0);
    }
    static std::string name(Emberline& effect, int program)
    {
        // A full name has 24 bytes and no terminator, so strnlen caps the copy at 24.
        return std::string(effect.programName(program), strnlen(effect.programName(program), 24));
    }
};

TEST_F(Emberline2Panel, MenuListsTheThirtyProgramsAndTheRockerAppliesThem)
{
    auto effect = makeEffect();
    open(*effect);
    gui::COptionMenu* menu = editorOf(*effect).getProgramMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getNbEntries(), 30);
    // Thirty programs at fifteen per column give the menu two columns.
    EXPECT_EQ(menu->getNbItemsPerColumn(), 15);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(menu->getEntry(i), name(*effect, i));
    // The rocker's right half steps from program 0 to program 1, and each of program 1's stored
    // values must reach the effect's parameters.
    click(*effect, kRockerRight);
    ASSERT_EQ(effect->getCurrentProgramIndex(), 1);
    for (int i = 0; i < kEmberline2ParamCount; ++i)
        EXPECT_EQ(effect->getParameter(i), effect->programValues(1)[i]) << i;
    EXPECT_STREQ(editorOf(*effect).getNameField()->getText(), name(*effect, 1).c_str());
}

TEST_F(Emberline2Panel, FilesHoldOneRecordOfTheProductsSize)
{
    auto effect = makeEffect();
    open(*effect);
    std::strcpy(parent->fileAnswer, (folder / "one.vdp").string().c_str());
    click(*effect, kSavePreset);
    std::strcpy(parent->fileAnswer, (folder / "all.vdb").string().c_str());
    click(*effect, kSaveBank);
    // Both sizes fit a five-byte header followed by one 192-byte record per program: 197 = 5 + 192
    // and 5765 = 5 + 30 × 192.
    EXPECT_EQ(std::filesystem::file_size(folder / "one.vdp"), 197u);
    EXPECT_EQ(std::filesystem::file_size(folder / "all.vdb"), 5765u);

    // Loading the one-program file into program 12 must copy program 0's name and all its values,
    // compared as raw bytes, four for each float.
    effect->selectProgram(12);
    std::strcpy(parent->fileAnswer, (folder / "one.vdp").string().c_str());
    click(*effect, kLoadPreset);
    EXPECT_EQ(name(*effect, 12), name(*effect, 0));
    EXPECT_EQ(std::memcmp(effect->programValues(12), effect->programValues(0), 4 * kEmberline2ParamCount), 0);
}

// Without the host's answer (as without a portal) every file button opens the editor's own dialog.
TEST_F(Emberline2Panel, EveryFileButtonOpensOurDialogWhenNothingElseAnswers)
{
    auto effect = makeEffect();
    open(*effect);
    vst::AEffect* record = effect->getAeffect();
    // Dispatches an idle after each stroke, so typing a long path never leaves more than one event
    // waiting in the ring.
    auto key = [&](uint8_t virt, int32_t character = 0) {
        VeldaOffscreenEvent& e = parent->events[parent->eventWrite++ % VELDA_OFFSCREEN_EVENTS];
        e = VeldaOffscreenEvent{};
        e.type = kVeldaKeyDown;
        e.virt = virt;
        e.character = character;
        record->dispatcher(record, vst::effEditIdle, 0, 0, nullptr, 0);
    };
    // No file answer is set in this test, so each button opens the own dialog; its box must fit
    // inside the 450 × 460 editor frame, and Escape must close it.
    for (int button : {kSaveBank, kLoadBank, kSavePreset, kLoadPreset}) {
        click(*effect, button);
        gui::CNewFileSelector* selector = editorOf(*effect).getFileSelector();
        ASSERT_NE(selector, nullptr) << button;
        ASSERT_NE(selector->getOwnDialog(), nullptr) << button;
        const gui::CRect box = selector->getOwnDialog()->getBox();
        EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= 450 && box.bottom <= 460);
        key(gui::VKEY_ESCAPE);
        EXPECT_EQ(editorOf(*effect).getFileSelector(), nullptr);
    }
    // One own dialog for each of the four buttons.
    EXPECT_EQ(parent->fileDialogs, 4);

    click(*effect, kSavePreset);
    // The path is typed without an extension; after Return the saved file has .vdp added and the
    // size of one record.
    for (char c : (folder / "typed").string()) key(0, static_cast<unsigned char>(c));
    key(gui::VKEY_RETURN);
    EXPECT_EQ(std::filesystem::file_size(folder / "typed.vdp"), 197u);
}

TEST_F(Emberline2Panel, DefaultPresetFromProgramSevenStartsTheNextInstance)
{
    std::string sevenName;
    std::vector<float> sevenValues;
    {
        auto effect = makeEffect();
        open(*effect);
        // Program 7 is made current before the double click stores it as the default preset; the
        // end of the block destroys this instance, so the next one is built from the registry
        // alone.
        effect->selectProgram(7);
        sevenName = name(*effect, 7);
        sevenValues.assign(effect->programValues(7), effect->programValues(7) + kEmberline2ParamCount);
        click(*effect, kDefaultPreset, kLeft | kDouble);
    }
    auto next = makeEffect();
    // The stored preset arrives as program 0, which the new instance selects, with program 7's
    // name and values.
    EXPECT_EQ(next->getCurrentProgramIndex(), 0);
    EXPECT_EQ(name(*next, 0), sevenName);
    for (int i = 0; i < kEmberline2ParamCount; ++i) EXPECT_EQ(next->getParameter(i), sevenValues[size_t(i)]) << i;
}

}  // namespace
}  // namespace velda::test::panel
