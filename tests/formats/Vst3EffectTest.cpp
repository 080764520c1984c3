// The VST3 face of a product, driven through its interfaces the way a host drives it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "VeldaVersion.h"
#include "formats//vst3/Vst3ClassInfo.h"
#include "formats/vst3/Vst3Effect.h"
#include "formats/vst3/Vst3Factory.h"
#include "formats/vst3/Vst3Text.h"
#include "platform/OffscreenParent.h"
#include "shell/AudioEffectX.h"
#include "tools/Vst3HostObjects.h"

using namespace velda::vst3;
using velda::tool::vst3host::ComponentHandler;
using velda::tool::vst3host::MemoryStream;
using velda::tool::vst3host::ParameterChanges;
using velda::tool::vst3host::PlugFrame;

namespace {

// The controller lists one more parameter than this: the program-change parameter, placed at list
// index kParameters.
constexpr int kParameters = 42;  // Velda Emberline2
// The program parameter has kPrograms - 1 = 29 steps, so program n has normalized value n / 29.
// For example, program 13 is 13/29 ≈ 0.448.
constexpr int kPrograms = 30;
// For these parameters the list index and the ID coincide (info(id).id == id is checked), so the
// same constant serves both getParameterInfo and the ID-based calls.
constexpr ParamID kProcess = 0, kDrive = 4, kMeters = 21, kFineTune = 24;
constexpr ParamID kProgram = Vst3Effect::kProgramParameterId;

// Records one component-handler callback, kept in arrival order so tests can check
// begin/perform/end sequences and their values.
struct Edit {
    char kind;  // 'b'egin, 'p'erform, 'e'nd
    ParamID id;
    ParamValue value;
};

// One instance made through the factory, as a host makes it, with a recording handler.
class Instance {
public:
    // The component is initialized before the other interfaces are queried from it. All four
    // pointers therefore refer to one instance, and each reference is released in the destructor.
    Instance()
    {
        ClassInfo info;
        EXPECT_TRUE(productClassInfo(info));
        moduleFactory()->createInstance(info.classId.bytes, kIComponentIid.bytes, (void**)&component);
        EXPECT_NE(component, nullptr);
        // No host context is given; the effect has to initialize without one.
        component->initialize(nullptr);
        component->queryInterface(kIAudioProcessorIid.bytes, (void**)&processor);
        component->queryInterface(kIEditControllerIid.bytes, (void**)&controller);
        component->queryInterface(kIUnitInfoIid.bytes, (void**)&units);
        // The lambdas capture this, so every callback lands in this object's edits and restarts
        // vectors.
        handler.onBegin = [this](ParamID id) { edits.push_back({'b', id, 0.0}); };
        handler.onPerform = [this](ParamID id, ParamValue v) { edits.push_back({'p', id, v}); };
        handler.onEnd = [this](ParamID id) { edits.push_back({'e', id, 0.0}); };
        handler.onRestart = [this](int32 flags) { restarts.push_back(flags); };
        // The handler is attached only after all four callbacks are set, so every later begin,
        // perform, end or restart is recorded.
        controller->setComponentHandler(&handler);
    }
    ~Instance()
    {
        // Teardown reverses construction: the handler is detached first, then the queried
        // interfaces are released, then terminate balances initialize, and the last release drops
        // the reference from createInstance.
        controller->setComponentHandler(nullptr);
        units->release();
        controller->release();
        processor->release();
        component->terminate();
        component->release();
    }

    void activate(double rate = 44100.0, int block = 512, int32 size = kSample32)
    {
        // The ProcessSetup fields are, in order: process mode, sample size, maximum frames per
        // block and sample rate. The defaults mean 32-bit float, at most 512 frames per block, at
        // 44.1 kHz.
        ProcessSetup setup{kRealtime, size, block, rate};
        ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
        // Follows the host order: setupProcessing, then setActive, then setProcessing.
        component->setActive(1);
        processor->setProcessing(1);
    }

