/*
 * Adds closed shapes to the current Cairo path without stroking or filling. Each starts a new
 * sub-path, so no line joins it to earlier geometry.
 */
#include "resources/generator/Paths.h"

#include <numbers>

namespace velda::artwork {

void circlePath(cairo_t* cr, double x, double y, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * std::numbers::pi);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r)
{
    constexpr double kPi = std::numbers::pi;
    cairo_new_sub_path(cr);
    // Corners go clockwise from the top right, and cairo_arc joins each arc to the previous end
    // with a straight edge; r should not exceed half of w or h.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

}  // namespace velda::artwork
