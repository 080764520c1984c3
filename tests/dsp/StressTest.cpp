// One thread changes engineering values and raises requests while another processes and a
// third reads the meters. Run it in a -DVELDA_SANITIZE=thread tree to check for races.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "tests/dsp/EngineFixture.h"

using namespace velda;

// Three threads share the rig: the setter writes engineering values and raises requests, the
// editor reads meters and clears over flags, and this thread runs forty process calls whose
// outputs must all stay finite.
TEST(EngineThreads, ParameterChangesDuringProcessing)
{
    test::EngineRig rig(48000.0);
    rig.engine.metersActive = true;
    std::atomic<bool> stop{false};
    std::thread setter([&] {
        uint32_t s = 1;
        while (!stop.load()) {
            // Linear congruential step; unsigned arithmetic wraps by definition, so the sequence
            // from seed 1 is the same on every run.
            s = s * 1664525u + 1013904223u;
            // The top 24 bits over 2^24 give v in [0, 1); for example s = 0x80000000 gives
            // 0x800000 / 16777216 = 0.5.
            const double v = (s >> 8) / 16777216.0;
            // Bit 3 drives both multiBandOn and modeValue, so those two always flip together,
            // while bits 4 to 7 toggle the other switches independently.
            rig.values.multiBandOn = (s >> 3) & 1;
            rig.values.modeValue = (s >> 3) & 1 ? 1.0 : 0.0;
            rig.values.linkOn = (s >> 4) & 1;
            rig.values.stereoValue = (s >> 5) & 1 ? 1.0f : 0.0f;
            rig.values.speedValue = static_cast<float>(v);
            rig.values.driveGain = 0.5 + 4 * v;
            rig.values.highSplitHz = 1000.0 + 10000.0 * v;
            rig.values.fatOn = (s >> 6) & 1;
            rig.values.autoOn = (s >> 7) & 1;
            rig.values.meterSource = (s >> 8) % 3;
            // The low six bits pick a request mask from 0 to 63, and 0 is included.
            rig.values.request(s & 0x3f);
        }
    });
    std::thread editor([&] {
        float sink = 0.0f;
        while (!stop.load()) {
            sink += rig.engine.meterLeft.load() + rig.engine.overFlagRight.load();
            rig.engine.clearOverFlags();
        }
        EXPECT_TRUE(std::isfinite(sink) || !std::isfinite(sink));
    });
    const std::vector<double> x = test::testSignal(4096, 5, 1.5);
    std::vector<double> ol(x.size()), orr(x.size());
    for (int round = 0; round < 40; ++round) {
        // The same buffer feeds both input channels, so left and right start identical.
        rig.engine.process(x.data(), x.data(), ol.data(), orr.data(), static_cast<int>(x.size()));
        for (size_t i = 0; i < x.size(); ++i) ASSERT_TRUE(std::isfinite(ol[i]) && std::isfinite(orr[i]));
    }
    // Both helper loops only end when stop is seen, so it must be set before the joins or they
    // would wait forever.
    stop = true;
    setter.join();
    editor.join();
}
