// The engine against a plain one-sample-at-a-time model written from the behaviour alone
// (no engine code but the filter object), bit for bit: every kernel, with and without Auto,
// Brick-wall, both curve families, the mono channel choices, the meter sources and ballistics,
// both generations, the plain delays and the oversampled path on its 256-entry rings, at every
// vector width the processor offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "dsp/BiquadFilter.h"
#include "dsp/WideVectors.h"
#include "tests/dsp/EngineFixture.h"

namespace {

using velda::BiquadFilter;
using velda::EngineeringValues;
using velda::test::EngineRig;
using velda::test::KernelSetup;

constexpr double kPi = 3.14159265358979323846;

// Knob values shared by the model and, through apply(), by the engine. The model keeps a
// reference, so the Speed and Long change made mid-run reaches it.
struct Settings {
    double drive = 2.5, knee = 0.3;
    int kneeMode = 0;
    float speed = 0.6f;
    float release = 0.7f;
    int longOn = 0, autoOn = 0, brickwall = 1;
    // Read by monoSample: below 0.333 both channels are processed together, below 0.66 only the
    // left is, otherwise only the right.
    float channel = 0.0f;  // L R value
    double lowSat = 0.8, midSat = 1.2, highSat = 0.7;
    double lowRel = 0.5, midRel = 1.5, highRel = 3.0;
    double lowGain = 1.3, highGain = 0.8, mix = 0.85, ceiling = 0.9, ceilingDrive = 1.1, output = 1.2;
    double lowSplit = 150.0, highSplit = 3000.0;
    bool meters = false;
    int source = 1;
    float meterType = 0.0f;
    double vuMs = 300.0, vuRefInv = 5.2, ppmIntegration = 10.0, ppmReturn = 1000.0;
    float ppmRatio = 0.01f;
    double smallSignalGain = 2.0, overCount = 2.0;
};

// Five biquad coefficients already divided by a0.
struct Lp {  // the two-coefficient-pair split and DC blocker coefficients
    double b0, b1, b2, a1, a2;
};

// Cookbook high-pass with alpha = sin(w)/alphaDiv, so alphaDiv is 2Q: 1.4142 gives Q of about
// 0.707 for the 15 Hz blocker, 1.0 gives Q 0.5 for the split.
Lp highPassOf(double f, double fs, double alphaDiv)
{
    const double w = 2.0 * kPi * f / fs;
    const double alpha = std::sin(w) / alphaDiv;
    const double n = 1.0 / (1.0 + alpha);
    const double cw = std::cos(w);
    return {(1.0 + cw) / 2.0 * n, -(1.0 + cw) * n, (1.0 + cw) / 2.0 * n, -2.0 * cw * n, (1.0 - alpha) * n};
}

// Cookbook low-pass with Q 0.5 (alpha = sin(w)).
Lp lowPassOf(double f, double fs)
{
    const double w = 2.0 * kPi * f / fs;
    const double alpha = std::sin(w);
    const double n = 1.0 / (1.0 + alpha);
    const double cw = std::cos(w);
    return {(1.0 - cw) / 2.0 * n, (1.0 - cw) * n, (1.0 - cw) / 2.0 * n, -2.0 * cw * n, (1.0 - alpha) * n};
}

// Envelope follower e with two Q 0.5 low-passes of the detector peak, fast at f Hz and slow at s
// Hz, which only Auto reads.
struct Smoothed {
    double e = 0.0001;
    BiquadFilter fast, slow;
    Smoothed(double rate, double f, double s)
        : fast(rate, BiquadFilter::kLowPass, f, 0.5, 0.0), slow(rate, BiquadFilter::kLowPass, s, 0.5, 0.0)
    {
    }
    double update(double p, double ca, double cr, bool autoOn, double c, double k, double o, double m, bool floor)
    {
        // Both filters run every sample whatever branch follows, so their state does not depend on
        // when Auto was on.
        const double fa = fast.process(p);
        const double sl = slow.process(p);
        // Attack: a peak above e pulls e up by the fraction ca.
        if (p > e)
            e = e + (p - e) * ca;
        else if (autoOn) {
            // Auto scales the release by k r/(r+1) + o, then by m, where r is fast over slow times
            // c; e.g. r = 1, k = 2, o = 0.1, m = 1.5 gives 1.65 times cr.
            const double r = fa * c / (sl + 0.000001);
            e = e + (p - e) * cr * (k * r / (r + 1.0) + o) * m;
        } else
            e = e + (p - e) * cr;
        // The floor keeps e at or above 1e-6 so the gains that divide by e stay finite; the
        // brick-wall follower passes false.
        if (floor && e < 0.000001) e = 0.000001;
        return e;
    }
};

class Model {
public:
    // fat doubles the rate the whole kernel runs at. B, the band ring length, comes from the host
    // rate: 64, 128 or 256 for the first generation and 256, 512 or 1024 for the second, split at
    // 50 kHz and 100 kHz. D = 2B is the dry and output delay length.
    Model(double rate, bool firstGen, const Settings& s, bool fat = false)
        : fs(fat ? 2.0 * rate : rate),
          gen1(firstGen),
          oversampled(fat),
          st(s),
          B(firstGen ? (rate < 50000 ? 64 : (rate < 100000 ? 128 : 256))
                     : (rate < 50000 ? 256 : (rate < 100000 ? 512 : 1024))),
          D(2 * B),
          env{{Smoothed(fs, 50, 5), Smoothed(fs, 200, 20), Smoothed(fs, 1000, 100), Smoothed(fs, 200, 20)},
              {Smoothed(fs, 200, 20), Smoothed(fs, 200, 20), Smoothed(fs, 200, 20), Smoothed(fs, 200, 20)}},
          vu{BiquadFilter(fs, BiquadFilter::kLowPass, 700.0 / s.vuMs, 0.583, 0.0),
             BiquadFilter(fs, BiquadFilter::kLowPass, 700.0 / s.vuMs, 0.583, 0.0)}
    {
        // Taps built the way the oversampler builds them; values under 1e-16 are set to zero so
        // the even taps are exact zeros.
        for (int i = 0; i < 128; ++i) {
            double k = 0.5;
            if (i > 0) k = std::sin(i * kPi / 2.0) / (256.0 * std::sin(i * kPi / 255.0));
            up[i] = 2.0 * k * (0.42 + 0.5 * std::cos(2.0 * kPi * i / 255.0) + 0.08 * std::cos(4.0 * kPi * i / 255.0));
            down[i] = k * (0.5 + 0.5 * std::cos(2.0 * kPi * i / 255.0));
            if (std::fabs(up[i]) < 1e-16) up[i] = 0.0;
            if (std::fabs(down[i]) < 1e-16) down[i] = 0.0;
        }
        // The centre taps are set after the loop: 1.0 for the interpolator, 0.5 for the decimator.
        up[0] = 1.0;
        down[0] = 0.5;
        fatS = D - 1;
        dcC = highPassOf(15.0, fs, 1.4142);
        lowC = highPassOf(st.lowSplit, fs, 1.0);
        highC = lowPassOf(st.highSplit, fs);
        // Curvature of the rational knee, 1.4 times 30 to the power 1 - knee^(1/8); knee 1 gives
        // 1.4.
        a = 1.4 * std::pow(30.0, 1.0 - std::sqrt(std::sqrt(std::sqrt(st.knee))));
        W = (D - 1) % B;  // the write index starts inside the band ring
        Wd = D - 1;
        timing();
        gP = std::pow(10.0, 0.19 * std::pow((double)st.ppmRatio, 0.6));
        // An integration of 0.05 ms or less makes the rise instant (coefficient 1); otherwise each
        // coefficient leaves 1 % of a step after the given time.
        cRise = st.ppmIntegration <= 0.05 ? 1.0 : 1.0 - std::pow(0.01, 1.0 / (fs * st.ppmIntegration * 0.001));
        cFall = 1.0 - std::pow(0.01, 1.0 / (fs * st.ppmReturn * 0.001));
    }

