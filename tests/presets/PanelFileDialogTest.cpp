// The panel's file commands through the editor's own dialog (no host answer): the files it writes
// are those of the answered dialog byte for byte, loads follow the right-click rule, and closing
// the editor or deleting the effect while it is open writes nothing.
#include "PanelFixture.h"
#include "toolkit/CFileDialog.h"
#include "toolkit/CFileListView.h"
#include "toolkit/CFileNameField.h"
#include "toolkit/VirtualKeys.h"

using namespace velda::gui;

namespace velda::test::panel {
namespace {

struct PanelFileDialogTest : PanelTest {
    // Saves one answered preset so the remembered folder becomes the test folder, where the own
    // dialog then opens; removing the seed file leaves each test with an empty folder.
    void SetUp() override
    {
        PanelTest::SetUp();
        // The dialog starts in the remembered folder.
        instance->editor->loadRegistryDefaults();
        openEditor();
        answer(folder / "seed.vdp");
        click(kSavePreset);
        std::filesystem::remove(folder / "seed.vdp");
    }
    // Null while no selector is open; otherwise the selector's own dialog, which may itself be
    // null.
    CFileDialog* dialog() { return editor().getFileSelector() ? editor().getFileSelector()->getOwnDialog() : nullptr; }
    void pressReturn()
    {
        key(VKEY_RETURN);
        // The Return key is queued and this idle delivers it.
        dispatch(vst::effEditIdle);
    }
    // Types a name into the own dialog's field, replacing what it proposes.
    void typeName(const std::string& name)
    {
        ASSERT_NE(dialog(), nullptr);
        // Clears the proposed name so the typed one replaces it rather than adding to it.
        dialog()->getNameField()->setText("");
        typeText(name);
    }
};

TEST_F(PanelFileDialogTest, OwnDialogSavesTheSameBytesAsTheAnsweredOne)
{
    effect().selectProgram(4);
    effect().setParameter(2, 0.375f);
    struct Case {
        int button;
        const char* name;
    } cases[] = {{kSavePreset, "one"}, {kSaveBank, "all"}};
    for (const Case& c : cases) {
        const std::string extension = c.button == kSaveBank ? ".vdb" : ".vdp";
        answer(folder / (std::string("answered") + extension));
        // The first click uses the host's answer; the second finds none left and opens the own
        // dialog, as the assert requires. Both saves come from program 4 with parameter 2 at
        // 0.375.
        click(c.button);
        click(c.button);
        ASSERT_NE(dialog(), nullptr);
        EXPECT_STREQ(parent->lastDialogTitle, c.button == kSaveBank ? "Save bank" : "Save preset");
        typeName(c.name);
        pressReturn();
        EXPECT_EQ(editor().getFileSelector(), nullptr);
        const auto mine = readFile(folder / (c.name + extension));
        EXPECT_FALSE(mine.empty());
        EXPECT_EQ(mine, readFile(folder / (std::string("answered") + extension))) << c.name;
        // The own dialog's choice also becomes the remembered bank or preset file name.
        EXPECT_EQ((c.button == kSaveBank ? editor().getCurrentBankFileName() : editor().getCurrentPresetFileName()),
                  c.name + extension);
    }
}

TEST_F(PanelFileDialogTest, OwnDialogLoadsWithAndWithoutByteReversal)
{
    effect().selectProgram(6);
    answer(folder / "six.vdp");
    click(kSavePreset);
    // Values saved from program 6, compared against each load into program 1 below.
    const auto stored = instance->values(6);

    for (uint32_t buttons : {kLeft, kRight}) {
        effect().selectProgram(1);
        click(kLoadPreset, buttons);
        ASSERT_NE(dialog(), nullptr);
        EXPECT_STREQ(parent->lastDialogTitle, buttons == kRight ? "Load preset (endian-reversed)" : "Load preset");
        // Typing selects the first list entry matching the text, and typeText's idle delivers the
        // keys.
        typeText("six");  // type-to-find in the list
        const auto& entries = dialog()->getList()->getEntries();
        ASSERT_EQ(entries[size_t(dialog()->getList()->getSelected())].name, "six.vdp");
        pressReturn();
        EXPECT_EQ(instance->name(1), "Factory 6");
        // A plain load gives back the stored values; the reversed load turns their bytes round, so
        // they differ.
        if (buttons == kLeft)
            EXPECT_EQ(instance->values(1), stored);
        else
            EXPECT_NE(instance->values(1), stored);
    }
}

TEST_F(PanelFileDialogTest, ReplacingAnExistingFileIsAskedAndCanBeDeclined)
{
    const std::vector<uint8_t> original{9, 9, 9};
    writeFile(folder / "keep.vdp", original);
    click(kSavePreset);
    typeName("keep.vdp");
    pressReturn();
    ASSERT_NE(dialog(), nullptr);
    // Return on an existing name asks before replacing: the first Escape declines, the second
    // closes the dialog, and the three-byte file stays as it was.
    EXPECT_TRUE(dialog()->isAskingToReplace());
    key(VKEY_ESCAPE);
    key(VKEY_ESCAPE);
    dispatch(vst::effEditIdle);
    EXPECT_EQ(editor().getFileSelector(), nullptr);
    EXPECT_EQ(readFile(folder / "keep.vdp"), original);

    click(kSavePreset);
    typeName("keep.vdp");
    pressReturn();
    // The second Return confirms, so the file becomes one 41-byte record for three parameters.
    pressReturn();
    EXPECT_EQ(readFile(folder / "keep.vdp").size(), 5u + 24u + 4u * kParams);
}

TEST_F(PanelFileDialogTest, ClosingTheEditorWhileTheDialogIsOpenDropsTheAnswer)
{
    click(kSavePreset);
    typeName("late");
    ASSERT_NE(dialog(), nullptr);
    // Closing the editor drops the selector, so the Return sent after reopening reaches no dialog
    // and the folder stays empty.
    dispatch(vst::effEditClose);
    EXPECT_EQ(editor().getFileSelector(), nullptr);
    openEditor();
    pressReturn();
    dispatch(vst::effEditIdle);
    EXPECT_FALSE(std::filesystem::exists(folder / "late.vdp"));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(PanelFileDialogTest, DeletingTheEffectWhileTheDialogIsOpenIsSafe)
{
    click(kSaveBank);
    typeName("gone");
    ASSERT_NE(dialog(), nullptr);
    // Under the VST 2 dispatcher convention effClose deletes the effect, so the pointer is cleared
    // before the Instance destructor would delete it a second time.
    dispatch(vst::effClose);
    instance->effect = nullptr;
    instance.reset();
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_EQ(parent->isOpen, 0);
}

}  // namespace
}  // namespace velda::test::panel
