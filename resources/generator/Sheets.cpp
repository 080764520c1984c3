/*
 * Builds two diagnostic images from the generated artwork. The contact sheet shows every bitmap,
 * or sampled frames of strips, with captions. The page preview puts together the frame, the
 * controls at their default values and the preset panel as the editor would. Strips are vertical
 * stacks of equal frames cut out by frameOf, and the helpers repeat how each control kind picks a
 * frame from its value.
 */
#include "resources/generator/Sheets.h"

#include "presets/PresetPanelLayout.h"
#include "resources/generator/Meters.h"
#include "resources/generator/Text.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace velda::artwork {
namespace {

using layout::ControlKind;
using layout::ControlSpec;

// Example: a strip 300 tall with 10 images gives frame 3 as the rows from 90 to 120.
Image frameOf(const Image& strip, int images, int k)
{
    const int h = strip.height() / images;
    return strip.crop({0, k * h, strip.width(), (k + 1) * h});
}

// Sample images shown per strip: all of short strips, five of long ones.
std::vector<int> samples(int images)
{
    std::vector<int> out;
    if (images <= 20) {
        for (int k = 0; k < images; ++k) out.push_back(k);
    } else {
        // Evenly spaced, always including the first and last; e.g. 101 images give 0, 25, 50, 75
        // and 100.
        for (int i = 0; i < 5; ++i) out.push_back((images - 1) * i / 4);
    }
    return out;
}

// One captioned group on the contact sheet, with all its frames drawn at one scale factor.
struct Tile {
    std::string title;
    std::vector<Image> frames;
    double scale;
};

// The glyphs of a read-out showing v in decibels (the meter class's sign and two decimals).
std::vector<int> decibelGlyphs(double v)
{
    // Rounds to hundredths before choosing the sign glyph and digits. Example: -3.456 gives {13,
    // 3, 10, 4, 6, 15}, and 12.34 gives {12, 1, 2, 10, 3, 15}, keeping one decimal digit once the
    // magnitude reaches 10.
    const double m = std::round(v * 100) / 100;
    const double a = std::fabs(m);
    std::vector<int> g(6, 17);
    g[0] = m > 0.01 ? 12 : m < -0.01 ? 13 : 17;
    if (a >= 10) {
        g[1] = int(a / 10) % 10;
        g[2] = int(a) % 10;
        g[3] = 10;
        g[4] = int(std::fabs((v - std::trunc(m)) * 10)) % 10;
    } else {
        g[1] = int(a) % 10;
        g[2] = 10;
        g[3] = int(a * 10) % 10;
        g[4] = int(std::round(a * 100)) % 10;
    }
    g[5] = 15;
    return g;
}

// The image a switch shows at its default value, as its class picks it.
int switchImage(const ControlSpec& c)
{
    // Example: a channel-mode button at 0.6 shows image 2. A 3-position switch at 1 shows min(2,
    // 3) = 2, and a 5-image switch at 0.3 shows int(1.2 + 0.5) = 1.
    const float v = c.defaultValue;
    switch (c.kind) {
    case ControlKind::onOffButton:
        return v >= 0.5f ? 1 : 0;
    case ControlKind::channelModeButton:
        return v >= 0.75f ? 3 : v >= 0.5f ? 2 : v >= 0.25f ? 1 : 0;
    case ControlKind::verticalSwitch:
        if (c.positions == 3) return std::min(2, int(c.positions * v));
        return int(v * (c.images - 1) + 0.5f);
    default:
        return 0;
    }
}

}  // namespace

Image contactSheet(const layout::EditorLayout& layout, const Artwork& art, const Theme& theme)
{
    std::vector<Tile> tiles;
    for (const auto& b : art.bitmaps) {
        Tile t;
        t.title = b.spec.name ? b.spec.name : std::to_string(b.spec.id);
        t.title += "  " + std::to_string(b.spec.width) + " x " + std::to_string(b.spec.height);
        if (b.spec.images > 1) t.title += ", " + std::to_string(b.spec.images) + " images";
        // Strips wider than 452 are shown whole at 0.35 rather than as sampled frames.
        const bool columns = b.spec.width > 4 * 113;
        if (b.spec.images == 1 || columns) {
            t.frames.push_back(b.image);
        } else {
            for (int k : samples(b.spec.images)) t.frames.push_back(frameOf(b.image, b.spec.images, k));
        }
        const int h = t.frames.front().height();
        // Example: frames 400 tall are halved and frames 16 tall are doubled.
        t.scale = h > 300 ? 0.5 : (h < 20 ? 2.0 : 1.0);
        if (columns) t.scale = 0.35;
        tiles.push_back(std::move(t));
    }
    const int width = 1000, margin = 12;
    // Flow layout: first pass measures, second draws.
    int x = margin, y = 40, rowHeight = 0;
    std::vector<std::pair<int, int>> at;
    for (const Tile& t : tiles) {
        int w = 0, h = 0;
        for (const Image& f : t.frames) {
            // Tile width is the sum of the scaled frame widths plus 4 each, at least 150; 14 is
            // added to the height for the caption.
            w += int(std::ceil(f.width() * t.scale)) + 4;
            h = std::max(h, int(std::ceil(f.height() * t.scale)));
        }
        w = std::max(w, 150);
        h += 14;
        if (x + w > width - margin) {
            x = margin;
            y += rowHeight + 10;
            rowHeight = 0;
        }
        at.emplace_back(x, y);
        x += w + 12;
        rowHeight = std::max(rowHeight, h);
    }
    // The sheet's height is only known after the last row has been measured.
    Image sheet(width, y + rowHeight + margin);
    {
        // Scoped so the context is destroyed, and the surface flushed, before later drawing opens
        // its own context.
        Pen cr(sheet);
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_paint(cr);
        setFace(cr, Face::sansBold, 14);
        setColour(cr, mix(theme.accent, {0, 0, 0}, 0.3));
        drawText(cr, (std::string(layout.product) + " - editor bitmaps").c_str(), margin, 24, Align::left);
    }
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const Tile& t = tiles[i];
        {
            Pen cr(sheet);
            setFace(cr, Face::sansBold, 9);
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
            drawText(cr, t.title.c_str(), at[i].first, at[i].second + 9, Align::left);
        }
        double fx = at[i].first;
        for (const Image& f : t.frames) {
            // Frames start 13 below the tile top, under the caption drawn at +9.
            sheet.drawScaled(f, fx, at[i].second + 13, t.scale);
            fx += std::ceil(f.width() * t.scale) + 4;
        }
    }
    return sheet;
}

