/*
 * Connects the effect's own editor to an LV2 host. create takes the plug-in instance and the
 * parent window from the host's features, registers itself as the plug-in's editor listener and
 * opens the editor in that window. Two snapshots keep port traffic down: effectValues records the
 * effect's values so that each idle writes only the parameters that changed, and portValues
 * records what the ports hold so that a value is never written back unchanged. Edits made in the
 * editor arrive as listener calls and become port writes and touch notifications.
 */
#include "formats/lv2/Lv2Ui.h"

#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <cstring>

#include "formats/lv2/Lv2Plugin.h"
#include "formats/lv2/Lv2Ports.h"

namespace velda::formats::lv2 {

namespace {

const void* feature(const LV2_Feature* const* features, const char* uri)
{
    for (int i = 0; features && features[i]; ++i)
        if (std::strcmp(features[i]->URI, uri) == 0) return features[i]->data;
    return nullptr;
}

// The host's ui:scaleFactor among its options (a float), or 0 when it gives none.
double hostScaleFactor(const LV2_Feature* const* features)
{
    const auto* options = static_cast<const LV2_Options_Option*>(feature(features, LV2_OPTIONS__options));
    const auto* map = static_cast<const LV2_URID_Map*>(feature(features, LV2_URID__map));
    if (!options || !map) return 0.0;
    const LV2_URID scaleFactor = map->map(map->handle, LV2_UI__scaleFactor);
    const LV2_URID floatType = map->map(map->handle, LV2_ATOM__Float);
    // The option list ends with an entry whose key and value are both zero.
    for (const LV2_Options_Option* option = options; option->key || option->value; ++option)
        if (option->key == scaleFactor && option->type == floatType && option->size == sizeof(float) && option->value)
            return *static_cast<const float*>(option->value);
    return 0.0;
}

}  // namespace

Lv2Ui* Lv2Ui::create(LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                     const LV2_Feature* const* features)
{
    auto* plugin = static_cast<Lv2Plugin*>(const_cast<void*>(feature(features, LV2_INSTANCE_ACCESS_URI)));
    void* parent = const_cast<void*>(feature(features, LV2_UI__parent));
    // Both features are required; without either one, no UI is made.
    if (!plugin || !parent) return nullptr;

    Lv2Ui* ui = new Lv2Ui();
    ui->plugin = plugin;
    ui->write = write;
    ui->controller = controller;
    ui->resize = static_cast<const LV2UI_Resize*>(feature(features, LV2_UI__resize));
    ui->touchFeature = static_cast<const LV2UI_Touch*>(feature(features, LV2_UI__touch));
    HostedEffect& effect = plugin->effect();
    // The snapshots start from the effect's current values, so the first idle writes nothing
    // unless the effect has changed since.
    for (const ParameterInfo& parameter : effect.parameters()) {
        const float value = effect.getParameter(parameter.index);
        ui->effectValues.push_back(value);
        ui->portValues.push_back(portValue(parameter, value));
    }
    // The UI is attached before the editor opens, so edits reported while it opens still reach
    // this UI.
    plugin->attachEditorHost(ui);
    if (const double scale = hostScaleFactor(features); scale > 0) effect.setEditorScale(scale);
    if (!effect.openEditor(parent)) {
        delete ui;
        return nullptr;
    }
    int width = 0, height = 0;
    // Without the resize feature, the editor's size is not reported to the host.
    if (ui->resize && effect.editorSize(width, height)) ui->resize->ui_resize(ui->resize->handle, width, height);
    *widget = parent;
    return ui;
}

Lv2Ui::~Lv2Ui()
{
    plugin->effect().closeEditor();
    plugin->attachEditorHost(nullptr);
}

void Lv2Ui::portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer)
{
    // The plug-in applies port values itself; the editor follows the effect.
    if (format != 0 || size != sizeof(float) || port < kFirstParameterPort) return;
    const uint32_t index = port - kFirstParameterPort;
    if (index < portValues.size()) portValues[index] = *static_cast<const float*>(buffer);
}

int Lv2Ui::idle()
{
    HostedEffect& effect = plugin->effect();
    const auto& parameters = effect.parameters();
    for (size_t i = 0; i < parameters.size(); ++i) {
        const float value = effect.getParameter((int)i);
        if (value == effectValues[i]) continue;
        effectValues[i] = value;
        writePort((int)i, value);
    }
    effect.idleEditor();
    // Always returns 0, so the host keeps the UI open.
    return 0;
}

void Lv2Ui::writePort(int index, float value)
{
    const float port = portValue(plugin->effect().parameters()[(size_t)index], value);
    // A stepped parameter moving within one step writes nothing: with stepCount 4, both 0.55 and
    // 0.6 give step 2.
    if (port == portValues[(size_t)index]) return;
    portValues[(size_t)index] = port;
    write(controller, parameterPort(index), sizeof(float), 0, &port);
}

void Lv2Ui::touch(int index, bool grabbed)
{
    if (touchFeature) touchFeature->touch(touchFeature->handle, parameterPort(index), grabbed);
}

void Lv2Ui::parameterEdited(int index, float value)
{
    // Updating the snapshot first keeps the next idle from writing the same edit again.
    effectValues[(size_t)index] = value;
    writePort(index, value);
}

void Lv2Ui::beginEdit(int index) { touch(index, true); }
void Lv2Ui::endEdit(int index) { touch(index, false); }

bool Lv2Ui::resizeEditor(int width, int height)
{
    return resize && resize->ui_resize(resize->handle, width, height) == 0;
}

}  // namespace velda::formats::lv2
