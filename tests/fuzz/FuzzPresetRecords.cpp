// Preset and bank records of every product, in both byte orders and with either command.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "presets/PresetFileRecord.h"

using namespace velda::presets;

namespace {

const RecordLayout layouts[] = {{0x5151456C, 42, 30}, {0x5171456C, 48, 30}, {0x5171436D, 22, 13}};

void check(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const std::uint8_t selector = data[0];
    // The two low selector bits pick a layout, with 3 folding onto 0: selector 0x07 gives the
    // first layout, and its bit 2 chooses a bank read.
    const RecordLayout& layout = layouts[(selector & 3) % 3];
    const bool bank = selector & 4;
    const bool reversed = selector & 8;
    const std::span<const std::uint8_t> record(data + 1, size - 1);

    // The output is pre-filled with 0xA5 so that any byte written by a read that then fails shows
    // up as a difference from before.
    std::vector<std::uint8_t> out(bank ? layout.tableSize() : layout.programRecordSize(), 0xA5);
    const std::vector<std::uint8_t> before = out;
    const RecordResult result =
        bank ? readBankRecord(layout, record, reversed, out) : readPresetRecord(layout, record, reversed, out);
    if (result != RecordResult::Loaded) {
        check(out == before);
        return 0;
    }
    check(record.size() >= (bank ? layout.bankRecordSize() : layout.presetRecordSize()));
    // Steps one program record at a time across the output: a preset gives one record, a bank
    // several. Each record holds programNameSize bytes of name and then parameterCount 4-byte
    // floats, and each float must be finite and within 0..1.
    for (std::size_t offset = 0; offset < out.size(); offset += layout.programRecordSize()) {
        for (int i = 0; i < layout.parameterCount; ++i) {
            float value;
            std::memcpy(&value, out.data() + offset + programNameSize + 4 * std::size_t(i), 4);
            check(std::isfinite(value) && value >= 0.0f && value <= 1.0f);
        }
    }
    // What was loaded saves and loads again to the same bytes.
    const auto saved = bank ? makeBankRecord(layout, out) : makePresetRecord(layout, out);
    std::vector<std::uint8_t> again(out.size());
    // The saved record is read back with reversed false, so make*Record must write the byte order
    // that reads unreversed.
    check((bank ? readBankRecord(layout, saved, false, again) : readPresetRecord(layout, saved, false, again)) ==
          RecordResult::Loaded);
    check(again == out);
    return 0;
}
