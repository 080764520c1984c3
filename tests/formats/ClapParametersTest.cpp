// The CLAP face of the products' parameters, seen through the plug-in's own extension: which
// indices are parameters, their ranges, texts both ways, the editor's gestures as events, state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tools/ClapBridge.h"
#include "tools/PluginHost.h"

using namespace velda::tool;
using namespace clap;

namespace {

// Pairs a loaded CLAP product with the plug-in and params pointers taken from its bridge; when
// loading fails the pointers stay null, so every test asserts on params or bridge before using
// them.
struct ClapUnderTest {
    std::unique_ptr<PluginHost> host;
    ClapBridge* bridge = nullptr;
    const clap_plugin_t* plugin = nullptr;
    const clap_plugin_params_t* params = nullptr;

    explicit ClapUnderTest(const std::string& name)
    {
        const char* dir = std::getenv("VELDA_PLUGIN_DIR");
        std::string error;
        // Without VELDA_PLUGIN_DIR the working directory is used, so "Emberline2" becomes
        // "./VeldaEmberline2.clap".
        host = PluginHost::load(std::string(dir ? dir : ".") + "/Velda" + name + ".clap", error);
        EXPECT_TRUE(host) << error;
        if (!host) return;
        bridge = ClapBridge::of(host->effect());
        plugin = bridge->plugin();
        params = bridge->params();
    }

    // Walks every index up to count() and compares ids, because a CLAP id need not equal its
    // index; `found` holds the last info read even on a miss, so callers read it only after true.
    bool info(clap_id id, clap_param_info_t& found) const
    {
        for (uint32_t i = 0; i < params->count(plugin); ++i)
            if (params->get_info(plugin, i, &found) && found.id == id) return true;
        return false;
    }
    std::string text(clap_id id, double value) const
    {
        // Zero-filled, and its full size is passed to the plug-in, so the string stays terminated
        // inside the buffer as long as the plug-in keeps to that size.
        char buffer[64] = {};
        // A refusal is recorded as a non-fatal failure and the buffer is still returned, so the
        // caller's comparison also fails with the text that came back.
        EXPECT_TRUE(params->value_to_text(plugin, id, value, buffer, sizeof buffer));
        return buffer;
    }
};

}  // namespace

TEST(ClapParameters, IdsRangesAndStepsFollowTheEffect)
{
    ClapUnderTest e2("Emberline2");
    ASSERT_TRUE(e2.params);
    struct Case {
        clap_id id;
        const char* name;
        bool stepped;
        double max, defaultValue;
    };
    // For stepped parameters max is the last step (Meters takes 0, 1 or 2); continuous ones run
    // from 0 to 1.
    const Case cases[] = {
        {0, "Process", true, 1, 1},   {4, "Drive", false, 1, 0.5}, {21, "Meters", true, 2, 1},
        {24, "FineTune", true, 3, 3}, {30, "L R", false, 1, 0.0},  {26, "FAT", true, 1, 0},
    };
    for (const Case& c : cases) {
        clap_param_info_t info{};
        ASSERT_TRUE(e2.info(c.id, info)) << c.id;
        EXPECT_STREQ(info.name, c.name);
        EXPECT_EQ((info.flags & CLAP_PARAM_IS_STEPPED) != 0, c.stepped) << c.name;
        EXPECT_TRUE(info.flags & CLAP_PARAM_IS_AUTOMATABLE);
        EXPECT_EQ(info.min_value, 0.0);
        EXPECT_EQ(info.max_value, c.max) << c.name;
        EXPECT_EQ(info.default_value, c.defaultValue) << c.name;
    }
    // Spares and the stored-only meter delay are no parameters; nor are the hidden preferences.
    for (clap_id id : {23u, 31u, 41u, 42u, 43u, 57u}) {
        clap_param_info_t info{};
        // Each excluded id must be absent from get_info and also refused by get_value.
        EXPECT_FALSE(e2.info(id, info)) << id;
        double value = 0;
        EXPECT_FALSE(e2.params->get_value(e2.plugin, id, &value)) << id;
    }
}

