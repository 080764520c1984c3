// Every factory program at the lowest rate the audio checks use and at 22050 Hz, fed a steady
// sine: the output never falls silent for a run of samples, which is what a plug-in's safety net
// does when a filter tuned above the Nyquist frequency turns unstable.
#include "tools/ProgramSelector.h"
#include "tools/ValidationChecks.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace vst;

namespace velda::tool {

namespace {

constexpr double kPi = 3.14159265358979323846;
const double kLowRates[] = {1234.5678, 22050.0};
constexpr int kSilentRun = 16;  // exact zeros in a row on both channels that count as silenced

struct Silence {
    bool finite = true;
    int longestRun = 0;   // frames whose two outputs are exactly zero, in a row
    size_t sounding = 0;  // frames with any output
};

// The output for a steady sine, once the latency and a settling time have passed.
Silence measure(PluginHost& host, double rate, int frames)
{
    const int block = 256;
    std::vector<float> in[2], out[2];
    for (int c = 0; c < 2; ++c) {
        in[c].resize(block);
        out[c].resize(block);
    }
    const int skip = std::max(0, host.effect()->initialDelay) + (int)(rate * 0.1);
    Silence result;
    int run = 0;
    for (int at = 0; at < skip + frames; at += block) {
        for (int i = 0; i < block; ++i) {
            const double t = (double)(at + i) / rate;
            in[0][i] = (float)(0.5 * std::sin(2.0 * kPi * std::min(220.0, rate / 8.0) * t));
            in[1][i] = in[0][i];
        }
        float* inputs[2] = {in[0].data(), in[1].data()};
        float* outputs[2] = {out[0].data(), out[1].data()};
        host.processFloat(inputs, outputs, block);
        for (int i = 0; i < block; ++i) {
            if (!std::isfinite(out[0][i]) || !std::isfinite(out[1][i])) result.finite = false;
            if (at + i < skip) continue;
            const bool silent = out[0][i] == 0.0f && out[1][i] == 0.0f;
            run = silent ? run + 1 : 0;
            result.sounding += !silent;
            result.longestRun = std::max(result.longestRun, run);
        }
    }
    return result;
}

Silence measureProgram(Validator& v, double rate, int program, int frames)
{
    auto host = v.loadOpen(rate, 256);
    ProgramSelector selector(*host);
    if (program < (int)selector.names().size()) selector.select(program);
    host->resume();
    return measure(*host, rate, frames);
}

}  // namespace

void validateLowRates(Validator& v)
{
    v.check("every program at low rates keeps a steady signal going", [&] {
        auto probe = v.load();
        const int programs = std::max(1, (int)ProgramSelector(*probe).names().size());
        probe.reset();
        const int frames = v.strictness() >= 10 ? 16384 : 4096;
        int muted = 0;
        for (int p = 0; p < programs; ++p) {
            // A program that is silent at 44100 Hz too is muted by design.
            if (measureProgram(v, 44100.0, p, frames).sounding == 0) {
                ++muted;
                continue;
            }
            for (const double rate : kLowRates) {
                const Silence s = measureProgram(v, rate, p, frames);
                const std::string where = "program " + std::to_string(p) + " at " + std::to_string((int)rate) + " Hz";
                if (!s.finite) return CheckResult::fail(where + ": output not finite");
                if (s.longestRun >= kSilentRun)
                    return CheckResult::fail(where + ": " + std::to_string(s.longestRun) + " silent samples in a row");
            }
        }
        std::string detail = std::to_string(programs) + " programs, no silenced run";
        if (muted) detail += " (" + std::to_string(muted) + " silent at 44100 Hz as well)";
        return CheckResult::pass(detail);
    });
}

}  // namespace velda::tool
