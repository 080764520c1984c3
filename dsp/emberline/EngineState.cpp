/*
 * Zeroes a channel's delay, band and sum rings, work buffers and peak detectors so it restarts
 * from silence; the constructor calls this.
 */
#include "dsp/emberline/EngineState.h"

namespace velda {

namespace {
template <int N>
void zero(double (&a)[N])
{
    for (double& v : a) v = 0.0;
}
}  // namespace

// Filter and envelope states stay untouched here; resetFilters clears those separately.
void ChannelState::clearRings()
{
    zero(dry);
    zero(out);
    zero(fatRing);
    zero(bandLow);
    zero(bandMid);
    zero(bandHigh);
    zero(sum);
    peakLow.clear();
    peakMid.clear();
    peakHigh.clear();
    peakLimiter.clear();
    zero(workIn);
    zero(workOut);
}

}  // namespace velda
