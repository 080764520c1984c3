// N doubles as the lanes of one vector (2: SSE2, 4: AVX, 8: AVX-512 F), with the operators of
// double, so that formulas written as templates over the number type run unchanged on a
// double or on lanes. Every operation is one IEEE operation per lane: no contraction, no
// reassociation, so each lane gets the bits the same formula gives on a double.
//
// The lanes are the compiler's generic vectors: an operation becomes the instructions of the
// function it ends up in, so a formula defined anywhere runs at 256 or 512 bits inside a
// function compiled for AVX or AVX-512 F (see EachWidth.inc), and falls back to narrower
// vectors or plain doubles elsewhere and on processors other than x86.
#pragma once

#include <cstring>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VELDA_LANES_X86 1
// The 256- and 512-bit forms need GCC: clang's target attributes do not reach the operators of
// the lanes, so a clang build (the fuzzing tree) runs the 128-bit forms only.
#if !defined(__clang__)
#define VELDA_WIDE_LANES 1
#endif
#endif

// Passing a 256- or 512-bit vector by value in a function compiled without AVX changes the
// calling convention; the lanes only ever pass through inlined calls.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

// For the formulas written over the number type: inlined always, so that on lanes they run in
// the width of the loop that calls them, never in a narrower copy of their own.
#define VELDA_FORMULA [[gnu::always_inline]] inline
// For the loops that run formulas on lanes wider than 128 bits: every call inlined, so that the
// minimum and maximum instructions of the width (below) join the loop.
#define VELDA_LANES_LOOP [[gnu::flatten]]

namespace velda {

// The selects of the plain double forms: min and max are those of the SSE2 instructions,
// minimum(x, y) = x < y ? x : y and maximum(x, y) = x > y ? x : y, NaN included; without
// branches, because the conditions change from sample to sample.
#if VELDA_LANES_X86
inline double minimum(double x, double y) { return _mm_cvtsd_f64(_mm_min_sd(_mm_set_sd(x), _mm_set_sd(y))); }
inline double maximum(double x, double y) { return _mm_cvtsd_f64(_mm_max_sd(_mm_set_sd(x), _mm_set_sd(y))); }
// x > y ? a : b
inline double ifGreater(double x, double y, double a, double b)
{
    const __m128d mask = _mm_cmpgt_sd(_mm_set_sd(x), _mm_set_sd(y));
    return _mm_cvtsd_f64(_mm_or_pd(_mm_and_pd(mask, _mm_set_sd(a)), _mm_andnot_pd(mask, _mm_set_sd(b))));
}
// x >= y ? a : b
inline double ifAtLeast(double x, double y, double a, double b)
{
    const __m128d mask = _mm_cmpge_sd(_mm_set_sd(x), _mm_set_sd(y));
    return _mm_cvtsd_f64(_mm_or_pd(_mm_and_pd(mask, _mm_set_sd(a)), _mm_andnot_pd(mask, _mm_set_sd(b))));
}
#else
inline double minimum(double x, double y) { return x < y ? x : y; }
inline double maximum(double x, double y) { return x > y ? x : y; }
inline double ifGreater(double x, double y, double a, double b) { return x > y ? a : b; }
inline double ifAtLeast(double x, double y, double a, double b) { return x >= y ? a : b; }
#endif
inline double select(bool condition, double a, double b) { return condition ? a : b; }

// The minimum and maximum instructions (minimum(x, y) = x < y ? x : y, maximum(x, y) =
// x > y ? x : y) on the compiler's generic vectors, which would turn the expressions into a
// compare and a blend. The wider ones, compiled for their instruction set, join a loop of that
// width through VELDA_LANES_LOOP.
namespace instructions {
#if VELDA_LANES_X86
typedef double V2 __attribute__((vector_size(16)));
typedef double V4 __attribute__((vector_size(32)));
typedef double V8 __attribute__((vector_size(64)));
VELDA_FORMULA V2 minimum(V2 x, V2 y) { return _mm_min_pd(x, y); }
VELDA_FORMULA V2 maximum(V2 x, V2 y) { return _mm_max_pd(x, y); }
[[gnu::target("avx")]] inline V4 minimum(V4 x, V4 y) { return _mm256_min_pd(x, y); }
[[gnu::target("avx")]] inline V4 maximum(V4 x, V4 y) { return _mm256_max_pd(x, y); }
[[gnu::target("avx512f")]] inline V8 minimum(V8 x, V8 y) { return _mm512_min_pd(x, y); }
[[gnu::target("avx512f")]] inline V8 maximum(V8 x, V8 y) { return _mm512_max_pd(x, y); }
#else
template <typename V>
V minimum(V x, V y)
{
    return x < y ? x : y;
}
template <typename V>
V maximum(V x, V y)
{
    return x > y ? x : y;
}
#endif
}  // namespace instructions

// The compiler's vector of N doubles, and of N comparison results (all ones or all zero).
template <int N>
struct VectorOf;
template <>
struct VectorOf<2> {
    typedef double Lanes __attribute__((vector_size(16)));
    typedef long long Mask __attribute__((vector_size(16)));
};
template <>
struct VectorOf<4> {
    typedef double Lanes __attribute__((vector_size(32)));
    typedef long long Mask __attribute__((vector_size(32)));
};
template <>
struct VectorOf<8> {
    typedef double Lanes __attribute__((vector_size(64)));
    typedef long long Mask __attribute__((vector_size(64)));
};

template <int N>
struct Lanes {
    static constexpr int kCount = N;
    using Vector = typename VectorOf<N>::Lanes;
    using Mask = typename VectorOf<N>::Mask;

