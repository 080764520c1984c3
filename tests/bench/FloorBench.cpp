// Floors for the Emberline2 benchmarks: skeletons of the defined arithmetic, with nothing of
// the plug-ins' code. Each skeleton runs the operations of a configuration per sample (the
// same additions, multiplications, divisions, comparisons and recursions, in the defined
// order where the order decides the bits) in the cheapest form the processor allows: vector
// lanes across channels, bands and outputs, no rings, no state kept between work blocks, no
// meters, no parameter reads. What the plug-in costs above a floor is its bookkeeping. The
// engine of the plug-ins (no plug-in shell) is timed beside the floors in the same way.
//   velda_floor_bench [--seconds S] [--rounds N]
// The skeletons need AVX2 (benchmark code only; no fused multiply-add).
// Prints ns per stereo host frame at 44.1 kHz: each work block's fastest of N rounds, summed.
#include <x86intrin.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dsp/WideVectors.h"
#include "tests/dsp/EngineFixture.h"

namespace {

constexpr int kFrames = 64;  // host frames per work block

// Noise bursts over two sines, as the plug-in benchmarks feed.
std::vector<double> signal(size_t frames, double freq, uint32_t seed)
{
    std::vector<double> x(frames);
    uint32_t state = seed;
    for (size_t i = 0; i < frames; ++i) {
        state = state * 1664525u + 1013904223u;
        const double noise = (double)((int32_t)state >> 8) / 8388608.0;
        const double t = (double)i / 44100.0;
        x[i] = 0.6 * std::sin(2 * M_PI * freq * t) + (std::fmod(t, 1.0) < 0.3 ? 0.6 : 0.1) * noise;
    }
    return x;
}

// Loops written once over the vector type W (the compiler's generic vectors, four or eight
// doubles), inlined into one entry per width compiled for that width's instructions.
template <typename W>
[[gnu::always_inline]] inline W loadW(const double* a)
{
    W v;
    std::memcpy(&v, a, sizeof v);
    return v;
}

template <typename W>
[[gnu::always_inline]] inline void storeW(double* a, W v)
{
    std::memcpy(a, &v, sizeof v);
}

template <typename W>
[[gnu::always_inline]] inline W broadcastW(double x)
{
    W v{};
    for (int i = 0; i < (int)(sizeof(W) / sizeof(double)); ++i) v[i] = x;
    return v;
}

// ---- Oversampler: per channel and host frame one interpolator and one decimator output of
// 64 symmetric pairs each (two additions and a multiplication per pair, summed in order),
// eight outputs per 512-bit vector (four per 256-bit one), taps broadcast.
template <typename W>
[[gnu::always_inline]] inline void firSums(const double* taps, const double* x, double* out, int n)
{
    constexpr int K = sizeof(W) / sizeof(double);
    for (int i = 0; i + 2 * K <= n; i += 2 * K) {
        W a0{}, a1{};
        for (int j = 0; j < 64; ++j) {
            const W t = broadcastW<W>(taps[j]);
            a0 = a0 + t * (loadW<W>(x + i + j) + loadW<W>(x + 127 + i - j));
            a1 = a1 + t * (loadW<W>(x + i + K + j) + loadW<W>(x + 127 + K + i - j));
        }
        storeW(out + i, a0);
        storeW(out + i + K, a1);
    }
}

// ---- The look-ahead maxima of a block: the largest of each `window` consecutive values,
// built by doubling (a maximum does no rounding), plus the floor and the offset.
template <typename W>
[[gnu::always_inline]] inline W largerW(W x, W y)
{
    return x > y ? x : y;
}

template <typename W>
[[gnu::always_inline]] inline void maximaOf(const double* in, double* out, const double* d, int n, int window)
{
    constexpr int K = sizeof(W) / sizeof(double);
    static double a[512];
    std::memcpy(a, in, (n + window - 1) * sizeof(double));
    int span = 1;
    for (; 2 * span < window; span *= 2)
        for (int i = 0; i < n + window - 2 * span; i += K)
            storeW(a + i, largerW(loadW<W>(a + i + span), loadW<W>(a + i)));
    const W floor = broadcastW<W>(0.0009766);
    for (int i = 0; i < n; i += K)
        storeW(out + i, largerW(loadW<W>(a + i + window - span), loadW<W>(a + i)) + floor + loadW<W>(d + i));
}

typedef double V8 __attribute__((vector_size(64)));
typedef double V4 __attribute__((vector_size(32)));

[[gnu::target("avx512f")]] void firSums512(const double* taps, const double* x, double* out, int n)
{
    firSums<V8>(taps, x, out, n);
}
[[gnu::target("avx")]] void firSums256(const double* taps, const double* x, double* out, int n)
{
    firSums<V4>(taps, x, out, n);
}
[[gnu::target("avx512f")]] void maxima512(const double* in, double* out, const double* d, int n, int window)
{
    maximaOf<V8>(in, out, d, n, window);
}
[[gnu::target("avx")]] void maxima256(const double* in, double* out, const double* d, int n, int window)
{
    maximaOf<V4>(in, out, d, n, window);
}

bool has512() { return __builtin_cpu_supports("avx512f"); }

// Both channels' up- and downsampling sums of one work block; x is a history followed by
// the block.
void oversamplerBlock(bool wide, const double* taps, double (*hist)[256], double (*out)[kFrames])
{
    for (int c = 0; c < 2; ++c) {
        (wide ? firSums512 : firSums256)(taps, hist[c], out[c], kFrames);       // interpolator
        (wide ? firSums512 : firSums256)(taps, hist[c] + 64, out[c], kFrames);  // decimator (even samples)
    }
}

#pragma GCC push_options
#pragma GCC target("avx2")
#if defined(__clang__)  // clang takes the target through an attribute on every function
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#endif

// ---- Kernels: per-sample pieces. A biquad step in direct form I (DC blocker), a split step in
// direct form II, both with the offset d, for two or four lanes.
template <typename V>
struct DirectForm1 {
    V b0{}, b1{}, b2{}, a1{}, a2{}, x1{}, x2{}, y1{}, y2{};
    V step(V x, V d)
    {
        const V y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2 + d;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

template <typename V>
struct DirectForm2 {
    V b0{}, b1{}, a1{}, a2{}, w1{}, w2{};
    V step(V x, V d)
    {
        const V w = x - a1 * w1 - a2 * w2 + d;
        const V y = (w + w2) * b0 + w1 * b1;
        w2 = w1, w1 = w;
        return y;
    }
};

// The envelope with both smoothers (direct form I with their offset) and Auto: two divisions.
template <typename V>
struct EnvelopeSkeleton {
    DirectForm1<V> fast, slow;
    V level{}, ca{}, cr{}, c{}, k{}, o{}, m{}, offset{};
    V step(V x)
    {
        const V tiny = x * 0 + 0.000001, one = x * 0 + 1.0, floor = x * 0 + 0.000001;
        offset = -offset;
        const V f = fast.step(x + offset, offset);
        const V s = slow.step(x + offset, offset);
        const V diff = x - level;
        const V r = f * c / (s + tiny);
        const V fall = level + diff * cr * (k * r / (r + one) + o) * m;
        level = x > level ? level + diff * ca : fall;
        level = level < floor ? floor : level;
        return level;
    }
};

typedef double V2 __attribute__((vector_size(16)));

template <typename V>
DirectForm1<V> lowPass(double b0)
{
    DirectForm1<V> f{};
    f.b0 = f.b0 * 0 + b0, f.b1 = f.b1 * 0 + 2 * b0, f.b2 = f.b0, f.a1 = f.a1 * 0 - 1.99, f.a2 = f.a2 * 0 + 0.9901;
    return f;
}

template <typename V>
EnvelopeSkeleton<V> envelope()
{
    EnvelopeSkeleton<V> e;
    e.fast = lowPass<V>(1e-4), e.slow = lowPass<V>(1e-6);
    const V zero{};
    e.level = zero + 0.0001, e.ca = zero + 0.1, e.cr = zero + 0.001, e.c = zero + 0.15, e.k = zero + 2.0;
    e.o = zero + 0.1, e.m = zero + 1.5, e.offset = zero + 1e-13;
    return e;
}

// GCC 12 takes the arrays the skeletons fill only as far as a block reaches for uninitialised.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

void maxima(bool wide, const double* in, double* out, const double* d, int n, int window)
{
    (wide ? maxima512 : maxima256)(in, out, d, n, window);
}

// Curve (mode 0) and gain of four levels: x = e drive satInv ceilingDrive; sat curve(x) / e.
inline V4 gainOf(V4 e, double sat)
{
    const V4 x = e * 2.0 * (1.0 / sat) * 1.1;
    const V4 one = x * 0 + 1.0;
    const V4 par = x < one ? 2.0 * x - x * x : one;
    return sat * (0.7 * (x < one ? x : one) + 0.3 * par) / e;
}

inline V4 load4(const double* a)
{
    V4 v;
    std::memcpy(&v, a, sizeof v);
    return v;
}

inline void store4(double* a, V4 v) { std::memcpy(a, &v, sizeof v); }

inline V4 clipUnit(V4 y)
{
    const V4 one = y * 0 + 1.0;
    y = y > one ? one : y;
    return y < -one ? -one : y;
}

inline V4 magnitude(V4 y) { return y < 0 ? -y : y; }

struct Kernels {
    bool wide;
    int window, limiterWindow;
    // linked single band
    DirectForm1<V2> dc{};
    DirectForm2<V2> lowSplit{}, highSplit{};
    EnvelopeSkeleton<V2> single = envelope<V2>();
    // unlinked three-band: DC and splits of both channels, six band envelopes as a quad (low,
    // mid) and a pair (high), the two limiter envelopes as a pair
    EnvelopeSkeleton<V4> lowMid = envelope<V4>();
    EnvelopeSkeleton<V2> high = envelope<V2>();
    EnvelopeSkeleton<V2> limiter = envelope<V2>();
    std::vector<double> hist = std::vector<double>(6 * 512, 0.0);

    Kernels(bool w, int win, int limWin) : wide(w), window(win), limiterWindow(limWin)
    {
        const V2 z{};
        dc.b0 = z + 0.99, dc.b1 = z - 1.98, dc.b2 = z + 0.99, dc.a1 = z - 1.97, dc.a2 = z + 0.97;
        for (DirectForm2<V2>* s : {&lowSplit, &highSplit})
            s->b0 = z + 0.02, s->b1 = z + 0.04, s->a1 = z - 1.6, s->a2 = z + 0.68;
    }

    // n samples of both channels through the linked single-band arithmetic.
    void linkedSingle(const double* l, const double* r, double* ol, double* orr, int n)
    {
        double p[512], e[512], d[128], sl[128], sr[128];
        double* h = hist.data();
        for (int i = 0; i < n; ++i) {
            const double di = i % 2 ? 1e-16 : -1e-16;
            d[i] = di;
            const V2 dv = {di, di};
            const V2 x = V2{l[i], r[i]} + dv;
            const V2 hh = dc.step(x, dv);
            const V2 s = hh + (hh - lowSplit.step(hh, dv)) * 0.3 + (hh - highSplit.step(hh, dv)) * -0.2;
            sl[i] = s[0], sr[i] = s[1];
            const double a = std::fabs(s[0] * 1.0115795), b = std::fabs(s[1] * 1.0115795);
            h[window - 1 + i] = a < b ? b : a;
        }
        maxima(wide, h, p, d, n, window);
        std::memmove(h, h + n, (window - 1) * sizeof(double));
        for (int i = 0; i < n; ++i) e[i] = single.step(V2{p[i], p[i]})[0];
        for (int i = 0; i < n; i += 4) {
            const V4 g = gainOf(load4(e + i), 1.0);
            const V4 dl = load4(l + i), dr = load4(r + i);
            store4(ol + i, ((clipUnit(load4(sl + i) * g) * 0.9 - dl) * 0.8 + dl) * 1.2);
            store4(orr + i, ((clipUnit(load4(sr + i) * g) * 0.9 - dr) * 0.8 + dr) * 1.2);
        }
    }

    void unlinkedThree(const double* l, const double* r, double* ol, double* orr, int n)
    {
        double band[6][128], mag[6][128], p[6][128], lim[2][128], d[128], y[2][128];
        for (int i = 0; i < n; ++i) {
            const double di = i % 2 ? 1e-16 : -1e-16;
            d[i] = di;
            const V2 dv = {di, di};
            const V2 hh = dc.step(V2{l[i], r[i]} + dv, dv);
            const V2 hp = lowSplit.step(hh, dv), lp = highSplit.step(hh, dv);
            const V2 low = (hh - hp) * 1.2, mid = hp - (hh - lp), hi = (hh - lp) * 0.8;
            const V2 pieces[3] = {low, mid, hi};
            for (int b = 0; b < 3; ++b)
                for (int c = 0; c < 2; ++c) {
                    band[2 * b + c][i] = pieces[b][c];
                    mag[2 * b + c][i] = std::fabs(pieces[b][c]);
                }
        }
        for (int b = 0; b < 6; ++b) {
            double* h = hist.data() + 512 * b;
            std::memcpy(h + window - 1, mag[b], n * sizeof(double));
            maxima(wide, h, p[b], d, n, window);
            std::memmove(h, h + n, (window - 1) * sizeof(double));
        }
        for (int i = 0; i < n; ++i) {
            const V4 lm = lowMid.step(V4{p[0][i], p[1][i], p[2][i], p[3][i]});
            const V2 hi = high.step(V2{p[4][i], p[5][i]});
            p[0][i] = lm[0], p[1][i] = lm[1], p[2][i] = lm[2], p[3][i] = lm[3], p[4][i] = hi[0], p[5][i] = hi[1];
        }
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; i += 4) {
                const V4 s = load4(band[c] + i) * gainOf(load4(p[c] + i), 0.8) +
                             load4(band[2 + c] + i) * gainOf(load4(p[2 + c] + i), 1.2) +
                             load4(band[4 + c] + i) * gainOf(load4(p[4 + c] + i), 0.7);
                store4(y[c] + i, s);
                store4(lim[c] + i, magnitude(s * 1.0115795));
            }
        for (int c = 0; c < 2; ++c) {
            double* h = hist.data() + 512 * (4 + c);  // beside the band histories' first windows
            std::memcpy(h + 256 + limiterWindow - 1, lim[c], n * sizeof(double));
            maxima(wide, h + 256, lim[c], d, n, limiterWindow);
            std::memmove(h + 256, h + 256 + n, (limiterWindow - 1) * sizeof(double));
        }
        for (int i = 0; i < n; ++i) {
            const V2 e = limiter.step(V2{lim[0][i], lim[1][i]});
            lim[0][i] = e[0], lim[1][i] = e[1];
        }
        for (int c = 0; c < 2; ++c) {
            const double* dry = c ? r : l;
            double* out = c ? orr : ol;
            for (int i = 0; i < n; i += 4) {
                const V4 e = load4(lim[c] + i), one = e * 0 + 1.0, d4 = load4(dry + i);
                const V4 gl = e >= one ? one / e : one;
                store4(out + i, ((clipUnit(load4(y[c] + i) * gl) * 0.9 - d4) * 0.8 + d4) * 1.2);
            }
        }
    }
};

#if defined(__clang__)
#pragma clang attribute pop
#endif
#pragma GCC pop_options

struct Result {
    const char* name;
    double ns;
};

}  // namespace

int main(int argc, char** argv)
{
    double seconds = 10.0;
    int rounds = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        if (opt == "--seconds")
            seconds = std::atof(argv[i + 1]);
        else if (opt == "--rounds")
            rounds = std::atoi(argv[i + 1]);
    }
    const bool wide = has512();
    const size_t frames = (size_t)(seconds * 44100.0) / kFrames * kFrames;
    const std::vector<double> left = signal(frames, 110.0, 12345), right = signal(frames, 440.0, 777);
    std::vector<double> outL(frames * 2), outR(frames * 2);
    double taps[64];
    for (int j = 0; j < 64; ++j) taps[j] = std::sin(0.1 * j + 0.3) / (j + 1);

