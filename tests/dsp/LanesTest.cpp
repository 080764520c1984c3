// The formulas written over the number type give on the lanes of every width the bits they give
// on a double, for the values where the forms of a select or a minimum could part: NaN, both
// zeros, infinities, the bounds themselves and denormals.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "dsp/Envelope.h"
#include "dsp/Lanes.h"
#include "dsp/Selects.h"
#include "dsp/TransferCurve.h"
#include "dsp/WideVectors.h"

namespace velda {
namespace {

constexpr int kFormulas = 8;
const char* const kFormulaNames[kFormulas] = {"clipUnit",      "minimum",
                                              "maximum",       "limiterGain",
                                              "bandGain knee", "singleBandGain rational",
                                              "envelope step", "envelope step, no floor"};

template <typename T>
VELDA_FORMULA void formulas(T x, T y, T (&out)[kFormulas])
{
    const TransferCurve knee{0, 0.3, 42.0}, rational{1, 0.0, 7.5};
    out[0] = clipUnit(x);
    out[1] = minimum(x, y);
    out[2] = maximum(x, y);
    out[3] = limiterGain(x);
    out[4] = bandGain(knee, x, 1.3, 0.9, 1.0 / 0.9, 1.1);
    out[5] = singleBandGain(rational, x, 1.3, 1.1);
    out[6] = Envelope::step<true, true>(x, y, x, y, T(0.1), T(0.001), kBandRelease);
    out[7] = Envelope::step<false, true>(x, y, y, x, T(0.1), T(0.001), kLimiterRelease);
}

#define VELDA_WIDTH_LOOPS "tests/dsp/LanesFormulasLoops.inc"
#include "dsp/EachWidth.inc"
#undef VELDA_WIDTH_LOOPS

uint64_t bitsOf(double v)
{
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

TEST(Lanes, FormulasGiveTheBitsOfTheirDoubleFormsAtEveryWidth)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const double edges[] = {nan, 0.0, -0.0, inf, -inf, 1.0, -1.0, 0.5, 0.999999, 1.000001, 2.0, 1e-310, -3.0, 1e300};
    std::vector<double> x, y;
    for (double a : edges)
        for (double b : edges) x.push_back(a), y.push_back(b);
    while (x.size() % 8 != 0) x.push_back(0.25), y.push_back(0.75);
    const int n = (int)x.size();

    std::vector<double> expected((size_t)kFormulas * n);
    for (int i = 0; i < n; ++i) {
        double r[kFormulas];
        formulas(x[i], y[i], r);
        for (int k = 0; k < kFormulas; ++k) expected[(size_t)k * n + i] = r[k];
    }

    using Evaluate = void (*)(const double*, const double*, double*, int);
    const struct {
        VectorWidth width;
        Evaluate evaluate;
    } widths[] = {{VectorWidth::k128, lanes128::evaluate},
                  {VectorWidth::k256, lanes256::evaluate},
                  {VectorWidth::k512, lanes512::evaluate}};
    for (const auto& w : widths) {
        if (w.width > widestVectors()) continue;  // the processor does not offer it
        std::vector<double> out((size_t)kFormulas * n);
        w.evaluate(x.data(), y.data(), out.data(), n);
        for (int k = 0; k < kFormulas; ++k)
            for (int i = 0; i < n; ++i) {
                const double got = out[(size_t)k * n + i], want = expected[(size_t)k * n + i];
                if (got != got && want != want) continue;  // NaN either way; its payload is not part of the result
                EXPECT_EQ(bitsOf(got), bitsOf(want))
                    << kFormulaNames[k] << " at " << (int)w.width << " bits, x = " << x[i] << ", y = " << y[i] << ": "
                    << got << " against " << want;
            }
    }
}

}  // namespace
}  // namespace velda
