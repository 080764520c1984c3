// The editor of the effect as a VST3 view: embedded in the host's X11 window on Linux (idled by a
// timer of the host's run loop and when its display connection has input) and in its HWND on
// Windows (which idles itself). Its size in pixels follows the content scale the host gives and the
// user's zoom choice, never the host's dragging; a change of scale asks the frame to resize.
#pragma once
#include <atomic>

#include "formats/vst3/Vst3Abi.h"

namespace velda::vst3 {

class Vst3Effect;

class Vst3View final : public IPlugView,
                       public IPlugViewContentScaleSupport,
                       public ITimerHandler,
                       public IEventHandler {
public:
    explicit Vst3View(Vst3Effect& owner);  // one reference; holds one on the effect

    tresult VELDA_VST3_API queryInterface(const TUID iid, void** object) override;
    uint32 VELDA_VST3_API addRef() override;
    uint32 VELDA_VST3_API release() override;

    tresult VELDA_VST3_API isPlatformTypeSupported(FIDString type) override;
    tresult VELDA_VST3_API attached(void* parent, FIDString type) override;
    tresult VELDA_VST3_API removed() override;
    tresult VELDA_VST3_API onWheel(float) override { return kResultFalse; }
    tresult VELDA_VST3_API onKeyDown(char16, int16_t, int16_t) override { return kResultFalse; }
    tresult VELDA_VST3_API onKeyUp(char16, int16_t, int16_t) override { return kResultFalse; }
    tresult VELDA_VST3_API getSize(ViewRect* size) override;
    tresult VELDA_VST3_API onSize(ViewRect* newSize) override;
    tresult VELDA_VST3_API onFocus(TBool) override { return kResultOk; }
    tresult VELDA_VST3_API setFrame(IPlugFrame* frame) override;
    tresult VELDA_VST3_API canResize() override { return kResultFalse; }
    tresult VELDA_VST3_API checkSizeConstraint(ViewRect* rect) override;

    tresult VELDA_VST3_API setContentScaleFactor(float factor) override;
    void VELDA_VST3_API onTimer() override;
    void VELDA_VST3_API onFDIsSet(int fd) override;

    // The editor's new size in pixels, asked of the host's frame.
    bool requestResize(int width, int height);

    static constexpr uint64 kIdlePeriodMs = 20;

private:
    ~Vst3View();
    bool size(ViewRect& rect);

    std::atomic<uint32> references{1};
    Vst3Effect& effect;
    IPlugFrame* frame = nullptr;
    IRunLoop* runLoop = nullptr;
    bool watching = false;  // the editor's connection registered with the run loop
    bool open = false;
};

}  // namespace velda::vst3
