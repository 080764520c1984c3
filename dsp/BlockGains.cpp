#include "dsp/BlockGains.h"

#include <immintrin.h>

#include "dsp/Selects.h"
#include "dsp/WideVectors.h"

namespace velda {

namespace {

namespace lanes128 {
constexpr int kWidth = 2;
using V = __m128d;
using M = __m128d;
inline V load(const double* a) { return _mm_loadu_pd(a); }
inline void store(double* a, V x) { _mm_storeu_pd(a, x); }
inline V all(double x) { return _mm_set1_pd(x); }
inline V add(V x, V y) { return _mm_add_pd(x, y); }
inline V sub(V x, V y) { return _mm_sub_pd(x, y); }
inline V mul(V x, V y) { return _mm_mul_pd(x, y); }
inline V div(V x, V y) { return _mm_div_pd(x, y); }
inline V minimum(V x, V y) { return _mm_min_pd(x, y); }
inline V maximum(V x, V y) { return _mm_max_pd(x, y); }
inline M less(V x, V y) { return _mm_cmplt_pd(x, y); }
inline M atLeast(V x, V y) { return _mm_cmpge_pd(x, y); }
inline V select(M m, V a, V b) { return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b)); }
#include "dsp/BlockGainsLoops.inc"
}  // namespace lanes128

#pragma GCC push_options
#pragma GCC target("avx")
#if defined(__clang__)  // clang takes the target through an attribute on every function
#pragma clang attribute push(__attribute__((target("avx"))), apply_to = function)
#endif
namespace lanes256 {
constexpr int kWidth = 4;
using V = __m256d;
using M = __m256d;
inline V load(const double* a) { return _mm256_loadu_pd(a); }
inline void store(double* a, V x) { _mm256_storeu_pd(a, x); }
inline V all(double x) { return _mm256_set1_pd(x); }
inline V add(V x, V y) { return _mm256_add_pd(x, y); }
inline V sub(V x, V y) { return _mm256_sub_pd(x, y); }
inline V mul(V x, V y) { return _mm256_mul_pd(x, y); }
inline V div(V x, V y) { return _mm256_div_pd(x, y); }
inline V minimum(V x, V y) { return _mm256_min_pd(x, y); }
inline V maximum(V x, V y) { return _mm256_max_pd(x, y); }
inline M less(V x, V y) { return _mm256_cmp_pd(x, y, _CMP_LT_OS); }
inline M atLeast(V x, V y) { return _mm256_cmp_pd(x, y, _CMP_GE_OS); }
inline V select(M m, V a, V b) { return _mm256_blendv_pd(b, a, m); }
#include "dsp/BlockGainsLoops.inc"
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
using M = __mmask8;
inline V load(const double* a) { return _mm512_loadu_pd(a); }
inline void store(double* a, V x) { _mm512_storeu_pd(a, x); }
inline V all(double x) { return _mm512_set1_pd(x); }
inline V add(V x, V y) { return _mm512_add_pd(x, y); }
inline V sub(V x, V y) { return _mm512_sub_pd(x, y); }
inline V mul(V x, V y) { return _mm512_mul_pd(x, y); }
inline V div(V x, V y) { return _mm512_div_pd(x, y); }
inline V minimum(V x, V y) { return _mm512_min_pd(x, y); }
inline V maximum(V x, V y) { return _mm512_max_pd(x, y); }
inline M less(V x, V y) { return _mm512_cmp_pd_mask(x, y, _CMP_LT_OS); }
inline M atLeast(V x, V y) { return _mm512_cmp_pd_mask(x, y, _CMP_GE_OS); }
inline V select(M m, V a, V b) { return _mm512_mask_blend_pd(m, b, a); }
#include "dsp/BlockGainsLoops.inc"
}  // namespace lanes512
#if defined(__clang__)
#pragma clang attribute pop
#endif
#pragma GCC pop_options
#pragma GCC diagnostic pop

}  // namespace

void bandGainsInPlace(const TransferCurve& t, double drive, double sat, double satInv, double ceilingDrive, double* e,
                      int n)
{
    switch (vectorWidth()) {
    case VectorWidth::k512: lanes512::bandGains(t, drive, sat, satInv, ceilingDrive, e, n); break;
    case VectorWidth::k256: lanes256::bandGains(t, drive, sat, satInv, ceilingDrive, e, n); break;
    default: lanes128::bandGains(t, drive, sat, satInv, ceilingDrive, e, n); break;
    }
}

void singleBandGainsInPlace(const TransferCurve& t, double drive, double ceilingDrive, double* e, int n)
{
    // At most 256 bits: so few 512-bit operations cost more than they save.
    if (vectorWidth() >= VectorWidth::k256)
        lanes256::singleBandGains(t, drive, ceilingDrive, e, n);
    else
        lanes128::singleBandGains(t, drive, ceilingDrive, e, n);
}

void applySingleBandGains(double* y, const double* g, int n, bool clip)
{
    if (vectorWidth() >= VectorWidth::k256)
        lanes256::gainAndClip(y, g, n, clip);
    else
        lanes128::gainAndClip(y, g, n, clip);
}

void applyLimiterGains(const double* level, int n, double* y, double* gMin)
{
    switch (vectorWidth()) {
    case VectorWidth::k512: lanes512::limiterGains(level, n, y, gMin); break;
    case VectorWidth::k256: lanes256::limiterGains(level, n, y, gMin); break;
    default: lanes128::limiterGains(level, n, y, gMin); break;
    }
}

}  // namespace velda
