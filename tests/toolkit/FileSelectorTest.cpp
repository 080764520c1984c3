/*
 * Tests the file selector in its two modes: an offscreen parent record that hands back a prepared
 * path, and the toolkit's own modal CFileDialog drawn in the frame when no answer is at hand. The
 * OwnFileDialog fixture fills a temporary folder with folders, hidden entries and files of several
 * extensions, and opens a frame with no parent record. Its start() replaces any earlier selector
 * and returns the dialog that selector put up. Tests drive that dialog only through the frame's
 * key and mouse entry points, then read back the list, the name field, the message line and
 * poll(). Paths are normalised before comparing, so the dialog's '/' joins match the system's
 * spelling.
 */
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <cstring>
#if !defined(_WIN32)
#include <unistd.h>
#endif
#include <filesystem>
#include <fstream>
#include <memory>

#include "ToolkitFixture.h"
#include "platform/OffscreenParent.h"
#include "toolkit/CDialogButton.h"
#include "toolkit/CDialogLabel.h"
#include "toolkit/CFileDialog.h"
#include "toolkit/CFileListView.h"
#include "toolkit/CFileNameField.h"
#include "toolkit/VirtualKeys.h"

namespace velda::test {

namespace fs = std::filesystem;

// Paths compared as paths: the dialog joins with '/', Windows spells the folder with '\'.
std::string norm(const std::string& path) { return fs::path(path).lexically_normal().string(); }

// Offscreen, the record answers like a desktop dialog: its path once; without one the toolkit
// draws its own dialog.
TEST(FileSelector, OffscreenRecordAnswersOnceThenTheToolkitDrawsItsDialog)
{
    auto record = std::make_unique<VeldaOffscreenParent>();
    // Zeroing the whole record makes every field not set below start at zero, including the dialog
    // counter, the title and the open flag checked at the end.
    std::memset(record.get(), 0, sizeof(VeldaOffscreenParent));
    record->magic = VELDA_OFFSCREEN_MAGIC;
    record->version = VELDA_OFFSCREEN_VERSION;
    // A single prepared answer: the first run returns it, and the second run finds none and falls
    // back to the toolkit's own dialog.
    std::strcpy(record->fileAnswer, "/presets/warm.vdp");
    RecordingEditor editor;
    auto* frame = new CFrame(CRect(0, 0, 450, 377), &editor);
    ASSERT_TRUE(frame->open(record.get()));

    CNewFileSelector* selector = CNewFileSelector::create(frame, CNewFileSelector::kSelectFile);
    selector->setTitle("Load Preset");
    selector->addFileExtension(CFileExtension("Velda Preset", "vdp"));
    ASSERT_TRUE(selector->run());
    // The answer arrives within run() itself, so the very first poll already reports chosen.
    ASSERT_EQ(selector->poll(), CNewFileSelector::Status::chosen);
    ASSERT_EQ(selector->getNumSelectedFiles(), 1);
    EXPECT_STREQ(selector->getSelectedFile(0), "/presets/warm.vdp");
    // An index past the selection count gives null rather than a stale path.
    EXPECT_EQ(selector->getSelectedFile(1), nullptr);
    // The title given to setTitle reaches the record, even though no dialog of the toolkit's own
    // was drawn.
    EXPECT_STREQ(record->lastDialogTitle, "Load Preset");

    // Same selector, second run: with no answer left, the toolkit's dialog becomes the frame's
    // modal view.
    ASSERT_TRUE(selector->run());
    ASSERT_NE(selector->getOwnDialog(), nullptr);
    EXPECT_EQ(frame->getModalView(), selector->getOwnDialog());
    EXPECT_EQ(selector->poll(), CNewFileSelector::Status::running);
    // Escape goes through the frame's key handling to the modal dialog, which cancels and stops
    // being the modal view.
    frame->platformKeyDown({0, VKEY_ESCAPE, 0});
    EXPECT_EQ(selector->poll(), CNewFileSelector::Status::cancelled);
    EXPECT_EQ(selector->getNumSelectedFiles(), 0);
    EXPECT_EQ(frame->getModalView(), nullptr);
    // Both runs are counted, the answered one and the one that fell back to the toolkit's dialog.
    EXPECT_EQ(record->fileDialogs, 2);
    // The selector is released while the frame is still open, the same order TearDown keeps.
    selector->forget();
    frame->close();
    EXPECT_EQ(record->isOpen, 0);
}

TEST(FileSelector, WithoutAWindowNothingIsShown)
{
    // Without a frame, run() refuses and poll stays notStarted, yet forget() is still what
    // releases the selector.
    CNewFileSelector* selector = CNewFileSelector::create(nullptr, CNewFileSelector::kSelectSaveFile);
    EXPECT_FALSE(selector->run());
    EXPECT_EQ(selector->poll(), CNewFileSelector::Status::notStarted);
    selector->forget();
}

// The toolkit's own dialog over a prepared folder, in a frame of the smallest editor's size.
class OwnFileDialog : public ::testing::Test {
protected:
    // The folder name joins the run's random seed and the test's name, so tests and repeated runs
    // never share a folder; remove_all clears any leftover of the same name.
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("velda-dialog-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        // ".git" is a hidden folder, "sub folder" holds a space, and "Alpha" checks that sorting
        // ignores case.
        for (const char* sub : {"zeta", "sub folder", ".git", "Alpha"}) fs::create_directories(folder / sub);
        // Files that match the filter, one matching only when case is ignored, a hidden match, a
        // different extension, and "novdp" with no dot at all.
        for (const char* file :
             {"b.vdp", "A.vdp", "c.VDP", "notes.txt", ".hidden.vdp", "with space.vdp", "bank.vdb", "novdp"})
            std::ofstream(folder / file) << "x";
        // Spelled as UTF-8 wherever the system keeps names in another form.
        std::ofstream(folder / fs::path(u8"\u00dcnic\u00f6de.vdp")) << "x";
        // A null parent record means there is never a prepared answer, so every run shows the
        // toolkit's dialog.
        frame = new CFrame(CRect(0, 0, 450, 377), &editor);
        ASSERT_TRUE(frame->open(nullptr));
    }
    void TearDown() override
    {
        // The selector goes first, then the frame; the "locked" folder gets its permissions back
        // so remove_all can enter it, and errors are ignored because that folder may not exist.
        if (selector) selector->forget();
        if (frame) frame->close();
        std::error_code ignored;
        fs::permissions(folder / "locked", fs::perms::owner_all, ignored);
        fs::remove_all(folder, ignored);
    }
    // Each call forgets the previous selector, so a test can open several dialogs in turn. Save
    // mode gets a proposed name and a default extension, open mode a filter.
    CFileDialog* start(bool save, const std::string& name = "")
    {
        if (selector) selector->forget();
        selector =
            CNewFileSelector::create(frame, save ? CNewFileSelector::kSelectSaveFile : CNewFileSelector::kSelectFile);
        selector->setTitle(save ? "Save preset" : "Load preset");
        selector->setInitialDirectory(folder.string().c_str());
        if (save) {
            selector->setDefaultSaveName(name.c_str());
            selector->setDefaultExtension(CFileExtension("Velda Preset", "vdp"));
        } else {
            selector->addFileExtension(CFileExtension("Velda Preset", "vdp"));
        }
        EXPECT_TRUE(selector->run());
        return selector->getOwnDialog();
    }
    // The key event lists the character first and the virtual key second, as in the Escape event
    // of the first test.
    void key(unsigned char virt, int32_t character = 0) { frame->platformKeyDown({character, virt, 0}); }
    void type(const std::string& text)
    {
        // Each byte is sent as its own key with no virtual key, so typed text arrives byte by
        // byte.
        for (unsigned char c : text) key(0, c);
    }
    std::vector<std::string> names(CFileDialog* dialog) const
    {
        std::vector<std::string> out;
        // Folders get a trailing '/' so expectations show which entries are folders.
        for (const auto& e : dialog->getList()->getEntries()) out.push_back(e.name + (e.isFolder ? "/" : ""));
        return out;
    }
    std::string selectedName(CFileDialog* dialog) const
    {
        const int32_t i = dialog->getList()->getSelected();
        // A negative selection, meaning nothing selected, reads as an empty name.
        return i < 0 ? "" : dialog->getList()->getEntries()[size_t(i)].name;
    }
    std::string chosen()
    {
        // A readable marker instead of a null path, so a failed expectation still prints something
        // useful.
        if (selector->poll() != CNewFileSelector::Status::chosen) return "(not chosen)";
        return norm(selector->getSelectedFile(0));
    }
    std::string in(const std::string& name) const { return norm((folder / name).string()); }
    std::string folderOf(CFileDialog* dialog) const { return norm(dialog->getFolder()); }
    // The trailing '/' survives lexically_normal, matching the folder as the dialog reports it.
    std::string top() const { return norm(folder.string() + "/"); }

