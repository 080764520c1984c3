// Chooses the back-end for an effEditOpen window argument.
#include <cstdint>
#include <cstring>

#include "platform/OffscreenParent.h"
#include "platform/OffscreenWindow.h"
#include "platform/PlatformWindow.h"

#if defined(_WIN32)
#include <windows.h>

#include "platform/Win32Window.h"
#else
#include <sys/mman.h>
#include <unistd.h>
#if defined(VELDA_HAVE_X11)
#include "platform/X11Window.h"
#endif
#endif

namespace velda::platform {

namespace {
// True when `size` bytes at p are readable memory. Window handles and X11 window numbers are
// numbers, not addresses; the record's magic and version tell the two apart.
bool readable(const void* p, size_t size)
{
#if defined(_WIN32)
    // The address must lie in a committed region without no-access or guard protection, with at
    // least size bytes before the region's end.
    MEMORY_BASIC_INFORMATION info{};
    if (!VirtualQuery(p, &info, sizeof(info)) || info.State != MEM_COMMIT) return false;
    if (info.Protect & (PAGE_NOACCESS | PAGE_GUARD)) return false;
    return uintptr_t(info.BaseAddress) + info.RegionSize - uintptr_t(p) >= size;
#else
    // msync fails with ENOMEM for pages that are not mapped, so each page covering the range is
    // probed without touching its memory.
    const long page = sysconf(_SC_PAGESIZE);
    const uintptr_t first = uintptr_t(p) & ~uintptr_t(page - 1);
    // Example: with 4096-byte pages, 8 bytes at 0x1ffc span the pages at 0x1000 and 0x2000, and
    // both are probed.
    const uintptr_t last = (uintptr_t(p) + size - 1) & ~uintptr_t(page - 1);
    for (uintptr_t at = first; at <= last; at += uintptr_t(page))
        if (msync(reinterpret_cast<void*>(at), size_t(page), MS_ASYNC) != 0) return false;
    return true;
#endif
}
}  // namespace

VeldaOffscreenParent* asOffscreenParent(void* parent)
{
    // A record is 8-byte aligned, so a misaligned value is taken for a window number.
    if (!parent || (uintptr_t(parent) & 7) != 0) return nullptr;
#if defined(_WIN32)
    // A live HWND is never read as memory.
    if (IsWindow(static_cast<HWND>(parent))) return nullptr;
#endif
    // Only the magic and version words are probed, since only they are read here.
    if (!readable(parent, 2 * sizeof(uint32_t))) return nullptr;
    auto* record = static_cast<VeldaOffscreenParent*>(parent);
    return record->magic == VELDA_OFFSCREEN_MAGIC && record->version == VELDA_OFFSCREEN_VERSION ? record : nullptr;
}

std::unique_ptr<PlatformWindow> PlatformWindow::create(void* parent, int32_t width, int32_t height,
                                                       WindowEvents& events)
{
    // A null parent gives the window-less back-end with no record.
    if (!parent) return std::make_unique<OffscreenWindow>(nullptr, width, height, events);
    if (VeldaOffscreenParent* record = asOffscreenParent(parent))
        return std::make_unique<OffscreenWindow>(record, width, height, events);
#if defined(_WIN32)
    return Win32Window::create(static_cast<HWND>(parent), width, height, events);
#elif defined(VELDA_HAVE_X11)
    return X11Window::create(reinterpret_cast<uintptr_t>(parent), width, height, events);
#else
    return nullptr;
#endif
}

double PlatformWindow::desktopScale(void* parent)
{
    // Offscreen editors and the null parent always get scale 1.
    if (!parent || asOffscreenParent(parent)) return 1.0;
#if defined(_WIN32)
    // GetDpiForWindow (Windows 10 1607 on) answers 96 for windows of processes that are not DPI-aware.
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    const UINT dpi = getDpiForWindow ? getDpiForWindow(static_cast<HWND>(parent)) : 0;
    // Example: 144 dpi gives 1.5; a missing function or an answer of 0 gives 1.
    return dpi > 0 ? dpi / 96.0 : 1.0;
#elif defined(VELDA_HAVE_X11)
    return X11Window::desktopScale();
#else
    return 1.0;
#endif
}

#if !defined(_WIN32)
// On other platforms there is no paint message to dispatch.
void dispatchOnePendingPaint() {}
#endif

int eventDescriptorFor(void* parent)
{
#if defined(VELDA_HAVE_X11)
    return X11Window::eventDescriptorFor(reinterpret_cast<uintptr_t>(parent));
#else
    return -1;
#endif
}

}  // namespace velda::platform