    Vector v;

    Lanes() = default;
    VELDA_FORMULA Lanes(double x)  // every lane x
    {
        Vector r = {};  // a local: set lane by lane, the compiler sees one broadcast
        for (int i = 0; i < N; ++i) r[i] = x;
        v = r;
    }
    VELDA_FORMULA static Lanes of(Vector x)
    {
        Lanes r;
        r.v = x;
        return r;
    }
    // Lane i from the i-th value.
    template <typename... D>
    VELDA_FORMULA static Lanes set(D... x)
    {
        static_assert(sizeof...(D) == N);
        const double lanes[N] = {x...};  // built in memory: the compiler gathers it the way of the loop's width
        return load(lanes);
    }
    VELDA_FORMULA static Lanes load(const double* p)
    {
        Lanes r;
        std::memcpy(&r.v, p, sizeof r.v);
        return r;
    }
    VELDA_FORMULA void store(double* p) const { std::memcpy(p, &v, sizeof v); }
    // Lane I; lanes are only ever named by constants, so that the vector stays in a register.
    template <int I>
    VELDA_FORMULA double lane() const
    {
        return v[I];
    }
    // Lane i to *to[i], for the first sizeof...(P) lanes.
    template <typename... P>
    VELDA_FORMULA void scatter(P*... to) const
    {
        scatterFrom(std::index_sequence_for<P...>(), to...);
    }

    VELDA_FORMULA friend Lanes operator+(Lanes x, Lanes y) { return of(x.v + y.v); }
    VELDA_FORMULA friend Lanes operator-(Lanes x, Lanes y) { return of(x.v - y.v); }
    VELDA_FORMULA friend Lanes operator*(Lanes x, Lanes y) { return of(x.v * y.v); }
    VELDA_FORMULA friend Lanes operator/(Lanes x, Lanes y) { return of(x.v / y.v); }
    VELDA_FORMULA friend Lanes operator-(Lanes x) { return of(-x.v); }  // the sign flipped, as on a double
    VELDA_FORMULA friend Mask operator<(Lanes x, Lanes y) { return x.v < y.v; }
    VELDA_FORMULA friend Mask operator>(Lanes x, Lanes y) { return x.v > y.v; }
    VELDA_FORMULA friend Mask operator>=(Lanes x, Lanes y) { return x.v >= y.v; }
    VELDA_FORMULA friend Mask operator==(Lanes x, Lanes y) { return x.v == y.v; }
    VELDA_FORMULA friend Lanes select(Mask m, Lanes a, Lanes b) { return of(m ? a.v : b.v); }
    VELDA_FORMULA friend Lanes minimum(Lanes x, Lanes y) { return of(instructions::minimum(x.v, y.v)); }
    VELDA_FORMULA friend Lanes maximum(Lanes x, Lanes y) { return of(instructions::maximum(x.v, y.v)); }
    VELDA_FORMULA friend bool anyNaN(Lanes x)
    {
#if VELDA_LANES_X86
        if constexpr (N == 2) return _mm_movemask_pd(_mm_cmpunord_pd(x.v, x.v)) != 0;
#endif
        const Mask unordered = x.v != x.v;
        long long any = 0;
        for (int i = 0; i < N; ++i) any |= unordered[i];
        return any != 0;
    }

private:
    template <size_t... I, typename... P>
    VELDA_FORMULA void scatterFrom(std::index_sequence<I...>, P*... to) const
    {
        ((*to = v[I]), ...);
    }
};

}  // namespace velda
