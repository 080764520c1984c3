// velda_lv2_turtle BUNDLE_DIR BINARY_NAME: writes manifest.ttl, <BINARY_NAME without .so>.ttl and
// presets.ttl of one product's bundle (the product is linked in; its URI is VELDA_LV2_URI).
#include <cstdio>
#include <fstream>
#include <string>

#include "formats/lv2/Lv2Turtle.h"

using namespace velda::formats;

// Writes the three bundle files for the build's plug-in URI. It returns 2 on wrong usage and 1
// when the effect or any of the files fails.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s BUNDLE_DIR BINARY_NAME\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    lv2::BundleNames names;
    names.uri = VELDA_LV2_URI;
    names.binary = argv[2];
    // The description file takes the binary's name with its last extension replaced: "comp.so"
    // gives "comp.ttl", and a name without a dot just gets ".ttl" appended.
    names.data = names.binary.substr(0, names.binary.rfind('.')) + ".ttl";

    // A plain EffectHost serves as the effect's host, since no plug-in instance exists here.
    EffectHost host;
    std::unique_ptr<HostedEffect> effect = HostedEffect::create(host);
    if (!effect) {
        std::fprintf(stderr, "the effect cannot be created\n");
        return 1;
    }
    std::ofstream manifest(dir + "/manifest.ttl"), description(dir + "/" + names.data), presets(dir + "/presets.ttl");
    lv2::writeManifest(manifest, *effect, names);
    lv2::writeDescription(description, *effect, names);
    lv2::writePresets(presets, *effect, names);
    manifest.close();
    description.close();
    presets.close();
    // Checked after closing, so a failure to open, write or flush any of the three files is caught
    // here.
    if (!manifest || !description || !presets) {
        std::fprintf(stderr, "cannot write the bundle files in %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
