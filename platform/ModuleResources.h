// The editor pictures stored in this library.
#pragma once
#include <cstddef>

namespace velda::platform {

struct ResourceBytes {
    const unsigned char* data;
    size_t size;
};

// The picture drawn for screens of 1x density: the PNG file bytes. Windows stores it as RT_BITMAP, a
// DIB (BITMAPINFOHEADER of 40 bytes, no 14-byte file header) of compression BI_PNG whose image is
// the PNG; a DIB of plain pixels (24- or 32-bit BI_RGB, bottom-up) is answered as it stands.
bool findBitmapResource(int id, ResourceBytes& out);
// A DIB of compression BI_PNG narrowed to the PNG inside it: false (and `bytes` unchanged) for any other.
bool pngInsideDib(ResourceBytes& bytes);
// e.g. ("PNG", "BMP19029.PNG"): the PNG file bytes.
bool findNamedResource(const char* type, const char* name, ResourceBytes& out);

// The same pictures drawn for a denser screen (scale 2): PNG file bytes, stored under the
// resource type "PNG2X" with the id or name of the 1x picture. Scale 1 answers as above.
bool findScaledBitmapResource(int id, int scale, ResourceBytes& out);
bool findScaledNamedResource(const char* type, const char* name, int scale, ResourceBytes& out);

}  // namespace velda::platform
