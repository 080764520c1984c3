/*
 * Describes the track processor's editor as constant data: its bitmap resources, each control's
 * kind, rectangle, tag, film strip and faceplate engraving, and the frame, page and panel
 * geometry. One accessor hands all of it out. Nothing here is created or drawn. The layout
 * builders shape the common rows, and a local helper fills the two needle meters. Controls are
 * listed in creation order, main page first. Each row named after a parameter carries that
 * parameter's index as its tag; for example, Drive is 6 and VU Integr is 23.
 */
#include "cindermote/EditorLayout.h"

#include <array>

#include "VeldaVersion.h"
#include "controls/EditorLayoutBuilders.h"

// Table rows name only the fields they use; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace velda::cindermote {
namespace {

using namespace layout;

// The tables keep their hand-made rows and columns.
// clang-format off
constexpr std::array<BitmapSpec, 21> kBitmaps{{
    {19100, nullptr, 450, 377, 1},   {19002, nullptr, 450, 360, 1},    {19005, nullptr, 41, 150, 3},
    {19006, nullptr, 38, 94, 2},     {19007, nullptr, 62, 2542, 41},   {19008, nullptr, 62, 2542, 41},
    {19009, nullptr, 114, 5586, 49}, {19011, nullptr, 62, 3038, 49},   {19013, nullptr, 62, 3038, 49},
    {19014, nullptr, 42, 98, 2},     {19016, nullptr, 40, 98, 2},      {19017, nullptr, 40, 98, 2},
    {19021, nullptr, 9, 306, 18},    {19022, nullptr, 62, 3038, 49},   {19024, nullptr, 62, 1550, 25},
    {19026, nullptr, 21, 63, 3},     {19028, nullptr, 145, 78, 1},     {19030, nullptr, 145, 78, 1},
      {0, "BMP19029.PNG", 146, 41, 1}, {0, "BMP19031.PNG", 146, 41, 1},  {19032, nullptr, 38, 1887, 51},
}};

// Both meters share the same band (y 34..86) and width (145), so only the left edge moves, and the
// engraving, indicator and pivot follow it at fixed offsets. For example, the right meter at left
// 256 gets its pivot at (328, 119), its indicator at (367, 109) and its engraving centred at x
// 278. Both meters carry tag 17.
constexpr ControlSpec needleMeter(const char* name, int left, int face, const char* overlay, const char* engraving) {
  return {.name = name, .kind = ControlKind::needleMeter, .rect = {left, 34, left + 145, 86}, .tag = 17,
          .bitmap = face, .defaultValue = 0.0001f, .engraving = engraving, .engravingAt = {left + 22, 141},
          .overlayName = overlay, .overlayAt = {left, 86}, .indicatorBitmap = 19026,
          .indicatorAt = {left + 111, 109}, .pivot = {left + 72, 119}, .innerRadius = 3.0f, .outerRadius = 68.0f};
}

// Rows without a tag keep -1, as the two latency displays do. The meters, read-out, typed entry
// and page switches use tags 17, 56, 65, 60 and 61, and none of these is in the parameter enum.
// The typed-entry field covers the read-out's rectangle, reaching 2 pixels further above and below
// it.
constexpr ControlSpec kControls[] = {
    // Main page.
    {.name = "latency ms", .kind = ControlKind::backDisplay, .rect = {120, 343, 165, 353}, .bitmap = 19100,
     .engraving = "LATENCY", .engravingAt = {99, 352}, .display = {{120, 343, 165, 353}, {120, 343}, Formatter::milliseconds}},
    {.name = "latency samples", .kind = ControlKind::backDisplay, .rect = {167, 343, 212, 353}, .bitmap = 19100,
     .display = {{167, 343, 212, 353}, {167, 343}, Formatter::samples}},
    // The bottom-row buttons sit close under the knobs: their names go just above the buttons.
    button("Process", {38, 303, 80, 352}, 0, 19014, 1.0f, "PROCESS", {59, 301}),
    button("Stereo-Mono", {329, 303, 369, 352}, 2, 19016, 1.0f, "STEREO", {349, 301}),
    button("Link", {370, 303, 410, 352}, 3, 19017, 1.0f, "LINK", {390, 301}),
    {.name = "MeterScale", .kind = ControlKind::onOffButton, .rect = {206, 88, 244, 135}, .tag = 15, .bitmap = 19006,
     .images = 2, .imageHeight = 47, .engraving = "BALLISTIC", .engravingAt = {225, 145}},
    {.name = "Meters", .kind = ControlKind::verticalSwitch, .rect = {206, 28, 247, 78}, .tag = 14, .bitmap = 19005,
     .images = 3, .imageHeight = 50, .positions = 3, .defaultValue = 0.5f, .engraving = "METERS"},
    knob("Knee", {254, 232, 316, 294}, 12, 19007, 41, 0.5f, "KNEE", KnobScale::percent),
    knob("Speed", {45, 158, 107, 220}, 4, 19008, 41, 0.5f, "SPEED", KnobScale::percent),
    knob("Drive", {122, 151, 236, 265}, 6, 19009, 49, 0.5f, "DRIVE", KnobScale::drive),
    knob("HighAdjust", {343, 158, 405, 220}, 11, 19011, 49, 0.5f, "HIGH", KnobScale::adjust),
    knob("LowAdjust", {253, 158, 315, 220}, 9, 19013, 49, 0.5f, "LOW", KnobScale::adjust),
    knob("Output", {343, 232, 405, 294}, 13, 19022, 49, 0.5f, "OUTPUT", KnobScale::adjust),
    knob("ReleaseMul", {43, 232, 105, 294}, 5, 19024, 25, 0.5f, "RELEASE", KnobScale::release),
    needleMeter("left meter", 49, 19028, "BMP19029.PNG", "LEFT"),
    needleMeter("right meter", 256, 19030, "BMP19031.PNG", "RIGHT"),
    {.name = "value read-out", .kind = ControlKind::counter, .rect = {152, 281, 207, 297}, .tag = 56,
     .bitmap = 19021, .images = 18, .imageHeight = 17, .defaultValue = 15.32f},
    {.name = "typed entry", .kind = ControlKind::textEdit, .rect = {152, 279, 207, 299}, .tag = 65},
    {.name = "to settings page", .kind = ControlKind::pageSwitch, .rect = {110, 318, 278, 336}, .tag = 60,
     .engraving = "SETTINGS", .engravingAt = {194, 330}},
    // Settings page.
    smallKnob("VU Integr", ControlKind::knob, {61, 165, 99, 202}, 23, 19032, 51, 0.5f, "VU INTEGRATION", {161, 187},
              {{55, 202, 105, 214}, {55, 200}, Formatter::milliseconds}),
    smallKnob("VU Refer", ControlKind::knob, {61, 215, 99, 252}, 24, 19032, 51, 0.5f, "VU REFERENCE", {161, 237},
              {{55, 253, 105, 265}, {55, 251}, Formatter::decibelFS}),
    smallKnob("PPM Integr", ControlKind::knob, {261, 165, 299, 202}, 25, 19032, 51, 0.52f, "PPM INTEGRATION", {361, 187},
              {{255, 202, 305, 214}, {255, 200}, Formatter::milliseconds}),
    smallKnob("PPM Return", ControlKind::knob, {261, 215, 299, 252}, 26, 19032, 51, 0.72365f, "PPM RETURN", {361, 237},
              {{255, 253, 305, 265}, {255, 251}, Formatter::milliseconds}),
    smallKnob("OverIndic", ControlKind::knob, {61, 293, 99, 330}, 27, 19032, 51, 2.0f / 9.0f, "OVER SAMPLES", {161, 315},
              {{65, 331, 95, 343}, {65, 329}, Formatter::integer}),
    {.name = "version", .kind = ControlKind::label, .page = Page::settings, .rect = {293, 45, 329, 55}, .text = kVersionLabel},
    {.name = "back to main page", .kind = ControlKind::pageSwitch, .page = Page::settings, .rect = {110, 36, 338, 134},
     .tag = 61, .engraving = "BACK TO MAIN PAGE", .engravingAt = {224, 126}},
};

// The fields are positional, in EditorLayout order. The frame is 450 by 377 on bitmap 19100,
// followed by the main and settings page rectangles and the settings bitmap 19002. The panel
// placement has tag base 66, its small row at y 360..374 and its wide row at 362..372, which puts
// the panel under the main page's bottom edge of 361 and inside the frame height.
constexpr layout::EditorLayout kLayout{
    "Velda Cindermote", "Cindermote", 450, 377, 19100, {0, 0, 450, 361}, {0, 0, 450, 358}, 19002,
    {66, 19100, 360, 374, 362, 372}, kBitmaps, kControls};
// clang-format on

}  // namespace

// The layout is a namespace-scope constant, so the returned reference and the spans inside it stay
// valid for the whole run of the program.
const layout::EditorLayout& editorLayout() { return kLayout; }

}  // namespace velda::cindermote
