// Audio blocks of any length and content, with parameter changes, program changes and rate changes
// between them. The output is finite and bounded once the last non-finite or overloaded input
// sample lies more than the latency plus one second back. Parameter values outside 0..1 are
// applied as they stand (an output gain of 1e30 is allowed to overflow), so once one was sent only
// the sanitizers watch the rest of the run.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/RegistryTestRoot.h"
#include "tests/robustness/ProductSet.h"

using namespace velda::robustness;

namespace {

void check(bool condition)
{
    // Aborting makes the fuzzer record any broken rule as a crash for this input.
    if (!condition) std::abort();
}

constexpr float kRates[] = {8000.0f, 22050.0f, 44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f, 384000.0f};
// The input amplitudes run from silence and the tiny 1e-40 up to 1000, far beyond full scale.
constexpr double kAmplitudes[] = {0.0, 1e-40, 1e-6, 0.01, 0.25, 0.5, 1.0, 2.0, 16.0, 1000.0};
// Input beyond this counts like a non-finite sample: a 32-bit output may overflow legitimately.
constexpr double kOverload = 1e12;
// Largest output over the larger of 1 and the input peak: the gains and drives stay within it.
constexpr double kGainLimit = 1000.0;
// Caps process calls per input; other steps do not count toward it.
constexpr int kMaxBlocks = 48;

double specialValue(FuzzedDataProvider& in)
{
    // Injected input samples: NaN, both infinities, two denormals, 1e30, the largest float, and
    // -1.0. All but -1.0 count as bad input below.
    switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0:
        return std::numeric_limits<double>::quiet_NaN();
    case 1:
        return std::numeric_limits<double>::infinity();
    case 2:
        return -std::numeric_limits<double>::infinity();
    case 3:
        return std::numeric_limits<float>::denorm_min();
    case 4:
        return -std::numeric_limits<double>::denorm_min();
    case 5:
        return 1e30;
    case 6:
        return std::numeric_limits<float>::max();
    default:
        return -1.0;
    }
}

