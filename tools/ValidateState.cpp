// State chunks: byte-exact round trips, state carried to a new instance, and damaged or
// foreign chunks refused without a crash or a change.
#include "tools/ProgramSelector.h"
#include "tools/ValidationAudio.h"
#include "tools/ValidationChecks.h"

#include <cmath>

using namespace vst;

namespace velda::tool {

namespace {

// Reads every parameter in index order, so two states can be compared by value as well as by
// bytes.
std::vector<float> parameterValues(PluginHost& host)
{
    std::vector<float> values;
    for (int i = 0; i < host.effect()->numParams; ++i) values.push_back(host.getParameter(i));
    return values;
}

// Moves every parameter to a new draw from random.uniform, so a chunk set afterwards must undo
// real changes.
void randomise(PluginHost& host, Random& random)
{
    for (int i = 0; i < host.effect()->numParams; ++i) host.setParameter(i, (float)random.uniform());
}

std::vector<uint8_t> randomBytes(Random& random, size_t size)
{
    std::vector<uint8_t> bytes(size);
    // The cast keeps the low 8 bits of each random.next() value.
    for (uint8_t& b : bytes) b = (uint8_t)random.next();
    return bytes;
}

// Compares only the shared prefix with exact float equality; an empty result means no difference,
// and a length mismatch alone is not reported.
std::string valueDifference(const std::vector<float>& expected, const std::vector<float>& actual)
{
    for (size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
        if (expected[i] != actual[i])
            return "parameter " + std::to_string(i) + " is " + std::to_string(actual[i]) + ", not " +
                   std::to_string(expected[i]);
    return {};
}

std::string firstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    // A size mismatch is reported before any byte comparison; otherwise the index of the first
    // differing byte is given.
    if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return "differs from byte " + std::to_string(i);
    return {};
}

}  // namespace

void validateState(Validator& v)
{
    v.section("state");
    {
        auto probe = v.load();
        // Without the chunk flag, a single skipped check stands for the whole section.
        if (!(probe->effect()->flags & effFlagsProgramChunks)) {
            v.check("state chunks", [] { return CheckResult::skip("the plug-in does not use chunks"); });
            return;
        }
    }

    v.check("chunk get, set, get", [&] {
        auto host = v.loadOpen();
        std::vector<uint8_t> first = host->getChunk();
        if (first.empty()) return CheckResult::fail("empty chunk");
        host->setChunk(first);
        std::string difference = firstDifference(first, host->getChunk());
        return difference.empty() ? CheckResult::pass(std::to_string(first.size()) + " bytes")
                                  : CheckResult::fail(difference);
    });
    v.check("chunk get, randomise, set, get", [&] {
        auto host = v.loadOpen();
        std::vector<uint8_t> saved = host->getChunk();
        // The values are read before randomising, so after setChunk they must return exactly to
        // these.
        std::vector<float> values = parameterValues(*host);
        randomise(*host, v.random());
        host->setChunk(saved);
        std::string difference = firstDifference(saved, host->getChunk());
        if (!difference.empty()) return CheckResult::fail(difference);
        std::string valueChange = valueDifference(values, parameterValues(*host));
        if (!valueChange.empty()) return CheckResult::fail(valueChange);
        return CheckResult::pass();
    });
    v.check("chunk carries the state to a new instance", [&] {
        auto first = v.loadOpen();
        randomise(*first, v.random());
        std::vector<uint8_t> saved = first->getChunk();
        // The second instance is never randomised, so any state it shows can only have come from
        // the chunk.
        auto second = v.loadOpen();
        second->setChunk(saved);
        std::string difference = firstDifference(saved, second->getChunk());
        if (!difference.empty()) return CheckResult::fail(difference);
        // The bytes are the contract; values a plug-in rounds on the way (switches) only warn.
        std::string valueChange = valueDifference(parameterValues(*first), parameterValues(*second));
        if (!valueChange.empty()) return CheckResult::warn(valueChange);
        return CheckResult::pass();
    });

    // One host serves every refusal check and the final processing check; a chunk that is taken
    // changes its state, so every later refusal check also fails against good.
    auto host = v.loadOpen();
    randomise(*host, v.random());
    const std::vector<uint8_t> good = host->getChunk();
    const std::vector<float> goodValues = parameterValues(*host);
    Random& random = v.random();
    struct BadChunk {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    // Each case derives from good; for a 100-byte chunk, the truncations give 99 and 50 bytes.
    std::vector<BadChunk> bad = {
        {"random bytes of the right size", randomBytes(random, good.size())},
        {"empty chunk", {}},
        {"truncated by one byte", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"truncated to half", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"16 bytes too long", good},
        {"1 MB of random bytes", randomBytes(random, 1 << 20)},
    };
    // The "16 bytes too long" case starts as a copy of good; 16 zero bytes are appended here, so
    // 100 bytes become 116.
    bad[4].bytes.resize(good.size() + 16, 0);
    bool swapped = false;
    int programs = host->programCount();
    // A non-negative offset means the header layout was recognised, and swapped gives its byte
    // order; only then are the two header edits below made.
    if (chunkProgramIndexOffset(good, host->effect()->uniqueID, programs, swapped) >= 0) {
        BadChunk foreign{"another plug-in's unique ID", good};
        // XOR flips one bit in one byte, so the chunk differs from good only there.
        foreign.bytes[swapped ? 7 : 4] ^= 0x20;
        bad.push_back(foreign);
        BadChunk count{"another program count", good};
        count.bytes[swapped ? 11 : 8] ^= 0x01;
        bad.push_back(count);
    }
    for (const BadChunk& chunk : bad) {
        v.check("refuses " + chunk.name, [&] {
            // The answer is only reported; the check passes or fails only on whether the bytes and
            // values stayed as good.
            VstIntPtr answer = host->setChunk(chunk.bytes);
            std::string difference = firstDifference(good, host->getChunk());
            if (!difference.empty())
                return CheckResult::fail("state changed (answer " + std::to_string((long)answer) + "): " + difference);
            std::string valueChange = valueDifference(goodValues, parameterValues(*host));
            if (!valueChange.empty()) return CheckResult::fail(valueChange);
            return CheckResult::pass("answer " + std::to_string((long)answer));
        });
    }
    v.check("processing after refused chunks", [&] {
        // None of the checks above resumed this host, so it is resumed here before 44100 frames
        // are processed against a bound of 1000.
        host->resume();
        TestSignal signal(44100.0, v.seed());
        AudioStats stats = runAudio(*host, 44100, signal, AudioRunOptions{});
        return stats.clean(1000.0) ? CheckResult::pass(stats.describe()) : CheckResult::fail(stats.describe());
    });
}

}  // namespace velda::tool
