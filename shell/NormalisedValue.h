// Parameter values travel between host, effect, editor, programs, chunk, files and the store as
// normalised 32-bit floats from 0 to 1.
#pragma once

namespace velda {

// A finite value outside 0..1 (a careless host, a damaged file, 1.0000001 from float rounding)
// is held at the nearer end; NaN passes through unchanged for the caller to refuse.
inline float heldNormalised(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace velda
