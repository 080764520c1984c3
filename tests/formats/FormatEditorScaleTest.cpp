// The editor at the host's display scale in every further format, driven through velda's bridges
// (each passes the scale on in its format's terms: CLAP set_scale, VST3 content scale, LV2
// ui:scaleFactor): the size the host learns and the pixels are those of the VST 2.4 library at that
// scale, and a zoom chosen in the editor reaches the host as one resize request of the new size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/OffscreenParent.h"
#include "shell/EditorZoom.h"
#include "tools/PluginHost.h"

using namespace velda::tool;

namespace {

#ifdef _WIN32
constexpr const char* kVst2Suffix = ".dll";
#else
constexpr const char* kVst2Suffix = ".so";
#endif
constexpr int kMenuRowHeight = 16;  // the toolkit's pop-up menu rows, in logical pixels

struct Loaded {
    std::unique_ptr<PluginHost> host;
    std::vector<std::pair<int, int>> sizeRequests;
};

std::unique_ptr<Loaded> load(const std::string& suffix)
{
    const char* dir = std::getenv("VELDA_PLUGIN_DIR");
    auto loaded = std::make_unique<Loaded>();
    std::string error;
    loaded->host = PluginHost::load(std::string(dir ? dir : ".") + "/VeldaEmberline2" + suffix, error);
    EXPECT_TRUE(loaded->host) << error;
    if (!loaded->host) return nullptr;
    Loaded* self = loaded.get();
    loaded->host->callbackHook = [self](int opcode, int index, vst::VstIntPtr value, void*, float,
                                        vst::VstIntPtr& answer) {
        if (opcode != vst::audioMasterSizeWindow) return false;
        self->sizeRequests.emplace_back(index, (int)value);
        answer = 1;
        return true;
    };
    loaded->host->open(44100.0, 512);
    return loaded;
}

// The window-less parent with room for a 2x editor.
class OffscreenEditor {
public:
    explicit OffscreenEditor(PluginHost& h) : host(h), pixels(900 * 920 * 4, 0)
    {
        std::memset(&record, 0, sizeof record);
        record.magic = VELDA_OFFSCREEN_MAGIC;
        record.version = VELDA_OFFSCREEN_VERSION;
        record.pixels = pixels.data();
        record.pixelBytes = (int64_t)pixels.size();
        open = host.dispatch(vst::effEditOpen, 0, 0, &record) == 1;
        idle(3);
    }
    ~OffscreenEditor()
    {
        if (open) host.dispatch(vst::effEditClose);
    }
    void idle(int times)
    {
        for (int i = 0; i < times; ++i) host.dispatch(vst::effEditIdle);
    }
    void click(double x, double y, uint32_t buttons)
    {
        for (int type : {kVeldaMouseMove, kVeldaMouseDown, kVeldaMouseUp}) {
            VeldaOffscreenEvent& event = record.events[record.eventWrite % VELDA_OFFSCREEN_EVENTS];
            event = VeldaOffscreenEvent{};
            event.type = type;
            event.x = x;
            event.y = y;
            event.buttons = buttons;
            ++record.eventWrite;
        }
        idle(2);
    }
    // The zoom menu from a right click on the bare background, entry `entry` chosen (logical
    // positions at `scale`).
    void chooseZoom(int entry, double scale)
    {
        const double x = 5, y = 150;
        click(x * scale, y * scale, 4);
        click((x + 12) * scale, (y + 1 + entry * kMenuRowHeight + kMenuRowHeight / 2) * scale, 1);
    }
    std::vector<uint8_t> picture() const
    {
        return std::vector<uint8_t>(pixels.begin(), pixels.begin() + size_t(record.width) * record.height * 4);
    }

    PluginHost& host;
    VeldaOffscreenParent record;
    std::vector<uint8_t> pixels;
    bool open = false;
};

bool hostScale(PluginHost& host, float scale)
{
    return host.dispatch(vst::effVendorSpecific, vst::kScaleVendorIndex, vst::kScaleVendorValue, nullptr, scale) == 1;
}

std::vector<uint8_t> referencePicture()
{
    auto vst2 = load(kVst2Suffix);
    if (!vst2 || !hostScale(*vst2->host, 2.0f)) return {};
    OffscreenEditor editor(*vst2->host);
    return editor.open ? editor.picture() : std::vector<uint8_t>{};
}

const char* const kFormats[] = {
    ".clap",
    ".vst3",
#ifndef _WIN32
    ".lv2",
#endif
};

// A zoom choice left in the store (by a run that stopped half-way) would win over the host.
class FormatEditorScale : public ::testing::Test {
protected:
    void SetUp() override { velda::writeZoomPreference(0.0); }
    void TearDown() override { velda::writeZoomPreference(0.0); }
};

}  // namespace

TEST_F(FormatEditorScale, TheHostScaleAndTheZoomChoiceReachEveryFormat)
{
    const std::vector<uint8_t> reference = referencePicture();
    ASSERT_EQ(reference.size(), size_t(900) * 920 * 4) << "the VST 2.4 editor at scale 2";
    for (const char* format : kFormats) {
        SCOPED_TRACE(format);
        auto plugin = load(format);
        ASSERT_TRUE(plugin);
        PluginHost& host = *plugin->host;
        ASSERT_TRUE(hostScale(host, 2.0f)) << "the format takes the host's scale";
        {
            OffscreenEditor editor(host);
            ASSERT_TRUE(editor.open);
            vst::ERect* rect = nullptr;
            ASSERT_EQ(host.dispatch(vst::effEditGetRect, 0, 0, &rect), 1);
            EXPECT_EQ(rect->right - rect->left, 900);
            EXPECT_EQ(rect->bottom - rect->top, 920);
            EXPECT_EQ(editor.record.width, 900);
            EXPECT_EQ(editor.record.height, 920);
            EXPECT_TRUE(editor.picture() == reference) << "the pixels of the VST 2.4 editor at scale 2";

            plugin->sizeRequests.clear();
            editor.chooseZoom(3, 2.0);  // "Zoom 150 %"
            EXPECT_EQ(editor.record.width, 675);
            ASSERT_EQ(plugin->sizeRequests.size(), 1u);
            EXPECT_EQ(plugin->sizeRequests[0], std::make_pair(675, 690));
            ASSERT_EQ(host.dispatch(vst::effEditGetRect, 0, 0, &rect), 1);
            EXPECT_EQ(rect->right - rect->left, 675);

            // Back to the automatic size: the host's scale again (and the stored choice cleared).
            plugin->sizeRequests.clear();
            editor.chooseZoom(0, 1.5);
            EXPECT_EQ(editor.record.width, 900);
            ASSERT_EQ(plugin->sizeRequests.size(), 1u);
            EXPECT_EQ(plugin->sizeRequests[0], std::make_pair(900, 920));
        }
        EXPECT_FALSE(host.dispatch(vst::effVendorSpecific, vst::kScaleVendorIndex, 0, nullptr, 2.0f))
            << "other vendor opcodes are not the scale";
    }
}
