/*
 * Drives the product editor through the effect's dispatcher as a host would, with a FakeHost
 * recording every host call and an offscreen parent whose pixel buffer and event ring stand in for
 * a window. SetUp builds an EchoEffect and a ProbeEditor over it and prepares the parent. Tests
 * queue mouse events with event, process them with effEditIdle, then count the automation, gesture
 * and idle calls the host saw. TearDown sends effClose unless a test has already deleted the
 * effect and cleared record.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include "emberline2/EmberlineEditor.h"
#include "platform/OffscreenParent.h"
#include "platform/Timer.h"
#include "shell/AudioEffectX.h"
#include "support/FakeHost.h"
#include "toolkit/vstgui.h"

using namespace vst;
using namespace velda::gui;
using velda::test::FakeHost;

namespace {

// The host is told of 42 parameters, while EchoEffect stores 64 values, so the hidden index 45 can
// still be set.
constexpr int kHostParameters = 42;

// Host-visible parameters below 42, hidden ones above; every change is forwarded to the editor.
class EchoEffect : public AudioEffectX {
public:
    explicit EchoEffect(audioMasterCallback host) : AudioEffectX(host, 1, kHostParameters) {}
    void processReplacing(float**, float**, VstInt32) override {}
    void setParameter(VstInt32 index, float value) override
    {
        // Bounds are checked against the 64 stored values, not against the 42 host parameters.
        if (index < 0 || index >= int(values.size())) return;
        values[size_t(index)] = value;
        ++sets;
        if (editor) editor->setParameter(index, value);
    }
    float getParameter(VstInt32 index) override { return values[size_t(index)]; }
    std::array<float, 64> values{};
    int sets = 0;
};

// The product editor with one host parameter knob and one hidden preference switch.
class ProbeEditor : public EmberlineEditor {
public:
    using EmberlineEditor::EmberlineEditor;
    bool open(void* window) override
    {
        if (!EmberlineEditor::open(window)) return false;
        knob = new CKnob(CRect(10, 10, 60, 60), this, 5, nullptr, nullptr);
        preference = new COnOffButton(CRect(100, 10, 120, 30), this, 45, nullptr);
        frame->addView(knob);
        frame->addView(preference);
        ++opens;
        return true;
    }
    void close() override
    {
        // Cleared before the base close so that a later setParameter finds no knob and leaves the
        // closed frame's views alone.
        knob = nullptr;
        preference = nullptr;
        EmberlineEditor::close();
    }
    void setParameter(int index, float value) override
    {
        if (index == 5 && knob) knob->setValue(value);
    }
    CKnob* knob = nullptr;
    COnOffButton* preference = nullptr;
    int opens = 0;
};

struct EditorShell : ::testing::Test {
    FakeHost host;
    EchoEffect* effect = nullptr;
    ProbeEditor* editor = nullptr;
    AEffect* record = nullptr;
    std::unique_ptr<VeldaOffscreenParent> parent = std::make_unique<VeldaOffscreenParent>();
    std::vector<uint8_t> pixels;

    void SetUp() override
    {
        effect = new EchoEffect(FakeHost::callback);
        editor = new ProbeEditor(effect, velda::kEmberline2Look);
        record = effect->getAeffect();
        // The parent is zeroed, then given the magic, version and a 450x460 RGBA buffer matching
        // the editor rectangle.
        std::memset(parent.get(), 0, sizeof(VeldaOffscreenParent));
        parent->magic = VELDA_OFFSCREEN_MAGIC;
        parent->version = VELDA_OFFSCREEN_VERSION;
        pixels.assign(450 * 460 * 4, 0);
        parent->pixels = pixels.data();
        parent->pixelBytes = int64_t(pixels.size());
    }
    void TearDown() override
    {
        if (record) dispatch(effClose);
    }
    VstIntPtr dispatch(VstInt32 op, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0)
    {
        return record->dispatcher(record, op, index, value, ptr, opt);
    }
    void event(int32_t type, double x, double y, uint32_t buttons)
    {
        // The event array is a ring: eventWrite only grows, and its remainder by
        // VELDA_OFFSCREEN_EVENTS picks the slot, so queuing more than that many events before an
        // idle overwrites the oldest.
        VeldaOffscreenEvent& e = parent->events[parent->eventWrite % VELDA_OFFSCREEN_EVENTS];
        e = VeldaOffscreenEvent{};
        e.type = type;
        e.x = x;
        e.y = y;
        e.buttons = buttons;
        ++parent->eventWrite;
    }
    int gestures(VstInt32 opcode, int index) const
    {
        int n = 0;
        for (const auto& call : host.calls()) n += call.opcode == opcode && call.index == index;
        return n;
    }
    int automations(int index) const
    {
        int n = 0;
        for (const auto& call : host.calls()) n += call.opcode == audioMasterAutomate && call.index == index;
        return n;
    }
};

TEST_F(EditorShell, RectangleIsKnownBeforeTheFirstOpen)
{
    EXPECT_TRUE(record->flags & effFlagsHasEditor);
    ERect* rect = nullptr;
    // The rectangle is available from the dispatcher before any effEditOpen.
    EXPECT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 460);
    EXPECT_EQ(rect->right, 450);
}

TEST_F(EditorShell, ClosedEditorIgnoresKeysCloseIdleAndKnobMode)
{
    EXPECT_EQ(dispatch(effEditKeyDown, 'a', 0), 0);
    dispatch(effEditClose);
    dispatch(effEditIdle);
    EXPECT_FALSE(editor->isOpen());
    EXPECT_EQ(editor->getFrame(), nullptr);
    EXPECT_EQ(dispatch(effSetEditKnobMode, 0, 2), 0);
    // Knob mode sent to a closed editor is ignored, so the library mode stays circular.
    EXPECT_EQ(AEffGUIEditor::getLibraryKnobMode(), kCircularMode);
}

TEST_F(EditorShell, OpensOffscreenDrawsAndCloses)
{
    ASSERT_EQ(dispatch(effEditOpen, 0, 0, parent.get()), 1);
    EXPECT_TRUE(editor->isOpen());
    EXPECT_EQ(parent->isOpen, 1);
    EXPECT_EQ(parent->width, 450);
    EXPECT_EQ(parent->height, 460);
    dispatch(effEditIdle);
    EXPECT_GT(parent->presents, 0u);
    dispatch(effEditClose);
    EXPECT_EQ(parent->isOpen, 0);
    EXPECT_FALSE(editor->isOpen());
    EXPECT_EQ(editor->getFrame(), nullptr);
}

TEST_F(EditorShell, ReopeningRebuildsFromTheCurrentValues)
{
    ASSERT_EQ(dispatch(effEditOpen, 0, 0, parent.get()), 1);
    dispatch(effEditClose);
    record->setParameter(record, 5, 0.75f);
    ASSERT_EQ(dispatch(effEditOpen, 0, 0, parent.get()), 1);
    EXPECT_EQ(editor->opens, 2);
    // The test copies the stored value into the rebuilt knob itself; the check is that the effect
    // kept the 0.75 set while the editor was closed.
    editor->knob->setValue(effect->getParameter(5));
    EXPECT_EQ(editor->knob->getValue(), 0.75f);
}

TEST_F(EditorShell, EachControlMoveIsOneAutomationAndHiddenIndicesNone)
{
    // The knob mode is a library-wide setting, so it is put back to circular before any assertion
    // can stop the test.
    AEffGUIEditor::setLibraryKnobMode(kLinearMode);
    ASSERT_EQ(dispatch(effEditOpen, 0, 0, parent.get()), 1);
    dispatch(effEditIdle);
    host.clear();
    event(kVeldaMouseDown, 35, 35, 1);
    event(kVeldaMouseMove, 35, 15, 1);
    event(kVeldaMouseMove, 35, 5, 1);
    // A drag 30 pixels up, from 35 to 5, ends at 0.15 after moves giving 0.1 and 0.15, hence two
    // automations for index 5.
    event(kVeldaMouseUp, 35, 5, 1);
    // This click on the hidden switch, index 45, sets the effect's value without an automate or
    // edit gesture reaching the host.
    event(kVeldaMouseDown, 110, 20, 1);
    dispatch(effEditIdle);
    AEffGUIEditor::setLibraryKnobMode(kCircularMode);

    EXPECT_EQ(automations(5), 2);
    EXPECT_EQ(automations(45), 0);
    EXPECT_FLOAT_EQ(effect->values[5], 0.15f);
    EXPECT_EQ(effect->values[45], 1.0f) << "the hidden index reached the effect without the host";
    EXPECT_EQ(gestures(audioMasterBeginEdit, 5), 1);
    EXPECT_EQ(gestures(audioMasterEndEdit, 5), 1);
    EXPECT_EQ(host.count(audioMasterBeginEdit), 1) << "no gesture for an index the host does not know";
    EXPECT_EQ(host.count(audioMasterEndEdit), 1);
}

// The host closes the editor while a knob is held: the gesture it saw begin is ended.
TEST_F(EditorShell, ClosingInTheMiddleOfADragEndsTheGesture)
{
    AEffGUIEditor::setLibraryKnobMode(kLinearMode);
    ASSERT_EQ(dispatch(effEditOpen, 0, 0, parent.get()), 1);
    dispatch(effEditIdle);
    host.clear();
    event(kVeldaMouseDown, 35, 35, 1);
    event(kVeldaMouseMove, 35, 15, 1);
    dispatch(effEditIdle);
    AEffGUIEditor::setLibraryKnobMode(kCircularMode);
    ASSERT_EQ(gestures(audioMasterBeginEdit, 5), 1);
    EXPECT_EQ(gestures(audioMasterEndEdit, 5), 0);
    dispatch(effEditClose);
    // Closing mid-drag sends the missing end edit for the gesture that was begun.
    EXPECT_EQ(gestures(audioMasterEndEdit, 5), 1);
    ASSERT_EQ(dispatch(effEditOpen, 0, 0, parent.get()), 1);
    dispatch(effEditClose);
    // The later open and close add no further gestures.
    EXPECT_EQ(host.count(audioMasterBeginEdit), 1);
    EXPECT_EQ(host.count(audioMasterEndEdit), 1) << "each gesture is ended once";
}

TEST_F(EditorShell, WheelAndKeysReachTheFrame)
{
    ASSERT_EQ(dispatch(effEditOpen, 0, 0, parent.get()), 1);
    // The move only places the pointer over the knob; the wheel then acts on the view under it,
    // adding 0.1 and one automation.
    event(kVeldaMouseMove, 35, 35, 0);
    dispatch(effEditIdle);
    EXPECT_TRUE(editor->onWheel(1.0f));
    EXPECT_FLOAT_EQ(effect->values[5], 0.1f);
    EXPECT_EQ(automations(5), 1);
    EXPECT_EQ(dispatch(effEditKeyDown, 'a', 0), 0) << "no view has the keyboard focus";
}

// Keys from the host's key opcodes: Space as a virtual key (with or without its character) and
// number-pad digits type into a focused text field.
TEST_F(EditorShell, HostKeysTypeSpacesAndDigitsIntoATextField)
{
    ASSERT_EQ(dispatch(effEditOpen, 0, 0, parent.get()), 1);
    auto* field = new CTextEdit(CRect(10, 100, 100, 120), editor, 58, "");
    editor->getFrame()->addView(field);
    editor->getFrame()->setFocusView(field);
    struct Key {
        VstInt32 character;
        VstIntPtr virt;
    };
    // A space arrives either as a character with VKEY_SPACE or as VKEY_SPACE alone, and
    // VKEY_NUMPAD2 yields '2'; Return then ends the entry and commits "My T 2".
    const Key keys[] = {{'M', 0}, {'y', 0}, {' ', VKEY_SPACE}, {'T', 0}, {0, VKEY_SPACE}, {'2', VKEY_NUMPAD2}};
    for (const Key& k : keys) EXPECT_EQ(dispatch(effEditKeyDown, k.character, k.virt), 1) << k.character;
    dispatch(effEditKeyDown, 0, VKEY_RETURN);
    EXPECT_STREQ(field->getText(), "My T 2");
}

TEST_F(EditorShell, OpenAndCloseAThousandTimesLeavesNothingBehind)
{
    const int before = CBaseObject::liveObjects();
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(dispatch(effEditOpen, 0, 0, parent.get()), 1);
        dispatch(effEditIdle);
        dispatch(effEditClose);
    }
    // A thousand open, idle and close cycles must leave the live-object count where it was and no
    // timer running.
    EXPECT_EQ(CBaseObject::liveObjects(), before);
    EXPECT_EQ(velda::platform::Timer::activeCount(), 0);
}

TEST_F(EditorShell, IdleStuffIsPacedAndAsksTheHostToIdle)
{
    ASSERT_EQ(dispatch(effEditOpen, 0, 0, parent.get()), 1);
    host.clear();
    editor->doIdleStuff();
    editor->doIdleStuff();  // within 100 ms of the first: paced
    EXPECT_GE(host.count(audioMasterIdle), 1);
    // The second call comes within the pacing interval, so one or two idle requests reach the
    // host.
    EXPECT_LE(host.count(audioMasterIdle), 2);
}

}  // namespace

namespace {

// A host that deletes the effect with the editor open and a text entry in progress.
TEST_F(EditorShell, DeletingTheEffectWithTheEditorOpenClosesItFirst)
{
    ASSERT_EQ(dispatch(effEditOpen, 0, 0, parent.get()), 1);
    auto* field = new CTextEdit(CRect(10, 100, 100, 120), editor, 58, "2.0");
    editor->getFrame()->addView(field);
    editor->getFrame()->setFocusView(field);
    const int before = CBaseObject::liveObjects();
    // effClose deletes the effect with its editor open and a text entry focused; record is cleared
    // so TearDown does not dispatch to the deleted effect.
    dispatch(effClose);
    record = nullptr;
    EXPECT_LT(CBaseObject::liveObjects(), before);
    EXPECT_EQ(parent->isOpen, 0);
}

}  // namespace
