/*
 * Serves the host's component, audio processor, controller and unit-info interfaces from one
 * reference-counted object wrapping a HostedEffect, which is made with this object as its host.
 * Calls arriving from the effect, such as parameter edits, latency and display changes, are passed
 * on to the host's IComponentHandler. restart defers its flags to pendingRestarts while on the
 * audio thread, inside a changing call or without a handler, and sendPendingRestarts later
 * delivers them. Component state goes to and from streams as the effect's own chunk, and the
 * controller state is empty.
 */
#include "formats/vst3/Vst3Effect.h"

#include "formats/vst3/Vst3Streams.h"
#include "formats/vst3/Vst3Text.h"
#include "formats/vst3/Vst3View.h"

namespace velda::vst3 {

// One flag per thread, so restart can tell the audio thread from others.
thread_local bool Vst3Effect::audioThread = false;

Vst3Effect* Vst3Effect::create()
{
    Vst3Effect* created = new Vst3Effect();
    // The object exists before its effect, since the effect takes it as its host.
    created->effect = formats::HostedEffect::create(*created);
    if (!created->effect) {
        delete created;
        return nullptr;
    }
    for (const formats::ParameterInfo& p : created->effect->parameters())
        if (p.name == "Process" && p.isSwitch) created->bypassIndex = p.index;
    created->queueCursors.assign((size_t)created->effect->parameterCount() + 8, 0);
    return created;
}

Vst3Effect::~Vst3Effect()
{
    // The effect is destroyed first, so any callback it makes on the way still finds handler and
    // hostContext held.
    effect.reset();
    if (handler) handler->release();
    if (hostContext) hostContext->release();
}

tresult Vst3Effect::queryInterface(const TUID iid, void** object)
{
    if (!object) return kInvalidArgument;
    void* found = nullptr;
    // The two-step casts pick one path to FUnknown and IPluginBase, which the component and
    // controller bases both reach; those two ids get the IComponent pointer.
    if (kFUnknownIid.matches(iid) || kIPluginBaseIid.matches(iid) || kIComponentIid.matches(iid))
        found = static_cast<IComponent*>(static_cast<ComponentInterface*>(this));
    else if (kIAudioProcessorIid.matches(iid))
        found = static_cast<IAudioProcessor*>(this);
    else if (kIProcessContextRequirementsIid.matches(iid))
        found = static_cast<IProcessContextRequirements*>(this);
    else if (kIEditControllerIid.matches(iid))
        found = static_cast<IEditController*>(static_cast<ControllerInterface*>(this));
    else if (kIUnitInfoIid.matches(iid))
        found = static_cast<IUnitInfo*>(this);
    *object = found;
    if (!found) return kNoInterface;
    // Each successful query adds one reference for the caller to release.
    addRef();
    return kResultOk;
}

uint32 Vst3Effect::addRef() { return ++references; }

uint32 Vst3Effect::release()
{
    const uint32 left = --references;
    // left is a local copy, so nothing of the deleted object is read afterwards.
    if (left == 0) delete this;
    return left;
}

// Hosts initialise a single-component effect once as component and once as controller.
tresult Vst3Effect::initialize(FUnknown* context)
{
    // The second initialize, as controller, neither replaces the first context nor adds another
    // reference.
    if (context && !hostContext) {
        hostContext = context;
        hostContext->addRef();
    }
    return kResultOk;
}

tresult Vst3Effect::terminate()
{
    if (effect->isResumed()) effect->suspend();
    setComponentHandler(nullptr);
    if (hostContext) hostContext->release();
    hostContext = nullptr;
    return kResultOk;
}

tresult Vst3Effect::getControllerClassId(TUID) { return kResultFalse; }  // the component is its own controller

tresult Vst3Effect::setIoMode(int32) { return kResultOk; }

// One audio bus in each direction and no event buses.
int32 Vst3Effect::getBusCount(MediaType type, BusDirection dir) { return type == kAudio ? 1 : 0; }

tresult Vst3Effect::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus)
{
    if (type != kAudio || index != 0 || (dir != kInput && dir != kOutput)) return kInvalidArgument;
    bus = BusInfo{};
    bus.mediaType = kAudio;
    bus.direction = dir;
    bus.channelCount = 2;
    toString16(dir == kInput ? "Stereo In" : "Stereo Out", bus.name);
    bus.busType = kMain;
    bus.flags = kDefaultActive;
    return kResultOk;
}

