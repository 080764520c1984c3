// The per-sample selects of the kernels, as templates over the number type (a double or
// Lanes), without branches: attack against release and the clip bounds change from sample to
// sample, so predicted branches would miss often. Each gives the value of the plain
// expression, NaN included.
#pragma once

#include "dsp/Lanes.h"

namespace velda {

// y > 1 ? 1 : (y < -1 ? -1 : y), as min(1, max(-1, y))
template <typename T>
VELDA_FORMULA T clipUnit(T y)
{
    return minimum(T(1.0), maximum(T(-1.0), y));
}

// x < floor ? floor : x
template <typename T>
VELDA_FORMULA T atLeast(T x, T floor)
{
    return maximum(floor, x);
}

// The limiter's gain from its envelope level: 1 / e at or above full scale, else 1.
template <typename T>
VELDA_FORMULA T limiterGain(T e)
{
    return select(e >= T(1.0), T(1.0) / e, T(1.0));
}

}  // namespace velda
