/*
 * Checks the engine's level meters and over flags through an EngineRig. Each test builds a rig at
 * a sample rate, selects a kernel and sets meter values. It then either turns metersActive on or
 * leaves it off, and feeds the same signal to both channels in one process call. Finally it reads
 * the atomic meter and flag fields. Expected values come from the input itself, such as the run
 * length of over samples or the rectified average of a sine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/dsp/EngineFixture.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}

using namespace velda;
using velda::test::EngineRig;
using velda::test::kKernels;

namespace {

// Passes x as both the left and the right input in a single process call and throws the outputs
// away; only the meters and flags are read afterwards.
void feed(EngineRig& rig, const std::vector<double>& x)
{
    std::vector<double> ol(x.size()), orr(x.size());
    rig.engine.process(x.data(), x.data(), ol.data(), orr.data(), static_cast<int>(x.size()));
}

// Returns zeros with count samples of 1.01 starting at index 10, so length must be at least 10 +
// count.
std::vector<double> fullScaleRun(int count, int length)
{
    std::vector<double> x(length, 0.0);
    for (int i = 10; i < 10 + count; ++i) x[i] = 1.01;
    return x;
}

}  // namespace

TEST(OverFlags, LightAfterExactlyOverCountFullScaleSamples)
{
    // Each over count is tried with one sample too few and with exactly enough; overCount 1 minus
    // one gives an empty run, which is skipped.
    for (int overCount : {1, 3, 6, 10}) {
        for (int count : {overCount - 1, overCount}) {
            if (count == 0) continue;
            EngineRig rig(44100.0);
            rig.select(kKernels[0]);
            rig.values.meterSource = 0;  // Pre: the counter sees the input
            rig.values.overCount = overCount;
            rig.engine.metersActive = true;
            feed(rig, fullScaleRun(count, 100));
            // The flag is 1 only once the run reaches overCount, e.g. overCount 3: a run of 2
            // leaves 0.0, a run of 3 gives 1.0.
            EXPECT_EQ(rig.engine.overFlagLeft.load(), count >= overCount ? 1.0f : 0.0f) << overCount << " " << count;
            EXPECT_EQ(rig.engine.overFlagRight.load(), count >= overCount ? 1.0f : 0.0f);
            rig.engine.clearOverFlags();
            EXPECT_EQ(rig.engine.overFlagLeft.load(), 0.0f);
        }
    }
}

// metersActive stays false here, so a 50-sample over run moves neither the flag nor the level.
TEST(OverFlags, StandStillWhileTheEditorIsClosed)
{
    EngineRig rig(44100.0);
    rig.select(kKernels[0]);
    rig.values.meterSource = 0;
    feed(rig, fullScaleRun(50, 200));
    EXPECT_EQ(rig.engine.overFlagLeft.load(), 0.0f);
    EXPECT_EQ(rig.engine.meterLeft.load(), 0.0f);
}

TEST(OverFlags, CounterSurvivesWorkBlocksWithinOneCall)
{
    // A run of full-scale samples across a work-block boundary counts as one run (the
    // kernels see the input 64 samples late, behind the plain delay).
    EngineRig rig(44100.0);
    rig.select(kKernels[0]);
    rig.values.meterSource = 0;
    rig.engine.metersActive = true;
    std::vector<double> x(256, 0.0);
    // Three consecutive samples above full scale around the 128-sample mark; the flag lights only
    // if the count carries across the point where the call is split.
    x[126] = x[127] = x[128] = 1.5;
    feed(rig, x);
    EXPECT_EQ(rig.engine.overFlagLeft.load(), 1.0f);
}

TEST(Meters, VuPreSettlesOnTheRectifiedAverage)
{
    EngineRig rig(44100.0);
    rig.select(kKernels[0]);
    rig.values.meterSource = 0;
    rig.values.meterTypeValue = 0.0f;
    // reference is 0.06125 raised to 0.59; its inverse goes to the engine and a VU retune is
    // requested so the meter scaling takes effect.
    const double reference = std::pow(0.06125, 1.0 - 0.41);
    rig.values.vuReferenceInv = 1.0 / reference;
    rig.values.request(kRequestVuRetune);
    rig.engine.metersActive = true;
    std::vector<double> x(44100 * 4);
    for (size_t i = 0; i < x.size(); ++i) x[i] = std::sin(2 * kPi * 1000.0 * i / 44100.0);
    feed(rig, x);
    // A 1 kHz unit sine after four seconds: peak times 1.4142136 times 1.096, divided by
    // reference, times 2/pi, the mean of |sin|.
    const double want = 1.4142136 * 1.096 / reference * 2.0 / kPi;
    EXPECT_NEAR(rig.engine.meterLeft.load(), want, 0.02 * want);
    EXPECT_NEAR(rig.engine.meterRight.load(), want, 0.02 * want);
}

TEST(Meters, GainReductionReadsOneFarBelowTheKnee)
{
    for (float type : {0.0f, 1.0f}) {
        // Source 1 is gain reduction; a 0.001 sine sits far below the knee, so every processing
        // kernel (1 to 6) in both ballistics should read 1.0.
        for (int kernel : {1, 2, 3, 4, 5, 6}) {
            EngineRig rig(44100.0);
            rig.select(kKernels[kernel]);
            rig.values.meterSource = 1;
            rig.values.meterTypeValue = type;
            rig.engine.metersActive = true;
            std::vector<double> x(44100 * 2);
            for (size_t i = 0; i < x.size(); ++i) x[i] = 0.001 * std::sin(2 * kPi * 300.0 * i / 44100.0);
            feed(rig, x);
            EXPECT_NEAR(rig.engine.meterLeft.load(), 1.0, 0.01) << kKernels[kernel].name << " " << type;
        }
    }
}

TEST(Meters, PpmPostFollowsPeaksAndReturns)
{
    EngineRig rig(48000.0);
    rig.select(kKernels[0]);
    rig.values.meterSource = 2;
    rig.values.meterTypeValue = 1.0f;
    rig.values.ppmIntegrationMs = 0.0;  // instant rise
    // With ratio 0 a steady 0.5 is expected to read exactly 0.5.
    rig.values.ppmRatio = 0.0f;
    rig.values.ppmReturnMs = 1000.0;
    rig.engine.metersActive = true;
    std::vector<double> x(48000, 0.5);
    feed(rig, x);
    EXPECT_NEAR(rig.engine.meterLeft.load(), 0.5, 1e-6);
    feed(rig, std::vector<double>(48000, 0.0));
    // One return time brings the level down to 1 % within the sample delay of the output.
    EXPECT_LT(rig.engine.meterLeft.load(), 0.5 * 0.02);
    // The return is exponential, so after one return time the level is small but still above zero.
    EXPECT_GT(rig.engine.meterLeft.load(), 0.0);
}

TEST(Meters, SuspendZeroesLevels)
{
    EngineRig rig(44100.0);
    rig.select(kKernels[0]);
    rig.values.meterSource = 0;
    rig.engine.metersActive = true;
    feed(rig, std::vector<double>(4000, 0.8));
    EXPECT_GT(rig.engine.meterLeft.load(), 0.0f);
    // suspend() must zero both readings at once, without another process call.
    rig.engine.suspend();
    EXPECT_EQ(rig.engine.meterLeft.load(), 0.0f);
    EXPECT_EQ(rig.engine.meterRight.load(), 0.0f);
}
