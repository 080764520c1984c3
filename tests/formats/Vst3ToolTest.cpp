// The VST3 bundles through the velda tool: every factory program renders bit for bit as the VST
// 2.4 build renders it (same blocks, both precisions), the chunk round trip, and the bridge on a
// VST3 plug-in of another maker.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/ToolRunner.h"

namespace fs = std::filesystem;
using namespace velda::test;

namespace {

#ifdef _WIN32
// Suffix of the VST 2.4 build's library on each platform; the VST3 bundles use ".vst3" everywhere.
constexpr const char* kVst24Suffix = ".dll";
#else
constexpr const char* kVst24Suffix = ".so";
#endif

struct Product {
    const char* file;
    int programs;
};

// Library base name and factory program count for each product; the render test runs programs 0 to
// programs - 1.
const Product kProducts[] = {{"VeldaEmberline2", 30}, {"VeldaEmberline", 30}, {"VeldaCindermote", 13}};

Channels testSignal(size_t frames)
{
    // Fixed seed 777 and a linear congruential step make the input identical on every run. Left
    // and right take turns drawing from the one generator, and dividing the signed state by 2^31
    // puts the noise in [-1, 1).
    Channels channels(2, std::vector<float>(frames));
    uint32_t state = 777;
    for (size_t i = 0; i < frames; ++i)
        for (auto& channel : channels) {
            state = state * 1664525u + 1013904223u;
            // A tone with noise, loud enough to drive every program.
            channel[i] = (float)(0.8 * std::sin(0.02 * (double)i) + 0.2 * ((int32_t)state / 2147483648.0));
        }
    return channels;
}

class Vst3Tool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own temporary directory; TearDown removes it through the error_code
        // overload, so a failed removal doesn't throw.
        dir = fs::temp_directory_path() / ("velda-vst3-" + std::to_string(std::rand()));
        fs::create_directories(dir);
        writeFloatWav(file("in.wav"), testSignal(6000));
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string file(const std::string& name) const { return nativePath(dir / name); }

    Channels render(const std::string& plugin, const std::vector<std::string>& options)
    {
        // Every render uses 300-frame blocks, so the 6000 input frames make 20 blocks, and both
        // builds see the same block boundaries.
        std::vector<std::string> arguments = {"render", plugin, file("in.wav"), file("out.wav"), "--block", "300"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const ToolResult result = runVelda(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return readFloatWav(file("out.wav"));
    }

    fs::path dir;
};

}  // namespace

TEST_F(Vst3Tool, EveryFactoryProgramRendersAsTheVst24Build)
{
    for (const Product& p : kProducts) {
        const std::string vst24 = pluginFile(std::string(p.file) + kVst24Suffix);
        const std::string vst3 = pluginFile(std::string(p.file) + ".vst3");
        for (int program = 0; program < p.programs; ++program) {
            const std::vector<std::string> options = {"--program", std::to_string(program)};
            const Channels expected = render(vst24, options);
            // Channels compare exactly: every sample of both channels must match bit for bit.
            ASSERT_EQ(render(vst3, options), expected) << p.file << " program " << program;
        }
        // The last program also runs with 64-bit samples at 96 kHz.
        const std::vector<std::string> wide = {"--program", std::to_string(p.programs - 1), "--double", "--rate",
                                               "96000"};
        const Channels expected = render(vst24, wide);
        ASSERT_EQ(render(vst3, wide), expected) << p.file << " 64-bit at 96 kHz";
    }
}

TEST_F(Vst3Tool, ChunkRoundTripAndRefusalThroughTheComponentState)
{
    const std::string vst3 = pluginFile("VeldaCindermote.vst3");
    const ToolResult get = runVelda({"chunk", "get", vst3, file("state.bin")});
    ASSERT_EQ(get.exitCode, 0) << get.output;
    // This product's state is 1488 bytes; setting it back must succeed.
    EXPECT_EQ(fs::file_size(dir / "state.bin"), 1488u);
    const ToolResult set = runVelda({"chunk", "set", vst3, file("state.bin")});
    EXPECT_EQ(set.exitCode, 0) << set.output;
    // The Emberline2 state is refused by Cindermote.
    ASSERT_EQ(runVelda({"chunk", "get", pluginFile("VeldaEmberline2.vst3"), file("other.bin")}).exitCode, 0);
    // Another product's state must be refused, which the tool reports with a nonzero exit code.
    EXPECT_NE(runVelda({"chunk", "set", vst3, file("other.bin")}).exitCode, 0);
}

#ifndef _WIN32
// Debian's zam-plugins: the bridge and its declarations against someone else's binary.
TEST_F(Vst3Tool, HostsAVst3PluginOfAnotherMaker)
{
    const std::string zam = "/usr/lib/vst3/ZaMaximX2.vst3";
    // The test is skipped when the third-party bundle isn't at this system path.
    if (!fs::exists(zam)) GTEST_SKIP() << "zam-plugins not installed";
    const ToolResult info = runVelda({"info", zam});
    ASSERT_EQ(info.exitCode, 0) << info.output;
    // The info output is matched as exact text, including its padding.
    EXPECT_NE(info.output.find("effect          \"ZaMaximX2\""), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("outputs         2"), std::string::npos) << info.output;
    const Channels out = render(zam, {});
    ASSERT_EQ(out.size(), 2u);
    double energy = 0.0;
    // The summed squares of the left channel must exceed 1, so silent or near-silent output fails.
    for (float sample : out[0]) energy += (double)sample * sample;
    EXPECT_GT(energy, 1.0);
}
#endif
