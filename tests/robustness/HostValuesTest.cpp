// What hosts really hand the products: values outside 0..1 by every way a value enters, the
// numbers a host derives from the parameter properties, null pointers, and low sample rates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/RegistryTestRoot.h"
#include "presets/PresetDefaults.h"
#include "presets/PresetFileRecord.h"
#include "tests/robustness/ProductSet.h"

namespace velda::robustness {
namespace {

using namespace vst;

class HostValues : public ::testing::TestWithParam<Product> {
protected:
    platform::ScopedRegistryRoot store;

    std::unique_ptr<CPresetSystemEffect> make(float rate = 44100.0f)
    {
        auto effect = makeProduct(GetParam(), quietHost);
        effect->setSampleRate(rate);
        effect->resume();
        return effect;
    }

    static VstIntPtr dispatch(CPresetSystemEffect& effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                              void* ptr = nullptr, float opt = 0.0f)
    {
        AEffect* record = effect.getAeffect();
        return record->dispatcher(record, opcode, index, value, ptr, opt);
    }

    static int indexNamed(CPresetSystemEffect& effect, const char* name)
    {
        for (int i = 0; i < effect.getAeffect()->numParams; ++i) {
            char text[256] = "";
            dispatch(effect, effGetParamName, i, 0, text);
            std::string trimmed(text);
            trimmed.erase(0, trimmed.find_first_not_of(' '));
            trimmed.erase(trimmed.find_last_not_of(' ') + 1);
            if (trimmed == name) return i;
        }
        return -1;
    }

    static std::string display(CPresetSystemEffect& effect, int index)
    {
        char text[256] = "";
        dispatch(effect, effGetParamDisplay, index, 0, text);
        std::string trimmed(text);
        trimmed.erase(0, trimmed.find_first_not_of(' '));
        trimmed.erase(trimmed.find_last_not_of(' ') + 1);
        return trimmed;
    }

    // A 220 Hz sine at half scale through both channels, 32-bit.
    static std::vector<float> render(CPresetSystemEffect& effect, float rate, int frames)
    {
        std::vector<float> left(frames), right(frames), outLeft(frames), outRight(frames);
        for (int i = 0; i < frames; ++i)
            left[i] = right[i] = 0.5f * (float)std::sin(2.0 * 3.14159265358979323846 * 220.0 * i / rate);
        for (int at = 0; at < frames; at += 512) {
            const int n = std::min(512, frames - at);
            float* in[2] = {left.data() + at, right.data() + at};
            float* out[2] = {outLeft.data() + at, outRight.data() + at};
            effect.processReplacing(in, out, n);
        }
        return outLeft;
    }

    static presets::RecordLayout layoutOf(CPresetSystemEffect& effect)
    {
        return {effect.getAeffect()->uniqueID, effect.programParamCount(), effect.programCount()};
    }

