// The editor zoom the user chose, shared by the three products in the preference store, and the
// zooms the editor offers.
#pragma once
#include <span>

namespace velda {

struct ZoomChoice {
    const char* title;
    double zoom;  // 0: follow the host and the desktop
};

std::span<const ZoomChoice> zoomChoices();

// The stored zoom (1 to 2), or 0 when none is stored or the stored value is not a zoom.
double readZoomPreference();
// Stores the zoom as four bytes, a little-endian float; 0 removes it.
void writeZoomPreference(double zoom);

}  // namespace velda
