#include "dsp/WideVectors.h"

#include "dsp/Lanes.h"

#if VELDA_WIDE_LANES
#include <cpuid.h>
#define VELDA_CPUID 1
#endif

namespace velda {

#if VELDA_CPUID
namespace {

unsigned savedStateMask()
{
    unsigned lo = 0, hi = 0;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return lo;
}

}  // namespace

VectorWidth widestVectors()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return VectorWidth::k128;
    const bool osSavesState = (c & (1u << 27)) != 0;
    const bool avx = (c & (1u << 28)) != 0;
    if (!(osSavesState && avx)) return VectorWidth::k128;
    const unsigned saved = savedStateMask();
    if ((saved & 6u) != 6u)  // the system saves both SSE and AVX registers
        return VectorWidth::k128;
    if (__get_cpuid_max(0, nullptr) < 7) return VectorWidth::k256;
    __cpuid_count(7, 0, a, b, c, d);
    const bool avx512f = (b & (1u << 16)) != 0;
    // ... and the opmask registers and all 512 bits of the 32 vector registers
    if (avx512f && (saved & 0xe0u) == 0xe0u) return VectorWidth::k512;
    return VectorWidth::k256;
}
#else
VectorWidth widestVectors() { return VectorWidth::k128; }  // the 128-bit forms, as plain doubles
#endif

VectorWidth& vectorWidth()
{
    static VectorWidth width = widestVectors();
    return width;
}

}  // namespace velda
