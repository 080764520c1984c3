#pragma once
// Scripts that put the written bitmap files into a library: a resource script for windres and a
// source file embedding them for ELF libraries.
#include "resources/generator/Artwork.h"

#include <string>

namespace velda::artwork {

// The file of a bitmap: 1x bitmaps as BMP for the Windows resources, every set as PNG otherwise.
std::string fileNameOf(const layout::BitmapSpec& spec);
std::string pngFileNameOf(const layout::BitmapSpec& spec, int scale);

// The resource type of the 2x set, stored by id or name like the 1x set.
constexpr const char* kScaledResourceType = "PNG2X";

bool writeResourceScript(const std::string& dir, const Artwork& art);
bool writeEmbeddingSource(const std::string& dir, const Artwork& art);

}  // namespace velda::artwork
