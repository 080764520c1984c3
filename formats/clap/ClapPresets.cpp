// The factory programs in the host's preset browser: one location inside the plug-in, one preset
// per program (the load key is the program's index), and loading one selects that program.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "formats/clap/ClapPlugin.h"
#include "formats/clap/ClapPresets.h"
#include "formats/clap/ClapProduct.h"

using namespace clap;

namespace velda::formats::clap_format {

namespace {

// The host holds &record; record's provider_data points back at this Provider, which is how init
// and destroy find the indexer and the memory to free.
struct Provider {
    clap_preset_discovery_provider_t record;
    const clap_preset_discovery_indexer_t* indexer;
};

// The strings live beside the descriptor so its id and name pointers stay valid for as long as the
// facts do.
struct ProviderFacts {
    std::string id, name;
    clap_preset_discovery_provider_descriptor_t descriptor{};
};

// Built on the first call and kept afterwards; null when no ClapProduct exists, which also makes
// the factory report no providers.
const ProviderFacts* providerFacts()
{
    // Freed when the host unloads the library.
    static const std::unique_ptr<ProviderFacts> facts = [] {
        const ClapProduct* product = ClapProduct::get();
        if (!product) return std::unique_ptr<ProviderFacts>();
        auto made = std::make_unique<ProviderFacts>();
        // The provider id extends the product id, so each product gets its own provider id.
        made->id = product->id() + ".factory-programs";
        made->name = std::string(product->descriptor()->name) + " factory programs";
        // The descriptor borrows the vendor text from the product's descriptor and the id and name
        // from this object's own strings.
        made->descriptor = {CLAP_VERSION, made->id.c_str(), made->name.c_str(), product->descriptor()->vendor};
        return made;
    }();
    return facts.get();
}

// A load key: the decimal index of a program, nothing else.
bool programIndex(const char* key, int& index)
{
    // Null or empty keys are refused before strtol runs.
    if (!key || !*key) return false;
    char* end = nullptr;
    const long value = std::strtol(key, &end, 10);
    const ClapProduct* product = ClapProduct::get();
    // With five programs, "3" gives index 3; "3x" fails because end stops at 'x', "-1" fails as
    // negative and "5" as past the last program.
    if (!end || *end || value < 0 || !product || value >= (long)product->programNames().size()) return false;
    index = (int)value;
    return true;
}

bool providerInit(const clap_preset_discovery_provider_t* provider)
{
    const auto* p = static_cast<const Provider*>(provider->provider_data);
    // One location is declared: factory content inside the plug-in itself, so its location string
    // is null.
    clap_preset_discovery_location_t location{CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT, "Factory programs",
                                              CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr};
    // Init fails when there is no indexer, when it lacks declare_location, or when it refuses the
    // location.
    return p->indexer && p->indexer->declare_location && p->indexer->declare_location(p->indexer, &location);
}

void providerDestroy(const clap_preset_discovery_provider_t* provider)
{
    // Frees the Provider made in factoryCreate; the record the host held lives inside it and is
    // gone afterwards.
    delete static_cast<Provider*>(provider->provider_data);
}

bool providerMetadata(const clap_preset_discovery_provider_t*, uint32_t kind, const char*,
                      const clap_preset_discovery_metadata_receiver_t* receiver)
{
    const ClapProduct* product = ClapProduct::get();
    // Only the plug-in location kind is answered; the location string is never read since there is
    // only one location.
    if (kind != CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN || !receiver || !product) return false;
    const clap_universal_plugin_id_t id{"clap", product->id().c_str()};
    const std::vector<std::string>& names = product->programNames();
    for (size_t i = 0; i < names.size(); ++i) {
        // The key is the program's decimal index, the form programIndex later parses back; a
        // begin_preset refusal stops the listing but the call still succeeds.
        const std::string key = std::to_string(i);
        if (!receiver->begin_preset(receiver, names[i].c_str(), key.c_str())) break;
        receiver->add_plugin_id(receiver, &id);
        receiver->set_flags(receiver, CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);
        // add_creator is called only when the receiver supplies it.
        if (receiver->add_creator) receiver->add_creator(receiver, product->descriptor()->vendor);
    }
    return true;
}

const void* providerExtension(const clap_preset_discovery_provider_t*, const char*) { return nullptr; }

uint32_t factoryCount(const clap_preset_discovery_factory_t*) { return providerFacts() ? 1 : 0; }

const clap_preset_discovery_provider_descriptor_t* factoryDescriptor(const clap_preset_discovery_factory_t*,
                                                                     uint32_t index)
{
    const ProviderFacts* facts = providerFacts();
    // Index 0 is the only provider; any other index, or no product, gives null.
    return index == 0 && facts ? &facts->descriptor : nullptr;
}

const clap_preset_discovery_provider_t* factoryCreate(const clap_preset_discovery_factory_t*,
                                                      const clap_preset_discovery_indexer_t* indexer,
                                                      const char* providerId)
{
    const ProviderFacts* facts = providerFacts();
    // The requested id must match this provider's id exactly, and an indexer is required.
    if (!facts || !providerId || facts->id != providerId || !indexer) return nullptr;
    // The host owns the returned record from here until providerDestroy deletes it.
    auto* provider = new Provider();
    provider->indexer = indexer;
    provider->record = {&facts->descriptor, provider,         providerInit,
                        providerDestroy,    providerMetadata, providerExtension};
    return &provider->record;
}

bool presetFromLocation(const clap_plugin_t* plugin, uint32_t kind, const char* location, const char* key)
{
    return ClapPlugin::of(plugin).loadPreset(kind, location, key);
}

const clap_preset_discovery_factory_t kFactory = {factoryCount, factoryDescriptor, factoryCreate};

}  // namespace

const clap_preset_discovery_factory_t* presetDiscoveryFactory() { return &kFactory; }

const clap_plugin_preset_load_t ClapPlugin::presetLoad = {presetFromLocation};

bool ClapPlugin::loadPreset(uint32_t kind, const char* location, const char* key)
{
    int index = 0;
    // A non-plugin kind or a key that is not a valid program index is reported to the host's
    // on_error, with error code 0, when the host offers it.
    if (kind != CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN || !programIndex(key, index)) {
        if (hostPresetLoad && hostPresetLoad->on_error)
            hostPresetLoad->on_error(clapHost, kind, location, key, 0, "no such factory program");
        return false;
    }
    // The host hears loaded only after the program has been selected.
    hosted->selectProgram(index);
    if (hostPresetLoad && hostPresetLoad->loaded) hostPresetLoad->loaded(clapHost, kind, location, key);
    return true;
}

}  // namespace velda::formats::clap_format
