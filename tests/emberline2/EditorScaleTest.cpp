// The editor at another display scale: the host's scale and the user's zoom choice, the sizes the
// host learns, and mouse input that means at 2x what it means at 1x.
#include <cmath>
#include <vector>

#include "EditorFixture.h"
#include "shell/EditorZoom.h"
#include "toolkit/CFrame.h"
#include "toolkit/CMenuOverlay.h"

namespace velda::test {
namespace {

using namespace vst;
using namespace velda::gui;
using layout::ControlKind;
using layout::ControlSpec;
using layout::Page;

class EditorScale : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        pixels.assign(900 * 920 * 4, 0);  // room for 2x
        parent->pixels = pixels.data();
        parent->pixelBytes = int64_t(pixels.size());
    }
    bool hostScale(float scale)
    {
        return dispatch(effVendorSpecific, kScaleVendorIndex, kScaleVendorValue, nullptr, scale) == 1;
    }
    ERect rect()
    {
        ERect* r = nullptr;
        dispatch(effEditGetRect, 0, 0, &r);
        return r ? *r : ERect{};
    }
    std::vector<HostCall> sizeRequests() const
    {
        std::vector<HostCall> found;
        for (const auto& call : host.calls())
            if (call.opcode == audioMasterSizeWindow) found.push_back(call);
        return found;
    }
    // Opens the zoom menu on the bare background and picks an entry (window pixels at `scale`).
    void chooseZoom(int entry, double scale)
    {
        event(kVeldaMouseMove, 5 * scale, 150 * scale);
        event(kVeldaMouseDown, 5 * scale, 150 * scale, 4);
        event(kVeldaMouseUp, 5 * scale, 150 * scale, 4);
        idle();
        auto* menu = dynamic_cast<CMenuOverlay*>(editor->getFrame()->getModalView());
        ASSERT_NE(menu, nullptr) << "a right click on the background opens the zoom menu";
        const CPoint at = menu->entryRect(entry).getCenter();
        event(kVeldaMouseMove, at.x * scale, at.y * scale);
        event(kVeldaMouseDown, at.x * scale, at.y * scale, 1);
        event(kVeldaMouseUp, at.x * scale, at.y * scale, 1);
        idle(2);
    }
};

TEST_F(EditorScale, TheHostScaleSizesTheEditorAndTheHostLearnsEveryChange)
{
    EXPECT_EQ(rect().right, 450);
    ASSERT_TRUE(hostScale(2.0f));
    EXPECT_EQ(rect().right, 900);
    EXPECT_EQ(rect().bottom, 920);
    open();
    idle();
    EXPECT_EQ(parent->width, 900);
    EXPECT_EQ(parent->height, 920);
    EXPECT_TRUE(sizeRequests().empty()) << "the host already had this size";
    ASSERT_TRUE(hostScale(1.5f));
    idle();
    EXPECT_EQ(parent->width, 675);
    EXPECT_EQ(parent->height, 690);
    ASSERT_EQ(sizeRequests().size(), 1u);
    EXPECT_EQ(sizeRequests()[0].index, 675);
    EXPECT_EQ(sizeRequests()[0].value, 690);
    // Out of range: clamped; not a number: refused.
    EXPECT_TRUE(hostScale(7.0f));
    idle();
    EXPECT_EQ(parent->width, 900);
    EXPECT_FALSE(hostScale(std::nanf("")));
    EXPECT_EQ(parent->width, 900);
    EXPECT_EQ(dispatch(effVendorSpecific, kScaleVendorIndex, 0, nullptr, 2.0f), 0) << "other vendor opcodes";
}

