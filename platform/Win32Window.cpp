/*
 * Creates a child window of the host's HWND and routes its messages through windowProc, which
 * finds the Win32Window stored in the window's GWLP_USERDATA and calls handleMessage. Frames
 * arrive through present, which converts RGBA rows into the bgra buffer and invalidates them;
 * WM_PAINT then copies the whole buffer to the screen. A 10 ms timer runs due timers on the
 * window's thread. An edit box is an EDIT control whose procedure is swapped for editProc, which
 * posts kTextEditEnded to the parent; textEditEnded hands that to the listener at most once.
 */
#include "platform/Win32Window.h"

#include <commdlg.h>
#include <windowsx.h>

#include <cstring>
#include <string>

#include "platform/Timer.h"
#include "platform/Win32FileChoice.h"

namespace velda::platform {

namespace {
constexpr const char* kClassName = "VeldaEditorWindow";
// Posted by editProc to the parent window, so the listener runs from the parent's queue after the
// edit control's own procedure has returned.
constexpr UINT kTextEditEnded = WM_APP + 1;  // wParam: 1 commit, 0 cancel
constexpr UINT_PTR kPumpTimer = 1;
// Every 10 ms the WM_TIMER handler runs due timers, whether or not the host calls pumpEvents.
constexpr UINT kPumpPeriodMs = 10;

// Returns the module that contains this code, found by the address of this function, so the class
// belongs to that module and not to the host's executable; the unchanged-refcount flag takes no
// extra reference on it.
HINSTANCE moduleInstance()
{
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&moduleInstance), &module);
    return module;
}

// Before create stores the object, and after the destructor clears it, messages go to
// DefWindowProcA.
LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (window) return window->handleMessage(message, wParam, lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Classes of a library outlive it: the last window unregisters the class, so that a reloaded
// library never finds a class whose procedure pointed into its unloaded predecessor.
int openWindows = 0;

// A class already registered under this module is reused only when its procedure is this
// windowProc; a class with any other procedure makes this return false, and create fails.
// CS_DBLCLKS is what makes the system send the WM_*BUTTONDBLCLK messages handled below.
bool registerClass()
{
    WNDCLASSA existing{};
    if (GetClassInfoA(moduleInstance(), kClassName, &existing)) return existing.lpfnWndProc == windowProc;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = moduleInstance();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    return RegisterClassA(&wc) != 0;
}

// GetKeyState is negative while the key is down, as of the message being handled.
uint32_t modifiers()
{
    uint32_t flags = 0;
    if (GetKeyState(VK_SHIFT) < 0) flags |= kModShift;
    if (GetKeyState(VK_CONTROL) < 0) flags |= kModControl;
    if (GetKeyState(VK_MENU) < 0) flags |= kModAlt;
    return flags;
}

// Buttons come from the MK_ flags of a mouse message's wParam; the modifiers are read from the
// keyboard state.
uint32_t heldButtons(WPARAM wParam)
{
    uint32_t flags = modifiers();
    if (wParam & MK_LBUTTON) flags |= kMouseLeft;
    if (wParam & MK_MBUTTON) flags |= kMouseMiddle;
    if (wParam & MK_RBUTTON) flags |= kMouseRight;
    return flags;
}

// Maps keys that type nothing to the host's virtual key numbers. 0 means the key is not sent as a
// virtual key; if it types something, that arrives later as WM_CHAR.
uint8_t virtualKeyOf(WPARAM key)
{
    switch (key) {
    case VK_BACK:
        return 1;
    case VK_TAB:
        return 2;
    case VK_RETURN:
        return 4;
    case VK_ESCAPE:
        return 6;
    case VK_END:
        return 9;
    case VK_HOME:
        return 10;
    case VK_LEFT:
        return 11;
    case VK_UP:
        return 12;
    case VK_RIGHT:
        return 13;
    case VK_DOWN:
        return 14;
    case VK_PRIOR:
        return 15;
    case VK_NEXT:
        return 16;
    case VK_INSERT:
        return 21;
    case VK_DELETE:
        return 22;
    default:
        return 0;
    }
}

// The edit box: Return commits, Escape cancels, losing the focus commits.
class Win32TextEdit : public NativeTextEdit {
public:
    // Takes ownership of the control, font and brush; the destructor releases all three.
    Win32TextEdit(HWND edit, HFONT font, HBRUSH brush, COLORREF text, COLORREF back, Win32Window& owner)
        : edit(edit), font(font), brush(brush), textColor(text), backColor(back), owner(owner)
    {
    }
    ~Win32TextEdit() override
    {
        // Clearing the listener first means a kTextEditEnded still queued for the parent reaches
        // textEditEnded with no listener and does nothing.
        owner.textEditClosed();
        // The control's own procedure again, so that it cleans up and posts nothing while it goes.
        if (original) SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        // With its user data cleared, the parent's WM_CTLCOLOREDIT no longer finds this object and
        // falls back to the default colours.
        SetWindowLongPtrA(edit, GWLP_USERDATA, 0);
        DestroyWindow(edit);
        // The font and brush are deleted only after the control that uses them is gone.
        DeleteObject(font);
        DeleteObject(brush);
    }
    std::string text() const override
    {
        // Reads at most 510 characters; longer text is cut.
        char buffer[512] = {};
        GetWindowTextA(edit, buffer, sizeof(buffer) - 1);
        return buffer;
    }
    HWND edit;
    HFONT font;
    HBRUSH brush;
    COLORREF textColor;
    COLORREF backColor;
    Win32Window& owner;
    // The EDIT class's procedure, saved in openTextEdit when editProc replaces it; editProc
    // forwards every message it does not consume.
    WNDPROC original = nullptr;
};

LRESULT CALLBACK editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* edit = reinterpret_cast<Win32TextEdit*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // The control can still receive messages before openTextEdit stores the object.
    if (!edit) return DefWindowProcA(hwnd, message, wParam, lParam);
    const HWND parent = GetParent(hwnd);
    switch (message) {
    case WM_KEYDOWN:
        // Return commits and Escape cancels. The key is consumed, so the control never sees it.
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            PostMessageA(parent, kTextEditEnded, wParam == VK_RETURN ? 1 : 0, 0);
            return 0;
        }
        break;
    case WM_CHAR:
        // The WM_CHAR for Return ('\r') or Escape (27) that follows the key is swallowed too.
        if (wParam == '\r' || wParam == 27) return 0;
        break;
    case WM_KILLFOCUS:
        // Losing focus commits. If Return has already ended the edit, textEditEnded has cleared
        // the listener and this second post does nothing.
        PostMessageA(parent, kTextEditEnded, 1, 0);
        break;
    default:
        break;
    }
    return CallWindowProcA(edit->original, hwnd, message, wParam, lParam);
}
}  // namespace

