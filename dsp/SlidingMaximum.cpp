#include "dsp/SlidingMaximum.h"

#include <immintrin.h>

#include "dsp/WideVectors.h"

namespace velda {

namespace {

inline double largerOne(double x, double y) { return x < y ? y : x; }

// maxpd(y, x) is x < y ? y : x, lane by lane, as largerOne.
namespace lanes128 {
constexpr int kWidth = 2;
using V = __m128d;
inline V load(const double* a) { return _mm_loadu_pd(a); }
inline void store(double* a, V x) { _mm_storeu_pd(a, x); }
inline V larger(V x, V y) { return _mm_max_pd(y, x); }
inline V add(V x, V y) { return _mm_add_pd(x, y); }
inline V all(double x) { return _mm_set1_pd(x); }
inline bool anyNaN(V x) { return _mm_movemask_pd(_mm_cmpunord_pd(x, x)) != 0; }
#include "dsp/SlidingMaximumLoops.inc"
}  // namespace lanes128

#pragma GCC push_options
#pragma GCC target("avx")
#if defined(__clang__)  // clang takes the target through an attribute on every function
#pragma clang attribute push(__attribute__((target("avx"))), apply_to = function)
#endif
namespace lanes256 {
constexpr int kWidth = 4;
using V = __m256d;
inline V load(const double* a) { return _mm256_loadu_pd(a); }
inline void store(double* a, V x) { _mm256_storeu_pd(a, x); }
inline V larger(V x, V y) { return _mm256_max_pd(y, x); }
inline V add(V x, V y) { return _mm256_add_pd(x, y); }
inline V all(double x) { return _mm256_set1_pd(x); }
inline bool anyNaN(V x) { return _mm256_movemask_pd(_mm256_cmp_pd(x, x, _CMP_UNORD_Q)) != 0; }
#include "dsp/SlidingMaximumLoops.inc"
}  // namespace lanes256
#if defined(__clang__)
#pragma clang attribute pop
#endif
#pragma GCC pop_options

// GCC 12 takes the unused pass-through operand of some 512-bit operations for an
// uninitialised value.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC push_options
#pragma GCC target("avx512f")
#if defined(__clang__)  // clang takes the target through an attribute on every function
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#endif
namespace lanes512 {
constexpr int kWidth = 8;
using V = __m512d;
inline V load(const double* a) { return _mm512_loadu_pd(a); }
inline void store(double* a, V x) { _mm512_storeu_pd(a, x); }
inline V larger(V x, V y) { return _mm512_max_pd(y, x); }
inline V add(V x, V y) { return _mm512_add_pd(x, y); }
inline V all(double x) { return _mm512_set1_pd(x); }
inline bool anyNaN(V x) { return _mm512_cmp_pd_mask(x, x, _CMP_UNORD_Q) != 0; }
#include "dsp/SlidingMaximumLoops.inc"
}  // namespace lanes512
#if defined(__clang__)
#pragma clang attribute pop
#endif
#pragma GCC pop_options
#pragma GCC diagnostic pop

VectorWidth upTo(VectorWidth widest) { return vectorWidth() < widest ? vectorWidth() : widest; }

}  // namespace

int copyUntilNaN(const double* v, double* out, int n, VectorWidth widest)
{
    switch (upTo(widest)) {
    case VectorWidth::k512: return lanes512::copyChecked(v, out, n);
    case VectorWidth::k256: return lanes256::copyChecked(v, out, n);
    default: return lanes128::copyChecked(v, out, n);
    }
}

void slidingMaximum(const double* in, double* scratch, int count, int window, double floor, const double* d,
                    double* p, VectorWidth widest)
{
    switch (upTo(widest)) {
    case VectorWidth::k512: lanes512::maxima(in, scratch, count, window, floor, d, p); break;
    case VectorWidth::k256: lanes256::maxima(in, scratch, count, window, floor, d, p); break;
    default: lanes128::maxima(in, scratch, count, window, floor, d, p); break;
    }
}

}  // namespace velda
