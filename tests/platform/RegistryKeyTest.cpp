/*
 * Tests RegistryKey, a store of named values under named keys, against the root held by each
 * fixture's ScopedRegistryRoot, which must be active. Keys are created with createForWrite and
 * opened with openForQuery. Values are written as binary or UTF-16 strings and read back with a
 * largest accepted size; a missing, oversize or damaged value reads as absent. Where valueFilePath
 * exposes the file behind a value, tests reach into that file to check timestamps, damage, links
 * and temporary files, and they skip where it does not. The thread and fork tests check that
 * readers only see whole values and that writers remove leftovers of dead writers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/Registry.h"
#include "platform/RegistryTestRoot.h"

using namespace velda::platform;

namespace {

// Every test gets its own ScopedRegistryRoot member, and SetUp aborts the test when that root is
// not active, so no test body runs without it.
struct RegistryKeyTest : ::testing::Test {
    ScopedRegistryRoot root;
    void SetUp() override { ASSERT_TRUE(root.active()); }

    // Builds a byte vector from small int literals; the cast keeps only the low 8 bits of each
    // int, so bytes({int(i)}) for i = 3 gives {0x03}.
    static std::vector<std::uint8_t> bytes(std::initializer_list<int> list)
    {
        std::vector<std::uint8_t> out;
        for (int b : list) out.push_back(static_cast<std::uint8_t>(b));
        return out;
    }
};

// A key no test has created leaves openForQuery nothing to open, so its result is empty.
TEST_F(RegistryKeyTest, MissingKeyCannotBeOpenedForQuery) { EXPECT_FALSE(RegistryKey::openForQuery("Emberline20")); }

TEST_F(RegistryKeyTest, ValuesSurviveIntoANewlyOpenedKey)
{
    const auto record = bytes({0x6C, 0x45, 0x51, 0x51, 0x21, 0x00, 0xFF});
    {
        // The write handle lives only in this block, so the reads below go through a separately
        // opened key and show what the store kept rather than what one handle holds.
        auto key = RegistryKey::createForWrite("Emberline20");
        ASSERT_TRUE(key);
        EXPECT_TRUE(key->writeBinary("DefaultPreset", record));
        EXPECT_TRUE(key->writeString("CurrDir", u"C:\\Presets\\\u00e9"));
        // An empty binary value is allowed and must read back as present with zero bytes, not as
        // missing.
        EXPECT_TRUE(key->writeBinary("Empty", {}));
    }
    auto key = RegistryKey::openForQuery("Emberline20");
    ASSERT_TRUE(key);
    // The second argument is the largest size the caller accepts; 197 and 514 are well above the
    // 7-byte and 26-byte values here.
    auto preset = key->read("DefaultPreset", 197);
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->type, RegistryType::Binary);
    EXPECT_EQ(preset->bytes, record);

    auto folder = key->read("CurrDir", 514);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->type, RegistryType::String);
    const std::u16string expected = u"C:\\Presets\\\u00e9";
    ASSERT_EQ(folder->bytes.size(), (expected.size() + 1) * 2);
    for (std::size_t i = 0; i <= expected.size(); ++i) {
        const char16_t unit = i < expected.size() ? expected[i] : u'\0';
        EXPECT_EQ(folder->bytes[2 * i], unit & 0xFF);
        EXPECT_EQ(folder->bytes[2 * i + 1], unit >> 8);
    }
    // A limit of 0 still admits the empty value, since its size does not exceed it.
    auto empty = key->read("Empty", 0);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->bytes.empty());
    // A name that was never written reads as absent even with room to spare.
    EXPECT_FALSE(key->read("Missing", 100));
}

TEST_F(RegistryKeyTest, ValueLongerThanTheBufferIsNotRead)
{
    auto key = RegistryKey::createForWrite("Cindermote10");
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->writeBinary("v", bytes({1, 2, 3, 4, 5})));
    // With a five-byte value, a limit of 4 refuses the read outright rather than returning a
    // shortened value, 5 fits exactly, and SIZE_MAX must work as a plain upper bound.
    EXPECT_FALSE(key->read("v", 4));
    EXPECT_TRUE(key->read("v", 5));
    EXPECT_TRUE(key->read("v", SIZE_MAX));
}

TEST_F(RegistryKeyTest, OverwriteAndDelete)
{
    auto key = RegistryKey::createForWrite("Emberline10");
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->writeBinary("MemoA", bytes({1, 2, 3, 4, 5, 6})));
    ASSERT_TRUE(key->writeBinary("memoa", bytes({9})));  // names ignore case, as in the registry
    auto value = key->read("MemoA", 16);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->bytes, bytes({9}));
    // The first delete succeeds, after which the value reads as absent and a second delete of the
    // same name reports false.
    EXPECT_TRUE(key->deleteValue("MemoA"));
    EXPECT_FALSE(key->read("MemoA", 16));
    EXPECT_FALSE(key->deleteValue("MemoA"));
}

// Hosts close instances by the dozen and each close stores the preferences again: a value
// that is already stored is not written (and flushed) once more.
TEST_F(RegistryKeyTest, RewritingTheStoredValueLeavesTheFileAlone)
{
    // valueFilePath yields a path only when the store keeps values in files; without one there is
    // no file to age, so the test skips.
    const auto path = root.valueFilePath("Cindermote", "MeterSource");
    if (!path) GTEST_SKIP() << "the store is the registry";
    auto key = RegistryKey::createForWrite("Cindermote");
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->writeBinary("MeterSource", bytes({1, 2, 3})));
    // An hour old: a rewritten (replaced) file would carry the present time.
    const auto aged = std::filesystem::last_write_time(*path) - std::chrono::hours(1);
    std::filesystem::last_write_time(*path, aged);
    // Rewriting identical bytes must leave the aged timestamp exactly as set, while changing one
    // byte must produce a file with a new timestamp.
    ASSERT_TRUE(key->writeBinary("MeterSource", bytes({1, 2, 3})));
    EXPECT_EQ(std::filesystem::last_write_time(*path), aged);
    ASSERT_TRUE(key->writeBinary("MeterSource", bytes({1, 2, 4})));
    EXPECT_NE(std::filesystem::last_write_time(*path), aged);
    auto value = key->read("MeterSource", 16);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->bytes, bytes({1, 2, 4}));
}

TEST_F(RegistryKeyTest, KeysAndAwkwardValueNamesStayApart)
{
    // The names include an empty name, dot-dot, a path that climbs into the sibling key
    // Emberline10, both slash kinds, a percent-escaped slash and a 300-character name; each must
    // stay a separate value of Emberline20.
    const std::string names[] = {"", "..", "../Emberline10/MemoA", "a/b", "a\\b", "a%2Fb", std::string(300, 'x')};
    {
        auto key = RegistryKey::createForWrite("Emberline20");
        ASSERT_TRUE(key);
        for (std::size_t i = 0; i < std::size(names); ++i)
            ASSERT_TRUE(key->writeBinary(names[i], bytes({int(i)}))) << names[i];
        // Emberline10 must exist for openForQuery below, and it must not receive MemoA even though
        // one name above spells a path into it.
        ASSERT_TRUE(RegistryKey::createForWrite("Emberline10"));
    }
    auto key = RegistryKey::openForQuery("Emberline20");
    ASSERT_TRUE(key);
    for (std::size_t i = 0; i < std::size(names); ++i) {
        auto value = key->read(names[i], 4);
        ASSERT_TRUE(value) << names[i];
        EXPECT_EQ(value->bytes, bytes({int(i)})) << names[i];
    }
    auto other = RegistryKey::openForQuery("Emberline10");
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->read("MemoA", 4));
}

TEST_F(RegistryKeyTest, DamagedOrForeignValueFileReadsAsAbsent)
{
    const auto path = root.valueFilePath("Emberline20", "vureference");
    if (!path) GTEST_SKIP() << "the store is the system registry here";
    auto key = RegistryKey::createForWrite("Emberline20");
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->writeBinary("vureference", bytes({0, 0, 0, 0x3F})));
    // The fresh value reads back before the file is touched, so the failures below come from the
    // damage alone.
    ASSERT_TRUE(key->read("vureference", 4));

    std::fstream file(*path, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(file);
    file.seekp(17);
    file.put('\x40');  // one byte of the value
    file.close();
    // Changing that single byte is enough for read to refuse the file rather than return altered
    // bytes.
    EXPECT_FALSE(key->read("vureference", 4));

    // A file replaced by plain text reads as absent as well.
    std::ofstream(*path, std::ios::binary | std::ios::trunc) << "plain text";
    EXPECT_FALSE(key->read("vureference", 4));

    // Neither a folder nor a link in a value's place is followed.
    ASSERT_TRUE(key->writeBinary("knobmode", bytes({0, 0, 0x80, 0x3F})));
    const auto linkPath = root.valueFilePath("Emberline20", "ppmreturn");
    // The link points at a valid value file, so a read that followed it would succeed and fail the
    // check.
    std::filesystem::create_symlink(*root.valueFilePath("Emberline20", "knobmode"), *linkPath);
    EXPECT_FALSE(key->read("ppmreturn", 4));
    std::filesystem::create_directory(*root.valueFilePath("Emberline20", "overcounter"));
    EXPECT_FALSE(key->read("overcounter", 4));
}

TEST_F(RegistryKeyTest, ConcurrentWritersNeverLeaveATornValue)
{
    // Each writer stores its own pattern; every read must see one whole pattern.
    constexpr std::size_t size = 4096;
    constexpr int rounds = 150;
    // Each call builds a new 4096-byte vector of one fill byte; the writers store it and the
    // reader compares against it.
    auto pattern = [](std::uint8_t fill) { return std::vector<std::uint8_t>(size, fill); };
    ASSERT_TRUE(RegistryKey::createForWrite("Emberline20"));
    std::vector<std::thread> writers;
    for (std::uint8_t fill : {0x11, 0x22}) {
        // Each of the two writers opens a new handle every round, so separate handles on different
        // threads race on the same stored value.
        writers.emplace_back([fill, &pattern] {
            for (int i = 0; i < rounds; ++i) {
                auto key = RegistryKey::createForWrite("Emberline20");
                if (key) key->writeBinary("DefaultBank", pattern(fill));
            }
        });
    }
    int seen = 0;
    // The reader runs while the writers do; a read may find no value yet, which is why a miss is
    // allowed and seen is never checked, but any hit must be exactly one whole pattern.
    for (int i = 0; i < rounds; ++i) {
        auto key = RegistryKey::openForQuery("Emberline20");
        ASSERT_TRUE(key);
        if (auto value = key->read("DefaultBank", size)) {
            ++seen;
            ASSERT_EQ(value->bytes.size(), size);
            EXPECT_TRUE(value->bytes == pattern(0x11) || value->bytes == pattern(0x22));
        }
    }
    for (auto& writer : writers) writer.join();
    auto key = RegistryKey::openForQuery("Emberline20");
    ASSERT_TRUE(key);
    // Once both writers have finished, the value must be present.
    EXPECT_TRUE(key->read("DefaultBank", size));
    (void)seen;
}

#ifndef _WIN32
// Writers killed in the middle of a write leave their temporary files; the next writer of the key
// removes those of dead processes and keeps a live writer's.
TEST_F(RegistryKeyTest, LeftoversOfKilledWritersAreRemoved)
{
    const auto path = root.valueFilePath("Emberline20", "DefaultBank");
    ASSERT_TRUE(path);
    const std::filesystem::path folder = std::filesystem::path(*path).parent_path();
    ASSERT_TRUE(RegistryKey::createForWrite("Emberline20"));
    // Counts the files in the key's folder whose names contain .tmp., the mark of an unfinished
    // write's temporary file.
    auto leftovers = [&] {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            n += entry.path().filename().string().find(".tmp.") != std::string::npos;
        return n;
    };
    // Each of 25 children writes a 64 KiB value in an endless loop, the value name chosen by
    // whether the child number is odd, and is killed after 5 to 11 ms (5 + kill % 7), so some
    // kills land in the middle of a write.
    for (int kill = 0; kill < 25; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::vector<std::uint8_t> bank(65536, std::uint8_t(kill));
            for (;;) {
                auto key = RegistryKey::createForWrite("Emberline20");
                if (key) key->writeBinary(kill % 2 ? "DefaultBank" : "DefaultPreset", bank);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + kill % 7));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    // One certain leftover of a dead writer (the last child's number) and one of this live process.
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    // The fabricated name is the lowercased value name, .value.tmp., a process number and a
    // counter; only the process number separates it from the live file below.
    std::ofstream(folder / ("defaultbank.value.tmp." + std::to_string(dead) + ".0")) << "partial";
    const std::filesystem::path live = folder / ("memoa.value.tmp." + std::to_string(::getpid()) + ".999");
    std::ofstream(live) << "in flight";
    ASSERT_GE(leftovers(), 2);

    // Creating the key for writing is what runs the cleanup; no value is written before the count
    // is checked.
    auto key = RegistryKey::createForWrite("Emberline20");
    ASSERT_TRUE(key);
    EXPECT_EQ(leftovers(), 1) << "only the live writer's file stays";
    EXPECT_TRUE(std::filesystem::exists(live));
    // The live file is removed by hand before the final write shows that the key still stores and
    // reads values.
    std::filesystem::remove(live);
    EXPECT_TRUE(key->writeBinary("DefaultBank", bytes({7})));
    EXPECT_EQ(key->read("DefaultBank", 16)->bytes, bytes({7}));
}
#endif

}  // namespace
