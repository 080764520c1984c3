/*
 * Binds the host's editor calls to a toolkit frame. The scale comes from the user's zoom, then the
 * host's scale, then the desktop's, clamped to 1 to 2. On each idle, followScale moves the frame
 * to that scale and asks the host for a new size only when the pixel size differs from the size
 * last reported. Host gestures are counted per parameter so nested begins and ends reach the host
 * as one pair. doIdleStuff throttles idle work and marks when it is inside the host's idle call so
 * that a nested idle does no frame work.
 */
#include "shell/AEffGUIEditor.h"

#include <algorithm>
#include <cmath>

#include "platform/PlatformWindow.h"
#include "platform/Timer.h"
#include "platform/UiThread.h"
#include "shell/AudioEffectX.h"
#include "shell/EditorZoom.h"
#include "shell/EditorZoomMenu.h"
#include "toolkit/CBitmap.h"
#include "toolkit/DecodedPictures.h"
#include "toolkit/VirtualKeys.h"

// Static, so a knob mode set through any editor applies to all of them.
int32_t AEffGUIEditor::libraryKnobMode = velda::gui::kCircularMode;

AEffGUIEditor::AEffGUIEditor(AudioEffect* e) : AEffEditor(e)
{
    if (effect) {
        effect->setEditor(this);
        // One counter per host-visible parameter; a negative count gives an empty vector, and then
        // no gesture ever reaches the host.
        gestureDepth.assign((size_t)std::max(0, effect->getAeffect()->numParams), 0);
    }
    lastTicks = velda::platform::tickCount();
    ownsUiThread = velda::platform::initializeUiThread();
    userZoom = velda::readZoomPreference();
    velda::gui::DecodedPictures::hold();
}

AEffGUIEditor::~AEffGUIEditor()
{
    // The zoom menu is released before the frame it pops up over is closed.
    zoomMenu.reset();
    if (frame) {
        frame->close();
        frame = nullptr;
    }
    // Only the instance whose initialisation reported ownership releases the UI thread.
    if (ownsUiThread) velda::platform::releaseUiThread();
    velda::gui::DecodedPictures::release();
}

bool AEffGUIEditor::getRect(vst::ERect** r)
{
    if (!r) return false;
    // Without a frame the stored zoom may have changed in another editor, so it is read again
    // before the size is computed.
    if (!frame) userZoom = velda::readZoomPreference();
    scaledRect = rectAt(frame ? frame->getScale() : getEditorScale());
    // Recording the reported size here stops followScale from asking the host to resize to a size
    // it already has.
    reportedWidth = scaledRect.right - scaledRect.left;
    reportedHeight = scaledRect.bottom - scaledRect.top;
    *r = &scaledRect;
    return true;
}

vst::ERect AEffGUIEditor::rectAt(double s) const
{
    // Each edge is scaled and rounded separately: 333 at 1.5 becomes 500 (499.5 rounded away from
    // zero).
    auto scaled = [s](int16_t v) { return int16_t(std::lround(v * s)); };
    return {scaled(rect.top), scaled(rect.left), scaled(rect.bottom), scaled(rect.right)};
}

// The frame that the product builds next asks getEditorScale for its scale.
bool AEffGUIEditor::open(void* window)
{
    userZoom = velda::readZoomPreference();
    desktopScale = std::clamp(velda::platform::PlatformWindow::desktopScale(window), 1.0, 2.0);
    // Set before the frame is built so that bitmaps load for the scale the frame will use.
    velda::gui::CBitmap::setLoadingScale(getEditorScale());
    return AEffEditor::open(window);
}

double AEffGUIEditor::getEditorScale() const
{
    // A zero value means unset and falls through, e.g. userZoom 0 and hostScale 1.5 give 1.5
    // whatever the desktop scale.
    const double s = userZoom > 0 ? userZoom : hostScale > 0 ? hostScale : desktopScale;
    return std::clamp(s, 1.0, 2.0);
}

bool AEffGUIEditor::setHostScale(double scale)
{
    if (!std::isfinite(scale) || scale < 0) return false;
    // 0 forgets the host's scale; 3 becomes 2 and 0.5 becomes 1.
    hostScale = scale == 0 ? 0.0 : std::clamp(scale, 1.0, 2.0);
    followScale();
    return true;
}

void AEffGUIEditor::setUserZoom(double zoom)
{
    // Anything outside 1 to 2, zero included, stores 0 (automatic); the next idle applies it
    // through followScale.
    userZoom = zoom >= 1.0 && zoom <= 2.0 ? zoom : 0.0;
    velda::writeZoomPreference(userZoom);
}

// Brings the frame to the scale in force and tells the host a size it has not been given yet.
void AEffGUIEditor::followScale()
{
    if (!frame) return;
    frame->setScale(getEditorScale());
    const vst::ERect r = rectAt(frame->getScale());
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    // A zero means the host never called getRect, so the size is adopted without a resize request.
    if (reportedWidth == 0) {  // a host that never asked learns the size when it asks
        reportedWidth = w;
        reportedHeight = h;
    }
    if (w == reportedWidth && h == reportedHeight) return;
    reportedWidth = w;
    reportedHeight = h;
    requestHostResize(w, h);
}

void AEffGUIEditor::requestHostResize(int32_t width, int32_t height)
{
    if (auto* x = dynamic_cast<AudioEffectX*>(effect)) x->sizeWindow(width, height);
}

