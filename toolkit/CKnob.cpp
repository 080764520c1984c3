/*
 * A rotary control that shows value as an angle from 225° (bottom left) sweeping 270° clockwise to
 * -45°, drawn with a handle bitmap or a line. Dragging works in one of two ways, chosen by the
 * editor's knob mode: linearly by mouse distance, or circularly to the angle under the mouse.
 * Control-click resets the value to defaultValue, and the wheel steps by wheelInc. Each change
 * goes through beginEdit, valueChanged and endEdit.
 */
#include "toolkit/CKnob.h"

#include <cmath>
#include <cstring>

#include "toolkit/CBitmap.h"
#include "toolkit/CFrame.h"

namespace velda::gui {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr float kLinearRange = 200.0f;  // pixels for the whole range
}  // namespace

// Angles are counter-clockwise from the right, as in atan2. The negative range means values grow
// clockwise.
CKnob::CKnob(const CRect& r, CControlListener* l, int32_t t, CBitmap* bitmap, CBitmap* handleBitmap, const CPoint& o)
    : CControl(r, l, t, bitmap),
      handle(handleBitmap),
      offset(o),
      startAngle(float(5.0 * kPi / 4.0)),
      rangeAngle(float(-3.0 * kPi / 2.0))
{
    // The handle bitmap is referenced here and released in the destructor.
    if (handle) handle->remember();
}

CKnob::~CKnob()
{
    if (handle) handle->forget();
}

bool CKnob::isTypeOf(const char* name) const { return std::strcmp(name, "CKnob") == 0 || CControl::isTypeOf(name); }

void CKnob::draw(CDrawContext* context)
{
    if (background) background->draw(context, size, offset);
    const double span = vmax - vmin;
    // A zero span draws at the start angle instead of dividing by zero.
    const double normalised = span != 0 ? (value - vmin) / span : 0.0;
    // For example, the middle value gives 225° − 135° = 90°, so the handle points straight up.
    const double angle = startAngle + rangeAngle * normalised;
    const CPoint centre = size.getCenter();
    const double radius = std::min(size.width(), size.height()) * 0.5 - inset;
    // Screen y grows downwards, hence the minus on the sine.
    const CPoint tip(centre.x + std::cos(angle) * radius, centre.y - std::sin(angle) * radius);
    if (handle) {
        const CCoord w = handle->getWidth(), h = handle->getHeight();
        handle->draw(context, CRect(tip.x - w * 0.5, tip.y - h * 0.5, tip.x + w * 0.5, tip.y + h * 0.5));
    } else {
        context->setFrameColor(colorHandle);
        context->setLineWidth(1);
        context->drawLine(centre, tip);
    }
    setDirty(false);
}

int32_t CKnob::knobMode() const
{
    // Without a frame or an editor, the knob uses circular mode.
    return parentFrame && parentFrame->getEditor() ? parentFrame->getEditor()->getKnobMode() : kCircularMode;
}

float CKnob::valueFromPoint(const CPoint& point) const
{
    const double cx = size.width() * 0.5, cy = size.height() * 0.5;
    // The point is local to the view, and the y difference is flipped so that up is a positive
    // angle.
    const double angle = std::atan2(cy - point.y, point.x - cx);
    // The angle travelled from the start is measured in the sweep direction and wrapped into 0 to
    // 2π. For example, a point straight above the centre gives 5π/4 − π/2 = 3π/4 of a 3π/2 sweep,
    // which is 0.5.
    double travelled = (startAngle - angle) * (rangeAngle < 0 ? 1.0 : -1.0);
    while (travelled < 0) travelled += 2.0 * kPi;
    while (travelled >= 2.0 * kPi) travelled -= 2.0 * kPi;
    const double sweep = std::fabs(rangeAngle);
    double normalised = travelled / sweep;
    // In the gap between the ends, the nearer end.
    if (travelled > sweep) normalised = travelled - sweep < (2.0 * kPi - sweep) * 0.5 ? 1.0 : 0.0;
    return float(vmin + normalised * (vmax - vmin));
}

CMouseEventResult CKnob::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    beginEdit();
    // A control-click brackets the reset in its own beginEdit and endEdit. isDirty tells whether
    // the value actually changed.
    if (buttons & kControl) {
        value = defaultValue;
        if (isDirty()) {
            valueChanged();
            invalid();
        }
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    firstPoint = where;
    entryValue = value;
    dragButtons = buttons;
    // The range is the pixels for the whole value span. Shift multiplies it by zoomFactor to
    // change the drag speed.
    range = (buttons & kShift) ? kLinearRange * zoomFactor : kLinearRange;
    linear = knobMode() == kLinearMode;
    // The press counts as the first move: circular mode jumps to the clicked angle, while linear
    // mode moves zero pixels and keeps the value.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CKnob::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    if (linear) {
        const float newRange = (buttons & kShift) ? kLinearRange * zoomFactor : kLinearRange;
        if (newRange != range) {
            // Continue from the current value at the new speed.
            entryValue = value;
            firstPoint = where;
            range = newRange;
        }
        // Moving up or right raises the value. For example, with range 200 and values 0 to 1, 50
        // pixels up adds 0.25.
        value = float(entryValue + (firstPoint.y - where.y + where.x - firstPoint.x) * (vmax - vmin) / range);
        bounceValue();
    } else {
        const float v = valueFromPoint(where - size.getTopLeft());
        // A jump of more than half the range, as when crossing the gap between the ends, is
        // ignored so the value does not flip from one end to the other.
        if (std::fabs(v - value) <= (vmax - vmin) * 0.5f) value = v;
    }
    if (isDirty()) {
        valueChanged();
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseUp(CPoint&, const CButtonState&)
{
    // This closes the beginEdit opened by a non-control press.
    endEdit();
    return kMouseEventHandled;
}

bool CKnob::onWheel(const CPoint&, const float& distance, const CButtonState& buttons)
{
    // Each wheel unit moves by wheelInc, or a tenth of it with Shift. The edit notifications are
    // sent only when the value really changed.
    value += distance * ((buttons & kShift) ? wheelInc * 0.1f : wheelInc);
    bounceValue();
    if (isDirty()) {
        invalid();
        beginEdit();
        valueChanged();
        endEdit();
    }
    return true;
}

}  // namespace velda::gui
