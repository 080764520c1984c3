// velda screenshot: opens the editor without a window and writes what it shows as a PNG.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/OffscreenParent.h"
#include "tools/Command.h"
#include "tools/CommandSupport.h"
#include "tools/EditorSession.h"

namespace velda::tool {

namespace {

// Passed both to runGuarded and to VELDA_COMMAND below, so it must list the same options the
// parsing loop accepts.
const char* const kUsage = "screenshot PLUGIN OUT.png [--page main|settings] [--set INDEX=VALUE]... [--scale 1..2]";

int runScreenshot(int argc, char** argv)
{
    return runGuarded("screenshot", kUsage, [&]() {
        std::vector<std::string> positional;
        std::vector<ParameterSetting> settings;
        std::string page = "main";
        // Stays 0 when --scale is not given, and that 0 goes to EditorSession unchanged.
        double scale = 0;
        // Index 0 is skipped, and options may come before, between or after the two positional
        // arguments.
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--page")
                page = optionValue(argc, argv, i);
            else if (arg == "--scale")
                scale = parseScale(optionValue(argc, argv, i));
            else if (arg == "--set")
                settings.push_back(parseParameterSetting(optionValue(argc, argv, i)));
            else if (arg.rfind("--", 0) == 0)
                throw UsageError("unknown option " + arg);
            else
                positional.push_back(arg);
        }
        // Checked only after the loop, so "screenshot a.dll --page settings" yields one positional
        // argument and fails here.
        if (positional.size() != 2) throw UsageError("expected PLUGIN and OUT.png");
        if (page != "main" && page != "settings") throw UsageError("--page takes main or settings");

        // The plug-in is opened at 44100 Hz with blocks of 512 and resumed, then the --set values
        // are applied in the order given, all before the editor opens.
        std::unique_ptr<PluginHost> host = loadPlugin(positional[0]);
        host->open(44100.0, 512);
        host->resume();
        applyParameterSettings(*host, settings);
        EditorSession session(*host, scale);
        if (page == "settings") session.showSettingsPage();
        session.idle(3);
        // The same width and height go into the printed line, e.g. "out.png: 800x600 editor, main
        // page".
        writePng(positional[1], session.width(), session.height(), session.pixels());
        std::printf("%s: %dx%d editor, %s page\n", positional[1].c_str(), session.width(), session.height(),
                    page.c_str());
        return 0;
    });
}

}  // namespace

VELDA_COMMAND(screenshot, kUsage, "open the editor offscreen and save its picture as a PNG", runScreenshot);

}  // namespace velda::tool