Image pagePreview(const layout::EditorLayout& layout, const Artwork& art, layout::Page page)
{
    Image out(layout.frameWidth, layout.frameHeight);
    out.draw(*art.find(layout.frameBitmap), 0, 0);
    if (page == layout::Page::settings) {
        const Image* settings = art.find(layout.settingsBitmap);
        // The settings page's region of the settings bitmap is pasted over the frame at the
        // origin.
        out.draw(settings->crop(layout.settingsPage), 0, 0);
    }
    for (const ControlSpec& c : layout.controls) {
        if (c.page != page || c.bitmap == 0) continue;
        const Image* strip = art.find(c.bitmap);
        if (!strip) continue;
        switch (c.kind) {
        case ControlKind::knob:
        case ControlKind::plainKnob:
            out.draw(frameOf(*strip, c.images, knobImage(c.images, c.defaultValue)), c.rect.left, c.rect.top);
            break;
        case ControlKind::multiColumnKnob: {
            // Frames fill each column top to bottom. Example: a strip 400 tall with imageHeight 40
            // holds 10 per column, so frame 23 is column 2 at y 120.
            const int k = knobImage(c.images, c.defaultValue), perColumn = strip->height() / c.imageHeight;
            const int sx = (k / perColumn) * c.columnWidth, sy = (k % perColumn) * c.imageHeight;
            out.draw(strip->crop({sx, sy, sx + c.rect.width(), sy + c.imageHeight}), c.rect.left, c.rect.top);
            break;
        }
        case ControlKind::onOffButton:
        case ControlKind::channelModeButton:
        case ControlKind::verticalSwitch:
        case ControlKind::overLed:
            out.draw(frameOf(*strip, c.images, switchImage(c)), c.rect.left, c.rect.top);
            break;
        case ControlKind::movieMeter: {
            // The frame for a silent level: deflection 0.018, so 101 images give int(100 x 0.018 +
            // 0.5) = 2.
            const int k = int((c.images - 1) * movieMeterDeflection(0.0, false) + 0.5);
            out.draw(frameOf(*strip, c.images, k), c.rect.left, c.rect.top);
            break;
        }
        case ControlKind::counter: {
            const auto glyphs = decibelGlyphs(c.defaultValue);
            // Six glyph frames placed 9 pixels apart.
            for (int i = 0; i < 6; ++i) out.draw(frameOf(*strip, c.images, glyphs[i]), c.rect.left + 9 * i, c.rect.top);
            break;
        }
        case ControlKind::needleMeter: {
            out.draw(*strip, c.rect.left, c.rect.top);
            {
                Pen cr(out);
                // With y up, the angle goes from 150 degrees at level 0 down to 30 at 1.44, the
                // same rule as needlePosition; the line runs from innerRadius to outerRadius.
                const double a =
                    5 * std::numbers::pi / 6 - std::pow(c.defaultValue / 1.44, 1.2) * 2 * std::numbers::pi / 3;
                // The half-pixel offset centres the pivot on its pixel.
                const double px = c.pivot.x + 0.5, py = c.pivot.y + 0.5;
                cairo_set_line_width(cr, 2);
                cairo_set_source_rgb(cr, 100 / 255.0, 100 / 255.0, 105 / 255.0);
                cairo_move_to(cr, px + c.innerRadius * std::cos(a), py - c.innerRadius * std::sin(a));
                cairo_line_to(cr, px + c.outerRadius * std::cos(a), py - c.outerRadius * std::sin(a));
                cairo_stroke(cr);
            }
            // The overlay goes on after the needle so its cover plate hides the needle's foot, and
            // the lamp shows the last of its 3 frames.
            if (const Image* overlay = art.findNamed(c.overlayName)) out.draw(*overlay, c.overlayAt.x, c.overlayAt.y);
            if (const Image* lamp = art.find(c.indicatorBitmap))
                out.draw(frameOf(*lamp, 3, 2), c.indicatorAt.x, c.indicatorAt.y);
            break;
        }
        default:
            break;
        }
    }
    // Preset panel controls appear on every page, each at frame 0 in its panel rectangle.
    for (const auto& c : layout::presetPanelControls()) {
        if (c.bitmap == 0) continue;
        const layout::Rect r = layout::panelControlRect(c, layout.panel);
        out.draw(frameOf(*art.find(c.bitmap), c.images, 0), r.left, r.top);
    }
    return out;
}

}  // namespace velda::artwork
