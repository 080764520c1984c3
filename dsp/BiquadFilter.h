// Second-order filter in direct form I, one sample at a time, 64-bit.
// Type numbers: 0 through, 1 high-pass, 2 one-pole decay only, 3 low shelf, 4 peaking,
// 5 band-pass, 6 notch, 7 high shelf, 8 low-pass, 9 one-pole decay and mean, 10 all-pass.
#pragma once

#include "dsp/Lanes.h"

namespace velda {

class BiquadFilter {
public:
    enum Type : int {
        kThrough = 0,
        kHighPass = 1,
        kDecay = 2,
        kLowShelf = 3,
        kPeaking = 4,
        kBandPass = 5,
        kNotch = 6,
        kHighShelf = 7,
        kLowPass = 8,
        kDecayMean = 9,
        kAllPass = 10,
    };

    BiquadFilter() : BiquadFilter(44100.0, kThrough, 1000.0, 0.707, 0.0) {}
    BiquadFilter(double rate, int type, double frequency, double q, double gainDb);

    void setRate(double rate);
    void setFrequency(double frequency);
    void setType(int type);
    void setQ(double q);
    void setGain(double gainDb);
    void recompute();
    void reset() { x1 = x2 = y1 = y2 = 0.0; }

    double process(double x)
    {
        if (type == kThrough) return x;
        return step(x, b0, b1, b2, a1, a2, x1, x2, y1, y2, offset);
    }

    // One step of the recursion on a double or on the lanes of Lanes (one filter per lane).
    template <typename T>
    VELDA_FORMULA static T step(T x, T b0, T b1, T b2, T a1, T a2, T& x1, T& x2, T& y1, T& y2, T& offset)
    {
        offset = -offset;
        const T xo = x + offset;
        const T y = b0 * xo + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = xo;
        y2 = y1;
        y1 = y + offset;
        return y;
    }

    // Two filters over the same n inputs (at most 128), as the lanes of packed doubles: the
    // same steps as n calls of process on each.
    static void processPair(BiquadFilter& a, BiquadFilter& b, const double* x, double* ya, double* yb, int n);

    // Filters, none of type kThrough, as the lanes of T (Lanes.h), one filter per lane, for
    // loops that interleave them with other work: step runs process on each lane.
    template <typename T>
    struct Bank {
        T b0, b1, b2, a1, a2, x1, x2, y1, y2, offset;

        template <typename... F>
        VELDA_FORMULA explicit Bank(const F&... f)
            : b0(T::set(f.b0...)),
              b1(T::set(f.b1...)),
              b2(T::set(f.b2...)),
              a1(T::set(f.a1...)),
              a2(T::set(f.a2...)),
              x1(T::set(f.x1...)),
              x2(T::set(f.x2...)),
              y1(T::set(f.y1...)),
              y2(T::set(f.y2...)),
              offset(T::set(f.offset...))
        {
        }
        VELDA_FORMULA T step(T x) { return BiquadFilter::step(x, b0, b1, b2, a1, a2, x1, x2, y1, y2, offset); }
        // The state of lane i to the i-th filter, for the first sizeof...(F) lanes.
        template <typename... F>
        VELDA_FORMULA void store(F&... f) const
        {
            x1.scatter(&f.x1...);
            x2.scatter(&f.x2...);
            y1.scatter(&f.y1...);
            y2.scatter(&f.y2...);
            offset.scatter(&f.offset...);
        }
    };

    double getRate() const { return rate; }
    int getType() const { return type; }
    double getFrequency() const { return frequency; }
    double getQ() const { return q; }
    double getGain() const { return gainDb; }

    // Coefficients as computed (a0 undivided; the rest divided by a0).
    double a0 = 1.0, a1 = 1.0, a2 = 1.0, b0 = 1.0, b1 = 1.0, b2 = 1.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

private:
    double rate;
    int type;
    double frequency;
    double q;
    double gainDb;
    double offset = 1e-13;
};

}  // namespace velda
