/*
 * Builds the meter constants of one work block. The settings are copied as given, and only in PPM
 * mode are the rise and fall ballistics and the level factor derived from the rate.
 */
#include "dsp/cindermote/MeterFeed.h"

#include "dsp/VeldaMath.h"

namespace velda::cindermote {

MeterBlock computeMeterBlock(int source, bool ppm, double vuReferenceInv, double overCount, double rate,
                             double ppmIntegrationMs, double ppmReturnMs, float ppmRatio)
{
    MeterBlock b;
    b.source = source;
    b.ppm = ppm;
    b.vuReferenceInv = vuReferenceInv;
    b.overCount = overCount;
    if (ppm) {
        // An integration of at most 0.05 ms makes the rise immediate; otherwise 1 - 0.01^(1/N)
        // leaves 1 % of a step after N samples of the given time.
        b.rise = ppmIntegrationMs <= 0.05 ? 1.0 : 1.0 - math::pow(0.01, 1.0 / (ppmIntegrationMs * rate * 0.001));
        b.fall = 1.0 - math::pow(0.01, 1.0 / (rate * ppmReturnMs * 0.001));
        b.levelFactor = math::pow(10.0, 0.19 * math::pow((double)ppmRatio, 0.6));
    }
    return b;
}

}  // namespace velda::cindermote
