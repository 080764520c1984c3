// Frames without a window, recording listeners and editors, and pictures made in memory.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/vstgui.h"

namespace velda::test {

using namespace velda::gui;

// Keeps one report, tag and value, for each valueChanged call, in the order the calls arrive.
struct RecordingListener : CControlListener {
    struct Report {
        int32_t tag;
        float value;
    };
    std::vector<Report> reports;
    void valueChanged(CControl* control) override { reports.push_back({control->getTag(), control->getValue()}); }
};

// Records the index of each beginEdit and endEdit call separately, so tests can check how they
// pair; knobMode can be changed by a test before views read it.
struct RecordingEditor : VSTGUIEditorInterface {
    std::vector<int32_t> begins, ends;
    int32_t knobMode = kCircularMode;
    int32_t getKnobMode() const override { return knobMode; }
    void beginEdit(int32_t index) override { begins.push_back(index); }
    void endEdit(int32_t index) override { ends.push_back(index); }
};

// Pixel colour of image i in a strip: distinct red per image.
inline CColor stripColor(int image) { return CColor{uint8_t(10 + image * 3), uint8_t(200 - image), 40, 255}; }

// Image i fills rows i × imageHeight up to the next image; with imageHeight 10, row 25 gets
// stripColor(2). Bytes are written in RGBA order.
inline CBitmap* makeStrip(int width, int imageHeight, int images)
{
    auto* bitmap = new CBitmap(width, imageHeight * images);
    for (int y = 0; y < imageHeight * images; ++y)
        for (int x = 0; x < width; ++x) {
            const CColor c = stripColor(y / imageHeight);
            uint8_t* p = bitmap->pixel(x, y);
            p[0] = c.red;
            p[1] = c.green;
            p[2] = c.blue;
            p[3] = c.alpha;
        }
    return bitmap;
}

// Red goes in the lowest byte and alpha in the highest, the layout that getPixel results are
// compared against.
inline uint32_t packed(const CColor& c) { return c.red | (c.green << 8) | (c.blue << 16) | (uint32_t(c.alpha) << 24); }

// A 200 × 150 frame opened without a parent record; the helpers send mouse events in frame
// coordinates with the given button state.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new CFrame(CRect(0, 0, 200, 150), &editor);
        ASSERT_TRUE(frame->open(nullptr));
    }
    void TearDown() override
    {
        if (frame) frame->close();
    }
    void press(double x, double y, CButtonState buttons = kLButton)
    {
        frame->platformMouseDown(x, y, uint32_t(buttons));
    }
    void drag(double x, double y, CButtonState buttons = kLButton)
    {
        frame->platformMouseMoved(x, y, uint32_t(buttons));
    }
    void release(double x, double y, CButtonState buttons = kLButton)
    {
        frame->platformMouseUp(x, y, uint32_t(buttons));
    }
    // Press and release at the same point, with no move between them.
    void click(double x, double y, CButtonState buttons = kLButton)
    {
        press(x, y, buttons);
        release(x, y, buttons);
    }

    RecordingEditor editor;
    RecordingListener listener;
    CFrame* frame = nullptr;
};

}  // namespace velda::test
