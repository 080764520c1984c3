// A real host's view of the CLAP builds: Debian's Qtractor scanner reads "CLAP:<file>" lines and
// answers one line per plug-in: CLAP|name|audio ins:outs|midi ins:outs|params ins:outs|...
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr const char* kScanner = "/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan";

std::string scan(const std::string& file)
{
    const std::string command =
        "printf 'CLAP:%s\\n' '" + file + "' | QT_QPA_PLATFORM=offscreen timeout 60 " + kScanner + " 2>/dev/null";
    std::string answer;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, pipe)) answer += line;
        pclose(pipe);
    }
    return answer;
}

}  // namespace

TEST(ClapHostScan, QtractorListsTheThreeProducts)
{
    if (access(kScanner, X_OK) != 0) GTEST_SKIP() << "qtractor is not installed";
    struct Case {
        const char* file;
        const char* line;  // the start of the scanner's answer
    };
    // Parameters: the host-visible indices that drive something (42 - 12, 48 - 19, 22 - 9).
    const Case cases[] = {
        {"VeldaEmberline2.clap", "CLAP|Velda Emberline2|2:2|0:0|30:0|GUI,"},
        {"VeldaEmberline.clap", "CLAP|Velda Emberline|2:2|0:0|29:0|GUI,"},
        {"VeldaCindermote.clap", "CLAP|Velda Cindermote|2:2|0:0|13:0|GUI,"},
    };
    const char* dir = std::getenv("VELDA_PLUGIN_DIR");
    ASSERT_TRUE(dir);
    for (const Case& c : cases) {
        const std::string answer = scan(std::string(dir) + "/" + c.file);
        EXPECT_EQ(answer.rfind(c.line, 0), 0u) << c.file << ": " << answer;
    }
}