bool AEffGUIEditor::onBackgroundMouseDown(const velda::gui::CPoint& where, uint32_t buttons)
{
    if (!frame || !(buttons & velda::gui::kRButton)) return false;
    // Created on the first right-click and kept; the callback stores the chosen zoom, which takes
    // effect at the next idle.
    if (!zoomMenu) zoomMenu = std::make_unique<velda::EditorZoomMenu>([this](double zoom) { setUserZoom(zoom); });
    zoomMenu->popup(*frame, where, userZoom);
    return true;
}

// A gesture still open (a knob held while the host closes the window) is ended for the host.
void AEffGUIEditor::close()
{
    endOpenGestures();
    AEffEditor::close();
}

void AEffGUIEditor::idle()
{
    // Skipped while doIdleStuff is inside masterIdle, so a host that calls idle back from there
    // does not repeat frame work.
    if (!inIdleStuff && frame) {
        followScale();
        frame->idle();
    }
}

namespace {
// Hosts name Space (and the number pad's digits) by a virtual key as well as a character: a key
// that types a character reaches the views as that character.
velda::gui::KeyCode toolkitKey(const vst::VstKeyCode& key)
{
    velda::gui::KeyCode code{key.character, key.virt, key.modifier};
    // A Space that arrives with no character is given ' ', so it then loses its virtual key below
    // like any typed key.
    if (code.virt == velda::gui::VKEY_SPACE && code.character == 0) code.character = ' ';
    // Any printable character (32 and up, except DEL) clears the virtual key, so a keypad digit
    // reaches the views only as its character.
    if (code.character >= 32 && code.character != 127) code.virt = 0;
    return code;
}
}  // namespace

bool AEffGUIEditor::onKeyDown(vst::VstKeyCode& key)
{
    velda::gui::KeyCode code = toolkitKey(key);
    // The key counts as handled only when the frame returns a positive result.
    return frame && frame->onKeyDown(code) > 0;
}

bool AEffGUIEditor::onKeyUp(vst::VstKeyCode& key)
{
    velda::gui::KeyCode code = toolkitKey(key);
    return frame && frame->onKeyUp(code) > 0;
}

bool AEffGUIEditor::onWheel(float distance)
{
    if (!frame) return false;
    velda::gui::CPoint where;
    frame->getCurrentMouseLocation(where);
    // The wheel goes to wherever the pointer is now, since the host gives only a distance.
    return frame->onWheel(where, distance, frame->getCurrentMouseButtons());
}

bool AEffGUIEditor::setKnobMode(int mode)
{
    libraryKnobMode = mode;
    return true;
}

void AEffGUIEditor::setParameter(int, float) {}

void AEffGUIEditor::draw(vst::ERect* area)
{
    if (!frame) return;
    if (area) {
        const velda::gui::CRect r(area->left, area->top, area->right, area->bottom);
        frame->redraw(&r);
    } else {
        frame->redraw();
    }
}

void AEffGUIEditor::doIdleStuff()
{
    int64_t now = velda::platform::tickCount();
    if (now < int64_t(lastTicks)) {
        velda::platform::sleepMs(4);
        now += 4;
        // Idle work runs about every 50 ticks: after a run at tick 0 (lastTicks 100), a call at
        // tick 20 sleeps, reaches 24 and returns, while a call at 60 reaches 64 and proceeds.
        if (now < int64_t(lastTicks) - 50) return;
    }
    idle();
    velda::platform::dispatchOnePendingPaint();
    lastTicks = uint32_t(now + 100);
    // The flag stays set only around masterIdle, so idle() does nothing if the host calls it back
    // from inside.
    inIdleStuff = true;
    if (effect) effect->masterIdle();
    inIdleStuff = false;
}

int32_t AEffGUIEditor::getKnobMode() const { return libraryKnobMode; }

bool AEffGUIEditor::isHostIndex(int32_t index) const { return index >= 0 && (size_t)index < gestureDepth.size(); }

void AEffGUIEditor::beginEdit(int32_t index)
{
    if (!isHostIndex(index)) return;
    // Only the first of nested begins reaches the host.
    if (gestureDepth[(size_t)index]++ > 0) return;
    if (auto* x = dynamic_cast<AudioEffectX*>(effect)) x->beginEdit(index);
}

void AEffGUIEditor::endEdit(int32_t index)
{
    // An end without a begin is ignored, so the counter never goes below zero.
    if (!isHostIndex(index) || gestureDepth[(size_t)index] == 0) return;
    if (--gestureDepth[(size_t)index] > 0) return;
    if (auto* x = dynamic_cast<AudioEffectX*>(effect)) x->endEdit(index);
}

void AEffGUIEditor::endOpenGestures()
{
    for (size_t index = 0; index < gestureDepth.size(); ++index) {
        if (gestureDepth[index] == 0) continue;
        // Forcing the depth to 1 makes the single endEdit below reach the host however deep the
        // nesting was.
        gestureDepth[index] = 1;
        endEdit((int32_t)index);
    }
}

void AEffGUIEditor::sendParameter(int32_t index, float value)
{
    if (!effect || index < 0) return;
    // Indices at or above the host's parameter count are set without an automation message to the
    // host.
    if (index < effect->getAeffect()->numParams)
        effect->setParameterAutomated(index, value);
    else
        effect->setParameter(index, value);
}
