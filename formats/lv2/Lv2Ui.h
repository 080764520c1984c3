// The editor as an LV2 X11 UI: the product's own editor embedded in the host's parent window,
// opened on the plug-in instance itself (instance access) and idled through the idle interface.
// Edits reach the host as port writes; values the effect takes without an edit (programs chosen
// in the preset panel, restored state) are written to the ports on the next idle.
#pragma once
#include <lv2/ui/ui.h>

#include <vector>

#include "formats/common/HostedEffect.h"

namespace velda::formats::lv2 {

class Lv2Plugin;

class Lv2Ui : public EffectHost {
public:
    // Null when the host gives no instance or no parent, or the editor does not open.
    static Lv2Ui* create(LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                         const LV2_Feature* const* features);
    ~Lv2Ui() override;

    void portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer);
    int idle();

    void parameterEdited(int index, float value) override;
    void beginEdit(int index) override;
    void endEdit(int index) override;
    bool resizeEditor(int width, int height) override;

private:
    Lv2Ui() = default;
    void writePort(int index, float value);
    void touch(int index, bool grabbed);

    Lv2Plugin* plugin = nullptr;
    LV2UI_Write_Function write = nullptr;
    LV2UI_Controller controller = nullptr;
    const LV2UI_Resize* resize = nullptr;
    const LV2UI_Touch* touchFeature = nullptr;
    std::vector<float> portValues;    // as the host last set or we last wrote them
    std::vector<float> effectValues;  // the effect's values at the previous idle
};

}  // namespace velda::formats::lv2
