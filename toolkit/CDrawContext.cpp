/*
 * Rasterises rectangles, ellipses, lines, text and bitmaps in software into an RGBA buffer with a
 * row stride. Callers pass logical coordinates; each primitive adds the current offset and
 * multiplies by the scale to reach buffer pixels, while the clip rectangle is kept in buffer
 * pixels. Every pixel write, except direct copies of opaque bitmap pixels, goes through
 * blendPixel, which clips and applies the global alpha. Anti-aliased shapes and lines are
 * supersampled on a 4x4 grid, and a bitmap whose pixel set does not match the context's scale is
 * resampled.
 */
#include "toolkit/CDrawContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "toolkit/CBitmap.h"
#include "toolkit/FontFace.h"

namespace velda::gui {

namespace {
// Rounds half up: 2.5 gives 3 and -0.5 gives 0.
int32_t toPixel(double v) { return int32_t(std::floor(v + 0.5)); }
constexpr int kSubSamples = 4;  // per axis, for anti-aliased shapes
}  // namespace

// The buffer must hold height rows of stride bytes, each row at least width * 4 bytes; a scale of
// 0 or less becomes 1.
CDrawContext::CDrawContext(uint8_t* pixels, int32_t width, int32_t height, int32_t stride, double scale)
    : pixels(pixels),
      bufferWidth(width),
      bufferHeight(height),
      stride(stride),
      scale(scale > 0 ? scale : 1.0),
      font(kNormalFont),
      fontSize(kNormalFont->getSize()),
      fontStyle(kNormalFont->getStyle())
{
    resetClipRect();
}

void CDrawContext::resetClipRect() { clip = CRect(0, 0, bufferWidth, bufferHeight); }

void CDrawContext::setClipRect(const CRect& r)
{
    // Converts logical to buffer pixels: with offset (10, 0) and scale 2, a left edge of 5 becomes
    // 30. The result is then bounded by the buffer.
    CRect c(toPixel((r.left + offset.x) * scale), toPixel((r.top + offset.y) * scale),
            toPixel((r.right + offset.x) * scale), toPixel((r.bottom + offset.y) * scale));
    c.bound(CRect(0, 0, bufferWidth, bufferHeight));
    clip = c;
}

CRect CDrawContext::getClipRect() const
{
    // Inverse of setClipRect, so after rounding it may differ slightly from the rect that was set.
    CRect r(clip.left / scale, clip.top / scale, clip.right / scale, clip.bottom / scale);
    r.offset(-offset.x, -offset.y);
    return r;
}

void CDrawContext::setFont(CFontRef f, double size, int32_t style)
{
    // A null font, a size of 0 or less, or a negative style each falls back to the font's own
    // value.
    font = f ? f : kNormalFont;
    fontSize = size > 0 ? size : font->getSize();
    fontStyle = style >= 0 ? style : font->getStyle();
}

uint32_t CDrawContext::getPixel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= bufferWidth || y >= bufferHeight) return 0;
    const uint8_t* p = pixels + size_t(y) * stride + size_t(x) * 4;
    // Packs R into the low byte and A into the high byte; points outside the buffer read as 0.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void CDrawContext::setGlobalAlpha(float a)
{
    globalAlpha = a;
    // Clamped to 0..1 and also kept on a 0..255 scale for blendPixel: 0.5 gives 128.
    globalAlpha255 = uint32_t(std::lround(std::fmin(std::fmax(a, 0.0f), 1.0f) * 255.0f));
}

void CDrawContext::blendPixel(int32_t x, int32_t y, const CColor& c, uint32_t coverage256)
{
    // Clipping for every primitive happens here, so callers may pass pixels outside the buffer.
    if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) return;
    // coverage256 runs from 0 to 256, where 256 means fully covered: alpha 255 at coverage 128
    // gives (32640 + 128) >> 8 = 128.
    uint32_t a = (c.alpha * coverage256 + 128) >> 8;
    if (globalAlpha255 != 255) a = (a * globalAlpha255 + 127) / 255;
    if (a == 0) return;
    uint8_t* p = pixels + size_t(y) * stride + size_t(x) * 4;
    // Fully opaque paint overwrites the pixel outright.
    if (a == 255) {
        p[0] = c.red;
        p[1] = c.green;
        p[2] = c.blue;
        p[3] = 255;
        return;
    }
    const uint32_t inv = 255 - a;
    // Straight-alpha source-over: each channel mixes a parts of the source with 255 - a parts of
    // the destination, and the new alpha is a plus the destination's remaining share.
    p[0] = uint8_t((c.red * a + p[0] * inv + 127) / 255);
    p[1] = uint8_t((c.green * a + p[1] * inv + 127) / 255);
    p[2] = uint8_t((c.blue * a + p[2] * inv + 127) / 255);
    p[3] = uint8_t(a + (p[3] * inv + 127) / 255);
}

