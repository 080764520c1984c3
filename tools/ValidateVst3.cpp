// Checks of VST3 plug-ins beyond what the bridge lets the VST 2.4 checks see: the factory and its
// class, bus arrangements, sample sizes, parameter queues at sample offsets, the state through
// streams that move a few bytes at a time and its refusals, the program list, the latency
// report after a rate change, the bypass and the view. Velda's own plug-ins must pass; other
// plug-ins' answers are reported, with warnings where they differ from what hosts rely on.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

#include "formats/vst3/Vst3Text.h"
#include "tools/ValidationAudio.h"
#include "tools/ValidationChecks.h"
#include "tools/Vst3Plugin.h"

using namespace velda::vst3;

namespace velda::tool {

namespace {

constexpr double kRate = 44100.0;
constexpr int kFrames = 1024;

// Members are destroyed in reverse order, so the instance goes before the module that created it.
struct Loaded {
    std::unique_ptr<Vst3Module> module;
    std::unique_ptr<Vst3Instance> instance;
    Vst3Module::ClassEntry entry;
};

// Takes the module's first audio-effect class and throws std::runtime_error with the reason at any
// failing step.
Loaded loadVst3(const std::string& path)
{
    Loaded loaded;
    std::string error;
    loaded.module = Vst3Module::open(path, error);
    if (!loaded.module) throw std::runtime_error(error);
    const Vst3Module::ClassEntry* entry = loaded.module->firstEffectClass();
    if (!entry) throw std::runtime_error("no audio-effect class");
    loaded.entry = *entry;
    loaded.instance = Vst3Instance::create(*loaded.module, loaded.entry, error);
    if (!loaded.instance) throw std::runtime_error(error);
    return loaded;
}

// Indices whose info call fails are skipped, so a position in the result is not always the
// parameter index; the result is empty when there is no controller.
std::vector<ParameterInfo> parameterInfos(Vst3Instance& instance)
{
    std::vector<ParameterInfo> infos;
    if (!instance.controller) return infos;
    for (int32 i = 0; i < instance.controller->getParameterCount(); ++i) {
        ParameterInfo info{};
        if (instance.controller->getParameterInfo(i, info) == kResultOk) infos.push_back(info);
    }
    return infos;
}

// Channel count of the first audio bus in that direction, or 0 when there is no such bus or its
// info is refused.
int channelsOf(Vst3Instance& instance, BusDirection dir)
{
    BusInfo bus{};
    if (instance.component->getBusCount(kAudio, dir) < 1 ||
        instance.component->getBusInfo(kAudio, dir, 0, bus) != kResultOk)
        return 0;
    return bus.channelCount;
}

// Follows the order VST3 expects: setup, bus activation, setActive, then setProcessing; block is
// the largest block promised.
void activate(Vst3Instance& instance, double rate, int block, int32 sampleSize)
{
    ProcessSetup setup{kRealtime, sampleSize, block, rate};
    instance.processor->setupProcessing(setup);
    instance.component->activateBus(kAudio, kInput, 0, 1);
    instance.component->activateBus(kAudio, kOutput, 0, 1);
    instance.component->setActive(1);
    instance.processor->setProcessing(1);
}

// Processes the test signal in calls of the given lengths; the changes go with the first call.
// Output channel 0 is returned.
std::vector<double> render(Vst3Instance& instance, TestSignal& signal, const std::vector<int>& calls,
                           vst3host::ParameterChanges* changes)
{
    // Either count may be 0; the buffers below still get one channel vector, so out[0] and the
    // pointer arrays always exist.
    const int inputs = channelsOf(instance, kInput), outputs = channelsOf(instance, kOutput);
    std::vector<double> result;
    vst3host::ParameterChanges none(1), produced(64);
    for (int frames : calls) {
        std::vector<std::vector<float>> in((size_t)std::max(inputs, 1), std::vector<float>((size_t)frames));
        std::vector<std::vector<float>> out((size_t)std::max(outputs, 1), std::vector<float>((size_t)frames));
        // All input channels of a frame are read before the signal advances once, so they share
        // one time step.
        for (int f = 0; f < frames; ++f, signal.advance())
            for (int c = 0; c < inputs; ++c) in[(size_t)c][(size_t)f] = (float)signal.next(c);
        std::vector<float*> inPointers, outPointers;
        for (auto& channel : in) inPointers.push_back(channel.data());
        for (auto& channel : out) outPointers.push_back(channel.data());
        AudioBusBuffers inBus{}, outBus{};
        inBus.numChannels = inputs;
        inBus.channelBuffers32 = inPointers.data();
        outBus.numChannels = outputs;
        outBus.channelBuffers32 = outPointers.data();
        ProcessData data{};
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = frames;
        // With no input bus, none is passed rather than an empty one.
        data.numInputs = inputs > 0 ? 1 : 0;
        data.numOutputs = 1;
        data.inputs = inputs > 0 ? &inBus : nullptr;
        data.outputs = &outBus;
        // When there are no changes, the empty none queue is passed, so the plug-in never sees a
        // null input-changes pointer.
        data.inputParameterChanges = changes ? changes : &none;
        data.outputParameterChanges = &produced;
        // Clearing before each call keeps changes the plug-in produced in an earlier call out of
        // this one.
        produced.clear();
        instance.processor->process(data);
        // Clearing the pointer makes every later call use none.
        changes = nullptr;
        result.insert(result.end(), out[0].begin(), out[0].end());
    }
    return result;
}

CheckResult judge(bool own, bool ok, const std::string& detail)
{
    if (ok) return CheckResult::pass(detail);
    return own ? CheckResult::fail(detail) : CheckResult::warn(detail);
}

// Reads bytes 12 to 15 of the state as an int32 in host byte order; "?" when the state is shorter
// than 16 bytes.
std::string programIndexText(const std::vector<uint8_t>& state)
{
    if (state.size() < 16) return "?";
    int32_t index = 0;
    std::memcpy(&index, state.data() + 12, 4);
    return std::to_string(index);
}

}  // namespace

void validateVst3(Validator& v)
{
    v.section("VST3");
    // The checks after the first read own; it stays false unless the factory check reaches the
    // vendor comparison.
    bool own = false;
    v.check("factory and class", [&] {
        Loaded p = loadVst3(v.pluginPath());
        const PFactoryInfo& info = p.module->info();
        own = p.entry.vendor == kOwnVendor;
        if (!info.vendor[0]) return CheckResult::fail("the factory names no vendor");
        // rfind with position 0 is a starts-with test.
        if (p.entry.subCategories.rfind("Fx", 0) != 0 && p.entry.subCategories.rfind("Instrument", 0) != 0)
            return judge(own, false, "sub-categories '" + p.entry.subCategories + "'");
        // A second load must yield the same class id.
        Loaded again = loadVst3(v.pluginPath());
        if (!again.entry.classId.matches(p.entry.classId.bytes))
            return CheckResult::fail("the class id changed between loads");
        return CheckResult::pass("'" + p.entry.name + "' " + p.entry.subCategories + " " + p.entry.version + ", " +
                                 std::string(info.vendor) + " " + info.url + " " + info.email);
    });
    v.check("bus arrangements", [&] {
        Loaded p = loadVst3(v.pluginPath());
        const int in = channelsOf(*p.instance, kInput), out = channelsOf(*p.instance, kOutput);
        SpeakerArrangement stereo = kSpeakerArrStereo, mono = kSpeakerArrMono, surround = 0x3F;
        // The three requests run in this order, and the plug-in's answer to the last leaves the
        // arrangement read below.
        const tresult stereoAnswer = p.instance->processor->setBusArrangements(&stereo, 1, &stereo, 1);
        const tresult monoAnswer = p.instance->processor->setBusArrangements(&mono, 1, &mono, 1);
        const tresult surroundAnswer = p.instance->processor->setBusArrangements(&surround, 1, &surround, 1);
        SpeakerArrangement now = 0;
        p.instance->processor->getBusArrangement(kOutput, 0, now);
        const std::string detail = std::to_string(in) + " in, " + std::to_string(out) + " out; stereo " +
                                   (stereoAnswer == kResultTrue ? "taken" : "refused") + ", mono " +
                                   (monoAnswer == kResultTrue ? "taken" : "refused") + ", 5.1 " +
                                   (surroundAnswer == kResultTrue ? "taken" : "refused");
        // popcount counts the speaker bits, so the arrangement left must have as many channels as
        // the output bus reported before the requests.
        const int nowChannels = std::popcount(now);
        if (nowChannels != out)
            return CheckResult::fail(detail + "; arrangement of " + std::to_string(nowChannels) + " channels left");
        if (out == 2 && stereoAnswer != kResultTrue) return CheckResult::fail(detail);
        // Own plug-ins must refuse both mono and the surround request; other plug-ins pass
        // whatever they answer.
        return judge(own, !own || (monoAnswer != kResultTrue && surroundAnswer != kResultTrue), detail);
    });
    v.check("sample sizes", [&] {
        Loaded p = loadVst3(v.pluginPath());
        const bool single = p.instance->processor->canProcessSampleSize(kSample32) == kResultTrue;
        const bool wide = p.instance->processor->canProcessSampleSize(kSample64) == kResultTrue;
        // Refusing 32-bit fails for every plug-in; a missing 64-bit mode only matters for own
        // plug-ins.
        if (!single) return CheckResult::fail("32-bit refused");
        return judge(own, wide, wide ? "32 and 64-bit" : "32-bit only");
    });
    v.check("parameter queues at sample offsets", [&] {
        Loaded probe = loadVst3(v.pluginPath());
        // The bypass, one stepped and one continuous parameter.
        std::vector<ParameterInfo> chosen;
        // At most one parameter of each kind is chosen: the first bypass, the first stepped and
        // the first continuous one.
        bool bypass = false, stepped = false, continuous = false;
        for (const ParameterInfo& info : parameterInfos(*probe.instance)) {
            if (!(info.flags & ParameterInfo::kCanAutomate) ||
                (info.flags & (ParameterInfo::kIsReadOnly | ParameterInfo::kIsProgramChange)))
                continue;
            // The bypass flag is tested first, so a stepped bypass counts only as the bypass.
            bool& taken = (info.flags & ParameterInfo::kIsBypass) ? bypass : info.stepCount > 0 ? stepped : continuous;
            if (!taken) chosen.push_back(info);
            taken = true;
        }
        if (chosen.empty()) return CheckResult::skip("no automatable parameter");
        std::string detail;
        for (const ParameterInfo& info : chosen) {
            // The target lies on the far side from the default, e.g. a default of 0.2 gives 0.9.
            const ParamValue target = info.defaultNormalizedValue < 0.5 ? 0.9 : 0.1;
            for (int offset : {0, 1, 63, 64, 100, kFrames - 1}) {
                // A fresh pair of instances for each offset keeps state from earlier renders out
                // of the comparison.
                Loaded cut = loadVst3(v.pluginPath()), whole = loadVst3(v.pluginPath());
                activate(*cut.instance, kRate, kFrames, kSample32);
                activate(*whole.instance, kRate, kFrames, kSample32);
                vst3host::ParameterChanges atOffset(4), atStart(4);
                atOffset.add(info.id, offset, target);
                atStart.add(info.id, 0, target);
                // Both signals use seed 3, so the two instances get identical input.
                TestSignal first(kRate, 3), second(kRate, 3);
                std::vector<double> one = render(*whole.instance, first, {kFrames}, &atOffset);
                // For offset 100 the cut instance runs 100 frames unchanged, then 924 frames with
                // the change at 0; offset 0 makes its first call zero frames long.
                std::vector<double> two = render(*cut.instance, second, {offset}, nullptr);
                std::vector<double> rest = render(*cut.instance, second, {kFrames - offset}, &atStart);
                two.insert(two.end(), rest.begin(), rest.end());
                if (one != two) {
                    size_t at = 0;
                    while (at < one.size() && one[at] == two[at]) ++at;
                    return judge(own, false,
                                 "parameter " + std::to_string(info.id) + " at offset " + std::to_string(offset) +
                                     ": output differs from frame " + std::to_string(at));
                }
            }
            detail += (detail.empty() ? "parameters " : ", ") + std::to_string(info.id);
        }
        return CheckResult::pass(detail + " at offsets 0 to " + std::to_string(kFrames - 1) + ", bit for bit");
    });
    v.check("state through streams of 7-byte pieces", [&] {
        Loaded p = loadVst3(v.pluginPath());
        std::vector<uint8_t> whole, pieces;
        // A refused plain getState fails for every plug-in.
        if (!p.instance->getState(whole)) return CheckResult::fail("getState refused");
        if (!p.instance->getState(pieces, 7))
            return judge(own, false, "getState refused a stream taking 7 bytes a call");
        if (pieces != whole) return judge(own, false, "the state differs when written 7 bytes a call");
        Loaded other = loadVst3(v.pluginPath());
        // The state is restored into a second instance through 7-byte reads, then read back for
        // comparison.
        if (other.instance->setState(whole.data(), whole.size(), 7) != kResultOk)
            return judge(own, false, "setState refused a stream giving 7 bytes a call");
        std::vector<uint8_t> back;
        other.instance->getState(back);
        return judge(own, back == whole, std::to_string(whole.size()) + " bytes");
    });
    v.check("state refusals leave the state alone", [&] {
        Loaded p = loadVst3(v.pluginPath());
        std::vector<uint8_t> good, after;
        p.instance->getState(good);
        std::vector<std::pair<std::string, std::vector<uint8_t>>> bad = {
            {"empty", {}},
            {"truncated", std::vector<uint8_t>(good.begin(), good.end() - std::min<size_t>(good.size(), 1))},
            {"one byte too long", good},
        };
        // A single zero byte is appended to the copy of good.
        bad[2].second.push_back(0);
        std::string refused;
        for (const auto& [name, bytes] : bad) {
            const tresult answer = p.instance->setState(bytes.data(), bytes.size());
            p.instance->getState(after);
            // The state is compared before the answer, so a change is reported even when setState
            // also said it took the bytes.
            if (after != good) return judge(own, false, "the " + name + " state changed it");
            if (answer == kResultOk) return judge(own, false, "the " + name + " state was taken");
            refused += (refused.empty() ? "" : ", ") + name;
        }
        return CheckResult::pass("refused: " + refused);
    });
    v.check("program list", [&] {
        Loaded p = loadVst3(v.pluginPath());
        const ParameterInfo* program = nullptr;
        const std::vector<ParameterInfo> infos = parameterInfos(*p.instance);
        for (const ParameterInfo& info : infos)
            if (info.flags & ParameterInfo::kIsProgramChange) program = &info;
        if (!program)
            return own ? CheckResult::fail("no program-change parameter")
                       : CheckResult::skip("no program-change parameter");
        IUnitInfo* units = p.instance->units;
        UnitInfo root{};
        // Unit 0 is taken as the root unit.
        if (!units || units->getUnitInfo(0, root) != kResultOk || root.programListId == kNoProgramListId)
            return judge(own, false, "the root unit has no program list");
        ProgramListInfo list{};
        // The loop stops at the list whose id matches; if none matches, list holds the last info
        // fetched and the id test below fails.
        for (int32 i = 0; i < units->getProgramListCount(); ++i)
            if (units->getProgramListInfo(i, list) == kResultOk && list.id == root.programListId) break;
        // The list must hold one program per parameter step, e.g. stepCount 127 needs 128
        // programs.
        if (list.id != root.programListId || list.programCount != program->stepCount + 1)
            return judge(own, false,
                         std::to_string(list.programCount) + " programs for " + std::to_string(program->stepCount + 1) +
                             " parameter steps");
        const int last = list.programCount - 1;
        String128 name = {};
        if (units->getProgramName(list.id, last, name) != kResultOk || !name[0])
            return judge(own, false, "program " + std::to_string(last) + " has no name");
        // Normalized 1.0 is the parameter's last step, so the last program should become current.
        p.instance->controller->setParamNormalized(program->id, 1.0);
        std::vector<uint8_t> state;
        p.instance->getState(state);
        const std::string current = programIndexText(state);
        // Only own plug-ins must show the last program's index in their state.
        if (own && current != std::to_string(last))
            return CheckResult::fail("the state's current program is " + current);
        return CheckResult::pass(std::to_string(list.programCount) + " programs, last '" + fromString16(name) +
                                 "' selected");
    });
    v.check("latency reported again after a rate change", [&] {
        Loaded p = loadVst3(v.pluginPath());
        activate(*p.instance, kRate, 512, kSample32);
        const uint32 before = p.instance->processor->getLatencySamples();
        // The processor is stopped and the component deactivated before the new setup, the reverse
        // of activate.
        p.instance->processor->setProcessing(0);
        p.instance->component->setActive(0);
        // The count is taken before reactivation, so only restarts requested during the rate
        // change count.
        const int restarts = p.instance->handler.restarts;
        // Reactivates at 176400 Hz, four times the first rate.
        activate(*p.instance, 4 * kRate, 512, kSample32);
        const uint32 after = p.instance->processor->getLatencySamples();
        const bool told = p.instance->handler.restarts > restarts;
        const std::string detail =
            std::to_string(before) + " -> " + std::to_string(after) + " samples" + (told ? ", restart requested" : "");
        // The check passes when the latency is unchanged, or when it changed and a restart was
        // requested.
        return judge(own, before == after || told, detail);
    });
    v.check("bypass parameter", [&] {
        Loaded p = loadVst3(v.pluginPath());
        int count = 0;
        std::string name;
        for (const ParameterInfo& info : parameterInfos(*p.instance))
            if (info.flags & ParameterInfo::kIsBypass) {
                ++count;
                name = fromString16(info.title) + " (" + std::to_string(info.stepCount) + " step)";
            }
        // More than one bypass parameter fails for every plug-in.
        if (count > 1) return CheckResult::fail(std::to_string(count) + " bypass parameters");
        if (count == 0) return own ? CheckResult::fail("none") : CheckResult::skip("none");
        return CheckResult::pass(name);
    });
    v.check("view size, platform and content scale", [&] {
        Loaded p = loadVst3(v.pluginPath());
        IPlugView* view = p.instance->controller ? p.instance->controller->createView("editor") : nullptr;
        if (!view) return own ? CheckResult::fail("no view") : CheckResult::skip("no view");
#ifdef _WIN32
        const char* platform = kPlatformTypeHWND;
#else
        const char* platform = kPlatformTypeX11EmbedWindowID;
#endif
        ViewRect size{};
        const bool supported = view->isPlatformTypeSupported(platform) == kResultTrue;
        // sized requires a successful getSize with positive width and height.
        const bool sized = view->getSize(&size) == kResultOk && size.right > size.left && size.bottom > size.top;
        IPlugViewContentScaleSupport* scale = nullptr;
        std::string scaling = "no content scaling";
        if (view->queryInterface(kIPlugViewContentScaleSupportIid.bytes, (void**)&scale) == kResultOk && scale) {
            scaling = scale->setContentScaleFactor(2.0f) == kResultOk ? "scales to 2" : "refuses scale 2";
            // Both interfaces are released before the result is built; only the view and size are
            // judged, while scaling is just reported.
            scale->release();
        }
        view->release();
        const std::string detail = std::string(platform) + (supported ? " supported, " : " refused, ") +
                                   std::to_string(size.right - size.left) + "x" +
                                   std::to_string(size.bottom - size.top) + ", " + scaling;
        return supported && sized ? CheckResult::pass(detail) : CheckResult::fail(detail);
    });
}

}  // namespace velda::tool
