// An engine at a given rate, driven the way the effect drives it.
#pragma once

#include <cstdint>
#include <vector>

#include "dsp/emberline/EmberlineEngine.h"

namespace velda::test {

struct KernelSetup {
    const char* name;
    int processOn;
    float stereo;
    int link;
    int multiBand;
};

// Index 0 is bypass, 1 to 4 are stereo (linked or unlinked, three- or single-band), and 5 and 6
// are mono. Tests pick setups by these indices.
inline const KernelSetup kKernels[] = {
    {"bypass", 0, 1.0f, 1, 0},
    {"linked three-band", 1, 1.0f, 1, 1},
    {"linked single-band", 1, 1.0f, 1, 0},
    {"unlinked three-band", 1, 1.0f, 0, 1},
    {"unlinked single-band", 1, 1.0f, 0, 0},
    {"mono three-band", 1, 0.0f, 1, 1},
    {"mono single-band", 1, 0.0f, 1, 0},
};

struct EngineRig {
    EngineeringValues values;
    EmberlineEngine engine;

    // values is declared before engine, so it is already constructed when engine's constructor
    // receives it.
    explicit EngineRig(double rate, const EngineLayout& layout = kEmberline2Layout) : engine(values, layout)
    {
        setRate(rate);
    }

    void setRate(double rate)
    {
        // The rate is set first and then the engine goes through a suspend/resume cycle; the
        // latency tests read the clamped rate right after construction.
        engine.setSampleRate(rate);
        engine.suspend();
        engine.resume();
    }

    void select(const KernelSetup& k)
    {
        values.processOn = k.processOn;
        values.stereoValue = k.stereo;
        values.linkOn = k.link;
        values.multiBandOn = k.multiBand;
        values.modeValue = k.multiBand ? 1.0 : 0.0;
        // The changed fields take effect only at the engine's next processed block, through these
        // requests.
        values.request(kRequestFilterReset | kRequestCrossoverUpdate | kRequestTimingUpdate);
    }

    void setFat(bool on)
    {
        values.fatOn = on ? 1 : 0;
        // Besides the updates that select requests, FAT also clears the buffers and resets the
        // oversampler.
        values.request(kRequestCrossoverUpdate | kRequestTimingUpdate | kRequestBufferClear | kRequestFilterReset |
                       kRequestOversamplerReset);
    }

    // Processes in blocks of at most blockSize frames.
    template <typename T>
    void run(const std::vector<T>& l, const std::vector<T>& r, std::vector<T>& ol, std::vector<T>& orr,
             int blockSize = 512)
    {
        const int n = static_cast<int>(l.size());
        ol.assign(n, T());
        orr.assign(n, T());
        for (int i = 0; i < n; i += blockSize) {
            // The last block takes the remainder: 1000 frames at a block size of 512 run as 512
            // then 488.
            const int m = n - i < blockSize ? n - i : blockSize;
            engine.process(l.data() + i, r.data() + i, ol.data() + i, orr.data() + i, m);
        }
    }
};

// Deterministic test material: noise bursts, a low sine and peaks above full scale.
inline std::vector<double> testSignal(int n, uint32_t seed, double level)
{
    std::vector<double> x(n);
    uint32_t s = seed;
    for (int i = 0; i < n; ++i) {
        s = s * 1664525u + 1013904223u;
        // Takes the top 24 bits of the state as a signed value and divides by 2^23, giving noise
        // in [-1, 1).
        const double noise = (static_cast<int32_t>(s) >> 8) / 8388608.0;
        const double burst = ((i / 2000) % 2) ? 1.0 : 0.2;
        // A triangle of period 200 that rises from -1 at i % 200 = 0 to +1 at 100 and falls back.
        const double tri = ((i % 200) < 100 ? (i % 200) : 200 - (i % 200)) / 50.0 - 1.0;
        // Peaks reach at most 1.1 × level.
        x[i] = level * (0.5 * noise * burst + 0.6 * tri);
    }
    return x;
}

}  // namespace velda::test