    // One process call over `frames` frames of a fixed signal, from `start` on.
    std::vector<float> process(int start, int frames, ParameterChanges* changes = nullptr)
    {
        std::vector<float> left(frames), right(frames), outLeft(frames), outRight(frames);
        // Each sample depends only on its absolute frame number start + i. So calls over 0..offset
        // and offset..512 feed exactly the samples that one call over 0..512 feeds, which the
        // offset test relies on.
        for (int i = 0; i < frames; ++i) {
            left[i] = (float)(0.7 * std::sin(0.013 * (start + i)));
            right[i] = (float)(0.5 * std::sin(0.021 * (start + i) + 1.0));
        }
        float* in[2] = {left.data(), right.data()};
        float* out[2] = {outLeft.data(), outRight.data()};
        AudioBusBuffers inBus{}, outBus{};
        inBus.numChannels = outBus.numChannels = 2;
        inBus.channelBuffers32 = in;
        outBus.channelBuffers32 = out;
        // An empty list is passed when the caller gives none, so inputParameterChanges is never
        // null in these calls.
        ParameterChanges none(1);
        ProcessData data{};
        data.symbolicSampleSize = kSample32;
        data.numSamples = frames;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &inBus;
        data.outputs = &outBus;
        data.inputParameterChanges = changes ? changes : &none;
        EXPECT_EQ(processor->process(data), kResultOk);
        // The result holds 2 * frames floats: left at [0, frames), right at [frames, 2 * frames).
        outLeft.insert(outLeft.end(), outRight.begin(), outRight.end());
        return outLeft;
    }

    // piece is handed to the stream; the state test expects identical bytes for pieces 0, 5 and 7.
    std::vector<uint8_t> state(int32 piece = 0)
    {
        MemoryStream stream;
        stream.piece = piece;
        EXPECT_EQ(component->getState(&stream), kResultOk);
        return stream.bytes;
    }

    tresult setState(const std::vector<uint8_t>& bytes, int32 piece = 0)
    {
        MemoryStream stream(bytes.data(), bytes.size());
        stream.piece = piece;
        // The result is returned unchecked so that tests can assert refusals (kResultFalse) as
        // well as success.
        return component->setState(&stream);
    }

    // Takes a list index, not an ID. Callers pass IDs only where the two coincide, and kParameters
    // for the program parameter.
    ParameterInfo info(int32 index)
    {
        ParameterInfo p{};
        EXPECT_EQ(controller->getParameterInfo(index, p), kResultOk);
        return p;
    }

    std::string display(ParamID id, ParamValue value)
    {
        // The zeroed array keeps the text terminated even if the effect writes nothing past its
        // last character.
        String128 text = {};
        EXPECT_EQ(controller->getParamStringByValue(id, value, text), kResultOk);
        return fromString16(text);
    }

    IComponent* component = nullptr;
    IAudioProcessor* processor = nullptr;
    IEditController* controller = nullptr;
    IUnitInfo* units = nullptr;
    ComponentHandler handler;
    std::vector<Edit> edits;
    std::vector<int32> restarts;
};

}  // namespace

TEST(Vst3Factory, OneEffectClassNamedAfterTheProductWithAnIdFromItsUniqueId)
{
    IPluginFactory* factory = moduleFactory();
    PFactoryInfo vendor{};
    ASSERT_EQ(factory->getFactoryInfo(&vendor), kResultOk);
    EXPECT_STREQ(vendor.vendor, "velda-acoustics.com");
    EXPECT_STREQ(vendor.url, "https://velda-acoustics.com");
    EXPECT_STREQ(vendor.email, "info@velda-acoustics.com");
    // Exactly one class is offered; asking for class index 1 must be refused further down.
    ASSERT_EQ(factory->countClasses(), 1);
    IPluginFactory2* factory2 = nullptr;
    ASSERT_EQ(factory->queryInterface(kIPluginFactory2Iid.bytes, (void**)&factory2), kResultOk);
    PClassInfo2 info{};
    ASSERT_EQ(factory2->getClassInfo2(0, &info), kResultOk);
    EXPECT_STREQ(info.category, "Audio Module Class");
    EXPECT_STREQ(info.name, "Velda Emberline2");
    EXPECT_STREQ(info.subCategories, "Fx|Dynamics|Distortion|Mastering");
    EXPECT_STREQ(info.version, velda::kVersion);
    EXPECT_EQ(info.cardinality, kManyInstances);
    // "VST ", 'QQEl', then "velda em": the same bytes on every build of this system.
    const Uid expected = classIdFor(0x5151456C, "Velda Emberline2");
    EXPECT_TRUE(expected.matches(info.cid));
    // uidWords splits the 16 ID bytes into four 32-bit words; the first three are compared with
    // fixed values.
    uint32_t words[4] = {};
    uidWords(expected, words);
    EXPECT_EQ(words[0], 0x56535420u);
    EXPECT_EQ(words[1], 0x5151456Cu);
    EXPECT_EQ(words[2], 0x76656C64u);  // "veld"
    EXPECT_EQ(factory2->getClassInfo2(1, &info), kInvalidArgument);

    void* object = nullptr;
    // A class ID built the same way for a different product must not be created here. The call
    // answers kNoInterface and leaves the out pointer null.
    const Uid other = classIdFor(0x5151436D, "Velda Cindermote");
    EXPECT_EQ(factory->createInstance(other.bytes, kIComponentIid.bytes, &object), kNoInterface);
    EXPECT_EQ(object, nullptr);
}

