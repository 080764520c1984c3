/*
 * Writes an image as an 8-bit RGB PNG with libpng. Alpha is dropped from each device pixel, and
 * the colour bytes stay premultiplied.
 */
#include "resources/generator/PngFile.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace velda::artwork {

bool writeOpaquePng(const std::string& path, const Image& image)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    const int w = image.pixelWidth(), h = image.pixelHeight();
    std::vector<png_byte> row(std::size_t(w) * 3);
    // libpng reports errors by longjmp back to this point. ok then becomes false and control falls
    // through to the shared cleanup; the row buffer already exists before the jump point.
    if (ok && setjmp(png_jmpbuf(png)))
        ok = false;
    else if (ok) {
        png_init_io(png, f);
        png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 6);  // 9 saves 7 % at five times the drawing time
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
        png_write_info(png, info);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Premultiplied bytes: a fully transparent pixel becomes black, and
                // half-transparent red 0x80800000 becomes (128, 0, 0).
                const unsigned p = image.pixel(x, y);  // premultiplied, as the BMP stores it
                row[3 * x] = (p >> 16) & 0xff;
                row[3 * x + 1] = (p >> 8) & 0xff;
                row[3 * x + 2] = p & 0xff;
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    // Runs on both the success and the error path, before the file is closed.
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0 && ok;
}

}  // namespace velda::artwork
