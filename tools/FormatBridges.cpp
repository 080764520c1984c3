/*
 * Chooses a format bridge by the path's suffix, using a table of openers. It also implements the
 * helpers declared for bridges: the VST 2.4 answer to a null pointer, and the conversion of a
 * version text into a vendor version number. The LV2 row is compiled in only when VELDA_LV2_BRIDGE
 * is defined.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/ClapBridge.h"
#include "tools/FormatBridge.h"

namespace velda::tool {

#ifdef VELDA_LV2_BRIDGE
std::unique_ptr<FormatBridge> openLv2Bridge(const std::string& path, vst::audioMasterCallback host, std::string& error);
#endif
std::unique_ptr<FormatBridge> openVst3Bridge(const std::string& path, vst::audioMasterCallback host,
                                             std::string& error);

namespace {

using Opener = std::unique_ptr<FormatBridge> (*)(const std::string& path, vst::audioMasterCallback host,
                                                 std::string& error);

struct BridgeEntry {
    const char* suffix;  // of the file or bundle folder, a trailing slash ignored
    Opener open;
};

// One row per format.
const BridgeEntry kBridges[] = {
    {".clap", &ClapBridge::open},
#ifdef VELDA_LV2_BRIDGE
    {".lv2", openLv2Bridge},
#endif
    {".vst3", &openVst3Bridge},
    {nullptr, nullptr},
};

bool endsWith(const std::string& text, const char* suffix)
{
    const size_t n = std::strlen(suffix);
    // The match is exact and case-sensitive, so ".CLAP" does not match ".clap".
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

}  // namespace

int32_t vendorVersionFromText(const std::string& text)
{
    // All digits: at most the first nine are parsed, so the value fits in 32 bits; "1234567890"
    // gives 123456789.
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos)
        return (int32_t)std::stol(text.substr(0, 9));
    int parts[4] = {};
    // sscanf stops at the first part that does not match, and missing parts stay 0. So "2.5" gives
    // 2500 and text starting with a letter gives 0. Parts are not limited to one digit, so "1.10"
    // gives 2000.
    std::sscanf(text.c_str(), "%d.%d.%d.%d", &parts[0], &parts[1], &parts[2], &parts[3]);
    return parts[0] * 1000 + parts[1] * 100 + parts[2] * 10 + parts[3];
}

bool refusesNullPointer(int opcode, const void* ptr, vst::VstIntPtr& answer)
{
    using namespace vst;
    if (ptr) return false;
    // Only the opcodes listed here are refused. Any other opcode with a null pointer goes on to
    // the bridge.
    switch (opcode) {
    case effSetProgramName:
    case effGetProgramName:
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
    case effEditGetRect:
    case effGetChunk:
    case effGetProgramNameIndexed:
    case effGetInputProperties:
    case effGetOutputProperties:
    case effGetEffectName:
    case effGetVendorString:
    case effGetProductString:
    case effCanDo:
    case effGetParameterProperties:
    case effGetMidiProgramName:
    case effGetCurrentMidiProgram:
    case effGetMidiProgramCategory:
    case effGetMidiKeyName:
        answer = 0;
        return true;
    case effSetChunk:
        answer = -1;
        return true;
    default:
        return false;
    }
}

bool openFormatBridge(const std::string& path, vst::audioMasterCallback host, std::unique_ptr<FormatBridge>& bridge,
                      std::string& error)
{
    std::string name = path;
    while (name.size() > 1 && (name.back() == '/' || name.back() == '\\')) name.pop_back();
    for (const BridgeEntry& entry : kBridges) {
        if (!entry.suffix || !endsWith(name, entry.suffix)) continue;
        // Once a suffix matches, the answer is true even if the opener fails. In that case the
        // bridge is null and the opener sets the error. The opener gets the path as given, slashes
        // included.
        bridge = entry.open(path, host, error);
        return true;
    }
    return false;
}

}  // namespace velda::tool