void CDrawContext::fillPixelRect(int32_t l, int32_t t, int32_t r, int32_t b, const CColor& c)
{
    // Works in buffer pixels with the right and bottom edges exclusive; nothing is drawn when r <=
    // l or b <= t.
    for (int32_t y = t; y < b; ++y)
        for (int32_t x = l; x < r; ++x) blendPixel(x, y, c, 256);
}

void CDrawContext::drawPoint(const CPoint& p, const CColor& color)
{
    // Fills the whole buffer block of one logical pixel, which at scale 2 is 2x2 pixels.
    const double x = std::floor(p.x + offset.x), y = std::floor(p.y + offset.y);
    fillPixelRect(toPixel(x * scale), toPixel(y * scale), toPixel((x + 1) * scale), toPixel((y + 1) * scale), color);
}

void CDrawContext::drawRect(const CRect& r, int32_t style)
{
    const int32_t l = toPixel((r.left + offset.x) * scale), t = toPixel((r.top + offset.y) * scale);
    const int32_t rr = toPixel((r.right + offset.x) * scale), b = toPixel((r.bottom + offset.y) * scale);
    // Nothing is drawn when rounding leaves no width or height.
    if (rr <= l || b <= t) return;
    if (style == kDrawFilled || style == kDrawFilledAndStroked) fillPixelRect(l, t, rr, b, fillColor);
    if (style == kDrawStroked || style == kDrawFilledAndStroked) {
        // The frame lies inside the rect and is at least one buffer pixel thick; lineWidth 1 at
        // scale 1.5 gives 2.
        const int32_t w = std::max(1, toPixel(lineWidth * scale));
        fillPixelRect(l, t, rr, std::min(b, t + w), frameColor);
        fillPixelRect(l, std::max(t, b - w), rr, b, frameColor);
        // The side bands leave out the top and bottom bands, so corner pixels are not blended
        // twice.
        fillPixelRect(l, t + w, std::min(rr, l + w), b - w, frameColor);
        fillPixelRect(std::max(l, rr - w), t + w, rr, b - w, frameColor);
    }
}

void CDrawContext::drawEllipse(const CRect& r, int32_t style)
{
    const double cx = ((r.left + r.right) * 0.5 + offset.x) * scale, cy = ((r.top + r.bottom) * 0.5 + offset.y) * scale;
    const double rx = r.width() * 0.5 * scale, ry = r.height() * 0.5 * scale;
    if (rx <= 0 || ry <= 0) return;
    // The ring is the area inside the ellipse but outside an ellipse shrunk by the line width,
    // which is at least one logical pixel.
    const double w = std::max(1.0, lineWidth) * scale;
    const int samples = drawMode == kAntialias ? kSubSamples : 1;
    auto inside = [](double dx, double dy, double ex, double ey) {
        return ex > 0 && ey > 0 && (dx * dx) / (ex * ex) + (dy * dy) / (ey * ey) <= 1.0;
    };
    const int32_t x0 = int32_t(std::floor(cx - rx)), x1 = int32_t(std::ceil(cx + rx));
    const int32_t y0 = int32_t(std::floor(cy - ry)), y1 = int32_t(std::ceil(cy + ry));
    // The fill is drawn first, then the frame over it.
    for (int pass = 0; pass < 2; ++pass) {
        const bool fill = pass == 0;
        if (fill && style == kDrawStroked) continue;
        if (!fill && style == kDrawFilled) continue;
        const CColor& color = fill ? fillColor : frameColor;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                int hits = 0;
                for (int sy = 0; sy < samples; ++sy)
                    for (int sx = 0; sx < samples; ++sx) {
                        const double dx = x + (sx + 0.5) / samples - cx, dy = y + (sy + 0.5) / samples - cy;
                        const bool in = inside(dx, dy, rx, ry);
                        hits += fill ? in : (in && !inside(dx, dy, rx - w, ry - w));
                    }
                // With 4x4 samples each hit adds 16 of 256, so 8 hits give half coverage; aliased
                // mode takes one sample at the pixel centre.
                if (hits) blendPixel(x, y, color, uint32_t(hits * 256 / (samples * samples)));
            }
    }
}