TEST(Vst3Effect, ShowsTheHostParametersWithTheirStepsDefaultsAndTheBypassAndHidesSpares)
{
    Instance fx;
    // The host parameters plus the program-change parameter.
    ASSERT_EQ(fx.controller->getParameterCount(), kParameters + 1);
    struct Case {
        ParamID id;
        const char* title;
        const char* units;
        int32 steps;
        double defaultValue;
        int32 flags;
    };
    // Step count 0 means continuous. Flags are compared exactly, so any extra or missing flag
    // fails. Process is both the bypass and a two-entry list, while a spare slot is hidden and
    // carries no automation flag.
    const Case cases[] = {
        {kProcess, "Process", "", 1, 0.0,
         ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass | ParameterInfo::kIsList},
        {kDrive, "Drive", "dB", 0, 0.5, ParameterInfo::kCanAutomate},
        {kMeters, "Meters", "", 2, 0.5, ParameterInfo::kCanAutomate},
        {kFineTune, "FineTune", "%", 3, 1.0, ParameterInfo::kCanAutomate},
        {26, "FAT", "", 1, 0.0, ParameterInfo::kCanAutomate},
        {31, "Spare 31", "-", 0, 0.0, ParameterInfo::kIsHidden},  // a spare drives nothing: not for automation
    };
    for (const Case& c : cases) {
        const ParameterInfo p = fx.info((int32)c.id);
        EXPECT_EQ(p.id, c.id);
        EXPECT_EQ(fromString16(p.title), c.title);
        EXPECT_EQ(fromString16(p.units), c.units) << c.title;
        EXPECT_EQ(p.stepCount, c.steps) << c.title;
        EXPECT_EQ(p.defaultNormalizedValue, c.defaultValue) << c.title;
        EXPECT_EQ(p.flags, c.flags) << c.title;
        EXPECT_EQ(p.unitId, kRootUnitId);
    }
    // The program parameter comes right after the host parameters; 29 steps give 30 distinct
    // values, one per factory program.
    const ParameterInfo program = fx.info(kParameters);
    EXPECT_EQ(program.id, kProgram);
    EXPECT_EQ(program.stepCount, kPrograms - 1);
    EXPECT_TRUE(program.flags & ParameterInfo::kIsProgramChange);
    ParameterInfo none{};
    // List index kParameters + 1 is one past the last entry.
    EXPECT_EQ(fx.controller->getParameterInfo(kParameters + 1, none), kInvalidArgument);
}