    fs::path folder;
    RecordingEditor editor;
    CFrame* frame = nullptr;
    CNewFileSelector* selector = nullptr;
};

TEST_F(OwnFileDialog, ListsFoldersThenMatchingFilesSortedWithoutHiddenOnes)
{
    CFileDialog* dialog = start(false);
    ASSERT_NE(dialog, nullptr);
    // Folders come first, then files, each sorted without regard to case. Hidden entries, other
    // extensions and "novdp" are left out, while "c.VDP" matches even though its case differs.
    EXPECT_EQ(names(dialog),
              (std::vector<std::string>{"Alpha/", "sub folder/", "zeta/", "A.vdp", "b.vdp", "c.VDP", "with space.vdp",
                                        "\xc3\x9cnic\xc3\xb6"
                                        "de.vdp"}));
    EXPECT_EQ(folderOf(dialog), top());
    // displayText gives one byte per character, and a character with no one-byte form becomes '?'.
    EXPECT_EQ(displayText("\xc3\x9cnic\xc3\xb6"
                          "de \xe2\x82\xac"),
              "\xdcnic\xf6"
              "de ?")
        << "one byte a character";
}

TEST_F(OwnFileDialog, FitsTheSmallestEditorWithRoomForItsRows)
{
    CFileDialog* dialog = start(true, "x");
    const CRect frameRect(0, 0, 450, 377);
    for (CView* view : {static_cast<CView*>(dialog->getList()), static_cast<CView*>(dialog->getNameField()),
                        static_cast<CView*>(dialog->getOkButton()), static_cast<CView*>(dialog->getCancelButton())}) {
        CRect r = view->getViewSize();
        // Each control must overlap the dialog box, stay inside its left and right edges, and not
        // reach below its bottom.
        EXPECT_TRUE(dialog->getBox().rectOverlap(r) && r.left >= dialog->getBox().left &&
                    r.right <= dialog->getBox().right && r.bottom <= dialog->getBox().bottom);
    }
    EXPECT_LE(dialog->getBox().bottom, frameRect.bottom);
    // The list has room for at least 12 rows even at this smallest size.
    EXPECT_GE(dialog->getList()->visibleRows(), 12);
    // idle() draws the frame, so the pixels read below are the rendered ones.
    frame->idle();
    // The panel's colours: the box's back and the list's field.
    const CRect box = dialog->getBox();
    // A point 2 pixels in from the box's left edge and 3 up from its bottom shows the box's back
    // colour; packed() puts it in the frame's byte order.
    EXPECT_EQ(frame->getPixel(int32_t(box.left) + 2, int32_t(box.bottom) - 3), packed(CFileDialogStyle{}.back));
    // A picture beside the editors' screenshots, for the eye.
    if (const char* binary = std::getenv("VELDA_BINARY_DIR")) {
        const fs::path shots = fs::path(binary) / "tests" / "screenshots";
        std::error_code ignored;
        fs::create_directories(shots, ignored);
        // The frame's pixels are tightly packed RGBA rows, 450 × 4 bytes each.
        stbi_write_png((shots / "file-dialog-450x377.png").string().c_str(), 450, 377, 4, frame->getPixels(), 450 * 4);
    }
}

TEST_F(OwnFileDialog, KeysMoveEnterFoldersGoBackFindAndOpen)
{
    CFileDialog* dialog = start(false);
    // The first entry is selected as soon as the dialog opens.
    EXPECT_EQ(selectedName(dialog), "Alpha");
    key(VKEY_DOWN);
    EXPECT_EQ(selectedName(dialog), "sub folder");
    // Return on a folder enters it; "sub folder" holds nothing, so the list is empty.
    key(VKEY_RETURN);
    EXPECT_EQ(folderOf(dialog), norm(in("sub folder") + "/"));
    EXPECT_TRUE(names(dialog).empty());
    // Backspace with nothing typed goes up to the parent folder.
    key(VKEY_BACK);
    EXPECT_EQ(folderOf(dialog), top());
    // Typed letters select the first entry whose name starts with them.
    type("wi");
    EXPECT_EQ(selectedName(dialog), "with space.vdp");
    key(VKEY_END);
    EXPECT_EQ(selectedName(dialog),
              "\xc3\x9cnic\xc3\xb6"
              "de.vdp");
    // Up from the last entry, then Return on a file, chooses that file and closes the dialog.
    key(VKEY_UP);
    key(VKEY_RETURN);
    EXPECT_EQ(chosen(), in("with space.vdp"));
    EXPECT_EQ(frame->getModalView(), nullptr);
}

TEST_F(OwnFileDialog, MouseSelectsAndADoubleClickOpens)
{
    CFileDialog* dialog = start(false);
    const CRect list = dialog->getList()->getViewSize();
    // Row 4 counted from 0 is "b.vdp", after three folders and "A.vdp"; the y value lands a few
    // pixels inside that row.
    const double rowY = [&](int row) { return list.top + 1 + row * CFileListView::kRowHeight + 7; }(4);
    frame->platformMouseDown(list.left + 20, rowY, kLButton);
    frame->platformMouseUp(list.left + 20, rowY, kLButton);
    EXPECT_EQ(selectedName(dialog), "b.vdp");
    // A single click only selects, so the selector is still running.
    EXPECT_EQ(selector->poll(), CNewFileSelector::Status::running);
    // The second press carries the double-click flag, which opens the selected file.
    frame->platformMouseDown(list.left + 20, rowY, kLButton | kDoubleClick);
    frame->platformMouseUp(list.left + 20, rowY, kLButton);
    EXPECT_EQ(chosen(), in("b.vdp"));
}

TEST_F(OwnFileDialog, CancelButtonAndClosingTheFrameChooseNothing)
{
    CFileDialog* dialog = start(false);
    const CRect cancel = dialog->getCancelButton()->getViewSize();
    frame->platformMouseDown(cancel.getCenter().x, cancel.getCenter().y, kLButton);
    frame->platformMouseUp(cancel.getCenter().x, cancel.getCenter().y, kLButton);
    EXPECT_EQ(selector->poll(), CNewFileSelector::Status::cancelled);

    // A second dialog, this one closed together with its frame.
    start(false);
    frame->close();
    // The frame is cleared so TearDown does not close it a second time.
    frame = nullptr;
    // Closing the frame while the dialog is up counts as cancelling it.
    EXPECT_EQ(selector->poll(), CNewFileSelector::Status::cancelled);
    EXPECT_EQ(selector->getNumSelectedFiles(), 0);
}

TEST_F(OwnFileDialog, SaveProposesTheNameAddsTheExtensionAndAsksBeforeReplacing)
{
    CFileDialog* dialog = start(true, "warm");
    EXPECT_EQ(dialog->getNameField()->getText(), "warm");
    EXPECT_EQ(dialog->getOkButton()->getLabel(), "Save");
    key(VKEY_RETURN);
    // The proposed name has no extension, so Return adds ".vdp".
    EXPECT_EQ(chosen(), in("warm.vdp"));

    // A name that already ends in ".vdp" gets no second one; since the file exists, the dialog
    // asks before replacing it.
    dialog = start(true, "b.vdp");
    key(VKEY_RETURN);
    ASSERT_TRUE(dialog->isAskingToReplace());
    EXPECT_EQ(dialog->getOkButton()->getLabel(), "Replace");
    EXPECT_NE(dialog->getMessage()->getText().find("b.vdp"), std::string::npos);
    key(VKEY_ESCAPE);
    EXPECT_FALSE(dialog->isAskingToReplace());
    EXPECT_EQ(selector->poll(), CNewFileSelector::Status::running) << "Escape withdraws the question only";
    // The first Return asks again and the second confirms the replacement.
    key(VKEY_RETURN);
    key(VKEY_RETURN);
    EXPECT_EQ(chosen(), in("b.vdp"));
}

TEST_F(OwnFileDialog, SaveRefusesReadOnlyFilesAndMissingFoldersInPlace)
{
    std::ofstream(folder / "locked.vdp") << "x";
    // An owner-read-only file is refused with an error in the message line, not offered for
    // replacing.
    fs::permissions(folder / "locked.vdp", fs::perms::owner_read);
    CFileDialog* dialog = start(true, "locked.vdp");
    key(VKEY_RETURN);
    EXPECT_TRUE(dialog->getMessage()->isError());
    EXPECT_NE(dialog->getMessage()->getText().find("read-only"), std::string::npos);
    EXPECT_FALSE(dialog->isAskingToReplace());
    EXPECT_EQ(selector->poll(), CNewFileSelector::Status::running);

    // Twenty Backspaces more than clear the ten-character name.
    for (int i = 0; i < 20; ++i) key(VKEY_BACK);
    // A path into a folder that does not exist is refused, and the dialog stays open.
    type(in("missing") + "/x.vdp");
    key(VKEY_RETURN);
    EXPECT_TRUE(dialog->getMessage()->isError());
    EXPECT_EQ(selector->poll(), CNewFileSelector::Status::running);
    // Write permission is restored so TearDown can remove the file.
    fs::permissions(folder / "locked.vdp", fs::perms::owner_all);
}

TEST_F(OwnFileDialog, AWholePathTypedAndReturnOpensOrSavesIt)
{
    fs::create_directories(folder / "zeta" / "deep");
    std::ofstream(folder / "zeta" / "deep" / "far.vdp") << "x";
    start(false);
#if defined(_WIN32)
    key(VKEY_TAB);  // a drive letter would find in the list
#endif
    type(in("zeta/deep/far.vdp"));  // on Linux the leading slash moves to the name field
    key(VKEY_RETURN);
    EXPECT_EQ(chosen(), in("zeta/deep/far.vdp"));

    // Save with nothing proposed; a typed folder path followed by Return enters that folder
    // instead of saving.
    CFileDialog* dialog = start(true, "");
    type(in("zeta/deep"));
    key(VKEY_RETURN);
    EXPECT_EQ(folderOf(dialog), norm(in("zeta/deep") + "/")) << "a typed folder is entered";
    type(in("sub folder") + "/caf\xe9");  // Latin-1 key characters are stored as UTF-8
    key(VKEY_RETURN);
    // The default extension is added and the typed byte is stored in UTF-8.
    EXPECT_EQ(chosen(), norm(in("sub folder") + "/caf\xc3\xa9.vdp"));
}

TEST_F(OwnFileDialog, AFolderThatCannotBeReadShowsAnErrorAndKeepsTheList)
{
    CFileDialog* dialog = start(false);
    // Root reads any folder whatever its mode; a folder gone since the listing cannot be read either.
    fs::remove_all(folder / "Alpha");
    // Return on "Alpha", removed after the listing: the dialog reports an error naming it, stays
    // in the top folder, and keeps the old list.
    key(VKEY_RETURN);
    EXPECT_EQ(folderOf(dialog), top());
    EXPECT_TRUE(dialog->getMessage()->isError());
    EXPECT_NE(dialog->getMessage()->getText().find("Alpha"), std::string::npos);
    EXPECT_EQ(names(dialog).front(), "Alpha/");

#if defined(_WIN32)
    GTEST_SKIP() << "folder permissions are not POSIX modes here";
#else
    if (geteuid() == 0) GTEST_SKIP() << "a folder without read permission is readable for root";
#endif
    fs::create_directories(folder / "locked");
    // A folder with no permissions at all, which a non-root user cannot read.
    fs::permissions(folder / "locked", fs::perms::none);
    // A typed '/' puts the focus in the name field, as in the previous test; setText then fills
    // the field directly.
    type("/");
    for (int i = 0; i < 2; ++i) key(VKEY_BACK);
    dialog->getNameField()->setText(in("locked"));
    key(VKEY_RETURN);
    EXPECT_TRUE(dialog->getMessage()->isError());
    // Entering the unreadable folder fails and leaves the dialog in the top folder.
    EXPECT_EQ(folderOf(dialog), top());
}

}  // namespace velda::test
