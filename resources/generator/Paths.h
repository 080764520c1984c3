#pragma once
// Path shapes the artwork draws in several places.
#include <cairo.h>

namespace velda::artwork {

void circlePath(cairo_t* cr, double x, double y, double r);
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);

}  // namespace velda::artwork
