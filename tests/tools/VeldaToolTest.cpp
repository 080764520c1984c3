// End-to-end runs of the velda executable against a fixture effect, our own plug-in and a
// plug-in of another maker.
#include "tools/ToolRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;
using namespace velda::test;

namespace {

#ifdef _WIN32
constexpr const char* kLibrarySuffix = ".dll";
#else
constexpr const char* kLibrarySuffix = ".so";
#endif

// Latency the fixture reports, in samples; render must remove exactly this delay for the output to
// equal the input.
constexpr int kFixtureLatency = 37;

// Fixture library under tests/fixtures in the build tree.
std::string fixture(const std::string& name)
{
    return buildFile(std::string("tests/fixtures/") + name + kLibrarySuffix);
}

// A deterministic, non-trivial stereo test signal.
Channels testSignal(size_t frames, int channelCount = 2)
{
    // Fills the channels one after another from one generator seeded with 12345, so every run gets
    // the same samples while the channels differ.
    Channels channels(channelCount, std::vector<float>(frames));
    uint32_t state = 12345;
    for (auto& channel : channels)
        for (float& sample : channel) {
            // Unsigned overflow wraps modulo 2^32, as the language defines.
            state = state * 1664525u + 1013904223u;
            // The state read as signed 32-bit and divided by 2^32 keeps each sample in [-0.5,
            // 0.5).
            sample = (float)((int32_t)state / 4294967296.0);
        }
    return channels;
}

// Gives each test its own empty temporary folder, and checks that the tool and the plain fixture
// exist before the test body runs.
class VeldaTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Joins the test name with the process id, so the same test run from two build trees at
        // once keeps its own files.
        dir =
            fs::temp_directory_path() / ("velda-tool-" + std::string(info->name()) + "-" + std::to_string(processId()));
        fs::create_directories(dir);
        // An ASSERT in SetUp stops the test before its body when either file is missing.
        ASSERT_TRUE(fileExists(veldaExecutable())) << veldaExecutable();
        ASSERT_TRUE(fileExists(fixture("VeldaFixture"))) << fixture("VeldaFixture");
    }
    void TearDown() override
    {
        std::error_code ec;
        // Removes the folder and everything in it, ignoring errors.
        fs::remove_all(dir, ec);
    }
    // A file in the test folder, in the tool's native path form.
    std::string file(const std::string& name) const { return nativePath(dir / name); }
    // Names of the entries directly inside the folder, used to prove that failed runs left no
    // extra files.
    std::set<std::string> filesInDir() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
        return names;
    }

    fs::path dir;
};

TEST_F(VeldaTool, InfoReportsIdentityLatencyParametersAndChunkPrograms)
{
    // Each expected fragment must appear somewhere in the output: name, vendor, four-character ID,
    // latency, the parameter with its display and label, and the program names.
    ToolResult result = runVelda({"info", fixture("VeldaFixture")});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    for (const char* expected : {"\"Velda Fixture\"", "\"velda tests\"", "VtFx", "0x00001030", "37 samples at 44100 Hz",
                                 "\"Gain\" = \"0.500\" \"x\"", "3 kept in the state chunk", "\"Half\"", "\"Mute\""})
        EXPECT_NE(result.output.find(expected), std::string::npos) << expected << "\n" << result.output;
}

