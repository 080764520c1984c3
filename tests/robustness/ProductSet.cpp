/*
 * Builds and inspects the three products the robustness tests run against, keyed by the Product
 * enum. makeProduct picks the concrete effect class and its product description, and the other
 * helpers cast the returned CPresetSystemEffect back to that class, so a caller must pass the same
 * Product the effect was made from. quietHost is the host callback the tests hand to each product:
 * it answers the version, sample rate and block size queries and 0 to every other opcode.
 */
#include "tests/robustness/ProductSet.h"

#include "cindermote/Cindermote.h"
#include "cindermote/CindermoteEditor.h"
#include "emberline/Emberline1Product.h"
#include "emberline2/Emberline.h"
#include "emberline2/Emberline2Product.h"

namespace velda::robustness {

std::unique_ptr<CPresetSystemEffect> makeProduct(Product product, vst::audioMasterCallback host)
{
    switch (product) {
    case Product::Emberline2:
        return std::make_unique<Emberline>(host, kEmberline2Product);
    case Product::Emberline:
        return std::make_unique<Emberline>(host, kEmberline1Product);
    case Product::Cindermote:
        return std::make_unique<Cindermote>(host, velda::cindermote::createEditor);
    }
    // Reached only for a value outside the three enumerated products; callers then get no effect.
    return nullptr;
}

const char* productName(Product product)
{
    static const char* const names[] = {"Emberline2", "Emberline", "Cindermote"};
    // The table follows the enum's order, so the enum value indexes it directly.
    return names[(int)product];
}

int indexLimit(Product product)
{
    switch (product) {
    case Product::Emberline2:
        // Indices run from 0 through the channel mode index, so the limit is one past it, and a
        // loop `index < indexLimit` covers the channel mode itself.
        return kEmberline2Product.channelModeIndex + 1;
    case Product::Emberline:
        return kEmberline1Product.channelModeIndex + 1;
    case Product::Cindermote:
        return cindermote::kIndexCount;
    }
    return 0;
}

void setMetersActive(CPresetSystemEffect& effect, Product product, bool active)
{
    if (product == Product::Cindermote)
        static_cast<Cindermote&>(effect).engine().metersActive = active ? 1 : 0;
    else
        static_cast<Emberline&>(effect).metersActive = active;
}

float readMeters(CPresetSystemEffect& effect, Product product)
{
    if (product == Product::Cindermote) {
        auto& engine = static_cast<Cindermote&>(effect).engine();
        // The two meters and two over flags are summed into one number, so a nonzero result shows
        // that at least one of the four moved, without telling which.
        return engine.meterLeft.get() + engine.meterRight.get() + engine.overFlagLeft.get() +
               engine.overFlagRight.get();
    }
    auto& emberline = static_cast<Emberline&>(effect);
    return emberline.meterLeft.load() + emberline.meterRight.load() + emberline.overFlagLeft.load() +
           emberline.overFlagRight.load();
}

vst::VstIntPtr quietHost(vst::AEffect*, vst::VstInt32 opcode, vst::VstInt32, vst::VstIntPtr, void*, float)
{
    switch (opcode) {
    case vst::audioMasterVersion:
        return 2400;
    case vst::audioMasterGetSampleRate:
        return 44100;
    case vst::audioMasterGetBlockSize:
        return 4096;
    default:
        return 0;
    }
}

}  // namespace velda::robustness
