// The look-ahead detector's reads over a block, in vectors of the width in use: the largest
// of each run of `window` consecutive values, plus the detector floor and the sample's offset.
// The windows are built by doubling (pairs, fours, ...) and the last two overlapping ones are
// combined. A maximum does no rounding, so every grouping gives the value a walk over the
// window gives; each comparison is that of larger(x, y) = x < y ? y : x, NaN included.
#pragma once

#include "dsp/WideVectors.h"

namespace velda {

// Both use the width in use, at most `widest`.

// Copies the n values of v to out and answers how many come before the first NaN.
int copyUntilNaN(const double* v, double* out, int n, VectorWidth widest);

// in holds count + window - 1 values; p[i] = (the largest of in[i] .. in[i + window - 1] +
// floor) + d[i] for i < count. scratch has room for count + window - 2 values.
void slidingMaximum(const double* in, double* scratch, int count, int window, double floor, const double* d, double* p,
                    VectorWidth widest);

// The same reads, the passes' entries kept in levels (see maximaKept in
// SlidingMaximumLoops.inc): levels[l] has room for count + window - 2^(l + 1) entries.
void slidingMaximumKept(const double* in, double* const* levels, bool known, int count, int window, double floor,
                        const double* d, double* p, VectorWidth widest);

}  // namespace velda
