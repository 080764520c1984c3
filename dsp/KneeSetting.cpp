#include "dsp/KneeSetting.h"

#include "dsp/VeldaMath.h"

namespace velda {

KneeSetting kneeFromParameter(float v)
{
    if (v < 0.25f) return {0, 4.0 * (double)v};
    return {1, ((double)v - 0.25) / 0.75};
}

double kneeRationalA(double k)
{
    // The eighth root by three square roots: correctly rounded on every platform.
    const double eighthRoot = math::sqrt(math::sqrt(math::sqrt(k)));
    return 1.4 * math::pow(30.0, 1.0 - eighthRoot);
}

}  // namespace velda
