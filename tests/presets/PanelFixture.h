// A small product for the preset panel: three parameters, twenty programs, an editor whose frame
// opens offscreen with the panel along its bottom edge, and helpers for clicks and files.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/OffscreenParent.h"
#include "platform/RegistryTestRoot.h"
#include "presets/CPresetSystemEditor.h"
#include "presets/CPresetSystemEffect.h"
#include "support/FakeHost.h"
#include "toolkit/vstgui.h"

namespace velda::test::panel {

constexpr int kParams = 3;
constexpr int kPrograms = 20;
// Registry key for the editor's defaults and remembered locations; tests pass another key to
// Instance to show that entries under different keys stay apart.
constexpr const char* kKey = "PanelTest10";
constexpr layout::PanelPlacement kPlacement{59, 19000, 444, 458, 446, 456};
// Panel control tags count from here: tests find the name field at T, the rocker at T + 1 and the
// program menu at T + 12.
constexpr int T = kPlacement.tagBase;

inline const std::array<FactoryProgram, kPrograms>& panelFactoryPrograms()
{
    // Static storage keeps the names and values alive for as long as the table's pointers into
    // them are in use.
    static double values[kPrograms][kParams];
    static std::array<std::string, kPrograms> names;
    static std::array<FactoryProgram, kPrograms> programs = [] {
        std::array<FactoryProgram, kPrograms> table{};
        for (int p = 0; p < kPrograms; ++p) {
            // Each value is (p × 3 + i) / 64, at most 59 / 64: binary fractions a float holds
            // exactly, so tests compare them with ==. Program 7's parameter 0 is 21 / 64.
            for (int i = 0; i < kParams; ++i) values[p][i] = (p * kParams + i) / 64.0;
            names[size_t(p)] = "Factory " + std::to_string(p);
            table[size_t(p)] = {names[size_t(p)].c_str(), values[p]};
        }
        return table;
    }();
    return programs;
}

class PanelEffect : public CPresetSystemEffect {
public:
    static constexpr vst::VstInt32 kId = vst::fourCC('P', 'n', 'l', 'T');
    explicit PanelEffect(vst::audioMasterCallback host, vst::VstInt32 id = kId)
        : CPresetSystemEffect(host, kParams, kPrograms, panelFactoryPrograms().data())
    {
        setUniqueID(id);
    }
    void processReplacing(float**, float**, vst::VstInt32) override {}
    void setParameter(vst::VstInt32 index, float value) override
    {
        // Keeps the base's handling, records in applied what reached the effect, and mirrors the
        // value to the editor when one exists.
        CPresetSystemEffect::setParameter(index, value);
        if (index >= 0 && index < kParams) applied[size_t(index)] = value;
        if (editor) editor->setParameter(index, value);
    }
    float getParameter(vst::VstInt32 index) override
    {
        // Reads the current program's stored value; any index outside 0 to 2 reads as 0.
        return index >= 0 && index < kParams ? programValues(getCurrentProgramIndex())[index] : 0.0f;
    }
    // -1 marks a parameter no setParameter call has reached yet.
    std::array<float, kParams> applied{-1, -1, -1};
};

class PanelEditor : public CPresetSystemEditor {
public:
    explicit PanelEditor(AudioEffect* e, const char* key = kKey, const layout::PanelPlacement& placement = kPlacement)
        : CPresetSystemEditor(e)
    {
        // Editor size matches the 450 × 460 frame that open builds.
        rect.right = 450;
        rect.bottom = 460;
        setPresetPanel(placement, key);
    }
    ~PanelEditor() override
    {
        // Closes only while a frame is still open, so an editor already closed is not closed
        // again.
        if (frame) close();
    }
    bool open(void* window) override
    {
        AEffGUIEditor::open(window);
        frame = new gui::CFrame(gui::CRect(0, 0, 450, 460), this);
        // If the frame fails to open it is released and the panel is never built.
        if (!frame->open(window)) {
            frame->forget();
            frame = nullptr;
            return false;
        }
        // The panel is built only once the frame exists.
        CPresetSystemEditor::open(window);
        return true;
    }
    void close() override
    {
        // The panel is closed first, while its frame still exists.
        CPresetSystemEditor::close();
        if (frame) frame->close();
        frame = nullptr;
        AEffGUIEditor::close();
    }
    void valueChanged(gui::CControl* control) override
    {
        CPresetSystemEditor::valueChanged(control);
        // Controls outside the panel send their value as the parameter with the same index as
        // their tag.
        if (control && !isPanelTag(control->getTag())) sendParameter(control->getTag(), control->getValue());
    }
};

// One instance as the product builds it: effect, editor, registry defaults, program 0.
struct Instance {
    PanelEffect* effect;
    PanelEditor* editor;
    // The effect is created first and handed to the editor; registry defaults are read before
    // program 0 is applied.
    explicit Instance(vst::VstInt32 id = PanelEffect::kId, const char* key = kKey)
        : effect(new PanelEffect(FakeHost::callback, id)), editor(new PanelEditor(effect, key))
    {
        effect->loadEditorDefaults();
        effect->selectProgram(0);
    }
    ~Instance() { delete effect; }
    std::string name(int program) const
    {
        return std::string(effect->programName(program), strnlen(effect->programName(program), 24));
    }
    std::vector<uint8_t> table() const
    {
        const uint8_t* begin = effect->programRecord(0);
        // Reads the program records as one contiguous block of recordSize × 20 bytes starting at
        // program 0.
        return {begin, begin + effect->programRecordSize() * kPrograms};
    }
    std::vector<float> values(int program) const
    {
        return {effect->programValues(program), effect->programValues(program) + kParams};
    }
};

// Button centres: x from the panel layout, y in the middle of the rows.
enum Button : int {
    kSaveBank = 26,
    kDefaultBank = 50,
    kLoadBank = 76,
    kSavePreset = 97,
    kDefaultPreset = 126,
    kLoadPreset = 156,
    kRockerLeft = 320,
    kRockerRight = 338,
    kStoreA = 358,
    kRecallA = 380,
    kStoreB = 401,
    kRecallB = 423,
};
// Button and modifier flags for offscreen events; kDouble marks the double click the default
// buttons require.
constexpr uint32_t kLeft = 1, kRight = 4, kShiftKey = 8, kControlKey = 16, kDouble = 128;

struct PanelTest : ::testing::Test {
    platform::ScopedRegistryRoot registryRoot;
    FakeHost host;
    // Declared after registryRoot, so the instance built here already reads and writes the test's
    // registry root.
    std::unique_ptr<Instance> instance = std::make_unique<Instance>();
    std::unique_ptr<VeldaOffscreenParent> parent = std::make_unique<VeldaOffscreenParent>();
    std::filesystem::path folder;

