/*
 * Checks how preset and bank records are built and read back for each product layout, using the
 * fixture's table generator and record builders. A record is a five-byte header (four product ID
 * bytes, then a marker byte) followed by one program record or a whole program table. The tests
 * build records with makePresetRecord or makeBankRecord, may flip their value byte order with
 * otherByteOrder, and read them back with readPresetRecord or readBankRecord. The reads are
 * expected to find the stored byte order by themselves, to invert that choice when the reversed
 * flag is set, to hold finite values inside 0..1, and to leave the destination untouched on every
 * rejection.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <span>
#include <vector>

#include "presets/PresetFileRecord.h"
#include "PresetRecordFixture.h"

using namespace velda::presets;
using namespace velda::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies program number `program` out of a table whose programs sit back to back,
// programRecordSize() bytes each; with 100-byte programs, program 7 is bytes 700..799. The index
// is not checked, so callers keep it below programCount.
Bytes programOf(const RecordLayout& layout, const Bytes& table, int program)
{
    const auto begin = table.begin() + std::ptrdiff_t(layout.programRecordSize()) * program;
    return {begin, begin + std::ptrdiff_t(layout.programRecordSize())};
}

// Writes the float's four bytes in host order at offset; the offset must leave four bytes inside
// the record.
void putFloat(Bytes& record, std::size_t offset, float value) { std::memcpy(record.data() + offset, &value, 4); }

TEST(PresetFileRecord, SizesPerProduct)
{
    // Preset and bank record sizes for productLayouts in their order, each five header bytes plus
    // the payload, e.g. 197 = 5 + 192 and 5765 = 5 + 5760. Building from an empty payload still
    // gives the full size, so the builders size the record from the layout, not from the bytes
    // passed.
    const std::size_t expected[][2] = {{197, 5765}, {221, 6485}, {117, 1461}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(productLayouts[i].presetRecordSize(), expected[i][0]);
        EXPECT_EQ(productLayouts[i].bankRecordSize(), expected[i][1]);
        EXPECT_EQ(makePresetRecord(productLayouts[i], {}).size(), expected[i][0]);
        EXPECT_EQ(makeBankRecord(productLayouts[i], {}).size(), expected[i][1]);
    }
}

TEST(PresetFileRecord, PresetRecordBytes)
{
    const Bytes table = makeTable(emberline2Layout);
    const Bytes program = programOf(emberline2Layout, table, 7);
    const Bytes record = makePresetRecord(emberline2Layout, program);
    ASSERT_EQ(record.size(), 197u);
    // Bytes 0..3 name the product and byte 4 is the marker; the bank header below differs only in
    // that fifth byte.
    EXPECT_EQ(Bytes(record.begin(), record.begin() + 5), (Bytes{0x6C, 0x45, 0x51, 0x51, 0x21}));
    EXPECT_EQ(Bytes(record.begin() + 5, record.end()), program);

    const Bytes bank = makeBankRecord(emberline2Layout, table);
    EXPECT_EQ(Bytes(bank.begin(), bank.begin() + 5), (Bytes{0x6C, 0x45, 0x51, 0x51, 0x37}));
    EXPECT_EQ(Bytes(bank.begin() + 5, bank.end()), table);
}

TEST(PresetFileRecord, RoundTripsInBothByteOrders)
{
    for (const auto& layout : productLayouts) {
        const Bytes table = makeTable(layout);
        // The last program of the table, the one whose bytes end nearest the table's end.
        const Bytes program = programOf(layout, table, layout.programCount - 1);
        const Bytes preset = makePresetRecord(layout, program);
        const Bytes bank = makeBankRecord(layout, table);
        // With the reversed flag false the reader must find the byte order from the bytes alone,
        // so both stored orders have to give back the same program and table.
        for (const bool bigEndian : {false, true}) {
            SCOPED_TRACE(bigEndian ? "stored big-endian" : "stored little-endian");
            Bytes loadedProgram(layout.programRecordSize());
            EXPECT_EQ(
                readPresetRecord(layout, bigEndian ? otherByteOrder(layout, preset) : preset, false, loadedProgram),
                RecordResult::Loaded);
            EXPECT_EQ(loadedProgram, program);
            Bytes loadedTable(layout.tableSize());
            EXPECT_EQ(readBankRecord(layout, bigEndian ? otherByteOrder(layout, bank) : bank, false, loadedTable),
                      RecordResult::Loaded);
            EXPECT_EQ(loadedTable, table);
        }
    }
}

// The values of a record as the loaders keep them: finite values outside 0..1 held at the
// nearer end.
Bytes heldValues(const RecordLayout& layout, Bytes programs)
{
    // Walks whole program records only; a trailing partial record is left as it is. Each value
    // starts programNameSize bytes into its record and is read in host order.
    for (std::size_t at = 0; at + layout.programRecordSize() <= programs.size(); at += layout.programRecordSize()) {
        for (int i = 0; i < layout.parameterCount; ++i) {
            float v;
            std::memcpy(&v, programs.data() + at + programNameSize + 4 * std::size_t(i), 4);
            // NaN fails both comparisons and passes through unchanged.
            v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
            std::memcpy(programs.data() + at + programNameSize + 4 * std::size_t(i), &v, 4);
        }
    }
    return programs;
}

TEST(PresetFileRecord, EndianReversedCommandInvertsTheValueDecision)
{
    const auto& layout = cindermoteLayout;
    const Bytes table = makeTable(layout);
    const Bytes program = programOf(layout, table, 2);
    const Bytes preset = makePresetRecord(layout, program);
    // Stored little-endian, loaded reversed: every value byte-reversed, the name as it is.
    Bytes loaded(layout.programRecordSize());
    ASSERT_EQ(readPresetRecord(layout, preset, true, loaded), RecordResult::Loaded);
    const Bytes swapped = otherByteOrder(layout, preset);
    // Reversing finite values can give numbers outside 0..1, so the expectation applies the same
    // holding the reader does.
    EXPECT_EQ(loaded, heldValues(layout, Bytes(swapped.begin() + 5, swapped.end())));
    EXPECT_EQ(0, std::memcmp(loaded.data(), program.data(), programNameSize));
    // Stored big-endian, loaded reversed: the values as stored.
    const Bytes big = otherByteOrder(layout, preset);
    // The same destination is reused; the whole-record comparison shows the second load overwrote
    // everything the first left there.
    ASSERT_EQ(readPresetRecord(layout, big, true, loaded), RecordResult::Loaded);
    EXPECT_EQ(loaded, heldValues(layout, Bytes(big.begin() + 5, big.end())));

    const Bytes bank = makeBankRecord(layout, table);
    Bytes loadedTable(layout.tableSize());
    // A bank is reversed program by program in the same way, and every program of the table is
    // held into range.
    ASSERT_EQ(readBankRecord(layout, bank, true, loadedTable), RecordResult::Loaded);
    const Bytes swappedBank = otherByteOrder(layout, bank);
    EXPECT_EQ(loadedTable, heldValues(layout, Bytes(swappedBank.begin() + 5, swappedBank.end())));
}

// Finite values outside 0..1 in a file, a stored default or a memory load as the nearer end; a
// value of 1.0000001 from float rounding loads as 1.
TEST(PresetFileRecord, ValuesOutsideTheRangeAreHeldInside)
{
    const auto& layout = emberline2Layout;
    Bytes program = programOf(layout, makeTable(layout), 0);
    // The first five parameters get these values; the held row is what the reader must produce:
    // 100 and 1.0000001 become 1, -3 becomes 0, and -0.0 and 0.5 already lie inside. EXPECT_EQ
    // compares with ==, so -0.0 and 0.0 are not told apart.
    const float given[] = {100.0f, -3.0f, 1.0000001f, -0.0f, 0.5f};
    const float held[] = {1.0f, 0.0f, 1.0f, -0.0f, 0.5f};
    for (int i = 0; i < 5; ++i) std::memcpy(program.data() + programNameSize + 4 * i, &given[i], 4);
    // Both stored orders must give the same held values, so holding works on the value after the
    // byte order is settled.
    for (const bool bigEndian : {false, true}) {
        const Bytes preset = makePresetRecord(layout, program);
        Bytes loaded(layout.programRecordSize());
        ASSERT_EQ(readPresetRecord(layout, bigEndian ? otherByteOrder(layout, preset) : preset, false, loaded),
                  RecordResult::Loaded);
        for (int i = 0; i < 5; ++i) {
            float v;
            std::memcpy(&v, loaded.data() + programNameSize + 4 * i, 4);
            EXPECT_EQ(v, held[i]) << i;
        }
    }
}

TEST(PresetFileRecord, BytesPastTheRecordAreIgnored)
{
    const auto& layout = emberlineLayout;
    Bytes preset = makePresetRecord(layout, programOf(layout, makeTable(layout), 0));
    // Forty 0xFF bytes would read as NaN if taken as values, so a Loaded result shows the reader
    // stops at the record's own size.
    preset.insert(preset.end(), 40, 0xFF);
    Bytes loaded(layout.programRecordSize());
    EXPECT_EQ(readPresetRecord(layout, preset, false, loaded), RecordResult::Loaded);
}

// One malformed record: a label for the trace, its bytes, whether it is read as a bank, and the
// result the reader must give.
struct RejectionCase {
    const char* what;
    Bytes record;
    bool asBank;
    RecordResult expected;
};

TEST(PresetFileRecord, RejectedRecordsLeaveTheDestinationAlone)
{
    const auto& layout = emberline2Layout;
    const Bytes table = makeTable(layout);
    const Bytes preset = makePresetRecord(layout, programOf(layout, table, 3));
    const Bytes bank = makeBankRecord(layout, table);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Offset of a bank's last four bytes, the last value of its last program.
    const std::size_t lastValue = layout.bankRecordSize() - 4;
    // Both helpers take the record by value and return a changed copy, so the shared preset and
    // bank stay intact for later cases.
    auto with = [](Bytes record, std::size_t offset, float value) {
        putFloat(record, offset, value);
        return record;
    };
    auto withByte = [](Bytes record, std::size_t offset, std::uint8_t value) {
        record[offset] = value;
        return record;
    };
    // Any record shorter than its full size, even an empty one, gives Truncated, while a zeroed
    // record of full size fails on its ID. A bank is long enough to read as a preset, so it fails
    // on its marker. Offset 29 is the first value of a preset (five header bytes and a 24-byte
    // name, the same 5 + 24 used in the last case), 193 is the last four bytes of the 197-byte
    // record, and 5 + 24 + 4 * 5 is the sixth value of the bank's first program.
    const RejectionCase cases[] = {
        {"empty file", {}, false, RecordResult::Truncated},
        {"zeroed buffer", Bytes(197), false, RecordResult::ForeignProduct},
        {"zeroed bank buffer", Bytes(5765), true, RecordResult::ForeignProduct},
        {"one byte short", Bytes(preset.begin(), preset.end() - 1), false, RecordResult::Truncated},
        {"header only", Bytes(bank.begin(), bank.begin() + 5), true, RecordResult::Truncated},
        {"bank one byte short", Bytes(bank.begin(), bank.end() - 1), true, RecordResult::Truncated},
        {"other product's preset", makePresetRecord(emberlineLayout, programOf(layout, table, 3)), false,
         RecordResult::ForeignProduct},
        {"one ID byte changed", withByte(preset, 3, 0x52), false, RecordResult::ForeignProduct},
        {"bank offered as preset", bank, false, RecordResult::WrongMarker},
        {"preset offered as bank", Bytes(bank.begin(), bank.end()) /* marker fixed below */, true,
         RecordResult::WrongMarker},
        {"NaN in the first value", with(preset, 29, nan), false, RecordResult::BadValue},
        {"infinity in the last value", with(preset, 193, -inf), false, RecordResult::BadValue},
        {"NaN in the last program of a bank", with(bank, lastValue, nan), true, RecordResult::BadValue},
        {"infinity in a big-endian bank", otherByteOrder(layout, with(bank, 5 + 24 + 4 * 5, inf)), true,
         RecordResult::BadValue},
    };
    // Each case is copied, so the one record that needs its marker rewritten can change without
    // touching the const array.
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        // A real preset would be too short to read as a bank; a full bank carrying the preset
        // marker leaves the marker as the only thing wrong.
        if (std::string(c.what) == "preset offered as bank") c.record[4] = presetMarker;
        // Filling with 0xAB makes any partial write show up against the saved copy.
        Bytes destination(c.asBank ? layout.tableSize() : layout.programRecordSize(), 0xAB);
        const Bytes before = destination;
        const RecordResult result = c.asBank ? readBankRecord(layout, c.record, false, destination)
                                             : readPresetRecord(layout, c.record, false, destination);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(destination, before);
    }
}

