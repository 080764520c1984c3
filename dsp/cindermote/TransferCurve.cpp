/*
 * Derives two values from the knee setting: the transfer curve's slope near zero, scaled by the
 * drive gain, and the input level at which the curve reaches a given gain.
 */
#include "dsp/cindermote/TransferCurve.h"

#include "dsp/VeldaMath.h"

namespace velda::cindermote {

float smallSignalGainOf(const KneeSetting& knee, double driveGain)
{
    double s;
    if (knee.mode == 0) {
        s = knee.shape * 1.999999 + (1.0 - knee.shape);
    } else {
        const double a = kneeRationalA(knee.shape);
        const double t = a * 0.000001 / (a - 1.0 + 0.000001);
        // In mode 1 the slope is a finite difference at x = 0.000001: t is the bent input there
        // and 2t - t^2 its curve value.
        s = t < 1.0 ? (2.0 * t - t * t) / 0.000001 : 1000000.0;
    }
    return (float)(s * driveGain);
}

float inverseTransferOf(const KneeSetting& knee, float y)
{
    const double yy = y;
    if (yy >= 1.0) return y;
    const double k = knee.shape;
    if (knee.mode == 0) {
        if (k == 0.0) return y;
        // This is the smaller root of k x^2 - (1 + k) x + y = 0, which inverts the mode 0 blend.
        return (float)(((1.0 + k) - math::sqrt((1.0 + k) * (1.0 + k) - 4.0 * k * yy)) / (2.0 * k));
    }
    const double a = kneeRationalA(k);
    const double o = math::sqrt(1.0 - yy);
    // This undoes 2u - u^2 = y with u = 1 - o, then the rational bend u = x a / (x + a - 1).
    return (float)((a - 1.0) * (1.0 - o) / (a - (1.0 - o)));
}

}  // namespace velda::cindermote
