/*
 * Each window opens its own display connection and creates a child of the host's window on it. The
 * Connection struct owns the display, window and GC, and closes all three when the window is
 * destroyed. pumpEvents drains the queued X events into handleEvent, which turns them into the
 * editor's mouse, key, wheel and redraw calls, and then runs due timers. present packs RGBA pixels
 * into the visual's channel layout inside `converted` and sends the changed rectangle. openWindows
 * records each parent with its connection's descriptor, so eventDescriptorFor can find the
 * descriptor of the window opened in a given parent.
 */
#include "platform/X11Window.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Timer.h"
#if defined(VELDA_HAVE_DBUS)
#include "platform/PortalFileChoice.h"
#endif

namespace velda::platform {

// Freed in reverse order of creation, closing the display last because the GC and window belong to
// it. An early return in create frees a partly filled instance.
struct X11Window::Connection {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    ~Connection()
    {
        if (!display) return;
        if (gc) XFreeGC(display, gc);
        if (window) XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
};

namespace {
// Two presses count as a double click within this many milliseconds, and also within 4 pixels, as
// checked in handleEvent.
constexpr uint32_t kDoubleClickMs = 400;

uint32_t modifiersOf(unsigned int state)
{
    uint32_t flags = 0;
    if (state & ShiftMask) flags |= kModShift;
    if (state & ControlMask) flags |= kModControl;
    // Mod1 is taken as Alt.
    if (state & Mod1Mask) flags |= kModAlt;
    return flags;
}

uint32_t buttonsOf(unsigned int state)
{
    uint32_t flags = modifiersOf(state);
    if (state & Button1Mask) flags |= kMouseLeft;
    if (state & Button2Mask) flags |= kMouseMiddle;
    if (state & Button3Mask) flags |= kMouseRight;
    return flags;
}

uint32_t buttonFlag(unsigned int button)
{
    // Buttons other than 1 to 3 give no flag.
    return button == Button1   ? uint32_t(kMouseLeft)
           : button == Button2 ? uint32_t(kMouseMiddle)
           : button == Button3 ? uint32_t(kMouseRight)
                               : 0u;
}

// The host's virtual key numbers (VstKeyCode.virt) of the keys that type no character.
uint8_t virtualKeyOf(KeySym sym)
{
    // Keypad Enter gets a number of its own, separate from Return.
    switch (sym) {
    case XK_BackSpace:
        return 1;
    case XK_Tab:
        return 2;
    case XK_Return:
        return 4;
    case XK_Escape:
        return 6;
    case XK_End:
        return 9;
    case XK_Home:
        return 10;
    case XK_Left:
        return 11;
    case XK_Up:
        return 12;
    case XK_Right:
        return 13;
    case XK_Down:
        return 14;
    case XK_Page_Up:
        return 15;
    case XK_Page_Down:
        return 16;
    case XK_KP_Enter:
        return 19;
    case XK_Insert:
        return 21;
    case XK_Delete:
        return 22;
    default:
        return 0;
    }
}

// The character a key stroke types (Space included), or 0 for keys that type nothing (Return,
// arrows, Control combinations): what XLookupString gives in Latin-1, else the code point of a
// Unicode keysym.
int32_t printableCharacter(KeySym sym, const char* text, int length)
{
    // XLookupString gave one Latin-1 byte. Below 32 and 127 give 0, so Ctrl+A (byte 1) types
    // nothing.
    if (length == 1) {
        const auto c = static_cast<unsigned char>(text[0]);
        return c >= 32 && c != 127 ? int32_t(c) : 0;
    }
    // No text, but a Unicode keysym: 0x01000000 plus the code point, so 0x010020AC gives 0x20AC.
    // Code points below 0xa0 are rejected.
    if (length == 0 && (sym & 0xff000000) == 0x01000000) {
        const auto codePoint = int32_t(sym & 0x00ffffff);
        return codePoint >= 0xa0 ? codePoint : 0;
    }
    return 0;
}

// Catches the error of a bad parent window instead of Xlib's default, which ends the process.
bool xErrorSeen = false;
int trapError(Display*, XErrorEvent*)
{
    // Xlib ignores the return value.
    xErrorSeen = true;
    return 0;
}

bool windowExists(Display* display, Window window)
{
    // The first XSync delivers errors from earlier requests before the trap is installed; the
    // second waits for this request's reply or error before the old handler returns.
    xErrorSeen = false;
    XSync(display, False);
    auto previous = XSetErrorHandler(trapError);
    XWindowAttributes attributes;
    const Status found = XGetWindowAttributes(display, window, &attributes);
    XSync(display, False);
    XSetErrorHandler(previous);
    return found && !xErrorSeen;
}

// Counts the mask's trailing zero bits: 0x00ff0000 gives 16, and 0 gives 0.
int shiftOf(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}
}  // namespace

namespace {
// Open windows by their parent, with their connection's descriptor (UI thread only).
std::vector<std::pair<uintptr_t, int>> openWindows;
}  // namespace

std::unique_ptr<PlatformWindow> X11Window::create(uintptr_t parent, int32_t width, int32_t height, WindowEvents& events)
{
    auto c = std::make_unique<Connection>();
    c->display = XOpenDisplay(nullptr);
    if (!c->display) return nullptr;
    const int screen = DefaultScreen(c->display);
    c->visual = DefaultVisual(c->display, screen);
    c->depth = DefaultDepth(c->display, screen);
    // present writes 32-bit pixels with shifted channels, so only TrueColor visuals of depth 24 or
    // 32 are accepted.
    if (c->visual->c_class != TrueColor || (c->depth != 24 && c->depth != 32)) return nullptr;
    Window parentWindow = Window(parent);
    if (!parentWindow || !windowExists(c->display, parentWindow)) return nullptr;
    c->window = XCreateSimpleWindow(c->display, parentWindow, 0, 0, unsigned(width), unsigned(height), 0, 0, 0);
    XSelectInput(c->display, c->window,
                 ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | LeaveWindowMask |
                     KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    c->gc = XCreateGC(c->display, c->window, 0, nullptr);
    XMapWindow(c->display, c->window);
    // Also makes sure the connection's descriptor is live before it is recorded below.
    XSync(c->display, False);  // the window exists for every client once open returns
    openWindows.emplace_back(parent, ConnectionNumber(c->display));
    return std::unique_ptr<PlatformWindow>(new X11Window(std::move(c), width, height, events));
}

X11Window::X11Window(std::unique_ptr<Connection> c, int32_t w, int32_t h, WindowEvents& e)
    : connection(std::move(c)), width(w), height(h), events(e), converted(size_t(w) * h, 0)
{
}

// Entries are matched by descriptor, which is unique among open connections. The Connection
// destructor runs after this body and closes the display.
X11Window::~X11Window()
{
    const int descriptor = ConnectionNumber(connection->display);
    std::erase_if(openWindows, [&](const auto& entry) { return entry.second == descriptor; });
}

int X11Window::eventDescriptorFor(uintptr_t parent)
{
    // The first window recorded for `parent` wins.
    for (const auto& [window, descriptor] : openWindows)
        if (window == parent) return descriptor;
    return -1;
}

void X11Window::resize(int32_t w, int32_t h)
{
    if (w <= 0 || h <= 0) return;
    width = w;
    height = h;
    // The cleared buffer shows black until the next present.
    converted.assign(size_t(w) * h, 0);
    XResizeWindow(connection->display, connection->window, unsigned(w), unsigned(h));
    XFlush(connection->display);
}

// Uses a connection of its own that is closed before returning. For example, Xft.dpi 144 gives
// 1.5; a missing or non-positive value gives 1.
double X11Window::desktopScale()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1.0;
    double scale = 1.0;
    if (const char* resources = XResourceManagerString(display)) {
        XrmInitialize();
        if (XrmDatabase database = XrmGetStringDatabase(resources)) {
            char* type = nullptr;
            XrmValue value{};
            if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
                const double dpi = std::atof(value.addr);
                if (dpi > 0) scale = dpi / 96.0;
            }
            XrmDestroyDatabase(database);
        }
    }
    XCloseDisplay(display);
    return scale;
}

void* X11Window::nativeHandle() const { return reinterpret_cast<void*>(uintptr_t(connection->window)); }

void X11Window::present(const uint8_t* rgba, int32_t stride, const PixelRect& area)
{
    const int32_t left = std::max(0, area.left), top = std::max(0, area.top);
    const int32_t right = std::min(width, area.right), bottom = std::min(height, area.bottom);
    if (right <= left || bottom <= top) return;
    Visual* v = connection->visual;
    // With masks 0xff0000, 0xff00 and 0xff, red is shifted by 16, green by 8 and blue by 0. Alpha
    // is dropped.
    const int rs = shiftOf(v->red_mask), gs = shiftOf(v->green_mask), bs = shiftOf(v->blue_mask);
    for (int32_t y = top; y < bottom; ++y) {
        const uint8_t* src = rgba + size_t(y) * stride + size_t(left) * 4;
        uint32_t* dst = &converted[size_t(y) * width + left];
        for (int32_t x = left; x < right; ++x, src += 4)
            *dst++ = (uint32_t(src[0]) << rs) | (uint32_t(src[1]) << gs) | (uint32_t(src[2]) << bs);
    }
    // The image describes the whole buffer, width × 4 bytes per row, but XPutImage sends only the
    // clipped rectangle.
    XImage* image =
        XCreateImage(connection->display, v, unsigned(connection->depth), ZPixmap, 0,
                     reinterpret_cast<char*>(converted.data()), unsigned(width), unsigned(height), 32, width * 4);
    if (!image) return;
    XPutImage(connection->display, connection->window, connection->gc, image, left, top, left, top,
              unsigned(right - left), unsigned(bottom - top));
    image->data = nullptr;  // the pixels belong to `converted`
    XDestroyImage(image);
    XFlush(connection->display);
}

void X11Window::pumpEvents()
{
    Display* display = connection->display;
    // Reads every event already queued without blocking; an empty queue goes straight to the
    // timers.
    while (connection && XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        handleEvent(&event);
    }
    Timer::runDue();
}

void X11Window::handleEvent(void* raw)
{
    XEvent& event = *static_cast<XEvent*>(raw);
    switch (event.type) {
    case Expose: {
        const XExposeEvent& e = event.xexpose;
        // An exposed area is redrawn by the editor, not from a copy kept here.
        events.platformRedraw(PixelRect{e.x, e.y, e.x + e.width, e.y + e.height});
        break;
    }
    case ButtonPress: {
        const XButtonEvent& e = event.xbutton;
        // Buttons 4 and 5 are one wheel step each, with up positive; their releases are ignored
        // below.
        if (e.button == Button4 || e.button == Button5) {
            events.platformWheel(e.x, e.y, e.button == Button4 ? 1.0f : -1.0f, buttonsOf(e.state));
            break;
        }
        uint32_t flags = buttonFlag(e.button) | modifiersOf(e.state);
        const bool near = std::abs(e.x - lastClickX) <= 4 && std::abs(e.y - lastClickY) <= 4;
        // The unsigned difference stays correct when the server's millisecond clock wraps.
        // Resetting lastClickButton makes a third click start a new pair, not another double.
        if (e.button == lastClickButton && near && uint32_t(e.time - lastClickTime) <= kDoubleClickMs) {
            flags |= kMouseDouble;
            lastClickButton = 0;
        } else {
            lastClickButton = e.button;
            lastClickTime = uint32_t(e.time);
            lastClickX = e.x;
            lastClickY = e.y;
        }
        // Takes the keyboard focus so that key events come to this window after a click.
        XSetInputFocus(connection->display, connection->window, RevertToParent, CurrentTime);
        events.platformMouseDown(e.x, e.y, flags);
        break;
    }
    case ButtonRelease: {
        const XButtonEvent& e = event.xbutton;
        if (e.button == Button4 || e.button == Button5) break;
        events.platformMouseUp(e.x, e.y, buttonFlag(e.button) | modifiersOf(e.state));
        break;
    }
    case MotionNotify: {
        const XMotionEvent& e = event.xmotion;
        events.platformMouseMoved(e.x, e.y, buttonsOf(e.state));
        break;
    }
    case LeaveNotify:
        // Leaving with a button held is not reported, so the editor sees no exit in the middle of
        // a drag.
        if (!(event.xcrossing.state & (Button1Mask | Button2Mask | Button3Mask))) events.platformMouseExited();
        break;
    case KeyPress:
    case KeyRelease: {
        char text[8] = {};
        KeySym sym = 0;
        const int length = XLookupString(&event.xkey, text, sizeof(text), &sym, nullptr);
        KeyStroke key;
        // A character takes precedence; a virtual key is looked up only when there is none. Return
        // types "\r", which is below 32, so it gives character 0 and virtual key 4.
        key.character = printableCharacter(sym, text, length);
        if (!key.character) key.virt = virtualKeyOf(sym);
        const unsigned state = event.xkey.state;
        key.modifier =
            uint8_t(((state & ShiftMask) ? 1 : 0) | ((state & Mod1Mask) ? 2 : 0) | ((state & ControlMask) ? 8 : 0));
        // Strokes with neither are dropped. Unlike on Win32, whether the editor used the key is
        // ignored.
        if (key.virt || key.character) {
            if (event.type == KeyPress)
                events.platformKeyDown(key);
            else
                events.platformKeyUp(key);
        }
        break;
    }
    default:
        break;
    }
}

bool X11Window::mouseState(double& x, double& y, uint32_t& buttons)
{
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    // The coordinates are relative to this window and may lie outside it; the buttons come from
    // the pointer mask at the time of the query.
    if (!XQueryPointer(connection->display, connection->window, &root, &child, &rootX, &rootY, &windowX, &windowY,
                       &mask))
        return false;
    x = windowX;
    y = windowY;
    buttons = buttonsOf(mask);
    return true;
}

std::unique_ptr<FileChoice> X11Window::startFileChoice(const FileDialogRequest& request)
{
#if defined(VELDA_HAVE_DBUS)
    char parent[32];
    // Names the parent to the portal as "x11:" followed by the window id in hex. Without D-Bus, no
    // dialog is offered and nullptr is returned.
    std::snprintf(parent, sizeof(parent), "x11:%lx", static_cast<unsigned long>(connection->window));
    return PortalFileChoice::start(parent, request);
#else
    return nullptr;
#endif
}

}  // namespace velda::platform
