// The gains of a work block from envelope levels, in vectors of the width in use: every
// sample's gain depends on its own level only, so samples run as lanes with the IEEE steps of
// TransferCurve.h per lane.
#pragma once

#include "dsp/TransferCurve.h"

namespace velda {

// bandGain of each level in place; one call per band.
void bandGainsInPlace(const TransferCurve& t, double drive, double sat, double satInv, double ceilingDrive, double* e,
                      int n);

// singleBandGain of each level in place.
void singleBandGainsInPlace(const TransferCurve& t, double drive, double ceilingDrive, double* e, int n);

// y = y x g for each sample, then with clip the clip to full scale; at most 256 bits wide.
void applySingleBandGains(double* y, const double* g, int n, bool clip);

// The limiter gain from each level (1 / e at or above full scale, else 1) on y, then the clip
// to full scale; gMin, when given, takes the gain too.
void applyLimiterGains(const double* level, int n, double* y, double* gMin);

}  // namespace velda
