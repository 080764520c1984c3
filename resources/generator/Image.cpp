/*
 * Wraps a Cairo ARGB32 surface whose device size is the logical size times a scale taken, at
 * construction, from a file-wide current scale. Copying makes a new surface and paints the source
 * onto it, while moving hands the surface pointer over. Drawing code goes through context(), which
 * pre-scales so callers work in logical units. crop, draw and drawScaled reset to identity and
 * place surfaces in device pixels. pixel and regionEquals read the raw buffer, and writePng
 * streams it through stdio.
 */
#include "resources/generator/Image.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace velda::artwork {

namespace {
// Read by every later constructor, so setDrawingScale must run before the images it is meant to
// affect are made.
int currentScale = 1;
}  // namespace

void Image::setDrawingScale(int scale) { currentScale = scale; }
int Image::drawingScale() { return currentScale; }

// Example: at scale 2, Image(100, 40) allocates 200 x 80 device pixels while width() and height()
// stay 100 and 40.
Image::Image(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * currentScale, height * currentScale)),
      width_(width),
      height_(height),
      scale_(currentScale)
{
    cairo_surface_flush(surface_);
}

Image::~Image()
{
    if (surface_) cairo_surface_destroy(surface_);
}

Image::Image(const Image& other)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, other.pixelWidth(), other.pixelHeight())),
      width_(other.width_),
      height_(other.height_),
      scale_(other.scale_)
{
    draw(other, 0, 0);
}

Image& Image::operator=(const Image& other)
{
    // Builds a temporary copy and move-assigns it; the swap leaves the old surface in the
    // temporary, which destroys it.
    if (this != &other) *this = Image(other);
    return *this;
}

Image::Image(Image&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)),
      width_(other.width_),
      height_(other.height_),
      scale_(other.scale_)
{
}

Image& Image::operator=(Image&& other) noexcept
{
    // Swapping rather than releasing: this object's old surface is destroyed later by other's
    // destructor.
    std::swap(surface_, other.surface_);
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    std::swap(scale_, other.scale_);
    return *this;
}

// The caller owns the returned context; Pen destroys it and flushes the target surface first.
cairo_t* Image::context() const
{
    cairo_t* cr = cairo_create(surface_);
    if (scale_ != 1) cairo_scale(cr, scale_, scale_);
    return cr;
}

// Copies between images of one scale work in device pixels.
Image Image::crop(const layout::Rect& r) const
{
    // Switches the shared scale for one construction so the crop gets this image's scale instead
    // of the current one, then restores it.
    const int saved = currentScale;
    currentScale = scale_;
    Image out(r.width(), r.height());
    currentScale = saved;
    Pen cr(out);
    // Identity undoes context()'s scaling so the offsets below are device pixels; e.g. at scale 2,
    // r.left 10 shifts the source by -20.
    cairo_identity_matrix(cr);
    // SOURCE copies alpha as it is instead of blending onto the new, transparent surface.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface_, -r.left * scale_, -r.top * scale_);
    cairo_paint(cr);
    return out;
}

void Image::draw(const Image& source, int x, int y)
{
    Pen cr(*this);
    cairo_identity_matrix(cr);
    // Only the offset is scaled; the source is painted at its own device size, so sources of
    // another scale go through drawScaled.
    cairo_set_source_surface(cr, source.surface_, x * scale_, y * scale_);
    cairo_paint(cr);
}

void Image::drawScaled(const Image& source, double x, double y, double scale)
{
    Pen cr(*this);
    cairo_identity_matrix(cr);
    cairo_translate(cr, x * scale_, y * scale_);
    // Maps source device pixels to target device pixels; e.g. scale 0.5 with target and source
    // both at 2 gives 0.5.
    cairo_scale(cr, scale * scale_ / source.scale_, scale * scale_ / source.scale_);
    cairo_set_source_surface(cr, source.surface_, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
}

unsigned Image::pixel(int x, int y) const
{
    // x and y are device coordinates inside the surface; the native-endian 32-bit read gives
    // Cairo's premultiplied 0xAARRGGBB.
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    unsigned value;
    std::memcpy(&value, row + 4 * x, 4);
    return value;
}

bool Image::regionEquals(const Image& other, int ox, int oy) const
{
    // Walks every device pixel of this image against other's pixel at the logical offset times
    // this image's scale, and stops at the first mismatch.
    for (int y = 0; y < pixelHeight(); ++y)
        for (int x = 0; x < pixelWidth(); ++x)
            if (pixel(x, y) != other.pixel(ox * scale_ + x, oy * scale_ + y)) return false;
    return true;
}

namespace {
// Cairo's stream callback; the closure is the open FILE, and a short write aborts the PNG output.
cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length)
{
    return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                    : CAIRO_STATUS_WRITE_ERROR;
}
}  // namespace

bool Image::writePng(const std::string& path) const
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = cairo_surface_write_to_png_stream(surface_, writeToFile, f) == CAIRO_STATUS_SUCCESS;
    // Closes the file even after a failed write, and succeeds only if both writing and closing
    // did.
    return std::fclose(f) == 0 && ok;
}

}  // namespace velda::artwork