void CDrawContext::lineTo(const CPoint& p)
{
    // The pen stays in logical coordinates; only the stroked segment gets the offset.
    strokeSegment(penPosition + offset, p + offset);
    penPosition = p;
}

void CDrawContext::drawLine(const CPoint& from, const CPoint& to)
{
    strokeSegment(from + offset, to + offset);
    penPosition = to;
}

// Pixel (x, y) covers [x, x + 1) x [y, y + 1). Thin aliased lines step through logical pixels, each
// filled at the buffer's density; all others are stroked in buffer pixels at the scaled width.
void CDrawContext::strokeSegment(const CPoint& logicalA, const CPoint& logicalB)
{
    if (drawMode != kAntialias && lineWidth <= 1.0) {
        const CPoint& a = logicalA;
        const CPoint& b = logicalB;
        // Bresenham's algorithm over logical pixels, with both end pixels included.
        int32_t x = int32_t(std::floor(a.x)), y = int32_t(std::floor(a.y));
        const int32_t xe = int32_t(std::floor(b.x)), ye = int32_t(std::floor(b.y));
        const int32_t dx = std::abs(xe - x), dy = -std::abs(ye - y);
        const int32_t sx = x < xe ? 1 : -1, sy = y < ye ? 1 : -1;
        int32_t err = dx + dy;
        for (;;) {
            // At scale 1, logical and buffer pixels coincide, so a single pixel is blended; at
            // other scales the logical pixel's whole block is filled.
            if (scale == 1.0)
                blendPixel(x, y, frameColor, 256);
            else
                fillPixelRect(toPixel(x * scale), toPixel(y * scale), toPixel((x + 1) * scale),
                              toPixel((y + 1) * scale), frameColor);
            if (x == xe && y == ye) break;
            const int32_t e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
        return;
    }
    const CPoint a(logicalA.x * scale, logicalA.y * scale), b(logicalB.x * scale, logicalB.y * scale);
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // A zero-length segment draws nothing on this path, while the aliased path draws one pixel.
    if (length <= 0.0) return;
    // Half the stroke width in buffer pixels, never under 0.5, so the line is at least one pixel
    // wide.
    const double half = std::max(lineWidth * scale, 1.0) * 0.5;
    const double ux = dx / length, uy = dy / length;
    const int samples = drawMode == kAntialias ? kSubSamples : 1;
    // The bounding box is widened by one pixel and limited to the clip below, so only pixels the
    // stroke can touch are sampled.
    const int32_t x0 = int32_t(std::floor(std::min(a.x, b.x) - half)) - 1;
    const int32_t x1 = int32_t(std::ceil(std::max(a.x, b.x) + half)) + 1;
    const int32_t y0 = int32_t(std::floor(std::min(a.y, b.y) - half)) - 1;
    const int32_t y1 = int32_t(std::ceil(std::max(a.y, b.y) + half)) + 1;
    for (int32_t y = std::max(y0, int32_t(clip.top)); y < std::min(y1, int32_t(clip.bottom)); ++y)
        for (int32_t x = std::max(x0, int32_t(clip.left)); x < std::min(x1, int32_t(clip.right)); ++x) {
            int hits = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const double qx = x + (sx + 0.5) / samples - a.x, qy = y + (sy + 0.5) / samples - a.y;
                    const double along = qx * ux + qy * uy;
                    const double across = qx * uy - qy * ux;
                    // A sample hits when its projection falls within the segment and its distance
                    // across is at most half the width, which gives square ends.
                    hits += along >= 0.0 && along <= length && std::fabs(across) <= half;
                }
            if (hits) blendPixel(x, y, frameColor, uint32_t(hits * 256 / (samples * samples)));
        }
}

CCoord CDrawContext::getStringWidth(const char* text)
{
    if (!text) return 0;
    // Returns the width in logical pixels at the unscaled size; advance receives each byte and the
    // byte after it, which is the terminator for the last one.
    const FontFace& face = FontFace::get((fontStyle & kBoldFace) != 0);
    const double em = face.scaleForSize(fontSize);
    double width = 0;
    for (const unsigned char* c = (const unsigned char*)text; *c; ++c) width += face.advance(c[0], c[1], em);
    return width;
}