    void setKernel(const KernelSetup& k)
    {
        kernel = k;
        multi = k.multiBand != 0;
        timing();
    }

    // Look-ahead lengths and coefficients from Speed, Release and Long.
    void timing()
    {
        // Each time below becomes a one-pole coefficient that leaves 5 % of a step after that many
        // samples.
        const double speed = st.speed;
        const double releaseMul = 0.25 * std::pow(16.0, (double)st.release);
        const double lg = st.longOn;
        // Used only by linked single-band Auto.
        autoReleaseScale = 0.5 * std::pow(std::pow(16.0, (double)st.release) * (15.0 * lg + 1.0), 0.25);
        // Look-ahead in samples, e.g. speed 0.6 at 44100 Hz: 16^0.6 = 5.28, times 0.075 ms is
        // 0.396 ms, which is 17 samples.
        aL = (int)(std::pow(16.0, speed) * 0.075 * 0.001 * fs);
        ca = 1.0 - std::pow(0.05, 1.0 / aL);
        lAL = (int)((std::pow(14.0, speed) * 0.075 + 0.15) * 0.001 * fs);
        caL = 1.0 - std::pow(0.05, 1.0 / lAL);
        // Release time in ms; Long multiplies it by 17.
        const double T = std::pow(48.0, speed) * releaseMul * ((15.0 * lg + 1.0) * lg + 1.0);
        cr = 1.0 - std::pow(0.05, 1.0 / (T * 0.65 * 0.001 * fs));
        crBand[0] = 1.0 - std::pow(0.05, 1.0 / (T * st.lowRel * 0.65 * 0.001 * fs));
        crBand[1] = 1.0 - std::pow(0.05, 1.0 / (T * st.midRel * 0.65 * 0.001 * fs));
        crBand[2] = 1.0 - std::pow(0.05, 1.0 / (T * st.highRel * 0.65 * 0.001 * fs));
        const double X = (releaseMul * lg * 0.7139 * speed + 1.0) * speed * (lg + 1.0);
        crL = 1.0 - std::pow(0.05, 1.0 / ((std::pow(24.0, X) * 0.65 + 1.35) * 0.001 * fs));
        // The read indices follow the write indices.
        R = (W - aL - 1 + B) % B;
        R2 = (W - lAL - 1 + B) % B;
        // Dry and wet stay aligned: single-band R lags W by aL + 1 and out is read D - aL - 2
        // after writing, total D - 1, the same delay dry[Wd] gives after advance. Three-band adds
        // lAL + 1 through R2.
        Rd = multi ? (Wd + lAL + aL + 3) % D : (Wd + aL + 2) % D;
    }

