// Heap allocations inside processing calls once the plug-in is resumed.
#include "tools/AllocationCounter.h"
#include "tools/ValidationAudio.h"
#include "tools/ValidationChecks.h"

#include <algorithm>

namespace velda::tool {

namespace {

// Frames per processing call, and also the block size handed to loadOpen, so no call gets more
// frames than the plug-in was opened for.
constexpr int kBlock = 512;

template <typename Sample>
uint64_t countWhileProcessing(PluginHost& host, Validator& v, int blocks)
{
    vst::AEffect* effect = host.effect();
    // At least two channels even for a plug-in declaring fewer: 1 in and 1 out still gives 2. One
    // count covers inputs and outputs, so both pointer arrays have the same length.
    int channels = std::max({effect->numInputs, effect->numOutputs, 2});
    // All buffers are allocated here, before any AllocationScope exists, so their cost is never
    // counted; out = in copies the shape of in.
    std::vector<std::vector<Sample>> in(channels, std::vector<Sample>(kBlock)), out = in;
    std::vector<Sample*> inPointers(channels), outPointers(channels);
    for (int c = 0; c < channels; ++c) {
        inPointers[c] = in[c].data();
        outPointers[c] = out[c].data();
    }
    TestSignal signal(44100.0, v.seed());
    Random& random = v.random();
    uint64_t total = 0;
    for (int b = 0; b < blocks; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            // Only channels 0 and 1 carry the test signal, and the others stay silent. The signal
            // advances once per frame, after every channel has been filled.
            for (int c = 0; c < channels; ++c) in[c][i] = c < 2 ? (Sample)signal.next(c) : Sample(0);
            signal.advance();
        }
        // Now and then an automation step, as a host sends it from the audio thread.
        int parameter = effect->numParams > 0 && b % 4 == 3 ? random.below(effect->numParams) : -1;
        float value = random.parameterValue();
        // The scope opens after the random draws and before setParameter, so allocations made by
        // setParameter and by processing are counted but those of the draws are not.
        AllocationScope scope;
        if (parameter >= 0) host.setParameter(parameter, value);
        if constexpr (sizeof(Sample) == sizeof(double))
            host.processDouble(inPointers.data(), outPointers.data(), kBlock);
        else
            host.processFloat(inPointers.data(), outPointers.data(), kBlock);
        total += scope.count();
    }
    return total;
}

}  // namespace

void validateAllocations(Validator& v)
{
    v.section("allocations");
    v.check("no heap allocation while processing", [&] {
        if (!allocationCountingAvailable()) return CheckResult::skip("allocations are not visible in this build");
        // E.g. strictness 5 gives 200 blocks per precision.
        const int blocks = 40 * v.strictness();
        auto host = v.loadOpen(44100.0, kBlock);
        host->resume();
        uint64_t single = countWhileProcessing<float>(*host, v, blocks);
        uint64_t twice = 0;
        if (host->canDouble()) {
            // A second instance is opened for 64-bit, with true as its third argument, rather than
            // switching the first one over.
            auto doubleHost = v.loadOpen(44100.0, kBlock, true);
            doubleHost->resume();
            twice = countWhileProcessing<double>(*doubleHost, v, blocks);
        }
        std::string detail = std::to_string(single) + " in 32-bit, " + std::to_string(twice) + " in 64-bit processing";
        // Any nonzero total fails, e.g. "0 in 32-bit, 3 in 64-bit processing"; when 64-bit is not
        // offered, twice stays 0.
        return single + twice ? CheckResult::fail(detail) : CheckResult::pass(detail);
    });
}

}  // namespace velda::tool
