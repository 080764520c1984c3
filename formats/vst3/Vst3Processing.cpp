// The processor side: buses, setup, and process() with the host's parameter queues applied at
// their sample offsets by cutting the block there.
#include <algorithm>
#include <cmath>

#include "formats/vst3/Vst3Effect.h"

namespace velda::vst3 {

tresult Vst3Effect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                       int32 numOuts)
{
    // Only one stereo input bus with one stereo output bus is taken; any other request gets
    // kResultFalse, and the host keeps the stereo layout that getBusArrangement reports.
    const bool stereo = numIns == 1 && numOuts == 1 && inputs && outputs && inputs[0] == kSpeakerArrStereo &&
                        outputs[0] == kSpeakerArrStereo;
    return stereo ? kResultTrue : kResultFalse;
}

tresult Vst3Effect::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arrangement)
{
    if (index != 0 || (dir != kInput && dir != kOutput)) return kInvalidArgument;
    arrangement = kSpeakerArrStereo;
    return kResultOk;
}

tresult Vst3Effect::canProcessSampleSize(int32 size)
{
    // Both widths are taken, and process() picks render<float> or render<double> from the block's
    // symbolicSampleSize.
    return size == kSample32 || size == kSample64 ? kResultTrue : kResultFalse;
}

uint32 Vst3Effect::getLatencySamples()
{
    // This stores what the host is now told, so a later latency change can be compared against it.
    // A negative latency is reported as 0.
    reportedLatency = effect->latency();
    return (uint32)std::max(reportedLatency, 0);
}

uint32 Vst3Effect::getTailSamples() { return 0; }

tresult Vst3Effect::setProcessing(TBool) { return kResultOk; }

tresult Vst3Effect::setupProcessing(ProcessSetup& setup)
{
    // A zero or negative rate or block size is refused before the effect is touched.
    if (setup.sampleRate <= 0.0 || setup.maxSamplesPerBlock <= 0) return kInvalidArgument;
    const bool wasResumed = effect->isResumed();
    // The effect is suspended around the rate and size change and then put back as it was found.
    if (wasResumed) effect->suspend();
    sampleRate = setup.sampleRate;
    maxBlock = setup.maxSamplesPerBlock;
    effect->setSampleRate(sampleRate);
    effect->setBlockSize(maxBlock);
    // The latency follows the rate only once the effect has been resumed at it.
    effect->resume();
    // If the effect was suspended on entry, it is suspended again after this brief resume.
    // latencyChanged then passes on the latency that came from the resume.
    if (!wasResumed) effect->suspend();
    latencyChanged();
    return kResultOk;
}

float Vst3Effect::effectValue(ParamID id, ParamValue value) const
{
    const float v = (float)std::clamp(value, 0.0, 1.0);
    // For the bypass, a host value of 1 (bypassed) becomes 0 for the effect's Process switch. Host
    // values outside 0..1 are clamped first.
    return (int)id == bypassIndex ? 1.0f - v : v;
}

ParamValue Vst3Effect::hostValue(ParamID id, float value) const
{
    return (int)id == bypassIndex ? 1.0 - (double)value : (double)value;
}

// This rounds to the nearest program. With 5 programs, last is 4, and 0.6 gives 0.6*4+0.5 = 2.9,
// which is program 2. With zero or one program, last is 0 and every value gives 0.
int Vst3Effect::programForValue(ParamValue value)
{
    const int last = std::max(effect->programCount() - 1, 0);
    return std::clamp((int)(std::clamp(value, 0.0, 1.0) * last + 0.5), 0, last);
}

ParamValue Vst3Effect::valueForProgram(int program)
{
    const int last = effect->programCount() - 1;
    // This is the inverse of programForValue. Program 2 of 5 gives 2/4 = 0.5, and a single program
    // gives 0 rather than dividing by zero.
    return last > 0 ? (double)program / last : 0.0;
}

void Vst3Effect::applyChange(ParamID id, ParamValue value)
{
    if (!std::isfinite(value)) return;  // as the VST 2.4 face ignores them
    if (isParameter(id)) {
        // The host gives a value to the controller and to the processor; the effect is one, so
        // the second arrival of a value is no change (a repeated Process would clear the buffers).
        const float v = effectValue(id, value);
        if (effect->getParameter((int)id) != v) effect->setParameter((int)id, v);
    } else if (id == kProgramParameterId) {
        const int program = programForValue(value);
        // As with the parameters, a program that arrives twice is selected only once, so the
        // second arrival does not reload it.
        if (program != effect->currentProgram()) effect->selectProgram(program);
    }
}

