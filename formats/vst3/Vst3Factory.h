// The module's plug-in factory: one audio-effect class, the product.
#pragma once
#include "formats/vst3/Vst3Abi.h"

namespace velda::vst3 {

// The factory lives as long as the module; its reference count is kept for the host's sake only.
IPluginFactory* moduleFactory();

}  // namespace velda::vst3
