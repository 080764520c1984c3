/*
 * Builds, once per process, the CLAP-facing description of the product by creating a throwaway
 * instance of the effect and reading its name, vendor, product text, category, parameters and
 * program names. get runs fill under std::call_once and keeps the result only when fill produced
 * an id, so a failed creation yields null and is never retried. fill derives the id, URL and
 * feature list from those answers, then points the descriptor's fields at this object's own
 * strings, which stay valid because the object is never moved or changed afterwards.
 */
#include "formats/clap/ClapProduct.h"

#include <cctype>
#include <memory>
#include <mutex>

#include "VeldaVersion.h"
#include "formats/common/HostedEffect.h"
#include "shell/vst2.h"

namespace velda::formats::clap_format {

namespace {

std::string lowercase(std::string text)
{
    // The unsigned char cast keeps tolower defined for bytes above 127.
    for (char& c : text) c = (char)std::tolower((unsigned char)c);
    return text;
}

// Case-insensitive only on the text side: word must already be lowercase.
bool contains(const std::string& text, const char* word) { return lowercase(text).find(word) != std::string::npos; }

}  // namespace

const ClapProduct* ClapProduct::get()
{
    static std::once_flag once;
    static std::unique_ptr<ClapProduct> product;
    std::call_once(once, [] {
        std::unique_ptr<ClapProduct> made(new ClapProduct());
        made->fill();
        if (!made->idText.empty()) product = std::move(made);
    });
    return product.get();
}

void ClapProduct::fill()
{
    // A plain EffectHost whose callbacks all keep their do-nothing defaults.
    EffectHost host;
    std::unique_ptr<HostedEffect> effect = HostedEffect::create(host);
    if (!effect) return;
    nameText = effect->effectName();
    vendorText = effect->vendorString();
    descriptionText = effect->productString();
    versionText = velda::kVersion;
    urlText = "https://" + vendorText;
    // "Velda Emberline2" -> com.velda-acoustics.emberline2
    std::string shortName = nameText;
    // The id uses the last word of the name: "Alpha Beta2" gives "beta2", and a name with no blank
    // is used whole.
    const size_t blank = shortName.rfind(' ');
    if (blank != std::string::npos) shortName = shortName.substr(blank + 1);
    idText = "com.velda-acoustics." + lowercase(shortName);

    // Features from what the effect says of itself.
    featureTexts = {"audio-effect", "stereo"};
    if (effect->category() == vst::kPlugCategMastering) featureTexts.push_back("mastering");
    if (contains(descriptionText, "compression")) featureTexts.push_back("compressor");
    for (const ParameterInfo& parameter : effect->parameters())
        if (lowercase(parameter.name) == "brickwall") featureTexts.push_back("limiter");
    if (contains(descriptionText, "saturation")) featureTexts.push_back("distortion");
    // features points into featureTexts, which is not changed afterwards, and ends with a null
    // pointer to close the descriptor's list.
    for (const std::string& feature : featureTexts) features.push_back(feature.c_str());
    features.push_back(nullptr);

    for (int i = 0; i < effect->programCount(); ++i) programs.push_back(effect->programName(i));

    desc.clap_version = clap::CLAP_VERSION;
    desc.id = idText.c_str();
    desc.name = nameText.c_str();
    desc.vendor = vendorText.c_str();
    desc.url = urlText.c_str();
    desc.manual_url = urlText.c_str();
    desc.support_url = urlText.c_str();
    desc.version = versionText.c_str();
    desc.description = descriptionText.c_str();
    desc.features = features.data();
}

}  // namespace velda::formats::clap_format