    void process(double xl, double xr, double& yl, double& yr)
    {
        // Each host sample becomes two per channel, both pass the kernel at the doubled rate, then
        // they are decimated back to one.
        if (oversampled) {
            double u[2][2], v[2][2];
            upsample(0, xl, u[0][0], u[0][1]);
            upsample(1, xr, u[1][0], u[1][1]);
            for (int k = 0; k < 2; ++k) {
                fat[0][fatS] = u[0][k];
                fat[1][fatS] = u[1][k];
                fatS = (fatS + 1) % D;
                // Reads the oversampled value written D - 3 steps earlier in the fat ring.
                kernelSample(fat[0][(fatS + 2) % D], fat[1][(fatS + 2) % D], v[0][k], v[1][k]);
            }
            yl = downsample(0, v[0][0], v[0][1]);
            yr = downsample(1, v[1][0], v[1][1]);
            // Brick-wall clamps the decimated result to plus or minus the output gain.
            if (st.brickwall) {
                yl = std::clamp(yl, -st.output, st.output);
                yr = std::clamp(yr, -st.output, st.output);
            }
            return;
        }
        // The second generation wraps the kernel in 64-sample plain delays at host rate.
        if (!gen1) {
            xl = inDelay[0].run(xl);
            xr = inDelay[1].run(xr);
        }
        kernelSample(xl, xr, yl, yr);
        if (!gen1) {
            yl = outDelay[0].run(yl);
            yr = outDelay[1].run(yr);
        }
    }

    // Run after each engine call: a channel whose run reached overCount lights its flag and
    // restarts its count. Flags are only ever set here.
    void endCall(float& flagL, float& flagR)
    {
        for (int c = 0; c < 2; ++c) {
            if (overCounter[c] >= st.overCount) {
                (c == 0 ? flagL : flagR) = 1.0f;
                overCounter[c] = 0.0f;
            }
        }
    }

    // Float readings updated each sample and compared with the engine's meters after each call.
    float level[2] = {0.0f, 0.0f};

private:
    // The interpolator history used as a plain delay: the sample goes in twice, index down by two.
    struct InputDelay {
        double h[256] = {};
        int d = 255;
        double run(double x)
        {
            h[d] = x;
            h[(d - 1) & 255] = x;
            // Writing each sample twice and stepping down by two makes the read 128 entries up
            // hold the input from 64 calls earlier.
            const double y = h[(d - 1 + 128) & 255];
            d = (d - 2) & 255;
            return y;
        }
    };
    struct OutputDelay {
        double h[256] = {};
        int r = 255;
        double run(double x)
        {
            h[r] = x;
            // r steps down by one, so the entry 64 up was written 64 calls earlier.
            const double y = h[(r + 64) & 255];
            r = (r - 1) & 255;
            return y;
        }
    };

    // The interpolator over its 256-entry history of the zero-stuffed stream, index moving down.
    void upsample(int c, double x, double& first, double& second)
    {
        double* h = upH[c];
        int& d = upD[c];
        h[d] = x;
        double sum = 0.0;
        // Sums read only even offsets from d, where inputs lie; the slot below each input is
        // written zero and never read by them.
        for (int i = 0; i < 64; ++i) sum += up[127 - 2 * i] * (h[(d - 2 * i) & 255] + h[(d + 2 + 2 * i) & 255]);
        h[(d - 1) & 255] = 0.0;
        first = sum;
        // The second output is the input 64 calls back times the centre tap.
        second = h[(d + 128) & 255] * up[0];
        d = (d - 2) & 255;
    }
    double downsample(int c, double u0, double u1)
    {
        double* h = downH[c];
        int& i = downC[c];
        h[i] = u0;
        double sum = 0.0;
        // Sums read even offsets from i, the u0 samples.
        for (int n = 0; n < 64; ++n) sum += down[127 - 2 * n] * (h[(i + 2 + 2 * n) & 255] + h[(i - 2 * n) & 255]);
        // The centre is an odd offset: the u1 from 65 calls earlier.
        const double centre = h[(i - 127) & 255];
        // u1 is stored only after the reads, so it never enters this call's sums.
        h[(i - 1) & 255] = u1;
        i = (i - 2) & 255;
        return sum + centre * down[0];
    }

