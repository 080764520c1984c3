// The LV2 adapter's own rules, on Velda Emberline2: port symbols and values, when ports reach the
// effect, the state properties with their refusals, and the editor's port writes.
#include <gtest/gtest.h>

#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "formats/lv2/Lv2Plugin.h"
#include "formats/lv2/Lv2Ports.h"
#include "formats/lv2/Lv2Ui.h"
#include "platform/OffscreenParent.h"
#include "tools/AllocationCounter.h"

using namespace velda::formats;
using namespace velda::formats::lv2;

namespace {

constexpr const char* kUri = "https://velda-acoustics.com/plugins/emberline2";
// Parameter indices, not port numbers; parameterPort maps them to the port a host connects.
constexpr int kDrive = 4, kMeters = 21, kFineTune = 24;

// Hands out ids 1, 2, 3 … in first-seen order, and emplace returns the existing id for a repeated
// URI: first URI → 1, second → 2, first again → 1; 0 is never given out.
struct UridMap {
    std::map<std::string, LV2_URID> ids;
    // The handle is `this`, so the object must stay at its address while the plug-in holds the
    // feature.
    LV2_URID_Map map{this, [](LV2_URID_Map_Handle self, const char* uri) {
                         auto& ids = static_cast<UridMap*>(self)->ids;
                         return ids.emplace(uri, (LV2_URID)ids.size() + 1).first->second;
                     }};
    LV2_Feature feature{LV2_URID__map, &map};
    // Goes through the same callback as the plug-in, so the ids the test builds match the
    // plug-in's.
    LV2_URID operator()(const std::string& uri) { return map.map(this, uri.c_str()); }
};

struct Property {
    uint32_t type;
    std::vector<uint8_t> bytes;
};
using Properties = std::map<uint32_t, Property>;

// Keeps a copy of the bytes, overwriting any earlier value under the same key; flags are ignored.
LV2_State_Status store(LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type, uint32_t)
{
    const auto* bytes = static_cast<const uint8_t*>(value);
    (*static_cast<Properties*>(handle))[key] = {type, std::vector<uint8_t>(bytes, bytes + size)};
    return LV2_STATE_SUCCESS;
}

// A missing key gives nullptr; otherwise the pointer is into the map's storage and is valid until
// that entry changes. Every property is reported as POD and portable.
const void* retrieve(LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
{
    auto& properties = *static_cast<Properties*>(handle);
    auto found = properties.find(key);
    if (found == properties.end()) return nullptr;
    *size = found->second.bytes.size();
    *type = found->second.type;
    *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    return found->second.bytes.data();
}

// One instance with every port connected, as a host holds it.
struct Instance {
    explicit Instance(bool withMap = true)
    {
        // Without the map the list holds only terminators, so the plug-in is created with no
        // features at all.
        const LV2_Feature* features[] = {withMap ? &urids.feature : nullptr, nullptr};
        plugin.reset(Lv2Plugin::create(kUri, 44100.0, features));
        const auto& parameters = plugin->effect().parameters();
        ports.resize(kFirstParameterPort + parameters.size());
        // Ports start at each default in port units, so the first run sees no host change.
        for (const ParameterInfo& p : parameters) ports[parameterPort(p.index)] = portValue(p, p.defaultValue);
        // Ports below kLatencyPort get 4096-frame audio buffers, so run() must not exceed 4096
        // frames; the tests feed buffers 0 and 1 and read buffer 2.
        for (uint32_t i = 0; i < kLatencyPort; ++i) plugin->connectPort(i, audio[i].data());
        // The plug-in keeps pointers into `ports`, so the vector must never resize after this.
        for (uint32_t i = kLatencyPort; i < ports.size(); ++i) plugin->connectPort(i, &ports[i]);
        plugin->activate();
    }
    void run(uint32_t frames = 64) { plugin->run(frames); }
    float& port(int parameter) { return ports[parameterPort(parameter)]; }
    // The effect's own normalised value, as opposed to the port value the host wrote.
    float value(int parameter) { return plugin->effect().getParameter(parameter); }
    Properties save()
    {
        Properties saved;
        // The expectation is recorded but the properties are still returned, so the caller's
        // checks still run.
        EXPECT_EQ(plugin->save(store, &saved), LV2_STATE_SUCCESS);
        return saved;
    }

    UridMap urids;
    std::unique_ptr<Lv2Plugin> plugin;
    std::vector<float> ports;
    std::vector<float> audio[4] = {std::vector<float>(4096), std::vector<float>(4096), std::vector<float>(4096),
                                   std::vector<float>(4096)};
};

}  // namespace

TEST(Lv2Ports, SymbolsAreUniqueIdentifiersDerivedFromTheNames)
{
    EffectHost host;
    auto effect = HostedEffect::create(host);
    const auto symbols = portSymbols(effect->parameters());
    // Only the audio and latency ports are pre-seeded, so a parameter symbol may not repeat one of
    // them or another parameter; insert().second is false on a duplicate.
    ASSERT_EQ(symbols.size(), 42u);
    EXPECT_EQ(symbols[0], "process");
    EXPECT_EQ(symbols[2], "mono_stereo");
    EXPECT_EQ(symbols[30], "l_r");
    EXPECT_EQ(symbols[23], "spare_23");
    const std::regex identifier("[a-z_][a-z0-9_]*");
    std::set<std::string> seen{"in_l", "in_r", "out_l", "out_r", "latency"};
    for (const std::string& symbol : symbols) {
        EXPECT_TRUE(std::regex_match(symbol, identifier)) << symbol;
        EXPECT_TRUE(seen.insert(symbol).second) << symbol;
    }
}

// `port` is the value sent on the LV2 port and `back` the normalised value read back from it.
// Stepped values round to the nearest step: meters 0.34 × 2 = 0.68 → step 1 → 1/2, fine tune 0.4 ×
// 3 = 1.2 → step 1 → 1/3.
TEST(Lv2Ports, SteppedValuesTravelAsStepsAndContinuousOnesUnchanged)
{
    ParameterInfo continuous, toggle, meters, fineTune;
    toggle.stepCount = 1;
    toggle.isSwitch = true;
    meters.stepCount = 2;
    fineTune.stepCount = 3;
    struct Case {
        const ParameterInfo& parameter;
        float normalised, port, back;
    } cases[] = {
        {continuous, 0.123456789f, 0.123456789f, 0.123456789f},
        {continuous, 1e-7f, 1e-7f, 1e-7f},
        {toggle, 0.3f, 0.0f, 0.0f},
        {toggle, 0.5f, 1.0f, 1.0f},
        {meters, 0.34f, 1.0f, 0.5f},
        {meters, 1.0f, 2.0f, 1.0f},
        {fineTune, 0.4f, 1.0f, 1.0f / 3.0f},
        {fineTune, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(portValue(c.parameter, c.normalised), c.port) << c.normalised;
        EXPECT_EQ(normalisedValue(c.parameter, c.port), c.back) << c.port;
    }
    // Hosts may send anything: values are kept in the port's range, steps rounded.
    EXPECT_EQ(normalisedValue(continuous, 1.5f), 1.0f);
    EXPECT_EQ(normalisedValue(continuous, -0.5f), 0.0f);
    // 1.4 rounds to step 1 → 0.5; fine tune's 7 is clamped to its top step 3 → 1.0.
    EXPECT_EQ(normalisedValue(meters, 1.4f), 0.5f);
    EXPECT_EQ(normalisedValue(fineTune, 7.0f), 1.0f);
}

TEST(Lv2Plugin, RunsWithoutAnyHostFeatureButKeepsNoStateWithoutAMap)
{
    // No features at all: audio and latency still work, but saving needs the URID map.
    Instance bare(false);
    // The same sine goes into both inputs; only the output's peak is checked.
    for (size_t i = 0; i < 4096; ++i) bare.audio[0][i] = bare.audio[1][i] = (float)std::sin(i * 0.05);
    bare.run(4096);
    EXPECT_EQ(bare.ports[kLatencyPort], 639.0f);
    float peak = 0.0f;
    for (float s : bare.audio[2]) peak = std::fmax(peak, std::fabs(s));
    EXPECT_GT(peak, 0.1f);
    Properties saved;
    // Refused before anything is stored.
    EXPECT_EQ(bare.plugin->save(store, &saved), LV2_STATE_ERR_NO_FEATURE);
    EXPECT_TRUE(saved.empty());
}

TEST(Lv2Plugin, PortsReachTheEffectOnlyWhenTheHostChangesThem)
{
    Instance fx;
    fx.run();
    // A factory program chosen through the state: the unchanged ports must not undo it.
    Properties program{{fx.urids(std::string(kUri) + kProgramKeySuffix), {fx.urids(LV2_ATOM__Int), {6, 0, 0, 0}}}};
    ASSERT_EQ(fx.plugin->restore(retrieve, &program), LV2_STATE_SUCCESS);
    EXPECT_EQ(fx.plugin->effect().currentProgram(), 6);
    const std::vector<uint8_t> afterProgram = fx.plugin->effect().getState();
    // Ports still hold their defaults, which the host never changed, so this run must not push
    // them over the program's values.
    fx.run();
    EXPECT_EQ(fx.plugin->effect().getState(), afterProgram);

    fx.port(kDrive) = 0.8125f;
    fx.run();
    EXPECT_EQ(fx.value(kDrive), 0.8125f);

    // A stepped value between steps stays exact while the host's step names the same step.
    fx.plugin->effect().setParameter(kMeters, 0.34f);
    fx.port(kMeters) = 2.0f;
    fx.run();
    EXPECT_EQ(fx.value(kMeters), 1.0f);
    fx.plugin->effect().setParameter(kMeters, 0.34f);
    // Port 1.0 names step 1, the same step as 0.34, so the exact value survives even though the
    // port changed from 2.0.
    fx.port(kMeters) = 1.0f;
    fx.run();
    EXPECT_EQ(fx.value(kMeters), 0.34f);
    fx.port(kFineTune) = 1.0f;
    fx.run();
    EXPECT_EQ(fx.value(kFineTune), 1.0f / 3.0f);
}

TEST(Lv2Plugin, RunAllocatesNothingWhileEveryPortMoves)
{
    if (!velda::tool::allocationCountingAvailable()) GTEST_SKIP() << "allocations cannot be counted here";
    Instance fx;
    fx.run();
    const auto& parameters = fx.plugin->effect().parameters();
    // Created after construction and the first run, so only the allocations made by the loop below
    // are counted.
    velda::tool::AllocationScope scope;
    for (int round = 0; round < 8; ++round) {
        // Stepped ports cycle through 0…stepCount and continuous ones through ninths: round 2 at
        // index 4 gives (14 + 4) % 10 = 8 → 8/9. Blocks alternate between 17 and 4096 frames.
        for (const ParameterInfo& p : parameters)
            fx.port(p.index) = p.stepCount > 0 ? (float)((round + p.index) % (p.stepCount + 1))
                                               : (float)((round * 7 + p.index) % 10) / 9.0f;
        fx.run(round % 2 ? 4096 : 17);
    }
    EXPECT_EQ(scope.count(), 0u);
}

TEST(Lv2Plugin, StateCarriesTheChunkAndRefusesWhatTheEffectRefuses)
{
    Instance first;
    first.port(kDrive) = 0.25f;
    first.run();
    const Properties saved = first.save();
    const uint32_t chunkKey = first.urids(std::string(kUri) + kChunkKeySuffix);
    ASSERT_EQ(saved.count(chunkKey), 1u);
    EXPECT_EQ(saved.at(chunkKey).type, first.urids(LV2_ATOM__Chunk));
    EXPECT_EQ(saved.at(chunkKey).bytes.size(), 5792u);

    Instance second;
    // Every refused restore must leave exactly this state, with nothing partly applied.
    const std::vector<uint8_t> fresh = second.plugin->effect().getState();
    struct Damage {
        const char* name;
        Properties properties;
        LV2_State_Status expected;
    };
    Properties foreign = saved, wrongType = saved, badProgram;
    foreign[chunkKey].bytes[4] ^= 0x20;  // another plug-in's unique ID
    wrongType[chunkKey].type = first.urids(LV2_ATOM__String);
    // A program outside the factory range.
    badProgram[first.urids(std::string(kUri) + kProgramKeySuffix)] = {first.urids(LV2_ATOM__Int), {30, 0, 0, 0}};
    const Damage damages[] = {{"foreign chunk", foreign, LV2_STATE_ERR_UNKNOWN},
                              {"chunk of another type", wrongType, LV2_STATE_ERR_BAD_TYPE},
                              {"program out of range", badProgram, LV2_STATE_ERR_UNKNOWN}};
    for (const Damage& damage : damages) {
        // retrieve only reads, so casting away const for the handle is harmless.
        EXPECT_EQ(second.plugin->restore(retrieve, const_cast<Properties*>(&damage.properties)), damage.expected)
            << damage.name;
        EXPECT_EQ(second.plugin->effect().getState(), fresh) << damage.name;
    }
    ASSERT_EQ(second.plugin->restore(retrieve, const_cast<Properties*>(&saved)), LV2_STATE_SUCCESS);
    // After a good restore, the effect's state is byte for byte the saved chunk and the
    // port-driven Drive value comes back.
    EXPECT_EQ(second.plugin->effect().getState(), saved.at(chunkKey).bytes);
    EXPECT_EQ(second.value(kDrive), 0.25f);
}

namespace {

struct UiHost {
    struct Write {
        uint32_t port;
        float value;
    };
    std::vector<Write> writes;
    std::vector<std::pair<uint32_t, bool>> touches;
    int width = 0, height = 0;
    LV2UI_Resize resize{this, [](LV2UI_Feature_Handle self, int w, int h) {
                            static_cast<UiHost*>(self)->width = w;
                            static_cast<UiHost*>(self)->height = h;
                            return 0;
                        }};
    LV2UI_Touch touch{this, [](LV2UI_Feature_Handle self, uint32_t port, bool grabbed) {
                          static_cast<UiHost*>(self)->touches.emplace_back(port, grabbed);
                      }};
    // Format 0 is a plain float for a control port; the ASSERTs return from this function early on
    // anything else.
    static void write(LV2UI_Controller self, uint32_t port, uint32_t size, uint32_t format, const void* buffer)
    {
        ASSERT_EQ(size, sizeof(float));
        ASSERT_EQ(format, 0u);
        static_cast<UiHost*>(const_cast<void*>(self))->writes.push_back({port, *static_cast<const float*>(buffer)});
    }
};

}  // namespace

TEST(Lv2Ui, OpensOnTheInstanceAndWritesEditsAndProgramChangesToThePorts)
{
    Instance fx;
    auto record = std::make_unique<VeldaOffscreenParent>();
    // Every field but magic and version starts at zero.
    std::memset(record.get(), 0, sizeof(VeldaOffscreenParent));
    record->magic = VELDA_OFFSCREEN_MAGIC;
    record->version = VELDA_OFFSCREEN_VERSION;
    UiHost host;
    const LV2_Feature parent{LV2_UI__parent, record.get()};
    const LV2_Feature instance{LV2_INSTANCE_ACCESS_URI, fx.plugin.get()};
    const LV2_Feature resize{LV2_UI__resize, &host.resize};
    const LV2_Feature touch{LV2_UI__touch, &host.touch};
    const LV2_Feature* withoutInstance[] = {&parent, &resize, nullptr};
    LV2UI_Widget widget = nullptr;
    // Without instance access the UI refuses to open and returns nullptr.
    EXPECT_EQ(Lv2Ui::create(&UiHost::write, &host, &widget, withoutInstance), nullptr);

    const LV2_Feature* features[] = {&parent, &instance, &resize, &touch, nullptr};
    std::unique_ptr<Lv2Ui> ui(Lv2Ui::create(&UiHost::write, &host, &widget, features));
    ASSERT_TRUE(ui);
    // Opening the UI opens the effect's editor and asks the host to resize to the editor's 450 ×
    // 460.
    EXPECT_TRUE(fx.plugin->effect().isEditorOpen());
    EXPECT_EQ(host.width, 450);
    EXPECT_EQ(host.height, 460);
    // Nothing has changed yet, so idle writes nothing.
    ui->idle();
    EXPECT_TRUE(host.writes.empty());

    // An edit in the editor: the effect reports it, the UI writes the port within the gesture.
    fx.plugin->beginEdit(kFineTune);
    fx.plugin->effect().setParameter(kFineTune, 1.0f / 3.0f);
    fx.plugin->parameterEdited(kFineTune, 1.0f / 3.0f);
    fx.plugin->endEdit(kFineTune);
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(host.writes[0].port, parameterPort(kFineTune));
    EXPECT_EQ(host.writes[0].value, 1.0f);
    EXPECT_EQ(host.touches, (std::vector<std::pair<uint32_t, bool>>{{parameterPort(kFineTune), true},
                                                                    {parameterPort(kFineTune), false}}));

    // A program chosen in the preset panel changes values without edits: the next idle writes them.
    host.writes.clear();
    // The program changes values without edits, so only idle notices them; each write must equal
    // the effect's current value in port units.
    fx.plugin->effect().selectProgram(13);
    ui->idle();
    EXPECT_FALSE(host.writes.empty());
    for (const auto& write : host.writes) {
        const int index = (int)(write.port - kFirstParameterPort);
        EXPECT_EQ(write.value, portValue(fx.plugin->effect().parameters()[(size_t)index], fx.value(index)));
    }
    host.writes.clear();
    // The values were written by the last idle, so a second idle writes nothing.
    ui->idle();
    EXPECT_TRUE(host.writes.empty());

    // Destroying the UI closes the effect's editor.
    ui.reset();
    EXPECT_FALSE(fx.plugin->effect().isEditorOpen());
}
