#pragma once
// Shorthands for the common rows of an editor's control table. Each fills the fields its kind of control
// uses; film-strip images are as tall as the control.
#include "controls/EditorLayoutTypes.h"

// The rows name only the fields they use; the others keep their defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
// clang-format off

namespace velda::layout {

// Two images, off then on.
constexpr ControlSpec button(const char* name, Rect r, int tag, int bitmap, float def, const char* engraving,
                             Point engravingAt = {})
{
    return {.name = name, .kind = ControlKind::onOffButton, .rect = r, .tag = tag, .bitmap = bitmap, .images = 2,
            .imageHeight = r.height(), .defaultValue = def, .engraving = engraving, .engravingAt = engravingAt};
}

// A large knob drawn from a single-column film strip.
constexpr ControlSpec knob(const char* name, Rect r, int tag, int bitmap, int images, float def, const char* engraving,
                           KnobScale scale)
{
    return {.name = name, .kind = ControlKind::knob, .rect = r, .tag = tag, .bitmap = bitmap, .images = images,
            .imageHeight = r.height(), .defaultValue = def, .engraving = engraving, .scale = scale};
}

// A settings-page knob with ticks only, showing its value in a display of its own.
constexpr ControlSpec smallKnob(const char* name, ControlKind kind, Rect r, int tag, int bitmap, int images, float def,
                                const char* engraving, Point engravingAt, DisplaySpec display)
{
    return {.name = name, .kind = kind, .page = Page::settings, .rect = r, .tag = tag, .bitmap = bitmap,
            .images = images, .imageHeight = r.height(), .defaultValue = def, .engraving = engraving,
            .engravingAt = engravingAt, .scale = KnobScale::ticksOnly, .display = display};
}

// clang-format on
}  // namespace velda::layout

#pragma GCC diagnostic pop