// Fails on a missing or destroyed parent, or when the class is held by another procedure.
std::unique_ptr<PlatformWindow> Win32Window::create(HWND parent, int32_t width, int32_t height, WindowEvents& events)
{
    if (!parent || !IsWindow(parent) || !registerClass()) return nullptr;
    std::unique_ptr<Win32Window> window(new Win32Window(width, height, events));
    window->hwnd = CreateWindowExA(0, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height,
                                   parent, nullptr, moduleInstance(), nullptr);
    if (!window->hwnd) {
        // If no other window is open, the class just registered is removed again.
        if (openWindows == 0) UnregisterClassA(kClassName, moduleInstance());
        return nullptr;
    }
    ++openWindows;
    // The object is stored only after creation, so messages sent during CreateWindowExA reach
    // DefWindowProcA.
    SetWindowLongPtrA(window->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window.get()));
    SetTimer(window->hwnd, kPumpTimer, kPumpPeriodMs, nullptr);
    return window;
}

// Non-positive sizes are ignored. The buffer is cleared to black; a 200×100 window takes 80000
// bytes. The next present must repaint whatever should show.
void Win32Window::resize(int32_t w, int32_t h)
{
    if (w <= 0 || h <= 0) return;
    width = w;
    height = h;
    bgra.assign(size_t(w) * h * 4, 0);
    if (hwnd) SetWindowPos(hwnd, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Win32Window::Win32Window(int32_t w, int32_t h, WindowEvents& e)
    : width(w), height(h), events(e), bgra(size_t(w) * h * 4, 0)
{
}

Win32Window::~Win32Window()
{
    if (!hwnd) return;
    KillTimer(hwnd, kPumpTimer);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
    if (--openWindows == 0) UnregisterClassA(kClassName, moduleInstance());
}

// Clips the area to the window. For example, {-5, 0, 20, 10} on a 10-pixel-wide window copies
// columns 0 to 9. `stride` is the byte length of a source row. Only the copied rectangle is
// invalidated, and the screen changes on the next WM_PAINT.
void Win32Window::present(const uint8_t* rgba, int32_t stride, const PixelRect& area)
{
    const int32_t left = std::max(0, area.left), top = std::max(0, area.top);
    const int32_t right = std::min(width, area.right), bottom = std::min(height, area.bottom);
    if (right <= left || bottom <= top) return;
    for (int32_t y = top; y < bottom; ++y) {
        const uint8_t* src = rgba + size_t(y) * stride + size_t(left) * 4;
        uint8_t* dst = &bgra[(size_t(y) * width + left) * 4];
        for (int32_t x = left; x < right; ++x, src += 4, dst += 4) {
            // A 32-bit BI_RGB DIB stores blue, green, red, then an unused byte, so red and blue
            // are swapped.
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
            dst[3] = 255;
        }
    }
    RECT r{left, top, right, bottom};
    InvalidateRect(hwnd, &r, FALSE);
}

// Messages arrive through the host's message loop, so only timers are run here.
void Win32Window::pumpEvents() { Timer::runDue(); }

// GetAsyncKeyState reads the buttons as they are now, not as of the last message. The coordinates
// can lie outside the window.
bool Win32Window::mouseState(double& x, double& y, uint32_t& buttons)
{
    POINT p;
    if (!GetCursorPos(&p) || !ScreenToClient(hwnd, &p)) return false;
    x = p.x;
    y = p.y;
    buttons = modifiers();
    if (GetAsyncKeyState(VK_LBUTTON) < 0) buttons |= kMouseLeft;
    if (GetAsyncKeyState(VK_MBUTTON) < 0) buttons |= kMouseMiddle;
    if (GetAsyncKeyState(VK_RBUTTON) < 0) buttons |= kMouseRight;
    return true;
}

// Capture is released only if this window holds it, so a capture held by another window is left
// alone.
void Win32Window::captureMouse(bool state)
{
    if (state)
        SetCapture(hwnd);
    else if (GetCapture() == hwnd)
        ReleaseCapture();
}

void Win32Window::textEditEnded(bool commit)
{
    // The listener is cleared before it is called, so a second ending, such as a focus loss after
    // Return, does nothing.
    if (NativeTextEditListener* listener = editListener) {
        editListener = nullptr;
        listener->nativeTextEditEnded(commit);
    }
}

LRESULT Win32Window::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only the client-coordinate mouse messages use these values; the wheel message carries screen
    // coordinates and converts its own.
    const double x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height makes the DIB top-down, so buffer row 0 is the top of the window.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // The whole buffer is drawn each time; the paint DC clips it to the invalid region.
        SetDIBitsToDevice(dc, 0, 0, DWORD(width), DWORD(height), 0, 0, 0, UINT(height), bgra.data(), &info,
                          DIB_RGB_COLORS);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // Returning 1 reports the background as erased. WM_PAINT covers every pixel anyway.
        return 1;
    case WM_TIMER:
        if (wParam == kPumpTimer) Timer::runDue();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: {
        uint32_t flags = modifiers();
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) flags |= kMouseLeft;
        if (message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK) flags |= kMouseRight;
        if (message == WM_MBUTTONDOWN || message == WM_MBUTTONDBLCLK) flags |= kMouseMiddle;
        if (message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK)
            flags |= kMouseDouble;
        // Takes the keyboard focus so that key messages come here after a click.
        SetFocus(hwnd);
        events.platformMouseDown(x, y, flags);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        uint32_t flags = modifiers();
        flags |= message == WM_LBUTTONUP ? kMouseLeft : message == WM_RBUTTONUP ? kMouseRight : kMouseMiddle;
        events.platformMouseUp(x, y, flags);
        return 0;
    }
    case WM_MOUSEMOVE:
        // Leave tracking is requested once per entry; WM_MOUSELEAVE ends it, and clearing the flag
        // there re-arms it on the next move.
        if (!trackingLeave) {
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd, 0};
            trackingLeave = TrackMouseEvent(&track) != 0;
        }
        events.platformMouseMoved(x, y, heldButtons(wParam));
        return 0;
    case WM_MOUSELEAVE:
        trackingLeave = false;
        events.platformMouseExited();
        return 0;
    case WM_MOUSEWHEEL: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(hwnd, &p);
        // A delta of 240 gives 2.0 notches. Negative values mean the wheel turned toward the user.
        const float distance = float(GET_WHEEL_DELTA_WPARAM(wParam)) / float(WHEEL_DELTA);
        events.platformWheel(p.x, p.y, distance, heldButtons(GET_KEYSTATE_WPARAM(wParam)));
        return 0;
    }
    // Keys that type nothing arrive as virtual keys; every character the keyboard layout types
    // (Space, shifted and AltGr characters included) arrives as the WM_CHAR that follows.
    case WM_KEYDOWN:
    case WM_KEYUP: {
        KeyStroke key;
        key.virt = virtualKeyOf(wParam);
        const uint32_t m = modifiers();
        // Shift maps to bit 1, Alt to 2 and Control to 8.
        key.modifier = uint8_t(((m & kModShift) ? 1 : 0) | ((m & kModAlt) ? 2 : 0) | ((m & kModControl) ? 8 : 0));
        // Keys the editor does not take, and keys with no number, fall through to DefWindowProcA.
        if (key.virt) {
            const bool used = message == WM_KEYDOWN ? events.platformKeyDown(key) : events.platformKeyUp(key);
            if (used) return 0;
        }
        break;
    }
    case WM_CHAR: {
        const auto c = static_cast<unsigned char>(wParam);
        // Only single-byte characters from 32 to 255, except 127, are sent. Control combinations
        // that produce codes below 32, such as Ctrl+A producing 1, are dropped.
        if (wParam > 0xff || c < 32 || c == 127) break;
        KeyStroke key;
        key.character = c;
        const uint32_t m = modifiers();
        key.modifier = uint8_t(((m & kModShift) ? 1 : 0) | ((m & kModAlt) ? 2 : 0) | ((m & kModControl) ? 8 : 0));
        if (events.platformKeyDown(key)) return 0;
        break;
    }
    case WM_CTLCOLOREDIT: {
        HWND control = reinterpret_cast<HWND>(lParam);
        // Only edit controls that carry a Win32TextEdit get its colours; the returned brush stays
        // owned by that edit.
        if (auto* edit = reinterpret_cast<Win32TextEdit*>(GetWindowLongPtrA(control, GWLP_USERDATA))) {
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, edit->textColor);
            SetBkColor(dc, edit->backColor);
            return reinterpret_cast<LRESULT>(edit->brush);
        }
        break;
    }
    case kTextEditEnded:
        textEditEnded(wParam != 0);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Item i gets command id i + 1, because TrackPopupMenu returns 0 when the menu is dismissed; the
