/*
 * Tests CPresetSystemEffect through TestProduct, a three-parameter effect with four factory
 * programs, driven both directly and through the AEffect dispatcher, with a FakeHost that counts
 * host calls. The effect keeps a table of program records, each a 24-byte name followed by one
 * float per parameter, and serializes it as a chunk: a 32-byte header followed by the records,
 * here 32 + 4 * (24 + 12) = 176 bytes. The fixture helpers copy out the chunk and the table, load
 * byte vectors through setChunk and patch header words or values by offset. Each test can then
 * compare the table before and after a load to see whether it was taken. Selecting a program or
 * loading a chunk applies values through setParameter, which TestProduct records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "presets/CPresetSystemEffect.h"
#include "shell/AEffEditor.h"
#include "support/FakeHost.h"

using namespace vst;
using velda::test::FakeHost;

namespace {

constexpr int kParams = 3;
constexpr int kPrograms = 4;
// Values such as 0.1 are not exact as floats, so the table checks compare against (float)
// conversions of these doubles.
constexpr double kValues[kPrograms][kParams] = {{0.0, 0.5, 1.0}, {0.25, 0.75, 0.125}, {0.1, 0.2, 0.3}, {0.9, 0.8, 0.7}};
// The names cover a short one, one of exactly 24 characters and one longer than 24, to exercise
// the fixed-size name field.
const velda::FactoryProgram kFactory[kPrograms] = {
    {"First", kValues[0]},
    {"Second", kValues[1]},
    {"Exactly twenty-four char", kValues[2]},
    {"A name longer than twenty-four characters", kValues[3]},
};

// Records each name passed to programNameChanged and counts how often loadDefaults runs.
class RecordingEditor : public AEffEditor {
public:
    using AEffEditor::AEffEditor;
    std::vector<std::string> names;
    int defaultsLoaded = 0;
    void programNameChanged(const char* name) override { names.push_back(name); }
    void loadDefaults() override { ++defaultsLoaded; }
};

class TestProduct : public CPresetSystemEffect {
public:
    explicit TestProduct(audioMasterCallback host) : CPresetSystemEffect(host, kParams, kPrograms, kFactory)
    {
        setUniqueID(fourCC('T', 'e', 's', 't'));
    }
    void processReplacing(float**, float**, VstInt32) override {}
    // Passes each value on to the base class, keeps the last value per index in applied (entries
    // never set stay -1) and counts the calls made while programLoading is set, so tests can tell
    // loads from plain edits.
    void setParameter(VstInt32 index, float value) override
    {
        CPresetSystemEffect::setParameter(index, value);
        if (index >= 0 && index < kParams) applied[index] = value;
        appliedWhileLoading += programLoading;
    }
    float applied[kParams] = {-1, -1, -1};
    int appliedWhileLoading = 0;
};

struct PresetSystemTest : ::testing::Test {
    FakeHost host;
    TestProduct effect{FakeHost::callback};

    // getChunk fills data with a buffer that a repeated call returns again (see ChunkLayout), so
    // the bytes are copied before the effect changes.
    std::vector<uint8_t> chunk()
    {
        void* data = nullptr;
        const VstInt32 size = effect.getChunk(&data, false);
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        return std::vector<uint8_t>(bytes, bytes + size);
    }
    // Copies all kPrograms records as one block starting at record 0, so the records must lie back
    // to back.
    std::vector<uint8_t> table()
    {
        return std::vector<uint8_t>(effect.programRecord(0),
                                    effect.programRecord(0) + effect.programRecordSize() * kPrograms);
    }
    VstInt32 load(std::vector<uint8_t> bytes) { return effect.setChunk(bytes.data(), (VstInt32)bytes.size(), false); }
    static void setWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t word)
    {
        std::memcpy(bytes.data() + offset, &word, 4);
    }
    static void setFloat(std::vector<uint8_t>& bytes, size_t offset, float value)
    {
        std::memcpy(bytes.data() + offset, &value, 4);
    }
    // Offset of a value in a chunk: the header, every earlier whole record, the 24-byte name, then
    // 4 bytes per earlier parameter; valueOffset(1, 2) = 32 + 36 + 24 + 8 = 100.
    size_t valueOffset(int program, int index) const
    {
        return 32 + effect.programRecordSize() * program + 24 + 4 * index;
    }
};

TEST_F(PresetSystemTest, FactoryProgramsFillTheTable)
{
    // The host is told of one program only, while the table behind it holds all four; programs are
    // chosen with selectProgram.
    EXPECT_EQ(effect.getAeffect()->numPrograms, 1);
    EXPECT_EQ(effect.getAeffect()->numParams, kParams);
    EXPECT_TRUE(effect.getAeffect()->flags & effFlagsProgramChunks);
    for (int p = 0; p < kPrograms; ++p)
        for (int i = 0; i < kParams; ++i) EXPECT_EQ(effect.programValues(p)[i], (float)kValues[p][i]);
    // A short name is padded with zero bytes to the full 24.
    EXPECT_EQ(std::string(effect.programName(0), 24), std::string("First") + std::string(19, '\0'));
    // A 24-character name has no terminator in the record; a longer one is cut.
    EXPECT_EQ(std::string(effect.programName(2), 24), "Exactly twenty-four char");
    EXPECT_EQ(std::string(effect.programName(3), 24), "A name longer than twent");
}

TEST_F(PresetSystemTest, ProgramNamesForTheHost)
{
    char text[64];
    std::memset(text, 'x', sizeof(text));
    ASSERT_TRUE(effect.getProgramNameIndexed(0, 3, text));
    EXPECT_STREQ(text, "A name longer than twent");

    std::memset(text, 'x', sizeof(text));
    EXPECT_FALSE(effect.getProgramNameIndexed(0, kPrograms, text));
    EXPECT_FALSE(effect.getProgramNameIndexed(0, -1, text));
    // A failed lookup leaves the caller's buffer untouched.
    EXPECT_EQ(text[0], 'x');

    // The dispatcher takes the program number from index; the 7 passed as value makes no
    // difference to the answer.
    EXPECT_EQ(effect.getAeffect()->dispatcher(effect.getAeffect(), effGetProgramNameIndexed, 1, 7, text, 0), 1);
    EXPECT_STREQ(text, "Second");
    EXPECT_EQ(effect.getAeffect()->dispatcher(effect.getAeffect(), effGetProgramNameIndexed, kPrograms, 0, text, 0), 0);
}

TEST_F(PresetSystemTest, RenamingTruncatesAndTellsTheEditor)
{
    auto* editor = new RecordingEditor(&effect);
    effect.setEditor(editor);
    host.clear();
    char longName[] = "Thirty characters long name!!";
    // setProgramName cuts the name to 24 characters and passes the result to the editor, without
    // asking the host to update its display.
    effect.setProgramName(longName);
    char text[64];
    effect.getProgramName(text);
    EXPECT_STREQ(text, "Thirty characters long n");
    ASSERT_EQ(editor->names.size(), 1u);
    EXPECT_EQ(editor->names[0], "Thirty characters long n");
    EXPECT_EQ(host.count(audioMasterUpdateDisplay), 0);

    effect.setCurrentProgramName("Short");
    effect.getProgramName(text);
    EXPECT_STREQ(text, "Short");
    EXPECT_EQ(std::string(effect.programName(0), 24), std::string("Short") + std::string(19, '\0'));
    effect.setCurrentProgramName(nullptr);
    // After the two setCurrentProgramName calls, one of them given null, the host has seen two
    // display updates, whereas setProgramName caused none.
    EXPECT_EQ(host.count(audioMasterUpdateDisplay), 2);
}

TEST_F(PresetSystemTest, EditorDefaultsOnlyWithAnEditor)
{
    // Without an editor the call must do nothing; only the call after setEditor reaches the
    // editor.
    effect.loadEditorDefaults();
    auto* editor = new RecordingEditor(&effect);
    effect.setEditor(editor);
    effect.loadEditorDefaults();
    EXPECT_EQ(editor->defaultsLoaded, 1);
}

TEST_F(PresetSystemTest, SelectProgramAppliesEveryValueOnce)
{
    host.clear();
    effect.selectProgram(1);
    EXPECT_EQ(effect.getCurrentProgramIndex(), 1);
    for (int i = 0; i < kParams; ++i) EXPECT_EQ(effect.applied[i], (float)kValues[1][i]);
    // Each of the three values is applied once, every time while programLoading is set, and the
    // flag is clear again afterwards.
    EXPECT_EQ(effect.appliedWhileLoading, kParams);
    EXPECT_FALSE(effect.isProgramLoading());
    EXPECT_EQ(host.count(audioMasterUpdateDisplay), 1);
    // getProgram still answers 0, the single program the host knows, while getCurrentProgramIndex
    // follows the table.
    EXPECT_EQ(effect.getProgram(), 0);

    // An edit of the current program goes into that program's record in the table.
    effect.setParameter(2, 0.625f);
    EXPECT_EQ(effect.programValues(1)[2], 0.625f);
    effect.setParameter(kParams, 0.5f);  // outside the table: ignored
    effect.setParameter(-1, 0.5f);
    // Out-of-range indices write nowhere, so other programs keep their factory values.
    EXPECT_EQ(effect.programValues(2)[0], (float)kValues[2][0]);
    EXPECT_EQ(effect.getParameter(0), -1.0f);
}

TEST_F(PresetSystemTest, ChunkLayout)
{
    void* first = nullptr;
    void* second = nullptr;
    const VstInt32 size = effect.getChunk(&first, false);
    // 32 + 4 * (24 + 4 * 3) = 176 bytes; the bank form and the preset form return the same buffer
    // and size.
    EXPECT_EQ(size, (VstInt32)(32 + kPrograms * (24 + 4 * kParams)));
    EXPECT_EQ(effect.getChunk(&second, true), size);
    EXPECT_EQ(first, second);
    const uint8_t* bytes = static_cast<const uint8_t*>(first);
    // The first header word is the bytes 0, 0, 0, 1 in this order, checked byte by byte; the id
    // follows at 4, the program count at 8, and bytes 16 to 31 are zero.
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 1);
    VstInt32 id, count;
    std::memcpy(&id, bytes + 4, 4);
    std::memcpy(&count, bytes + 8, 4);
    EXPECT_EQ(id, fourCC('T', 'e', 's', 't'));
    EXPECT_EQ(count, kPrograms);
    for (int i = 16; i < 32; ++i) EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(std::memcmp(bytes + 32, effect.programRecord(0), effect.programRecordSize() * kPrograms), 0);
}

TEST_F(PresetSystemTest, ChunkRoundTripRestoresState)
{
    effect.selectProgram(2);
    effect.setParameter(1, 0.333f);
    effect.setCurrentProgramName("Saved");
    const std::vector<uint8_t> saved = chunk();
    const std::vector<uint8_t> savedTable = table();

    effect.selectProgram(0);
    effect.setParameter(0, 0.9f);
    effect.setCurrentProgramName("Changed");
    host.clear();
    EXPECT_EQ(load(saved), 0);
    EXPECT_EQ(table(), savedTable);
    EXPECT_EQ(effect.getCurrentProgramIndex(), 2);
    EXPECT_EQ(effect.applied[1], 0.333f);
    EXPECT_EQ(host.count(audioMasterUpdateDisplay), 1);
}

TEST_F(PresetSystemTest, ByteReversedChunkLoadsTheSameState)
{
    effect.selectProgram(3);
    effect.setParameter(0, 0.0625f);
    std::vector<uint8_t> reversed = chunk();
    const std::vector<uint8_t> savedTable = table();
    // Reverses every 4-byte header word and every value but leaves the name bytes alone, and the
    // load must still produce the same state.
    for (size_t offset = 0; offset < 32; offset += 4) CPresetSystemEffect::byteSwap32(&reversed[offset]);
    for (int p = 0; p < kPrograms; ++p)
        for (int i = 0; i < kParams; ++i) CPresetSystemEffect::byteSwap32(&reversed[valueOffset(p, i)]);

    effect.selectProgram(0);
    effect.setParameter(0, 0.5f);
    EXPECT_EQ(load(reversed), 0);
    EXPECT_EQ(table(), savedTable);
    EXPECT_EQ(effect.getCurrentProgramIndex(), 3);
    EXPECT_EQ(effect.applied[0], 0.0625f);
}

TEST_F(PresetSystemTest, RejectedChunksChangeNothing)
{
    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>&, size_t firstValue);
        VstInt32 expected;
    };
    const Case cases[] = {
        {"foreign id", [](std::vector<uint8_t>& c, size_t) { setWord(c, 4, fourCC('O', 't', 'h', 'r')); }, -1},
        {"wrong format word", [](std::vector<uint8_t>& c, size_t) { setWord(c, 0, 0x02000000u); }, -1},
        {"format word of the other order", [](std::vector<uint8_t>& c, size_t) { setWord(c, 0, 1u); }, -1},
        {"wrong program count", [](std::vector<uint8_t>& c, size_t) { setWord(c, 8, kPrograms + 1); }, -1},
        {"NaN value",
         [](std::vector<uint8_t>& c, size_t v) { setFloat(c, v, std::numeric_limits<float>::quiet_NaN()); }, -1},
        {"infinite value",
         [](std::vector<uint8_t>& c, size_t v) { setFloat(c, v, -std::numeric_limits<float>::infinity()); }, -1},
    };
    std::vector<uint8_t> good = chunk();
    // The first name byte of each program becomes 'Z', so a chunk that was wrongly accepted would
    // show in the table.
    for (int p = 0; p < kPrograms; ++p) good[32 + effect.programRecordSize() * p] = 'Z';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        // The value cases hit the last value of the last program, at offset 172, the chunk's final
        // four bytes.
        c.damage(bad, valueOffset(kPrograms - 1, kParams - 1));
        const std::vector<uint8_t> before = table();
        host.clear();
        EXPECT_EQ(load(bad), c.expected);
        EXPECT_EQ(table(), before);
        EXPECT_EQ(host.count(audioMasterUpdateDisplay), 0);
    }
}

TEST_F(PresetSystemTest, ChunkOfWrongSizeOrMissingIsRefused)
{
    std::vector<uint8_t> good = chunk();
    const std::vector<uint8_t> before = table();
    // The changed name byte makes any accepted load visible in the table.
    good[32] = 'Z';
    // One byte short, four bytes over and a null pointer are each refused with -1.
    EXPECT_EQ(effect.setChunk(good.data(), (VstInt32)good.size() - 1, false), -1);
    EXPECT_EQ(effect.setChunk(good.data(), (VstInt32)good.size() + 4, false), -1);
    EXPECT_EQ(effect.setChunk(nullptr, (VstInt32)good.size(), false), -1);
    EXPECT_EQ(table(), before);
}

// The current program keeps its index and takes the values the chunk brought for it, so that the
// sound and the record a later save stores agree.
TEST_F(PresetSystemTest, ChunkWithCurrentIndexOutsideTheTableKeepsTheCurrentProgram)
{
    // 31, -1 and 4 all fall outside programs 0 to 3.
    for (const int32_t index : {31, -1, kPrograms}) {
        SCOPED_TRACE(index);
        effect.selectProgram(1);
        std::vector<uint8_t> bytes = chunk();
        bytes[32] = 'Q';
        setFloat(bytes, valueOffset(1, 2), 0.625f);
        setWord(bytes, 12, (uint32_t)index);
        host.clear();
        EXPECT_EQ(load(bytes), 0);
        EXPECT_EQ(effect.programName(0)[0], 'Q');
        EXPECT_EQ(effect.getCurrentProgramIndex(), 1);
        EXPECT_EQ(effect.programValues(1)[2], 0.625f);
        EXPECT_EQ(effect.applied[2], 0.625f);
        EXPECT_EQ(host.count(audioMasterUpdateDisplay), 1);
        effect.setChunk(chunk().data(), (VstInt32)effect.chunkSize(), false);
    }
}

// Finite values outside 0..1 are held at the nearer end on their way into the table, so the
// programs and what is applied agree; NaN and infinity are still refused (above).
TEST_F(PresetSystemTest, ChunkValuesOutsideTheRangeAreHeldInside)
{
    std::vector<uint8_t> bytes = chunk();
    // Current index 0 makes program 0 the program applied after the load.
    setWord(bytes, 12, 0);
    setFloat(bytes, valueOffset(0, 0), 100.0f);
    setFloat(bytes, valueOffset(0, 1), -3.0f);
    // A value just above 1.0 is held at 1.0 as well.
    setFloat(bytes, valueOffset(0, 2), 1.0000001f);
    setFloat(bytes, valueOffset(3, 1), 7.0f);
    EXPECT_EQ(load(bytes), 0);
    EXPECT_EQ(effect.programValues(0)[0], 1.0f);
    EXPECT_EQ(effect.programValues(0)[1], 0.0f);
    EXPECT_EQ(effect.programValues(0)[2], 1.0f);
    EXPECT_EQ(effect.programValues(3)[1], 1.0f);
    EXPECT_EQ(effect.applied[0], 1.0f);
    // setParameter holds values to the same range, so 42 is stored as 1.0 in the current program.
    effect.setParameter(1, 42.0f);
    EXPECT_EQ(effect.programValues(0)[1], 1.0f);
}

// A host handing a null pointer to an opcode that writes through one gets 0, not a crash.
TEST_F(PresetSystemTest, NullPointersFromTheHostAnswerZero)
{
    AEffect* record = effect.getAeffect();
    // Each of these opcodes writes through the pointer and must answer 0 when it is null;
    // effSetChunk answers -1 instead, as it does for any refused chunk.
    for (const VstInt32 opcode : {effGetChunk, effGetProgramName, effGetProgramNameIndexed, effSetProgramName})
        EXPECT_EQ(record->dispatcher(record, opcode, 0, 0, nullptr, 0), 0) << opcode;
    EXPECT_EQ(record->dispatcher(record, effSetChunk, 0, (VstIntPtr)effect.chunkSize(), nullptr, 0), -1);
}

TEST_F(PresetSystemTest, DispatcherRoutesChunksThroughTheRecord)
{
    AEffect* record = effect.getAeffect();
    void* data = nullptr;
    // Index 1 asks for the preset form, which ChunkLayout shows to be the same buffer as the bank
    // form.
    const VstIntPtr size = record->dispatcher(record, effGetChunk, 1, 0, &data, 0);
    ASSERT_NE(data, nullptr);
    std::vector<uint8_t> copy(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    EXPECT_EQ(record->dispatcher(record, effSetChunk, 0, size, copy.data(), 0), 0);
    // A size one byte short is refused through the dispatcher too, and effGetProgram answers 0, as
    // getProgram does.
    EXPECT_EQ(record->dispatcher(record, effSetChunk, 0, size - 1, copy.data(), 0), -1);
    EXPECT_EQ(record->dispatcher(record, effGetProgram, 0, 0, nullptr, 0), 0);
}

}  // namespace
