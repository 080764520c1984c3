// A picture held as straight-alpha RGBA pixels, loaded from the library's resources or from memory.
// Resource pictures come in sets drawn for 1x and 2x screens: the set for the loading scale is decoded
// with the picture, any other when first drawn.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/CBaseObject.h"
#include "toolkit/CRect.h"

namespace velda::gui {

class CDrawContext;

class CBitmap : public CBaseObject {
public:
    // A resource of type RT_BITMAP with this number.
    explicit CBitmap(int32_t resourceId);
    // A resource of type "PNG" with this name.
    explicit CBitmap(const char* pngResourceName);
    // A blank, fully transparent picture.
    CBitmap(int32_t width, int32_t height);

    // Decoders for data in memory: a packed DIB (BITMAPINFOHEADER then pixels) or a PNG file image.
    static CBitmap* fromDib(const unsigned char* data, size_t size);
    static CBitmap* fromPng(const unsigned char* data, size_t size);

    // The scale of the editor being built (set by its shell before it makes its pictures).
    static void setLoadingScale(double scale);

    bool isLoaded() const { return width > 0 && height > 0; }
    // The size in logical pixels (that of the 1x set).
    CCoord getWidth() const { return width; }
    CCoord getHeight() const { return height; }
    int32_t getResourceId() const { return resourceId; }

    // Pixel (x, y) of the 1x set as bytes R, G, B, A.
    // (Writing is for pictures made blank or from memory; resource pictures share their pixels.)
    const uint8_t* pixel(int32_t x, int32_t y) const { return &basePixels()[(size_t(y) * width + x) * 4]; }
    uint8_t* pixel(int32_t x, int32_t y) { return &basePixels()[(size_t(y) * width + x) * 4]; }

    // One set of pixels: `scale` pixels a logical pixel each way.
    struct Pixels {
        const uint8_t* data = nullptr;
        int32_t width = 0;
        int32_t height = 0;
        int32_t scale = 1;
    };
    // The set nearest above a drawing scale: the 2x set for scales above 1 where the library has
    // one, else the 1x set.
    Pixels pixelsFor(double scale) const;

    // Copies the part starting at `offset` into `dest`, blended with `alpha` times each pixel's alpha.
    virtual void draw(CDrawContext* context, const CRect& dest, const CPoint& offset = CPoint(), float alpha = 1.0f);

private:
    CBitmap() = default;
    std::vector<uint8_t>& basePixels() const;
    bool findResource(int scale, const unsigned char*& data, size_t& size) const;
    // The resource set for a scale, decoded or shared; null when missing or not of the expected size.
    std::shared_ptr<std::vector<uint8_t>> loadSet(int scale) const;
    bool readSize(const unsigned char* data, size_t size);
    void loadForScale();
    static bool decode(const unsigned char* data, size_t size, std::vector<uint8_t>& out, int32_t& w, int32_t& h);
    static bool decodeDib(const unsigned char* data, size_t size, std::vector<uint8_t>& out, int32_t& w, int32_t& h);
    static bool decodePng(const unsigned char* data, size_t size, std::vector<uint8_t>& out, int32_t& w, int32_t& h);

    int32_t width = 0;
    int32_t height = 0;
    int32_t resourceId = -1;
    std::string resourceName;  // for named resources
    enum class SetState : uint8_t { unknown, loaded, missing };
    mutable std::shared_ptr<std::vector<uint8_t>> pixels;  // the 1x set
    mutable SetState baseState = SetState::unknown;
    mutable std::shared_ptr<std::vector<uint8_t>> pixels2x;
    mutable SetState doubleState = SetState::unknown;
};

}  // namespace velda::gui
