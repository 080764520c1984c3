// velda edit: shows the editor in a window of its own for a person to try.
#include <cstdio>
#include <string>

#include "platform/HostWindow.h"
#include "platform/Timer.h"
#include "tools/Command.h"
#include "tools/CommandSupport.h"

namespace velda::tool {

namespace {

const char* const kUsage = "edit PLUGIN [--scale 1..2]";
constexpr uint32_t kIdlePeriodMs = 20;

// Accepts one PLUGIN argument and an optional --scale. It loads the plug-in at 44100 Hz with
// 512-frame blocks and resumes it. The editor then opens inside a native window sized from
// effEditGetRect and is idled every 20 ms until the window is closed.
int runEdit(int argc, char** argv)
{
    return runGuarded("edit", kUsage, [&]() {
        std::string plugin;
        // Zero means no scale is sent to the plug-in.
        double scale = 0;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--scale")
                scale = parseScale(optionValue(argc, argv, i));
            else if (arg.rfind("--", 0) == 0 || !plugin.empty())
                throw UsageError("unexpected " + arg);
            else
                plugin = arg;
        }
        if (plugin.empty()) throw UsageError("expected PLUGIN");
        std::unique_ptr<PluginHost> host = loadPlugin(plugin);
        host->open(44100.0, 512);
        host->resume();
        if (!(host->effect()->flags & vst::effFlagsHasEditor)) throw ToolError("the plug-in has no editor");
        // The scale is sent before the size is asked for and the editor is opened. A plug-in that
        // refuses it stops the command.
        if (scale > 0 && !host->dispatch(vst::effVendorSpecific, vst::kScaleVendorIndex, vst::kScaleVendorValue,
                                         nullptr, float(scale)))
            throw ToolError("the plug-in does not take a display scale");
        vst::ERect* rect = nullptr;
        // The editor rect is answered through a pointer to a pointer. A zero answer or a null rect
        // both end the command.
        if (!host->dispatch(vst::effEditGetRect, 0, 0, &rect) || !rect) throw ToolError("the editor has no size");
        auto window =
            platform::HostWindow::create(host->effectName(), rect->right - rect->left, rect->bottom - rect->top);
        if (!window) throw ToolError("no display to show a window on");
        // The window's native parent handle is what the editor is opened into.
        if (!host->dispatch(vst::effEditOpen, 0, 0, window->parentHandle()))
            throw ToolError("the plug-in did not open its editor");
        std::printf("%s: close the window to end\n", host->effectName().c_str());
        std::fflush(stdout);
        // processEvents returns false once the window is closed. Each pass lets the editor idle
        // and then sleeps.
        while (window->processEvents()) {
            host->dispatch(vst::effEditIdle);
            platform::sleepMs(kIdlePeriodMs);
        }
        // The editor is closed before the plug-in host goes out of scope.
        host->dispatch(vst::effEditClose);
        return 0;
    });
}

}  // namespace

VELDA_COMMAND(edit, kUsage, "show the editor in a window to try it", runEdit);

}  // namespace velda::tool
