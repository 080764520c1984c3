// A real host: Ardour's VST3 scanner indexes each bundle, and its headless Lua session loads the
// effect on a track (name, parameter count, latency as the VST 2.4 build reports it), switches a
// factory program (and shows its values), saves the session and restores the state from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/ToolRunner.h"

namespace fs = std::filesystem;
using namespace velda::test;

namespace {

struct Product {
    const char* file;
    const char* name;
    int parameters;  // Ardour lists every parameter but the hidden spares and the program
    const char* preset;
    int setIndex;    // a continuous parameter, set to 0.8 before saving (Ardour's numbering)
    int checkIndex;  // a parameter the preset changes
    const char* checkValue;
};

const Product kProducts[] = {
    {"VeldaEmberline2", "Velda Emberline2", 30, "MultiBandLimiter Slow", 4, 1, "1.0"},
    {"VeldaEmberline", "Velda Emberline", 29, "MultiBandLimiter Slow", 4, 1, "1.0"},
    {"VeldaCindermote", "Velda Cindermote", 13, "Clean Guitar Track", 5, 2, "0.0"}  // Drive, Link,
};

std::string run(const std::string& command)
{
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
    return output;
}

std::string line(const std::string& output, const std::string& start)
{
    std::istringstream lines(output);
    for (std::string l; std::getline(lines, l);)
        if (l.rfind(start, 0) == 0) return l;
    return {};
}

// "latency ... samples at 48000 Hz" of the VST 2.4 build.
std::string vst24Latency(const std::string& file)
{
    const ToolResult info = runVelda({"info", pluginFile(file + ".so"), "--rate", "48000"});
    std::istringstream lines(info.output);
    for (std::string l; std::getline(lines, l);)
        if (l.find("samples at 48000 Hz") != std::string::npos) {
            std::istringstream words(l);
            std::string word, number;
            words >> word >> number;
            return number;
        }
    return "?";
}

class Vst3InArdour : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = fs::temp_directory_path() / ("velda-ardour-" + std::to_string(std::rand()));
        fs::create_directories(home / ".vst3");
        for (const Product& p : kProducts)
            fs::create_directory_symlink(fs::absolute(pluginFile(std::string(p.file) + ".vst3")),
                                         home / ".vst3" / (std::string(p.file) + ".vst3"));
        environment = "HOME='" + home.string() + "' XDG_CONFIG_HOME='" + (home / ".config").string() +
                      "' XDG_CACHE_HOME='" + (home / ".cache").string() + "' ";
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(home, ec);
    }
    fs::path home;
    std::string environment;
};

}  // namespace

TEST_F(Vst3InArdour, ScansLoadsSwitchesProgramsAndRecallsEachProduct)
{
    for (const Product& p : kProducts) {
        SCOPED_TRACE(p.name);
        const std::string bundle = (home / ".vst3" / (std::string(p.file) + ".vst3")).string();
        const std::string scan = run(
            environment + "LD_LIBRARY_PATH=" VELDA_ARDOUR_LIBRARIES " " VELDA_ARDOUR_SCANNER " -f '" + bundle + "'");
        EXPECT_NE(scan.find(std::string("Found Plugin: ") + p.name), std::string::npos) << scan;

        const fs::path session = home / (std::string("session-") + p.file);
        const std::string output =
            run(environment + "VELDA_SESSION_DIR='" + session.string() + "' VELDA_PLUGIN_NAME='" + p.name +
                "' VELDA_PRESET='" + p.preset + "' VELDA_SET_INDEX=" + std::to_string(p.setIndex) +
                " VELDA_CHECK_INDEX=" + std::to_string(p.checkIndex) + " timeout 120 " VELDA_ARDOUR_LUA " '" +
                VELDA_SOURCE_DIR "/tests/formats/vst3-ardour-session.lua'");
        EXPECT_EQ(line(output, "result loaded"), std::string("result loaded ") + p.name + " " +
                                                     std::to_string(p.parameters) + " " + vst24Latency(p.file))
            << output;
        EXPECT_EQ(line(output, "result preset"), "result preset loaded") << output;
        const std::string switched = line(output, "result switched");
        EXPECT_EQ(switched.substr(0, switched.rfind(" table:")), std::string("result switched ") + p.checkValue)
            << output;
        // The last value is followed by the table Ardour answers beside it.
        const std::string restored = line(output, "result restored");
        EXPECT_EQ(restored.substr(0, restored.rfind(" table:")),
                  std::string("result restored ") + p.name + " 0.80000001192093 " + p.checkValue)
            << output;
    }
}
