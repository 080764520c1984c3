// The preset-discovery factory of the product's factory programs.
#pragma once
#include "formats/clap/ClapAbi.h"

namespace velda::formats::clap_format {

const clap::clap_preset_discovery_factory_t* presetDiscoveryFactory();

}  // namespace velda::formats::clap_format
