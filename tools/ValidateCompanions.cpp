// Other plug-ins in the same process at once: each on its own thread, one instance processing
// throughout while a second one is opened, processed and closed again and again.
#include "tools/CommandSupport.h"
#include "tools/ValidationAudio.h"
#include "tools/ValidationChecks.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace velda::tool {

void validateCompanions(Validator& v, const std::vector<std::string>& companions)
{
    v.section("load");
    v.check("other plug-ins at once, open/close churn", [&] {
        // Without --with the check is skipped, not passed.
        if (companions.empty()) return CheckResult::skip("no --with plug-ins given");
        // The plug-in under test comes first, so it gets a thread of its own beside each
        // companion.
        std::vector<std::string> paths = {v.pluginPath()};
        paths.insert(paths.end(), companions.begin(), companions.end());
        // Strictness 5 gives 7 rounds of 7168 frames for the steady instance and 3584 for each
        // churn instance.
        const int rounds = 2 + v.strictness();
        const size_t frames = 2048 + 1024 * (size_t)v.strictness();
        // These are shared by reference across all threads: the mutex guards failure, and the
        // counter is atomic because every thread increments it.
        std::mutex lock;
        std::string failure;
        std::atomic<int> instances{0};
        std::vector<std::thread> threads;
        for (size_t p = 0; p < paths.size(); ++p)
            threads.emplace_back([&, p] {
                try {
                    // One instance processes throughout; a second one comes and goes beside it.
                    const int block = 256 + 64 * (int)p;
                    auto steady = loadPlugin(paths[p]);
                    steady->open(44100.0, block);
                    steady->resume();
                    ++instances;
                    TestSignal signal(44100.0, v.seed() + p);
                    AudioRunOptions options;
                    options.blockSize = block;
                    for (int round = 0; round < rounds; ++round) {
                        auto churn = loadPlugin(paths[p]);
                        // The churn instance runs at 48000 Hz against the steady one's 44100 Hz,
                        // and a fresh one is loaded every round.
                        churn->open(48000.0, block);
                        churn->resume();
                        ++instances;
                        AudioStats stats = runAudio(*steady, frames, signal, options);
                        if (!stats.clean(32.0)) throw ToolError(paths[p] + ": " + stats.describe());
                        // The offset of 100 keeps the churn signal apart from every steady
                        // signal's seed.
                        TestSignal other(48000.0, v.seed() + p + 100);
                        stats = runAudio(*churn, frames / 2, other, options);
                        if (!stats.clean(32.0)) throw ToolError(paths[p] + " (second instance): " + stats.describe());
                    }
                } catch (const std::exception& error) {
                    // Only the first message from any thread is kept; the failing thread stops its
                    // rounds while the others carry on.
                    std::lock_guard<std::mutex> guard(lock);
                    if (failure.empty()) failure = error.what();
                }
            });
        // All threads are joined before failure is read or the shared locals go out of scope.
        for (auto& thread : threads) thread.join();
        if (!failure.empty()) return CheckResult::fail(failure);
        // Counts every opened instance: two plug-ins at strictness 5 with no failure give 2 × (1 +
        // 7) = 16.
        return CheckResult::pass(std::to_string(paths.size()) + " plug-ins, " + std::to_string(instances.load()) +
                                 " instances");
    });
}

}  // namespace velda::tool