// The same gestures in window pixels at 2x (logical distances times two) give the same values.
TEST_F(EditorScale, MouseAndWheelAtTwiceTheScaleGiveTheSameValues)
{
    const ControlSpec* knob = nullptr;
    const ControlSpec* other = nullptr;
    const ControlSpec* button = nullptr;
    for (const ControlSpec& s : product.layout().controls) {
        if (s.page != Page::main || s.tag < 0 || s.tag >= record->numParams) continue;
        if (s.kind == ControlKind::knob) {
            if (!knob)
                knob = &s;
            else if (!other)
                other = &s;
        }
        if (s.kind == ControlKind::onOffButton && !button) button = &s;
    }
    ASSERT_TRUE(knob && other && button);
    std::vector<float> initial(size_t(record->numParams));
    for (int i = 0; i < record->numParams; ++i) initial[size_t(i)] = effect->getParameter(i);

    auto gestures = [&](double scale) {
        for (int i = 0; i < record->numParams; ++i) effect->setParameter(i, initial[size_t(i)]);
        ASSERT_TRUE(hostScale(float(scale)));
        open();
        idle();
        ASSERT_EQ(parent->width, std::lround(450 * scale));
        const double kx = (knob->rect.left + knob->rect.right) / 2.0, ky = (knob->rect.top + knob->rect.bottom) / 2.0;
        event(kVeldaMouseMove, kx * scale, ky * scale);
        event(kVeldaMouseDown, kx * scale, ky * scale, 1);
        for (int step = 1; step <= 6; ++step) event(kVeldaMouseMove, (kx + step) * scale, (ky - 7 * step) * scale, 1);
        event(kVeldaMouseUp, (kx + 6) * scale, (ky - 42) * scale, 1);
        idle();
        const double ox = (other->rect.left + other->rect.right) / 2.0,
                     oy = (other->rect.top + other->rect.bottom) / 2.0;
        wheel(ox * scale, oy * scale, -3.0f);
        const double bx = (button->rect.left + button->rect.right) / 2.0,
                     by = (button->rect.top + button->rect.bottom) / 2.0;
        click(bx * scale, by * scale);
        idle();
        dispatch(effEditClose);
    };
    auto values = [&] {
        return std::vector<float>{effect->getParameter(knob->tag), effect->getParameter(other->tag),
                                  effect->getParameter(button->tag)};
    };
    gestures(1.0);
    const std::vector<float> atOne = values();
    EXPECT_NE(atOne[0], initial[size_t(knob->tag)]) << "the drag moved the knob";
    EXPECT_NE(atOne[1], initial[size_t(other->tag)]) << "the wheel moved the other knob";
    EXPECT_NE(atOne[2], initial[size_t(button->tag)]) << "the click switched the button";
    gestures(2.0);
    EXPECT_EQ(values(), atOne);
}

// The zoom choice beats the host's scale, reaches the host, and every later editor of any product
// starts with it (they share the store).
TEST_F(EditorScale, TheZoomChoiceWinsOverTheHostAndIsKept)
{
    ASSERT_TRUE(hostScale(2.0f));
    open();
    idle();
    chooseZoom(3, 2.0);  // "Zoom 150 %"
    EXPECT_EQ(parent->width, 675);
    EXPECT_EQ(velda::readZoomPreference(), 1.5);
    ASSERT_FALSE(sizeRequests().empty());
    EXPECT_EQ(sizeRequests().back().index, 675);
    EXPECT_EQ(sizeRequests().back().value, 690);
    EXPECT_TRUE(hostScale(1.0f));
    idle();
    EXPECT_EQ(parent->width, 675) << "the user's choice wins";

    // Another instance (of this or any product) starts at the chosen zoom.
    dispatch(effClose);
    record = nullptr;
    SetUp();
    EXPECT_EQ(rect().right, 675);
    EXPECT_EQ(rect().bottom, 690);
    open();
    idle();
    EXPECT_EQ(parent->width, 675);
    chooseZoom(0, 1.5);  // "Automatic size": back to the host and the desktop
    EXPECT_EQ(velda::readZoomPreference(), 0.0);
    EXPECT_EQ(parent->width, 450);
}

}  // namespace
}  // namespace velda::test