// Exact equality with the input proves that render removed the fixture's 37-sample delay. The
// options cover one-sample and odd block sizes, double precision, and another rate with a large
// block.
TEST_F(VeldaTool, RenderLinesUpWithTheInputAtAnyBlockSizeAndPrecision)
{
    Channels input = testSignal(3000);
    writeFloatWav(file("in.wav"), input);
    const std::vector<std::vector<std::string>> options = {
        {}, {"--block", "1"}, {"--block", "17"}, {"--double"}, {"--block", "4096", "--rate", "96000"}};
    for (const auto& extra : options) {
        std::vector<std::string> arguments = {"render", fixture("VeldaFixture"), file("in.wav"), file("out.wav")};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        ToolResult result = runVelda(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        Channels output = readFloatWav(file("out.wav"));
        ASSERT_EQ(output.size(), 2u);
        ASSERT_EQ(output[0].size(), input[0].size());
        // Exact float comparison: any leftover delay or processing error shows up.
        EXPECT_EQ(output, input) << "latency " << kFixtureLatency << " not compensated with options " << extra.size();
    }
}

// This fixture announces its latency only while processing; render must notice the change, say so,
// and still line the output up with the input.
TEST_F(VeldaTool, RenderLinesUpWhenTheLatencyIsAnnouncedWhileProcessing)
{
    Channels input = testSignal(3000);
    writeFloatWav(file("in.wav"), input);
    ToolResult result =
        runVelda({"render", fixture("VeldaLateLatency"), file("in.wav"), file("out.wav"), "--block", "256"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("changed its latency from 0 to 37"), std::string::npos) << result.output;
    EXPECT_EQ(readFloatWav(file("out.wav")), input);
}

TEST_F(VeldaTool, RenderAppliesChunkThenProgramThenParameterValues)
{
    Channels input = testSignal(500);
    writeFloatWav(file("in.wav"), input);
    // chunk get saves the fixture's current state, which is edited below.
    ASSERT_EQ(runVelda({"chunk", "get", fixture("VeldaFixture"), file("state.chunk")}).exitCode, 0);
    std::string chunk = readText(file("state.chunk"));
    // Pins the chunk size, so the byte written at offset 12 below is known to lie inside the
    // chunk.
    ASSERT_EQ(chunk.size(), 32u + 3 * 32);
    chunk[12] = 2;  // current program: "Mute"
    writeText(file("mute.chunk"), chunk);

    // Each case gives the gain the output must show. A program is chosen by index or by name,
    // ignoring case and surrounding spaces. --set applies after the program, so 0.375 gives 0.75.
    // A --program after --chunk replaces the chunk's Mute.
    struct Case {
        std::vector<std::string> options;
        float gain;
    } cases[] = {
        {{"--program", "1"}, 0.5f},
        {{"--program", " half "}, 0.5f},
        {{"--program", "Mute"}, 0.0f},
        {{"--set", "0=1"}, 2.0f},
        {{"--program", "1", "--set", "0=0.375"}, 0.75f},
        {{"--chunk", file("mute.chunk")}, 0.0f},
        {{"--chunk", file("mute.chunk"), "--program", "Unity"}, 1.0f},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"render", fixture("VeldaFixture"), file("in.wav"), file("out.wav")};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        ToolResult result = runVelda(arguments);
        // Every case has at least two options, so options[1] is in range.
        ASSERT_EQ(result.exitCode, 0) << c.options[0] << " " << c.options[1] << "\n" << result.output;
        Channels output = readFloatWav(file("out.wav"));
        ASSERT_EQ(output[1].size(), input[1].size());
        // Channel 1 is compared sample by sample against the input times the expected gain, with
        // exact equality.
        for (size_t i = 0; i < input[1].size(); ++i)
            ASSERT_EQ(output[1][i], input[1][i] * c.gain) << c.options[1] << " at " << i;
    }
}

TEST_F(VeldaTool, RenderKeepsTheSampleFormatAndClipsIntegers)
{
    // Channel 0 steps by 7919 modulo 60000, shifted into -30000..29999; for example, sample 1 is
    // -22081. Channel 1 is minus half of channel 0.
    std::vector<std::vector<int16_t>> input(2, std::vector<int16_t>(2000));
    for (size_t i = 0; i < input[0].size(); ++i) {
        input[0][i] = (int16_t)((i * 7919) % 60000 - 30000);
        input[1][i] = (int16_t)(-(int)input[0][i] / 2);
    }
    writePcm16Wav(file("in16.wav"), input);

    // At the fixture's default setting, 16-bit input must come back as identical 16-bit PCM
    // samples.
    ASSERT_EQ(runVelda({"render", fixture("VeldaFixture"), file("in16.wav"), file("out16.wav")}).exitCode, 0);
    int bits = 0;
    EXPECT_EQ(readPcm16Wav(file("out16.wav"), &bits), input);
    EXPECT_EQ(bits, 16);

    // Gain 2: integer output clips at full scale instead of wrapping round.
    ASSERT_EQ(
        runVelda({"render", fixture("VeldaFixture"), file("in16.wav"), file("loud.wav"), "--set", "0=1"}).exitCode, 0);
    auto loud = readPcm16Wav(file("loud.wav"));
    ASSERT_EQ(loud.size(), 2u);
    for (size_t i = 0; i < input[0].size(); ++i) {
        // Doubling pushes many samples past the int16 range. For example, -22081 becomes -44162
        // and clamps to -32768.
        int expected = std::clamp(2 * (int)input[0][i], -32768, 32767);
        ASSERT_EQ(loud[0][i], expected) << i;
    }

#ifndef _WIN32
    // Through FLAC and AIFF and back: the same 16-bit samples.
    for (const char* name : {"mid.flac", "mid.aiff"}) {
        // Writing each format and reading it back to WAV tests both the tool's encoder and its
        // decoder.
        ASSERT_EQ(runVelda({"render", fixture("VeldaFixture"), file("in16.wav"), file(name)}).exitCode, 0) << name;
        ASSERT_EQ(runVelda({"render", fixture("VeldaFixture"), file(name), file("back.wav")}).exitCode, 0) << name;
        EXPECT_EQ(readPcm16Wav(file("back.wav")), input) << name;
    }
#else
    ToolResult flac = runVelda({"render", fixture("VeldaFixture"), file("in16.wav"), file("out.flac")});
    // On Windows, FLAC output is refused with exit code 2.
    EXPECT_EQ(flac.exitCode, 2) << flac.output;
#endif
}

TEST_F(VeldaTool, ProgramsShownToTheHostAreSelectedWithSetProgram)
{
    // These programs reach the host through the program opcodes and not a state chunk. Info must
    // count three and mention no chunk-held programs.
    ToolResult info = runVelda({"info", fixture("VeldaVstPrograms")});
    ASSERT_EQ(info.exitCode, 0) << info.output;
    EXPECT_NE(info.output.find("programs        3 (VST programs: 3"), std::string::npos) << info.output;
    EXPECT_EQ(info.output.find("kept in the state chunk"), std::string::npos) << info.output;

    Channels input = testSignal(400);
    writeFloatWav(file("in.wav"), input);
    ToolResult render =
        runVelda({"render", fixture("VeldaVstPrograms"), file("in.wav"), file("out.wav"), "--program", "Half"});
    ASSERT_EQ(render.exitCode, 0) << render.output;
    Channels output = readFloatWav(file("out.wav"));
    // Only channel 0 is compared; Half must scale it by exactly 0.5.
    for (size_t i = 0; i < input[0].size(); ++i) ASSERT_EQ(output[0][i], input[0][i] * 0.5f) << i;
}

TEST_F(VeldaTool, MonoInputFeedsBothChannels)
{
    // Render must copy the single input channel, unchanged, into both channels of the stereo
    // output.
    Channels input = testSignal(800, 1);
    writeFloatWav(file("mono.wav"), input);
    ToolResult result = runVelda({"render", fixture("VeldaFixture"), file("mono.wav"), file("out.wav")});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    Channels output = readFloatWav(file("out.wav"));
    ASSERT_EQ(output.size(), 2u);
    EXPECT_EQ(output[0], input[0]);
    EXPECT_EQ(output[1], input[0]);
}

TEST_F(VeldaTool, ChunkSetVerifiesTheRoundTripAndRefusesForeignChunks)
{
    ASSERT_EQ(runVelda({"chunk", "get", fixture("VeldaFixture"), file("state.chunk")}).exitCode, 0);
    // Setting the chunk just read must succeed and report that it comes back identical.
    ToolResult same = runVelda({"chunk", "set", fixture("VeldaFixture"), file("state.chunk")});
    EXPECT_EQ(same.exitCode, 0) << same.output;
    EXPECT_NE(same.output.find("identical"), std::string::npos) << same.output;

    std::string foreign = readText(file("state.chunk"));
    // Flipping one bit keeps the size, so the refusal cannot come from a length check.
    foreign[4] ^= 0x20;  // another unique ID
    writeText(file("foreign.chunk"), foreign);
    writeText(file("empty.chunk"), "");
    // A foreign ID, an empty file and a missing file each make chunk set exit with 1.
    for (const char* name : {"foreign.chunk", "empty.chunk", "missing.chunk"}) {
        ToolResult result = runVelda({"chunk", "set", fixture("VeldaFixture"), file(name)});
        EXPECT_EQ(result.exitCode, 1) << name << "\n" << result.output;
    }
}

TEST_F(VeldaTool, FailuresExplainThemselvesAndLeaveTheOutputUntouched)
{
    writeFloatWav(file("in.wav"), testSignal(100));
    writeText(file("notes.txt"), "not audio\n");
    const std::string untouched = "previous contents";
    // Known contents let every case prove that a failed run never wrote to out.wav.
    writeText(file("out.wav"), untouched);
    const std::string fx = fixture("VeldaFixture");
    // Each case gives the exit code the tool must return and a phrase its message must contain.
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    } cases[] = {
        {{"render", file("absent.so"), file("in.wav"), file("out.wav")}, 1, "no such file"},
        {{"render", fixture("VeldaNotAPlugin"), file("in.wav"), file("out.wav")}, 1, "not a VST 2.4 plug-in"},
        {{"render", fixture("VeldaNullEntry"), file("in.wav"), file("out.wav")}, 1, "returned no effect"},
        {{"render", file("notes.txt"), file("in.wav"), file("out.wav")}, 1, "cannot load plug-in"},
        {{"render", fx, file("absent.wav"), file("out.wav")}, 1, "cannot read audio file"},
        {{"render", fx, file("notes.txt"), file("out.wav")}, 1, "cannot read audio file"},
        {{"render", fx, file("in.wav")}, 2, "usage:"},
        {{"render", fx, file("in.wav"), file("out.wav"), "--block", "0"}, 2, "--block"},
        {{"render", fx, file("in.wav"), file("out.wav"), "--set", "0=2"}, 2, "0 to 1"},
        {{"render", fx, file("in.wav"), file("out.wav"), "--set", "5=0.5"}, 1, "does not exist"},
        {{"render", fx, file("in.wav"), file("out.wav"), "--program", "7"}, 2, "does not exist"},
        {{"render", fx, file("in.wav"), file("out.wav"), "--program", "Loud"}, 2, "no program named"},
        {{"render", fx, file("in.wav"), file("out.wav"), "--rate"}, 2, "needs a value"},
        {{"render", fx, file("in.wav"), file("out.wav"), "--frobnicate"}, 2, "unknown option"},
        {{"render", fx, file("in.wav"), file("out.mp3")}, 2, "audio format"},
        {{"info"}, 2, "missing PLUGIN"},
        {{"chunk", "pull", fx, file("out.wav")}, 2, "unknown action"},
        {{"frobnicate"}, 2, "unknown command"},
        {{}, 2, "usage:"},
    };
    for (const Case& c : cases) {
        ToolResult result = runVelda(c.arguments);
        // The last argument names the case in failure messages; an empty command line is shown as
        // (none).
        std::string shown = c.arguments.empty() ? "(none)" : c.arguments.back();
        EXPECT_EQ(result.exitCode, c.exitCode) << shown << "\n" << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << shown << "\n" << result.output;
        if (!c.arguments.empty()) {
            // Each message for a non-empty command line may contain at most two newline
            // characters.
            EXPECT_LE(std::count(result.output.begin(), result.output.end(), '\n'), 2) << result.output;
        }
        EXPECT_EQ(readText(file("out.wav")), untouched) << shown;
    }
    // Only the three files written above may remain: no temporary or partial output.
    EXPECT_EQ(filesInDir(), (std::set<std::string>{"in.wav", "notes.txt", "out.wav"}));
}