TEST(ClapParameters, TextsBothWays)
{
    ClapUnderTest e2("Emberline2");
    ClapUnderTest cm("Cindermote");
    ASSERT_TRUE(e2.params && cm.params);
    // value_to_text: the VST 2.4 display and label, blanks trimmed; the effect is not touched.
    EXPECT_EQ(e2.text(4, 0.0), "-24.00 dB");
    // A stepped parameter is given as its plain step number (2), not as a normalised value.
    EXPECT_EQ(e2.text(21, 2), "Post");
    EXPECT_EQ(e2.text(24, 0), "13 %");
    EXPECT_EQ(cm.text(6, 1.0), "24.00 dB");
    double value = -1;
    ASSERT_TRUE(e2.params->get_value(e2.plugin, 4, &value));
    // Drive's default is read before any text is converted, so the same check at the end shows
    // that text_to_value left it alone.
    EXPECT_EQ(value, 0.5);

    struct Case {
        ClapUnderTest* plugin;
        clap_id id;
        const char* text;
        bool taken;
        double value;
    };
    // Worked values: "-6" dB gives (-6 + 24) / 48 = 0.375, and Cindermote's "6" gives 30 / 48 =
    // 0.625.
    const Case cases[] = {
        {&e2, 4, "-6", true, 0.375},                                // Drive in dB, (t + 24) / 48
        {&e2, 4, "-6.00 dB", true, 0.375},                          // what value_to_text gave
        {&e2, 10, "20000", true, 1.0},                              // HighFreq clamps
        {&e2, 12, "abc", false, 0},                                 // no number
        {&e2, 21, "post", true, 2},                                 // a step by its display
        {&e2, 24, "25 %", true, 1},        {&e2, 0, "1", true, 1},  // a step by its number
        {&e2, 15, "3", false, 0},                                   // no typed-entry rule for LowSat
        {&cm, 6, "6", true, 0.625},                                 // Cindermote Drive, (t + 24) / 48
        {&cm, 4, "50", true, 0.5},                                  // Speed in per cent
    };
    for (const Case& c : cases) {
        double v = -1;
        // v starts at -1 and is compared only when the text is taken, because a refused text may
        // leave it untouched.
        EXPECT_EQ(c.plugin->params->text_to_value(c.plugin->plugin, c.id, c.text, &v), c.taken) << c.text;
        if (c.taken) {
            EXPECT_NEAR(v, c.value, 1e-6) << c.text;
        }
    }
    // Converting text changes no parameter.
    ASSERT_TRUE(e2.params->get_value(e2.plugin, 4, &value));
    EXPECT_EQ(value, 0.5);
}

TEST(ClapParameters, StateRefusalsChangeNothing)
{
    ClapUnderTest e2("Emberline2");
    ASSERT_TRUE(e2.bridge);
    const std::vector<uint8_t> saved = e2.host->getChunk();
    // The exact size pins the chunk layout, so a changed layout fails here before any refusal is
    // tried.
    ASSERT_EQ(saved.size(), 5792u);
    // Drive moves off its default, so `changed` differs from `saved` and a partial restore would
    // show.
    e2.host->setParameter(4, 0.9f);
    const std::vector<uint8_t> changed = e2.host->getChunk();
    std::vector<uint8_t> wrongFormat = changed;
    // Flips a single bit while keeping the length, so a refusal cannot come from the size check
    // alone.
    wrongFormat[3] ^= 0x02;
    std::vector<uint8_t> foreign = changed;
    foreign[4] ^= 0x20;
    // Four bad chunks: empty, one byte short, and the two bit-flipped copies. After each one the
    // chunk must still equal `changed`, so a refused load leaves nothing half-applied.
    for (const auto& bad :
         {std::vector<uint8_t>(), std::vector<uint8_t>(changed.begin(), changed.end() - 1), wrongFormat, foreign}) {
        EXPECT_LT(e2.host->setChunk(bad), 0);
        EXPECT_EQ(e2.host->getChunk(), changed);
    }
    // Loading the untouched chunk returns 0 and also brings Drive back to 0.5, which shows that
    // setChunk restores parameter values too.
    EXPECT_EQ(e2.host->setChunk(saved), 0);
    EXPECT_EQ(e2.host->getChunk(), saved);
    EXPECT_EQ(e2.host->getParameter(4), 0.5f);
}
