// NaN and infinite values through setParameter and inside a state chunk: refused, no change,
// finite output. The plug-ins of this house must refuse them; others only warn.
#include "tools/ProgramSelector.h"
#include "tools/ValidationAudio.h"
#include "tools/ValidationChecks.h"

#include <cmath>
#include <cstring>
#include <limits>

using namespace vst;

namespace velda::tool {

namespace {

// The setParameter check tries these in order. The chunk check cycles through them, with parameter
// i getting entry i % 3.
const float kNonFinite[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};

AudioStats processSome(PluginHost& host, uint64_t seed)
{
    TestSignal signal(44100.0, seed);
    // 22050 frames is half a second at 44100 Hz.
    return runAudio(host, 22050, signal, AudioRunOptions{});
}

}  // namespace

void validateNonFinite(Validator& v)
{
    auto probe = v.load();
    // fault fails plug-ins whose vendor string equals kOwnVendor and only warns for any other.
    const bool own = probe->vendorString() == kOwnVendor;
    auto fault = [own](std::string detail) { return own ? CheckResult::fail(detail) : CheckResult::warn(detail); };

    v.check("setParameter ignores NaN and infinity", [&] {
        auto host = v.loadOpen();
        host->resume();
        for (int i = 0; i < host->effect()->numParams; ++i) {
            // The baseline is whatever the plug-in reads back after 0.25, not 0.25 itself.
            host->setParameter(i, 0.25f);
            float before = host->getParameter(i);
            for (float bad : kNonFinite) {
                host->setParameter(i, bad);
                float after = host->getParameter(i);
                // The comparison is bitwise, so a readback of NaN or a zero of the other sign also
                // counts as a change.
                if (std::memcmp(&after, &before, sizeof after) != 0)
                    return fault("parameter " + std::to_string(i) + " took " + std::to_string(bad) + ", reads " +
                                 std::to_string(after));
            }
        }
        AudioStats stats = processSome(*host, v.seed());
        return stats.clean(32.0) ? CheckResult::pass(stats.describe()) : CheckResult::fail(stats.describe());
    });

    // Only plug-ins that set effFlagsProgramChunks get the chunk check.
    if (!(probe->effect()->flags & effFlagsProgramChunks)) return;
    v.check("refuses a chunk with NaN and infinite values", [&] {
        auto host = v.loadOpen();
        host->resume();
        const std::vector<uint8_t> good = host->getChunk();
        int programs = 0;
        const long record = chunkProgramRecordSize(*host, good, programs);
        if (record < 0) return CheckResult::skip("chunk layout unknown");
        std::vector<uint8_t> bad = good;
        const int params = host->effect()->numParams;
        // In each whole program record after the header, the float of parameter i gets
        // kNonFinite[i % 3], so parameter 4 gets +inf. A trailing partial record is left
        // untouched.
        for (size_t at = kChunkHeaderSize; at + (size_t)record <= bad.size(); at += (size_t)record)
            for (int i = 0; i < params; ++i)
                std::memcpy(&bad[at + kProgramNameSize + sizeof(float) * i], &kNonFinite[i % 3], sizeof(float));
        VstIntPtr answer = host->setChunk(bad);
        std::string result = "answer " + std::to_string((long)answer);
        CheckResult outcome = CheckResult::pass(result);
        // A changed chunk is a fault. An unchanged chunk passes, with a note when the answer was
        // not -1.
        if (host->getChunk() != good)
            outcome = fault("the chunk read back changed (" + result + ")");
        else if (answer != -1)
            outcome = CheckResult::pass(result + ", state unchanged");
        // Unclean audio fails every plug-in, whatever the chunk outcome and vendor.
        AudioStats stats = processSome(*host, v.seed());
        if (!stats.clean(32.0)) return CheckResult::fail(stats.describe());
        return outcome;
    });
}

}  // namespace velda::tool
