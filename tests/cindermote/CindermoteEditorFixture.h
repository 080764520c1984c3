// A Cindermote with its editor opened offscreen through the dispatcher, on a recording host, with
// synthetic mouse and keys fed through the offscreen record.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "cindermote/Cindermote.h"
#include "cindermote/CindermoteEditor.h"
#include "platform/OffscreenParent.h"
#include "platform/RegistryTestRoot.h"
#include "support/FakeHost.h"
#include "toolkit/MouseEvents.h"
#include "toolkit/VirtualKeys.h"

namespace velda::test {

// Declaration order fixes the teardown order: pixels and record are destroyed before fx, and fx
// before the host and the preference store it writes back into.
struct CindermoteEditorFixture : ::testing::Test {
    platform::ScopedRegistryRoot store;
    FakeHost host;
    std::unique_ptr<Cindermote> fx;
    cindermote::EmberlineEditor* editor = nullptr;
    std::unique_ptr<VeldaOffscreenParent> record = std::make_unique<VeldaOffscreenParent>();
    std::vector<uint8_t> pixels;

    CindermoteEditorFixture()
    {
        // The engine is started by setting the sample rate first and then switching mains on. If
        // the effect's editor is not an EmberlineEditor, the editor stays null and open() returns
        // false.
        fx = std::make_unique<Cindermote>(FakeHost::callback, cindermote::createEditor);
        editor = dynamic_cast<cindermote::EmberlineEditor*>(fx->getEditor());
        dispatch(vst::effSetSampleRate, 0, 0, nullptr, 44100.0f);
        dispatch(vst::effMainsChanged, 0, 1);
    }

    ~CindermoteEditorFixture() override
    {
        // A test may already have reset fx. Otherwise the editor is closed here, while record and
        // pixels still exist, because the members holding them are destroyed before fx.
        if (fx) dispatch(vst::effEditClose);
    }

    vst::VstIntPtr dispatch(vst::VstInt32 opcode, vst::VstInt32 index = 0, vst::VstIntPtr value = 0,
                            void* ptr = nullptr, float opt = 0.0f)
    {
        return fx->dispatcher(opcode, index, value, ptr, opt);
    }

    bool open()
    {
        if (!editor) return false;
        // The record is zeroed on every open and then stamped with magic and version. effEditOpen
        // fills in width and height.
        std::memset(record.get(), 0, sizeof(VeldaOffscreenParent));
        record->magic = VELDA_OFFSCREEN_MAGIC;
        record->version = VELDA_OFFSCREEN_VERSION;
        if (!dispatch(vst::effEditOpen, 0, 0, record.get())) return false;
        // The buffer holds 4 bytes per pixel, for example 450 × 377 × 4 = 678600 bytes. It is
        // attached to the record only after the open, and the first idle draws into it.
        pixels.assign(size_t(record->width) * size_t(record->height) * 4, 0);
        record->pixels = pixels.data();
        record->pixelBytes = int64_t(pixels.size());
        idle();
        return true;
    }

    void close() { dispatch(vst::effEditClose); }

    void idle(int times = 1)
    {
        for (int i = 0; i < times; ++i) dispatch(vst::effEditIdle);
    }

    void push(int32_t type, double x, double y, uint32_t buttons = 0)
    {
        VeldaOffscreenEvent e{};
        e.type = type;
        e.x = x;
        e.y = y;
        e.buttons = buttons;
        // eventWrite only ever grows and the slot is its value modulo VELDA_OFFSCREEN_EVENTS.
        // Queuing more events than that before an idle writes over the slots of earlier events.
        record->events[record->eventWrite % VELDA_OFFSCREEN_EVENTS] = e;
        ++record->eventWrite;
    }

    // Queues a key-down and a key-up carrying the same character and virtual key.
    void key(int32_t character, uint8_t virt = 0)
    {
        VeldaOffscreenEvent e{};
        e.type = kVeldaKeyDown;
        e.character = character;
        e.virt = virt;
        record->events[record->eventWrite % VELDA_OFFSCREEN_EVENTS] = e;
        ++record->eventWrite;
        e.type = kVeldaKeyUp;
        record->events[record->eventWrite % VELDA_OFFSCREEN_EVENTS] = e;
        ++record->eventWrite;
    }

    void click(double x, double y, uint32_t buttons = gui::kLButton)
    {
        push(kVeldaMouseMove, x, y);
        push(kVeldaMouseDown, x, y, buttons);
        // The release has the double-click bit cleared, so only the press carries it.
        push(kVeldaMouseUp, x, y, buttons & ~uint32_t(gui::kDoubleClick));
        // One idle delivers all three queued events.
        idle();
    }

    // A press, one move by dy pixels and the release.
    void drag(double x, double y, double dy)
    {
        push(kVeldaMouseMove, x, y);
        push(kVeldaMouseDown, x, y, gui::kLButton);
        push(kVeldaMouseMove, x, y + dy, gui::kLButton);
        push(kVeldaMouseUp, x, y + dy, gui::kLButton);
        idle();
    }

    void type(const char* text)
    {
        for (const char* c = text; *c; ++c) key(*c);
    }

    const cindermote::CindermoteEditorViews& views() const { return editor->views(); }

    // Counts automate calls for one index among the calls recorded since the host was last
    // cleared.
    int automations(int index) const
    {
        int n = 0;
        for (const HostCall& c : host.calls())
            if (c.opcode == vst::audioMasterAutomate && c.index == index) ++n;
        return n;
    }

    // Renders a stereo sine of the given peak through the 32-bit entry.
    void renderSine(float peak, int frames)
    {
        const size_t count = (size_t)frames;
        std::vector<float> l(count), r(count), ol(count), orr(count);
        // A step of 0.0627 radians per frame gives a period of about 100 frames (2π / 0.0627 ≈
        // 100.2).
        for (int i = 0; i < frames; ++i) l[size_t(i)] = r[size_t(i)] = peak * (float)std::sin(0.0627 * i);
        // The signal goes out in blocks of 256 with a shorter final block; 22050 frames make 86
        // full blocks and one of 34. The output is not used; the rendering only feeds the meters.
        for (int at = 0; at < frames; at += 256) {
            const int n = std::min(256, frames - at);
            float* in[2] = {l.data() + at, r.data() + at};
            float* out[2] = {ol.data() + at, orr.data() + at};
            fx->processReplacing(in, out, n);
        }
    }
};

}  // namespace velda::test
