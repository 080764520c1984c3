/*
 * Reads and writes named registry values under a given key: binary records under four fixed names,
 * and three location strings held in RecentLocations. Each function opens the key itself, for
 * query when reading and for write when storing. A missing key gives an empty result or false.
 */
#include "presets/PresetDefaults.h"

#include "platform/Registry.h"
#include "platform/RegistryText.h"

namespace velda::presets {
namespace {

constexpr std::size_t maxLocationLength = locationBufferSize - 1;

// Pairs a registry value name with the RecentLocations member it fills, so reading and storing
// walk the same three entries.
struct LocationValue {
    const char* valueName;
    std::string RecentLocations::*text;
};

constexpr LocationValue locationValues[] = {
    {"CurrDir", &RecentLocations::folder},
    {"CurrBank", &RecentLocations::bankFileName},
    {"CurrPreset", &RecentLocations::presetFileName},
};

// Reads at most 2 * locationBufferSize bytes as little-endian 16-bit units, e.g. bytes 0x41 0x00
// give unit 0x0041. Decoding stops at the first zero unit and ignores an odd last byte, then the
// text is converted and capped at maxLocationLength.
std::string readLocation(const platform::RegistryKey& key, const char* valueName)
{
    const auto stored = key.read(valueName, 2 * locationBufferSize);
    if (!stored) return {};
    std::u16string text;
    for (std::size_t i = 0; i + 1 < stored->bytes.size(); i += 2) {
        const auto unit = static_cast<char16_t>(stored->bytes[i] | stored->bytes[i + 1] << 8);
        if (unit == 0) break;
        text += unit;
    }
    return platform::fromStoredText(text, maxLocationLength);
}

}  // namespace

const char* storedRecordValueName(StoredRecord which)
{
    switch (which) {
    case StoredRecord::DefaultBank:
        return "DefaultBank";
    case StoredRecord::DefaultPreset:
        return "DefaultPreset";
    case StoredRecord::MemoA:
        return "MemoA";
    case StoredRecord::MemoB:
        return "MemoB";
    }
    // A value outside the four enumerators falls through to an empty name.
    return "";
}

bool storeRecord(std::string_view keyName, StoredRecord which, std::span<const std::uint8_t> record)
{
    auto key = platform::RegistryKey::createForWrite(keyName);
    return key && key->writeBinary(storedRecordValueName(which), record);
}

bool deleteRecord(std::string_view keyName, StoredRecord which)
{
    auto key = platform::RegistryKey::createForWrite(keyName);
    return key && key->deleteValue(storedRecordValueName(which));
}

// At most recordSize bytes are read. A missing key or value gives an empty vector and a shorter
// value a shorter one, so callers check the size.
std::vector<std::uint8_t> readStoredRecord(std::string_view keyName, StoredRecord which, std::size_t recordSize)
{
    const auto key = platform::RegistryKey::openForQuery(keyName);
    if (!key) return {};
    auto stored = key->read(storedRecordValueName(which), recordSize);
    return stored ? std::move(stored->bytes) : std::vector<std::uint8_t>{};
}

RecentLocations readRecentLocations(std::string_view keyName)
{
    RecentLocations locations;
    const auto key = platform::RegistryKey::openForQuery(keyName);
    if (!key) return locations;
    for (const auto& value : locationValues) locations.*value.text = readLocation(*key, value.valueName);
    return locations;
}

bool storeRecentLocations(std::string_view keyName, const RecentLocations& locations)
{
    auto key = platform::RegistryKey::createForWrite(keyName);
    if (!key) return false;
    bool ok = true;
    for (const auto& value : locationValues) {
        // ok is tested after the write, so each value is still written after an earlier failure;
        // the result is false if any write failed.
        ok = key->writeString(value.valueName, platform::toStoredText(locations.*value.text, maxLocationLength)) && ok;
    }
    return ok;
}

}  // namespace velda::presets
