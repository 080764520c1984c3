// The soft transfer curve that maps an envelope level to at most 1, and the gain a band
// receives from it. The formulas are templates over the number type: a double, or Lanes
// (Lanes.h) that run the same IEEE steps on each lane.
#pragma once

#include <cmath>

#include "dsp/Lanes.h"

namespace velda {

struct TransferCurve {
    int mode = 0;    // 0: blend of hard clip and parabola, 1: rational pre-compression
    double k = 0.0;  // knee shape
    double a = 42.0;

    // y < 1 ? 2y - y^2 : 1
    template <typename T>
    VELDA_FORMULA static T parabola(T y)
    {
        return select(y < T(1.0), T(2.0) * y - y * y, T(1.0));
    }

    template <typename T>
    VELDA_FORMULA T operator()(T x) const
    {
        if (mode == 0) return T(1.0 - k) * minimum(x, T(1.0)) + T(k) * parabola(x);
        return parabola(T(a) * x / (x + T(a) - T(1.0)));
    }
};

// Envelope e, saturation level S and its reciprocal.
template <typename T>
VELDA_FORMULA T bandGain(const TransferCurve& t, T e, double drive, double sat, double satInv, double ceilingDrive)
{
    const T x = e * T(drive) * T(satInv) * T(ceilingDrive);
    return T(sat) * t(x) / e;
}

template <typename T>
VELDA_FORMULA T singleBandGain(const TransferCurve& t, T e, double drive, double ceilingDrive)
{
    const T x = e * T(drive) * T(ceilingDrive);
    return t(x) / e;
}

}  // namespace velda
