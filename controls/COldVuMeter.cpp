/*
 * A needle meter made of a face bitmap, a needle drawn as a faint shadow line under a solid line
 * about a pivot, an overlay bitmap, and a three-state over indicator cut from a bitmap of three
 * stacked images. The editor feeds it through setMeter, which clamps the level, steps the
 * indicator state and marks the meter dirty. Draw then maps the value to a needle angle. The three
 * bitmaps are retained in the constructor (so a copy retains them again) and released in the
 * destructor. drawRect uses the painted area because the parts can reach outside the control's
 * size.
 */
#include "controls/COldVuMeter.h"

#include <cmath>
#include <cstring>

#include "controls/ControlCopy.h"
#include "controls/DrawBounds.h"
#include "toolkit/CBitmap.h"

namespace velda::gui {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr float kSilence = 1e-8f;

void keep(CBitmap* bitmap)
{
    if (bitmap) bitmap->remember();
}
void release(CBitmap* bitmap)
{
    if (bitmap) bitmap->forget();
}
}  // namespace

COldVuMeter::COldVuMeter(const CRect& r, CControlListener* l, int32_t t, CBitmap* faceBitmap, CBitmap* overlayBitmap,
                         const CPoint& indicatorAt, const CPoint& overlayAt, CBitmap* indicatorBitmap,
                         const CPoint& needlePivot, float inner, float outer, float spare1, float spare2)
    : CControl(r, l, t, nullptr),
      face(faceBitmap),
      overlay(overlayBitmap),
      overlayPoint(overlayAt),
      pivot(needlePivot),
      r1(inner),
      r2(outer),
      indicator(indicatorBitmap),
      indicatorState(kSilence),
      unused1(spare1),
      unused2(spare2),
      indicatorPoint(indicatorAt)
{
    keep(face);
    keep(overlay);
    keep(indicator);
    const CCoord left = std::trunc(r.left), top = std::trunc(r.top);
    faceRect = CRect(left, top, left + (face ? face->getWidth() : 0), top + (face ? face->getHeight() : 0));
    const CCoord ix = std::trunc(indicatorAt.x), iy = std::trunc(indicatorAt.y);
    // The indicator rectangle is one third of the bitmap's height, one image of the three.
    indicatorRect =
        CRect(ix, iy, ix + (indicator ? indicator->getWidth() : 0), iy + (indicator ? indicator->getHeight() / 3 : 0));
    setValue(kSilence);
}

COldVuMeter::~COldVuMeter()
{
    release(face);
    release(overlay);
    release(indicator);
}

bool COldVuMeter::isTypeOf(const char* name) const
{
    return std::strcmp(name, "COldVuMeter") == 0 || CControl::isTypeOf(name);
}

CView* COldVuMeter::newCopy() const
{
    auto* copy = new COldVuMeter(size, listener, tag, face, overlay, indicatorPoint, overlayPoint, indicator, pivot, r1,
                                 r2, unused1, unused2);
    copyControlState(*this, *copy);
    copy->indicatorState = indicatorState;
    return copy;
}

// The angle is in radians: 5π/6 (150°) at zero, sweeping clockwise by up to 2π/3 to π/6 (30°) at
// full scale. The 1.2 power keeps low levels nearer the rest position than a linear sweep would.
// For example, half of full scale gives 0.5^1.2 ≈ 0.435, so the needle sits at about 150° − 52° =
// 98°.
double COldVuMeter::needleAngle(float v)
{
    return 5.0 * kPi / 6.0 - std::pow(double(v) / double(kFullScale), 1.2) * 2.0 * kPi / 3.0;
}

int32_t COldVuMeter::indicatorImage() const
{
    // Image 0 is shown while an over is active, image 1 after an over has ended, and image 2
    // otherwise.
    if (indicatorState >= 0.5f) return 0;
    if (indicatorState <= -0.5f) return 1;
    return 2;
}

void COldVuMeter::draw(CDrawContext* context)
{
    // The clamp keeps the power's base positive and the needle inside its sweep.
    if (value < 1e-6f) value = 1e-6f;
    if (value > kFullScale) value = kFullScale;
    const double a = needleAngle(value);
    const double c = std::cos(a), s = std::sin(a);

    if (face) face->draw(context, faceRect, CPoint(0, 0), 1.0f);

    context->setDrawMode(kAntialias);
    context->setLineStyle(kLineSolid);
    const double px = pivot.x, py = pivot.y;
    context->setLineWidth(1);
    context->setFrameColor(MakeCColor(120, 120, 125, 70));
    // The shadow is shifted 3 pixels right and 2 down from the needle. Screen y grows downward, so
    // the sine is subtracted.
    context->drawLine(CPoint(px + 3.5 + r1 * c, py + 2.5 - r1 * s), CPoint(px + 3.5 + r2 * c, py + 2.5 - r2 * s));
    context->setLineWidth(2);
    context->setFrameColor(MakeCColor(100, 100, 105, 255));
    context->drawLine(CPoint(px + 0.5 + r1 * c, py + 0.5 - r1 * s), CPoint(px + 0.5 + r2 * c, py + 0.5 - r2 * s));
    context->setDrawMode(kAliasing);

    if (overlay)
        overlay->draw(context, CRect(overlayPoint, CPoint(overlay->getWidth(), overlay->getHeight())), CPoint(0, 0),
                      1.0f);
    if (indicator)
        indicator->draw(context, indicatorRect, CPoint(0, indicatorImage() * (indicator->getHeight() / 3)), 1.0f);
    // The dirty flag stays as it is: the editor marks the meter at every feed.
}

CRect COldVuMeter::paintedArea() const
{
    CRect area = size;
    area.unite(faceRect);
    if (overlay) area.unite(CRect(overlayPoint, CPoint(overlay->getWidth(), overlay->getHeight())));
    area.unite(indicatorRect);
    // The needle and its shadow at any angle, with room for the line widths.
    const CCoord reach = std::fabs(r2) + 6;
    area.unite(CRect(pivot.x - reach, pivot.y - reach, pivot.x + reach, pivot.y + reach));
    return area;
}

void COldVuMeter::drawRect(CDrawContext* context, const CRect& updateRect)
{
    drawWithin(*this, context, updateRect, paintedArea());
}

void COldVuMeter::setMeter(float v, float overInput)
{
    // Levels below the silence floor become 1e-9, and levels above 3 are capped at 3.
    if (v < kSilence)
        v = 1e-9f;
    else if (v > 3.0f)
        v = 3.0f;
    setValue(v);
    // While the over input is high, the state follows it. When the input drops, the state latches
    // at -1 and stays there through quiet input until a new over arrives or resetIndicator is
    // called. For example, inputs 1, 0, 0 give states 1, -1, -1.
    if (indicatorState >= 0.5f && overInput < 0.5f)
        indicatorState = -1.0f;  // the over has ended: show that one happened
    else if (indicatorState > -0.5f || overInput >= 0.5f)
        indicatorState = overInput;
    setDirty(true);
}

void COldVuMeter::setIndicatorState(float x)
{
    // Negative input maps to 1e-9, so this call cannot set the latched state.
    indicatorState = x < kSilence ? 1e-9f : x > 3.0f ? 3.0f : x;
    setDirty(true);
}

void COldVuMeter::resetIndicator()
{
    // 1e-7 lies between -0.5 and 0.5, which clears the latch and shows image 2.
    indicatorState = 1e-7f;
    setDirty(true);
}

CMouseEventResult COldVuMeter::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    // A click leaves the value unchanged and only reports to the listener.
    valueChanged();
    return kMouseEventHandled;
}

}  // namespace velda::gui