TEST(Vst3Effect, DisplaysAreTheVst24TextsWithoutPaddingAndLeaveTheValuesAlone)
{
    Instance fx;
    // Drive's two ends display as -24.00 and 24.00, with no padding.
    EXPECT_EQ(fx.display(kDrive, 0.0), "-24.00");
    EXPECT_EQ(fx.display(kDrive, 1.0), "24.00");
    // Normalized 1.0, the VST3 bypass, reads "Off", and 0.0 reads "On": the effect's own switch is
    // the reverse of the bypass value.
    EXPECT_EQ(fx.display(kProcess, 1.0), "Off");  // bypassed
    EXPECT_EQ(fx.display(kProcess, 0.0), "On");
    EXPECT_EQ(fx.display(kMeters, 1.0), "Post");
    // Value 1.0 of the program parameter is the last program, index 29.
    EXPECT_EQ(fx.display(kProgram, 1.0), "Track Tape Fast");
    // Asking for texts leaves the values at their defaults: Drive 0.5, Process 0.0.
    EXPECT_EQ(fx.controller->getParamNormalized(kDrive), 0.5);
    EXPECT_EQ(fx.controller->getParamNormalized(kProcess), 0.0);
    String128 text = {};
    // ID kParameters is neither a host parameter nor the program parameter, so no text is made for
    // it.
    EXPECT_EQ(fx.controller->getParamStringByValue(kParameters, 0.5, text), kInvalidArgument);

    // A stepped parameter's plain value is normalized times steps. Meters (2 steps): 1.0 gives 2.0
    // and 0.5 gives 1.0. FineTune (3 steps): plain 1 gives 1/3. Continuous Drive maps 0.25 to
    // 0.25.
    EXPECT_EQ(fx.controller->normalizedParamToPlain(kMeters, 1.0), 2.0);
    EXPECT_EQ(fx.controller->normalizedParamToPlain(kMeters, 0.5), 1.0);
    EXPECT_EQ(fx.controller->plainParamToNormalized(kFineTune, 1.0), 1.0 / 3.0);
    EXPECT_EQ(fx.controller->normalizedParamToPlain(kDrive, 0.25), 0.25);
}

TEST(Vst3Effect, ChangesAtAnOffsetSoundAsIfTheBlockWereCutThere)
{
    // Covers a continuous parameter, the bypass, a stepped one and the program.
    for (const ParamID id : {kDrive, kProcess, kMeters, kProgram}) {
        for (const int offset : {1, 64, 333, 511}) {
            Instance whole, cut;
            whole.activate();
            cut.activate();
            // whole gets the change at frame offset inside one 512-frame block. cut gets the same
            // change at frame 0 of a second call that starts at offset. Equal output demands
            // sample-accurate application: with offset 333, frames 0..332 run on the old value and
            // frames from 333 on the new one.
            ParameterChanges atOffset(4), atStart(4);
            atOffset.add(id, offset, 0.9);
            atStart.add(id, 0, 0.9);
            const std::vector<float> one = whole.process(0, 512, &atOffset);
            std::vector<float> two = cut.process(0, offset);
            const std::vector<float> rest = cut.process(offset, 512 - offset, &atStart);
            // Both results hold left then right: compare channel by channel.
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < 512; ++i) {
                    // one has 512 frames per channel, two has offset, and rest has 512 - offset
                    // starting at frame offset. For example, offset 64, channel 1, frame 100 reads
                    // rest[448 + 36].
                    const float a = one[(size_t)(channel * 512 + i)];
                    const float b = i < offset ? two[(size_t)(channel * offset + i)]
                                               : rest[(size_t)(channel * (512 - offset) + i - offset)];
                    // ASSERT_EQ on floats demands identical samples, not close ones.
                    ASSERT_EQ(a, b) << "parameter " << id << " offset " << offset << " frame " << i;
                }
        }
    }
}

TEST(Vst3Effect, QueuesApplyEveryPointInOrderAndIgnoreNonFiniteValues)
{
    Instance fx;
    fx.activate();
    ParameterChanges changes(8);
    // Drive gets two points; the value left after the block is the later one, 0.7.
    changes.add(kDrive, 10, 0.2);
    changes.add(kDrive, 100, 0.7);
    changes.add(kMeters, 50, 0.0);
    changes.add(14, 600, 0.25);  // past the block: applied after it
    // The NaN point is ignored, so parameter 12 keeps its default of 1.0, checked below.
    changes.add(12, 5, std::nan(""));
    fx.process(0, 512, &changes);
    EXPECT_FLOAT_EQ(fx.controller->getParamNormalized(kDrive), 0.7f);
    EXPECT_EQ(fx.controller->getParamNormalized(kMeters), 0.0);
    EXPECT_EQ(fx.controller->getParamNormalized(14), 0.25);
    EXPECT_EQ(fx.controller->getParamNormalized(12), 1.0);
    // A block without audio still takes its changes.
    ParameterChanges flush(2);
    flush.add(kDrive, 0, 0.1);
    // Zero samples and no audio buses, only changes: they must still be applied.
    ProcessData data{};
    data.inputParameterChanges = &flush;
    EXPECT_EQ(fx.processor->process(data), kResultOk);
    EXPECT_FLOAT_EQ(fx.controller->getParamNormalized(kDrive), 0.1f);
}

