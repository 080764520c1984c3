/*
 * Forwards each block-gain routine to the lanes512, lanes256 or lanes128 loops according to the
 * vector width reported at run time by vectorWidth(). Band and limiter gains use all three widths;
 * the single-band routines stop at 256 bits.
 */
#include "dsp/BlockGains.h"

#include "dsp/Lanes.h"
#include "dsp/Selects.h"
#include "dsp/WideVectors.h"

namespace velda {

namespace {

// The macro names the loops file for EachWidth.inc and is undefined right after, so no later
// include sees it.
#define VELDA_WIDTH_LOOPS "dsp/BlockGainsLoops.inc"
#include "dsp/EachWidth.inc"
#undef VELDA_WIDTH_LOOPS

}  // namespace

void bandGainsInPlace(const TransferCurve& t, double drive, double sat, double satInv, double ceilingDrive, double* e,
                      int n)
{
    // Any width other than k512 or k256 falls to the 128-bit loops.
    switch (vectorWidth()) {
    case VectorWidth::k512:
        lanes512::bandGains(t, drive, sat, satInv, ceilingDrive, e, n);
        break;
    case VectorWidth::k256:
        lanes256::bandGains(t, drive, sat, satInv, ceilingDrive, e, n);
        break;
    default:
        lanes128::bandGains(t, drive, sat, satInv, ceilingDrive, e, n);
        break;
    }
}

void singleBandGainsInPlace(const TransferCurve& t, double drive, double ceilingDrive, double* e, int n)
{
    // At most 256 bits: so few 512-bit operations cost more than they save.
    if (vectorWidth() >= VectorWidth::k256)
        lanes256::singleBandGains(t, drive, ceilingDrive, e, n);
    else
        lanes128::singleBandGains(t, drive, ceilingDrive, e, n);
}

void applySingleBandGains(double* y, const double* g, int n, bool clip)
{
    // Capped at 256 bits, like the single-band gains above.
    if (vectorWidth() >= VectorWidth::k256)
        lanes256::gainAndClip(y, g, n, clip);
    else
        lanes128::gainAndClip(y, g, n, clip);
}

void applyLimiterGains(const double* level, int n, double* y, double* gMin)
{
    switch (vectorWidth()) {
    case VectorWidth::k512:
        lanes512::limiterGains(level, n, y, gMin);
        break;
    case VectorWidth::k256:
        lanes256::limiterGains(level, n, y, gMin);
        break;
    default:
        lanes128::limiterGains(level, n, y, gMin);
        break;
    }
}

}  // namespace velda
