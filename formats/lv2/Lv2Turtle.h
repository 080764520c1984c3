// The Turtle of a bundle, written at build time from the effect's own answers (names, steps,
// defaults, displays, programs), so the description never drifts from the VST 2.4 face.
#pragma once
#include <ostream>
#include <string>

#include "formats/common/HostedEffect.h"

namespace velda::formats::lv2 {

struct BundleNames {
    std::string uri;     // the plug-in URI
    std::string binary;  // the module's file name inside the bundle
    std::string data;    // the plug-in description's file name
};

void writeManifest(std::ostream& out, HostedEffect& effect, const BundleNames& names);
void writeDescription(std::ostream& out, HostedEffect& effect, const BundleNames& names);
// The factory programs as presets: every port value, and the program to select.
void writePresets(std::ostream& out, HostedEffect& effect, const BundleNames& names);

// A number in plain decimal form that reads back as the same 32-bit float.
std::string turtleNumber(float value);
std::string presetUri(const BundleNames& names, int program);

}  // namespace velda::formats::lv2