// Text is laid out in buffer pixels with the font at the scaled size, so it stays sharp; the
// baseline snaps to a buffer row.
void CDrawContext::drawString(const char* text, const CRect& r, int32_t align, bool antialias)
{
    if (!text || !*text) return;
    const FontFace& face = FontFace::get((fontStyle & kBoldFace) != 0);
    const double em = face.scaleForSize(fontSize * scale);
    double textWidth = 0;
    for (const unsigned char* c = (const unsigned char*)text; *c; ++c) textWidth += face.advance(c[0], c[1], em);
    // kCenterText example at scale 1: a 100-wide rect and 60-wide text start 20 in. Any other
    // align value draws the text left-aligned.
    double x = r.left * scale;
    if (align == kCenterText)
        x = r.left * scale + (r.width() * scale - textWidth) * 0.5;
    else if (align == kRightText)
        x = r.right * scale - textWidth;
    const double textHeight = face.ascent(em) + face.descent(em);
    const double offsetY = offset.y * scale, wholeOffsetY = std::floor(offsetY);
    // Centres the ascent-plus-descent box vertically and rounds the baseline. The fractional part
    // of the scaled y offset is added here and the whole part at the call, so the baseline lands
    // on a buffer row.
    const double baseline = std::floor(r.top * scale + (r.height() * scale - textHeight) * 0.5 + face.ascent(em) + 0.5 +
                                       (offsetY - wholeOffsetY));
    // Text is clipped to its rect as well as to the current clip, and the clip is restored
    // afterwards.
    const CRect savedClip = clip;
    CRect bounded(toPixel((r.left + offset.x) * scale), toPixel((r.top + offset.y) * scale),
                  toPixel((r.right + offset.x) * scale), toPixel((r.bottom + offset.y) * scale));
    clip.bound(bounded);
    drawText(text, x + offset.x * scale, baseline + wholeOffsetY, antialias);
    clip = savedClip;
}

void CDrawContext::drawString(const char* text, const CPoint& p, bool antialias)
{
    // The point is the left end of the baseline, which is rounded to a buffer row.
    if (text) drawText(text, (p.x + offset.x) * scale, std::floor((p.y + offset.y) * scale + 0.5), antialias);
}

// x and baseline in buffer pixels.
void CDrawContext::drawText(const char* text, double x, double baseline, bool antialias)
{
    const FontFace& face = FontFace::get((fontStyle & kBoldFace) != 0);
    const double em = face.scaleForSize(fontSize * scale);
    // The underline's thickness and its gap below the baseline are both round(scale) buffer
    // pixels, at least one.
    const int32_t underline = std::max(1, toPixel(scale));
    const int32_t base = int32_t(baseline);
    GlyphImage glyph;
    for (const unsigned char* c = (const unsigned char*)text; *c; ++c) {
        const double penFloor = std::floor(x);
        // Each glyph is rendered for the pen's fractional position and placed at its whole pixel,
        // which keeps subpixel spacing.
        face.render(c[0], em, x - penFloor, glyph);
        const int32_t gx = int32_t(penFloor) + glyph.left, gy = base + glyph.top;
        for (int32_t j = 0; j < glyph.height; ++j)
            for (int32_t i = 0; i < glyph.width; ++i) {
                uint32_t cover = glyph.coverage[size_t(j) * glyph.width + i];
                // Aliased text thresholds coverage at 128.
                if (!antialias) cover = cover >= 128 ? 255 : 0;
                // Maps 0..255 coverage onto blendPixel's 0..256: 255 becomes 256 and 127 stays
                // 127.
                if (cover) blendPixel(gx + i, gy + j, fontColor, cover + (cover >> 7));
            }
        if (fontStyle & kUnderlineFace) {
            const double next = x + face.advance(c[0], c[1], em);
            fillPixelRect(int32_t(penFloor), base + underline, int32_t(std::floor(next)), base + 2 * underline,
                          fontColor);
        }
        x += face.advance(c[0], c[1], em);
    }
}