    static const char* storeKey()
    {
        static const char* const keys[] = {"Emberline20", "Emberline10", "Cindermote10"};
        return keys[(int)GetParam()];
    }
};

// Every host-visible index: a finite value outside 0..1 is held at the nearer end, both in what
// the product reports and in the program record; 1.0000001 from float rounding loads as 1.
TEST_P(HostValues, SetParameterHoldsValuesInsideTheRange)
{
    auto effect = make();
    auto reference = make();
    const int count = effect->getAeffect()->numParams;
    for (const auto& [given, held] : {std::pair{100.0f, 1.0f}, {-7.5f, 0.0f}, {1.0000001f, 1.0f}, {-1e-7f, 0.0f}}) {
        for (int i = 0; i < count; ++i) {
            effect->getAeffect()->setParameter(effect->getAeffect(), i, given);
            reference->getAeffect()->setParameter(reference->getAeffect(), i, held);
            const float v = effect->getAeffect()->getParameter(effect->getAeffect(), i);
            EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << "index " << i << " value " << given << " reads " << v;
            EXPECT_EQ(v, reference->getAeffect()->getParameter(reference->getAeffect(), i)) << i << " " << given;
            const float stored = effect->programValues(effect->getCurrentProgramIndex())[i];
            EXPECT_TRUE(stored >= 0.0f && stored <= 1.0f) << "index " << i << " stores " << stored;
        }
        EXPECT_EQ(render(*effect, 44100.0f, 4096), render(*reference, 44100.0f, 4096)) << given;
    }
}

// Output 100 inside program 0 of a chunk sounds exactly as Output 1.0 does, and a later save
// stores 1.0.
TEST_P(HostValues, ChunkValuesOutsideTheRangeSoundAsTheNearerEnd)
{
    auto effect = make();
    auto reference = make();
    const int output = indexNamed(*effect, "Output");
    ASSERT_GE(output, 0);
    void* data = nullptr;
    const VstIntPtr size = dispatch(*effect, effGetChunk, 0, 0, &data);
    std::vector<uint8_t> chunk(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    std::vector<uint8_t> held = chunk;
    const size_t at = 32 + effect->programRecordSize() * 0 + 24 + 4 * (size_t)output;
    const float far = 100.0f, one = 1.0f;
    std::memcpy(chunk.data() + at, &far, 4);
    std::memcpy(held.data() + at, &one, 4);
    ASSERT_EQ(dispatch(*effect, effSetChunk, 0, size, chunk.data()), 0);
    ASSERT_EQ(dispatch(*reference, effSetChunk, 0, size, held.data()), 0);
    const std::vector<float> out = render(*effect, 44100.0f, 8192);
    EXPECT_EQ(out, render(*reference, 44100.0f, 8192));
    for (float s : out) ASSERT_TRUE(std::isfinite(s) && std::abs(s) < 16.0f) << s;
    EXPECT_EQ(effect->programValues(0)[output], 1.0f);
}

// A default preset stored with a value far above 1 (a damaged store) gives every new instance
// the nearer end, as the preset and bank files and the A/B memories do through the same records.
TEST_P(HostValues, StoredDefaultPresetOutsideTheRangeIsHeldInside)
{
    std::vector<float> outputs[2];
    for (int pass = 0; pass < 2; ++pass) {
        {
            auto probe = make();
            const presets::RecordLayout layout = layoutOf(*probe);
            const int output = indexNamed(*probe, "Output");
            ASSERT_GE(output, 0);
            std::vector<uint8_t> program(probe->programRecord(0), probe->programRecord(0) + layout.programRecordSize());
            const float v = pass == 0 ? 100.0f : 1.0f;
            std::memcpy(program.data() + 24 + 4 * (size_t)output, &v, 4);
            ASSERT_TRUE(presets::storeRecord(storeKey(), presets::StoredRecord::DefaultPreset,
                                             presets::makePresetRecord(layout, program)));
        }
        auto effect = make();
        const int output = indexNamed(*effect, "Output");
        EXPECT_EQ(effect->programValues(0)[output], 1.0f);
        outputs[pass] = render(*effect, 44100.0f, 4096);
    }
    EXPECT_EQ(outputs[0], outputs[1]);
}

// A host that takes the parameter properties as the range and steps of the values it sends
// (lower and upper from the integer range when one is given, else 0 and 1; its steps from the
// integer or float step) lands every step on the matching choice.
TEST_P(HostValues, EveryStepAHostDerivesFromThePropertiesLandsOnItsChoice)
{
    struct Stepped {
        const char* name;
        std::vector<std::string> choices;
    };
    const std::vector<Stepped> stepped = {
        {"Meters", {"Pre", "GainRed", "Post"}},
        {"FineTune", {"13", "25", "50", "100"}},
    };
    auto effect = make();
    for (const Stepped& s : stepped) {
        const int index = indexNamed(*effect, s.name);
        if (index < 0) continue;  // Cindermote has no FineTune
        SCOPED_TRACE(s.name);
        VstParameterProperties p{};
        ASSERT_EQ(dispatch(*effect, effGetParameterProperties, index, 0, &p), 1);
        float lower = 0.0f, upper = 1.0f, step = 0.0f;
        if (p.flags & kVstParameterUsesIntegerMinMax) {
            lower = (float)p.minInteger;
            upper = (float)p.maxInteger;
        }
        if (p.flags & kVstParameterUsesIntStep)
            step = (float)p.stepInteger;
        else if (p.flags & kVstParameterUsesFloatStep)
            step = p.stepFloat;
        ASSERT_GT(step, 0.0f) << "a stepped choice tells the host its step";
        std::vector<std::string> seen;
        for (int k = 0; lower + (float)k * step <= upper + 1e-6f; ++k) {
            effect->getAeffect()->setParameter(effect->getAeffect(), index, lower + (float)k * step);
            seen.push_back(display(*effect, index));
        }
        EXPECT_EQ(seen, s.choices);
    }
}

// Every opcode that writes through or reads a host pointer answers 0 (or -1) for a null one.
TEST_P(HostValues, NullPointersForEveryPointerOpcodeAnswerSafely)
{
    auto effect = make();
    const VstInt32 opcodes[] = {effSetProgramName,
                                effGetProgramName,
                                effGetParamLabel,
                                effGetParamDisplay,
                                effGetParamName,
                                effEditGetRect,
                                effGetChunk,
                                effSetChunk,
                                effGetProgramNameIndexed,
                                effGetInputProperties,
                                effGetOutputProperties,
                                effSetSpeakerArrangement,
                                effGetEffectName,
                                effGetVendorString,
                                effGetProductString,
                                effCanDo,
                                effGetParameterProperties,
                                effGetSpeakerArrangement,
                                effVendorSpecific,
                                effGetMidiKeyName,
                                effString2Parameter};
    for (const VstInt32 opcode : opcodes) {
        for (const VstInt32 index : {0, 1, 5}) {
            const VstIntPtr answer = dispatch(*effect, opcode, index, 0, nullptr);
            EXPECT_TRUE(answer == 0 || answer == -1) << "opcode " << opcode << " index " << index << ": " << answer;
        }
    }
    EXPECT_EQ(dispatch(*effect, effSetChunk, 0, (VstIntPtr)effect->chunkSize(), nullptr), -1);
}

// At 22050 Hz every factory program takes a continuous sine without the safety net silencing
// work blocks: no run of exact zeros once the latency has passed.
TEST_P(HostValues, EveryFactoryProgramAt22050HzKeepsAContinuousSignal)
{
    for (const float rate : {22050.0f, 22000.0f}) {
        auto effect = make(rate);
        for (int program = 0; program < effect->programCount(); ++program) {
            effect->suspend();
            effect->selectProgram(program);
            if (effect->getAeffect()->getParameter(effect->getAeffect(), 0) < 0.5f) continue;  // bypassed
            effect->resume();
            const int latency = effect->getAeffect()->initialDelay;
            const std::vector<float> out = render(*effect, rate, 16384);
            int run = 0, longest = 0;
            for (size_t i = (size_t)latency + 2048; i < out.size(); ++i) {
                run = out[i] == 0.0f ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            EXPECT_LT(longest, 2) << "rate " << rate << " program " << program;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllProducts, HostValues,
                         ::testing::Values(Product::Emberline2, Product::Emberline, Product::Cindermote),
                         [](const auto& info) { return std::string(productName(info.param)); });

}  // namespace
}  // namespace velda::robustness
