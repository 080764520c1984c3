/*
 * Sends the NaN-checked copy and the sliding-maximum reads to the loops for one vector width. That
 * width is the one in use, but never wider than the caller's limit.
 */
#include "dsp/SlidingMaximum.h"

#include "dsp/Lanes.h"
#include "dsp/WideVectors.h"

namespace velda {

namespace {

// x < y ? y : x, lane by lane: maximum(y, x).
template <typename T>
VELDA_FORMULA T larger(T x, T y)
{
    return maximum(y, x);
}

// The loops file named here is included once per width through EachWidth.inc, which yields the
// lanes128, lanes256 and lanes512 forms that the switches below call.
#define VELDA_WIDTH_LOOPS "dsp/SlidingMaximumLoops.inc"
#include "dsp/EachWidth.inc"
#undef VELDA_WIDTH_LOOPS

// The enum's values order the widths, so a machine running at k512 with widest set to k256 gets
// k256.
VectorWidth upTo(VectorWidth widest) { return vectorWidth() < widest ? vectorWidth() : widest; }

}  // namespace

int copyUntilNaN(const double* v, double* out, int n, VectorWidth widest)
{
    // Any width below 256, k128 included, falls to the 128-bit form.
    switch (upTo(widest)) {
    case VectorWidth::k512:
        return lanes512::copyChecked(v, out, n);
    case VectorWidth::k256:
        return lanes256::copyChecked(v, out, n);
    default:
        return lanes128::copyChecked(v, out, n);
    }
}

void slidingMaximum(const double* in, double* scratch, int count, int window, double floor, const double* d, double* p,
                    VectorWidth widest)
{
    switch (upTo(widest)) {
    case VectorWidth::k512:
        lanes512::maxima(in, scratch, count, window, floor, d, p);
        break;
    case VectorWidth::k256:
        lanes256::maxima(in, scratch, count, window, floor, d, p);
        break;
    default:
        lanes128::maxima(in, scratch, count, window, floor, d, p);
        break;
    }
}

void slidingMaximumKept(const double* in, double* const* levels, bool known, int count, int window, double floor,
                        const double* d, double* p, VectorWidth widest)
{
    switch (upTo(widest)) {
    case VectorWidth::k512:
        lanes512::maximaKept(in, levels, known, count, window, floor, d, p);
        break;
    case VectorWidth::k256:
        lanes256::maximaKept(in, levels, known, count, window, floor, d, p);
        break;
    default:
        lanes128::maximaKept(in, levels, known, count, window, floor, d, p);
        break;
    }
}

}  // namespace velda