void CDrawContext::drawBitmap(const CBitmap& bitmap, const CRect& dest, const CPoint& source, float alpha)
{
    if (!bitmap.isLoaded()) return;
    const CBitmap::Pixels set = bitmap.pixelsFor(scale);
    if (!set.data) return;
    const int32_t l = toPixel((dest.left + offset.x) * scale), t = toPixel((dest.top + offset.y) * scale);
    const int32_t r = toPixel((dest.right + offset.x) * scale), b = toPixel((dest.bottom + offset.y) * scale);
    // An alpha of 1 becomes 256, blendPixel's full coverage.
    const uint32_t a256 = uint32_t(std::lround(std::fmin(std::fmax(alpha, 0.0f), 1.0f) * 256.0f));
    // A set whose scale differs from the context's, such as a 1x set at scale 2 or a 2x set at
    // scale 1.5, is resampled.
    if (scale != double(set.scale)) {
        drawBitmapResampled(set, CRect(source.x, source.y, source.x + dest.width(), source.y + dest.height()), l, t, r,
                            b, (dest.left + offset.x) * scale, (dest.top + offset.y) * scale, a256);
        return;
    }
    // The source offset is converted to set pixels: with a 2x set, an offset of (0, 40) starts 80
    // rows down.
    const int32_t sx = toPixel(source.x * set.scale), sy = toPixel(source.y * set.scale);
    const int32_t bw = set.width, bh = set.height;
    // Rows and columns are limited to the destination, the clip and the set's extent, so no read
    // falls outside the set.
    const int32_t y0 = std::max({t, int32_t(clip.top), t - sy}), y1 = std::min({b, int32_t(clip.bottom), t - sy + bh});
    const int32_t x0 = std::max({l, int32_t(clip.left), l - sx}), x1 = std::min({r, int32_t(clip.right), l - sx + bw});
    const bool opaqueCopy = a256 == 256 && globalAlpha255 == 255;
    for (int32_t y = y0; y < y1; ++y) {
        uint8_t* row = pixels + size_t(y) * stride;
        for (int32_t x = x0; x < x1; ++x) {
            const uint8_t* s = set.data + (size_t(sy + y - t) * bw + size_t(sx + x - l)) * 4;
            // Opaque pixels drawn at full alpha are copied directly; all others are blended.
            if (opaqueCopy && s[3] == 255)
                std::memcpy(row + size_t(x) * 4, s, 4);
            else
                blendPixel(x, y, CColor{s[0], s[1], s[2], s[3]}, a256);
        }
    }
}

namespace {

// The source pixels under one buffer pixel along one axis and their weights: the pixel's footprint
// averaged where the source is denser (area filter), linear interpolation where it is coarser.
struct Taps {
    int32_t first = 0;
    int32_t count = 0;
    float weight[8] = {};
};

// Area filter example: centre 3.0 with halfWidth 1.0 spans source pixels 2 and 3 with a weight of
// 1 each. Bilinear example: centre 2.8 gives f 2.3, so pixels 2 and 3 are weighted 0.7 and 0.3.
Taps tapsAt(double centre, double halfWidth, int32_t lo, int32_t hi)
{
    Taps taps;
    // An empty source range yields no taps.
    if (hi <= lo) return taps;
    auto clampIndex = [&](int32_t i) { return std::min(std::max(i, lo), hi - 1); };
    if (halfWidth >= 0.5) {
        const double from = centre - halfWidth, to = centre + halfWidth;
        const int32_t first = int32_t(std::floor(from));
        // At most 8 taps are taken; a wider footprint is cut off.
        const int32_t last = std::min(int32_t(std::ceil(to)) - 1, first + 7);
        taps.first = first;
        for (int32_t i = first; i <= last; ++i) {
            // The weight is the footprint's overlap with pixel i, so edge pixels get fractions.
            const double cover = std::min(to, double(i + 1)) - std::max(from, double(i));
            taps.weight[taps.count++] = float(std::max(cover, 0.0));
        }
    } else {
        const double f = centre - 0.5;
        const int32_t i = int32_t(std::floor(f));
        const double t = f - i;
        taps.first = i;
        taps.count = 2;
        taps.weight[0] = float(1.0 - t);
        taps.weight[1] = float(t);
    }
    // Clamp to the source area so that neighbouring film-strip images never bleed in.
    Taps clamped;
    // Taps outside lo..hi-1 add their weight to the nearest edge pixel; for example, taps -1 and 0
    // with lo 0 both land on pixel 0.
    clamped.first = clampIndex(taps.first);
    clamped.count = clampIndex(taps.first + taps.count - 1) - clamped.first + 1;
    for (int32_t k = 0; k < taps.count; ++k)
        clamped.weight[clampIndex(taps.first + k) - clamped.first] += taps.weight[k];
    return clamped;
}

}  // namespace

