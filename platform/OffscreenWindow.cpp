/*
 * Connects the editor to a host-owned VeldaOffscreenParent record instead of a real window. The
 * constructor publishes the size and marks the record open; present copies the changed rows of the
 * frame into the host's buffer; pumpEvents replays the host's event ring into the WindowEvents
 * sink and then runs due timers. File dialogs are answered from the record's fileAnswer text. With
 * a null record the methods keep only local state.
 */
#include "platform/OffscreenWindow.h"

#include <cstring>

#include "platform/Timer.h"

namespace velda::platform {

OffscreenWindow::OffscreenWindow(VeldaOffscreenParent* p, int32_t w, int32_t h, WindowEvents& e)
    : parent(p), width(w), height(h), events(e)
{
    if (parent) {
        parent->width = w;
        parent->height = h;
        parent->isOpen = 1;
        // Events the host queued before the editor opened are skipped.
        parent->eventRead = parent->eventWrite;
    }
}

OffscreenWindow::~OffscreenWindow()
{
    if (parent) parent->isOpen = 0;
}

void OffscreenWindow::resize(int32_t w, int32_t h)
{
    width = w;
    height = h;
    if (parent) {
        parent->width = w;
        parent->height = h;
    }
}

void OffscreenWindow::present(const uint8_t* rgba, int32_t stride, const PixelRect& area)
{
    if (!parent) return;
    // A buffer smaller than the current size receives nothing; the flag makes a later pumpEvents
    // redraw everything once the buffer has grown. Example: 100 by 50 pixels needs 20000 bytes.
    if (!parent->pixels || parent->pixelBytes < int64_t(width) * height * 4) {
        missedPresent = true;
        return;
    }
    const int32_t rowBytes = width * 4;
    // The area is clipped to the window on both axes; each row lands at the same offset in the
    // host buffer, whose rows are width * 4 bytes while the source rows are stride bytes.
    for (int32_t y = std::max(0, area.top); y < std::min(height, area.bottom); ++y) {
        const int32_t left = std::max(0, area.left), right = std::min(width, area.right);
        if (right > left)
            std::memcpy(parent->pixels + size_t(y) * rowBytes + size_t(left) * 4,
                        rgba + size_t(y) * stride + size_t(left) * 4, size_t(right - left) * 4);
    }
    ++parent->presents;
}

void OffscreenWindow::pumpEvents()
{
    // A host that has grown its buffer after a resize gets the whole picture.
    if (parent && missedPresent && parent->pixels && parent->pixelBytes >= int64_t(width) * height * 4) {
        missedPresent = false;
        events.platformRedraw(PixelRect{0, 0, width, height});
    }
    if (parent) {
        // Each event may run a modal loop or close the editor; re-read the ring every time.
        while (parent && parent->eventRead != parent->eventWrite) {
            // The read index only ever grows and is taken modulo 256; since 2^32 is a multiple of
            // 256, wrap-around of the uint32 keeps slots in step.
            const VeldaOffscreenEvent e = parent->events[parent->eventRead % VELDA_OFFSCREEN_EVENTS];
            // Advanced before dispatch so that a handler which pumps again does not replay this
            // event.
            ++parent->eventRead;
            if (e.type == kVeldaMouseDown || e.type == kVeldaMouseUp || e.type == kVeldaMouseMove ||
                e.type == kVeldaWheel) {
                mouseX = e.x;
                mouseY = e.y;
            }
            switch (e.type) {
            case kVeldaMouseDown:
                // The double-click bit reaches the handler but is not kept in the button state.
                buttons = e.buttons & ~uint32_t(kMouseDouble);
                events.platformMouseDown(e.x, e.y, e.buttons);
                break;
            case kVeldaMouseUp:
                // After a release only the modifier bits remain in the state, though the handler
                // still sees the full bits.
                buttons = e.buttons & ~uint32_t(kMouseLeft | kMouseMiddle | kMouseRight | kMouseDouble);
                events.platformMouseUp(e.x, e.y, e.buttons);
                break;
            case kVeldaMouseMove:
                buttons = e.buttons;
                events.platformMouseMoved(e.x, e.y, e.buttons);
                break;
            case kVeldaMouseExit:
                // Negative coordinates mark the pointer as outside, which mouseState reports as
                // false.
                mouseX = mouseY = -1;
                events.platformMouseExited();
                break;
            case kVeldaWheel:
                events.platformWheel(e.x, e.y, e.distance, e.buttons);
                break;
            case kVeldaKeyDown:
                events.platformKeyDown(KeyStroke{e.character, e.virt, e.modifier});
                break;
            case kVeldaKeyUp:
                events.platformKeyUp(KeyStroke{e.character, e.virt, e.modifier});
                break;
            default:
                break;
            }
        }
    }
    Timer::runDue();
}

bool OffscreenWindow::mouseState(double& x, double& y, uint32_t& b)
{
    x = mouseX;
    y = mouseY;
    b = buttons;
    return mouseX >= 0 && mouseY >= 0;
}

namespace {
// The host's answer stands for the desktop's dialog: chosen at once.
class HostAnsweredChoice : public FileChoice {
public:
    explicit HostAnsweredChoice(std::string p) : chosenPath(std::move(p)) {}
    State poll() override { return State::chosen; }
    const std::string& path() const override { return chosenPath; }

private:
    std::string chosenPath;
};
}  // namespace

std::unique_ptr<FileChoice> OffscreenWindow::startFileChoice(const FileDialogRequest& request)
{
    if (!parent) return nullptr;
    ++parent->fileDialogs;
    std::strncpy(parent->lastDialogTitle, request.title.c_str(), sizeof(parent->lastDialogTitle) - 1);
    parent->lastDialogTitle[sizeof(parent->lastDialogTitle) - 1] = 0;
    // Terminates the host's buffer before reading it, in case the host filled all 1024 bytes.
    parent->fileAnswer[sizeof(parent->fileAnswer) - 1] = 0;
    std::string answer = parent->fileAnswer;
    // The answer is consumed: the next dialog finds it empty unless the host writes another.
    parent->fileAnswer[0] = 0;
    // Null lets the toolkit draw its own dialog; the request has still been counted and its title
    // recorded.
    if (answer.empty()) return nullptr;
    return std::make_unique<HostAnsweredChoice>(std::move(answer));
}

}  // namespace velda::platform