TEST(PresetFileRecord, ReversedLoadThatWouldYieldNaNIsRejected)
{
    const auto& layout = cindermoteLayout;
    Bytes preset = makePresetRecord(layout, programOf(layout, makeTable(layout), 0));
    const std::uint8_t nanWhenReversed[4] = {0xFF, 0xFF, 0xC0, 0x00};  // finite as stored
    std::memcpy(preset.data() + 29, nanWhenReversed, 4);
    Bytes loaded(layout.programRecordSize());
    // The same stored bytes load without the flag and fail with it, so the NaN check runs on the
    // values after the byte order is applied.
    EXPECT_EQ(readPresetRecord(layout, preset, false, loaded), RecordResult::Loaded);
    EXPECT_EQ(readPresetRecord(layout, preset, true, loaded), RecordResult::BadValue);
}

TEST(PresetFileRecord, DestinationOfTheWrongSizeIsNotFilled)
{
    const auto& layout = cindermoteLayout;
    const Bytes preset = makePresetRecord(layout, programOf(layout, makeTable(layout), 0));
    // The destination must be exactly one program record or exactly one table; one byte short or
    // four bytes long both give WrongDestination instead of a partial or padded load.
    Bytes small(layout.programRecordSize() - 1);
    EXPECT_EQ(readPresetRecord(layout, preset, false, small), RecordResult::WrongDestination);
    Bytes table(layout.tableSize() + 4);
    EXPECT_EQ(readBankRecord(layout, makeBankRecord(layout, makeTable(layout)), false, table),
              RecordResult::WrongDestination);
}

}  // namespace
