// One product as a VST3 single-component effect: the processor (IComponent, IAudioProcessor) and
// the edit controller (IEditController, IUnitInfo) are one object around one HostedEffect, so the
// controller's view of the parameters is the effect itself. The VST3 face shows the VST 2.4 face's
// host parameters with ids equal to their index, the Process switch as the host's bypass (1 when
// bypassed), and one more parameter that switches the factory programs of the root unit's list.
#pragma once
#include <atomic>
#include <memory>
#include <vector>

#include "formats/common/HostedEffect.h"
#include "formats/vst3/Vst3Abi.h"

namespace velda::vst3 {

class Vst3View;

// IComponent and IEditController both have setState and getState: each gets its own names here.
class ComponentInterface : public IComponent {
public:
    tresult VELDA_VST3_API setState(IBStream* state) final { return readComponentState(state); }
    tresult VELDA_VST3_API getState(IBStream* state) final { return writeComponentState(state); }

protected:
    virtual tresult readComponentState(IBStream* state) = 0;
    virtual tresult writeComponentState(IBStream* state) = 0;
};

class ControllerInterface : public IEditController {
public:
    tresult VELDA_VST3_API setState(IBStream* state) final { return readControllerState(state); }
    tresult VELDA_VST3_API getState(IBStream* state) final { return writeControllerState(state); }

protected:
    virtual tresult readControllerState(IBStream* state) = 0;
    virtual tresult writeControllerState(IBStream* state) = 0;
};

class Vst3Effect final : public ComponentInterface,
                         public IAudioProcessor,
                         public IProcessContextRequirements,
                         public ControllerInterface,
                         public IUnitInfo,
                         private formats::EffectHost {
public:
    // The id of the program-change parameter (a fixed number, clear of the parameter indices).
    static constexpr ParamID kProgramParameterId = 0x50726F67;  // 'Prog'
    static constexpr ProgramListID kProgramListId = 1;

    // A new instance with one reference, or null when the product's effect cannot be made.
    static Vst3Effect* create();

    tresult VELDA_VST3_API queryInterface(const TUID iid, void** object) override;
    uint32 VELDA_VST3_API addRef() override;
    uint32 VELDA_VST3_API release() override;

    tresult VELDA_VST3_API initialize(FUnknown* context) override;
    tresult VELDA_VST3_API terminate() override;

    // IComponent
    tresult VELDA_VST3_API getControllerClassId(TUID classId) override;
    tresult VELDA_VST3_API setIoMode(int32 mode) override;
    int32 VELDA_VST3_API getBusCount(MediaType type, BusDirection dir) override;
    tresult VELDA_VST3_API getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) override;
    tresult VELDA_VST3_API getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override;
    tresult VELDA_VST3_API activateBus(MediaType type, BusDirection dir, int32 index, TBool state) override;
    tresult VELDA_VST3_API setActive(TBool state) override;

