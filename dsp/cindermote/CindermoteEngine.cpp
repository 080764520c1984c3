/*
 * Turns host audio into processed audio one work block at a time. Each host call is cut into
 * chunks, pending requests are applied, and the chunk is copied to double buffers. It then runs
 * through the bypass ring or through one of eighteen runProcessing instantiations, chosen by
 * variant, knee and metering. Processing shapes tone, delays the signal through a delay ring while
 * a peak detector and envelopes derive a gain, then clips the gained signal into an output ring.
 * Ring indices, the alternating offset, envelopes and filter states carry over between blocks, and
 * non-finite recursive state is reset after each block.
 */
#include "dsp/cindermote/CindermoteEngine.h"

#include <cmath>
#include <cstring>

#include "dsp/cindermote/TransferCurve.h"
#include "dsp/Selects.h"
#include "dsp/StereoFrontEnd.h"

namespace velda::cindermote {

namespace {

constexpr double kPeakScale = 1.0115795;  // +0.1 dB: peaks are aimed just below full scale
constexpr double kEnvelopeStart = 0.0001;
// Lowest value envelopeStep lets an envelope reach, which also keeps the one division by env in
// gains away from zero.
constexpr double kEnvelopeFloor = 0.000001;

// One-pole step toward the detector level e, with the coefficient picked by ifGreater: with coef
// 0.5, env 0.2 and e 0.6 the envelope moves to 0.2 + 0.4 × 0.5 = 0.4, and the result is held at or
// above kEnvelopeFloor.
inline double envelopeStep(double env, double e, double attackCoef, double releaseCoef)
{
    const double coef = ifGreater(e, env, attackCoef, releaseCoef);
    env = env + (e - env) * coef;
    return atLeast(env, kEnvelopeFloor);
}

}  // namespace

// The values and timing that runWorkBlock reads once, at the start of a block, so every sample of
// that block uses the same parameters.
struct CindermoteEngine::Block {
    // Ring size minus one; indices wrap with & mask.
    int mask;
    bool monoMix;  // the mono variant averages both inputs
    // Band gains stored minus one, so the tone mix adds (h - hp) × (gain - 1) and a gain of 1 adds
    // nothing.
    double lowGainMinus1, highGainMinus1;
    // rationalM is set only for the Mode1 knee, the only branch of gains that reads it.
    double driveGain, kneeShape, oneMinusShape, rationalM;
    double attackCoef, releaseCoef;
    double outputGain;
    // Filled only when metering is on; the non-metering instantiations never read it.
    MeterBlock meters;

