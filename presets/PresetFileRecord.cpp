/*
 * Builds and parses the preset and bank records kept in files. A record is a header of
 * recordHeaderSize bytes, starting with the 4-byte product id and a marker byte at offset 4,
 * followed by program records that each hold a name field and one 4-byte float per parameter.
 * Writing uses the native little-endian order. Reading infers the order from how the stored id
 * matches, lets the caller invert that choice, and decodes into a scratch buffer so the
 * destination changes only on full success.
 */
#include "presets/PresetFileRecord.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "shell/NormalisedValue.h"

namespace velda::presets {
namespace {

static_assert(std::endian::native == std::endian::little, "records are written in little-endian order");

// E.g. 0x11223344 becomes 0x44332211.
std::uint32_t reverseBytes(std::uint32_t word)
{
    return (word >> 24) | ((word >> 8) & 0x0000FF00u) | ((word << 8) & 0x00FF0000u) | (word << 24);
}

// Always the full record size; a short source leaves zeros behind it.
std::vector<std::uint8_t> makeRecord(std::int32_t uniqueId, std::uint8_t marker, std::span<const std::uint8_t> body,
                                     std::size_t bodySize)
{
    // Header bytes after the marker stay zero; a body longer than bodySize is cut off.
    std::vector<std::uint8_t> record(recordHeaderSize + bodySize);
    std::memcpy(record.data(), &uniqueId, 4);
    record[4] = marker;
    const std::size_t copied = std::min(body.size(), bodySize);
    if (copied) std::memcpy(record.data() + recordHeaderSize, body.data(), copied);
    return record;
}

// Copies count program records from the record body to out, handling the values' byte
// order; false when a value is not a finite number.
bool copyPrograms(const RecordLayout& layout, const std::uint8_t* body, int count, bool swapValues, std::uint8_t* out)
{
    const std::size_t recordSize = layout.programRecordSize();
    for (int p = 0; p < count; ++p) {
        const std::uint8_t* source = body + recordSize * static_cast<std::size_t>(p);
        std::uint8_t* target = out + recordSize * static_cast<std::size_t>(p);
        // Names are copied as raw bytes; only the values are swapped.
        std::memcpy(target, source, programNameSize);
        for (int i = 0; i < layout.parameterCount; ++i) {
            const std::size_t offset = programNameSize + 4 * static_cast<std::size_t>(i);
            std::uint32_t word;
            std::memcpy(&word, source + offset, 4);
            if (swapValues) word = reverseBytes(word);
            // A damaged file must never hand the processing a NaN or an infinity; finite values
            // outside 0..1 are held at the nearer end.
            const float value = std::bit_cast<float>(word);
            if (!std::isfinite(value)) return false;
            const float held = heldNormalised(value);
            std::memcpy(target + offset, &held, 4);
        }
    }
    return true;
}

RecordResult readRecord(const RecordLayout& layout, std::span<const std::uint8_t> record, bool reversed,
                        std::uint8_t marker, int programs, std::span<std::uint8_t> out)
{
    const std::size_t bodySize = layout.programRecordSize() * static_cast<std::size_t>(programs);
    // The destination must be exactly the body size of the programs asked for; this is checked
    // before the record itself.
    if (out.size() != bodySize) return RecordResult::WrongDestination;
    // A longer record is accepted and its extra bytes are ignored.
    if (record.size() < recordHeaderSize + bodySize) return RecordResult::Truncated;
    std::uint32_t storedId;
    std::memcpy(&storedId, record.data(), 4);
    const auto id = static_cast<std::uint32_t>(layout.uniqueId);
    bool swapValues;
    // A stored id that reads as the reversed own id marks values in the other byte order.
    if (storedId == reverseBytes(id))
        swapValues = true;
    else if (storedId == id)
        swapValues = false;
    else
        return RecordResult::ForeignProduct;
    if (record[4] != marker) return RecordResult::WrongMarker;
    // reversed inverts whatever order the id indicated.
    if (reversed) swapValues = !swapValues;
    // Decoding goes to a scratch buffer first, so out is left unchanged when a value turns out not
    // to be finite.
    std::vector<std::uint8_t> decoded(bodySize);
    if (!copyPrograms(layout, record.data() + recordHeaderSize, programs, swapValues, decoded.data()))
        return RecordResult::BadValue;
    std::memcpy(out.data(), decoded.data(), bodySize);
    return RecordResult::Loaded;
}

}  // namespace

std::vector<std::uint8_t> makePresetRecord(const RecordLayout& layout, std::span<const std::uint8_t> program)
{
    return makeRecord(layout.uniqueId, presetMarker, program, layout.programRecordSize());
}

std::vector<std::uint8_t> makeBankRecord(const RecordLayout& layout, std::span<const std::uint8_t> table)
{
    return makeRecord(layout.uniqueId, bankMarker, table, layout.tableSize());
}

RecordResult readPresetRecord(const RecordLayout& layout, std::span<const std::uint8_t> record, bool reversed,
                              std::span<std::uint8_t> program)
{
    return readRecord(layout, record, reversed, presetMarker, 1, program);
}

RecordResult readBankRecord(const RecordLayout& layout, std::span<const std::uint8_t> record, bool reversed,
                            std::span<std::uint8_t> table)
{
    // A bank holds layout.programCount programs and a preset exactly one.
    return readRecord(layout, record, reversed, bankMarker, layout.programCount, table);
}

}  // namespace velda::presets
