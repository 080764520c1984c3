// Cost of silent and subnormal input, and several instances processing at once.
#include "platform/ThreadClock.h"
#include "tools/ValidationAudio.h"
#include "tools/ValidationChecks.h"

#include <thread>

namespace velda::tool {

namespace {

// A silent or subnormal run gets a warning, never a failure, once its thread CPU time passes four
// times that of the programme run: programme 0.05 s and subnormal 0.25 s give 5.00x, which warns,
// while exactly 4.00x still passes.
constexpr double kSlowRatio = 4.0;

}  // namespace

void validateInstances(Validator& v)
{
    v.section("load");
    v.check("silent and subnormal input cost", [&] {
        auto host = v.loadOpen(44100.0, 512);
        host->resume();
        // At 44100 Hz this is 0.2 s of audio per strictness step, so strictness 5 gives 44100
        // frames, one second.
        size_t frames = (size_t)(44100 * 0.2 * v.strictness());
        // The times are indexed in the order of kinds; programme comes first because the two
        // ratios below divide by it.
        double seconds[3] = {};
        const TestSignal::Kind kinds[3] = {TestSignal::Programme, TestSignal::Silence, TestSignal::Subnormal};
        for (int k = 0; k < 3; ++k) {
            // All three runs use the same seed and differ only in the kind of signal.
            TestSignal signal(44100.0, v.seed(), kinds[k]);
            // Only the runAudio call is timed, so building the signal is not counted.
            double start = platform::threadCpuSeconds();
            AudioStats stats = runAudio(*host, frames, signal, AudioRunOptions{});
            seconds[k] = platform::threadCpuSeconds() - start;
            // Subnormal input may come out as it went in; only broken output counts here.
            if (stats.nonFinite || stats.peak > 32.0) return CheckResult::fail(stats.describe());
        }
        // The check passes below 20 ms of programme time without comparing, since such short times
        // give noisy ratios and dividing by them could blow up.
        if (seconds[0] < 0.02) return CheckResult::pass("too fast to compare");
        char detail[128];
        std::snprintf(detail, sizeof detail, "silence %.2fx, subnormal %.2fx the time of programme",
                      seconds[1] / seconds[0], seconds[2] / seconds[0]);
        // A ratio of exactly kSlowRatio still passes because the comparison is strict.
        if (seconds[1] > kSlowRatio * seconds[0] || seconds[2] > kSlowRatio * seconds[0])
            return CheckResult::warn(detail);
        return CheckResult::pass(detail);
    });

    v.check("instances processing on several threads", [&] {
        // With strictness 5 this gives 3 instances.
        int count = 2 + v.strictness() / 3;
        // Each strictness step adds 0.1 s at 44100 Hz.
        size_t frames = (size_t)(4410 * v.strictness());
        // The reference run and every thread use this same lambda, so rate, seed and block size
        // match and the outputs can be compared sample for sample.
        auto render = [&](PluginHost& host, std::vector<std::vector<double>>& out) {
            TestSignal signal(44100.0, v.seed());
            AudioRunOptions options;
            options.blockSize = 333;
            return runAudio(host, frames, signal, options, &out);
        };
        std::vector<std::vector<double>> reference;
        {
            auto host = v.loadOpen(44100.0, 333);
            host->resume();
            render(*host, reference);
        }
        // Every host is loaded and resumed on this thread before any thread starts, so only
        // processing runs concurrently.
        std::vector<std::unique_ptr<PluginHost>> hosts;
        for (int i = 0; i < count; ++i) {
            hosts.push_back(v.loadOpen(44100.0, 333));
            hosts.back()->resume();
        }
        // Both vectors are sized before the threads start, and each thread writes only its own
        // slot, so nothing is reallocated or shared while the threads run.
        std::vector<std::vector<std::vector<double>>> outputs(count);
        std::vector<AudioStats> stats(count);
        std::vector<std::thread> threads;
        for (int i = 0; i < count; ++i) threads.emplace_back([&, i] { stats[i] = render(*hosts[i], outputs[i]); });
        // Every thread is joined before any result is read.
        for (auto& thread : threads) thread.join();
        for (int i = 0; i < count; ++i) {
            // Broken output is reported by its stats before any comparison, so it never shows up
            // as a mere difference.
            if (!stats[i].clean(32.0))
                return CheckResult::fail("instance " + std::to_string(i) + ": " + stats[i].describe());
            // The comparison is exact: a difference in a single sample fails.
            if (outputs[i] != reference)
                return CheckResult::fail("instance " + std::to_string(i) + " differs from one processing alone");
        }
        return CheckResult::pass(std::to_string(count) + " instances, identical output");
    });
}

}  // namespace velda::tool
