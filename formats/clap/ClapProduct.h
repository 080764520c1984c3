// What the CLAP face of a product says before any instance exists: the descriptor, its features
// and the factory programs, all read once from an instance of the effect.
#pragma once
#include <string>
#include <vector>

#include "formats/clap/ClapAbi.h"

namespace velda::formats::clap_format {

class ClapProduct {
public:
    // Null when the effect cannot be created.
    static const ClapProduct* get();

    const clap::clap_plugin_descriptor_t* descriptor() const { return &desc; }
    const std::string& id() const { return idText; }
    const std::vector<std::string>& programNames() const { return programs; }

private:
    ClapProduct() = default;
    void fill();

    std::string idText, nameText, vendorText, urlText, versionText, descriptionText;
    std::vector<std::string> featureTexts;
    std::vector<const char*> features;
    std::vector<std::string> programs;
    clap::clap_plugin_descriptor_t desc{};
};

}  // namespace velda::formats::clap_format
