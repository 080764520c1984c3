// The module's two entry points: the plug-in descriptor and the UI descriptor of one product,
// whose URI the build passes in (VELDA_LV2_URI).
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>

#include <cstring>

#include "formats/lv2/Lv2Plugin.h"
#include "formats/lv2/Lv2Ui.h"

using velda::formats::lv2::Lv2Plugin;
using velda::formats::lv2::Lv2Ui;

namespace {

Lv2Plugin* plugin(LV2_Handle handle) { return static_cast<Lv2Plugin*>(handle); }

// The descriptor and bundle path are ignored, and the URI comes from the build, so it matches the
// descriptor's URI. A null from create tells the host that the instance could not be made.
LV2_Handle instantiate(const LV2_Descriptor*, double rate, const char*, const LV2_Feature* const* features)
{
    return Lv2Plugin::create(VELDA_LV2_URI, rate, features);
}

void connectPort(LV2_Handle handle, uint32_t port, void* data) { plugin(handle)->connectPort(port, data); }
void activate(LV2_Handle handle) { plugin(handle)->activate(); }
void run(LV2_Handle handle, uint32_t frames) { plugin(handle)->run(frames); }
void deactivate(LV2_Handle handle) { plugin(handle)->deactivate(); }
// The handle is the pointer create returned, so deleting it ends the instance together with its
// effect.
void cleanup(LV2_Handle handle) { delete plugin(handle); }

LV2_State_Status save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t,
                      const LV2_Feature* const*)
{
    return plugin(handle)->save(store, state);
}

LV2_State_Status restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state, uint32_t,
                         const LV2_Feature* const*)
{
    return plugin(handle)->restore(retrieve, state);
}

// Saving and restoring are forwarded unchanged; the flags and features the host passes are not
// used.
const LV2_State_Interface stateInterface = {save, restore};

// Only the state interface is offered; any other extension URI gets null.
const void* extensionData(const char* uri)
{
    return std::strcmp(uri, LV2_STATE__interface) == 0 ? &stateInterface : nullptr;
}

const LV2_Descriptor descriptor = {VELDA_LV2_URI, instantiate, connectPort, activate,
                                   run,           deactivate,  cleanup,     extensionData};

Lv2Ui* ui(LV2UI_Handle handle) { return static_cast<Lv2Ui*>(handle); }

LV2UI_Handle uiInstantiate(const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function write,
                           LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features)
{
    return Lv2Ui::create(write, controller, widget, features);
}

void uiCleanup(LV2UI_Handle handle) { delete ui(handle); }

void uiPortEvent(LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format, const void* buffer)
{
    ui(handle)->portEvent(port, size, format, buffer);
}

// idle returns 0, which under the idle interface tells the host that the UI stays open.
int uiIdle(LV2UI_Handle handle) { return ui(handle)->idle(); }

const LV2UI_Idle_Interface idleInterface = {uiIdle};

const void* uiExtensionData(const char* uri)
{
    return std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &idleInterface : nullptr;
}

// The UI URI is the plug-in URI with "#ui" appended by literal concatenation, the same subject the
// generated Turtle describes.
const LV2UI_Descriptor uiDescriptor = {VELDA_LV2_URI "#ui", uiInstantiate, uiCleanup, uiPortEvent, uiExtensionData};

}  // namespace

extern "C" {

// The module holds one plug-in and one UI, so index 0 returns the descriptor and every other index
// ends the host's enumeration with null.
LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) { return index == 0 ? &descriptor : nullptr; }

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index)
{
    return index == 0 ? &uiDescriptor : nullptr;
}
}
