// The oversampler against a plain per-sample model on 256- and 128-entry rings, bit for bit:
// single and paired calls of every block length up to a work block, the plain delays and a
// reset after use, with the sums in 128-, 256- and 512-bit vectors (each width the processor
// offers).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "dsp/Oversampler2x.h"
#include "dsp/WideVectors.h"

namespace {

using velda::Oversampler2x;

// One sample at a time on masked rings, with the taps taken from the real oversampler.
class RingModel {
public:
    // Copies all 128 interpolator and decimator taps from the oversampler under test, so the model
    // checks ordering and ring indexing rather than tap values.
    explicit RingModel(const Oversampler2x& os)
    {
        for (int i = 0; i < 128; ++i) {
            up[i] = os.interpolatorTap(i);
            down[i] = os.decimatorTap(i);
        }
    }
    // x(n - 128 + j) + x(n - 1 - j), with x(n) in place of x(n - 128).
    void upsample(double x, double& even, double& odd)
    {
        // pos moves up through a 128-entry ring masked by 127; the newest input sits at pos and
        // the oldest of the last 128 has just been overwritten.
        pos = (pos + 1) & 127;
        inputs[pos] = x;
        double sum = 0.0;
        for (int j = 0; j < 64; ++j) {
            const double head = j == 0 ? inputs[pos] : inputs[(pos - 128 + j) & 127];
            const double tail = inputs[(pos - 1 - j) & 127];
            // Only odd taps enter the sum, each multiplying a symmetric pair of inputs: 64
            // multiplies per even output.
            sum += up[127 - 2 * j] * (head + tail);
        }
        even = sum;
        // The odd output is the input 64 calls old, scaled by the centre tap.
        odd = inputs[(pos - 64) & 127] * up[0];
    }
    double downsample(double u0, double u1)
    {
        // Each call consumes two oversampled samples: u0 is written before the sums are read, u1
        // only after, so u1 affects later outputs only.
        t = (t + 1) & 255;
        stream[t] = u0;
        double sum = 0.0;
        for (int j = 0; j < 64; ++j) {
            const double tail = stream[(t - 2 - 2 * j) & 255];
            const double head = j == 0 ? stream[t] : stream[(t - 256 + 2 * j) & 255];
            sum += down[127 - 2 * j] * (tail + head);
        }
        // The centre reads the u1 of the pair 65 calls back, 129 entries below the newest u0.
        const double centre = stream[(t - 129) & 255];
        t = (t + 1) & 255;
        stream[t] = u1;
        return sum + centre * down[0];
    }
    // The plain delays write into the same rings and positions as upsample and downsample, so a
    // model that mixes call kinds keeps one shared history.
    double inputDelay(double x)
    {
        pos = (pos + 1) & 127;
        inputs[pos] = x;
        // Returns the input from 64 calls earlier; zero until that many calls have been made.
        return inputs[(pos - 64) & 127];
    }
    double outputDelay(double u)
    {
        t = (t + 1) & 255;
        stream[t] = u;
        return stream[(t - 64) & 255];
    }

private:
    double up[128], down[128];
    double inputs[128] = {};
    double stream[256] = {};
    int pos = 0, t = 0;
};

void expectSame(double a, double b, const char* what, int at)
{
    // Compares bit patterns, so even a different sign of zero fails; ASSERT only leaves this
    // helper, so callers check HasFatalFailure.
    ASSERT_EQ(std::bit_cast<uint64_t>(a), std::bit_cast<uint64_t>(b)) << what << " at " << at;
}

class OversamplerExact : public ::testing::TestWithParam<velda::VectorWidth> {
protected:
    void SetUp() override
    {
        // Widths the processor lacks are skipped; vectorWidth() is a writable global choice, and
        // TearDown puts back the widest one for later tests.
        if (GetParam() > velda::widestVectors())
            GTEST_SKIP() << "the processor does not offer " << (int)GetParam() << "-bit vectors";
        velda::vectorWidth() = GetParam();
    }
    void TearDown() override { velda::vectorWidth() = velda::widestVectors(); }
};

TEST_P(OversamplerExact, MatchesThePerSampleModel)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1.5, 1.5);
    Oversampler2x a, b;
    RingModel ma(a), mb(b);
    double bufA[128], bufB[128];
    int at = 0;
    // 400 rounds each pick a length n of 1 to 64 and one of four call kinds; 2n values are filled
    // because the downsampling kinds read 2n.
    for (int round = 0; round < 400; ++round) {
        const int n = 1 + (int)(rng() % 64);
        const int kind = (int)(rng() % 4);
        for (int i = 0; i < 2 * n; ++i) {
            bufA[i] = u(rng);
            bufB[i] = u(rng);
        }
        std::vector<double> wantA, wantB;
        if (kind == 0) {  // paired upsampling
            for (int i = 0; i < n; ++i) {
                double e, o;
                ma.upsample(bufA[i], e, o);
                wantA.insert(wantA.end(), {e, o});
                mb.upsample(bufB[i], e, o);
                wantB.insert(wantB.end(), {e, o});
            }
            // Writes 2n upsampled values in place into each buffer, which is why the buffers hold
            // 128.
            Oversampler2x::upsamplePair(a, b, bufA, bufB, n);
        } else if (kind == 1) {  // paired downsampling of 2n samples
            for (int i = 0; i < n; ++i) {
                wantA.push_back(ma.downsample(bufA[2 * i], bufA[2 * i + 1]));
                wantB.push_back(mb.downsample(bufB[2 * i], bufB[2 * i + 1]));
            }
            // Consumes 2n oversampled values per channel and leaves n outputs at the start of each
            // buffer.
            Oversampler2x::downsamplePair(a, b, bufA, bufB, 2 * n);
        } else if (kind == 2) {  // single calls on the first channel, plain delays on the second
            for (int i = 0; i < n; ++i) {
                double e, o;
                ma.upsample(bufA[i], e, o);
                wantA.insert(wantA.end(), {e, o});
                // The second channel's model gets the same kind of call as the oversampler b, so
                // its shared rings stay in step.
                wantB.push_back(mb.inputDelay(bufB[i]));
            }
            a.upsample(bufA, n);
            b.inputDelay(bufB, n);
        } else {
            for (int i = 0; i < n; ++i) {
                wantA.push_back(ma.downsample(bufA[2 * i], bufA[2 * i + 1]));
                wantB.push_back(mb.outputDelay(bufB[i]));
            }
            a.downsample(bufA, 2 * n);
            b.outputDelay(bufB, n);
        }
        // at counts host-rate samples across rounds and is used only to place a failure.
        for (size_t i = 0; i < wantA.size(); ++i) expectSame(bufA[i], wantA[i], "first channel", at + (int)i);
        for (size_t i = 0; i < wantB.size(); ++i) expectSame(bufB[i], wantB[i], "second channel", at + (int)i);
        if (HasFatalFailure()) return;
        at += n;
    }
}

