/*
 * Wraps an existing PNG file, undecoded, in a BMP file of compression BI_PNG. The helpers build
 * the 54 header bytes little-endian into a buffer, writePngBmp appends the PNG bytes, and the
 * whole buffer is written in one go.
 */
#include "resources/generator/BmpFile.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace velda::artwork {
namespace {

// BMP fields are little-endian, so the low byte comes first: 0x0036 is stored as 36 00.
void put16(std::vector<unsigned char>& out, std::uint16_t v)
{
    out.push_back(v & 0xff);
    out.push_back(v >> 8);
}

void put32(std::vector<unsigned char>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xff);
}

// Gives false if the file can't be opened, if fewer bytes were written than asked, or if closing
// fails.
bool writeFile(const std::string& path, const std::vector<unsigned char>& out)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}

// BITMAPFILEHEADER and BITMAPINFOHEADER.
void putHeaders(std::vector<unsigned char>& out, int w, int h, std::uint16_t bits, std::uint32_t compression,
                std::uint32_t imageBytes)
{
    out.push_back('B');
    out.push_back('M');
    // The file size counts the 14-byte file header and the 40-byte info header before the image: a
    // 1000-byte PNG gives 1054.
    put32(out, 54 + imageBytes);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, w);
    put32(out, h);  // positive: bottom-up (a compressed bitmap carries its own order)
    put16(out, 1);
    put16(out, bits);
    put32(out, compression);
    put32(out, imageBytes);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
}

constexpr std::uint32_t kBiPng = 5;

}  // namespace

bool writePngBmp(const std::string& path, int width, int height, const std::string& pngPath)
{
    std::ifstream in(pngPath, std::ios::binary);
    const std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A PNG that can't be opened, or is empty, gives false and writes no file.
    if (!in || png.empty()) return false;
    std::vector<unsigned char> out;
    out.reserve(54 + png.size());
    putHeaders(out, width, height, 0 /* the PNG's own */, kBiPng, std::uint32_t(png.size()));
    out.insert(out.end(), png.begin(), png.end());
    return writeFile(path, out);
}

}  // namespace velda::artwork
