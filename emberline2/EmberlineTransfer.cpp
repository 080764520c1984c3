/*
 * Inverts the knee's soft curve and estimates the wet chain's small-signal gain, each with two
 * branches. Knee mode 0 uses the curve y = (1+k)x − kx², and the other modes chain t = xa/(a−1+x)
 * into y = 2t − t², with a taken from kneeRationalA.
 */
#include "emberline2/EmberlineTransfer.h"

#include "dsp/VeldaMath.h"

namespace velda {

float inverseTransfer(const KneeSetting& knee, float y)
{
    if (y >= 1.0f) return y;
    if (knee.mode == 0) {
        const double k = (double)(float)knee.shape;
        if (k == 0.0) return y;
        const double yy = (double)y;
        const double oneMinusK = 1.0 - k;
        const double root = math::sqrt(4.0 * k * oneMinusK + oneMinusK * oneMinusK + 4.0 * k * k - 4.0 * k * yy);
        // Root of kx² − (1+k)x + y = 0; for k 0.5 and y 0.75 this gives about 0.634.
        return (float)((oneMinusK + 2.0 * k - root) / (2.0 * k));
    }
    const double a = kneeRationalA(knee.shape);
    const float o = (float)(1.0 - math::sqrt(1.0 - (double)y));
    return (float)((a - 1.0) * (double)o / (a - (double)o));
}

float smallSignalGain(const KneeSetting& knee, double ceilingDrive, double driveGain, double ceilingGain)
{
    constexpr double kProbe = 0.000001;
    // Probes the curve at a tiny level and divides by the probe to get its slope near zero, or
    // 1000000 once c reaches 1.
    const double c = ceilingDrive * kProbe;
    double s;
    if (knee.mode == 0) {
        double s1 = 1000000.0;
        double s2 = 1000000.0;
        if (c < 1.0) {
            s1 = c / kProbe;
            s2 = (2.0 * c - c * c) / kProbe;
        }
        s = s1 * (1.0 - knee.shape) + s2 * knee.shape;
    } else {
        const double a = kneeRationalA(knee.shape);
        const double t = c * a / (a - 1.0 + c);
        s = t < 1.0 ? (2.0 * t - t * t) / kProbe : 1000000.0;
    }
    return (float)(s * driveGain * ceilingGain);
}

}  // namespace velda
