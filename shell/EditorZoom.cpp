/*
 * Holds the six zooms the editor offers and keeps the user's choice as a four-byte float in the
 * platform registry. Reading returns 0 for anything missing, short or outside 1 to 2. Writing
 * removes the value for 0 or any other non-zoom, so automatic size is stored as absence.
 */
#include "shell/EditorZoom.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/Registry.h"

namespace velda {
namespace {

// The key of the meter and knob preferences, which every product reads.
constexpr const char* zoomKey = "Emberline20";
constexpr const char* zoomValueName = "editorzoom";

// The first entry, 0, is automatic size; menu indices follow this order.
constexpr std::array<ZoomChoice, 6> choices{{
    {"Automatic size", 0.0},
    {"Zoom 100 %", 1.0},
    {"Zoom 125 %", 1.25},
    {"Zoom 150 %", 1.5},
    {"Zoom 175 %", 1.75},
    {"Zoom 200 %", 2.0},
}};

// Excludes 0, NaN and infinities, so automatic size is never a stored zoom.
bool isZoom(double z) { return std::isfinite(z) && z >= 1.0 && z <= 2.0; }

}  // namespace

std::span<const ZoomChoice> zoomChoices() { return choices; }

double readZoomPreference()
{
    const auto key = platform::RegistryKey::openForQuery(zoomKey);
    if (!key) return 0.0;
    const auto stored = key->read(zoomValueName, 4);
    if (!stored || stored->bytes.size() != 4) return 0.0;
    // Bytes are joined least significant first, matching writeZoomPreference, so the value reads
    // back the same whatever the machine's byte order.
    const std::uint32_t bits = std::uint32_t(stored->bytes[0]) | std::uint32_t(stored->bytes[1]) << 8 |
                               std::uint32_t(stored->bytes[2]) << 16 | std::uint32_t(stored->bytes[3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return isZoom(value) ? value : 0.0;
}

void writeZoomPreference(double zoom)
{
    auto key = platform::RegistryKey::createForWrite(zoomKey);
    if (!key) return;
    if (!isZoom(zoom)) {
        key->deleteValue(zoomValueName);
        return;
    }
    const float value = float(zoom);
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const std::array<std::uint8_t, 4> bytes{std::uint8_t(bits), std::uint8_t(bits >> 8), std::uint8_t(bits >> 16),
                                            std::uint8_t(bits >> 24)};
    key->writeBinary(zoomValueName, bytes);
}

}  // namespace velda
