/*
 * Tests the per-product registry store for preset records and recent file locations, plus the text
 * conversion used for stored strings. Fixture tests run under a ScopedRegistryRoot, so every key
 * they write lives in that scoped root. Records are built with the fixture helpers, stored with
 * storeRecord, fetched with readStoredRecord under a byte limit, and then parsed by readBankRecord
 * or readPresetRecord. Those parsers also check the product ID. Recent locations are stored as
 * UTF-16 strings, and the last two tests check fromStoredText and toStoredText on their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PresetRecordFixture.h"
#include "platform/Registry.h"
#include "platform/RegistryTestRoot.h"
#include "platform/RegistryText.h"
#include "presets/PresetDefaults.h"
#include "presets/PresetFileRecord.h"

using namespace velda::presets;
using namespace velda::test;
using velda::platform::RegistryKey;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct PresetDefaultsTest : ::testing::Test {
    velda::platform::ScopedRegistryRoot root;
    // The ASSERT in SetUp stops each test when the scoped root could not be made, so no test
    // writes to a real key.
    void SetUp() override { ASSERT_TRUE(root.active()); }
};

constexpr StoredRecord allRecords[] = {StoredRecord::DefaultBank, StoredRecord::DefaultPreset, StoredRecord::MemoA,
                                       StoredRecord::MemoB};

TEST_F(PresetDefaultsTest, NothingStoredWithoutAKey)
{
    // A product key that was never written yields an empty record for every value and empty
    // location strings, and deleteRecord reports false instead of succeeding on a missing value.
    for (auto which : allRecords) EXPECT_TRUE(readStoredRecord("Emberline20", which, 5765).empty());
    const RecentLocations locations = readRecentLocations("Emberline20");
    EXPECT_EQ(locations.folder, "");
    EXPECT_EQ(locations.bankFileName, "");
    EXPECT_EQ(locations.presetFileName, "");
    EXPECT_FALSE(deleteRecord("Emberline20", StoredRecord::DefaultBank));
}

TEST_F(PresetDefaultsTest, ValueNames)
{
    EXPECT_STREQ(storedRecordValueName(StoredRecord::DefaultBank), "DefaultBank");
    EXPECT_STREQ(storedRecordValueName(StoredRecord::DefaultPreset), "DefaultPreset");
    EXPECT_STREQ(storedRecordValueName(StoredRecord::MemoA), "MemoA");
    EXPECT_STREQ(storedRecordValueName(StoredRecord::MemoB), "MemoB");
}

TEST_F(PresetDefaultsTest, StoredBankLoadsInANewInstanceOfTheSameProductOnly)
{
    const auto& layout = emberline2Layout;
    const Bytes table = makeTable(layout, 5);
    ASSERT_TRUE(storeRecord("Emberline20", StoredRecord::DefaultBank, makeBankRecord(layout, table)));

    // The third argument is the largest value size accepted. Here it is exactly the layout's bank
    // record size.
    const Bytes stored = readStoredRecord("Emberline20", StoredRecord::DefaultBank, layout.bankRecordSize());
    Bytes loaded(layout.tableSize());
    ASSERT_EQ(readBankRecord(layout, stored, false, loaded), RecordResult::Loaded);
    EXPECT_EQ(loaded, table);
    // The key name selects the product, so the same record is not seen under another product's
    // key.
    EXPECT_TRUE(readStoredRecord("Emberline10", StoredRecord::DefaultBank, emberlineLayout.bankRecordSize()).empty());
    // Even under a key of its own, another product's record is refused by its ID.
    Bytes other(emberlineLayout.tableSize());
    EXPECT_NE(
        readBankRecord(emberlineLayout, readStoredRecord("Emberline20", StoredRecord::DefaultBank, 6485), false, other),
        RecordResult::Loaded);
}

TEST_F(PresetDefaultsTest, MemoriesAndDefaultPresetAreSeparateValues)
{
    const auto& layout = cindermoteLayout;
    const Bytes table = makeTable(layout);
    // Program i of the table goes into allRecords[i] as a preset record. The DefaultBank value
    // therefore holds program 0 here, in preset form.
    for (std::size_t i = 0; i < 4; ++i) {
        const Bytes program(table.begin() + std::ptrdiff_t(i * layout.programRecordSize()),
                            table.begin() + std::ptrdiff_t((i + 1) * layout.programRecordSize()));
        ASSERT_TRUE(storeRecord("Cindermote10", allRecords[i], makePresetRecord(layout, program)));
    }
    // Starting at 1, only the three preset values are read back, and each must hold its own
    // program rather than the last one written.
    for (std::size_t i = 1; i < 4; ++i) {
        Bytes program(layout.programRecordSize());
        ASSERT_EQ(readPresetRecord(layout, readStoredRecord("Cindermote10", allRecords[i], 117), false, program),
                  RecordResult::Loaded);
        EXPECT_EQ(program, Bytes(table.begin() + std::ptrdiff_t(i * layout.programRecordSize()),
                                 table.begin() + std::ptrdiff_t((i + 1) * layout.programRecordSize())));
    }
    // Deleting one value leaves the others under the same key untouched.
    EXPECT_TRUE(deleteRecord("Cindermote10", StoredRecord::DefaultPreset));
    EXPECT_TRUE(readStoredRecord("Cindermote10", StoredRecord::DefaultPreset, 117).empty());
    EXPECT_FALSE(readStoredRecord("Cindermote10", StoredRecord::MemoA, 117).empty());
}

TEST_F(PresetDefaultsTest, ValueLongerThanTheRecordIsNotRead)
{
    // A value of 198 bytes read with a limit of 197 comes back empty, not cut to 197.
    ASSERT_TRUE(storeRecord("Emberline20", StoredRecord::MemoB, Bytes(198, 0x21)));
    EXPECT_TRUE(readStoredRecord("Emberline20", StoredRecord::MemoB, 197).empty());
    // Overwriting with 100 bytes, which is within the limit, returns all 100 bytes.
    ASSERT_TRUE(storeRecord("Emberline20", StoredRecord::MemoB, Bytes(100, 0x21)));
    EXPECT_EQ(readStoredRecord("Emberline20", StoredRecord::MemoB, 197).size(), 100u);
}

TEST_F(PresetDefaultsTest, RecentLocationsRoundTripAsTerminatedStrings)
{
    // 1 + 254 + 1 = 256 characters, which is the longest folder that
    // OverlongLocationsAreCutOrIgnored shows is kept whole.
    const std::string longFolder = "/" + std::string(254, 'd') + "/";
    ASSERT_EQ(longFolder.size(), 256u);
    const RecentLocations written{longFolder, "Mastering.vdb", "Warm Bus.vdp"};
    ASSERT_TRUE(storeRecentLocations("Emberline10", written));
    const RecentLocations read = readRecentLocations("Emberline10");
    EXPECT_EQ(read.folder, written.folder);
    EXPECT_EQ(read.bankFileName, written.bankFileName);
    EXPECT_EQ(read.presetFileName, written.presetFileName);

    auto key = RegistryKey::openForQuery("Emberline10");
    ASSERT_TRUE(key);
    // The raw value is read, up to 1024 bytes, to check its stored form rather than the decoded
    // string.
    const auto stored = key->read("CurrPreset", 1024);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, velda::platform::RegistryType::String);
    const std::string name = "Warm Bus.vdp";
    // "Warm Bus.vdp" has 12 characters, giving 13 UTF-16 units with the terminator, so 26 bytes.
    // Each ASCII character is its low byte followed by a zero byte.
    ASSERT_EQ(stored->bytes.size(), (name.size() + 1) * 2);
    for (std::size_t i = 0; i < name.size(); ++i) {
        EXPECT_EQ(stored->bytes[2 * i], static_cast<std::uint8_t>(name[i]));
        EXPECT_EQ(stored->bytes[2 * i + 1], 0);
    }
    EXPECT_EQ(stored->bytes[2 * name.size()], 0);
}

TEST_F(PresetDefaultsTest, OverlongLocationsAreCutOrIgnored)
{
    // A 300-character folder is stored cut to 256 characters, while the short names are stored as
    // given.
    ASSERT_TRUE(storeRecentLocations("Emberline20", {std::string(300, 'f'), "b", "p"}));
    EXPECT_EQ(readRecentLocations("Emberline20").folder, std::string(256, 'f'));

    // A value beyond 257 units is not read at all.
    auto key = RegistryKey::createForWrite("Emberline20");
    ASSERT_TRUE(key);
    // A string of 300 units is past the read limit, so readRecentLocations yields an empty name
    // instead of a cut one.
    ASSERT_TRUE(key->writeString("CurrBank", std::u16string(300, u'x')));
    EXPECT_EQ(readRecentLocations("Emberline20").bankFileName, "");
    // An unterminated value ends where it ends.
    ASSERT_TRUE(key->writeBinary("CurrPreset", Bytes{'a', 0, 'b', 0, 'c'}));
    EXPECT_EQ(readRecentLocations("Emberline20").presetFileName, "ab");
}

TEST(RegistryText, EightBitTextComesBackUnchanged)
{
    // The set covers the empty string, plain ASCII, a single high byte, a two-byte UTF-8 sequence
    // and invalid sequences. Each one must survive the round trip byte for byte.
    const std::string texts[] = {"", "C:\\Users\\me\\Presets\\", "caf\xE9", "caf\xC3\xA9", "\xFF\xFE\x80 x"};
    for (const auto& text : texts)
        EXPECT_EQ(velda::platform::fromStoredText(velda::platform::toStoredText(text, 256), 256), text) << text;
}

TEST(RegistryText, CutsWholeCharactersOnly)
{
    using velda::platform::fromStoredText;
    using velda::platform::toStoredText;
    // The limit of toStoredText counts UTF-16 units, so ten a's become four units. The limit of
    // fromStoredText counts output bytes, so six units give three bytes.
    EXPECT_EQ(toStoredText(std::string(10, 'a'), 4), u"aaaa");
    EXPECT_EQ(fromStoredText(u"abcdef", 3), "abc");
    const std::u16string accented = toStoredText("\xC3\xA9\xC3\xA9", 256);
    ASSERT_FALSE(accented.empty());
    // However many bytes a character takes, a cut never leaves a part of one.
    const std::string whole = fromStoredText(accented, 256);
    // Every byte limit from 0 up to the full length is tried. The cut must fit the limit and be a
    // prefix of the whole string, and re-encoding it must give a prefix of the encoded text, which
    // holds only if no character is split.
    for (std::size_t limit = 0; limit <= whole.size(); ++limit) {
        const std::string cut = fromStoredText(accented, limit);
        EXPECT_LE(cut.size(), limit);
        EXPECT_EQ(whole.compare(0, cut.size(), cut), 0);
        EXPECT_EQ(toStoredText(cut, 256), accented.substr(0, toStoredText(cut, 256).size()));
    }
}

}  // namespace