tresult Vst3Effect::getRoutingInfo(RoutingInfo&, RoutingInfo&) { return kResultFalse; }

tresult Vst3Effect::activateBus(MediaType type, BusDirection dir, int32 index, TBool)
{
    return type == kAudio && index == 0 && (dir == kInput || dir == kOutput) ? kResultOk : kInvalidArgument;
}

tresult Vst3Effect::setActive(TBool state)
{
    if (state)
        effect->resume();
    else
        effect->suspend();
    return kResultOk;
}

tresult Vst3Effect::writeComponentState(IBStream* state)
{
    const std::vector<uint8_t> chunk = effect->getState();
    // An empty chunk is an internal error, not a write failure.
    if (chunk.empty()) return kInternalError;
    return writeStream(state, chunk.data(), chunk.size()) ? kResultOk : kResultFalse;
}

tresult Vst3Effect::readComponentState(IBStream* state)
{
    std::vector<uint8_t> chunk;
    // One byte more than the chunk holds, so that a longer stream is seen and refused.
    if (!readStream(state, chunk, effect->getState().size() + 1)) return kResultFalse;
    ChangingCall call(*this);
    return effect->setState(chunk.data(), chunk.size()) ? kResultOk : kResultFalse;
}

// The component state is the controller's too: the same effect holds both, so a state the
// component has already taken needs nothing more here.
tresult Vst3Effect::setComponentState(IBStream* state)
{
    std::vector<uint8_t> chunk;
    if (!readStream(state, chunk, effect->getState().size() + 1)) return kResultFalse;
    // When the component has already taken this state, the effect is left alone and no changing
    // call happens.
    if (chunk == effect->getState()) return kResultOk;
    ChangingCall call(*this);
    return effect->setState(chunk.data(), chunk.size()) ? kResultOk : kResultFalse;
}

// The controller keeps nothing of its own beyond the component state.
tresult Vst3Effect::readControllerState(IBStream*) { return kResultOk; }
tresult Vst3Effect::writeControllerState(IBStream*) { return kResultOk; }

tresult Vst3Effect::setComponentHandler(IComponentHandler* newHandler)
{
    // The same handler again changes no reference; a new one is referenced before the old is
    // released.
    if (newHandler == handler) return kResultOk;
    if (newHandler) newHandler->addRef();
    if (handler) handler->release();
    handler = newHandler;
    return kResultOk;
}

void Vst3Effect::restart(int32 flags)
{
    if (audioThread || changingCalls > 0 || !handler) {
        pendingRestarts |= flags;
        return;
    }
    handler->restartComponent(flags);
}

void Vst3Effect::sendPendingRestarts()
{
    // exchange takes and clears the flags in one step, so flags queued meanwhile are kept for a
    // later call.
    const int32 flags = pendingRestarts.exchange(0);
    if (flags && handler) handler->restartComponent(flags);
}

void Vst3Effect::parameterEdited(int index, float value)
{
    if (handler) handler->performEdit((ParamID)index, hostValue((ParamID)index, value));
}

void Vst3Effect::beginEdit(int index)
{
    if (handler) handler->beginEdit((ParamID)index);
}

void Vst3Effect::endEdit(int index)
{
    if (handler) handler->endEdit((ParamID)index);
}

void Vst3Effect::latencyChanged()
{
    // A negative reportedLatency means no latency has been reported yet, so no restart is asked.
    if (reportedLatency >= 0 && effect->latency() != reportedLatency) restart(kLatencyChanged);
}
void Vst3Effect::displayChanged()
{
    reportValues = true;
    restart(kParamValuesChanged);
}

IPlugView* Vst3Effect::createView(FIDString name)
{
    // One view at a time, and only for the name "editor" on an effect with an editor.
    if (!name || std::strcmp(name, "editor") != 0 || !effect->hasEditor() || view) return nullptr;
    view = new Vst3View(*this);
    return view;
}

bool Vst3Effect::resizeEditor(int width, int height) { return view && view->requestResize(width, height); }

void Vst3Effect::viewClosed(Vst3View* closed)
{
    // Only the current view clears the pointer, so a stale close leaves a newer view in place.
    if (view == closed) view = nullptr;
}

}  // namespace velda::vst3
