/*
 * Runs a plug-in editor without a window. In place of a window handle, the plug-in gets a zeroed
 * VeldaOffscreenParent record. The editor draws into a pixel buffer this class owns and reads
 * mouse events from a ring inside the record. Callers push events or clicks, call idle so the
 * editor can act on them, and then read width, height and pixels. fitBuffer keeps the buffer
 * matched to the size the editor reports after each idle. writePng saves such pixels through a
 * temporary file.
 */
#include "tools/EditorSession.h"

#include <cstring>

#include "tools/CommandSupport.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace velda::tool {

namespace {
struct PageSwitch {
    const char* effectName;
    double x, y;
};
// The centre of each product's "to settings page" area.
constexpr PageSwitch kSettingsSwitches[] = {
    {"Velda Emberline2", 162, 413},
    {"Velda Emberline", 162, 413},
    {"Velda Cindermote", 194, 327},
};
}  // namespace

EditorSession::EditorSession(PluginHost& h, double s)
    : host(h), scale(s > 0 ? s : 1.0), record(std::make_unique<VeldaOffscreenParent>())
{
    // Zeroing first leaves the event counter, size and pixel pointer empty; only then are magic
    // and version set.
    std::memset(record.get(), 0, sizeof(VeldaOffscreenParent));
    record->magic = VELDA_OFFSCREEN_MAGIC;
    record->version = VELDA_OFFSCREEN_VERSION;
    if (!(host.effect()->flags & vst::effFlagsHasEditor)) throw ToolError("the plug-in has no editor");
    if (s > 0 &&
        !host.dispatch(vst::effVendorSpecific, vst::kScaleVendorIndex, vst::kScaleVendorValue, nullptr, float(s)))
        throw ToolError("the plug-in does not take a display scale");
    vst::ERect* rect = nullptr;
    // The answer is not used. The size is read from the record after effEditOpen.
    host.dispatch(vst::effEditGetRect, 0, 0, &rect);
    if (!host.dispatch(vst::effEditOpen, 0, 0, record.get())) throw ToolError("the plug-in did not open its editor");
    // The editor must have written a positive width and height into the record while opening.
    if (record->width <= 0 || record->height <= 0) throw ToolError("the editor opened without a size");
    fitBuffer();
}

void EditorSession::fitBuffer()
{
    // Four bytes per pixel, so a 400 by 300 editor needs 480000 bytes.
    const size_t bytes = size_t(record->width) * record->height * 4;
    // An unchanged size keeps the buffer, and so the pointer the editor holds.
    if (bytes == buffer.size()) return;
    buffer.assign(bytes, 0);
    // assign may reallocate, so the new pointer and byte count are published to the record every
    // time the size changes.
    record->pixels = buffer.data();
    record->pixelBytes = int64_t(buffer.size());
}

EditorSession::~EditorSession() { host.dispatch(vst::effEditClose); }

void EditorSession::idle(int times)
{
    for (int i = 0; i < times; ++i) {
        host.dispatch(vst::effEditIdle);
        fitBuffer();
    }
}

void EditorSession::push(const VeldaOffscreenEvent& event)
{
    // eventWrite counts every event pushed. Its remainder by VELDA_OFFSCREEN_EVENTS picks the
    // slot.
    record->events[record->eventWrite % VELDA_OFFSCREEN_EVENTS] = event;
    ++record->eventWrite;
}

void EditorSession::click(double x, double y, uint32_t buttons)
{
    // A move, a press and a release at the same point, followed by one idle so the editor handles
    // them.
    VeldaOffscreenEvent event{};
    event.x = x;
    event.y = y;
    event.buttons = buttons;
    event.type = kVeldaMouseMove;
    push(event);
    event.type = kVeldaMouseDown;
    push(event);
    event.type = kVeldaMouseUp;
    push(event);
    idle();
}

void EditorSession::showSettingsPage()
{
    const std::string name = host.effectName();
    for (const PageSwitch& s : kSettingsSwitches)
        if (name == s.effectName) {
            // The switch positions are in unscaled editor pixels. At scale 2, (162, 413) becomes
            // (324, 826). Two further idles let the page change take effect.
            click(s.x * scale, s.y * scale);
            idle(2);
            return;
        }
    throw ToolError("no settings page known for '" + name + "'");
}

void writePng(const std::string& path, int width, int height, const uint8_t* rgba)
{
    writeAtomically(path, [&](const std::string& temporary) {
        // The stride is width * 4 bytes, one RGBA pixel after another. The file is written under a
        // temporary name.
        if (!stbi_write_png(temporary.c_str(), width, height, 4, rgba, width * 4))
            throw ToolError("cannot write " + path);
    });
}

}  // namespace velda::tool
