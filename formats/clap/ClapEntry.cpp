// The module's only export, clap_entry: one plug-in factory with the product, and the
// preset-discovery factory of its factory programs.
#include <cstring>

#include "formats/clap/ClapAbi.h"
#include "formats/clap/ClapPlugin.h"
#include "formats/clap/ClapPresets.h"
#include "formats/clap/ClapProduct.h"

using namespace clap;
using namespace velda::formats::clap_format;

namespace {

uint32_t pluginCount(const clap_plugin_factory_t*) { return ClapProduct::get() ? 1 : 0; }

const clap_plugin_descriptor_t* pluginDescriptor(const clap_plugin_factory_t*, uint32_t index)
{
    const ClapProduct* product = ClapProduct::get();
    return index == 0 && product ? product->descriptor() : nullptr;
}

const clap_plugin_t* createPlugin(const clap_plugin_factory_t*, const clap_host_t* host, const char* id)
{
    const ClapProduct* product = ClapProduct::get();
    if (!product || !host || !id || product->id() != id || !clap_version_is_compatible(host->clap_version))
        return nullptr;
    return ClapPlugin::create(*product, host);
}

const clap_plugin_factory_t kPluginFactory = {pluginCount, pluginDescriptor, createPlugin};

bool entryInit(const char*) { return true; }
void entryDeinit() {}

const void* entryFactory(const char* id)
{
    if (!id) return nullptr;
    if (!std::strcmp(id, CLAP_PLUGIN_FACTORY_ID)) return &kPluginFactory;
    if (!std::strcmp(id, CLAP_PRESET_DISCOVERY_FACTORY_ID) || !std::strcmp(id, CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT))
        return presetDiscoveryFactory();
    return nullptr;
}

}  // namespace

extern "C" {
#ifdef _WIN32
__declspec(dllexport)
#else
__attribute__((visibility("default")))
#endif
    extern const clap_plugin_entry_t clap_entry = {CLAP_VERSION, entryInit, entryDeinit, entryFactory};
}
