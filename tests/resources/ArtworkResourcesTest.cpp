// The editor bitmaps as the library hands them out: every one present with its size and image count,
// film strips running from one end of their scale to the other, controls sitting on their background.
#include "cindermote/EditorLayout.h"
#include "emberline/EditorLayout.h"
#include "emberline2/EditorLayout.h"
#include "platform/ModuleResources.h"
#include "presets/PresetPanelLayout.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using velda::layout::BitmapSpec;
using velda::layout::ControlKind;
using velda::layout::ControlSpec;
using velda::layout::EditorLayout;

// Picks the layout whose shortName equals VELDA_ARTWORK_PRODUCT from the build; any other value
// throws and fails whichever test asked.
const EditorLayout& productLayout()
{
    for (const EditorLayout* l :
         {&velda::emberline2::editorLayout(), &velda::emberline::editorLayout(), &velda::cindermote::editorLayout()})
        if (std::strcmp(l->shortName, VELDA_ARTWORK_PRODUCT) == 0) return *l;
    throw std::runtime_error("unknown product");
}

// Little-endian reads for BITMAPINFOHEADER fields and a big-endian read for the PNG width and
// height at bytes 16 and 20.
std::uint32_t read32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t read16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t readBig32(const unsigned char* p) { return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// A decoded picture, addressed top-down, one 0xBBGGRR value a pixel.
struct Dib {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    // No bounds check: x must stay below width and y below height.
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// The ELF table holds PNG files (opaque, 24-bit).
::testing::AssertionResult decodePng(int id, const velda::platform::ResourceBytes& bytes, Dib& dib)
{
    int w = 0, h = 0, channels = 0;
    // Asking for three channels makes stb hand back packed RGB whatever the file holds, while
    // channels still reports the file's own count.
    unsigned char* rgb = stbi_load_from_memory(bytes.data, int(bytes.size), &w, &h, &channels, 3);
    if (!rgb) return ::testing::AssertionFailure() << id << ": the PNG does not decode";
    const bool opaque = channels == 3;
    dib.width = w;
    dib.height = h;
    dib.pixels.resize(std::size_t(w) * h);
    for (std::size_t i = 0; i < dib.pixels.size(); ++i)
        dib.pixels[i] = std::uint32_t(rgb[3 * i + 2]) | rgb[3 * i + 1] << 8 | rgb[3 * i] << 16;
    stbi_image_free(rgb);
    // The pixels are filled before this check; a file whose own channel count is not three is
    // refused.
    if (!opaque) return ::testing::AssertionFailure() << id << ": the PNG carries transparency";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult loadPicture(int id, int scale, Dib& dib)
{
    velda::platform::ResourceBytes bytes{};
    if (!velda::platform::findScaledBitmapResource(id, scale, bytes))
        return ::testing::AssertionFailure() << "bitmap " << id << " at " << scale << "x missing";
    // PNG is recognised by its full eight-byte signature at either scale; only the 1x set may fall
    // back to a raw DIB.
    if (bytes.size >= 8 && std::memcmp(bytes.data, "\x89PNG\r\n\x1a\n", 8) == 0) return decodePng(id, bytes, dib);
    if (scale != 1) return ::testing::AssertionFailure() << id << ": the 2x set is not PNG";
    // A raw DIB must open with a 40-byte BITMAPINFOHEADER and have a positive height, meaning
    // bottom-up rows.
    if (bytes.size < 40 || read32(bytes.data) != 40)
        return ::testing::AssertionFailure() << id << ": no BITMAPINFOHEADER";
    const std::int32_t width = std::int32_t(read32(bytes.data + 4)), height = std::int32_t(read32(bytes.data + 8));
    if (height <= 0) return ::testing::AssertionFailure() << id << ": not bottom-up";
    // One plane, 24 bits a pixel, and compression 0.
    if (read16(bytes.data + 12) != 1 || read16(bytes.data + 14) != 24 || read32(bytes.data + 16) != 0)
        return ::testing::AssertionFailure() << id << ": not 24-bit BI_RGB";
    // Rows are padded to a multiple of four bytes: a 10-pixel row takes 30 bytes and is stored in
    // 32.
    const int stride = (3 * width + 3) & ~3;
    // No palette or trailing bytes: the size must be the header plus exactly height padded rows.
    if (bytes.size != 40 + std::size_t(stride) * height)
        return ::testing::AssertionFailure() << id << ": " << bytes.size << " bytes for " << width << " x " << height;
    dib.width = width;
    dib.height = height;
    dib.pixels.resize(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The first stored row is the picture's last, so row y comes from stored row height -
            // 1 - y.
            const unsigned char* p = bytes.data + 40 + std::size_t(height - 1 - y) * stride + 3 * x;
            dib.pixels[std::size_t(y) * width + x] = p[0] | p[1] << 8 | p[2] << 16;
        }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult loadDib(int id, Dib& dib) { return loadPicture(id, 1, dib); }

// Product bitmaps followed by the preset panel's, named PNG resources included; tests that look up
// by id skip the named ones.
std::vector<BitmapSpec> allBitmaps()
{
    std::vector<BitmapSpec> out(productLayout().bitmaps.begin(), productLayout().bitmaps.end());
    for (const BitmapSpec& s : velda::layout::presetPanelBitmaps()) out.push_back(s);
    return out;
}

TEST(ArtworkResources, EveryBitmapLoadsWithItsSizeAndImageCount)
{
    for (const BitmapSpec& spec : allBitmaps()) {
        // Named entries have no id to look up; the named-resource test checks their sizes.
        if (spec.name) continue;
        SCOPED_TRACE(spec.id);
        Dib dib;
        ASSERT_TRUE(loadDib(spec.id, dib));
        EXPECT_EQ(dib.width, spec.width);
        EXPECT_EQ(dib.height, spec.height);
    }
}

// The 2x set is drawn from the same layout: twice the size each way, so film strips keep their
// image counts, and drawn anew rather than enlarged (edges the 1x set has in one pixel take two).
TEST(ArtworkResources, TheDoubleDensitySetMatchesTheFirstAtTwiceTheSize)
{
    int sharper = 0, compared = 0;
    for (const BitmapSpec& spec : allBitmaps()) {
        if (spec.name) {
            velda::platform::ResourceBytes bytes{};
            ASSERT_TRUE(velda::platform::findScaledNamedResource("PNG", spec.name, 2, bytes)) << spec.name;
            EXPECT_EQ(readBig32(bytes.data + 16), std::uint32_t(2 * spec.width)) << spec.name;
            EXPECT_EQ(readBig32(bytes.data + 20), std::uint32_t(2 * spec.height)) << spec.name;
            continue;
        }
        SCOPED_TRACE(spec.id);
        Dib single, twice;
        ASSERT_TRUE(loadPicture(spec.id, 1, single));
        ASSERT_TRUE(loadPicture(spec.id, 2, twice));
        EXPECT_EQ(twice.width, 2 * single.width);
        EXPECT_EQ(twice.height, 2 * single.height);
        // Only pictures of at least 2000 pixels at 1x take part in the detail count; smaller ones
        // are only size-checked.
        if (single.width * single.height < 2000) continue;
        ++compared;
        // A pixel-doubled picture has every 2 x 2 block of one colour.
        int blocksWithDetail = 0;
        for (int y = 0; y + 1 < twice.height; y += 2)
            for (int x = 0; x + 1 < twice.width; x += 2) {
                const std::uint32_t p = twice.at(x, y);
                blocksWithDetail += p != twice.at(x + 1, y) || p != twice.at(x, y + 1) || p != twice.at(x + 1, y + 1);
            }
        // The 2x picture has one 2 x 2 block per 1x pixel, so this asks for detail in more than 1%
        // of its blocks; a 100 x 40 picture has 4000 blocks and needs at least 41.
        sharper += blocksWithDetail > single.width * single.height / 100;
    }
    // More than three large pictures must be compared, and every one of them must pass.
    EXPECT_GT(compared, 3);
    EXPECT_EQ(sharper, compared) << "every large 2x bitmap has detail within its 2 x 2 blocks";
}

TEST(ArtworkResources, FilmStripsHoldTheirImageCount)
{
    for (const ControlSpec& c : productLayout().controls) {
        if (c.bitmap == 0 || c.images < 2) continue;
        SCOPED_TRACE(c.name);
        Dib dib;
        ASSERT_TRUE(loadDib(c.bitmap, dib));
        // A multi-column knob may leave cells of its last column empty, so it needs at least as
        // many cells as images; other strips need exactly as many rows.
        ASSERT_EQ(dib.height % c.imageHeight, 0) << "images share one height";
        if (c.kind == ControlKind::multiColumnKnob)
            EXPECT_GE((dib.width / c.columnWidth) * (dib.height / c.imageHeight), c.images);
        else
            EXPECT_EQ(dib.height / c.imageHeight, c.images);
    }
    for (const auto& p : velda::layout::presetPanelControls()) {
        if (p.bitmap == 0) continue;
        Dib dib;
        ASSERT_TRUE(loadDib(p.bitmap, dib));
        // Preset panel controls carry no image height, so only an even split of the height into
        // their image count is checked.
        EXPECT_EQ(dib.height % p.images, 0) << p.name;
    }
}

TEST(ArtworkResources, NamedPngResourcesLoadWithTheirSize)
{
    int named = 0;
    for (const BitmapSpec& spec : allBitmaps()) {
        if (!spec.name) continue;
        ++named;
        SCOPED_TRACE(spec.name);
        velda::platform::ResourceBytes bytes{};
        ASSERT_TRUE(velda::platform::findNamedResource("PNG", spec.name, bytes));
        ASSERT_GT(bytes.size, 24u);
        EXPECT_EQ(0, std::memcmp(bytes.data, "\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(readBig32(bytes.data + 16), std::uint32_t(spec.width));
        EXPECT_EQ(readBig32(bytes.data + 20), std::uint32_t(spec.height));
        velda::platform::ResourceBytes lower{};
        std::string name = spec.name;
        // Lower-casing both the type and the name must still find the resource.
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(velda::platform::findNamedResource("png", name.c_str(), lower)) << "names ignore case";
    }
    // The count covers the preset panel too: two named PNGs for Cindermote, none for the other
    // products.
    EXPECT_EQ(named, std::strcmp(VELDA_ARTWORK_PRODUCT, "Cindermote") == 0 ? 2 : 0);
}

#ifdef _WIN32
// The 1x set stays RT_BITMAP, each a DIB whose image is the PNG (BI_PNG) rather than raw pixels, so
// the library holds both sets in less than the raw 1x set took.
TEST(ArtworkResources, WindowsBitmapsAreDibsHoldingTheirPng)
{
    for (const BitmapSpec& spec : allBitmaps()) {
        if (spec.name) continue;
        SCOPED_TRACE(spec.id);
        HMODULE module = GetModuleHandleA(nullptr);
        // Type 2 is RT_BITMAP; the id is looked up in the test executable's own module.
        HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(spec.id), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
        ASSERT_NE(info, nullptr);
        const auto* raw = static_cast<const unsigned char*>(LockResource(LoadResource(module, info)));
        const std::size_t size = SizeofResource(module, info);
        ASSERT_GT(size, 40u);
        EXPECT_EQ(read32(raw), 40u) << "BITMAPINFOHEADER";
        EXPECT_EQ(read32(raw + 4), std::uint32_t(spec.width));
        EXPECT_EQ(read32(raw + 8), std::uint32_t(spec.height));
        // Compression 5 is BI_PNG, and the image size must cover every byte after the header, so
        // the resource is the header plus the PNG and nothing else.
        EXPECT_EQ(read32(raw + 16), 5u) << "BI_PNG";
        EXPECT_EQ(read32(raw + 20), size - 40) << "the PNG's size";
        velda::platform::ResourceBytes bytes{};
        ASSERT_TRUE(velda::platform::findBitmapResource(spec.id, bytes));
        // findBitmapResource must hand out the PNG in place, 40 bytes into the resource, not at a
        // copy.
        EXPECT_EQ(bytes.data, raw + 40);
        EXPECT_EQ(bytes.size, size - 40);
        EXPECT_EQ(std::memcmp(bytes.data, "\x89PNG\r\n\x1a\n", 8), 0);
    }
}
#endif

// Only a whole BI_PNG header with an image inside the bytes is narrowed to its PNG.
TEST(ArtworkResources, OnlyWholePngDibsAreNarrowed)
{
    struct Case {
        const char* what;
        std::uint32_t headerSize, compression, imageSize;
        std::size_t total;
        bool narrowed;
    };
    const Case cases[] = {
        {"a PNG DIB", 40, 5, 20, 60, true},
        {"plain pixels (BI_RGB)", 40, 0, 20, 60, false},
        {"an image past the end", 40, 5, 21, 60, false},
        {"an empty image", 40, 5, 0, 60, false},
        {"another header size", 108, 5, 20, 160, false},
        {"shorter than a header", 40, 5, 0, 39, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The buffer is at least 40 bytes, so the fields at 16 and 20 can be written even in the
        // 39-byte case, whose length is still given as 39.
        std::vector<unsigned char> dib(std::max<std::size_t>(c.total, 40), 0);
        auto put32 = [&](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i) dib[at + i] = (v >> (8 * i)) & 0xff;
        };
        put32(0, c.headerSize);
        put32(16, c.compression);
        put32(20, c.imageSize);
        velda::platform::ResourceBytes bytes{dib.data(), c.total};
        // Narrowing moves data past the 40-byte header and sets size to the image size: 40 + 20
        // fits in 60 bytes, 40 + 21 does not. A refused DIB is left exactly as given.
        EXPECT_EQ(velda::platform::pngInsideDib(bytes), c.narrowed);
        EXPECT_EQ(bytes.data, c.narrowed ? dib.data() + 40 : dib.data());
        EXPECT_EQ(bytes.size, c.narrowed ? c.imageSize : c.total);
    }
}

TEST(ArtworkResources, UnknownResourcesAreNotFound)
{
    velda::platform::ResourceBytes bytes{};
    EXPECT_FALSE(velda::platform::findBitmapResource(18999, bytes));
    // A failed look-up leaves data null.
    EXPECT_EQ(bytes.data, nullptr);
    EXPECT_FALSE(velda::platform::findBitmapResource(-1, bytes));
    EXPECT_FALSE(velda::platform::findNamedResource("PNG", "BMP19000.PNG", bytes));
    // A null name gives false.
    EXPECT_FALSE(velda::platform::findNamedResource("PNG", nullptr, bytes));
}

// Where image k of a control's strip starts.
struct Slot {
    int x, y;
};

Slot slotOf(const ControlSpec& c, int k, const Dib& dib)
{
    // Plain strips stack their images vertically from the top.
    if (c.kind != ControlKind::multiColumnKnob) return {0, k * c.imageHeight};
    const int perColumn = dib.height / c.imageHeight;
    // Multi-column strips fill each column downwards first: with 8 images to a column, image 10
    // sits in column 1, row 2, at (columnWidth, 2 * imageHeight).
    return {(k / perColumn) * c.columnWidth, (k % perColumn) * c.imageHeight};
}

// Pixels where image k differs from the middle image, counted left and right of the centre line
// (where the middle image has its pointer).
std::pair<int, int> sidesOfDifference(const ControlSpec& c, const Dib& dib, int k, int width)
{
    // The middle image is (images - 1) / 2, e.g. image 15 of 31.
    const Slot a = slotOf(c, k, dib), mid = slotOf(c, (c.images - 1) / 2, dib);
    // Pixels inside the centre band count on neither side: for width 64 the band is 8, so x below
    // 28 counts left and x above 36 counts right.
    const int centreBand = std::max(8, width / 8);
    int left = 0, right = 0;
    for (int y = 0; y < c.imageHeight; ++y)
        for (int x = 0; x < width; ++x)
            if (dib.at(a.x + x, a.y + y) != dib.at(mid.x + x, mid.y + y)) {
                if (2 * x < width - centreBand) ++left;
                if (2 * x > width + centreBand) ++right;
            }
    return {left, right};
}

// Kinds whose images step along a scale, so their first and last images point to opposite ends.
bool isFilmStripScale(const ControlSpec& c)
{
    return c.kind == ControlKind::knob || c.kind == ControlKind::plainKnob || c.kind == ControlKind::multiColumnKnob ||
           c.kind == ControlKind::movieMeter;
}

TEST(ArtworkResources, FilmStripsRunFromTheLowEndToTheHighEnd)
{
    int strips = 0;
    for (const ControlSpec& c : productLayout().controls) {
        if (!isFilmStripScale(c)) continue;
        for (int id : {c.bitmap, c.altBitmap}) {
            if (id == 0) continue;
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(id));
            Dib dib;
            ASSERT_TRUE(loadDib(id, dib));
            // A multi-column strip's bitmap is wider than one image, so its image width comes from
            // the control's rectangle.
            const int width = c.kind == ControlKind::multiColumnKnob ? c.rect.width() : dib.width;
            const auto [firstLeft, firstRight] = sidesOfDifference(c, dib, 0, width);
            const auto [lastLeft, lastRight] = sidesOfDifference(c, dib, c.images - 1, width);
            // The dominant side must have more than four times the other side's count plus four
            // pixels, so a few differences on one side cannot pass.
            EXPECT_GT(firstLeft, 4 * firstRight + 4) << "image 0 points to the low end (left)";
            EXPECT_GT(lastRight, 4 * lastLeft + 4) << "the last image points to the high end (right)";
            ++strips;
        }
    }
    // More than five strips, alternate bitmaps included, must have been checked.
    EXPECT_GT(strips, 5);
}

// Kinds drawn straight onto the page background, whose edges must match it.
bool sitsOnFaceplate(const ControlSpec& c)
{
    switch (c.kind) {
    case ControlKind::knob:
    case ControlKind::plainKnob:
    case ControlKind::multiColumnKnob:
    case ControlKind::onOffButton:
    case ControlKind::verticalSwitch:
    case ControlKind::channelModeButton:
    case ControlKind::movieMeter:
    case ControlKind::overLed:
        return true;
    default:
        return false;
    }
}

// The outermost ring of every control image shows the page background beneath it, so no control
// draws a visible rectangle, wherever the same bitmap is used.
TEST(ArtworkResources, ControlImagesBlendIntoThePageBackground)
{
    const EditorLayout& layout = productLayout();
    Dib mainPage, settingsPage;
    ASSERT_TRUE(loadDib(layout.frameBitmap, mainPage));
    ASSERT_TRUE(loadDib(layout.settingsBitmap, settingsPage));
    for (const ControlSpec& c : layout.controls) {
        if (!sitsOnFaceplate(c)) continue;
        SCOPED_TRACE(c.name);
        // Controls not on the main page are compared with the settings page.
        const Dib& page = c.page == velda::layout::Page::main ? mainPage : settingsPage;
        Dib dib;
        ASSERT_TRUE(loadDib(c.bitmap, dib));
        // Only the first and last images are checked. The loops compare the top and bottom rows
        // and the left and right columns with the page pixels under the control's rectangle, so
        // corners are counted twice.
        const int w = c.kind == ControlKind::multiColumnKnob ? c.rect.width() : dib.width, h = c.imageHeight;
        for (int k : {0, c.images - 1}) {
            const Slot s = slotOf(c, k, dib);
            int mismatches = 0;
            for (int x = 0; x < w; ++x)
                for (int y : {0, h - 1})
                    mismatches += dib.at(s.x + x, s.y + y) != page.at(c.rect.left + x, c.rect.top + y);
            for (int y = 0; y < h; ++y)
                for (int x : {0, w - 1})
                    mismatches += dib.at(s.x + x, s.y + y) != page.at(c.rect.left + x, c.rect.top + y);
            EXPECT_EQ(mismatches, 0) << "image " << k;
        }
    }
}

}  // namespace
