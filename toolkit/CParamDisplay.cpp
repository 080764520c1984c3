/*
 * Implements the shared drawing for value displays. draw gets the text from valueText, paints the
 * background, then the text, and clears the dirty flag. valueText uses whichever conversion
 * function was set last, or formats the value with two decimals.
 */
#include "toolkit/CParamDisplay.h"

#include <cstdio>
#include <cstring>

#include "toolkit/CBitmap.h"

namespace velda::gui {

CParamDisplay::CParamDisplay(const CRect& r, CBitmap* bitmap, int32_t s)
    : CControl(r, nullptr, -1, bitmap), font(kNormalFont), style(s)
{
}

bool CParamDisplay::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CParamDisplay") == 0 || CControl::isTypeOf(name);
}

void CParamDisplay::setStringConvert(StringConvert convert)
{
    stringConvert = convert;
    // Setting one kind of conversion clears the other, so only one is ever called.
    stringConvertWithData = nullptr;
    setDirty(true);
}

void CParamDisplay::setStringConvert(StringConvertWithData convert, void* data)
{
    stringConvertWithData = convert;
    userData = data;
    stringConvert = nullptr;
    setDirty(true);
}

void CParamDisplay::valueText(char* text) const
{
    // Cleared first, so a conversion that writes nothing gives empty text.
    text[0] = 0;
    if (stringConvert)
        stringConvert(value, text);
    else if (stringConvertWithData)
        stringConvertWithData(value, text, userData);
    else
        std::snprintf(text, 256, "%2.2f", double(value));
}

void CParamDisplay::draw(CDrawContext* context)
{
    char text[256];
    valueText(text);
    // Forces termination whatever valueText wrote.
    text[255] = 0;
    drawBackground(context);
    drawText(context, text);
    setDirty(false);
}

void CParamDisplay::drawBackground(CDrawContext* context)
{
    // kNoDrawStyle skips the background and the 3D edges.
    if (style & kNoDrawStyle) return;
    // A bitmap takes precedence over the colour fill; a transparent display without a bitmap gets
    // no fill and no frame.
    if (background) {
        background->draw(context, size, backOffset);
    } else if (!transparent) {
        context->setFillColor(backColor);
        context->drawRect(size, kDrawFilled);
        // The plain frame is drawn only when neither 3D style nor kNoFrame is set.
        if (!(style & (k3DIn | k3DOut | kNoFrame))) {
            context->setFrameColor(frameColor);
            context->setLineWidth(1);
            context->drawRect(size, kDrawStroked);
        }
    }
    if (style & (k3DIn | k3DOut)) {
        const CColor light = kWhiteCColor, dark = CColor{24, 24, 24, 255};
        // k3DIn puts the dark edge top-left, giving a sunken look; k3DOut reverses it. If both are
        // set, k3DIn wins.
        const CColor& topLeft = (style & k3DIn) ? dark : light;
        const CColor& bottomRight = (style & k3DIn) ? light : dark;
        context->setLineWidth(1);
        context->setFrameColor(topLeft);
        // Right and bottom edges are drawn one pixel in from the rectangle's edge, so they stay
        // inside it.
        context->drawLine(CPoint(size.left, size.bottom - 1), CPoint(size.left, size.top));
        context->drawLine(CPoint(size.left, size.top), CPoint(size.right - 1, size.top));
        context->setFrameColor(bottomRight);
        context->drawLine(CPoint(size.right - 1, size.top + 1), CPoint(size.right - 1, size.bottom - 1));
        context->drawLine(CPoint(size.right - 1, size.bottom - 1), CPoint(size.left + 1, size.bottom - 1));
    }
}

void CParamDisplay::drawText(CDrawContext* context, const char* text)
{
    if (style & (kNoDrawStyle | kNoTextStyle)) return;
    context->setFont(font);
    if (style & kShadowText) {
        context->setFontColor(shadowColor);
        // The shadow is drawn first, one pixel right and down, so the main text covers it.
        context->drawString(text, CRect(size).offset(1, 1), horiAlign, antialias);
    }
    context->setFontColor(fontColor);
    context->drawString(text, size, horiAlign, antialias);
}

}  // namespace velda::gui