    double T(double x) const
    {
        // P is the parabola 2y - y² up to 1 and flat after.
        auto P = [](double y) { return y < 1.0 ? 2.0 * y - y * y : 1.0; };
        // Mode 0 blends a hard limit at 1 with P by knee; mode 1 first maps x through a x/(x + a -
        // 1), which gives 1 at x = 1.
        if (st.kneeMode == 0) return (1.0 - st.knee) * std::min(x, 1.0) + st.knee * P(x);
        return P(a * x / (x + a - 1.0));
    }
    double bandGainOf(double e, double S) const
    {
        // S sets where a band's curve bends: the envelope is divided by S before the curve and the
        // result scaled back by S.
        const double x = e * st.drive * (1.0 / S) * st.ceilingDrive;
        return S * T(x) / e;
    }
    // Sliding maximum by back-fill. v goes in at W, then older entries below v are overwritten
    // walking back until a larger one or q. ring[q] then holds the maximum from q to W.
    double peak(double* ring, int q, double v, double d)
    {
        ring[W] = v;
        int i = W;
        for (;;) {
            i = (i - 1 + B) % B;
            if (ring[i] >= v) break;
            if (i == q) break;
            ring[i] = v;
        }
        if (ring[q] < v) ring[q] = v;
        const double p = ring[q] + 0.0009766 + d;
        // Clearing the read slot keeps a value from counting again when the window wraps around to
        // it.
        ring[q] = 0.0;
        return p;
    }
    double dc(int c, double x, double d)
    {
        double* s = dcState[c];
        const double h = dcC.b0 * x + dcC.b1 * s[0] + dcC.b2 * s[1] - dcC.a1 * s[2] - dcC.a2 * s[3] + d;
        s[1] = s[0];
        s[0] = x;
        s[3] = s[2];
        s[2] = h;
        return h;
    }
    static double split(const Lp& k, double* w, double h, double d)
    {
        // Direct form II; the output uses b0 for both outer taps, which holds because b2 equals b0
        // in both split filters.
        const double x = h - k.a1 * w[0] - k.a2 * w[1] + d;
        const double out = (x + w[1]) * k.b0 + w[0] * k.b1;
        w[1] = w[0];
        w[0] = x;
        return out;
    }
    static double clip(double y) { return y > 1.0 ? 1.0 : (y < -1.0 ? -1.0 : y); }

    void meter(int c, double pre, double gMin, double post)
    {
        // The reading is the total gain over smallSignalGain, e.g. 2.0 times 0.9 over 2.0 gives
        // 0.9; a total gain below 0.01 counts as deep.
        meterReading(c, pre, std::fabs(gMin) * st.ceiling / st.smallSignalGain, std::fabs(gMin) * st.ceiling < 0.01,
                     post);
    }

    // G: the gain-reduction reading; deep: too deep for the VU needle.
    void meterReading(int c, double pre, double G, bool deep, double post)
    {
        // With meters off, both the level and the over counter stay as they are.
        if (!st.meters) return;
        double m = level[c];
        const bool ppm = st.meterType >= 0.5f;
        double counted = post;
        if (st.source == 1) {
            if (ppm)
                m = m + (G - m) * (G >= m ? cFall : cRise);
            else if (deep)
                m = 1.0;
            else
                m = vu[c].process(G);
        } else {
            const double x = st.source == 0 ? pre : post;
            counted = x;
            if (ppm) {
                const double v = std::fabs(x) * gP;
                m = m + (v - m) * (v > m ? cRise : cFall);
            } else {
                m = vu[c].process(std::fabs(x) * (1.4142136 * 1.096 * st.vuRefInv));
            }
        }
        // Consecutive samples at or above 1.0 add up; a sub-1 sample resets a shorter run, but a
        // run that already reached overCount waits for endCall.
        if (std::fabs(counted) >= 1.0)
            overCounter[c] = overCounter[c] + 1.0f;
        else if (overCounter[c] < st.overCount)
            overCounter[c] = 0.0f;
        level[c] = (float)m;
    }

    void advance()
    {
        Rd = (Rd + 1) % D;
        Wd = (Wd + 1) % D;
    }

    void kernelSample(double inL, double inR, double& outL, double& outR)
    {
        // Sign flips every kernel sample, so the ±1e-16 nudge alternates.
        off = -off;
        const double d = off;
        // Bypass passes the signal through the dry ring only, delayed D - 1 samples.
        if (!kernel.processOn) {
            dry[0][Wd] = inL + d;
            dry[1][Wd] = inR + d;
            advance();
            outL = dry[0][Wd];
            outR = dry[1][Wd];
            meterBypass(0, inL + d, outL);
            meterBypass(1, inR + d, outR);
        } else if (kernel.stereo > 0.5f) {
            stereoSample(inL + d, inR + d, d, outL, outR);
        } else {
            monoSample(inL, inR, d, outL, outR);
        }
        // The band indices advance once per kernel sample in every branch, bypass included.
        W = (W + 1) % B;
        R = (R + 1) % B;
        R2 = (R2 + 1) % B;
    }

    // Nothing is reduced in bypass: the reading is 1.0 in both ballistics.
    void meterBypass(int c, double pre, double post) { meterReading(c, pre, 1.0, false, post); }

