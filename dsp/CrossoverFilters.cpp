/*
 * Designs the DC blocker and the split low-pass and high-pass coefficients, with each set already
 * divided by a0 = 1 + alpha.
 */
#include "dsp/CrossoverFilters.h"

#include "dsp/VeldaMath.h"

namespace velda {

namespace {

// The angle terms of a second-order section at frequency f (quality 1/2 unless alpha is scaled).
struct SectionAngle {
    double alpha, cw, n;
};

// n is 1/(1 + alpha), the normaliser. A divisor of 1 gives alpha = sin w / (2 x 0.5), which is Q
// 0.5.
SectionAngle sectionAngle(double frequency, double rate, double alphaDivisor)
{
    const double w = 2.0 * math::kPi * frequency / rate;
    const double alpha = math::sin(w) / alphaDivisor;
    return {alpha, math::cos(w), 1.0 / (1.0 + alpha)};
}

}  // namespace

DcBlockerCoefs DcBlockerCoefs::design(double rate)
{
    // Divisor 1.4142 means Q ≈ 0.707. At 44100 Hz, w ≈ 0.00214 and alpha ≈ 0.00151.
    const auto [alpha, cw, n] = sectionAngle(15.0, rate, 1.4142);
    DcBlockerCoefs c;
    c.b0 = (1.0 + cw) / 2.0 * n;
    c.b2 = c.b0;
    c.b1 = -(1.0 + cw) * n;
    c.a1 = -2.0 * cw * n;
    c.a2 = (1.0 - alpha) * n;
    return c;
}

SplitCoefs SplitCoefs::lowPass(double frequency, double rate)
{
    const auto [alpha, cw, n] = sectionAngle(frequency, rate, 1.0);
    SplitCoefs c;
    c.b0 = (1.0 - cw) / 2.0 * n;
    c.b1 = (1.0 - cw) * n;
    c.a1 = -2.0 * cw * n;
    c.a2 = (1.0 - alpha) * n;
    return c;
}

SplitCoefs SplitCoefs::highPass(double frequency, double rate)
{
    const auto [alpha, cw, n] = sectionAngle(frequency, rate, 1.0);
    SplitCoefs c;
    c.b0 = (1.0 + cw) / 2.0 * n;
    c.b1 = -(1.0 + cw) * n;
    c.a1 = -2.0 * cw * n;
    c.a2 = (1.0 - alpha) * n;
    return c;
}

}  // namespace velda
