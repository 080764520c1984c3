/*
 * Computes BiquadFilter coefficients from rate, type, frequency, Q and gain, and runs two filters
 * side by side as packed lanes. Each setter stores its value and calls recompute, which rebuilds
 * the coefficients but leaves the sample history alone, so a change applies from the next sample
 * without a reset.
 */
#include "dsp/BiquadFilter.h"

#include "dsp/VeldaMath.h"

namespace velda {

namespace {

// Widens the bandwidth term as the corner approaches the Nyquist frequency.
double cornerCorrection(double f, double rate, double n, double h) { return 1.0 - math::pow(f / (h * rate), n); }

}  // namespace

// The history is cleared before the first recompute. Offset starts at +1e-13, so the first step,
// which negates it, adds -1e-13.
BiquadFilter::BiquadFilter(double rate_, int type_, double frequency_, double q_, double gainDb_)
    : rate(rate_), type(type_), frequency(frequency_), q(q_), gainDb(gainDb_)
{
    offset = 1e-13;
    reset();
    recompute();
}

void BiquadFilter::setRate(double r)
{
    rate = r;
    recompute();
}

void BiquadFilter::setFrequency(double f)
{
    frequency = f;
    recompute();
}

void BiquadFilter::setType(int t)
{
    type = t;
    recompute();
}

void BiquadFilter::setQ(double q_)
{
    q = q_;
    recompute();
}

void BiquadFilter::setGain(double g)
{
    gainDb = g;
    recompute();
}

void BiquadFilter::recompute()
{
    // The clamp is written back, so getFrequency reports 0.499 x rate for higher requests. It also
    // keeps f/(h x rate) below 1 in cornerCorrection (0.499/0.5001 ≈ 0.998), so the correction
    // stays positive.
    if (frequency > 0.499 * rate) frequency = 0.499 * rate;
    // Types that reach default, kThrough among them, keep these 1.0 values.
    a0 = a1 = a2 = b0 = b1 = b2 = 1.0;
    const double f = frequency;
    const double w = 2.0 * math::kPi * f / rate;
    const double sw = math::sin(w);
    const double cw = math::cos(w);

    switch (type) {
    case kHighPass: {
        // Dividing by cornerCorrection widens the band as the correction shrinks toward Nyquist.
        // At f = rate/4 with n = 6 it is about 0.984.
        const double alpha = sw / (2.0 * q * cornerCorrection(f, rate, 6.0, 0.5001));
        a0 = 1.0 + alpha;
        a1 = -2.0 * cw;
        a2 = 1.0 - alpha;
        b0 = (1.0 + cw) / 2.0;
        b1 = -(1.0 + cw);
        b2 = (1.0 + cw) / 2.0;
        break;
    }
    case kLowShelf: {
        // A0 is the square root of the linear gain: 6 dB gives 10^0.15 ≈ 1.41.
        const double A0 = math::pow(10.0, gainDb / 40.0);
        const double alpha = sw / (2.0 * q * cornerCorrection(f, rate, 3.0, 0.5001));
        const double sa = 2.0 * math::sqrt(A0) * alpha;
        a0 = (A0 + 1.0) + (A0 - 1.0) * cw + sa;
        a1 = -2.0 * ((A0 - 1.0) + (A0 + 1.0) * cw);
        a2 = (A0 + 1.0) + (A0 - 1.0) * cw - sa;
        b0 = A0 * ((A0 + 1.0) - (A0 - 1.0) * cw + sa);
        b1 = 2.0 * A0 * ((A0 - 1.0) - (A0 + 1.0) * cw);
        b2 = A0 * ((A0 + 1.0) - (A0 - 1.0) * cw - sa);
        break;
    }
    case kPeaking: {
        const double A0 = math::pow(10.0, gainDb / 40.0);
        const double alpha = sw / (2.0 * q * cornerCorrection(f, rate, 2.8, 0.5001));
        a0 = 1.0 + alpha / A0;
        a1 = -2.0 * cw;
        a2 = 1.0 - alpha / A0;
        b0 = 1.0 + alpha * A0;
        b1 = -2.0 * cw;
        b2 = 1.0 - alpha * A0;
        break;
    }
    case kBandPass: {
        const double alpha = sw / (2.0 * q * cornerCorrection(f, rate, 2.8, 0.5001));
        a0 = 1.0 + alpha;
        a1 = -2.0 * cw;
        a2 = 1.0 - alpha;
        b0 = alpha;
        b1 = 0.0;
        b2 = -alpha;
        break;
    }
    case kNotch: {
        const double alpha = sw / (2.0 * q * cornerCorrection(f, rate, 2.8, 0.5001));
        a0 = 1.0 + alpha;
        a1 = -2.0 * cw;
        a2 = 1.0 - alpha;
        b0 = 1.0;
        b1 = -2.0 * cw;
        b2 = 1.0;
        break;
    }
    case kHighShelf: {
        const double A0 = math::pow(10.0, gainDb / 40.0);
        const double alpha = sw / (2.0 * q * cornerCorrection(f, rate, 3.0, 0.5001));
        const double sa = 2.0 * math::sqrt(A0) * alpha;
        a0 = (A0 + 1.0) - (A0 - 1.0) * cw + sa;
        a1 = 2.0 * ((A0 - 1.0) - (A0 + 1.0) * cw);
        a2 = (A0 + 1.0) - (A0 - 1.0) * cw - sa;
        b0 = A0 * ((A0 + 1.0) + (A0 - 1.0) * cw + sa);
        b1 = -2.0 * A0 * ((A0 - 1.0) + (A0 + 1.0) * cw);
        b2 = A0 * ((A0 + 1.0) + (A0 - 1.0) * cw - sa);
        break;
    }
    case kLowPass: {
        const double alpha = sw / (2.0 * q * cornerCorrection(f, rate, 8.0, 0.50001));
        a0 = 1.0 + alpha;
        a1 = -2.0 * cw;
        a2 = 1.0 - alpha;
        b0 = (1.0 - cw) / 2.0;
        b1 = 1.0 - cw;
        b2 = (1.0 - cw) / 2.0;
        // Only low-pass puts offset back to +1e-13, so its next step adds -1e-13 whatever sign it
        // had reached.
        offset = 1e-13;
        break;
    }
    case kAllPass: {
        const double alpha = sw / (2.0 * q);
        a0 = 1.0 + alpha;
        a1 = -2.0 * cw;
        a2 = 1.0 - alpha;
        b0 = 1.0 - alpha;
        b1 = -2.0 * cw;
        b2 = 1.0 + alpha;
        break;
    }
    case kDecay:
    case kDecayMean: {
        // The decay types keep the per-sample factor p in a0 (kDecayMean also puts (p+1)/2 in a1)
        // and return before the division, so the other coefficients stay 1.0. For example, f = 441
        // and rate = 44100 give p ≈ 0.948.
        const double p = math::pow(0.005, f / rate);
        a0 = p;
        if (type == kDecayMean) a1 = (p + 1.0) / 2.0;
        return;
    }
    default:
        return;
    }
    a1 /= a0;
    a2 /= a0;
    b0 /= a0;
    b1 /= a0;
    b2 /= a0;
}

void BiquadFilter::processPair(BiquadFilter& a, BiquadFilter& b, const double* x, double* ya, double* yb, int n)
{
    // Bank takes no kThrough lane, so if either filter passes through, both run through process.
    if (a.type == kThrough || b.type == kThrough) {
        for (int i = 0; i < n; ++i) {
            ya[i] = a.process(x[i]);
            yb[i] = b.process(x[i]);
        }
        return;
    }
    Bank<Lanes<2>> pair(a, b);
    for (int i = 0; i < n; ++i) pair.step(x[i]).scatter(ya + i, yb + i);
    // Bank works on copies of the state, so this store carries the history into the next block;
    // coefficients are not written back.
    pair.store(a, b);
}

}  // namespace velda