    void monoSample(double inL, double inR, double d, double& outL, double& outR)
    {
        const int mode = st.channel < 0.333 ? 0 : (st.channel < 0.66 ? 1 : 2);
        const double P = (mode == 2 ? inR : inL) + d;
        const double O = (mode == 2 ? inL : inR) + d;
        dry[0][Wd] = P;
        dry[1][Wd] = O;
        const double h = dc(0, P, d);
        const double HP = split(lowC, lowW[0], h, d);
        const double LP = split(highC, highW[0], h, d);
        double y, gMin;
        if (multi) {
            // Low is h - HP, high is h - LP and mid is HP - (h - LP), so the three add back to h
            // when both gains are 1.
            const double pieces[3] = {(h - HP) * st.lowGain, HP - (h - LP), (h - LP) * st.highGain};
            const double S[3] = {st.lowSat, st.midSat, st.highSat};
            double g[3], del[3];
            for (int b = 0; b < 3; ++b) {
                band[0][b][W] = pieces[b];
                // Each band's peak is read at R, aL + 1 behind W, so the envelope sees ahead of
                // the band sample read at R.
                const double p = peak(peakRing[0][b], R, std::fabs(pieces[b]), d);
                del[b] = band[0][b][R];
                const double e = env[0][b].update(p, ca, crBand[b], st.autoOn, 0.15, 2.0, 0.1, 1.5, true);
                g[b] = bandGainOf(e, S[b]);
            }
            gMin = std::min(std::min(g[0], g[1]), g[2]);
            const double sum = del[0] * g[0] + del[1] * g[1] + del[2] * g[2];
            sumRing[0][W] = sum;
            // The band sum runs through a second look-ahead of lAL over R2, used only by the
            // brick-wall stage.
            const double p = peak(peakRing[0][3], R2, std::fabs(sum * 1.0115795), d);
            y = sumRing[0][R2];
            if (st.brickwall) {
                const double e = env[0][3].update(p, caL, crL, st.autoOn, 0.2, 4.0, 0.1, 1.3, false);
                // Above 1 the envelope's reciprocal brings the sum to about 1 before the clip; the
                // same factor lowers the gain reading.
                const double gL = e >= 1.0 ? 1.0 / e : 1.0;
                y = y * gL;
                gMin = gMin * gL;
                y = clip(y);
            }
        } else {
            // Single-band mono replaces the dry sample with h, so the mix blends against the
            // DC-blocked signal.
            dry[0][Wd] = h;
            // Tilts lows and highs by their gains; with both gains 1 the sum equals h.
            const double s = h + (h - HP) * (st.lowGain - 1.0) + (h - LP) * (st.highGain - 1.0);
            sumRing[0][W] = s;
            const double p = peak(peakRing[0][3], R, std::fabs(s * 1.0115795), d);
            y = sumRing[0][R];
            const double e = env[0][3].update(p, ca, cr, st.autoOn, 0.18, 3.0, 0.1, 1.4, true);
            const double g = T(e * st.drive * st.ceilingDrive) / e;
            y = y * g;
            if (st.brickwall) y = clip(y);
            gMin = g;
        }
        out[0][Wd] = y * st.ceiling;
        // The output is read before advance and the dry value after it, which gives both the D - 1
        // delay.
        const double o = out[0][Rd];
        advance();
        const double dryP = dry[0][Wd];
        const double dryO = dry[1][Wd];
        const double outP = ((o - dryP) * st.mix + dryP) * st.output;
        // The first generation leaves the unprocessed channel without output gain.
        const double outO = gen1 ? dryO : dryO * st.output;
        if (mode == 0) {
            outL = outR = outP;
            meter(0, P, gMin, outP);
            meter(1, P, gMin, outP);
        } else if (mode == 1) {
            outL = outP;
            outR = outO;
            meter(0, P, gMin, outP);
            // The unprocessed channel passes smallSignalGain as its gain, so its reading is the
            // ceiling, e.g. 0.9.
            meter(1, O, st.smallSignalGain, outO);
        } else {
            outL = outO;
            outR = outP;
            meter(0, O, st.smallSignalGain, outO);
            meter(1, P, gMin, outP);
        }
    }