    // IAudioProcessor
    tresult VELDA_VST3_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                              int32 numOuts) override;
    tresult VELDA_VST3_API getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) override;
    tresult VELDA_VST3_API canProcessSampleSize(int32 symbolicSampleSize) override;
    uint32 VELDA_VST3_API getLatencySamples() override;
    tresult VELDA_VST3_API setupProcessing(ProcessSetup& setup) override;
    tresult VELDA_VST3_API setProcessing(TBool state) override;
    tresult VELDA_VST3_API process(ProcessData& data) override;
    uint32 VELDA_VST3_API getTailSamples() override;
    uint32 VELDA_VST3_API getProcessContextRequirements() override { return 0; }

    // IEditController
    tresult VELDA_VST3_API setComponentState(IBStream* state) override;
    int32 VELDA_VST3_API getParameterCount() override;
    tresult VELDA_VST3_API getParameterInfo(int32 index, ParameterInfo& info) override;
    tresult VELDA_VST3_API getParamStringByValue(ParamID id, ParamValue value, String128 string) override;
    tresult VELDA_VST3_API getParamValueByString(ParamID id, char16* string, ParamValue& value) override;
    ParamValue VELDA_VST3_API normalizedParamToPlain(ParamID id, ParamValue value) override;
    ParamValue VELDA_VST3_API plainParamToNormalized(ParamID id, ParamValue plain) override;
    ParamValue VELDA_VST3_API getParamNormalized(ParamID id) override;
    tresult VELDA_VST3_API setParamNormalized(ParamID id, ParamValue value) override;
    tresult VELDA_VST3_API setComponentHandler(IComponentHandler* handler) override;
    IPlugView* VELDA_VST3_API createView(FIDString name) override;

    // IUnitInfo
    int32 VELDA_VST3_API getUnitCount() override { return 1; }
    tresult VELDA_VST3_API getUnitInfo(int32 unitIndex, UnitInfo& info) override;
    int32 VELDA_VST3_API getProgramListCount() override { return 1; }
    tresult VELDA_VST3_API getProgramListInfo(int32 listIndex, ProgramListInfo& info) override;
    tresult VELDA_VST3_API getProgramName(ProgramListID listId, int32 programIndex, String128 name) override;
    tresult VELDA_VST3_API getProgramInfo(ProgramListID listId, int32 programIndex, const char* attributeId,
                                          String128 attributeValue) override;
    tresult VELDA_VST3_API hasProgramPitchNames(ProgramListID listId, int32 programIndex) override;
    tresult VELDA_VST3_API getProgramPitchName(ProgramListID listId, int32 programIndex, int16_t midiPitch,
                                               String128 name) override;
    UnitID VELDA_VST3_API getSelectedUnit() override { return kRootUnitId; }
    tresult VELDA_VST3_API selectUnit(UnitID id) override;
    tresult VELDA_VST3_API getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel,
                                        UnitID& unitId) override;
    tresult VELDA_VST3_API setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) override;

    formats::HostedEffect& hosted() { return *effect; }
    // The view tells its effect when it goes, so that the next createView may make another.
    void viewClosed(Vst3View* view);
    // Notifications the audio thread could not send; the view's timer sends them.
    void sendPendingRestarts();

protected:
    tresult readComponentState(IBStream* state) override;
    tresult writeComponentState(IBStream* state) override;
    tresult readControllerState(IBStream* state) override;
    tresult writeControllerState(IBStream* state) override;

private:
    Vst3Effect() = default;
    ~Vst3Effect();

    // EffectHost: the effect's calls back, in VST3 terms.
    void parameterEdited(int index, float value) override;
    void beginEdit(int index) override;
    void endEdit(int index) override;
    void latencyChanged() override;
    void displayChanged() override;
    bool resizeEditor(int width, int height) override;
    double hostSampleRate() const override { return sampleRate; }
    int hostBlockSize() const override { return maxBlock; }

    bool isParameter(ParamID id) const { return id < (ParamID)effect->parameterCount(); }
    // The effect's value for the host's and back: the bypass is the Process switch reversed.
    float effectValue(ParamID id, ParamValue value) const;
    ParamValue hostValue(ParamID id, float value) const;
    int programForValue(ParamValue value);
    ParamValue valueForProgram(int program);
    void applyChange(ParamID id, ParamValue value);
    void reportAllValues(IParameterChanges* changes);
    template <typename Sample>
    void render(ProcessData& data, Sample** inputs, Sample** outputs);
    void restart(int32 flags);
    struct ChangingCall {
        explicit ChangingCall(Vst3Effect& e) : effect(e) { ++effect.changingCalls; }
        ~ChangingCall() { --effect.changingCalls; }
        Vst3Effect& effect;
    };

    std::atomic<uint32> references{1};
    std::unique_ptr<formats::HostedEffect> effect;
    FUnknown* hostContext = nullptr;
    IComponentHandler* handler = nullptr;
    Vst3View* view = nullptr;
    int bypassIndex = -1;
    double sampleRate = 44100.0;
    int maxBlock = 1024;
    std::vector<int32> queueCursors;  // sized once, so processing never allocates
    int reportedLatency = -1;         // the latency the host was last told
    // Inside a host call that changes values (a program, a state): the host knows of the change,
    // and some hosts hold a lock there that restartComponent would wait for.
    int changingCalls = 0;
    // True on a thread inside process(): the host's handler is not called from there.
    static thread_local bool audioThread;
    std::atomic<int32> pendingRestarts{0};
    // The values changed all at once (a program, a state): the next process call reports them
    // to the host as output parameter changes, which hosts take on whatever thread changed them.
    std::atomic<bool> reportValues{false};
};

}  // namespace velda::vst3
