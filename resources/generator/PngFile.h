#pragma once
#include "resources/generator/Image.h"

#include <string>

namespace velda::artwork {

// Writes the image as a 24-bit PNG with the bytes a 24-bit BMP of it
// holds (transparent pixels come out as black), so that both files decode to the same pixels.
bool writeOpaquePng(const std::string& path, const Image& image);

}  // namespace velda::artwork