    // The gains of two envelopes (kneeMode0Gain, kneeMode1Gain; 1 / env at or above full scale
    // in Unity). Full scale picks the numerator 1 before the one division by env, which gives
    // the same quotient as the branch; x + x is 2x exactly.
    template <Knee K, typename T>
    T gains(T env) const
    {
        const T one(1.0);
        if constexpr (K == Knee::Unity) {
            return select(env >= one, one / env, one);
        } else if constexpr (K == Knee::Mode0) {
            // Mode0: below full scale the gain is ((1 - k)x + k(2x - x²)) / env with x = env ×
            // drive; k 0.5, drive 1 and env 0.5 give (0.25 + 0.375) / 0.5 = 1.25.
            const T x = env * T(driveGain);
            const T below = x * T(oneMinusShape) + (x + x - x * x) * T(kneeShape);
            return select(x >= one, one, below) / env;
        } else {
            // Mode1 compresses x rationally to y = x·m / (x + m - 1) before the parabola; x = 1
            // gives y = m / m = 1 for any m, so full scale stays the break point.
            const T m(rationalM);
            const T x = env * T(driveGain);
            const T y = x * m / (x + m - one);
            const T below = y + y - y * y;
            return select(y >= one, one, below) / env;
        }
    }
};

// The VU filters start at 44100 Hz and are put on the real rate by updateCoefficients. Rings and
// envelopes are cleared before updateTiming places the read index.
CindermoteEngine::CindermoteEngine(CindermoteValues& v)
    : values(v),
      vu{BiquadFilter(44100.0, BiquadFilter::kLowPass, 3.0, 0.583, 0.0),
         BiquadFilter(44100.0, BiquadFilter::kLowPass, 3.0, 0.583, 0.0)}
{
    stateReset();
    filterReset();
    updateCoefficients();
    updateTiming();
}

void CindermoteEngine::applyRequests()
{
    // Requests raised since the last block are applied in a fixed order, with timing last so that
    // the read index is placed from the current write index.
    const uint32_t pending = values.takeRequests();
    if (!pending) return;
    if (pending & kRequestStateReset) stateReset();
    if (pending & kRequestCoefficients) updateCoefficients();
    if (pending & kRequestVuRetune) retuneVuFilters();
    if (pending & kRequestTiming) updateTiming();
}

// Clears every ring, work buffer, over counter and over flag. Indices, envelopes and tone filters
// are left to updateTiming and filterReset.
void CindermoteEngine::stateReset()
{
    overFlagLeft = 0.0f;
    overFlagRight = 0.0f;
    meter[0].overCounter = meter[1].overCounter = 0.0f;
    std::memset(delayRing, 0, sizeof delayRing);
    peak[0].clear();
    peak[1].clear();
    std::memset(outputRing, 0, sizeof outputRing);
    std::memset(bypassRing, 0, sizeof bypassRing);
    std::memset(workIn, 0, sizeof workIn);
    std::memset(workOut, 0, sizeof workOut);
}

// Resets only the recursive states: envelopes restart at kEnvelopeStart and the tone filters are
// cleared.
void CindermoteEngine::filterReset()
{
    envelope[0] = envelope[1] = kEnvelopeStart;
    tone[0].clear();
    tone[1].clear();
}

// Recomputes the tone coefficients for the current rate and split frequencies. It then moves the
// VU filters to coefficientRate(rate) and resets them after the change.
void CindermoteEngine::updateCoefficients()
{
    const double rate = values.sampleRate;
    coefficients = computeToneCoefficients(rate, values.lowSplitHz, values.highSplitHz);
    for (BiquadFilter& f : vu) {
        f.setRate(coefficientRate(rate));
        f.reset();
        f.recompute();
    }
}

// The read index trails the write index by attackLength + 1. With a ring of 1024, write index 5
// and attackLength 20, readIndex = (5 - 21) & 1023 = 1008.
void CindermoteEngine::updateTiming()
{
    timing = computeTiming(values.speedValue, values.releaseMul, values.sampleRate);
    const int mask = ringSize() - 1;
    readIndex = (writeIndex - timing.attackLength - 1) & mask;
}

// Puts the write index on the ring's last slot and keeps the same attackLength + 1 gap that
// updateTiming sets.
void CindermoteEngine::placeIndicesForResume()
{
    const int n = ringSize();
    writeIndex = n - 1;
    readIndex = (n - 1 - timing.attackLength - 1) & (n - 1);
}

void CindermoteEngine::resetVuFilters()
{
    for (BiquadFilter& f : vu) {
        f.reset();
        f.recompute();
    }
}

void CindermoteEngine::retuneVuFilters()
{
    // The VU low-pass corner is 700 divided by the integration time in ms, so 300 ms gives about
    // 2.33 Hz.
    const double corner = 700.0 / values.vuIntegrationMs;
    for (BiquadFilter& f : vu) {
        f.setFrequency(corner);
        f.reset();
        f.recompute();
    }
}

void CindermoteEngine::clearMeters(bool gainReduction)
{
    // With gainReduction the meters rest at 1, otherwise at 0, and the over counters restart.
    const float level = gainReduction ? 1.0f : 0.0f;
    for (MeterChannel& m : meter) {
        m.overCounter = 0.0f;
        m.level = level;
    }
    meterLeft = level;
    meterRight = level;
}

void CindermoteEngine::process(const float* inL, const float* inR, float* outL, float* outR, int n,
                               bool rightInputActive)
{
    processHost(inL, inR, outL, outR, n, rightInputActive);
}

void CindermoteEngine::process(const double* inL, const double* inR, double* outL, double* outR, int n,
                               bool rightInputActive)
{
    processHost(inL, inR, outL, outR, n, rightInputActive);
}

template <typename T>
void CindermoteEngine::processHost(const T* inL, const T* inR, T* outL, T* outR, int n, bool rightInputActive)
{
    // Chunks of at most kWorkBlock samples keep the fixed work buffers from overflowing; 2.5
    // blocks' worth of samples runs as two full chunks and a half one.
    for (int done = 0; done < n;) {
        const int m = n - done < kWorkBlock ? n - done : kWorkBlock;
        applyRequests();  // before the copy: a state reset clears the work buffers
        for (int i = 0; i < m; ++i) {
            workIn[0][i] = (double)inL[done + i];
            workIn[1][i] = (double)inR[done + i];
        }
        runWorkBlock(m, rightInputActive);
        // Left first: with a single output the right result is the one that remains.
        for (int i = 0; i < m; ++i) outL[done + i] = (T)workOut[0][i];
        for (int i = 0; i < m; ++i) outR[done + i] = (T)workOut[1][i];
        done += m;
    }
    // Over flags are checked once per host call, after all chunks. A flag is raised when a
    // channel's counter has reached values.overCount, and only then does that counter restart.
    const double overCount = values.overCount;
    if (meter[0].overCounter >= overCount) {
        overFlagLeft = 1.0f;
        meter[0].overCounter = 0.0f;
    }
    if (meter[1].overCounter >= overCount) {
        overFlagRight = 1.0f;
        meter[1].overCounter = 0.0f;
    }
}

// Builds the block snapshot and runs either bypass or the selected processing instantiation. It
// then repairs non-finite state and publishes the meter levels.
void CindermoteEngine::runWorkBlock(int n, bool rightInputActive)
{
    Block b;
    b.mask = ringSize() - 1;
    // Masking here keeps both indices inside the current ring before any access.
    writeIndex &= b.mask;
    readIndex &= b.mask;
    // The Mono variant averages the two inputs only while a right input is active.
    b.monoMix = rightInputActive;
    b.lowGainMinus1 = values.lowGain - 1.0;
    b.highGainMinus1 = values.highGain - 1.0;
    b.driveGain = values.driveGain;
    b.kneeShape = values.kneeShape;
    b.oneMinusShape = 1.0 - b.kneeShape;
    b.attackCoef = timing.attackCoef;
    b.releaseCoef = timing.releaseCoef;
    b.outputGain = values.outputGain;

    const bool meters = metersActive != 0;
    if (meters) {
        b.meters = computeMeterBlock(values.meterSource, values.meterScaleValue >= 0.5f, values.vuReferenceInv,
                                     values.overCount, values.sampleRate, values.ppmIntegrationMs, values.ppmReturnMs,
                                     values.ppmRatio);
        b.meters.gainDivisor = values.smallSignalGain;
    }

    if (values.processOn == 0) {
        if (meters) {
            // Bypass applies no gain, so the meter divisor is 1 instead of the small-signal gain.
            b.meters.gainDivisor = 1.0;
            runBypass<true>(b, n);
        } else {
            runBypass<false>(b, n);
        }
    } else {
        using Runner = void (CindermoteEngine::*)(const Block&, int);
        // Indexed [variant][knee][meters]: variant 0 Linked, 1 Unlinked, 2 Mono; knee 0 Unity, 1
        // Mode0, 2 Mode1. Each entry is its own instantiation, so none of these choices is tested
        // per sample.
        static constexpr Runner runners[3][3][2] = {
            {{&CindermoteEngine::runProcessing<Variant::Linked, Knee::Unity, false>,
              &CindermoteEngine::runProcessing<Variant::Linked, Knee::Unity, true>},
             {&CindermoteEngine::runProcessing<Variant::Linked, Knee::Mode0, false>,
              &CindermoteEngine::runProcessing<Variant::Linked, Knee::Mode0, true>},
             {&CindermoteEngine::runProcessing<Variant::Linked, Knee::Mode1, false>,
              &CindermoteEngine::runProcessing<Variant::Linked, Knee::Mode1, true>}},
            {{&CindermoteEngine::runProcessing<Variant::Unlinked, Knee::Unity, false>,
              &CindermoteEngine::runProcessing<Variant::Unlinked, Knee::Unity, true>},
             {&CindermoteEngine::runProcessing<Variant::Unlinked, Knee::Mode0, false>,
              &CindermoteEngine::runProcessing<Variant::Unlinked, Knee::Mode0, true>},
             {&CindermoteEngine::runProcessing<Variant::Unlinked, Knee::Mode1, false>,
              &CindermoteEngine::runProcessing<Variant::Unlinked, Knee::Mode1, true>}},
            {{&CindermoteEngine::runProcessing<Variant::Mono, Knee::Unity, false>,
              &CindermoteEngine::runProcessing<Variant::Mono, Knee::Unity, true>},
             {&CindermoteEngine::runProcessing<Variant::Mono, Knee::Mode0, false>,
              &CindermoteEngine::runProcessing<Variant::Mono, Knee::Mode0, true>},
             {&CindermoteEngine::runProcessing<Variant::Mono, Knee::Mode1, false>,
              &CindermoteEngine::runProcessing<Variant::Mono, Knee::Mode1, true>}},
        };
        // Stereo needs both the stereo switch and an active right input; otherwise the Mono
        // variant runs.
        const bool stereo = values.stereoValue > 0.5f && rightInputActive;
        const int variant = stereo ? (values.linkOn != 0 ? 0 : 1) : 2;
        int knee;
        if (values.kneeMode == 0) {
            // Mode0 with shape 0 and drive 1 reduces to Unity: below = x = env, so the gain is env
            // / env = 1, and at or above full scale it is 1 / env.
            knee = (b.kneeShape == 0.0 && b.driveGain == 1.0) ? 0 : 1;
        } else {
            knee = 2;
            // kneeRationalA is recomputed only when the shape changes; later blocks reuse the
            // cached rationalM.
            if (b.kneeShape != rationalShape) {
                rationalM = kneeRationalA(b.kneeShape);
                rationalShape = b.kneeShape;
            }
            b.rationalM = rationalM;
        }
        (this->*runners[variant][knee][meters ? 1 : 0])(b, n);
    }

    // Checked after every block, bypass included.
    recoverFromNonFinite();
    if (meters) {
        meterLeft = meter[0].level;
        meterRight = meter[1].level;
    }
}

// The front end, the detectors and the envelopes in one loop, the envelopes kSkew samples
// behind: their recursions then overlap with the front end's instead of running after them.
// Then the gains in vectors, then the output rings sample by sample. Each value is the
// per-sample order's; the delay ring keeps its per-sample order (an entry written in a work
// block may be read in it).
template <CindermoteEngine::Variant V, CindermoteEngine::Knee K, bool Meters>
void CindermoteEngine::runProcessing(const Block& b, int n)
{
    constexpr bool kMono = V == Variant::Mono;
    // Only Unlinked keeps a second detector and envelope. Linked feeds the larger channel into
    // detector 0, and both channels share its gain.
    constexpr bool kTwoDetectors = V == Variant::Unlinked;
    constexpr int kSkew = 8;
    const int mask = b.mask;
    int w = writeIndex, r = readIndex;

    // Each sample's offset, kept for the meters.
    alignas(16) double offsets[kWorkBlock];
    alignas(16) double delayed[2][kWorkBlock];
    // The two extra slots leave room for the pad entry at level[n] that the paired gain loop reads
    // when n is odd.
    alignas(16) double level[2][kWorkBlock + 2];  // detector maxima, then envelopes, then gains
    // The offset flips sign every sample, so consecutive offsets cancel: +d, then -d.
    double d = denormalOffset;
    double envL = envelope[0], envR = envelope[1];
    const double attack = b.attackCoef, release = b.releaseCoef;
    auto envelopes = [&](int i) {
        envL = envelopeStep(envL, level[0][i], attack, release);
        level[0][i] = envL;
        if constexpr (kTwoDetectors) {
            envR = envelopeStep(envR, level[1][i], attack, release);
            level[1][i] = envR;
        }
    };

    if constexpr (kMono) {
        const ToneCoefficients c = coefficients;
        ToneState toneL = tone[0];
        for (int i = 0; i < n; ++i) {
            d = -d;
            offsets[i] = d;
            double xL = workIn[0][i] + d;
            // With monoMix the mono input is the average of both channels, so the offset already
            // on the left enters at half weight.
            if (b.monoMix) xL = (workIn[1][i] + xL) * 0.5;
            const double yL = shapeTone(c, toneL, xL, d, b.lowGainMinus1, b.highGainMinus1);
            // Each step writes the new sample at w + i and reads, from r + i, the one attackLength
            // + 1 positions older, which is why the ring stays in per-sample order.
            delayRing[0][(w + i) & mask] = yL;
            delayed[0][i] = delayRing[0][(r + i) & mask];
            // The detector is fed the magnitude scaled by kPeakScale, at the same write and read
            // positions as the delay ring.
            level[0][i] = peak[0].next((w + i) & mask, (r + i) & mask, mask, std::fabs(yL * kPeakScale), d);
            // Envelopes run kSkew samples behind, on detector values already written.
            if (i >= kSkew) envelopes(i - kSkew);
        }
        tone[0] = toneL;
    } else {
        // Both channels' tone filters as the lanes of packed doubles.
        StereoFrontEndLanes front(coefficients.dc, coefficients.lowSplit, coefficients.highSplit, tone[0].dc,
                                  tone[1].dc, tone[0].lowSplit, tone[1].lowSplit, tone[0].highSplit, tone[1].highSplit);
        using P = Lanes<2>;
        const P lowGain(b.lowGainMinus1), highGain(b.highGainMinus1), scale(kPeakScale);
        for (int i = 0; i < n; ++i) {
            d = -d;
            offsets[i] = d;
            const P di(d);
            P h, hp, lp;
            front.step(P::set(workIn[0][i], workIn[1][i]) + di, di, h, hp, lp);
            const P y = h + (h - hp) * lowGain + (h - lp) * highGain;  // toneShaped in each lane
            const int wi = (w + i) & mask, ri = (r + i) & mask;
            y.scatter(&delayRing[0][wi], &delayRing[1][wi]);
            delayed[0][i] = delayRing[0][ri];
            delayed[1][i] = delayRing[1][ri];
            const P p = y * scale;
            const double pL = std::fabs(p.lane<0>()), pR = std::fabs(p.lane<1>());
            if constexpr (kTwoDetectors) {
                level[0][i] = peak[0].next(wi, ri, mask, pL, d);
                level[1][i] = peak[1].next(wi, ri, mask, pR, d);
            } else {
                level[0][i] = peak[0].next(wi, ri, mask, ifAtLeast(pL, pR, pL, pR), d);  // pL >= pR ? pL : pR
            }
            if (i >= kSkew) envelopes(i - kSkew);
        }
        front.store(tone[0].dc, tone[1].dc, tone[0].lowSplit, tone[1].lowSplit, tone[0].highSplit, tone[1].highSplit);
    }
    // Finishes the envelopes the skewed loop left: for n = 20 the loop covered 0..11 and this
    // covers 12..19; for n ≤ 8 it covers all of them.
    for (int i = n > kSkew ? n - kSkew : 0; i < n; ++i) envelopes(i);
    envelope[0] = envL;
    envelope[1] = envR;

    // Envelopes become gains, two at a time.
    level[0][n] = level[1][n] = 1.0;
    // The 1.0 pad at index n keeps the paired loop on finite values when n is odd; n = 7 makes the
    // last pair entries 6 and 7.
    for (int i = 0; i < n; i += 2) b.template gains<K>(Lanes<2>::load(level[0] + i)).store(level[0] + i);
    if constexpr (kTwoDetectors)
        for (int i = 0; i < n; i += 2) b.template gains<K>(Lanes<2>::load(level[1] + i)).store(level[1] + i);
    // Linked and Mono use detector 0's gains for both channels.
    const double* gainsR = kTwoDetectors ? level[1] : level[0];

#pragma GCC diagnostic push  // only the first n entries are written and read
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
    for (int i = 0; i < n; ++i) {
        const double gL = level[0][i], gR = gainsR[i];
        // Gained samples are clipped to [-1, 1] and written at the read position, and the slot
        // after the advanced write index is read out. The delay ring's attackLength + 1 plus the
        // rest of a turn here gives ringSize - 1 samples in all, the same as runBypass.
        outputRing[0][r] = clipUnit(delayed[0][i] * gL);
        if constexpr (!kMono) outputRing[1][r] = clipUnit(delayed[1][i] * gR);
        r = (r + 1) & mask;
        w = (w + 1) & mask;
        const double outL = b.outputGain * outputRing[0][w];
        // Mono copies the left result to both outputs.
        const double outR = kMono ? outL : b.outputGain * outputRing[1][w];
        workOut[0][i] = outL;
        workOut[1][i] = outR;

        if constexpr (Meters) {
            // Pre reads the input without the offset, so that a full-scale sample always counts.
            const bool pre = b.meters.source == kMeterPre;
            double inL = workIn[0][i], inR = workIn[1][i];
            // Mono meters both channels from one input, averaged when monoMix is set.
            if constexpr (kMono) inL = inR = b.monoMix ? (inR + inL) * 0.5 : inL;
            meter[0].feed(b.meters, vu[0], pre ? inL : outL, gL, pre ? inL : outL, offsets[i]);
            meter[1].feed(b.meters, vu[1], pre ? inR : outR, gR, pre ? inR : outR, offsets[i]);
        }
    }
#pragma GCC diagnostic pop

    // Saving d, w and r lets the next block continue the offset sign and the ring positions
    // exactly.
    denormalOffset = d;
    writeIndex = w;
    readIndex = r;
}

// Passes the offset input through bypassRing with the same ringSize - 1 latency as processing,
// advancing r only to keep its gap to w. The meters get a gain of 1.
template <bool Meters>
void CindermoteEngine::runBypass(const Block& b, int n)
{
    const int mask = b.mask;
    double d = denormalOffset;
    int w = writeIndex, r = readIndex;
    for (int i = 0; i < n; ++i) {
        d = -d;
        const double xL = workIn[0][i] + d;
        const double xR = workIn[1][i] + d;
        bypassRing[0][w] = xL;
        bypassRing[1][w] = xR;
        r = (r + 1) & mask;
        w = (w + 1) & mask;
        const double outL = bypassRing[0][w];
        const double outR = bypassRing[1][w];
        workOut[0][i] = outL;
        workOut[1][i] = outR;
        if constexpr (Meters) {
            const bool pre = b.meters.source == kMeterPre;
            const double inL = workIn[0][i], inR = workIn[1][i];
            meter[0].feed(b.meters, vu[0], pre ? inL : outL, 1.0, pre ? inL : outL, d);
            meter[1].feed(b.meters, vu[1], pre ? inR : outR, 1.0, pre ? inR : outR, d);
        }
    }
    denormalOffset = d;
    writeIndex = w;
    readIndex = r;
}

// Non-finite input leaves the recursive states non-finite for good; the rings flush themselves
// within one turn. Finite processing never takes this path.
void CindermoteEngine::recoverFromNonFinite()
{
    // Any non-finite envelope or tone state resets all of them together through filterReset; the
    // VU filters are checked and reset per channel.
    if (!(std::isfinite(envelope[0]) && std::isfinite(envelope[1]) && tone[0].isFinite() && tone[1].isFinite()))
        filterReset();
    for (int ch = 0; ch < 2; ++ch) {
        BiquadFilter& f = vu[ch];
        if (!(std::isfinite(f.x1) && std::isfinite(f.x2) && std::isfinite(f.y1) && std::isfinite(f.y2))) f.reset();
        if (!std::isfinite(meter[ch].level)) meter[ch].level = 0.0f;
    }
}

}  // namespace velda::cindermote
