// The knee parameter's curve family and shape, and the constant of the rational family.
#pragma once

namespace velda {

struct KneeSetting {
    int mode;      // 0: blend of hard clip and parabola, 1: rational pre-compression
    double shape;  // k
};

// Knee parameter v to curve family and shape; the 0.25 boundary is compared in 32 bits.
KneeSetting kneeFromParameter(float v);

// a = 1.4 x 30^(1 - k^(1/8)) of the rational family.
double kneeRationalA(double k);

}  // namespace velda
