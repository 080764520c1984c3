// The LV2 bridge's editor: an X11 UI loaded from its binary, given the host's window (or the
// offscreen record, which only our own editors read), the plug-in instance and an idle call.
#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/OffscreenParent.h"
#include "tools/Lv2Bridge.h"

using namespace vst;

namespace velda::tool {

namespace {

// Only UIs whose URI begins with this prefix are opened into the offscreen record; any other UI is
// refused there.
constexpr const char* kOwnUiPrefix = "https://velda-acoustics.com/";

// Converts a file URI into a local path; the string lilv allocates is copied and then freed, and a
// URI that does not parse gives an empty string.
std::string pathOf(const LilvNode* uri)
{
    char* path = lilv_file_uri_parse(lilv_node_as_uri(uri), nullptr);
    std::string text = path ? path : "";
    lilv_free(path);
    return text;
}

}  // namespace

void Lv2Bridge::findUi()
{
    // A UI is chosen only if every feature it requires appears here; these match what openEditor
    // hands over, and noUserResize needs no data.
    static const char* const kSupported[] = {LV2_UI__parent, LV2_UI__idleInterface, LV2_INSTANCE_ACCESS_URI,
                                             LV2_URID__map,  LV2_URID__unmap,       LV2_UI__resize,
                                             LV2_UI__touch,  LV2_OPTIONS__options,  LV2_UI__noUserResize};
    LilvNode* x11 = lilv_new_uri(world, LV2_UI__X11UI);
    LilvNode* required = lilv_new_uri(world, LV2_CORE__requiredFeature);
    // The list is kept in uiList because the chosen `ui` points into it and is valid only while
    // the list lives.
    LilvUIs* uis = uiList = lilv_plugin_get_uis(lv2Plugin);
    LILV_FOREACH(uis, i, uis)
    {
        const LilvUI* candidate = lilv_uis_get(uis, i);
        // Only X11 UIs are considered; UIs for any other toolkit are skipped.
        if (!lilv_ui_is_a(candidate, x11)) continue;
        bool usable = true;
        LilvNodes* needs = lilv_world_find_nodes(world, lilv_ui_get_uri(candidate), required, nullptr);
        LILV_FOREACH(nodes, n, needs)
        {
            const char* need = lilv_node_as_uri(lilv_nodes_get(needs, n));
            bool known = false;
            // A required feature counts as known only if it matches an entry of kSupported, and a
            // null URI never does. For example, a UI that requires only ui:parent and urid:map is
            // usable, but one that also requires any feature not in the list is skipped.
            for (const char* supported : kSupported) known = known || (need && std::strcmp(need, supported) == 0);
            usable = usable && known;
        }
        lilv_nodes_free(needs);
        if (!usable) continue;
        // The first usable UI in lilv's order wins. If none qualifies, ui stays null and
        // openEditor refuses.
        ui = candidate;
        uiUri = lilv_node_as_uri(lilv_ui_get_uri(candidate));
        uiBinaryPath = pathOf(lilv_ui_get_binary_uri(candidate));
        break;
    }
    lilv_node_free(required);
    lilv_node_free(x11);
}

bool Lv2Bridge::openEditor(void* parent)
{
    // Refuses when no UI was chosen, an editor is already open, no parent was given, or there is
    // no plug-in instance, since the UI receives the instance handle.
    if (!ui || uiHandle || !parent || !lv2Instance) return false;
    // A parent above 32 bits whose first field holds the offscreen magic is the offscreen record
    // rather than a window; the size test keeps small window ids from being read through as
    // pointers.
    const bool offscreen = (uintptr_t)parent > 0xFFFFFFFFu &&
                           static_cast<const VeldaOffscreenParent*>(parent)->magic == VELDA_OFFSCREEN_MAGIC;
    if (offscreen && uiUri.rfind(kOwnUiPrefix, 0) != 0) return false;
    std::string error;
    // The library is loaded once and kept across openings; closeEditor does not unload it.
    if (!uiLibrary) uiLibrary = DynamicLibrary::open(uiBinaryPath, error);
    if (!uiLibrary) return false;
    auto entry = (LV2UI_DescriptorFunction)uiLibrary->symbol("lv2ui_descriptor");
    uiDescriptor = nullptr;
    // Walks the descriptor table until an entry returns null. A later descriptor with the same URI
    // replaces an earlier match, and a missing entry symbol leaves entry null so the loop never
    // runs.
    for (uint32_t i = 0; entry; ++i) {
        const LV2UI_Descriptor* descriptor = entry(i);
        if (!descriptor) break;
        if (std::strcmp(descriptor->URI, uiUri.c_str()) == 0) uiDescriptor = descriptor;
    }
    if (!uiDescriptor) return false;

    // These are members because the UI may keep the feature pointers after instantiate returns.
    resizeData = {this, &Lv2Bridge::resizeFromUi};
    touchData = {this, &Lv2Bridge::touchFromUi};
    const LV2_Feature parentFeature = {LV2_UI__parent, parent};
    const LV2_Feature instanceFeature = {LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle(lv2Instance)};
    const LV2_Feature resizeFeature = {LV2_UI__resize, &resizeData};
    const LV2_Feature touchFeature = {LV2_UI__touch, &touchData};
    // An idle feature carries no data; it tells the UI that the host will call its idle interface.
    const LV2_Feature idleFeature = {LV2_UI__idleInterface, nullptr};
    // The plug-in's options, and the display scale when the host gave one.
    uiOptions.assign(options.begin(), options.end() - 1);
    // The scale goes in only when the host gave a positive one; 0 means none was given.
    if (editorScale > 0.0f)
        uiOptions.push_back({LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_UI__scaleFactor), sizeof(float),
                             urids.map(LV2_ATOM__Float), &editorScale});
    // The last entry of options is put back at the end, so it stays the final entry of the list.
    // uiOptions is a member, so the array outlives this call.
    uiOptions.push_back(options.back());
    const LV2_Feature uiOptionsFeature = {LV2_OPTIONS__options, uiOptions.data()};
    const LV2_Feature* uiFeatures[] = {&parentFeature, &instanceFeature, &resizeFeature,    &touchFeature, &idleFeature,
                                       &mapFeature,    &unmapFeature,    &uiOptionsFeature, nullptr};
    const std::string uiBundle = pathOf(lilv_ui_get_bundle_uri(ui));
    LV2UI_Widget widget = nullptr;
    // writeFromUi is registered with this bridge as the controller, so values the UI writes come
    // back here.
    uiHandle = uiDescriptor->instantiate(uiDescriptor, lilv_node_as_uri(lilv_plugin_get_uri(lv2Plugin)),
                                         uiBundle.c_str(), &Lv2Bridge::writeFromUi, this, &widget, uiFeatures);
    if (!uiHandle) return false;
    // The idle interface is optional; without it, idleEditor only sends port events.
    uiIdle = uiDescriptor->extension_data
                 ? static_cast<const LV2UI_Idle_Interface*>(uiDescriptor->extension_data(LV2_UI__idleInterface))
                 : nullptr;
    // The UI starts with a copy of the current values, and each parameter is sent once so the UI
    // shows them; format 0 means a plain float.
    uiPortValues = portValues;
    if (uiDescriptor->port_event)
        for (const Parameter& parameter : parameters)
            uiDescriptor->port_event(uiHandle, parameter.port, sizeof(float), 0, &portValues[parameter.port]);
    return true;
}

