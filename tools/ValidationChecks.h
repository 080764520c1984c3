// The groups of checks of velda validate, one file each.
#pragma once
#include "tools/Validator.h"

#include <cstdio>
#include <string>
#include <vector>

namespace velda::tool {

void validateIdentity(Validator& v);
void validateCallOrders(Validator& v);
void validateAudio(Validator& v);
void validateParameters(Validator& v);
void validateState(Validator& v);
void validateInstances(Validator& v);
void validateNonFinite(Validator& v);
void validateValueRange(Validator& v);
void validateNullPointers(Validator& v);
void validateLowRates(Validator& v);
void validateGestures(Validator& v);
void validateEditor(Validator& v);
void validateAllocations(Validator& v);
void validateClap(Validator& v);  // CLAP plug-ins only
void validateCompanions(Validator& v, const std::vector<std::string>& companions);
// LV2 bundles (folders named *.lv2): port description, presets, latency, the state interface.
bool isLv2Bundle(const std::string& path);
void validateLv2(Validator& v);
void validateVst3(Validator& v);  // VST3 bundles only

// The null-pointer calls alone, as run in the child process of validateNullPointers: 0 when
// every answer was 0 or -1.
int runNullPointerProbe(const std::string& pluginPath);

}  // namespace velda::tool
