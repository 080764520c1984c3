// Envelope::updatePairs with the first two pairs as the four lanes of 256-bit vectors (and a
// third pair, if any, in packed doubles beside them), where the processor offers AVX; three
// pairs with 512-bit vectors as six of their eight lanes. The same IEEE steps per lane, so the
// same results.
#pragma once

#include "dsp/Envelope.h"

namespace velda {

// Answers false, doing nothing, when 256-bit vectors are not in use or a smoother does not
// filter; the caller then runs Envelope::updatePairs.
bool updatePairsInQuads(const Envelope::PairJob (&jobs)[2], int n, double ca, bool autoOn);
bool updatePairsInQuads(const Envelope::PairJob (&jobs)[3], int n, double ca, bool autoOn);

}  // namespace velda