void Vst3Effect::reportAllValues(IParameterChanges* changes)
{
    // Each value goes in as one point at offset 0 of the queue the host hands back for that id; an
    // id with no queue is skipped.
    const auto report = [&](ParamID id, ParamValue value) {
        int32 index = 0;
        if (IParamValueQueue* queue = changes->addParameterData(id, index)) queue->addPoint(0, value, index);
    };
    for (int i = 0; i < effect->parameterCount(); ++i)
        report((ParamID)i, hostValue((ParamID)i, effect->getParameter(i)));
    report(kProgramParameterId, valueForProgram(effect->currentProgram()));
}

template <typename Sample>
void Vst3Effect::render(ProcessData& data, Sample** inputs, Sample** outputs)
{
    IParameterChanges* changes = data.inputParameterChanges;
    // The queue count is capped at the cursors' size, so the cursors never grow while processing.
    const int32 queues = changes ? std::clamp<int32>(changes->getParameterCount(), 0, (int32)queueCursors.size()) : 0;
    // Each cursor holds the next unread point of its queue, starting again at 0 for every block.
    std::fill(queueCursors.begin(), queueCursors.begin() + queues, 0);
    const int32 frames = std::max<int32>(data.numSamples, 0);
    // Suppose frames is 256 and one queue has points at 0 and 100. The first pass applies the
    // point at 0 and renders frames 0..100. The second applies the point at 100 and renders frames
    // 100..256. The third pass applies whatever is left and stops.
    for (int32 done = 0;;) {
        // Every change due by `done` applies before the frames from `done` on; once the block is
        // rendered, the rest (offsets past its end) apply too.
        int32 next = frames;
        for (int32 q = 0; q < queues; ++q) {
            IParamValueQueue* queue = changes->getParameterData(q);
            if (!queue) continue;
            const int32 points = queue->getPointCount();
            for (; queueCursors[q] < points; ++queueCursors[q]) {
                int32 offset = 0;
                ParamValue value = 0.0;
                // A point that cannot be read is skipped and its cursor moves on.
                if (queue->getPoint(queueCursors[q], offset, value) != kResultOk) continue;
                // Once done reaches frames, this test always fails, so every remaining point is
                // applied, even one whose offset is past the block.
                if (offset > done && done < frames) {
                    next = std::min(next, offset);
                    break;
                }
                applyChange(queue->getParameterId(), value);
            }
        }
        if (done >= frames) break;
        // A changes-only call has null buffers and zero frames, so nothing is rendered.
        if (inputs && outputs) {
            // The pointers are moved to the start of the sub-block, and only the first two
            // channels are passed.
            Sample* in[2] = {inputs[0] + done, inputs[1] + done};
            Sample* out[2] = {outputs[0] + done, outputs[1] + done};
            if constexpr (sizeof(Sample) == sizeof(float))
                effect->processFloat(in, out, next - done);
            else
                effect->processDouble(in, out, next - done);
        }
        done = next;
    }
}

tresult Vst3Effect::process(ProcessData& data)
{
    // This marks the current thread for the whole call, so callbacks the effect makes from inside
    // processing keep away from the host's handler.
    audioThread = true;
    // Rendering needs samples, a bus each way with at least two channels, and a resumed effect.
    bool audio = data.numSamples > 0 && data.numInputs >= 1 && data.numOutputs >= 1 && data.inputs && data.outputs &&
                 data.inputs[0].numChannels >= 2 && data.outputs[0].numChannels >= 2 && effect->isResumed();
    const bool wide = data.symbolicSampleSize == kSample64;
    if (audio) {
        audio = wide ? data.inputs[0].channelBuffers64 && data.outputs[0].channelBuffers64
                     : data.inputs[0].channelBuffers32 && data.outputs[0].channelBuffers32;
    }
    if (!audio) {
        // A copy with zero samples still lets render apply every queued change, for example while
        // the effect is suspended.
        ProcessData changesOnly = data;
        changesOnly.numSamples = 0;
        render<float>(changesOnly, nullptr, nullptr);
    } else if (wide) {
        render<double>(data, data.inputs[0].channelBuffers64, data.outputs[0].channelBuffers64);
    } else {
        render<float>(data, data.inputs[0].channelBuffers32, data.outputs[0].channelBuffers32);
    }
    // Rendered output is always flagged as not silent.
    if (audio) data.outputs[0].silenceFlags = 0;
    // When the host gives no output changes, the short-circuit leaves reportValues set, so the
    // values are reported on a later call. exchange clears the flag, so each report is sent once.
    if (data.outputParameterChanges && reportValues.exchange(false)) reportAllValues(data.outputParameterChanges);
    audioThread = false;
    return kResultOk;
}

}  // namespace velda::vst3
