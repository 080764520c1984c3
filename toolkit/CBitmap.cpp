/*
 * Loads pictures from the library's resources or by decoding DIB or PNG bytes in memory into
 * straight RGBA. For resources, construction reads only the header's size, and pixels are decoded
 * lazily per scale through loadSet. loadSet shares decoded sets between bitmaps through
 * DecodedPictures, keyed by resource and scale. pixelsFor returns the 2x set when drawing above
 * scale 1 and the 1x set from basePixels otherwise; each set is looked up only once and its state
 * is recorded. The constructors decode for the scale last given to setLoadingScale, so that scale
 * must be set before pictures are built.
 */
#include "toolkit/CBitmap.h"

#include <cstring>

#include "platform/ModuleResources.h"
#include "toolkit/CDrawContext.h"
#include "toolkit/DecodedPictures.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace velda::gui {

namespace {
// Reads little-endian values as stored in DIB headers: bytes 01 02 00 00 give 0x0201.
uint32_t readU32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t readU16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Shared by every bitmap built afterwards; only loadForScale reads it, during construction.
double loadingScale = 1.0;

// PNG data starts with a fixed 8-byte signature; any other data is treated as a DIB by decode and
// readSize.
bool isPng(const unsigned char* data, size_t size)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return data && size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}
}  // namespace

void CBitmap::setLoadingScale(double scale) { loadingScale = scale; }

CBitmap::CBitmap(int32_t id) : resourceId(id)
{
    const unsigned char* data = nullptr;
    size_t size = 0;
    // Only the 1x resource is looked up here, and its header must give a valid size before any
    // pixels are decoded.
    if (findResource(1, data, size) && readSize(data, size)) loadForScale();
}

CBitmap::CBitmap(const char* name) : resourceName(name ? name : "")
{
    const unsigned char* data = nullptr;
    size_t size = 0;
    // A null name leaves the bitmap empty and unloaded.
    if (name && findResource(1, data, size) && readSize(data, size)) loadForScale();
}

// Decoding while the editor is built keeps the first drawing as quick as an already open editor's.
void CBitmap::loadForScale()
{
    // A picture whose pixels cannot be decoded counts as missing, as it always did.
    if (pixelsFor(loadingScale).scale == 1 && baseState != SetState::loaded) width = height = 0;
}

CBitmap::CBitmap(int32_t w, int32_t h)
{
    // There is no resource to fall back on, so both states are settled now; a size of zero or less
    // leaves the picture unloaded.
    baseState = doubleState = SetState::missing;
    if (w > 0 && h > 0) {
        width = w;
        height = h;
        // Zero bytes make every pixel transparent black.
        pixels = std::make_shared<std::vector<uint8_t>>(size_t(w) * h * 4, 0);
        baseState = SetState::loaded;
    }
}

CBitmap* CBitmap::fromDib(const unsigned char* data, size_t size)
{
    // A new object is returned even when decoding fails; width and height then stay 0 and isLoaded
    // is false. The missing 2x state keeps drawing from looking for a 2x set.
    auto* bitmap = new CBitmap();
    bitmap->doubleState = SetState::missing;
    bitmap->pixels = std::make_shared<std::vector<uint8_t>>();
    if (decodeDib(data, size, *bitmap->pixels, bitmap->width, bitmap->height)) bitmap->baseState = SetState::loaded;
    return bitmap;
}

CBitmap* CBitmap::fromPng(const unsigned char* data, size_t size)
{
    auto* bitmap = new CBitmap();
    bitmap->doubleState = SetState::missing;
    bitmap->pixels = std::make_shared<std::vector<uint8_t>>();
    if (decodePng(data, size, *bitmap->pixels, bitmap->width, bitmap->height)) bitmap->baseState = SetState::loaded;
    return bitmap;
}

bool CBitmap::findResource(int scale, const unsigned char*& data, size_t& size) const
{
    // A name takes precedence over a number; a numbered lookup runs only for ids of 0 or more.
    platform::ResourceBytes bytes{};
    const bool found = resourceName.empty()
                           ? resourceId >= 0 && platform::findScaledBitmapResource(resourceId, scale, bytes)
                           : platform::findScaledNamedResource("PNG", resourceName.c_str(), scale, bytes);
    data = bytes.data;
    size = bytes.size;
    return found;
}

