// Integer part of a value, cut toward zero and saturated to the int range so that no conversion is
// undefined, whatever the value: NaN gives INT_MIN.
#pragma once
#include <climits>

namespace velda {

inline int wholePart(double x)
{
    if (!(x > (double)INT_MIN)) return INT_MIN;
    if (!(x < (double)INT_MAX)) return INT_MAX;
    return (int)x;
}

}  // namespace velda
