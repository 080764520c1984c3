#pragma once
#include <string>

namespace velda::artwork {

// Writes a BMP file whose bitmap is the PNG file at `pngPath` (a BITMAPINFOHEADER of compression
// BI_PNG followed by the PNG bytes): the Windows resource compiler stores it as an RT_BITMAP that
// keeps the PNG's size.
bool writePngBmp(const std::string& path, int width, int height, const std::string& pngPath);

}  // namespace velda::artwork