TEST(Vst3Effect, StateMovesThroughStreamsOfAnyPieceSizeAndRefusalsChangeNothing)
{
    Instance a;
    // Selects program 5 before Drive is set, so the saved state holds the program and the edited
    // Drive.
    a.controller->setParamNormalized(kProgram, 5.0 / (kPrograms - 1));
    a.controller->setParamNormalized(kDrive, 0.8);
    const std::vector<uint8_t> whole = a.state();
    // This product's state is always 5792 bytes, and writing it with piece 7 must give the same
    // bytes.
    ASSERT_EQ(whole.size(), 5792u);
    EXPECT_EQ(a.state(7), whole);

    Instance b;
    // Reading it back with piece 5 must restore the program and Drive and reproduce the state byte
    // for byte.
    ASSERT_EQ(b.setState(whole, 5), kResultOk);
    EXPECT_EQ(b.state(), whole);
    EXPECT_FLOAT_EQ(b.controller->getParamNormalized(kDrive), 0.8f);
    EXPECT_EQ(b.controller->getParamNormalized(kProgram), 5.0 / (kPrograms - 1));
    MemoryStream again(whole.data(), whole.size());
    // The controller takes the same component state, as hosts hand it to both halves.
    EXPECT_EQ(b.controller->setComponentState(&again), kResultOk);

    Instance c;
    const std::vector<uint8_t> before = c.state();
    std::vector<uint8_t> foreign = whole;
    foreign[4] ^= 0x20;  // another unique ID
    std::vector<uint8_t> longer = whole;
    longer.push_back(0);
    // The bad inputs are: empty, one byte short, one byte long, and a changed ID byte. Both
    // component and controller must answer kResultFalse, and the state must stay byte-identical,
    // so a refusal never applies part of the data.
    for (const auto& bad :
         {std::vector<uint8_t>{}, std::vector<uint8_t>(whole.begin(), whole.end() - 1), longer, foreign}) {
        EXPECT_EQ(c.setState(bad), kResultFalse) << bad.size();
        MemoryStream stream(bad.data(), bad.size());
        EXPECT_EQ(c.controller->setComponentState(&stream), kResultFalse);
        EXPECT_EQ(c.state(), before);
    }
}

TEST(Vst3Effect, ProgramListOfTheRootUnitSwitchesTheFactoryPrograms)
{
    Instance fx;
    UnitInfo unit{};
    // A single root unit without a parent owns the program list.
    ASSERT_EQ(fx.units->getUnitCount(), 1);
    ASSERT_EQ(fx.units->getUnitInfo(0, unit), kResultOk);
    EXPECT_EQ(unit.id, kRootUnitId);
    EXPECT_EQ(unit.parentUnitId, kNoParentUnitId);
    ProgramListInfo list{};
    ASSERT_EQ(fx.units->getProgramListInfo(0, list), kResultOk);
    EXPECT_EQ(list.id, unit.programListId);
    EXPECT_EQ(list.programCount, kPrograms);
    String128 name = {};
    ASSERT_EQ(fx.units->getProgramName(list.id, 0, name), kResultOk);
    EXPECT_EQ(fromString16(name), "Default");
    // Program indices run 0..29, so kPrograms is one past the end.
    EXPECT_EQ(fx.units->getProgramName(list.id, kPrograms, name), kInvalidArgument);

    ASSERT_EQ(fx.controller->setParamNormalized(kProgram, 13.0 / (kPrograms - 1)), kResultOk);
    EXPECT_EQ(fx.controller->getParamNormalized(kProgram), 13.0 / (kPrograms - 1));
    // Selecting program 13 loads its values into the parameters.
    EXPECT_EQ(fx.controller->getParamNormalized(1), 1.0);  // "MultiBandLimiter Slow" is three-band
    // The host switched the program itself: no restart from inside its call; the next process
    // call reports the new values instead.
    EXPECT_TRUE(fx.restarts.empty());
    fx.activate();
    // reported has room for every parameter plus one. The first process call after the switch must
    // fill kParameters + 1 queues, with parameter 1's first point at 1.0, and the next call must
    // fill none.
    ParameterChanges none(1), reported(kParameters + 2);
    ProcessData data{};
    data.inputParameterChanges = &none;
    data.outputParameterChanges = &reported;
    ASSERT_EQ(fx.processor->process(data), kResultOk);
    ASSERT_EQ(reported.getParameterCount(), kParameters + 1);
    int32 offset = -1;
    ParamValue mode = 0.0;
    ASSERT_EQ(reported.getParameterData(1)->getPoint(0, offset, mode), kResultOk);
    EXPECT_EQ(mode, 1.0);
    reported.clear();
    fx.processor->process(data);
    EXPECT_EQ(reported.getParameterCount(), 0);  // once only
    ParamValue value = 0.0;
    String128 typed = {};
    toString16("MultiBandLimiter Slow", typed);
    // Parsing a program name gives back its normalized value, 13/29.
    ASSERT_EQ(fx.controller->getParamValueByString(kProgram, typed, value), kResultOk);
    EXPECT_EQ(value, 13.0 / (kPrograms - 1));
}