// After reset an oversampler that has run continues as a fresh one would, whichever of its
// histories (inputs, stream, the decimator's even samples) the calls before had filled.
TEST_P(OversamplerExact, ResetForgetsEveryHistory)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-1.5, 1.5);
    Oversampler2x used, fresh;
    double bufA[256], bufB[256];
    const auto fill = [&](double* buf, int count) {
        for (int i = 0; i < count; ++i) buf[i] = u(rng);
    };
    // Twenty rounds of alternating upsampling and downsampling fill every history before reset.
    for (int round = 0; round < 20; ++round) {
        const int n = 1 + (int)(rng() % 64);
        fill(bufA, 2 * n);
        used.upsample(bufA, n);
        fill(bufA, 2 * n);
        used.downsample(bufA, 2 * n);
    }
    used.reset();
    for (int round = 0; round < 20; ++round) {
        const int n = 1 + (int)(rng() % 64);
        const bool up = round % 2 == 0;
        fill(bufA, 2 * n);
        // used and fresh receive identical input from here on; their outputs must match bit for
        // bit.
        std::copy(bufA, bufA + 2 * n, bufB);
        if (up) {
            used.upsample(bufA, n);
            fresh.upsample(bufB, n);
        } else {
            used.downsample(bufA, 2 * n);
            fresh.downsample(bufB, 2 * n);
        }
        // Upsampling leaves 2n outputs in the buffer, downsampling n.
        for (int i = 0; i < (up ? 2 * n : n); ++i) expectSame(bufA[i], bufB[i], "after reset", i);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Vectors, OversamplerExact,
                         ::testing::Values(velda::VectorWidth::k128, velda::VectorWidth::k256,
                                           velda::VectorWidth::k512),
                         [](const ::testing::TestParamInfo<velda::VectorWidth>& info) {
                             // Names each instance from the integer value of its width.
                             return "Bits" + std::to_string((int)info.param);
                         });

}  // namespace
