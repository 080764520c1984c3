/*
 * A vertical multi-position switch. The value, placed within vmin to vmax, picks one of a vertical
 * stack of sub-images in the background bitmap. A left-button press or drag sets the value from
 * the horizontal band of the control under the pointer. A press opens an edit, each move snaps the
 * value to a band, and the release closes the edit.
 */
#include "toolkit/CVerticalSwitch.h"

#include <cmath>
#include <cstring>

#include "toolkit/CBitmap.h"

namespace velda::gui {

CVerticalSwitch::CVerticalSwitch(const CRect& r, CControlListener* l, int32_t t, int32_t images, CCoord imageHeight,
                                 int32_t positions, CBitmap* bitmap, const CPoint& o)
    : CControl(r, l, t, bitmap), subPixmaps(images), heightOfOneImage(imageHeight), maxPositions(positions), offset(o)
{
}

bool CVerticalSwitch::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CVerticalSwitch") == 0 || CControl::isTypeOf(name);
}

void CVerticalSwitch::draw(CDrawContext* context)
{
    if (background && subPixmaps > 0) {
        // When vmax equals vmin the range is empty, so the first image is drawn.
        const float v = vmax != vmin ? (value - vmin) / (vmax - vmin) : 0.0f;
        // The normalised value is rounded to the nearest image. For example, with 5 images and v =
        // 0.6, 0.6 * 4 + 0.5 = 2.9 truncates to image 2.
        const int32_t image = int32_t(v * float(subPixmaps - 1) + 0.5f);
        // Images are stacked downwards, so the source point moves down one image height per index
        // from offset.
        background->draw(context, size, CPoint(offset.x, offset.y + image * heightOfOneImage));
    }
    setDirty(false);
}

CMouseEventResult CVerticalSwitch::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    beginEdit();
    return onMouseMoved(where, buttons);
}

CMouseEventResult CVerticalSwitch::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    // With one image or none the control still acts as a two-position switch.
    const int32_t bands = subPixmaps > 1 ? subPixmaps : 2;
    // Example: height 100, 4 bands, pointer 60 below the top gives floor(60 / 25) = 2 and value
    // vmin + (vmax - vmin) * 2 / 3; a pointer above or below the control is clamped to the first
    // or last band.
    int32_t band = int32_t(std::floor((where.y - size.top) / (size.height() / bands)));
    band = std::max(0, std::min(bands - 1, band));
    value = vmin + (vmax - vmin) * float(band) / float(bands - 1);
    // Listeners are told and a redraw is asked for only while the control is marked dirty.
    if (isDirty()) {
        valueChanged();
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CVerticalSwitch::onMouseUp(CPoint&, const CButtonState&)
{
    endEdit();
    return kMouseEventHandled;
}

}  // namespace velda::gui