TEST(Vst3Effect, EditorGesturesReachTheHostWithTheBypassTurnedRound)
{
    Instance fx;
    // The effect as its editor drives it: begin, automate, end.
    vst::AEffect* record = nullptr;
    {
        // The controller interface is the Vst3Effect object itself; hosted().record() gives the
        // VST 2.4 AEffect it wraps, whose object field holds the AudioEffect.
        auto* effect = dynamic_cast<Vst3Effect*>(fx.controller);
        ASSERT_NE(effect, nullptr);
        record = effect->hosted().record();
    }
    auto* audioEffect = static_cast<AudioEffectX*>(static_cast<AudioEffect*>(record->object));
    // Two begin/automate/end gestures give six handler calls, in the order b, p, e, b, p, e.
    audioEffect->beginEdit(kDrive);
    audioEffect->setParameterAutomated(kDrive, 0.75f);
    audioEffect->endEdit(kDrive);
    audioEffect->beginEdit(kProcess);
    audioEffect->setParameterAutomated(kProcess, 0.0f);  // Process off: bypassed
    audioEffect->endEdit(kProcess);
    ASSERT_EQ(fx.edits.size(), 6u);
    EXPECT_EQ(fx.edits[0].kind, 'b');
    EXPECT_EQ(fx.edits[1].kind, 'p');
    EXPECT_EQ(fx.edits[1].id, kDrive);
    EXPECT_EQ(fx.edits[1].value, 0.75);
    EXPECT_EQ(fx.edits[2].kind, 'e');
    EXPECT_EQ(fx.edits[4].id, kProcess);
    // The editor's Process value 0.0 arrives at the host as 1.0: Process off is the bypass on.
    EXPECT_EQ(fx.edits[4].value, 1.0);
}

TEST(Vst3Effect, LatencyIsReportedAgainWhenTheRateChangesIt)
{
    Instance fx;
    fx.activate(44100.0);
    const uint32 at44 = fx.processor->getLatencySamples();
    // Shut down in host order (processing off, then inactive) before a new setup. restarts is
    // cleared so only the callback caused by the rate change is counted.
    fx.processor->setProcessing(0);
    fx.component->setActive(0);
    fx.restarts.clear();
    fx.activate(176400.0);
    const uint32 at176 = fx.processor->getLatencySamples();
    // Quadrupling the rate raises the latency in samples, and exactly one kLatencyChanged restart
    // must reach the handler.
    EXPECT_GT(at176, at44);
    ASSERT_EQ(fx.restarts.size(), 1u);
    EXPECT_EQ(fx.restarts[0], kLatencyChanged);
    EXPECT_EQ(fx.processor->getTailSamples(), 0u);
}

