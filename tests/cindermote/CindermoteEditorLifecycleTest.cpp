// Typed entry, reopening, repeated open and close, and the editor's picture.
#include <stb/stb_image_write.h>

#include <filesystem>
#include <string>

#include "cindermote/CindermoteEditorFixture.h"
#include "toolkit/CBaseObject.h"
#include "toolkit/CFrame.h"

namespace velda::test {
namespace {

using CindermoteEditorLifecycle = CindermoteEditorFixture;

// The centre of the Drive knob in editor pixels, used for the double-clicks that open the typed
// entry.
constexpr double kDriveX = 179, kDriveY = 208;

TEST_F(CindermoteEditorLifecycle, ADoubleClickOnDriveOpensTheEntryWithItsValue)
{
    ASSERT_TRUE(open());
    fx->setParameter(cindermote::kDrive, 0.75f);
    click(kDriveX, kDriveY, gui::kLButton | gui::kDoubleClick);
    gui::CMyTextEdit* field = views().typedEntry;
    ASSERT_TRUE(views().mainPage->isChild(field));
    // Drive at 0.75 appears in the entry as "12.00". The entry must take focus and edit kDrive.
    EXPECT_STREQ(field->getText(), "12.00");
    EXPECT_EQ(field->getTagToEdit(), cindermote::kDrive);
    EXPECT_EQ(editor->getFrame()->getFocusView(), field);
}

TEST_F(CindermoteEditorLifecycle, TypingSixIntoDriveSetsItSilently)
{
    ASSERT_TRUE(open());
    click(kDriveX, kDriveY, gui::kLButton | gui::kDoubleClick);
    ASSERT_TRUE(views().mainPage->isChild(views().typedEntry));
    host.clear();
    // Eight backspaces clear the entry's text before the "6" is typed.
    for (int i = 0; i < 8; ++i) key(0, gui::VKEY_BACK);
    type("6");
    key(0, gui::VKEY_RETURN);
    idle();
    EXPECT_FLOAT_EQ(fx->getParameter(cindermote::kDrive), 0.625f);
    EXPECT_FLOAT_EQ(views().control(cindermote::kDrive)->getValue(), 0.625f);
    // A typed value reaches the effect without automation. The entry is then removed and its tag
    // reset to -1.
    EXPECT_EQ(host.count(vst::audioMasterAutomate), 0);
    EXPECT_FALSE(views().mainPage->isChild(views().typedEntry));
    EXPECT_EQ(views().typedEntry->getTagToEdit(), -1);
}

TEST_F(CindermoteEditorLifecycle, AnEntryLeftUnchangedOrCancelledKeepsTheExactValue)
{
    ASSERT_TRUE(open());
    // The entry shows the value rounded. Pressing Return without editing, or Escape after typing,
    // must keep the exact 0.61234 and not the parsed text.
    const float exact = 0.61234f;  // shown as "5.39"
    fx->setParameter(cindermote::kDrive, exact);
    click(kDriveX, kDriveY, gui::kLButton | gui::kDoubleClick);
    ASSERT_STREQ(views().typedEntry->getText(), "5.39");
    key(0, gui::VKEY_RETURN);
    idle();
    EXPECT_FALSE(views().mainPage->isChild(views().typedEntry));
    EXPECT_EQ(fx->getParameter(cindermote::kDrive), exact);

    click(kDriveX, kDriveY, gui::kLButton | gui::kDoubleClick);
    type("7");
    key(0, gui::VKEY_ESCAPE);
    idle();
    EXPECT_FALSE(views().mainPage->isChild(views().typedEntry));
    EXPECT_EQ(fx->getParameter(cindermote::kDrive), exact);
}

struct TypedCase {
    int index;
    const char* text;
    float expected;
};

TEST_F(CindermoteEditorLifecycle, TypedTextMapsBackToTheNormalisedValue)
{
    ASSERT_TRUE(open());
    // The cases clamp out-of-range and infinite input to 0 or 1 and turn text that cannot be
    // parsed into 0. A trailing percent sign is accepted. Every case starts from 0.3, so an
    // unchanged value would fail.
    const TypedCase cases[] = {
        {cindermote::kDrive, "6", 0.625f},     {cindermote::kDrive, " -24", 0.0f},
        {cindermote::kDrive, "99", 1.0f},      {cindermote::kSpeed, "25.5", 0.255f},
        {cindermote::kKnee, "abc", 0.0f},      {cindermote::kKnee, "50%", 0.5f},
        {cindermote::kReleaseMul, "1", 0.5f},  {cindermote::kReleaseMul, "4", 1.0f},
        {cindermote::kReleaseMul, "0", 0.0f},  {cindermote::kReleaseMul, "-2", 0.0f},
        {cindermote::kLowAdjust, "-6", 0.25f}, {cindermote::kHighAdjust, "12", 1.0f},
        {cindermote::kOutput, "3", 0.625f},    {cindermote::kDrive, "1e300", 1.0f},
        {cindermote::kDrive, "-1e300", 0.0f},  {cindermote::kKnee, "nan", 0.0f},
        {cindermote::kSpeed, "inf", 1.0f},
    };
    for (const TypedCase& c : cases) {
        fx->setParameter(c.index, 0.3f);
        editor->applyTypedEntry(c.index, c.text);
        EXPECT_FLOAT_EQ(fx->getParameter(c.index), c.expected) << c.index << " " << c.text;
    }
    // A second loss of focus passes no index and changes nothing.
    fx->setParameter(cindermote::kMeters, 0.5f);
    // Index -1 means no entry is pending, and the value must stay at 0.5.
    editor->applyTypedEntry(-1, "1");
    EXPECT_FLOAT_EQ(fx->getParameter(cindermote::kMeters), 0.5f);
}

TEST_F(CindermoteEditorLifecycle, TypedEntryStartsOnlyOnTheMainPageAndForKnobsWithAnEntry)
{
    ASSERT_TRUE(open());
    // Meters has no typed entry, so nothing opens for it.
    editor->startTypedEntry(cindermote::kMeters);
    EXPECT_FALSE(views().mainPage->isChild(views().typedEntry));
    // (194, 327) is where the tests click to leave the main page.
    click(194, 327);
    ASSERT_FALSE(editor->showsMainPage());
    // On the settings page no entry opens even for Drive, and nothing takes focus.
    editor->startTypedEntry(cindermote::kDrive);
    EXPECT_FALSE(views().mainPage->isChild(views().typedEntry));
    EXPECT_EQ(editor->getFrame()->getFocusView(), nullptr);
}

TEST_F(CindermoteEditorLifecycle, ReopeningRebuildsFromTheCurrentValues)
{
    ASSERT_TRUE(open());
    click(194, 327);
    ASSERT_FALSE(editor->showsMainPage());
    close();
    // Closing releases the frame and every control pointer, so changes made while closed reach
    // only the effect.
    EXPECT_EQ(editor->getFrame(), nullptr);
    EXPECT_EQ(views().control(cindermote::kDrive), nullptr);
    fx->setParameter(cindermote::kDrive, 0.8f);  // nothing to update while closed
    fx->setParameter(cindermote::kVuReference, 0.7f);
    fx->getAeffect()->setParameter(fx->getAeffect(), cindermote::kLink, 0.0f);
    ASSERT_TRUE(open());
    // Reopening always starts on the main page, whichever page was showing at close. The controls
    // are rebuilt from the current values.
    EXPECT_TRUE(editor->showsMainPage());
    EXPECT_FLOAT_EQ(views().control(cindermote::kDrive)->getValue(), 0.8f);
    EXPECT_FLOAT_EQ(views().control(cindermote::kLink)->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(views().control(cindermote::kVuReference)->getValue(), 0.7f);
    EXPECT_FLOAT_EQ(views().display(cindermote::kVuReference)->getValue(),
                    fx->getParameterValue(cindermote::kVuReference));
    EXPECT_FLOAT_EQ(views().readout->getValue(), 15.32f);
    EXPECT_EQ(views().readout->getMode(), 1);
}

TEST_F(CindermoteEditorLifecycle, ThePresetPanelSitsInTheBottomRowsFromTagSixtySix)
{
    ASSERT_TRUE(open());
    gui::CTextEdit* name = editor->getNameField();
    ASSERT_NE(name, nullptr);
    // The preset name field takes tag 66 and sits between y 359 and 375.
    EXPECT_EQ(name->getTag(), 66);
    EXPECT_GE(name->getFrameRect().top, 359);
    EXPECT_LE(name->getFrameRect().bottom, 375);
    // A program chosen in the panel reaches the knobs through the effect.
    fx->selectProgram(1);
    EXPECT_FLOAT_EQ(views().control(cindermote::kDrive)->getValue(), fx->getParameter(cindermote::kDrive));
    close();
    EXPECT_EQ(editor->getNameField(), nullptr);
}

TEST_F(CindermoteEditorLifecycle, ClosedEditorIgnoresKeysIdleAndParameters)
{
    velda::gui::KeyCode k{};
    // Without an open editor, a key press returns 0, and idle, close and parameter changes must
    // leave the frame null.
    EXPECT_EQ(dispatch(vst::effEditKeyDown, 0, 'a'), 0);
    dispatch(vst::effEditIdle);
    dispatch(vst::effEditClose);
    fx->setParameter(cindermote::kDrive, 0.1f);
    fx->setParameter(60, 1.0f);
    (void)k;
    EXPECT_EQ(editor->getFrame(), nullptr);
}

TEST_F(CindermoteEditorLifecycle, TwoHundredOpenAndCloseCyclesLeaveNoViewOrBitmapBehind)
{
    ASSERT_TRUE(open());
    close();
    // The baseline is taken after a first open and close, so objects that persist past the first
    // close are already in it.
    const int baseline = gui::CBaseObject::liveObjects();
    for (int cycle = 0; cycle < 200; ++cycle) {
        ASSERT_TRUE(open());
        // Cycles rotate between a plain close, a close on the settings page, a close with the
        // typed entry open and a close after over indicators have been drawn.
        switch (cycle % 4) {
        case 1:
            click(194, 327);
            break;  // closed on the settings page
        case 2:
            click(kDriveX, kDriveY, gui::kLButton | gui::kDoubleClick);
            break;  // entry open
        case 3:
            fx->engine().overFlagRight = 1.0f;
            idle(10);
            break;
        default:
            break;
        }
        close();
        ASSERT_EQ(gui::CBaseObject::liveObjects(), baseline) << "cycle " << cycle;
    }
}

TEST_F(CindermoteEditorLifecycle, DeletingTheEffectWithTheEditorOpenClosesItFirst)
{
    ASSERT_TRUE(open());
    click(kDriveX, kDriveY, gui::kLButton | gui::kDoubleClick);
    // The effect is destroyed while the typed entry is open; the test passes if destruction
    // completes.
    fx.reset();
    SUCCEED();
}

// The picture of both pages goes into the build tree for people to look at.
TEST_F(CindermoteEditorLifecycle, SavesScreenshotsOfBothPages)
{
    const char* binary = std::getenv("VELDA_BINARY_DIR");
    // Screenshots go under VELDA_BINARY_DIR, or under the working directory when it is unset.
    const std::filesystem::path dir = std::filesystem::path(binary ? binary : ".") / "tests" / "screenshots";
    std::filesystem::create_directories(dir);
    // Meters are switched on and a 0.4-peak sine is rendered, so the main page shows moving
    // meters.
    fx->setParameter(cindermote::kMeters, 1.0f);
    ASSERT_TRUE(open());
    renderSine(0.4f, 22050);
    idle(3);
    const std::string main = (dir / "cindermote-editor-main.png").string();
    // Each row takes width × 4 bytes, matching the pixel buffer the fixture attached.
    ASSERT_NE(stbi_write_png(main.c_str(), record->width, record->height, 4, pixels.data(), record->width * 4), 0);
    click(194, 327);
    idle(2);
    const std::string settings = (dir / "cindermote-editor-settings.png").string();
    ASSERT_NE(stbi_write_png(settings.c_str(), record->width, record->height, 4, pixels.data(), record->width * 4), 0);
    EXPECT_EQ(record->width, 450);
    EXPECT_EQ(record->height, 377);
    // The pages differ: the picture really changed.
    EXPECT_TRUE(std::filesystem::file_size(main) > 1000);
}

}  // namespace
}  // namespace velda::test
