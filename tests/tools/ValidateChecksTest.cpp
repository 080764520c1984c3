// velda validate: editor cycles, allocations while processing, non-finite values and other
// plug-ins in the same process.
#include "tools/ToolRunner.h"

#include <gtest/gtest.h>

using namespace velda::test;

namespace {

#ifdef _WIN32
// Windows builds load fixtures as .dll files.
constexpr const char* kLibrarySuffix = ".dll";
// On Windows the allocation check is expected to report skip rather than pass or FAIL.
constexpr bool kAllocationsVisible = false;
#else
constexpr const char* kLibrarySuffix = ".so";
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces the sanitizers through these macros and Clang through __has_feature; either one
// sets VELDA_SANITIZED.
#define VELDA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELDA_SANITIZED 1
#endif
#endif
#ifdef VELDA_SANITIZED
constexpr bool kAllocationsVisible = false;  // the sanitizer owns the allocation functions
#else
constexpr bool kAllocationsVisible = true;
#endif
#endif

// A fixture library built under tests/fixtures in the build tree, such as
// tests/fixtures/VeldaFixture.so on Linux.
std::string fixture(const std::string& name)
{
    return buildFile(std::string("tests/fixtures/") + name + kLibrarySuffix);
}

// The outcome word of one check's report line, or "" when the check did not report.
std::string outcome(const std::string& output, const std::string& check)
{
    // The report indents each check name by two spaces and puts a space after it, so this matches
    // a whole name; only its first occurrence counts.
    size_t at = output.find("  " + check + " ");
    if (at == std::string::npos) return "";
    // Takes the rest of the line after the name; with no newline, find gives npos and substr runs
    // to the end of the output. For "  editor   pass  ok" and check "editor" this gives "   pass
    // ok".
    std::string line = output.substr(at + check.size() + 2, output.find('\n', at) - at - check.size() - 2);
    size_t word = line.find_first_not_of(' ');
    // The word ends at a space or carriage return, so a Windows line end does not stick to it; the
    // example above yields "pass".
    return word == std::string::npos ? "" : line.substr(word, line.find_first_of(" \r", word) - word);
}

// Check names as they appear in the validator's report; they must match it exactly.
constexpr const char* kCycles = "open and close with idle and processing between";
constexpr const char* kAllocations = "no heap allocation while processing";
constexpr const char* kCompanions = "other plug-ins at once, open/close churn";

// The editor fixture, with the plain fixture as a companion, must pass every listed check. The
// allocation check passes only where allocations are visible. The summary must name both plug-ins.
TEST(ValidateChecks, CleanEditorFixturePassesEveryNewSection)
{
    ToolResult result =
        runVelda({"validate", fixture("VeldaValidateEditor"), "--strictness", "1", "--with", fixture("VeldaFixture")});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    for (const char* check :
         {"size before open", kCycles, "effClose with the editor open",
          "key and idle opcodes while the editor is closed", "setParameter ignores NaN and infinity", kCompanions})
        EXPECT_EQ(outcome(result.output, check), "pass") << check << "\n" << result.output;
    EXPECT_EQ(outcome(result.output, kAllocations), kAllocationsVisible ? "pass" : "skip") << result.output;
    EXPECT_NE(result.output.find("2 plug-ins"), std::string::npos) << result.output;
}

// Each faulty build fails only its own check. The leaky editor fails the open and close cycles.
// The allocating one fails the allocation check where that check runs, and its editor cycles still
// pass. Where the check is skipped, nothing fails, so the exit code is 0.
TEST(ValidateChecks, FaultsOfEditorAndAudioThreadFail)
{
    ToolResult leaky = runVelda({"validate", fixture("VeldaLeakyEditor"), "--strictness", "1"});
    EXPECT_EQ(leaky.exitCode, 1) << leaky.output;
    EXPECT_EQ(outcome(leaky.output, kCycles), "FAIL") << leaky.output;

    ToolResult allocating = runVelda({"validate", fixture("VeldaAllocating"), "--strictness", "1"});
    EXPECT_EQ(allocating.exitCode, kAllocationsVisible ? 1 : 0) << allocating.output;
    EXPECT_EQ(outcome(allocating.output, kAllocations), kAllocationsVisible ? "FAIL" : "skip") << allocating.output;
    EXPECT_EQ(outcome(allocating.output, kCycles), "pass") << allocating.output;
}

TEST(ValidateChecks, NonFiniteValuesOfAnotherVendorOnlyWarn)
{
    // The plain fixture stores whatever it is given, in parameters and chunks alike.
    ToolResult result = runVelda({"validate", fixture("VeldaFixture"), "--strictness", "1"});
    // Accepting non-finite values draws only warnings, so the run still exits with 0. With no
    // --with companions, the companion and editor sections report skip.
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(outcome(result.output, "setParameter ignores NaN and infinity"), "warn") << result.output;
    EXPECT_EQ(outcome(result.output, "refuses a chunk with NaN and infinite values"), "warn") << result.output;
    EXPECT_EQ(outcome(result.output, kCompanions), "skip") << result.output;
    EXPECT_EQ(outcome(result.output, "editor"), "skip") << result.output;
}

// Validates the first plug-in with the other two as companions, and skips unless all three are
// built. A companion path that does not exist must make validation exit with 1.
TEST(ValidateChecks, OwnPluginsTogether)
{
    const std::string names[] = {"VeldaEmberline2", "VeldaEmberline", "VeldaCindermote"};
    std::vector<std::string> arguments = {"validate", pluginFile(names[0] + kLibrarySuffix), "--strictness", "1"};
    for (const std::string& name : names) {
        if (!fileExists(pluginFile(name + kLibrarySuffix))) GTEST_SKIP() << name << " is not built";
        // The first name is the plug-in under test, so only the others are added after --with.
        if (name != names[0]) arguments.insert(arguments.end(), {"--with", pluginFile(name + kLibrarySuffix)});
    }
    ToolResult result = runVelda(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(outcome(result.output, kCompanions), "pass") << result.output;
    EXPECT_EQ(outcome(result.output, "refuses a chunk with NaN and infinite values"), "pass") << result.output;
    EXPECT_EQ(runVelda({"validate", pluginFile(names[0] + kLibrarySuffix), "--with", fixture("NoSuchPlugin")}).exitCode,
              1);
}

}  // namespace
