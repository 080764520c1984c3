// The gains of a work block from envelope levels, in vectors of the width in use: every
// sample's gain depends on its own level only, so samples run as lanes with the IEEE steps of
// TransferCurve.h per lane.
#pragma once

#include "emberline2/dsp/TransferCurve.h"

namespace velda {

// bandGain of each level in place; one call per band.
void bandGainsInPlace(const TransferCurve& t, double drive, double sat, double satInv, double ceilingDrive, double* e,
                      int n);

// singleBandGain of each level in place.
void singleBandGainsInPlace(const TransferCurve& t, double drive, double ceilingDrive, double* e, int n);

// The limiter gain from each level (1 / e at or above full scale, else 1) on y, then the clip
// to full scale; gMin, when given, takes the gain too.
void applyLimiterGains(const double* level, int n, double* y, double* gMin);

}  // namespace velda