TEST_F(VeldaTool, DemoWritesAudioAndAPlotPerProgram)
{
    // demo writes into the --out folder: an input.wav, plus a WAV and a PNG for each program.
    ToolResult result = runVelda({"demo", "--out", file("demo"), fixture("VeldaFixture")});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    fs::path demo = dir / "demo";
    Channels input = readFloatWav(nativePath(demo / "input.wav"));
    ASSERT_EQ(input.size(), 2u);
    EXPECT_EQ(input[0].size(), 441000u);
    float peak = 0.0f;
    for (float s : input[0]) peak = std::max(peak, std::fabs(s));
    // The demo input must rise above full scale somewhere in channel 0.
    EXPECT_GT(peak, 1.0f) << "the demo signal holds peaks above full scale";

    struct Expected {
        const char* stem;
        float gain;
    } expected[] = {{"veldafixture-00-unity", 1.0f}, {"veldafixture-01-half", 0.5f}, {"veldafixture-02-mute", 0.0f}};
    for (const Expected& e : expected) {
        Channels output = readFloatWav(nativePath(demo / (std::string(e.stem) + ".wav")));
        ASSERT_EQ(output[0].size(), input[0].size()) << e.stem;
        // Every 97th sample is compared against the input times the program's gain.
        for (size_t i = 0; i < input[0].size(); i += 97)
            ASSERT_EQ(output[0][i], input[0][i] * e.gain) << e.stem << " " << i;
        std::string png = readText(nativePath(demo / (std::string(e.stem) + ".png")));
        ASSERT_GT(png.size(), 1000u) << e.stem;
        // Each plot must start with the 8-byte PNG signature.
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << e.stem;
    }
}

