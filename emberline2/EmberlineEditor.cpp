/*
 * Owns the Emberline editor window. The constructor sizes it from the look. When the effect is an
 * Emberline and the look has a layout, it also sets up the preset panel, the editor tags and a
 * table mapping each editor tag back to its role. open builds the frame and both pages, attaching
 * the main page and keeping the settings page detached in otherPage until swapPages trades them.
 * close ends focus first, lowers metersActive and drops every view. idle feeds the meters only
 * while the main page is shown.
 */
#include "emberline2/EmberlineEditor.h"

#include "controls/CMovieLED.h"
#include "controls/CMovieMeter.h"
#include "controls/CMyTextEdit.h"
#include "emberline2/EditorPageBuilder.h"
#include "emberline2/Emberline.h"
#include "toolkit/CBitmap.h"
#include "toolkit/CControl.h"

using namespace velda::gui;
using velda::ParameterRole;

// dynamic_cast yields null for an effect that is not an Emberline; then no layout or roles are set
// up.
EmberlineEditor::EmberlineEditor(AudioEffect* e, const velda::EditorLook& l)
    : CMyPresetSystemEditor(e), look(l), emberline(dynamic_cast<Emberline*>(e))
{
    rect.top = 0;
    rect.left = 0;
    rect.bottom = look.height;
    rect.right = look.width;
    if (look.layout && emberline) {
        layout = &look.layout();
        setPresetPanel(layout->panel, emberline->productLayout().presetRegistryKey);
        tags = velda::EditorTags::of(*layout);
        // Tags without a role stay None; a role whose index lies outside the tag table is skipped.
        roles.fill(ParameterRole::None);
        for (int r = 0; r < (int)ParameterRole::Count; ++r) {
            const auto role = (ParameterRole)r;
            if (role == ParameterRole::None || role == ParameterRole::Spare) continue;
            const int index = emberline->indexOf(role);
            if (index >= 0 && index < velda::kEditorTagCount) roles[size_t(index)] = role;
        }
    }
}

// A host may delete the effect with the editor still open. The effect deletes its editor last, when
// its own parts are gone: close without touching it (an entry in progress is dropped).
EmberlineEditor::~EmberlineEditor()
{
    emberline = nullptr;
    effect = nullptr;
    if (frame) close();
}

// None for any index outside 0..kEditorTagCount.
ParameterRole EmberlineEditor::roleAt(int index) const
{
    return index >= 0 && index < velda::kEditorTagCount ? roles[size_t(index)] : ParameterRole::None;
}

// -1 once the destructor has detached the effect.
int EmberlineEditor::indexOf(ParameterRole role) const { return emberline ? emberline->indexOf(role) : -1; }

bool EmberlineEditor::openBackgroundOnly(void* window)
{
    auto* background = new CBitmap(look.backgroundBitmap);
    // The frame takes the bitmap's size when it loads, otherwise the look's size.
    const CCoord width = background->isLoaded() ? background->getWidth() : look.width;
    const CCoord height = background->isLoaded() ? background->getHeight() : look.height;
    return openFrame(CRect(rect.left, rect.top, rect.left + width, rect.top + height), background, window);
}

bool EmberlineEditor::open(void* window)
{
    AEffGUIEditor::open(window);
    // Already open: nothing is built a second time.
    if (frame) return true;
    if (!openBackgroundOnly(window)) return false;
    if (hasPages()) {
        velda::buildEditorPages(*layout, *emberline, this, views);
        frame->addView(views.mainPage);
        views.currentPage = views.mainPage;
        // The settings page stays detached until swapPages.
        views.otherPage = views.settingsPage;
    }
    CPresetSystemEditor::open(window);
    if (hasPages()) {
        // Runs after the base open, so the effect's knob mode applies to the built controls.
        // metersActive is raised only here and lowered in close.
        applyKnobMode(emberline->getParameter(indexOf(ParameterRole::KnobMode)));
        emberline->metersActive.store(true, std::memory_order_relaxed);
    }
    return true;
}

void EmberlineEditor::close()
{
    // An entry in progress ends (and applies) while every view still exists.
    if (frame) frame->setFocusView(nullptr);
    CPresetSystemEditor::close();
    if (emberline) emberline->metersActive.store(false, std::memory_order_relaxed);
    meterFeed.reset();
    // These views are not in the frame's view tree, so they are released here.
    if (views.textEdit && !views.textEditInPage) views.textEdit->forget();
    if (views.otherPage) views.otherPage->forget();
    // Reset so that no view pointer survives into a later open.
    views = velda::EditorControls{};
    if (frame) {
        frame->close();
        frame = nullptr;
    }
    AEffGUIEditor::close();
}

void EmberlineEditor::idle()
{
    CPresetSystemEditor::idle();
    if (!frame || !hasPages() || !showsMainPage()) return;
    velda::EditorMeterFeed::feed(*emberline, views);
    // A hovered control is refreshed through setParameter with its own tag and value.
    if (CControl* hovered = meterFeed.hoverCheck(*frame, views, tags))
        setParameter(hovered->getTag(), hovered->getValue());
}

// Always refuses: knob mode follows the KnobMode parameter through applyKnobMode instead.
bool EmberlineEditor::setKnobMode(int) { return false; }

// Below 0.5 selects circular, otherwise linear; e.g. 0.3 selects circular.
void EmberlineEditor::applyKnobMode(float value) { setLibraryKnobMode(value < 0.5f ? kCircularMode : kLinearMode); }

void EmberlineEditor::swapPages()
{
    if (!frame || !views.currentPage || !views.otherPage) return;
    CViewContainer* former = views.currentPage;
    // The hidden page is added before the shown one is removed. The removed page is kept in
    // otherPage for the next swap.
    frame->addView(views.otherPage);
    views.currentPage = views.otherPage;
    views.otherPage = former;
    frame->removeView(former, false);
}

void EmberlineEditor::effectSuspended()
{
    if (!frame || !hasPages()) return;
    // The test holds for meters in [0.25, 0.75); e.g. 0.5 gives 1.5. Meters then rest at 1,
    // otherwise at 0, and every LED goes off.
    const float meters = emberline->getParameter(indexOf(ParameterRole::Meters));
    // The integer part is 1 (a range test: values far outside 0..1 have no int conversion).
    const bool gainReduction = 2.0f * meters + 0.5f >= 1.0f && 2.0f * meters + 0.5f < 2.0f;
    for (CMovieMeter* meter : views.meters)
        if (meter) meter->setValue(gainReduction ? 1.0f : 0.0f);
    for (CMovieLED* led : views.leds)
        if (led) led->setValue(0.0f);
}

void EmberlineEditor::effectResumed()
{
    if (!frame || !hasPages()) return;
    // Latency may differ after a resume.
    updateLatencyDisplays();
}