// The size is read from the header alone; the pixels wait for the first drawing.
bool CBitmap::readSize(const unsigned char* data, size_t size)
{
    int32_t w = 0, h = 0;
    // stb reads only the PNG header here.
    if (isPng(data, size)) {
        int pw = 0, ph = 0, channels = 0;
        if (size > 0x7fffffff || !stbi_info_from_memory(data, int(size), &pw, &ph, &channels)) return false;
        w = pw;
        h = ph;
    } else {
        // DIB header: the 32-bit width sits at byte 4 and the height at byte 8; a negative height
        // (top-down rows) gives the same size.
        if (size < 40) return false;
        w = int32_t(readU32(data + 4));
        const int32_t rawHeight = int32_t(readU32(data + 8));
        h = rawHeight < 0 ? -rawHeight : rawHeight;
    }
    // Each side is kept within 1..16384, the same limit decodeDib applies.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

std::shared_ptr<std::vector<uint8_t>> CBitmap::loadSet(int scale) const
{
    // For example, resource 42 at 2x gives "#42@2" and a PNG named knob at 1x gives "knob@1".
    const std::string key =
        (resourceName.empty() ? "#" + std::to_string(resourceId) : resourceName) + "@" + std::to_string(scale);
    int32_t w = 0, h = 0;
    auto set = DecodedPictures::find(key, w, h);
    if (!set) {
        const unsigned char* data = nullptr;
        size_t size = 0;
        set = std::make_shared<std::vector<uint8_t>>();
        // A failed lookup or decode is not cached and yields null.
        if (!findResource(scale, data, size) || !decode(data, size, *set, w, h)) return nullptr;
        DecodedPictures::keep(key, set, w, h);
    }
    // A set must be exactly scale times the logical size; a 2x set for a 100x50 picture must be
    // 200x100, and any other size counts as missing.
    return w == scale * width && h == scale * height ? set : nullptr;
}

std::vector<uint8_t>& CBitmap::basePixels() const
{
    // Decoded on first use; the recorded state stops the lookup from being repeated after a
    // failure.
    if (baseState == SetState::unknown) {
        pixels = loadSet(1);
        baseState = pixels ? SetState::loaded : SetState::missing;
        // A picture that fails to decode draws as transparent rather than not at all.
        if (!pixels) pixels = std::make_shared<std::vector<uint8_t>>(size_t(width) * height * 4, 0);
    }
    return *pixels;
}

CBitmap::Pixels CBitmap::pixelsFor(double scale) const
{
    // An unloaded picture yields Pixels with null data, which drawBitmap skips.
    if (!isLoaded()) return {};
    // The 2x set is tried once, at the first drawing above scale 1; at scale 1.5, for example, it
    // is used when present, and the 1x set is used otherwise.
    if (scale > 1.0 && doubleState == SetState::unknown) {
        pixels2x = loadSet(2);
        doubleState = pixels2x ? SetState::loaded : SetState::missing;
    }
    if (scale > 1.0 && doubleState == SetState::loaded) return {pixels2x->data(), 2 * width, 2 * height, 2};
    return {basePixels().data(), width, height, 1};
}

bool CBitmap::decode(const unsigned char* data, size_t size, std::vector<uint8_t>& out, int32_t& w, int32_t& h)
{
    return isPng(data, size) ? decodePng(data, size, out, w, h) : decodeDib(data, size, out, w, h);
}

bool CBitmap::decodeDib(const unsigned char* data, size_t size, std::vector<uint8_t>& out, int32_t& width,
                        int32_t& height)
{
    if (!data || size < 40) return false;
    const uint32_t headerSize = readU32(data);
    const int32_t w = int32_t(readU32(data + 4));
    const int32_t rawHeight = int32_t(readU32(data + 8));
    const uint16_t bits = readU16(data + 14);
    const uint32_t compression = readU32(data + 16);
    // Only uncompressed 24- and 32-bit DIBs are accepted; a zero height, or a header larger than
    // the data, fails.
    if (headerSize < 40 || headerSize > size || w <= 0 || rawHeight == 0 || compression != 0) return false;
    if (bits != 24 && bits != 32) return false;
    const bool bottomUp = rawHeight > 0;
    const int32_t h = bottomUp ? rawHeight : -rawHeight;
    if (w > 16384 || h > 16384) return false;
    const size_t bytesPerPixel = bits / 8;
    // Rows are padded to 4 bytes: 3 pixels at 24 bits need 9 bytes and are stored in 12.
    const size_t stride = (size_t(w) * bytesPerPixel + 3) & ~size_t(3);
    const unsigned char* rows = data + headerSize;
    // headerSize was checked to be no larger than size, so this subtraction cannot wrap.
    if (size - headerSize < stride * size_t(h)) return false;

    width = w;
    height = h;
    out.assign(size_t(w) * h * 4, 0);
    bool anyAlpha = false;
    for (int32_t y = 0; y < h; ++y) {
        // A positive height stores the bottom row first, so output row y comes from stored row h -
        // 1 - y.
        const unsigned char* src = rows + stride * size_t(bottomUp ? h - 1 - y : y);
        uint8_t* dst = &out[size_t(y) * w * 4];
        for (int32_t x = 0; x < w; ++x, src += bytesPerPixel, dst += 4) {
            // DIB pixels are stored as B, G, R (and A); they are reordered to R, G, B, A.
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
            dst[3] = bytesPerPixel == 4 ? src[3] : 255;
            anyAlpha = anyAlpha || dst[3] != 0;
        }
    }
    // 32-bit pictures written without an alpha channel leave it zero: they are opaque.
    if (bytesPerPixel == 4 && !anyAlpha)
        for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return true;
}

bool CBitmap::decodePng(const unsigned char* data, size_t size, std::vector<uint8_t>& out, int32_t& width,
                        int32_t& height)
{
    if (!data || size == 0 || size > 0x7fffffff) return false;
    int w = 0, h = 0, channels = 0;
    // Requesting 4 channels makes stb expand grey, palette and RGB images to RGBA.
    unsigned char* decoded = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!decoded) return false;
    width = w;
    height = h;
    out.assign(decoded, decoded + size_t(w) * h * 4);
    stbi_image_free(decoded);
    return true;
}

void CBitmap::draw(CDrawContext* context, const CRect& dest, const CPoint& offset, float alpha)
{
    // A null context or an unloaded picture draws nothing.
    if (context && isLoaded()) context->drawBitmap(*this, dest, offset, alpha);
}

}  // namespace velda::gui
