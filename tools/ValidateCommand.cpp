// velda validate: checks a plug-in the way demanding hosts use it.
#include "tools/Command.h"
#include "tools/CommandSupport.h"
#include "tools/ValidationChecks.h"

#include <cstdio>
#include <string>
#include <vector>

namespace velda::tool {

namespace {

constexpr const char* kUsage = "validate PLUGIN [--strictness 1..10] [--seed N] [--repeat N] [--with OTHER_PLUGIN]...";

// Returns 0 when every round passes and kExitFailure if any check failed in any round; argument
// errors leave as UsageError before any validation runs.
int run(int argc, char** argv)
{
    std::string path;
    int strictness = 5;
    long seed = 1;
    int repeat = 1;
    std::vector<std::string> companions;
    bool nullPointerProbe = false;  // the child process of the null-pointer check
    // Starts at 1, so argv[0] is never read as an option or path; the first argument not starting
    // with '-' becomes PLUGIN and any later one is rejected.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Ranges: strictness 1 to 10, seed 0 to 2147483647, repeat 1 to 1000; values outside go to
        // parseInteger along with the option name.
        if (arg == "--strictness")
            strictness = (int)parseInteger(optionValue(argc, argv, i), "--strictness", 1, 10);
        else if (arg == "--seed")
            seed = parseInteger(optionValue(argc, argv, i), "--seed", 0, 2147483647L);
        else if (arg == "--repeat")
            repeat = (int)parseInteger(optionValue(argc, argv, i), "--repeat", 1, 1000);
        else if (arg == "--with")
            companions.push_back(optionValue(argc, argv, i));
        else if (arg == "--null-pointer-probe")
            nullPointerProbe = true;
        else if (arg.size() > 1 && arg[0] == '-')
            throw UsageError("unknown option " + arg);
        else if (path.empty())
            path = arg;
        else
            throw UsageError("unexpected argument '" + arg + "'");
    }
    if (path.empty()) throw UsageError("missing PLUGIN");
    // Handled before any load or round, so the probe child does none of the validation itself.
    if (nullPointerProbe) return runNullPointerProbe(path);
    loadPlugin(path);  // a plain load error ends here with its one line
    // Companions load here too, so a bad --with path stops the run before the first round prints
    // anything.
    for (const std::string& companion : companions) loadPlugin(companion);

    int failures = 0;
    for (int round = 0; round < repeat; ++round) {
        // Each round gets its own seed: seed 7 with repeat 3 runs rounds with seeds 7, 8 and 9,
        // and failures add up across rounds.
        Validator v(path, strictness, (uint64_t)seed + (uint64_t)round);
        std::printf("velda validate %s (strictness %d, seed %ld)\n", path.c_str(), strictness, seed + round);
        validateIdentity(v);
        validateCallOrders(v);
        validateAudio(v);
        validateLowRates(v);
        validateParameters(v);
        validateState(v);
        validateNonFinite(v);
        validateValueRange(v);
        validateNullPointers(v);
        validateInstances(v);
        validateCompanions(v, companions);
        validateAllocations(v);
        validateClap(v);
        validateEditor(v);
#ifdef VELDA_LV2_BRIDGE
        // Only built with VELDA_LV2_BRIDGE and only for paths isLv2Bundle accepts.
        if (isLv2Bundle(path)) validateLv2(v);
#endif
        // The VST3 checks run only for paths ending in ".vst3", with or without a trailing slash.
        if (path.ends_with(".vst3") || path.ends_with(".vst3/")) validateVst3(v);
        validateGestures(v);
        v.printSummary();
        failures += v.failures();
    }
    return failures ? kExitFailure : 0;
}

}  // namespace

static int runValidate(int argc, char** argv)
{
    // Any UsageError thrown inside run leaves it through this lambda, and runGuarded receives it
    // together with the command name and usage text.
    return runGuarded("validate", kUsage, [&] { return run(argc, argv); });
}

VELDA_COMMAND(
    validate, kUsage,
    "check identity, call orders, audio, parameters, state, threads, allocations and the editor; exit 1 on failure",
    runValidate);

}  // namespace velda::tool