TEST(Vst3Effect, StereoBusesOnlyAndBothSampleSizes)
{
    Instance fx;
    SpeakerArrangement stereo = kSpeakerArrStereo, mono = kSpeakerArrMono;
    // Only one stereo input with one stereo output is accepted. Mono, or a missing output bus,
    // gets kResultFalse and leaves the output arrangement stereo.
    EXPECT_EQ(fx.processor->setBusArrangements(&stereo, 1, &stereo, 1), kResultTrue);
    EXPECT_EQ(fx.processor->setBusArrangements(&mono, 1, &mono, 1), kResultFalse);
    EXPECT_EQ(fx.processor->setBusArrangements(&stereo, 1, &stereo, 0), kResultFalse);
    SpeakerArrangement now = 0;
    ASSERT_EQ(fx.processor->getBusArrangement(kOutput, 0, now), kResultOk);
    EXPECT_EQ(now, kSpeakerArrStereo);
    EXPECT_EQ(fx.processor->canProcessSampleSize(kSample32), kResultTrue);
    // Both 32-bit and 64-bit processing are accepted.
    EXPECT_EQ(fx.processor->canProcessSampleSize(kSample64), kResultTrue);
    EXPECT_EQ(fx.component->getBusCount(kAudio, kInput), 1);
    EXPECT_EQ(fx.component->getBusCount(kEvent, kInput), 0);
    BusInfo bus{};
    ASSERT_EQ(fx.component->getBusInfo(kAudio, kOutput, 0, bus), kResultOk);
    EXPECT_EQ(bus.channelCount, 2);
    EXPECT_EQ(bus.busType, kMain);
}

TEST(Vst3View, FixedSizeOneViewAtATimeAndNoContentScaling)
{
    Instance fx;
    IPlugView* view = fx.controller->createView("editor");
    ASSERT_NE(view, nullptr);
    // While the first view lives, another "editor" is refused, and any other name is refused as
    // well.
    EXPECT_EQ(fx.controller->createView("editor"), nullptr);
    EXPECT_EQ(fx.controller->createView("other"), nullptr);
    ViewRect size{};
    ASSERT_EQ(view->getSize(&size), kResultOk);
    // The view is 450 by 460 at scale 1, and scale 2 doubles the reported size to 900 by 920.
    // canResize stays false, so the host cannot drag it to another size.
    EXPECT_EQ(size.right - size.left, 450);
    EXPECT_EQ(size.bottom - size.top, 460);
    EXPECT_EQ(view->canResize(), kResultFalse);
    IPlugViewContentScaleSupport* scale = nullptr;
    ASSERT_EQ(view->queryInterface(kIPlugViewContentScaleSupportIid.bytes, (void**)&scale), kResultOk);
    EXPECT_EQ(scale->setContentScaleFactor(2.0f), kResultOk);
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.right - size.left, 900);
    EXPECT_EQ(size.bottom - size.top, 920);
    EXPECT_EQ(scale->setContentScaleFactor(0.0f), kResultFalse) << "not a scale";
    EXPECT_EQ(scale->setContentScaleFactor(1.0f), kResultOk);
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.right - size.left, 450);
    // Drops only the reference from queryInterface; the view itself is released further down.
    scale->release();

    PlugFrame frame;
    view->setFrame(&frame);
    VeldaOffscreenParent parent;
    // Every field but magic and version starts at 0, so isOpen == 1 after attach shows that
    // attaching opened the editor.
    std::memset(&parent, 0, sizeof parent);
    parent.magic = VELDA_OFFSCREEN_MAGIC;
    parent.version = VELDA_OFFSCREEN_VERSION;
#ifdef _WIN32
    const char* platform = kPlatformTypeHWND;
#else
    const char* platform = kPlatformTypeX11EmbedWindowID;
#endif
    const size_t timers = 1;  // the window-less editor is idled by the host's run loop
    EXPECT_EQ(view->isPlatformTypeSupported(platform), kResultTrue);
    EXPECT_EQ(view->isPlatformTypeSupported("NSView"), kResultFalse);
    // Three attach/remove cycles: each attach must leave exactly one timer on the frame, and each
    // removal must take it away again, so nothing builds up across reattachments.
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_EQ(view->attached(&parent, platform), kResultOk);
        EXPECT_EQ(parent.isOpen, 1);
        EXPECT_EQ(frame.timerCount(), timers);
        frame.idle();
        ASSERT_EQ(view->removed(), kResultOk);
        EXPECT_EQ(frame.timerCount(), 0u);
    }
    view->release();
    // Once the first view is released, a new one can be made.
    IPlugView* next = fx.controller->createView("editor");
    EXPECT_NE(next, nullptr);
    next->release();
}