TEST_F(VeldaTool, BenchTimesEveryConfiguration)
{
    // Two configurations: the plug-in as loaded, and the same library with parameters 0 and 1 set
    // after a colon. One second each keeps the run short.
    ToolResult result =
        runVelda({"bench", fixture("VeldaFixture"), fixture("VeldaFixture") + ":0=0.25,1=1", "--seconds", "1"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("x realtime"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("as loaded"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("0=0.25,1=1"), std::string::npos) << result.output;
    // A parameter value outside 0 to 1 in a configuration is a usage error, exit code 2.
    EXPECT_EQ(runVelda({"bench", fixture("VeldaFixture") + ":0=3"}).exitCode, 2);
}

// The line of a check in the validator's report.
std::string reportLine(const std::string& output, const std::string& check)
{
    // Returns the whole report line from its two leading spaces to the newline. When the line is
    // absent, it returns a marker naming the check, so the failure shows which line is missing.
    size_t at = output.find("  " + check + " ");
    if (at == std::string::npos) return "(no line for " + check + ")";
    return output.substr(at, output.find('\n', at) - at);
}

TEST_F(VeldaTool, ValidatePassesAWellBehavedPlugin)
{
    ToolResult result = runVelda({"validate", fixture("VeldaFixture"), "--strictness", "2", "--seed", "9"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // The summary must count zero failures, and the latency check must measure the 37 samples the
    // plug-in reports.
    EXPECT_NE(result.output.find(" 0 failed"), std::string::npos) << result.output;
    EXPECT_NE(
        reportLine(result.output, "reported latency = impulse delay in bypass").find("pass  reported 37, measured 37"),
        std::string::npos)
        << result.output;
    EXPECT_NE(reportLine(result.output, "refuses 1 MB of random bytes").find("pass"), std::string::npos)
        << result.output;
}

TEST_F(VeldaTool, ValidateFailsAFaultyPlugin)
{
    // This fixture reports 30 samples while delaying by 37, fails the truncated-chunk check, still
    // passes the chunk round trip, and crashes on a null pointer inside the child process.
    ToolResult result = runVelda({"validate", fixture("VeldaFaulty"), "--strictness", "1"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(
        reportLine(result.output, "reported latency = impulse delay in bypass").find("FAIL  reported 30, measured 37"),
        std::string::npos)
        << result.output;
    EXPECT_NE(reportLine(result.output, "refuses truncated by one byte").find("FAIL"), std::string::npos)
        << result.output;
    EXPECT_NE(reportLine(result.output, "chunk get, set, get").find("pass"), std::string::npos) << result.output;
    // Its crash on a null pointer is reported from the child process, and validation goes on.
    EXPECT_NE(reportLine(result.output, "every pointer opcode with a null pointer (in a child process)")
                  .find("FAIL  the child crashed"),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("[load]"), std::string::npos) << result.output;

    // Strictness 11 is a usage error with exit code 2; a library whose entry returns no effect
    // fails with 1.
    EXPECT_EQ(runVelda({"validate", fixture("VeldaFixture"), "--strictness", "11"}).exitCode, 2);
    EXPECT_EQ(runVelda({"validate", fixture("VeldaNullEntry")}).exitCode, 1);
}

TEST_F(VeldaTool, OwnPluginInfoRenderProgramsAndChunk)
{
    std::string plugin = pluginFile(std::string("VeldaEmberline2") + kLibrarySuffix);
    // Skipped unless the plug-in was built into VELDA_PLUGIN_DIR.
    if (!fileExists(plugin)) GTEST_SKIP() << plugin << " is not built";
    ToolResult info = runVelda({"info", plugin});
    ASSERT_EQ(info.exitCode, 0) << info.output;
    for (const char* expected : {"\"Velda Emberline2\"", "QQEl", "2400", "30 kept in the state chunk", "\"Default\""})
        EXPECT_NE(info.output.find(expected), std::string::npos) << expected;

    Channels input = testSignal(20000);
    writeFloatWav(file("in.wav"), input);
    ToolResult render = runVelda({"render", plugin, file("in.wav"), file("out.wav"), "--program", "3", "--double"});
    ASSERT_EQ(render.exitCode, 0) << render.output;
    EXPECT_EQ(readFloatWav(file("out.wav"))[0].size(), input[0].size());

    ASSERT_EQ(runVelda({"chunk", "get", plugin, file("state.chunk")}).exitCode, 0);
    // Pins the chunk size, so a change to the plug-in's state layout shows up here.
    EXPECT_EQ(readText(file("state.chunk")).size(), 5792u);
    ToolResult set = runVelda({"chunk", "set", plugin, file("state.chunk")});
    EXPECT_EQ(set.exitCode, 0) << set.output;

    ToolResult validate = runVelda({"validate", plugin, "--strictness", "1"});
    EXPECT_EQ(validate.exitCode, 0) << validate.output;
}

TEST_F(VeldaTool, PluginOfAnotherMakerInfoAndRender)
{
    // A plug-in from a system package, tried only outside Windows and only when installed; info
    // and render must work on a library not built here.
    const std::string plugin = "/usr/lib/vst/lsp-plugins/compressor-stereo.so";
#ifdef _WIN32
    GTEST_SKIP() << "the Debian plug-ins are Linux libraries";
#endif
    if (!fileExists(plugin)) GTEST_SKIP() << plugin << " is not installed";
    ToolResult info = runVelda({"info", plugin});
    ASSERT_EQ(info.exitCode, 0) << info.output;
    EXPECT_NE(info.output.find("LSP"), std::string::npos) << info.output;
    writeFloatWav(file("in.wav"), testSignal(10000));
    // --set 0=1 puts the first parameter at its maximum. Only the output length is checked: 10000
    // frames, like the input.
    ToolResult render = runVelda({"render", plugin, file("in.wav"), file("out.wav"), "--set", "0=1"});
    ASSERT_EQ(render.exitCode, 0) << render.output;
    EXPECT_EQ(readFloatWav(file("out.wav"))[1].size(), 10000u);
}

}  // namespace