    void SetUp() override
    {
        ASSERT_TRUE(registryRoot.active());
        std::memset(parent.get(), 0, sizeof(VeldaOffscreenParent));
        parent->magic = VELDA_OFFSCREEN_MAGIC;
        parent->version = VELDA_OFFSCREEN_VERSION;
        // The random seed and a running counter make each fixture's folder distinct, even for
        // tests with the same name.
        static std::atomic<int> counter{0};
        folder = std::filesystem::temp_directory_path() /
                 ("velda-panel-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  std::to_string(counter++) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        // The instance is destroyed first, while the registry root and the folder still exist,
        // because destroying it writes the remembered locations.
        instance.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    PanelEffect& effect() { return *instance->effect; }
    PanelEditor& editor() { return *instance->editor; }
    vst::VstIntPtr dispatch(vst::VstInt32 op, vst::VstInt32 index = 0, vst::VstIntPtr value = 0, void* ptr = nullptr)
    {
        vst::AEffect* record = effect().getAeffect();
        return record->dispatcher(record, op, index, value, ptr, 0.0f);
    }
    void openEditor() { ASSERT_EQ(dispatch(vst::effEditOpen, 0, 0, parent.get()), 1); }
    void event(int32_t type, double x, double y, uint32_t buttons)
    {
        // Events go into a ring at eventWrite modulo its size and wait there until the next idle
        // dispatch.
        VeldaOffscreenEvent& e = parent->events[parent->eventWrite % VELDA_OFFSCREEN_EVENTS];
        e = VeldaOffscreenEvent{};
        e.type = type;
        e.x = x;
        e.y = y;
        e.buttons = buttons;
        ++parent->eventWrite;
    }
    // A key stroke for the editor, delivered at the next idle.
    void key(uint8_t virt, int32_t character = 0)
    {
        VeldaOffscreenEvent& e = parent->events[parent->eventWrite % VELDA_OFFSCREEN_EVENTS];
        e = VeldaOffscreenEvent{};
        e.type = kVeldaKeyDown;
        e.virt = virt;
        e.character = character;
        ++parent->eventWrite;
    }
    void typeText(const std::string& text)
    {
        for (unsigned char c : text) key(0, c);
        // A single idle delivers every queued stroke.
        dispatch(vst::effEditIdle);
    }
    // A press and release on a panel button, delivered at the next idle.
    void click(int x, uint32_t buttons = kLeft)
    {
        event(kVeldaMouseDown, x, 451, buttons);
        event(kVeldaMouseUp, x, 451, buttons);
        dispatch(vst::effEditIdle);
    }
    // The next file dialog chooses this path.
    void answer(const std::filesystem::path& path)
    {
        // Copies at most one byte less than the buffer; its last byte stays zero from SetUp, so
        // the answer always ends in a terminator.
        std::strncpy(parent->fileAnswer, path.string().c_str(), sizeof(parent->fileAnswer) - 1);
    }
    static std::vector<uint8_t> readFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Counts host display refreshes since the last host.clear.
    int displayUpdates() const { return host.count(vst::audioMasterUpdateDisplay); }
};

}  // namespace velda::test::panel