// result is the item's index, or -1. TPM_RETURNCMD makes the call return the id instead of posting
// WM_COMMAND.
int32_t Win32Window::popupMenu(const MenuRequest& request)
{
    HMENU menu = CreatePopupMenu();
    if (!menu) return -1;
    const int32_t perColumn = request.itemsPerColumn;
    for (size_t i = 0; i < request.items.size(); ++i) {
        UINT flags = MF_STRING;
        if (request.items[i].checked) flags |= MF_CHECKED;
        // With 10 per column, items 10 and 20 each start a new column.
        if (perColumn > 0 && i > 0 && i % size_t(perColumn) == 0) flags |= MF_MENUBARBREAK;
        AppendMenuA(menu, flags, UINT_PTR(i + 1), request.items[i].title.c_str());
    }
    POINT p{LONG(request.x), LONG(request.y)};
    ClientToScreen(hwnd, &p);
    const int chosen = int(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, p.x, p.y,
                                          0, hwnd, nullptr));
    DestroyMenu(menu);
    return chosen > 0 ? chosen - 1 : -1;
}

std::unique_ptr<NativeTextEdit> Win32Window::openTextEdit(const TextEditRequest& request,
                                                          NativeTextEditListener& listener)
{
    DWORD style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    // An align of 0 gives left alignment, 2 gives right, and any other value centres the text.
    style |= request.align == 0 ? ES_LEFT : request.align == 2 ? ES_RIGHT : ES_CENTER;
    const PixelRect& a = request.area;
    HWND edit = CreateWindowExA(0, "EDIT", request.text.c_str(), style, a.left, a.top, a.right - a.left,
                                a.bottom - a.top, hwnd, nullptr, moduleInstance(), nullptr);
    if (!edit) return nullptr;
    // A negative height asks for that character height in pixels, rounded, so 12.6 gives -13.
    HFONT font = CreateFontA(-int(request.fontSize + 0.5), 0, 0, 0, request.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                             FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                             DEFAULT_PITCH | FF_SWISS, "Arial");
    const COLORREF text = RGB(request.fontColor[0], request.fontColor[1], request.fontColor[2]);
    const COLORREF back = RGB(request.backColor[0], request.backColor[1], request.backColor[2]);
    auto result = std::make_unique<Win32TextEdit>(edit, font, CreateSolidBrush(back), text, back, *this);
    SendMessageA(edit, WM_SETFONT, WPARAM(font), TRUE);
    // The object is stored before the procedure is swapped, so editProc finds it on the control's
    // first subclassed message.
    SetWindowLongPtrA(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(result.get()));
    result->original =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProc)));
    editListener = &listener;
    SetFocus(edit);
    // Selects all the text, so typing replaces it.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    return result;
}

std::unique_ptr<FileChoice> Win32Window::startFileChoice(const FileDialogRequest& request)
{
    // Choosing a folder is not offered here; nullptr means no dialog was started.
    if (request.chooseFolder) return nullptr;
    return Win32FileChoice::start(hwnd, request);
}

// Removes and dispatches at most one WM_PAINT addressed to any window of the calling thread.
void dispatchOnePendingPaint()
{
    MSG message;
    if (PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&message);
}

}  // namespace velda::platform