float parameterValue(FuzzedDataProvider& in)
{
    // Of 32 outcomes: 1 gives raw bits, 5 give 0.0, 5 give 1.0, 2 give 0.5, and 19 give a uniform
    // value in 0..1.
    const int kind = in.ConsumeIntegralInRange(0, 31);
    if (kind == 0) {
        // Rarely, whatever a careless host sends: negative, above one, non-finite.
        const uint32_t bits = in.ConsumeIntegral<uint32_t>();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    if (kind < 6) return 0.0f;
    if (kind < 11) return 1.0f;
    if (kind < 13) return 0.5f;
    return in.ConsumeProbability<float>();
}

class Run {
public:
    // setSampleRate comes before resume, and the latency is noted once before any step runs.
    Run(FuzzedDataProvider& in) : in(in)
    {
        product = (Product)in.ConsumeIntegralInRange(0, kProductCount - 1);
        effect = makeProduct(product, quietHost);
        check(effect != nullptr);
        rate = kRates[in.ConsumeIntegralInRange<size_t>(0, std::size(kRates) - 1)];
        effect->setSampleRate(rate);
        effect->resume();
        setMetersActive(*effect, product, in.ConsumeBool());
        noteLatency();
    }

    void step()
    {
        // Out of 10 outcomes: 3 change parameters, 1 selects a program, 1 changes the rate and 5
        // process a block.
        switch (in.ConsumeIntegralInRange(0, 9)) {
        case 0:
        case 1:
        case 2:
            changeParameters();
            break;
        case 3:
            effect->selectProgram(in.ConsumeIntegralInRange(0, effect->programCount() - 1));
            noteLatency();
            break;
        case 4:
            // The rate changes only between suspend and resume, as a host does it.
            effect->suspend();
            rate = kRates[in.ConsumeIntegralInRange<size_t>(0, std::size(kRates) - 1)];
            effect->setSampleRate(rate);
            effect->resume();
            noteLatency();
            break;
        default:
            process();
            break;
        }
    }

    int blocks = 0;

private:
    // maxLatency only grows, so a later drop in latency never shortens the settle window.
    void noteLatency() { maxLatency = std::max<int64_t>(maxLatency, effect->getAeffect()->initialDelay); }

    void changeParameters()
    {
        const int limit = indexLimit(product);
        for (int n = in.ConsumeIntegralInRange(1, 4); n > 0; --n) {
            // Indices from -1 to limit + 1 include out-of-range indices on both sides.
            const int index = in.ConsumeIntegralInRange(-1, limit + 1);
            const float value = parameterValue(in);
            effect->setParameter(index, value);
            // Only a finite value outside 0..1 on a valid index sets outOfRange, and it never
            // resets, so all later output checks are off for this run.
            if (std::isfinite(value) && (value < 0.0f || value > 1.0f) && index >= 0 && index < limit)
                outOfRange = true;
            check(std::isfinite(effect->getParameter(index)) || index < 0 || index >= limit);
            char text[256];
            // Filling with 0x7f shows whether the text was terminated: a NUL must appear within
            // the first 64 bytes.
            std::memset(text, 0x7f, sizeof text);
            effect->getParameterDisplay(index, text);
            check(std::memchr(text, 0, 64) != nullptr);
        }
        noteLatency();
    }

    template <typename T>
    void processAs(int frames, bool inPlace, uint32_t seed, double amplitude, int specials)
    {
        std::vector<T> left(frames), right(frames), outLeft(frames), outRight(frames);
        for (int i = 0; i < frames; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // Shifting the signed seed right by 8 leaves a 24-bit value, and dividing by 2^23
            // scales it to [-1, 1). The amplitude then scales it, so 2.0 gives peaks just under 2.
            left[i] = (T)(amplitude * ((int32_t)seed >> 8) / 8388608.0);
            seed = seed * 1664525u + 1013904223u;
            right[i] = (T)(amplitude * ((int32_t)seed >> 8) / 8388608.0);
        }
        for (int s = 0; s < specials; ++s) {
            const int at = in.ConsumeIntegralInRange(0, frames - 1);
            (in.ConsumeBool() ? left : right)[at] = (T)specialValue(in);
        }
        for (int i = 0; i < frames; ++i) {
            // A non-finite sample, or one beyond 1e12, moves lastBadInput to its absolute frame;
            // any other sample can raise inputPeak, which never falls.
            for (const double x : {(double)left[i], (double)right[i]}) {
                if (!std::isfinite(x) || std::fabs(x) > kOverload)
                    lastBadInput = now + i;
                else
                    inputPeak = std::max(inputPeak, std::fabs(x));
            }
        }
        T* inputs[2] = {left.data(), right.data()};
        T* outputs[2] = {outLeft.data(), outRight.data()};
        // For in-place runs the outputs alias the inputs, so the effect overwrites its own input.
        if (inPlace) {
            outputs[0] = left.data();
            outputs[1] = right.data();
        }
        if constexpr (sizeof(T) == sizeof(float))
            effect->processReplacing(inputs, outputs, frames);
        else
            effect->processDoubleReplacing(inputs, outputs, frames);

        // For example, input peak 0.5 gives a bound of 1000, and peak 16 gives 16000.
        const double bound = kGainLimit * std::max(1.0, inputPeak);
        // The settle window is latency plus one second of frames plus one. With latency 64 at
        // 44100 Hz, output is checked only from 44166 frames after the last bad sample.
        const int64_t settle = maxLatency + (int64_t)rate + 1;
        for (int i = 0; i < frames && !outOfRange; ++i) {
            if (now + i - lastBadInput <= settle) continue;
            for (const double y : {(double)outputs[0][i], (double)outputs[1][i]})
                check(std::isfinite(y) && std::fabs(y) <= bound);
        }
        // now counts frames across all blocks; the error checks use these absolute frame numbers.
        now += frames;
    }

    void process()
    {
        const int frames = in.ConsumeIntegralInRange(1, 4096);
        const bool wide = in.ConsumeBool();
        const bool inPlace = in.ConsumeBool();
        const uint32_t seed = in.ConsumeIntegral<uint32_t>();
        const double amplitude = kAmplitudes[in.ConsumeIntegralInRange<size_t>(0, std::size(kAmplitudes) - 1)];
        const int specials = in.ConsumeIntegralInRange(0, 3);
        if (wide)
            processAs<double>(frames, inPlace, seed, amplitude, specials);
        else
            processAs<float>(frames, inPlace, seed, amplitude, specials);
        ++blocks;
    }

    FuzzedDataProvider& in;
    Product product;
    std::unique_ptr<CPresetSystemEffect> effect;
    float rate = 44100.0f;
    int64_t now = 0;
    // Starts far enough back that output is checked from the first frame when no bad input has
    // come.
    int64_t lastBadInput = std::numeric_limits<int32_t>::min();
    int64_t maxLatency = 0;
    double inputPeak = 0.0;
    bool outOfRange = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Constructing and deleting the effects reads and writes the preferences: keep them in a throwaway store.
    static velda::platform::ScopedRegistryRoot store;
    FuzzedDataProvider in(data, size);
    Run run(in);
    while (in.remaining_bytes() > 0 && run.blocks < kMaxBlocks) run.step();
    return 0;
}
