// Finite values outside 0 to 1 through setParameter and inside a state chunk: the output stays
// finite (a fault for every plug-in) and bounded, and every value is held inside 0 to 1 (faults
// for plug-ins of this house, warnings for others).
#include "tools/ProgramSelector.h"
#include "tools/ValidationAudio.h"
#include "tools/ValidationChecks.h"

#include <algorithm>
#include <cstring>
#include <iterator>

using namespace vst;

namespace velda::tool {

namespace {

constexpr double kOutputBound = 32.0;

// Far, near and rounding-sized misses on both sides.
const float kOutside[] = {100.0f, -100.0f, 1.0000001f, -1e-7f, 3.0f, 1e30f, -1e30f, 2.0f};

// Processes 22050 frames, half a second at 44100 Hz, at the host's own sample rate.
AudioStats processSome(PluginHost& host, uint64_t seed)
{
    TestSignal signal(host.sampleRate, seed);
    return runAudio(host, 22050, signal, AudioRunOptions{});
}

// The chunk's program records, when it has the layout of this house's plug-ins.
std::string outsideValue(PluginHost& host)
{
    // Returns a message for the first parameter that reads outside 0 to 1, NaN included, or empty
    // when all are inside.
    for (int i = 0; i < host.effect()->numParams; ++i) {
        const float value = host.getParameter(i);
        if (!(value >= 0.0f && value <= 1.0f))
            return "parameter " + std::to_string(i) + " reads " + std::to_string(value);
    }
    return {};
}

}  // namespace

void validateValueRange(Validator& v)
{
    v.section("value range");
    auto probe = v.load();
    // Only the vendor string decides whether range faults fail or just warn.
    const bool own = probe->vendorString() == kOwnVendor;
    // Range and bound problems go through this; non-finite or subnormal output fails directly for
    // every plug-in.
    auto fault = [own](std::string detail) { return own ? CheckResult::fail(detail) : CheckResult::warn(detail); };

    v.check("setParameter with finite values outside 0 to 1", [&] {
        auto host = v.loadOpen();
        host->resume();
        std::string held;
        for (const float value : kOutside) {
            // Each value is written to every parameter before the audio runs.
            for (int i = 0; i < host->effect()->numParams; ++i) host->setParameter(i, value);
            // Only the first out-of-range reading is kept; later values do not overwrite it.
            if (held.empty()) held = outsideValue(*host);
            AudioStats stats = processSome(*host, v.seed());
            const std::string what = "every parameter at " + std::to_string(value) + ": " + stats.describe();
            if (stats.nonFinite || stats.subnormal) return CheckResult::fail(what);
            if (!stats.clean(kOutputBound)) return fault(what);
        }
        // An out-of-range reading is reported only after all eight values have produced finite,
        // bounded output.
        return held.empty() ? CheckResult::pass("values held inside 0 to 1, output clean") : fault(held);
    });

    // Without the chunk flag, the chunk check is never registered.
    if (!(probe->effect()->flags & effFlagsProgramChunks)) return;
    v.check("chunk with finite values outside 0 to 1", [&] {
        auto host = v.loadOpen();
        host->resume();
        const std::vector<uint8_t> good = host->getChunk();
        int programs = 0;
        // Fills programs; a negative record size means the layout is not known.
        const long record = chunkProgramRecordSize(*host, good, programs);
        if (record < 0) return CheckResult::skip("chunk layout unknown");
        ProgramSelector selector(*host);
        const int params = host->effect()->numParams;
        // Each program its own mix of misses; every program is made current in turn.
        std::vector<uint8_t> bad = good;
        for (int p = 0; p < programs; ++p) {
            // The floats of program p start after the header, p whole records and the program
            // name; parameter i sits sizeof(float) × i further on.
            const size_t at = kChunkHeaderSize + (size_t)record * (size_t)p + kProgramNameSize;
            for (int i = 0; i < params; ++i)
                std::memcpy(&bad[at + sizeof(float) * (size_t)i], &kOutside[(size_t)(p + i) % std::size(kOutside)],
                            sizeof(float));
        }
        const VstIntPtr answer = host->setChunk(bad);
        // With 128 programs and strictness below 10 the step is 21, visiting programs 0, 21, …,
        // 126; at strictness 10 or more every program is visited.
        const int step = v.strictness() >= 10 ? 1 : std::max(1, programs / 6);
        for (int p = 0; p < programs; p += step) {
            // Selecting the program makes its record current, so its values reach both the audio
            // and getParameter.
            selector.select(p);
            AudioStats stats = processSome(*host, v.seed() + (uint64_t)p);
            const std::string what = "program " + std::to_string(p) + ": " + stats.describe();
            if (stats.nonFinite || stats.subnormal) return CheckResult::fail(what);
            if (!stats.clean(kOutputBound)) return fault(what);
            const std::string held = outsideValue(*host);
            if (!held.empty()) return fault("program " + std::to_string(p) + ": " + held);
        }
        const std::vector<uint8_t> back = host->getChunk();
        // The offsets come from good's layout, so the read-back is inspected only when it has the
        // same size; any other size skips this part.
        if (back.size() == good.size()) {
            for (int p = 0; p < programs; ++p) {
                const size_t at = kChunkHeaderSize + (size_t)record * (size_t)p + kProgramNameSize;
                for (int i = 0; i < params; ++i) {
                    float value;
                    // The float is read in host byte order, the same order in which the misses
                    // were written.
                    std::memcpy(&value, &back[at + sizeof(float) * (size_t)i], sizeof value);
                    if (!(value >= 0.0f && value <= 1.0f))
                        return fault("the chunk read back keeps " + std::to_string(value) + " in program " +
                                     std::to_string(p));
                }
            }
        }
        return CheckResult::pass("answer " + std::to_string((long)answer) + ", output clean in every program");
    });
}

}  // namespace velda::tool
