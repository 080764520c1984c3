// Null data pointers for every opcode that writes through or reads a host pointer. The calls run
// in a child process, so that a plug-in that crashes is reported instead of ending the validation:
// a crash is a fault for every plug-in, an answer other than 0 or -1 for this house's.
#include "tools/CommandSupport.h"
#include "tools/ValidationChecks.h"

#include <cstdio>
#include <iterator>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#endif

using namespace vst;

namespace velda::tool {

namespace {

struct PointerOpcode {
    int opcode;
    const char* name;
};

// The index varies where the opcode reads it (parameters, programs, pins).
const PointerOpcode kPointerOpcodes[] = {
    {effSetProgramName, "effSetProgramName"},
    {effGetProgramName, "effGetProgramName"},
    {effGetParamLabel, "effGetParamLabel"},
    {effGetParamDisplay, "effGetParamDisplay"},
    {effGetParamName, "effGetParamName"},
    {effEditGetRect, "effEditGetRect"},
    {effGetChunk, "effGetChunk"},
    {effSetChunk, "effSetChunk"},
    {effGetProgramNameIndexed, "effGetProgramNameIndexed"},
    {effGetInputProperties, "effGetInputProperties"},
    {effGetOutputProperties, "effGetOutputProperties"},
    {effSetSpeakerArrangement, "effSetSpeakerArrangement"},
    {effGetEffectName, "effGetEffectName"},
    {effGetVendorString, "effGetVendorString"},
    {effGetProductString, "effGetProductString"},
    {effCanDo, "effCanDo"},
    {effGetParameterProperties, "effGetParameterProperties"},
    {effGetSpeakerArrangement, "effGetSpeakerArrangement"},
    {effGetMidiProgramName, "effGetMidiProgramName"},
    {effGetCurrentMidiProgram, "effGetCurrentMidiProgram"},
    {effGetMidiProgramCategory, "effGetMidiProgramCategory"},
    {effGetMidiKeyName, "effGetMidiKeyName"},
};

}  // namespace

// The calls themselves: the child's exit code is 0 when every answer was 0 or -1, else
// kAnsweredBase plus the position of the first opcode that answered otherwise (kept clear of the
// small codes a runtime or sanitizer ends a process with).
constexpr int kAnsweredBase = 10;

int runNullPointerProbe(const std::string& pluginPath)
{
    std::string error;
    auto host = PluginHost::load(pluginPath, error);
    if (!host) return 100;
    host->open(44100.0, 512);
    int position = 0;
    for (const PointerOpcode& op : kPointerOpcodes) {
        ++position;
        for (const int index : {0, 1, 2}) {
            // effSetChunk reads `value` bytes through the pointer: a plausible size.
            const VstIntPtr value = op.opcode == effSetChunk ? 1024 : 0;
            const VstIntPtr answer = host->dispatch(op.opcode, index, value, nullptr, 0.0f);
            if (answer != 0 && answer != -1) return kAnsweredBase + position;
        }
        std::fflush(stdout);
    }
    host->close();
    return 0;
}

namespace {

std::string describe(int code)
{
    const int position = code - kAnsweredBase;
    if (position > 0 && position <= (int)std::size(kPointerOpcodes))
        return std::string(kPointerOpcodes[position - 1].name) + " with a null pointer answered neither 0 nor -1";
    if (code == 100) return "the child could not load the plug-in";
    return "the child crashed (it ended with code " + std::to_string(code) + ")";
}

#ifdef _WIN32
std::wstring widened(const std::string& text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(length > 0 ? (size_t)length : 1, L'\0');
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), length);
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

// A child velda.exe that runs only the probe (validate PLUGIN --null-pointer-probe).
CheckResult probeInChild(const std::string& pluginPath)
{
    wchar_t self[MAX_PATH * 2];
    const DWORD length = GetModuleFileNameW(nullptr, self, (DWORD)std::size(self));
    if (length == 0 || length >= std::size(self)) return CheckResult::skip("the tool's own path is unknown");
    std::wstring command =
        L"\"" + std::wstring(self) + L"\" validate \"" + widened(pluginPath) + L"\" --null-pointer-probe";
    // The child's output (and a crash report) goes nowhere, so the report lines stay whole.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE nowhere = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                 OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (nowhere != INVALID_HANDLE_VALUE) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = startup.hStdOutput = startup.hStdError = nowhere;
    }
    PROCESS_INFORMATION process{};
    const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    const BOOL started = CreateProcessW(self, command.data(), nullptr, nullptr, nowhere != INVALID_HANDLE_VALUE, 0,
                                        nullptr, nullptr, &startup, &process);
    SetErrorMode(previous);
    if (nowhere != INVALID_HANDLE_VALUE) CloseHandle(nowhere);
    if (!started) return CheckResult::skip("no child process could be started");
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (code == 0) return CheckResult::pass();
    if (code >= 0xC0000000u) {
        char text[64];
        std::snprintf(text, sizeof text, "the child crashed (exception 0x%08lX)", (unsigned long)code);
        return CheckResult::fail(text);
    }
    return CheckResult::fail(describe((int)code));
}
#else
CheckResult probeInChild(const std::string& pluginPath)
{
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) return CheckResult::skip("no child process could be started");
    if (child == 0) {
        // Nothing of the crash reaches the parent's output but its signal or exit code: what the
        // child or a sanitizer would print goes nowhere.
        std::signal(SIGABRT, SIG_DFL);
        const int nowhere = open("/dev/null", O_WRONLY);
        if (nowhere >= 0) {
            dup2(nowhere, STDOUT_FILENO);
            dup2(nowhere, STDERR_FILENO);
            close(nowhere);
        }
        _exit(runNullPointerProbe(pluginPath));
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return CheckResult::skip("the child process was lost");
    }
    if (WIFSIGNALED(status))
        return CheckResult::fail(std::string("the child crashed (") + strsignal(WTERMSIG(status)) + ")");
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return code == 0 ? CheckResult::pass() : CheckResult::fail(describe(code));
}
#endif

}  // namespace

void validateNullPointers(Validator& v)
{
    v.section("null pointers");
    const bool own = v.load()->vendorString() == kOwnVendor;
    v.check("every pointer opcode with a null pointer (in a child process)", [&] {
        CheckResult result = probeInChild(v.pluginPath());
        // An answer other than 0 or -1 without a crash is a fault of this house's plug-ins only.
        if (result.outcome == CheckResult::Fail && !own && result.detail.find("answered") != std::string::npos)
            result.outcome = CheckResult::Warn;
        if (result.outcome == CheckResult::Pass)
            result.detail = std::to_string(std::size(kPointerOpcodes)) + " opcodes answered 0 or -1";
        return result;
    });
}

}  // namespace velda::tool
