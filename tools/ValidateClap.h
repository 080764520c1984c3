// The CLAP section of velda validate (run when the plug-in is a CLAP one), in two files.
#pragma once
#include "tools/Validator.h"

namespace velda::tool {

class ClapBridge;
ClapBridge* clapBridge(PluginHost& host);  // null for a plug-in of another format
void validateClapProcessing(Validator& v);
void validateClapState(Validator& v);

}  // namespace velda::tool
