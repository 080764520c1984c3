// The shared adapter layer against the VST 2.4 face of the same product.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "formats/common/HostedEffect.h"

using velda::formats::EffectHost;
using velda::formats::HostedEffect;

namespace {

// Stands in for the host and records, in call order, the index of each begin and end of an edit
// gesture.
struct RecordingHost : EffectHost {
    std::vector<int> begun, ended;
    void beginEdit(int index) override { begun.push_back(index); }
    void endEdit(int index) override { ended.push_back(index); }
};

}  // namespace

TEST(HostedEffect, PublishesTheHostVisibleParametersWithTheirSteps)
{
    RecordingHost host;
    auto fx = HostedEffect::create(host);
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->effectName(), "Velda Emberline2");
    // Each name must be non-empty and must have no blank at either end.
    ASSERT_EQ((int)fx->parameters().size(), 42);
    int switches = 0, stepped = 0;
    for (const auto& p : fx->parameters()) {
        EXPECT_FALSE(p.name.empty());
        EXPECT_NE(p.name.front(), ' ');
        EXPECT_NE(p.name.back(), ' ');
        switches += p.isSwitch;
        // A stepCount of 0 or 1 counts as continuous here.
        stepped += p.stepCount > 1;
    }
    EXPECT_GT(switches, 0);
    EXPECT_GT(stepped, 0);
    EXPECT_EQ(fx->programCount(), 30);
    EXPECT_FALSE(fx->programName(29).empty());
}

TEST(HostedEffect, DisplayForValueLeavesTheEffectAlone)
{
    RecordingHost host;
    auto fx = HostedEffect::create(host);
    ASSERT_TRUE(fx);
    const float before = fx->getParameter(0);
    const std::string shown = fx->parameterDisplay(0);
    // Asks for the display of the opposite end of the range, so the checks below would notice if
    // displayForValue wrote the value into the effect; the text itself is not checked.
    const std::string other = fx->displayForValue(0, before < 0.5f ? 1.0f : 0.0f);
    EXPECT_EQ(fx->getParameter(0), before);
    EXPECT_EQ(fx->parameterDisplay(0), shown);
    EXPECT_EQ(fx->displayForValue(0, before), shown);
    (void)other;
}

TEST(HostedEffect, StateAndProgramsRoundTrip)
{
    RecordingHost host;
    // Two instances share one host: b starts from its defaults and then takes a's state.
    auto a = HostedEffect::create(host);
    auto b = HostedEffect::create(host);
    ASSERT_TRUE(a && b);
    a->selectProgram(3);
    EXPECT_EQ(a->currentProgram(), 3);
    const std::vector<uint8_t> state = a->getState();
    ASSERT_FALSE(state.empty());
    EXPECT_TRUE(b->setState(state.data(), state.size()));
    EXPECT_EQ(b->getState(), state);
    // A three-byte state must be refused and must leave b's state byte-for-byte as it was.
    EXPECT_FALSE(b->setState(state.data(), 3));
    EXPECT_EQ(b->getState(), state);
}

TEST(HostedEffect, ProcessesWithTheReportedLatency)
{
    RecordingHost host;
    auto fx = HostedEffect::create(host);
    ASSERT_TRUE(fx);
    fx->setSampleRate(48000.0);
    fx->setBlockSize(256);
    fx->resume();
    // Latency is read after resume, once the sample rate and block size are set.
    const int latency = fx->latency();
    ASSERT_GT(latency, 0);
    std::vector<float> inL(4096, 0.0f), inR(4096, 0.0f), outL(4096), outR(4096);
    inL[0] = inR[0] = 0.5f;
    float* in[2] = {inL.data(), inR.data()};
    float* out[2] = {outL.data(), outR.data()};
    // An impulse at frame 0 goes through 4096 frames in a single call; only the left output is
    // checked, and only for being finite.
    fx->processFloat(in, out, 4096);
    for (int i = 0; i < 4096; ++i) ASSERT_TRUE(std::isfinite(outL[i]));
    fx->suspend();
}
