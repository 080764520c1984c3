/*
 * The editor view keeps its effect alive for as long as the view exists, and opens the hosted
 * editor in the host's parent window when attached. Where the editor needs idling, attached gets
 * the frame's IRunLoop and registers a timer, and where a descriptor exists it also registers an
 * event handler; removed undoes both and closes the editor. The timer also sends the restarts the
 * audio thread deferred. The view's size is always the editor's own size.
 */
#include "formats/vst3/Vst3View.h"

#include <cstring>

#include "formats/vst3/Vst3Effect.h"
#include "platform/OffscreenParent.h"
#include "platform/PlatformWindow.h"

namespace velda::vst3 {

namespace {
#ifdef _WIN32
constexpr const char* kPlatformType = kPlatformTypeHWND;
#else
constexpr const char* kPlatformType = kPlatformTypeX11EmbedWindowID;
#endif
}  // namespace

// This reference keeps the effect alive even if the host releases the effect before the view.
Vst3View::Vst3View(Vst3Effect& owner) : effect(owner) { effect.addRef(); }

Vst3View::~Vst3View()
{
    // Teardown runs while the effect still exists. The effect is told through viewClosed, and the
    // effect's reference is released last, because that release may delete it.
    if (open) removed();
    setFrame(nullptr);
    effect.viewClosed(this);
    effect.release();
}

tresult Vst3View::queryInterface(const TUID iid, void** object)
{
    if (!object) return kInvalidArgument;
    void* found = nullptr;
    if (kFUnknownIid.matches(iid) || kIPlugViewIid.matches(iid))
        found = static_cast<IPlugView*>(this);
    else if (kIPlugViewContentScaleSupportIid.matches(iid))
        found = static_cast<IPlugViewContentScaleSupport*>(this);
    else if (kITimerHandlerIid.matches(iid))
        found = static_cast<ITimerHandler*>(this);
    else if (kIEventHandlerIid.matches(iid))
        found = static_cast<IEventHandler*>(this);
    *object = found;
    if (!found) return kNoInterface;
    // Every successful query adds a reference for the caller to release.
    addRef();
    return kResultOk;
}

uint32 Vst3View::addRef() { return ++references; }

uint32 Vst3View::release()
{
    const uint32 left = --references;
    if (left == 0) delete this;
    return left;
}

tresult Vst3View::isPlatformTypeSupported(FIDString type)
{
    return type && std::strcmp(type, kPlatformType) == 0 ? kResultTrue : kResultFalse;
}

tresult Vst3View::attached(void* parent, FIDString type)
{
    // A second attach while the view is open is refused.
    if (open || !parent || isPlatformTypeSupported(type) != kResultTrue) return kResultFalse;
    if (!effect.hosted().openEditor(parent)) return kResultFalse;
    open = true;
    // The X11 editor reads its input when idled; without the host's run loop it only draws. A Win32
    // editor idles itself, unless its parent is the window-less one, which has nothing to idle it.
#ifdef _WIN32
    const bool idledByHost = platform::asOffscreenParent(parent) != nullptr;
#else
    const bool idledByHost = true;
#endif
    // A run loop obtained here holds a reference, which removed releases.
    if (idledByHost && frame && frame->queryInterface(kIRunLoopIid.bytes, (void**)&runLoop) == kResultOk && runLoop) {
        runLoop->registerTimer(this, kIdlePeriodMs);
        const int descriptor = platform::eventDescriptorFor(parent);
        // watching is set only when registration succeeded, so removed unregisters only what was
        // registered.
        watching = descriptor >= 0 && runLoop->registerEventHandler(this, descriptor) == kResultOk;
    }
    return kResultOk;
}

tresult Vst3View::removed()
{
    if (!open) return kResultFalse;
    // runLoop is null when no frame, no run loop, or no idling was needed.
    if (runLoop) {
        if (watching) runLoop->unregisterEventHandler(this);
        watching = false;
        runLoop->unregisterTimer(this);
        runLoop->release();
        runLoop = nullptr;
    }
    effect.hosted().closeEditor();
    open = false;
    return kResultOk;
}

void Vst3View::onTimer()
{
    // Deferred restarts are sent even while the editor is closed.
    effect.sendPendingRestarts();
    if (open) effect.hosted().idleEditor();
}

void Vst3View::onFDIsSet(int)
{
    if (open) effect.hosted().idleEditor();
}

bool Vst3View::size(ViewRect& rect)
{
    int width = 0, height = 0;
    if (!effect.hosted().editorSize(width, height)) return false;
    rect = ViewRect{0, 0, width, height};
    return true;
}

tresult Vst3View::getSize(ViewRect* rect)
{
    if (!rect) return kInvalidArgument;
    return size(*rect) ? kResultOk : kResultFalse;
}

tresult Vst3View::onSize(ViewRect* newSize)
{
    ViewRect own{};
    if (!newSize || !size(own)) return kInvalidArgument;
    // Only the editor's exact size is accepted. For a 400x300 editor, a rect 400 wide and 300 tall
    // gets kResultOk, and anything else gets kResultFalse.
    return newSize->right - newSize->left == own.right && newSize->bottom - newSize->top == own.bottom ? kResultOk
                                                                                                       : kResultFalse;
}

tresult Vst3View::checkSizeConstraint(ViewRect* rect)
{
    ViewRect own{};
    if (!rect || !size(own)) return kInvalidArgument;
    // The rect keeps its top-left corner and is snapped to the editor's size.
    rect->right = rect->left + own.right;
    rect->bottom = rect->top + own.bottom;
    return kResultOk;
}

tresult Vst3View::setFrame(IPlugFrame* newFrame)
{
    frame = newFrame;  // the host's frame outlives the view's attachment; not counted
    return kResultOk;
}

tresult Vst3View::setContentScaleFactor(float factor)
{
    // A zero or negative factor is refused without reaching the editor.
    return factor > 0 && effect.hosted().setEditorScale(factor) ? kResultOk : kResultFalse;
}

bool Vst3View::requestResize(int width, int height)
{
    // Without a frame there is no one to ask, so the resize is refused.
    if (!frame || width <= 0 || height <= 0) return false;
    ViewRect wanted{0, 0, width, height};
    return frame->resizeView(this, &wanted) == kResultOk;
}

}  // namespace velda::vst3
