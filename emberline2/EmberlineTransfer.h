// The soft transfer curve chosen by the knee parameter and the values derived from it.
// Host-free: the effect's parameter mapping and the processing share these definitions.
#pragma once
#include "dsp/KneeSetting.h"

namespace velda {

// The input level at which the curve reaches y (y >= 1 answers y).
float inverseTransfer(const KneeSetting& knee, float y);

// Gain of the whole wet chain for signals far below the knee.
float smallSignalGain(const KneeSetting& knee, double ceilingDrive, double driveGain, double ceilingGain);

}  // namespace velda