// l, t, r and b give the destination in buffer pixels, destLeft and destTop its unrounded corner,
// and sourceArea the logical part of the bitmap to show.
void CDrawContext::drawBitmapResampled(const CBitmap::Pixels& set, const CRect& sourceArea, int32_t l, int32_t t,
                                       int32_t r, int32_t b, double destLeft, double destTop, uint32_t alpha256)
{
    const double k = set.scale;
    // Converts the source area to set pixels and limits it to the set.
    const int32_t srcLeft = std::max(0, toPixel(sourceArea.left * k)),
                  srcTop = std::max(0, toPixel(sourceArea.top * k));
    const int32_t srcRight = std::min(set.width, toPixel(sourceArea.right * k));
    const int32_t srcBottom = std::min(set.height, toPixel(sourceArea.bottom * k));
    if (srcRight <= srcLeft || srcBottom <= srcTop) return;
    // Only where the source has pixels: a part beyond the bitmap's edge stays undrawn.
    r = std::min(r, toPixel(destLeft + (srcRight / k - sourceArea.left) * scale));
    b = std::min(b, toPixel(destTop + (srcBottom / k - sourceArea.top) * scale));
    const int32_t x0 = std::max(l, int32_t(clip.left)), x1 = std::min(r, int32_t(clip.right));
    const int32_t y0 = std::max(t, int32_t(clip.top)), y1 = std::min(b, int32_t(clip.bottom));
    if (x1 <= x0 || y1 <= y0) return;
    // Set pixels per buffer pixel: a 2x set at scale 1.5 gives 1.33 and uses the area filter,
    // while a 1x set at scale 2 gives 0.5 and uses bilinear taps.
    const double ratio = k / scale, halfWidth = 0.5 * ratio;
    // Column taps are computed once and reused for every row.
    std::vector<Taps> columns(size_t(x1 - x0));
    for (int32_t x = x0; x < x1; ++x)
        columns[size_t(x - x0)] =
            tapsAt(sourceArea.left * k + (x + 0.5 - destLeft) * ratio, halfWidth, srcLeft, srcRight);
    const bool opaqueCopy = alpha256 == 256 && globalAlpha255 == 255;
    for (int32_t y = y0; y < y1; ++y) {
        const Taps rows = tapsAt(sourceArea.top * k + (y + 0.5 - destTop) * ratio, halfWidth, srcTop, srcBottom);
        uint8_t* out = pixels + size_t(y) * stride;
        for (int32_t x = x0; x < x1; ++x) {
            const Taps& cols = columns[size_t(x - x0)];
            double red = 0, green = 0, blue = 0, cover = 0, total = 0;
            for (int32_t j = 0; j < rows.count; ++j) {
                const uint8_t* line = set.data + size_t(rows.first + j) * set.width * 4;
                for (int32_t i = 0; i < cols.count; ++i) {
                    const double w = double(rows.weight[j]) * cols.weight[i];
                    const uint8_t* p = line + size_t(cols.first + i) * 4;
                    // Colours are also weighted by alpha, so transparent neighbours add no colour
                    // at edges; the alpha is the alpha-weighted sum divided by the total weight.
                    const double wa = w * p[3];
                    red += wa * p[0];
                    green += wa * p[1];
                    blue += wa * p[2];
                    cover += wa;
                    total += w;
                }
            }
            // Fully transparent results are skipped.
            if (cover <= 0 || total <= 0) continue;
            const CColor c{uint8_t(std::lround(red / cover)), uint8_t(std::lround(green / cover)),
                           uint8_t(std::lround(blue / cover)), uint8_t(std::lround(std::min(255.0, cover / total)))};
            // Opaque results at full alpha are written directly; others go through blendPixel with
            // alpha256 as the coverage.
            if (opaqueCopy && c.alpha == 255) {
                uint8_t* d = out + size_t(x) * 4;
                d[0] = c.red;
                d[1] = c.green;
                d[2] = c.blue;
                d[3] = 255;
            } else {
                blendPixel(x, y, c, alpha256);
            }
        }
    }
}

}  // namespace velda::gui