    void stereoSample(double xl, double xr, double d, double& outL, double& outR)
    {
        const bool linked = kernel.link != 0;
        const double x[2] = {xl, xr};
        double h[2], HP[2], LP[2];
        for (int c = 0; c < 2; ++c) {
            dry[c][Wd] = x[c];
            h[c] = dc(c, x[c], d);
            HP[c] = split(lowC, lowW[c], h[c], d);
            LP[c] = split(highC, highW[c], h[c], d);
        }
        double y[2], gMin[2];
        if (multi) {
            const double S[3] = {st.lowSat, st.midSat, st.highSat};
            double pieces[2][3], del[2][3];
            for (int c = 0; c < 2; ++c) {
                pieces[c][0] = (h[c] - HP[c]) * st.lowGain;
                pieces[c][1] = HP[c] - (h[c] - LP[c]);
                pieces[c][2] = (h[c] - LP[c]) * st.highGain;
                for (int b = 0; b < 3; ++b) {
                    band[c][b][W] = pieces[c][b];
                    del[c][b] = band[c][b][R];
                }
            }
            double g[2][3];
            for (int c = 0; c < 2; ++c) {
                // Linked, the left detector takes the louder of both channels per band and the
                // right channel copies its gains.
                if (linked && c == 1) {
                    for (int b = 0; b < 3; ++b) g[1][b] = g[0][b];
                    continue;
                }
                for (int b = 0; b < 3; ++b) {
                    const double v =
                        linked ? std::max(std::fabs(pieces[0][b]), std::fabs(pieces[1][b])) : std::fabs(pieces[c][b]);
                    const double p = peak(peakRing[c][b], R, v, d);
                    // Linked stereo's high band uses 0.15 as the Auto offset instead of 0.1.
                    const double o = linked && b == 2 ? 0.15 : 0.1;
                    const double e = env[c][b].update(p, ca, crBand[b], st.autoOn, 0.15, 2.0, o, 1.5, true);
                    g[c][b] = bandGainOf(e, S[b]);
                }
            }
            double sum[2];
            for (int c = 0; c < 2; ++c) {
                gMin[c] = std::min(std::min(g[c][0], g[c][1]), g[c][2]);
                sum[c] = del[c][0] * g[c][0] + del[c][1] * g[c][1] + del[c][2] * g[c][2];
                sumRing[c][W] = sum[c];
            }
            if (linked) {
                const double v = std::max(std::fabs(sum[0] * 1.0115795), std::fabs(sum[1] * 1.0115795));
                // Linked brick-wall detects on the louder sum but uses only the left ring and
                // follower.
                const double p = peak(peakRing[0][3], R2, v, d);
                y[0] = sumRing[0][R2];
                y[1] = sumRing[1][R2];
                if (st.brickwall) {
                    const double e = env[0][3].update(p, caL, crL, st.autoOn, 0.2, 4.0, 0.1, 1.3, false);
                    const double gL = e >= 1.0 ? 1.0 / e : 1.0;
                    for (int c = 0; c < 2; ++c) {
                        y[c] = clip(y[c] * gL);
                        gMin[c] = gMin[c] * gL;
                    }
                }
            } else {
                for (int c = 0; c < 2; ++c) {
                    const double p = peak(peakRing[c][3], R2, std::fabs(sum[c] * 1.0115795), d);
                    y[c] = sumRing[c][R2];
                    if (st.brickwall) {
                        const double e = env[c][3].update(p, caL, crL, st.autoOn, 0.2, 4.0, 0.1, 1.3, false);
                        const double gL = e >= 1.0 ? 1.0 / e : 1.0;
                        y[c] = clip(y[c] * gL);
                        gMin[c] = gMin[c] * gL;
                    }
                }
            }
        } else {
            double s[2];
            for (int c = 0; c < 2; ++c) {
                s[c] = h[c] + (h[c] - HP[c]) * (st.lowGain - 1.0) + (h[c] - LP[c]) * (st.highGain - 1.0);
                sumRing[c][W] = s[c];
            }
            double g[2];
            if (linked) {
                const double v = std::max(std::fabs(s[0] * 1.0115795), std::fabs(s[1] * 1.0115795));
                const double p = peak(peakRing[0][3], R, v, d);
                // Only here is m scaled by autoReleaseScale.
                const double e = env[0][3].update(p, ca, cr, st.autoOn, 0.18, 3.0, 0.1, 1.4 * autoReleaseScale, true);
                g[0] = g[1] = T(e * st.drive * st.ceilingDrive) / e;
            } else {
                for (int c = 0; c < 2; ++c) {
                    const double p = peak(peakRing[c][3], R, std::fabs(s[c] * 1.0115795), d);
                    // Unlinked single-band Auto uses k 4.0 on the left and 3.0 on the right.
                    const double e = env[c][3].update(p, ca, cr, st.autoOn, 0.18, c == 0 ? 4.0 : 3.0, 0.1, 1.4, true);
                    g[c] = T(e * st.drive * st.ceilingDrive) / e;
                }
            }
            for (int c = 0; c < 2; ++c) {
                y[c] = sumRing[c][R] * g[c];
                if (st.brickwall) y[c] = clip(y[c]);
                gMin[c] = g[c];
            }
        }
        double o[2];
        for (int c = 0; c < 2; ++c) {
            out[c][Wd] = y[c] * st.ceiling;
            o[c] = out[c][Rd];
        }
        advance();
        double res[2];
        for (int c = 0; c < 2; ++c) {
            // This local dc hides the dc() method for the rest of the loop.
            const double dc = dry[c][Wd];
            res[c] = ((o[c] - dc) * st.mix + dc) * st.output;
        }
        outL = res[0];
        outR = res[1];
        meter(0, xl, gMin[0], outL);
        meter(1, xr, gMin[1], outR);
    }

