// A plug-in of a further format (CLAP, LV2, VST3) presented to the tool as a VST 2.4 effect
// record, so that every command and every check of velda runs on it unchanged. Each format's
// bridge lives in its own files and is listed in FormatBridges.cpp.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "shell/vst2.h"

namespace velda::tool {

class FormatBridge {
public:
    virtual ~FormatBridge() = default;
    // The record the tool drives. effClose through its dispatcher ends the plug-in instance; the
    // bridge (and the library it loaded) goes when the bridge is destroyed, after that.
    virtual vst::AEffect* effect() = 0;
    // The format's name ("CLAP", "LV2", "VST3") for reports.
    virtual const char* formatName() const = 0;
};

// A bridge answers an opcode that reads or writes through `ptr` with 0 (-1 for effSetChunk) when
// `ptr` is null, as a VST 2.4 plug-in must; true with `answer` set for such a call.
bool refusesNullPointer(int opcode, const void* ptr, vst::VstIntPtr& answer);

// A version text as the VST 2.4 vendor version number: a plain number as it stands, "a.b.c.d" as
// a * 1000 + b * 100 + c * 10 + d (so "2.5.1" is 2510).
int32_t vendorVersionFromText(const std::string& text);

// The bridge for `path`, chosen from the file or folder name. False when the path is of no further
// format (a VST 2.4 library); true with `bridge` set, or with `bridge` null and `error` telling why.
bool openFormatBridge(const std::string& path, vst::audioMasterCallback host, std::unique_ptr<FormatBridge>& bridge,
                      std::string& error);

}  // namespace velda::tool