    // Speed 0.5 at 44.1 kHz: look-ahead windows of 14 and 19 samples, 28 and 40 at 88.2 kHz.
    // Each work block is timed alone and keeps its fastest round: other work on the machine
    // only ever adds time, and a round rarely escapes it whole. Time-stamp ticks become ns by
    // the ticks per ns over the whole measurement.
    const size_t blocks = frames / kFrames;
    auto time = [&](auto&& block) {
        std::vector<unsigned long long> best(blocks, ~0ull);
        timespec t0{}, t1{};
        clock_gettime(CLOCK_MONOTONIC, &t0);
        const unsigned long long c0 = __rdtsc();
        for (int round = 0; round < rounds; ++round)
            for (size_t b = 0; b < blocks; ++b) {
                const unsigned long long start = __rdtsc();
                block(b * kFrames);
                best[b] = std::min(best[b], __rdtsc() - start);
            }
        const unsigned long long c1 = __rdtsc();
        clock_gettime(CLOCK_MONOTONIC, &t1);
        const double ns = 1e9 * (double)(t1.tv_sec - t0.tv_sec) + (double)(t1.tv_nsec - t0.tv_nsec);
        double ticks = 0.0;
        for (unsigned long long v : best) ticks += (double)v;
        return ticks / ((double)(c1 - c0) / ns) / (double)frames;
    };
    double hist[2][256] = {}, sums[2][kFrames];
    const double oversampler = time([&](size_t at) {
        std::memcpy(hist[0] + 128, left.data() + at, kFrames * sizeof(double));
        std::memcpy(hist[1] + 128, right.data() + at, kFrames * sizeof(double));
        oversamplerBlock(wide, taps, hist, sums);
        outL[at] = sums[0][0];
    });
    auto kernel = [&](bool three, bool fat) {
        const int n = fat ? 2 * kFrames : kFrames;
        Kernels k(wide, fat ? 28 : 14, fat ? 40 : 19);
        std::vector<double> l2(n), r2(n);
        return time([&](size_t at) {
            const double* l = left.data() + at;
            const double* r = right.data() + at;
            if (fat) {  // the doubled stream (its filters are counted in the oversampler floor)
                for (int i = 0; i < kFrames; ++i) l2[2 * i] = l2[2 * i + 1] = l[i], r2[2 * i] = r2[2 * i + 1] = r[i];
                l = l2.data(), r = r2.data();
            }
            if (three)
                k.unlinkedThree(l, r, outL.data() + 2 * at, outR.data() + 2 * at, n);
            else
                k.linkedSingle(l, r, outL.data() + 2 * at, outR.data() + 2 * at, n);
        });
    };
    // The engine on the same signal in 64-frame calls: kernel 2 is the linked single band
    // (Default), 3 the unlinked three-band; Auto and Brick-wall on, Speed 0.5.
    const std::vector<float> leftF(left.begin(), left.end()), rightF(right.begin(), right.end());
    auto engine = [&](int kernelIndex, bool fat) {
        velda::test::EngineRig rig(44100.0);
        rig.select(velda::test::kKernels[kernelIndex]);
        rig.setFat(fat);
        rig.values.autoOn = 1;
        rig.values.brickwallOn = 1;
        rig.values.speedValue = 0.5f;
        rig.values.request(velda::kRequestTimingUpdate);
        float outs[2][kFrames];
        return time(
            [&](size_t at) { rig.engine.process(leftF.data() + at, rightF.data() + at, outs[0], outs[1], kFrames); });
    };
    const double single = kernel(false, false), singleFat = kernel(false, true);
    const double three = kernel(true, false), threeFat = kernel(true, true);
    const Result results[] = {
        {"oversampler", oversampler},
        {"default", single},
        {"default-fat", singleFat + oversampler},
        {"three-band", three},
        {"three-band-fat", threeFat + oversampler},
    };
    const Result engines[] = {
        {"default", engine(2, false)},
        {"default-fat", engine(2, true)},
        {"three-band", engine(3, false)},
        {"three-band-fat", engine(3, true)},
    };
    std::printf("# floors, ns per stereo host frame at 44.1 kHz (fastest of %d per block, %g s; %d-bit vectors)\n",
                rounds, seconds, wide ? 512 : 256);
    for (const Result& r : results) std::printf("floor %-16s %6.1f\n", r.name, r.ns);
    for (const Result& r : engines)
        std::printf("engine %-15s %6.1f  (%.2f x the floor)\n", r.name, r.ns, r.ns / results[&r - engines + 1].ns);
    std::printf("# vectors in use by the engine: %d bits\n", (int)velda::vectorWidth());
    std::printf("check %g\n", outL[frames / 2] + outR[frames / 3]);
    return 0;
}
