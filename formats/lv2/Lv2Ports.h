// The port layout every bundle shares, and how a host-visible parameter appears as a control port:
// continuous parameters carry the effect's normalised value unchanged; switches and stepped
// parameters (Meters, FineTune) carry their step number, which a generic host shows as a toggle
// or a menu of the effect's own display texts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/common/HostedEffect.h"

namespace velda::formats::lv2 {

enum PortIndex : uint32_t {
    kInputLeft = 0,
    kInputRight = 1,
    kOutputLeft = 2,
    kOutputRight = 3,
    kLatencyPort = 4,
    kFirstParameterPort = 5,
};

inline uint32_t parameterPort(int index) { return kFirstParameterPort + (uint32_t)index; }

// Port symbols derived from the names ("Mono Stereo" -> "mono_stereo"), unique within the plug-in;
// spares become "spare_<index>".
std::vector<std::string> portSymbols(const std::vector<ParameterInfo>& parameters);

// The port value of a normalised value, and back (clamped to the port's range; steps rounded).
float portValue(const ParameterInfo& parameter, float normalised);
float normalisedValue(const ParameterInfo& parameter, float port);

}  // namespace velda::formats::lv2
