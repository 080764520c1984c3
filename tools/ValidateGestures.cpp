// Edit gestures of the editor as the host sees them: a control held down while the host closes
// the editor still ends its gesture, and no gesture names an index the host does not know.
#include "tools/EditorSession.h"
#include "tools/ValidationChecks.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

using namespace vst;

namespace velda::tool {

namespace {

// Presses land on whatever the editor holds, store buttons included: while the check runs the
// per-user store (the registry on Windows, XDG_CONFIG_HOME elsewhere) is a scratch one, so the
// user's own defaults and memories stay as they were.
class ScratchUserStore {
public:
    ScratchUserStore()
    {
#ifdef _WIN32
        path = L"Software\\VeldaValidateScratch\\" + std::to_wstring(GetCurrentProcessId());
        RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
        if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr) == ERROR_SUCCESS)
            RegOverridePredefKey(HKEY_CURRENT_USER, key);
#else
        if (const char* previous = std::getenv("XDG_CONFIG_HOME")) saved = previous;
        hadPrevious = std::getenv("XDG_CONFIG_HOME") != nullptr;
        std::error_code error;
        directory = std::filesystem::temp_directory_path(error) / ("velda-validate-" + std::to_string(getpid()));
        std::filesystem::create_directories(directory, error);
        setenv("XDG_CONFIG_HOME", directory.c_str(), 1);
#endif
    }
    ~ScratchUserStore()
    {
#ifdef _WIN32
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        if (key) RegCloseKey(key);
        RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\VeldaValidateScratch");
#else
        if (hadPrevious)
            setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::error_code error;
        std::filesystem::remove_all(directory, error);
#endif
    }
    ScratchUserStore(const ScratchUserStore&) = delete;
    ScratchUserStore& operator=(const ScratchUserStore&) = delete;

private:
#ifdef _WIN32
    std::wstring path;
    HKEY key = nullptr;
#else
    std::filesystem::path directory;
    std::string saved;
    bool hadPrevious = false;
#endif
};

// The first way the gestures of one session went wrong, or nothing.
std::string gestureFault(const std::vector<HostEvent>& events, int numParams)
{
    std::map<int, int> open;
    for (const HostEvent& e : events) {
        if (e.opcode != audioMasterBeginEdit && e.opcode != audioMasterEndEdit) continue;
        if (e.index < 0 || e.index >= numParams) return "a gesture for index " + std::to_string(e.index);
        int& depth = open[e.index];
        depth += e.opcode == audioMasterBeginEdit ? 1 : -1;
        if (depth < 0) return "endEdit of index " + std::to_string(e.index) + " without beginEdit";
    }
    for (const auto& [index, depth] : open)
        if (depth > 0) return "the gesture of index " + std::to_string(index) + " stays open";
    return {};
}

}  // namespace

void validateGestures(Validator& v)
{
    {
        auto probe = v.load();
        if (!(probe->effect()->flags & effFlagsHasEditor)) return;
    }
    v.check("gestures ended when the editor closes in the middle of a drag", [&] {
        ScratchUserStore scratch;
        auto host = v.loadOpen();
        host->resume();
        int width = 0, height = 0;
        {
            EditorSession session(*host);
            width = session.width();
            height = session.height();
        }
        // A press on every spot of a grid, dragged a little, then the editor closes without release.
        const int step = v.strictness() >= 10 ? 16 : 40;
        int presses = 0, gestures = 0;
        for (int y = step / 2; y < height; y += step) {
            for (int x = step / 2; x < width; x += step) {
                host->clearEvents();
                {
                    EditorSession session(*host);
                    VeldaOffscreenEvent event{};
                    event.x = x;
                    event.y = y;
                    event.buttons = 1;
                    event.type = kVeldaMouseMove;
                    session.push(event);
                    event.type = kVeldaMouseDown;
                    session.push(event);
                    event.type = kVeldaMouseMove;
                    event.y = y - 6;
                    session.push(event);
                    session.idle();
                }
                ++presses;
                const std::vector<HostEvent> events = host->events();
                for (const HostEvent& e : events) gestures += e.opcode == audioMasterBeginEdit;
                const std::string fault = gestureFault(events, host->effect()->numParams);
                if (!fault.empty())
                    return CheckResult::fail("press at " + std::to_string(x) + "," + std::to_string(y) + ": " + fault);
            }
        }
        return CheckResult::pass(std::to_string(presses) + " presses, " + std::to_string(gestures) + " gestures");
    });
}

}  // namespace velda::tool
