// The editor pictures stored in this library.
#pragma once
#include <cstddef>

namespace velda::platform {

struct ResourceBytes {
    const unsigned char* data;
    size_t size;
};

// The picture drawn for screens of 1x density. Windows: RT_BITMAP, a DIB = BITMAPINFOHEADER (40 bytes)
// + pixels, 24- or 32-bit BI_RGB, bottom-up, as Windows stores it (no 14-byte file header). ELF: the
// PNG file bytes.
bool findBitmapResource(int id, ResourceBytes& out);
// e.g. ("PNG", "BMP19029.PNG"): the PNG file bytes.
bool findNamedResource(const char* type, const char* name, ResourceBytes& out);

// The same pictures drawn for a denser screen (scale 2): PNG file bytes, stored under the
// resource type "PNG2X" with the id or name of the 1x picture. Scale 1 answers as above.
bool findScaledBitmapResource(int id, int scale, ResourceBytes& out);
bool findScaledNamedResource(const char* type, const char* name, int scale, ResourceBytes& out);

}  // namespace velda::platform
