/*
 * Checks the base effect shell through the AEffect record a host sees: record defaults, fixed
 * dispatcher answers, pin properties, stored sample rate and block size, calls out to the host,
 * deletion on effClose and float2string formatting. Each fixture test makes a BareEffect on the
 * heap in SetUp and counts it in BareEffect::alive. TearDown sends effClose only while that count
 * is nonzero, so a test that closed the effect itself does not close it twice.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/AudioEffectX.h"
#include "support/FakeHost.h"

using namespace vst;
using velda::test::FakeHost;

namespace {

class BareEffect : public AudioEffectX {
public:
    explicit BareEffect(audioMasterCallback host) : AudioEffectX(host, 1, 4) {}
    void processReplacing(float**, float**, VstInt32) override {}
    static int alive;
    BareEffect(const BareEffect&) = delete;
    // The destructor lowers the count that SetUp raises, so alive drops to 0 only when the effect
    // was really deleted.
    ~BareEffect() override { --alive; }
};
int BareEffect::alive = 0;

struct AudioEffectTest : ::testing::Test {
    FakeHost host;
    BareEffect* effect = nullptr;
    AEffect* record = nullptr;
    void SetUp() override
    {
        effect = new BareEffect(FakeHost::callback);
        ++BareEffect::alive;
        record = effect->getAeffect();
    }
    void TearDown() override
    {
        // Closing through the dispatcher is what deletes the effect, so no separate delete
        // follows.
        if (BareEffect::alive) record->dispatcher(record, effClose, 0, 0, nullptr, 0);
    }
    VstIntPtr dispatch(VstInt32 op, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0)
    {
        return record->dispatcher(record, op, index, value, ptr, opt);
    }
};

TEST_F(AudioEffectTest, RecordDefaults)
{
    EXPECT_EQ(record->magic, fourCC('V', 's', 't', 'P'));
    EXPECT_EQ(record->uniqueID, fourCC('N', 'o', 'E', 'f'));
    EXPECT_EQ(record->flags, effFlagsCanReplacing);
    EXPECT_EQ(record->numInputs, 1);
    EXPECT_EQ(record->numOutputs, 2);
    EXPECT_EQ(record->ioRatio, 1.0f);
    EXPECT_EQ(record->version, 1);
    EXPECT_EQ(record->object, effect);
}

TEST_F(AudioEffectTest, FixedDispatcherAnswers)
{
    struct Case {
        VstInt32 opcode;
        VstIntPtr value;
        VstIntPtr expected;
    };
    // Each case sends one opcode with a value and expects a fixed answer; effSetProcessPrecision
    // answers 1 for value 1 and for value 0 alike.
    const Case cases[] = {
        {effIdentify, 0, fourCC('N', 'v', 'E', 'f')},
        {effGetVstVersion, 0, 2400},
        {effSetTotalSampleToProcess, 4096, 4096},
        {effSetProcessPrecision, 1, 1},
        {effSetProcessPrecision, 0, 1},
        {effCanBeAutomated, 0, 1},
        {effGetProgram, 0, 0},
        {effProcessEvents, 0, 0},
        {effString2Parameter, 0, 0},
        {effSetBypass, 1, 0},
        {effGetTailSize, 0, 0},
        {effEditGetRect, 0, 0},
        {effEditOpen, 0, 0},
        {effSetEditKnobMode, 2, 0},
        {effEditKeyDown, 0, 0},
        {9, 0, 0},
        {57, 0, 0},
    };
    // The index stays 0 for every case, and the streamed opcode names the case that failed.
    for (const auto& c : cases) EXPECT_EQ(dispatch(c.opcode, 0, c.value), c.expected) << "opcode " << c.opcode;
    char text[256] = "x";
    // effCanDo answers 0 both for a known capability name and for an arbitrary string.
    EXPECT_EQ(dispatch(effCanDo, 0, 0, (void*)"receiveVstMidiEvent"), 0);
    EXPECT_EQ(dispatch(effCanDo, 0, 0, text), 0);
}

TEST_F(AudioEffectTest, PinProperties)
{
    VstPinProperties pin{};
    EXPECT_EQ(dispatch(effGetInputProperties, 0, 0, &pin), 1);
    EXPECT_STREQ(pin.label, "My 1 In");
    // The input pin reports flags 3 and the output pin flags 1; asking for input index 2 answers
    // 0.
    EXPECT_EQ(pin.flags, 3);
    EXPECT_EQ(dispatch(effGetOutputProperties, 1, 0, &pin), 1);
    EXPECT_STREQ(pin.label, "My 2 Out");
    EXPECT_EQ(pin.flags, 1);
    EXPECT_EQ(dispatch(effGetInputProperties, 2, 0, &pin), 0);
}

TEST_F(AudioEffectTest, SpeakerArrangementQueryNullsBothPointers)
{
    VstSpeakerArrangement arrangement{};
    VstSpeakerArrangement* in = &arrangement;
    VstSpeakerArrangement* out = &arrangement;
    // The in-pointer travels in value and the out-pointer in ptr; both start pointing at a real
    // arrangement so the test sees the dispatcher set each to null.
    EXPECT_EQ(dispatch(effGetSpeakerArrangement, 0, (VstIntPtr)&in, &out), 0);
    EXPECT_EQ(in, nullptr);
    EXPECT_EQ(out, nullptr);
}

TEST_F(AudioEffectTest, SampleRateAndBlockSizeAreStored)
{
    // The sample rate arrives in opt and the block size in value.
    dispatch(effSetSampleRate, 0, 0, nullptr, 96000.0f);
    dispatch(effSetBlockSize, 0, 256);
    EXPECT_EQ(effect->getSampleRate(), 96000.0f);
    EXPECT_EQ(effect->getBlockSize(), 256);
}

TEST_F(AudioEffectTest, HostCallsPassOpcodes)
{
    host.blockSize = 333;
    EXPECT_EQ(effect->updateBlockSize(), 333);
    host.blockSize = 0;
    // A host answer of 0 leaves the result at the earlier 333 rather than taking 0.
    EXPECT_EQ(effect->updateBlockSize(), 333);
    host.secondInputConnected = false;
    EXPECT_FALSE(effect->isInputConnected(1));
    EXPECT_TRUE(effect->isOutputConnected(1));
    effect->setParameterAutomated(2, 0.25f);
    auto calls = host.calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().opcode, audioMasterAutomate);
    EXPECT_EQ(calls.back().index, 2);
    EXPECT_EQ(calls.back().opt, 0.25f);
    host.version = 0;
    // With the host reporting version 0, getMasterVersion answers 1.
    EXPECT_EQ(effect->getMasterVersion(), 1);
}

TEST_F(AudioEffectTest, CloseDeletesTheEffect)
{
    EXPECT_EQ(dispatch(effClose), 1);
    // alive reaching 0 also keeps TearDown from sending a second effClose.
    EXPECT_EQ(BareEffect::alive, 0);
}

TEST(Float2String, Examples)
{
    struct Case {
        float value;
        int maxLen;
        const char* expected;
    };
    // With maxLen 12 each number prints as 8 characters, so the decimals shrink as the integer
    // part grows: 123456.0 keeps one and 1234567. none; a smaller maxLen cuts the text, as in 3.00
    // and Hug.
    const Case cases[] = {
        {3.0f, 12, "3.000000"},      {0.5f, 12, "0.500000"},       {-12.25f, 12, "-12.2500"},
        {123456.0f, 12, "123456.0"}, {1e9f, 12, "Huge!"},          {-1e8f, 12, "Huge!"},
        {3.0f, 4, "3.00"},           {1234567.0f, 12, "1234567."}, {1e9f, 3, "Hug"},
    };
    for (const auto& c : cases) {
        char text[32];
        // Filling with 'x' makes a missing terminator fail STREQ instead of passing on leftover
        // zeros.
        std::memset(text, 'x', sizeof text);
        AudioEffect::float2string(c.value, text, c.maxLen);
        EXPECT_STREQ(text, c.expected) << c.value;
    }
}

}  // namespace