    double fs;
    bool gen1;
    bool oversampled;
    double up[128], down[128];
    double upH[2][256] = {}, downH[2][256] = {};
    int upD[2] = {255, 255}, downC[2] = {255, 255};
    // The oversampled history is D long, at most 2048.
    double fat[2][2048] = {};
    int fatS = 0;
    // A reference, so changes to the test's Settings reach the model at the next timing() or
    // sample.
    const Settings& st;
    int B, D;
    KernelSetup kernel{"", 0, 1.0f, 1, 0};
    bool multi = false;
    Smoothed env[2][4];
    BiquadFilter vu[2];
    Lp dcC{}, lowC{}, highC{};
    double dcState[2][4] = {};
    double lowW[2][2] = {}, highW[2][2] = {};
    double dry[2][2048] = {}, out[2][2048] = {};
    // Sized for the largest B of 1024; only the first B entries are used.
    double band[2][3][1024] = {}, sumRing[2][1024] = {}, peakRing[2][4][1024] = {};
    int W, R, R2, Wd, Rd;
    double off = 1e-16;
    int aL, lAL;
    double ca, caL, cr, crBand[3], crL, autoReleaseScale, a;
    double gP, cRise, cFall;
    float overCounter[2] = {0.0f, 0.0f};
    InputDelay inDelay[2];
    OutputDelay outDelay[2];
};

// Copies the settings into the engine's values. Release goes in as its multiplier 0.25·16^release
// and the saturations also as reciprocals. fatOn is cleared for the caller to set, and a VU retune
// is requested so vuMs takes effect.
void apply(EngineeringValues& v, const Settings& s, const KernelSetup& k)
{
    v.processOn = k.processOn;
    v.stereoValue = k.stereo;
    v.linkOn = k.link;
    v.multiBandOn = k.multiBand;
    v.modeValue = k.multiBand ? 1.0 : 0.0;
    v.driveGain = s.drive;
    v.kneeMode = s.kneeMode;
    v.kneeShape = s.knee;
    v.speedValue = s.speed;
    v.releaseMul = 0.25 * std::pow(16.0, (double)s.release);
    v.longOn = s.longOn;
    v.autoOn = s.autoOn;
    v.brickwallOn = s.brickwall;
    v.channelValue = s.channel;
    v.lowSat = s.lowSat;
    v.midSat = s.midSat;
    v.highSat = s.highSat;
    v.lowSatInv = 1.0 / s.lowSat;
    v.midSatInv = 1.0 / s.midSat;
    v.highSatInv = 1.0 / s.highSat;
    v.lowReleaseMul = s.lowRel;
    v.midReleaseMul = s.midRel;
    v.highReleaseMul = s.highRel;
    v.lowGain = s.lowGain;
    v.highGain = s.highGain;
    v.mixAmount = s.mix;
    v.ceilingGain = s.ceiling;
    v.ceilingDrive = s.ceilingDrive;
    v.outputGain = s.output;
    v.lowSplitHz = s.lowSplit;
    v.highSplitHz = s.highSplit;
    v.meterSource = s.source;
    v.meterTypeValue = s.meterType;
    v.vuIntegrationMs = s.vuMs;
    v.vuReferenceInv = s.vuRefInv;
    v.ppmIntegrationMs = s.ppmIntegration;
    v.ppmReturnMs = s.ppmReturn;
    v.ppmRatio = s.ppmRatio;
    v.smallSignalGain = s.smallSignalGain;
    v.overCount = s.overCount;
    v.fatOn = 0;
    v.request(velda::kRequestVuRetune);
}

struct ModelCase {
    const char* name;
    int kernel;  // index into kKernels
    void (*tweak)(Settings&);
};

// Kernel indices by case name: 0 bypass, 1 and 2 linked, 3 and 4 unlinked, 5 and 6 mono,
// three-band before single-band. Cases that don't set meters run with meters off.
const ModelCase kCases[] = {
    {"bypass, VU gain reduction", 0, [](Settings& s) { s.meters = true; }},
    {"bypass, PPM post", 0,
     [](Settings& s) {
         s.meters = true;
         s.source = 2;
         s.meterType = 1.0f;
     }},
    {"linked three-band", 1, [](Settings& s) { s.meters = true; }},
    {"linked three-band, Auto, hard knee off", 1,
     [](Settings& s) {
         s.autoOn = 1;
         s.brickwall = 0;
     }},
    {"linked three-band, Auto, rational curve, PPM", 1,
     [](Settings& s) {
         s.autoOn = 1;
         s.kneeMode = 1;
         s.knee = 0.5;
         s.meters = true;
         s.meterType = 1.0f;
     }},
    {"linked single-band, Auto, Long", 2,
     [](Settings& s) {
         s.autoOn = 1;
         s.longOn = 1;
         s.meters = true;
     }},
    {"linked single-band, no Brick-wall", 2,
     [](Settings& s) {
         s.brickwall = 0;
         s.kneeMode = 1;
         s.knee = 0.2;
     }},
    {"unlinked three-band, Auto, VU pre", 3,
     [](Settings& s) {
         s.autoOn = 1;
         s.meters = true;
         s.source = 0;
     }},
    {"unlinked three-band, no Brick-wall", 3,
     [](Settings& s) {
         s.brickwall = 0;
         s.longOn = 1;
     }},
    {"unlinked single-band, Auto, PPM pre", 4,
     [](Settings& s) {
         s.autoOn = 1;
         s.meters = true;
         s.source = 0;
         s.meterType = 1.0f;
     }},
    {"mono three-band, both", 5,
     [](Settings& s) {
         s.autoOn = 1;
         s.meters = true;
     }},
    {"mono three-band, L", 5,
     [](Settings& s) {
         s.channel = 0.5f;
         s.meters = true;
         s.source = 2;
     }},
    {"mono three-band, R, PPM gain reduction", 5,
     [](Settings& s) {
         s.channel = 1.0f;
         s.meters = true;
         s.meterType = 1.0f;
     }},
    {"mono single-band, both, Auto", 6,
     [](Settings& s) {
         s.autoOn = 1;
         s.meters = true;
     }},
    {"mono single-band, R", 6,
     [](Settings& s) {
         s.channel = 0.9f;
         s.meters = true;
         s.brickwall = 0;
     }},
    {"mono single-band, L", 6,
     [](Settings& s) {
         s.channel = 0.4f;
         s.meters = true;
         s.source = 0;
     }},
};

struct GenCase {
    double rate;
    bool firstGen;
    bool fat;  // asked for; in force only up to 100000 Hz
};

}  // namespace

