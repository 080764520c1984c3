// Audio at many sample rates and block sizes in both precisions, in place, with the second
// channel unconnected or missing, under fast automation, and the latency the plug-in reports
// against the delay of an impulse in bypass.
#include "tools/ValidationAudio.h"
#include "tools/ValidationChecks.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using namespace vst;

namespace velda::tool {

namespace {

// Peak bound handed to stats.clean for the plain audio checks; 32 is about +30 dB over full scale.
constexpr double kBound = 32.0;
constexpr double kAutomationBound = 1e6;  // random settings may add a lot of gain; this is +120 dB
// Each rate becomes one check per precision; the last two rates are not whole numbers.
const double kRates[] = {8000, 22050, 44100, 48000, 88200, 96000, 176400, 192000, 384000, 768000, 1234.5678, 45678.901};
// Walked in this order on one instance per rate, from a single frame up to 16384, with odd sizes
// such as 17 and 2027 among them.
const int kBlocks[] = {1, 10, 17, 64, 256, 1024, 1536, 2027, 4096, 16384};

std::string rateText(double rate)
{
    char text[32];
    // %g keeps six significant digits, so 1234.5678 prints as "1234.57 Hz" and 44100 as "44100
    // Hz".
    std::snprintf(text, sizeof text, "%g Hz", rate);
    return text;
}

std::string folded(std::string text)
{
    // Only blanks are trimmed, not tabs, so " Bypass " matches "bypass". An all-blank name becomes
    // empty: the first erase removes everything and the second erases from 0.
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    for (char& c : text) c = (char)std::tolower((unsigned char)c);
    return text;
}

// A parameter that bypasses the processing: "bypass" on, or "process"/"power"/"enable" off.
bool findBypass(PluginHost& host, int& index, float& value)
{
    // The first matching name in index order wins. index and value are written only on a match and
    // are left untouched when false is returned.
    for (int i = 0; i < host.effect()->numParams; ++i) {
        std::string name = folded(host.parameterName(i));
        if (name == "bypass") {
            index = i;
            value = 1.0f;
            return true;
        }
        if (name == "process" || name == "power" || name == "enable" || name == "enabled" || name == "on") {
            index = i;
            value = 0.0f;
            return true;
        }
    }
    return false;
}

CheckResult compareCaptures(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b)
{
    // Compares each channel up to the shorter of the two lengths. NaN against NaN at the same
    // frame counts as equal; any other difference fails, naming the first channel and frame.
    if (a.size() != b.size()) return CheckResult::fail("channel counts differ");
    for (size_t c = 0; c < a.size(); ++c)
        for (size_t i = 0; i < std::min(a[c].size(), b[c].size()); ++i)
            if (a[c][i] != b[c][i] && !(std::isnan(a[c][i]) && std::isnan(b[c][i])))
                return CheckResult::fail("channel " + std::to_string(c) + " differs from frame " + std::to_string(i));
    return CheckResult::pass("identical to separate buffers");
}

}  // namespace

void validateAudio(Validator& v)
{
    v.section("audio");
    // E.g. strictness 5 gives 0.1 s of audio per block size.
    const double seconds = 0.02 * v.strictness();
    bool canDouble;
    {
        // The probe instance is destroyed at the end of this block.
        auto probe = v.load();
        canDouble = probe->canDouble();
    }
    for (bool dbl : {false, true}) {
        if (dbl && !canDouble) {
            // When 64-bit is not offered, this one skipped check is recorded in place of every
            // per-rate 64-bit check.
            v.check("64-bit processing", [] { return CheckResult::skip("not offered"); });
            continue;
        }
        for (double rate : kRates) {
            v.check(rateText(rate) + (dbl ? " 64-bit" : " 32-bit") + ", every block size", [&] {
                // One instance serves every block size of a rate: it is opened with the first
                // size, given each new size while suspended, resumed to run, then suspended again.
                auto host = v.loadOpen(rate, kBlocks[0], dbl);
                // One signal is shared across all block sizes, so it continues rather than
                // restarting for each size.
                TestSignal signal(rate, v.seed());
                AudioStats all;
                for (int block : kBlocks) {
                    host->setBlockSize(block);
                    host->resume();
                    AudioRunOptions options;
                    options.blockSize = block;
                    options.doublePrecision = dbl;
                    // At least two blocks per size: at 8000 Hz and strictness 1, 0.02 s is 160
                    // frames, so block 1024 runs 2048 frames instead.
                    size_t frames = std::max<size_t>(2 * (size_t)block, (size_t)(rate * seconds));
                    AudioStats stats = runAudio(*host, frames, signal, options);
                    host->suspend();
                    // The first failing block size ends the check; the pass detail sums the
                    // samples and keeps the highest peak over all sizes.
                    if (!stats.clean(kBound))
                        return CheckResult::fail("block " + std::to_string(block) + ": " + stats.describe());
                    all.samples += stats.samples;
                    all.peak = std::max(all.peak, stats.peak);
                }
                return CheckResult::pass(all.describe());
            });
        }
    }

    for (bool dbl : {false, true}) {
        if (dbl && !canDouble) continue;
        v.check(std::string("in-place buffers, ") + (dbl ? "64-bit" : "32-bit"), [&] {
            std::vector<std::vector<double>> separate, inPlace;
            // Two fresh instances with the same seed, the first with separate buffers and the
            // second in place, fill the two captures that are compared afterwards.
            for (bool place : {false, true}) {
                auto host = v.loadOpen(44100.0, 256, dbl);
                host->resume();
                TestSignal signal(44100.0, v.seed());
                AudioRunOptions options;
                options.blockSize = 256;
                options.doublePrecision = dbl;
                options.inPlace = place;
                // 44100 / 2 = 22050 frames, half a second.
                AudioStats stats = runAudio(*host, 44100 / 2, signal, options, place ? &inPlace : &separate);
                if (!stats.clean(kBound)) return CheckResult::fail(stats.describe());
            }
            return compareCaptures(separate, inPlace);
        });
    }

    // The second channel left unconnected: its pointers equal the first's, or are null.
    const struct {
        const char* name;
        int fromStrictness;
        bool null;
    } kUnconnected[] = {{"second channel unconnected", 0, false}, {"second channel unconnected and null", 6, true}};
    for (const auto& c : kUnconnected) {
        v.check(c.name, [&] {
            if (v.strictness() < c.fromStrictness)
                return CheckResult::skip("from strictness " + std::to_string(c.fromStrictness));
            auto host = v.loadOpen(44100.0, 512);
            // A plug-in with fewer than two inputs or outputs has no second channel to leave
            // unconnected, so the check is skipped.
            if (host->effect()->numInputs < 2 || host->effect()->numOutputs < 2)
                return CheckResult::skip("fewer than two channels");
            host->resume();
            TestSignal signal(44100.0, v.seed());
            AudioRunOptions options;
            options.secondChannelUnconnected = !c.null;
            options.secondChannelNull = c.null;
            AudioStats stats = runAudio(*host, 44100, signal, options);
            return stats.clean(kBound) ? CheckResult::pass(stats.describe()) : CheckResult::fail(stats.describe());
        });
    }

    v.check("reported latency = impulse delay in bypass", [&] {
        auto host = v.loadOpen(44100.0, 512);
        int index = -1;
        float value = 0.0f;
        std::string how;
        // effSetBypass with value 1 is tried first, and a nonzero return counts as accepted; only
        // otherwise is a bypass parameter searched for by name.
        if (host->dispatch(effSetBypass, 0, 1))
            how = "effSetBypass";
        else if (findBypass(*host, index, value)) {
            host->setParameter(index, value);
            how = "parameter " + std::to_string(index) + " = " + std::to_string((int)value);
        } else
            return CheckResult::skip("no bypass found");
        // Bypass is set before resume, and the latency is read right after resume, before any
        // processing.
        host->resume();
        int latency = host->effect()->initialDelay;
        const size_t impulseAt = 1000;
        // Length is the impulse position plus the reported latency (a negative value counts as 0)
        // plus 8192 frames, run in blocks of 512; e.g. latency 256 gives 9448 frames.
        std::vector<double> out = runImpulse(*host, impulseAt + (size_t)std::max(latency, 0) + 8192, impulseAt, 512);
        size_t peakAt = 0;
        // Only a strictly larger magnitude replaces peakAt, so on a tie the earliest frame wins.
        for (size_t i = 0; i < out.size(); ++i)
            if (std::fabs(out[i]) > std::fabs(out[peakAt])) peakAt = i;
        // A peak below 1e-6 counts as silence: bypass passed nothing through.
        if (std::fabs(out[peakAt]) < 1e-6) return CheckResult::fail("no output in bypass (" + how + ")");
        // E.g. a peak at frame 1256 measures 1256 - 1000 = 256.
        long measured = (long)peakAt - (long)impulseAt;
        std::string detail =
            "reported " + std::to_string(latency) + ", measured " + std::to_string(measured) + " (" + how + ")";
        // A plug-in may learn its latency while processing and announce it with audioMasterIOChanged.
        if (host->ioChangedCount > 0 && host->effect()->initialDelay != latency) {
            latency = host->effect()->initialDelay;
            detail += ", " + std::to_string(latency) + " reported after audioMasterIOChanged";
        }
        return measured == latency ? CheckResult::pass(detail) : CheckResult::fail(detail);
    });

    for (double rate : {44100.0, 96000.0}) {
        v.check("random automation every 32 frames, " + rateText(rate), [&] {
            auto host = v.loadOpen(rate, 512);
            if (host->effect()->numParams == 0) return CheckResult::skip("no parameters");
            host->resume();
            TestSignal signal(rate, v.seed());
            AudioRunOptions options;
            // A random parameter change is sent every 32 frames from v.random(), and the output is
            // judged against the much looser kAutomationBound.
            options.automationEvery = 32;
            options.automation = &v.random();
            // E.g. 96000 × 0.05 × 2 = 9600 frames at strictness 2.
            AudioStats stats = runAudio(*host, (size_t)(rate * 0.05 * v.strictness()), signal, options);
            return stats.clean(kAutomationBound) ? CheckResult::pass(stats.describe())
                                                 : CheckResult::fail(stats.describe());
        });
    }
}

}  // namespace velda::tool
