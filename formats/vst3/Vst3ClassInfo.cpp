/*
 * Builds the factory's description of the module's single effect class. productClassInfo creates
 * one effect through HostedEffect::create under std::call_once and caches what it reads in
 * function statics. The url and email are made by prefixing the vendor string, the sub-categories
 * come from kCategories via subCategoriesFor, and the class id comes from classIdFor. Later calls
 * copy the cached record; if the effect could not be made, later calls also return false and leave
 * info untouched.
 */
#include "formats/vst3/Vst3ClassInfo.h"

#include <cctype>
#include <mutex>

#include "VeldaVersion.h"
#include "formats/common/HostedEffect.h"

namespace velda::vst3 {

namespace {

struct CategoryRow {
    int vstCategory;
    const char* subCategories;
};

// Saturating compressors and limiters whatever their VST 2.4 category says more narrowly.
const CategoryRow kCategories[] = {
    {vst::kPlugCategMastering, "Fx|Dynamics|Distortion|Mastering"},
    {vst::kPlugCategEffect, "Fx|Dynamics|Distortion"},
    {vst::kPlugCategRoomFx, "Fx|Reverb"},
    {vst::kPlugCategRestoration, "Fx|Restoration"},
    {vst::kPlugCategAnalysis, "Fx|Analyzer"},
    {vst::kPlugCategSpacializer, "Fx|Spatial"},
};

// Packs four chars, most significant first, with each char taken as unsigned: "abcd" gives
// 0x61626364.
uint32_t word(const char* four)
{
    return (uint32_t)(uint8_t)four[0] << 24 | (uint32_t)(uint8_t)four[1] << 16 | (uint32_t)(uint8_t)four[2] << 8 |
           (uint8_t)four[3];
}

}  // namespace

Uid classIdFor(int32_t uniqueId, const std::string& effectName)
{
    // Zero-filled, so a short name pads with zero bytes: "Ab" gives words 0x61620000 and 0.
    char name[8] = {};
    for (size_t i = 0; i < sizeof name && i < effectName.size(); ++i)
        name[i] = (char)std::tolower((unsigned char)effectName[i]);
    return makeUid(word("VST "), (uint32_t)uniqueId, word(name), word(name + 4));
}

// The first matching row wins; any category not in the table gets plain "Fx".
const char* subCategoriesFor(int vstCategory)
{
    for (const CategoryRow& row : kCategories)
        if (row.vstCategory == vstCategory) return row.subCategories;
    return "Fx";
}

bool productClassInfo(ClassInfo& info)
{
    static std::once_flag once;
    static bool made = false;
    static ClassInfo product;
    std::call_once(once, [] {
        formats::EffectHost quiet;
        std::unique_ptr<formats::HostedEffect> effect = formats::HostedEffect::create(quiet);
        if (!effect) return;
        product.name = effect->effectName();
        product.vendor = effect->vendorString();
        product.url = "https://" + product.vendor;
        product.email = "info@" + product.vendor;
        product.version = velda::kVersion;
        product.subCategories = subCategoriesFor(effect->category());
        product.classId = classIdFor(effect->uniqueId(), product.name);
        made = true;
    });
    if (made) info = product;
    return made;
}

}  // namespace velda::vst3