class ReferenceModel : public ::testing::TestWithParam<velda::VectorWidth> {
protected:
    void SetUp() override
    {
        if (GetParam() > velda::widestVectors())
            GTEST_SKIP() << "the processor does not offer " << (int)GetParam() << "-bit vectors";
        velda::vectorWidth() = GetParam();
    }
    void TearDown() override { velda::vectorWidth() = velda::widestVectors(); }
};

TEST_P(ReferenceModel, EngineMatchesThePlainModelBitForBit)
{
    // Two different signals, so linked and unlinked detection see different levels.
    const std::vector<double> l = velda::test::testSignal(9000, 11, 1.6);
    const std::vector<double> r = velda::test::testSignal(9000, 23, 1.1);
    for (const GenCase g :
         {GenCase{44100.0, false, false}, GenCase{48000.0, true, false}, GenCase{96000.0, false, false},
          GenCase{176400.0, true, false}, GenCase{48000.0, false, true}, GenCase{88200.0, false, true},
          GenCase{192000.0, false, true}}) {
        for (const ModelCase& c : kCases) {
            SCOPED_TRACE(testing::Message()
                         << c.name << " at " << g.rate << (g.firstGen ? " (first gen)" : "") << (g.fat ? " FAT" : ""));
            Settings s;
            c.tweak(s);
            const KernelSetup& k = velda::test::kKernels[c.kernel];
            EngineRig rig(g.rate, g.firstGen ? velda::kEmberlineLayout : velda::kEmberline2Layout);
            apply(rig.values, s, k);
            rig.values.fatOn = g.fat ? 1 : 0;
            // Every reset is requested so the engine starts from the same empty state as the
            // freshly built model.
            rig.values.request(velda::kRequestCrossoverUpdate | velda::kRequestTimingUpdate |
                               velda::kRequestFilterReset | velda::kRequestBufferClear |
                               velda::kRequestOversamplerReset);
            rig.engine.metersActive = s.meters;
            // The model runs oversampled only at rates up to 100000 Hz.
            Model model(g.rate, g.firstGen, s, g.fat && g.rate <= 100000.0);
            model.setKernel(k);
            std::vector<double> ol(l.size()), orr(l.size());
            int at = 0, call = 0;
            float flagL = 0.0f, flagR = 0.0f;
            while (at < (int)l.size()) {
                if (call == 40) {  // Speed and Long change while running: the write positions stay
                    s.speed = 0.25f;
                    s.longOn = 1 - s.longOn;
                    rig.values.speedValue = s.speed;
                    rig.values.longOn = s.longOn;
                    rig.values.request(velda::kRequestTimingUpdate);
                    // The model's timing() recomputes coefficients and read indices from its
                    // current write indices, as the engine is expected to.
                    model.timing();
                }
                // Call lengths cycle through 37, 98, 159, 220 and 281, so block boundaries fall in
                // varying places.
                const int m = std::min(37 + 61 * (call++ % 5), (int)l.size() - at);
                rig.engine.process(l.data() + at, r.data() + at, ol.data() + at, orr.data() + at, m);
                for (int i = at; i < at + m; ++i) {
                    double yl, yr;
                    model.process(l[i], r[i], yl, yr);
                    ASSERT_EQ(std::bit_cast<uint64_t>(yl), std::bit_cast<uint64_t>(ol[i])) << "left at " << i;
                    ASSERT_EQ(std::bit_cast<uint64_t>(yr), std::bit_cast<uint64_t>(orr[i])) << "right at " << i;
                }
                // flagL and flagR accumulate over the whole run, as the engine's flags do, since
                // neither is cleared here.
                model.endCall(flagL, flagR);
                ASSERT_EQ(std::bit_cast<uint32_t>(model.level[0]),
                          std::bit_cast<uint32_t>(rig.engine.meterLeft.load()));
                ASSERT_EQ(std::bit_cast<uint32_t>(model.level[1]),
                          std::bit_cast<uint32_t>(rig.engine.meterRight.load()));
                ASSERT_EQ(flagL, rig.engine.overFlagLeft.load());
                ASSERT_EQ(flagR, rig.engine.overFlagRight.load());
                at += m;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Vectors, ReferenceModel,
                         ::testing::Values(velda::VectorWidth::k128, velda::VectorWidth::k256,
                                           velda::VectorWidth::k512),
                         [](const ::testing::TestParamInfo<velda::VectorWidth>& info) {
                             // Names each instance from the integer value of its width.
                             return "Bits" + std::to_string((int)info.param);
                         });
