/*
 * Drives a loaded plug-in through the host with generated test audio and gathers statistics on
 * what comes out. runAudio picks float or double and hands off to the templated run. run fills
 * each input block from a TestSignal and can null or disconnect the second channel. It processes
 * either in place or into separate buffers, and can split each block into slices with a parameter
 * change after each slice. The used output channels go into an AudioStats and an optional capture.
 * runImpulse instead sends a single impulse and returns only the first output channel.
 */
#include "tools/ValidationAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velda::tool {

namespace {

constexpr double kPi = 3.14159265358979323846;

template <typename Sample>
AudioStats run(PluginHost& host, size_t frames, TestSignal& signal, const AudioRunOptions& options,
               std::vector<std::vector<double>>* capture)
{
    vst::AEffect* effect = host.effect();
    // Negative channel counts become zero. channels is at least 2, so indices 0 and 1 always exist
    // for the stereo signal and for nulling channel 1.
    int inputs = std::max(effect->numInputs, 0), outputs = std::max(effect->numOutputs, 0);
    int channels = std::max({inputs, outputs, 2});
    int block = options.blockSize;
    std::vector<std::vector<Sample>> inBuffers(channels, std::vector<Sample>(block)), outBuffers = inBuffers;
    std::vector<Sample*> in(channels), out(channels);
    // The second channel counts as connected only when neither option removes it. For example, a
    // 6-output plug-in with secondChannelNull reports 1 connected output.
    bool second = !(options.secondChannelNull || options.secondChannelUnconnected);
    host.connectedInputs = second ? std::min(inputs, 2) : std::min(inputs, 1);
    host.connectedOutputs = second ? std::min(outputs, 2) : std::min(outputs, 1);
    // used is 1 whenever secondChannelNull is set, so the nulled out[1] is never read below.
    int used = std::min(outputs, second ? 2 : 1);
    // One empty vector per used channel, so a capture from an earlier call is discarded.
    if (capture) capture->assign(used, {});

    AudioStats stats;
    for (size_t done = 0; done < frames;) {
        // The last block may be short: frames 1000 and block 256 give 256, 256, 256 and 232.
        int n = (int)std::min<size_t>(block, frames - done);
        for (int i = 0; i < n; ++i) {
            // Only channels 0 and 1 carry signal. advance comes after both channels have read, so
            // they share a frame.
            for (int c = 0; c < channels; ++c) inBuffers[c][i] = c < 2 ? (Sample)signal.next(c) : Sample(0);
            signal.advance();
        }
        for (int c = 0; c < channels; ++c) {
            // The whole buffer is cleared, not just n samples, so any sample the plug-in leaves
            // unwritten reads as 0.
            std::fill(outBuffers[c].begin(), outBuffers[c].end(), Sample(0));
            in[c] = inBuffers[c].data();
            // In place, the plug-in reads and writes the same buffer, and the stats read that
            // buffer.
            out[c] = options.inPlace ? inBuffers[c].data() : outBuffers[c].data();
        }
        if (options.secondChannelNull && channels > 1) in[1] = out[1] = nullptr;
        // Without automation a block is one slice. With automationEvery 100 and n 256, the slices
        // are 100, 100 and 56, with a parameter set after each, the last one included.
        int step = options.automationEvery > 0 ? options.automationEvery : n;
        for (int at = 0; at < n; at += step) {
            int slice = std::min(step, n - at);
            std::vector<Sample*> inSlice(channels), outSlice(channels);
            for (int c = 0; c < channels; ++c) {
                inSlice[c] = in[c] ? in[c] + at : nullptr;
                outSlice[c] = out[c] ? out[c] + at : nullptr;
            }
            if constexpr (sizeof(Sample) == sizeof(double))
                host.processDouble(inSlice.data(), outSlice.data(), slice);
            else
                host.processFloat(inSlice.data(), outSlice.data(), slice);
            if (options.automation && effect->numParams > 0)
                host.setParameter(options.automation->below(effect->numParams), options.automation->parameterValue());
        }
        for (int c = 0; c < used; ++c)
            for (int i = 0; i < n; ++i) {
                double v = (double)out[c][i];
                // The sample is classified in its own type, so a float subnormal counts even
                // though it is a normal double.
                stats.add(v, std::fpclassify(out[c][i]) == FP_SUBNORMAL);
                if (capture) (*capture)[c].push_back(v);
            }
        done += n;
    }
    return stats;
}

}  // namespace

