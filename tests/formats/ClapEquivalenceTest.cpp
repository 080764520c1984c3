// Each CLAP build against its VST 2.4 build, both loaded as velda loads them: the same factory
// program and the same host blocks give the same output bit for bit, at 32 and 64 bits, and a
// parameter event inside a block takes effect at its own sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tools/ClapBridge.h"
#include "tools/PluginHost.h"
#include "tools/ProgramSelector.h"

using namespace velda::tool;

namespace {

constexpr double kRate = 44100.0;
constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxBlock = 1024;
constexpr int kBlocks[] = {512, 1, 333, 64, 1000, 17};

std::string pluginPath(const std::string& name, bool clap)
{
    const char* dir = std::getenv("VELDA_PLUGIN_DIR");
#ifdef _WIN32
    const char* library = ".dll";
#else
    const char* library = ".so";
#endif
    return std::string(dir ? dir : ".") + "/Velda" + name + (clap ? ".clap" : library);
}

std::unique_ptr<PluginHost> load(const std::string& name, bool clap, bool wide)
{
    std::string error;
    std::unique_ptr<PluginHost> host = PluginHost::load(pluginPath(name, clap), error);
    EXPECT_TRUE(host) << error;
    if (host) host->open(kRate, kMaxBlock, wide);
    return host;
}

// Stereo test signal: a swept tone whose level rises through the knee, with noise on the right.
template <typename Sample>
std::vector<std::vector<Sample>> signal(int frames)
{
    std::vector<std::vector<Sample>> channels(2, std::vector<Sample>(frames));
    uint32_t noise = 12345;
    for (int i = 0; i < frames; ++i) {
        const double t = i / kRate;
        const double level = 0.02 + 1.4 * i / frames;
        noise = noise * 1664525u + 1013904223u;
        channels[0][i] = (Sample)(level * std::sin(2.0 * kPi * (80.0 + 3000.0 * t) * t));
        channels[1][i] = (Sample)(0.7 * channels[0][i] + level * 0.3 * ((noise >> 8) / 8388608.0 - 1.0));
    }
    return channels;
}

struct Cut {
    int frame;
    int index;    // effect parameter index
    float value;  // normalised
};

// Renders `input` in the block pattern; VST 2.4 hosts set a cut's value between blocks that end
// at its frame, CLAP hosts queue it as an event inside the block.
template <typename Sample>
std::vector<std::vector<Sample>> render(PluginHost& host, const std::vector<std::vector<Sample>>& input,
                                        const std::vector<Cut>& cuts, bool splitAtCuts)
{
    const int frames = (int)input[0].size();
    std::vector<std::vector<Sample>> output(2, std::vector<Sample>(frames));
    host.resume();
    ClapBridge* bridge = ClapBridge::of(host.effect());
    size_t nextCut = 0;
    for (int at = 0, b = 0; at < frames; ++b) {
        int n = std::min(kBlocks[b % std::size(kBlocks)], frames - at);
        for (; nextCut < cuts.size() && cuts[nextCut].frame <= at; ++nextCut)
            host.setParameter(cuts[nextCut].index, cuts[nextCut].value);
        if (nextCut < cuts.size() && cuts[nextCut].frame < at + n) {
            if (splitAtCuts) {
                n = cuts[nextCut].frame - at;
            } else {
                for (; nextCut < cuts.size() && cuts[nextCut].frame < at + n; ++nextCut) {
                    const Cut& cut = cuts[nextCut];
                    int position = -1;
                    for (int i = 0; i < host.effect()->numParams; ++i)
                        if (bridge->parameterId(i) == (clap::clap_id)cut.index) position = i;
                    EXPECT_GE(position, 0) << "parameter " << cut.index << " is no CLAP parameter";
                    bridge->queueParameter(position, (double)cut.value, (uint32_t)(cut.frame - at));
                }
            }
        }
        Sample* ins[2] = {const_cast<Sample*>(input[0].data()) + at, const_cast<Sample*>(input[1].data()) + at};
        Sample* outs[2] = {output[0].data() + at, output[1].data() + at};
        if constexpr (sizeof(Sample) == sizeof(double))
            host.processDouble(ins, outs, n);
        else
            host.processFloat(ins, outs, n);
        at += n;
    }
    host.suspend();
    return output;
}

template <typename Sample>
int firstDifference(const std::vector<std::vector<Sample>>& a, const std::vector<std::vector<Sample>>& b)
{
    for (size_t c = 0; c < a.size(); ++c)
        for (size_t i = 0; i < a[c].size(); ++i)
            if (std::memcmp(&a[c][i], &b[c][i], sizeof(Sample)) != 0) return (int)i;
    return -1;
}

struct Product {
    const char* name;
    int programs;
};
constexpr Product kProducts[] = {{"Emberline2", 30}, {"Emberline", 30}, {"Cindermote", 13}};

template <typename Sample>
void everyProgramMatches(const Product& product)
{
    const bool wide = sizeof(Sample) == sizeof(double);
    auto vst = load(product.name, false, wide);
    auto clap = load(product.name, true, wide);
    ASSERT_TRUE(vst && clap);
    ProgramSelector vstPrograms(*vst), clapPrograms(*clap);
    ASSERT_EQ((int)clapPrograms.names().size(), product.programs);
    EXPECT_EQ(clapPrograms.names(), vstPrograms.names());
    const auto input = signal<Sample>(12000);
    for (int p = 0; p < product.programs; ++p) {
        vstPrograms.select(p);
        clapPrograms.select(p);
        const int at = firstDifference(render(*vst, input, {}, true), render(*clap, input, {}, true));
        EXPECT_EQ(at, -1) << product.name << " program " << p << " \"" << vstPrograms.names()[p] << "\" at "
                          << (wide ? 64 : 32) << " bits differs from frame " << at;
    }
}

}  // namespace

TEST(ClapEquivalence, EveryFactoryProgramAt32Bits)
{
    for (const Product& product : kProducts) everyProgramMatches<float>(product);
}

TEST(ClapEquivalence, EveryFactoryProgramAt64Bits)
{
    for (const Product& product : kProducts) everyProgramMatches<double>(product);
}

// Drive, a stepped mode switch and Output move inside host blocks; the CLAP build applies each at
// its sample, which matches the VST 2.4 build given blocks cut there. A change applied at the
// block's start instead shows as a difference.
TEST(ClapEquivalence, AutomationLandsOnItsSample)
{
    const std::vector<Cut> cuts = {{700, 4, 0.9f}, {1301, 1, 1.0f}, {2047, 14, 0.2f}, {2047, 4, 0.1f}, {5000, 3, 0.0f}};
    for (bool wide : {false, true}) {
        auto vst = load("Emberline2", false, wide);
        auto clap = load("Emberline2", true, wide);
        ASSERT_TRUE(vst && clap);
        if (wide) {
            const auto input = signal<double>(8000);
            const auto expected = render(*vst, input, cuts, true);
            EXPECT_EQ(firstDifference(expected, render(*clap, input, cuts, false)), -1);
        } else {
            const auto input = signal<float>(8000);
            const auto expected = render(*vst, input, cuts, true);
            EXPECT_EQ(firstDifference(expected, render(*clap, input, cuts, false)), -1);
            // The same changes one sample late are heard.
            auto clapLate = load("Emberline2", true, wide);
            std::vector<Cut> late = cuts;
            for (Cut& cut : late) cut.frame += 1;
            EXPECT_NE(firstDifference(expected, render(*clapLate, input, late, false)), -1);
        }
    }
}
