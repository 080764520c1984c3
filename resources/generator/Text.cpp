/*
 * Loads four FreeType font files into cairo font faces once, then lets drawing code pick a face
 * and size and place text by its advance width. loadFonts must succeed before setFace, because
 * setFace reads the faces array it fills. setFace also turns off hinting and uses grey
 * antialiasing, so glyph shapes and widths follow the set size rather than a pixel grid. drawText
 * aligns text on its measured advance, and drawTextFitted squeezes text horizontally when it is
 * wider than its space.
 */
#include "resources/generator/Text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>

namespace velda::artwork {
namespace {

FT_Library library = nullptr;
// Indexed by the integer value of Face, in the same order as kFiles.
std::array<cairo_font_face_t*, 4> faces{};

// The narrow face is the bold face drawn condensed (see setFace).
const char* const kFiles[] = {
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf",
};

// Horizontal scale of the narrow face: size 10 draws glyphs 8.4 units wide and 10 tall.
constexpr double kNarrowWidth = 0.84;

}  // namespace

bool loadFonts()
{
    if (FT_Init_FreeType(&library) != 0) return false;
    // Each face is opened from the kFiles entry at the same index; the first failure stops loading
    // and returns false.
    for (std::size_t i = 0; i < faces.size(); ++i) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, kFiles[i], 0, &face) != 0) return false;
        faces[i] = cairo_ft_font_face_create_for_ft_face(face, 0);
    }
    return true;
}

void setFace(cairo_t* cr, Face face, double size)
{
    cairo_set_font_face(cr, faces[static_cast<int>(face)]);
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, face == Face::narrowBold ? size * kNarrowWidth : size, size);
    cairo_set_font_matrix(cr, &matrix);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

double textWidth(cairo_t* cr, const char* text)
{
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    // The advance, not the ink width, so trailing spaces count and successive strings butt
    // together.
    return e.x_advance;
}

void drawText(cairo_t* cr, const char* text, double x, double y, Align align)
{
    const double w = textWidth(cr, text);
    // For a width of 40 at x = 100: left starts at 100, centre at 80, right at 60.
    const double left = align == Align::left ? x : align == Align::centre ? x - w / 2 : x - w;
    cairo_move_to(cr, left, y);
    cairo_show_text(cr, text);
    // Clears the current point left by show_text so the next path does not continue from the end
    // of the text.
    cairo_new_path(cr);
}

void drawTextFitted(cairo_t* cr, const char* text, double x, double y, double maxWidth)
{
    const double w = textWidth(cr, text);
    if (w <= maxWidth) {
        drawText(cr, text, x, y);
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Only x is scaled, so a 120-wide string with maxWidth 90 draws at 0.75 width and full height;
    // the translate before it keeps x as the left edge.
    cairo_scale(cr, maxWidth / w, 1.0);
    drawText(cr, text, 0, 0);
    cairo_restore(cr);
}

}  // namespace velda::artwork
