// The three LV2 bundles against Debian's LV2 tools: the Turtle against the LV2 vocabularies, lilv's
// view of ports and presets, and lv2apply's output against velda render of the VST 2.4 library.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

#include "tools/ToolRunner.h"

namespace fs = std::filesystem;
using namespace velda::test;

namespace {

// One LV2 product and the counts expected of it; the single table feeds every parameterised test
// below.
struct Product {
    const char* name;  // the bundle is Velda<name>.lv2
    const char* uri;
    int parameters;
    int programs;
    // The Ardour test uses the entry at index 1, and the velda-render test uses the last entry.
    std::vector<int> renderedPrograms;  // compared sample for sample
};

const std::vector<Product> kProducts = {
    {"Emberline2", "https://velda-acoustics.com/plugins/emberline2", 42, 30, {0, 6, 13, 26}},
    {"Emberline", "https://velda-acoustics.com/plugins/emberline", 48, 30, {0, 1, 15, 28}},
    {"Cindermote", "https://velda-acoustics.com/plugins/cindermote", 22, 13, {0, 3, 12}},
};

// Lets gtest print just the product name wherever a parameter appears in a message.
void PrintTo(const Product& product, std::ostream* out) { *out << product.name; }

// runVelda names its output files by std::rand(): another test program running at the same time
// must not draw the same names.
const bool seeded = (std::srand((unsigned)getpid()), true);

struct Output {
    int exitCode;
    std::string text;
};

// Runs the command through the shell with stderr merged into stdout and reads until EOF; exitCode
// is -1 when the pipe cannot be opened or the child ends by a signal.
Output run(const std::string& command)
{
    Output result{-1, {}};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.text.append(buffer, n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string bundle(const Product& product) { return pluginFile(std::string("Velda") + product.name + ".lv2"); }

// An LV2_PATH holding only the three bundles (the plug-in folder holds other files too).
std::string lv2Path()
{
    // Built once per process; each old link is removed first, because create_directory_symlink
    // throws when the link already exists.
    static const std::string path = [] {
        const fs::path dir = fs::path(buildFile("tests/lv2-path"));
        fs::create_directories(dir);
        for (const Product& product : kProducts) {
            const fs::path link = dir / (std::string("Velda") + product.name + ".lv2");
            std::error_code ec;
            // The error_code overload makes a missing link a no-op instead of an exception.
            fs::remove(link, ec);
            fs::create_directory_symlink(bundle(product), link);
        }
        return dir.string();
    }();
    return path;
}

// The assignment prefixes only this one command, so no other process sees the restricted path.
std::string withLv2Path(const std::string& command) { return "LV2_PATH='" + lv2Path() + "' " + command; }

// Programme material: two tones, noise and a loud burst, so every stage of the processing works.
Channels testSignal(int frames)
{
    Channels signal(2, std::vector<float>((size_t)frames));
    uint32_t noise = 12345;
    for (int i = 0; i < frames; ++i) {
        // A linear congruential generator with the fixed seed 12345 makes the signal identical on
        // every run. (noise >> 8) / 16777216 maps the top 24 bits to [0, 1), which the next line
        // shifts and scales to ±0.05.
        noise = noise * 1664525u + 1013904223u;
        // The signal runs in blocks of 4410 frames, and each block with index 1 mod 3 is loud.
        // Frame 5000 falls in block 1 and gets 1.6; frame 9000 falls in block 2 and gets 0.4.
        const double burst = (i / 4410) % 3 == 1 ? 1.6 : 0.4;
        signal[0][(size_t)i] =
            (float)(burst * std::sin(2 * M_PI * 220 * i / 44100.0) + 0.1 * ((noise >> 8) / 16777216.0 - 0.5));
        // The right channel is a 331 Hz tone at 0.8 of the left amplitude, phase-shifted by 1
        // radian and without noise.
        signal[1][(size_t)i] = (float)(burst * 0.8 * std::sin(2 * M_PI * 331 * i / 44100.0 + 1.0));
    }
    return signal;
}

// lv2apply sets ports only: a program is given as its preset's port values.
std::string presetControls(const Product& product, int program)
{
    const std::string presets = readText(bundle(product) + "/presets.ttl");
    char uri[160];
    // Presets are found by two-digit numbers, so program 6 is looked up as "<uri/presets/06>".
    std::snprintf(uri, sizeof uri, "<%s/presets/%02d>", product.uri, program);
    const size_t start = presets.find(uri);
    // An unknown program gives no controls, so lv2apply would run with the defaults and
    // presetValues would return an empty list.
    if (start == std::string::npos) return {};
    // The block ends at the first " .\n" after the URI, which closes that subject's statements in
    // the Turtle file.
    const std::string block = presets.substr(start, presets.find(" .\n", start) - start);
    // Each match yields " -c <symbol> <value>", in the order the ports appear in presets.ttl.
    const std::regex port(R"re(lv2:symbol "(\w+)" ;\s*pset:value ([-0-9.]+))re");
    std::string controls;
    for (std::sregex_iterator m(block.begin(), block.end(), port), end; m != end; ++m)
        controls += " -c " + (*m)[1].str() + " " + (*m)[2].str();
    return controls;
}

std::vector<float> presetValues(const Product& product, int program)
{
    std::vector<float> values;
    // Parses the control string again, so the values keep presets.ttl's port order; the Ardour
    // test relies on that order.
    const std::regex value(R"re(-c \w+ ([-0-9.]+))re");
    const std::string controls = presetControls(product, program);
    for (std::sregex_iterator m(controls.begin(), controls.end(), value), end; m != end; ++m)
        values.push_back(std::stof((*m)[1].str()));
    return values;
}

// Skips any character outside the base64 alphabet, such as '=' padding or newlines. Each digit
// adds 6 bits, and a byte is taken from the top of the pending bits once 8 or more have built up:
// after two digits 12 bits are pending, one byte is emitted and 4 remain.
std::vector<uint8_t> base64(const std::string& text)
{
    std::vector<uint8_t> bytes;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        // The null check is needed because strchr matches the terminating NUL when c is 0.
        const char* at = c ? std::strchr(digits, c) : nullptr;
        if (!at) continue;
        // Bits are never masked: older ones shift off the top of the 32-bit word, and the uint8_t
        // cast keeps only the 8 wanted.
        bits = bits << 6 | (uint32_t)(at - digits);
        if ((count += 6) >= 8) bytes.push_back((uint8_t)(bits >> (count -= 8)));
    }
    return bytes;
}

int latencyOf(const Product& product)
{
    // Reads the latency from velda info on the VST 2.4 library; a missing line yields -1, which
    // the callers' checks then reject.
    const ToolResult info = runVelda({"info", pluginFile(std::string("Velda") + product.name + ".so")});
    std::smatch m;
    const std::regex latency(R"(latency\s+(\d+) samples at 44100 Hz)");
    return std::regex_search(info.output, m, latency) ? std::stoi(m[1]) : -1;
}

// Debian's hosts cannot load modules built with a sanitizer (its runtime must come first).
bool hostsCanLoadTheBundles() { return std::getenv("VELDA_SANITIZED") == nullptr; }

class Lv2Bundle : public ::testing::TestWithParam<Product> {};

}  // namespace

// Collects each installed vocabulary's .ttl files (leaving out manifest, meta and people files)
// and validates them together with the bundle; on failure only the first 4000 characters of the
// output are shown.
TEST_P(Lv2Bundle, TurtleHasNoErrorAgainstTheInstalledVocabularies)
{
    std::string specs;
    for (const char* spec : {"core", "atom", "buf-size", "options", "port-props", "presets", "state", "ui", "units",
                             "urid", "instance-access", "parameters", "port-groups", "schemas"})
        for (const auto& file : fs::directory_iterator(std::string("/usr/lib/lv2/") + spec + ".lv2")) {
            const std::string name = file.path().filename().string();
            if (file.path().extension() == ".ttl" && name != "manifest.ttl" && name.find("meta") == std::string::npos &&
                name != "people.ttl")
                specs += " " + file.path().string();
        }
    const Output result = run("sord_validate" + specs + " '" + bundle(GetParam()) + "'/*.ttl");
    EXPECT_NE(result.text.find("Found 0 errors"), std::string::npos) << result.text.substr(0, 4000);
}

TEST_P(Lv2Bundle, LilvSeesEveryPortAndPreset)
{
    if (!hostsCanLoadTheBundles()) GTEST_SKIP() << "sanitizer build";
    const Product& product = GetParam();
    const Output list = run(withLv2Path("lv2ls"));
    // The trailing newline keeps the emberline URI from matching inside the emberline2 URI.
    EXPECT_NE(list.text.find(product.uri + std::string("\n")), std::string::npos) << list.text;

    const Output info = run(withLv2Path(std::string("lv2info ") + product.uri));
    ASSERT_EQ(info.exitCode, 0) << info.text;
    const std::regex port(R"(\n\tPort \d+:)");
    const auto ports =
        std::distance(std::sregex_iterator(info.text.begin(), info.text.end(), port), std::sregex_iterator());
    EXPECT_EQ(ports, 5 + product.parameters);  // stereo in and out, latency, the parameters
    EXPECT_NE(info.text.find("Has latency:       yes, reported by port 4"), std::string::npos);
    const size_t presets = info.text.find("Presets:");
    ASSERT_NE(presets, std::string::npos);
    // The slice stops before the "\n\n", so its newlines are the header's own plus one between
    // each pair of entries, which equals the number of presets.
    const std::string presetList = info.text.substr(presets, info.text.find("\n\n", presets) - presets);
    EXPECT_EQ(std::count(presetList.begin(), presetList.end(), '\n'), product.programs) << presetList;
    EXPECT_NE(info.text.find("http://lv2plug.in/ns/lv2core#enabled"), std::string::npos);
}

TEST_P(Lv2Bundle, Lv2applyEqualsTheVst24RenderOfEachProgram)
{
    if (!hostsCanLoadTheBundles()) GTEST_SKIP() << "sanitizer build";
    const Product& product = GetParam();
    const int latency = latencyOf(product);
    ASSERT_GT(latency, 0);
    const std::string dir = buildFile("tests/lv2-render");
    fs::create_directories(dir);
    const std::string input = dir + "/" + product.name + "-in.wav";
    // 22050 frames is half a second at 44100 Hz.
    const Channels signal = testSignal(22050);
    writeFloatWav(input, signal);
    for (int program : product.renderedPrograms) {
        SCOPED_TRACE("program " + std::to_string(program));
        const std::string lv2Output = dir + "/" + product.name + "-lv2apply.wav";
        const std::string vstOutput = dir + "/" + product.name + "-vst.wav";
        const Output applied = run(withLv2Path("lv2apply -i '" + input + "' -o '" + lv2Output + "'" +
                                               presetControls(product, program) + " " + product.uri));
        ASSERT_EQ(applied.exitCode, 0) << applied.text;
        const ToolResult rendered = runVelda({"render", pluginFile(std::string("Velda") + product.name + ".so"), input,
                                              vstOutput, "--program", std::to_string(program)});
        ASSERT_EQ(rendered.exitCode, 0) << rendered.output;
        const Channels lv2 = readFloatWav(lv2Output), vst = readFloatWav(vstOutput);
        ASSERT_EQ(lv2.size(), 2u);
        ASSERT_EQ(vst.size(), 2u);
        // lv2apply keeps the delay; velda render removes it.
        size_t differing = 0, compared = 0;
        // Sample i of velda render is compared with sample i + latency of lv2apply. With 22050
        // frames per channel, passing the 40000 check needs the latency to stay below 2050.
        for (int c = 0; c < 2; ++c)
            for (size_t i = 0; i + (size_t)latency < lv2[c].size() && i < vst[c].size(); ++i, ++compared)
                differing += lv2[c][i + (size_t)latency] != vst[c][i];
        EXPECT_GT(compared, 40000u);
        // The comparison is exact, with no tolerance.
        EXPECT_EQ(differing, 0u);
    }
}

TEST_P(Lv2Bundle, VeldaRendersTheBundleAsTheVst24Library)
{
    const Product& product = GetParam();
    const std::string dir = buildFile("tests/lv2-render");
    fs::create_directories(dir);
    const std::string input = dir + "/" + product.name + "-in-velda.wav";
    writeFloatWav(input, testSignal(22050));
    // Both renders use the same odd block size of 77, and the two whole files must be equal.
    const int program = product.renderedPrograms.back();
    const std::string a = dir + "/" + product.name + "-bundle.wav", b = dir + "/" + product.name + "-library.wav";
    const ToolResult bundleRender =
        runVelda({"render", bundle(product), input, a, "--program", std::to_string(program), "--block", "77"});
    ASSERT_EQ(bundleRender.exitCode, 0) << bundleRender.output;
    const ToolResult libraryRender = runVelda({"render", pluginFile(std::string("Velda") + product.name + ".so"), input,
                                               b, "--program", std::to_string(program), "--block", "77"});
    ASSERT_EQ(libraryRender.exitCode, 0) << libraryRender.output;
    EXPECT_EQ(readFloatWav(a), readFloatWav(b));
}

TEST_P(Lv2Bundle, Lv2benchRunsIt)
{
    if (!hostsCanLoadTheBundles()) GTEST_SKIP() << "sanitizer build";
    const Output bench = run(withLv2Path(std::string("lv2bench -f -b 4096 -n 65536 ") + GetParam().uri));
    EXPECT_EQ(bench.exitCode, 0) << bench.text;
    // The output must also name the URI.
    EXPECT_NE(bench.text.find(GetParam().uri), std::string::npos) << bench.text;
}

TEST_P(Lv2Bundle, VeldaInfoAndBenchTakeTheBundle)
{
    const Product& product = GetParam();
    const ToolResult info = runVelda({"info", bundle(product)});
    ASSERT_EQ(info.exitCode, 0) << info.output;
    EXPECT_NE(info.output.find(std::string("effect          \"Velda ") + product.name + "\""), std::string::npos)
        << info.output;
    EXPECT_NE(info.output.find("parameters      " + std::to_string(product.parameters) + "\n"), std::string::npos);
    // A trailing blank is expected after the count because the line continues.
    EXPECT_NE(info.output.find("programs        " + std::to_string(product.programs) + " "), std::string::npos);
    EXPECT_NE(info.output.find("latency         " + std::to_string(latencyOf(product)) + " samples at 44100 Hz"),
              std::string::npos);
    const ToolResult bench = runVelda({"bench", bundle(product), "--seconds", "0.5"});
    EXPECT_EQ(bench.exitCode, 0) << bench.output;
}

TEST_P(Lv2Bundle, PassesVeldaValidate)
{
    const ToolResult validate = runVelda({"validate", bundle(GetParam())});
    EXPECT_EQ(validate.exitCode, 0) << validate.output;
    EXPECT_NE(validate.output.find("presets load"), std::string::npos);
}

// Ardour without its user interface: the plug-in by URI with its name, controls, latency and
// presets; a preset loaded sets the ports and the program; a saved session reopens the same.
TEST_P(Lv2Bundle, ArdourLoadsItAndReopensItsSession)
{
    if (!hostsCanLoadTheBundles()) GTEST_SKIP() << "sanitizer build";
    const Product& product = GetParam();
    // The second entry of renderedPrograms.
    const int program = product.renderedPrograms[1];
    char presetUri[160];
    std::snprintf(presetUri, sizeof presetUri, "%s/presets/%02d", product.uri, program);
    const fs::path session = fs::path(buildFile("tests/lv2-ardour")) / product.name;
    // A session left by an earlier run is removed, so the script saves into a fresh folder.
    fs::remove_all(session);
    fs::create_directories(session.parent_path());
    const std::string script = std::string(std::getenv("VELDA_SOURCE_DIR")) + "/tests/formats/lv2-ardour.lua";
    const Output ardour = run(withLv2Path("timeout 300 ardour7-lua '" + script + "' '" + session.string() + "' " +
                                          product.uri + " " + presetUri));
    ASSERT_EQ(ardour.exitCode, 0) << ardour.text;
    // Finds the first line that starts with the name and a blank; "(missing)" makes an absent
    // field show up in the failure message.
    auto field = [&](const std::string& name) {  // ardour7-lua's print() separates by blanks
        std::smatch m;
        const std::regex line("\n" + name + " ([^\n]*)");
        return std::regex_search(ardour.text, m, line) ? m[1].str() : std::string("(missing)");
    };
    EXPECT_EQ(field("name"), std::string("Velda ") + product.name) << ardour.text;
    EXPECT_EQ(field("controls"), std::to_string(product.parameters));
    EXPECT_EQ(field("latency"), std::to_string(latencyOf(product)));
    EXPECT_EQ(field("presets"), std::to_string(product.programs));
    EXPECT_EQ(field("loaded"), "true");

    // The control ports after the preset (latency first), and after reopening.
    std::vector<float> loaded, reopened;
    // "value" lines are read after the preset is loaded and "reopened" lines after the session is
    // reopened. The latency port comes first, so preset value i is compared with loaded[i + 1] and
    // reported as port i + 5.
    const std::regex valueLine(R"(\n(value|reopened) \d+ ([-0-9.e]+))");
    for (std::sregex_iterator m(ardour.text.begin(), ardour.text.end(), valueLine), end; m != end; ++m)
        ((*m)[1] == "value" ? loaded : reopened).push_back(std::stof((*m)[2].str()));
    ASSERT_EQ(loaded.size(), (size_t)product.parameters + 1);
    EXPECT_EQ(reopened, loaded);
    const std::vector<float> preset = presetValues(product, program);
    ASSERT_EQ(preset.size(), (size_t)product.parameters);
    for (size_t i = 0; i < preset.size(); ++i) EXPECT_NEAR(loaded[i + 1], preset[i], 1e-6) << "port " << i + 5;

    // The saved state holds the chunk with the preset's program current; after reopening Ardour
    // finds the state unchanged and keeps the same state folder.
    std::string stateFile;
    for (const auto& entry : fs::recursive_directory_iterator(session / "plugins"))
        if (entry.path().filename() == "state.ttl") stateFile = entry.path().string();
    ASSERT_FALSE(stateFile.empty());
    const std::string state = readText(stateFile);
    const size_t chunk = state.find(std::string(product.uri) + "#chunk> \"\"\"");
    ASSERT_NE(chunk, std::string::npos) << state;
    const size_t begin = state.find("\"\"\"", chunk) + 3;
    const std::vector<uint8_t> bytes = base64(state.substr(begin, state.find("\"\"\"", begin) - begin));
    // At least 16 bytes are required before byte 12 is compared with the program.
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(bytes[12], program);
    std::smatch first, second;
    const std::regex stateDir("state-dir=\"([^\"]+)\"");
    const std::string saved = readText((session / "lv2.ardour").string());
    const std::string again = readText((session / "reopened.ardour").string());
    ASSERT_TRUE(std::regex_search(saved, first, stateDir));
    ASSERT_TRUE(std::regex_search(again, second, stateDir));
    // Reopening must keep the state-dir attribute that was saved.
    EXPECT_EQ(first[1].str(), second[1].str());
}

// Each instantiation is named after its product, e.g.
// Products/Lv2Bundle.PassesVeldaValidate/Emberline2.
INSTANTIATE_TEST_SUITE_P(Products, Lv2Bundle, ::testing::ValuesIn(kProducts),
                         [](const ::testing::TestParamInfo<Product>& info) { return std::string(info.param.name); });