// Each channel draws its own noise value, because noise is drawn on every call, not once per
// frame.
double TestSignal::next(int channel)
{
    if (kind == Silence) return 0.0;
    // Subnormal in 32-bit floats; the sign alternates so nothing accumulates.
    if (kind == Subnormal) return (frame & 1) ? 1e-39 : -1e-39;
    double t = (double)frame / rate;
    double white = noise.uniform() * 2.0 - 1.0;
    // Levels cycle every 0.4 s: 50 ms at 1.4 (above full scale), 200 ms at 0.3, then 150 ms at
    // 0.003.
    double section = std::fmod(t, 0.4);
    double level = section < 0.05 ? 1.4 : section < 0.25 ? 0.3 : 0.003;
    // Channel 0 sits at 220 Hz and channel 1 at 330 Hz, each phase-modulated by a 3 Hz sine of 0.5
    // rad depth.
    double tone = std::sin(2.0 * kPi * (220.0 + 110.0 * channel) * t + 0.5 * std::sin(2.0 * kPi * 3.0 * t));
    return level * (0.7 * tone + 0.3 * white);
}

void AudioStats::add(double sample, bool isSubnormal)
{
    ++samples;
    // A NaN or infinity is counted once and kept out of the peak and subnormal counts.
    if (!std::isfinite(sample)) {
        ++nonFinite;
        return;
    }
    if (isSubnormal) ++subnormal;
    peak = std::max(peak, std::fabs(sample));
}

std::string AudioStats::describe() const
{
    // snprintf truncates anything past 160 bytes rather than overrunning.
    char text[160];
    std::snprintf(text, sizeof text, "%zu samples, peak %.3g, %zu NaN/inf, %zu subnormal", samples, peak, nonFinite,
                  subnormal);
    return text;
}

AudioStats runAudio(PluginHost& host, size_t frames, TestSignal& signal, const AudioRunOptions& options,
                    std::vector<std::vector<double>>* capture)
{
    return options.doublePrecision ? run<double>(host, frames, signal, options, capture)
                                   : run<float>(host, frames, signal, options, capture);
}

// Float only, with no in-place, null or slicing options. Both channels 0 and 1 get 0.5 at the
// absolute frame impulseAt: impulseAt 300 with block 256 lands at index 44 of the second block.
std::vector<double> runImpulse(PluginHost& host, size_t frames, size_t impulseAt, int blockSize)
{
    vst::AEffect* effect = host.effect();
    int channels = std::max({effect->numInputs, effect->numOutputs, 2});
    std::vector<std::vector<float>> inBuffers(channels, std::vector<float>(blockSize)), outBuffers = inBuffers;
    std::vector<float*> in(channels), out(channels);
    for (int c = 0; c < channels; ++c) {
        in[c] = inBuffers[c].data();
        out[c] = outBuffers[c].data();
    }
    host.connectedInputs = std::min(effect->numInputs, 2);
    host.connectedOutputs = std::min(effect->numOutputs, 2);
    std::vector<double> result;
    for (size_t done = 0; done < frames;) {
        int n = (int)std::min<size_t>(blockSize, frames - done);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i) inBuffers[c][i] = (c < 2 && done + i == impulseAt) ? 0.5f : 0.0f;
        host.processFloat(in.data(), out.data(), n);
        // Only output channel 0 is returned, one value per frame across all blocks.
        for (int i = 0; i < n; ++i) result.push_back(outBuffers[0][i]);
        done += n;
    }
    return result;
}

}  // namespace velda::tool