void Lv2Bridge::idleEditor()
{
    if (!uiHandle) return;
    // Values the host changed reach the UI as port events.
    if (uiDescriptor->port_event)
        for (const Parameter& parameter : parameters)
            if (portValues[parameter.port] != uiPortValues[parameter.port]) {
                // The copy is updated before sending, so each change reaches the UI only once.
                uiPortValues[parameter.port] = portValues[parameter.port];
                uiDescriptor->port_event(uiHandle, parameter.port, sizeof(float), 0, &portValues[parameter.port]);
            }
    // A non-zero return from idle means the UI has closed itself, so it is cleaned up here.
    if (uiIdle && uiIdle->idle(uiHandle) != 0) closeEditor();
}

void Lv2Bridge::closeEditor()
{
    if (!uiHandle) return;
    // Only the UI instance is freed; the library and descriptor stay for the next openEditor.
    uiDescriptor->cleanup(uiHandle);
    uiHandle = nullptr;
    uiIdle = nullptr;
}

void Lv2Bridge::writeFromUi(LV2UI_Controller self, uint32_t port, uint32_t size, uint32_t format, const void* buffer)
{
    auto* bridge = static_cast<Lv2Bridge*>(const_cast<void*>(self));
    // Only plain float writes (format 0) are taken; atom or event writes are ignored.
    if (format != 0 || size != sizeof(float) || !buffer) return;
    // Writes to ports that are not parameters are dropped.
    for (size_t i = 0; i < bridge->parameters.size(); ++i) {
        if (bridge->parameters[i].port != port) continue;
        const float value = *static_cast<const float*>(buffer);
        bridge->portValues[port] = value;
        // The UI's copy is updated too, so idleEditor does not echo the value back to the UI.
        bridge->uiPortValues[port] = value;
        bridge->callHost(audioMasterAutomate, (int)i, 0, nullptr, bridge->normalised((int)i));
    }
}

int Lv2Bridge::resizeFromUi(LV2UI_Feature_Handle self, int width, int height)
{
    auto* bridge = static_cast<Lv2Bridge*>(self);
    // Returns 1 for sizes that are not positive or that do not fit the 16-bit fields of ERect.
    if (width <= 0 || height <= 0 || width > INT16_MAX || height > INT16_MAX) return 1;
    // ERect is top, left, bottom, right, so height goes in bottom and width in right.
    bridge->editorRect = {0, 0, (VstInt16)height, (VstInt16)width};
    bridge->callHost(audioMasterSizeWindow, width, height, nullptr, 0.0f);
    return 0;
}

void Lv2Bridge::touchFromUi(LV2UI_Feature_Handle self, uint32_t port, bool grabbed)
{
    auto* bridge = static_cast<Lv2Bridge*>(self);
    // A grab becomes beginEdit and a release becomes endEdit for the parameter on that port;
    // touches on other ports are ignored.
    for (size_t i = 0; i < bridge->parameters.size(); ++i)
        if (bridge->parameters[i].port == port)
            bridge->callHost(grabbed ? audioMasterBeginEdit : audioMasterEndEdit, (int)i, 0, nullptr, 0.0f);
}

}  // namespace velda::tool
