// The host's side of the VST3 conversation as velda speaks it: the application context, memory
// streams, parameter-change queues and the editor frame with its run loop. Each object is owned
// by its user; the reference counts are kept only for the plug-in's sake.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "formats/vst3/Vst3Abi.h"

namespace velda::tool::vst3host {

using namespace velda::vst3;

// A counted-in-name-only FUnknown: these objects live as long as their owner.
template <typename Interface>
class HostObject : public Interface {
public:
    uint32 VELDA_VST3_API addRef() override { return 1; }
    uint32 VELDA_VST3_API release() override { return 1; }
};

class HostApplication final : public HostObject<IHostApplication> {
public:
    tresult VELDA_VST3_API queryInterface(const TUID iid, void** object) override;
    tresult VELDA_VST3_API getName(String128 name) override;
    tresult VELDA_VST3_API createInstance(TUID cid, TUID iid, void** object) override;
};

// A stream over bytes in memory; `piece` > 0 moves at most that many bytes per call, as some
// hosts' streams do.
class MemoryStream final : public HostObject<IBStream> {
public:
    MemoryStream() = default;
    MemoryStream(const uint8_t* data, size_t size) : bytes(data, data + size) {}

    tresult VELDA_VST3_API queryInterface(const TUID iid, void** object) override;
    tresult VELDA_VST3_API read(void* buffer, int32 numBytes, int32* numBytesRead) override;
    tresult VELDA_VST3_API write(void* buffer, int32 numBytes, int32* numBytesWritten) override;
    tresult VELDA_VST3_API seek(int64 pos, int32 mode, int64* result) override;
    tresult VELDA_VST3_API tell(int64* pos) override;

    std::vector<uint8_t> bytes;
    size_t position = 0;
    int32 piece = 0;
};

class ParamValueQueue final : public HostObject<IParamValueQueue> {
public:
    static constexpr int kCapacity = 64;
    tresult VELDA_VST3_API queryInterface(const TUID iid, void** object) override;
    ParamID VELDA_VST3_API getParameterId() override { return id; }
    int32 VELDA_VST3_API getPointCount() override { return count; }
    tresult VELDA_VST3_API getPoint(int32 index, int32& sampleOffset, ParamValue& value) override;
    tresult VELDA_VST3_API addPoint(int32 sampleOffset, ParamValue value, int32& index) override;

    ParamID id = 0;
    int32 count = 0;
    int32 offsets[kCapacity] = {};
    ParamValue values[kCapacity] = {};
};

// Queues for up to `capacity` parameters, made once: adding changes never allocates.
class ParameterChanges final : public HostObject<IParameterChanges> {
public:
    explicit ParameterChanges(size_t capacity = 256) : queues(capacity) {}
    tresult VELDA_VST3_API queryInterface(const TUID iid, void** object) override;
    int32 VELDA_VST3_API getParameterCount() override { return used; }
    IParamValueQueue* VELDA_VST3_API getParameterData(int32 index) override;
    IParamValueQueue* VELDA_VST3_API addParameterData(const ParamID& id, int32& index) override;

    // A point for `id`; a full queue keeps its last point's offset and takes the newer value.
    void add(ParamID id, int32 offset, ParamValue value);
    void clear() { used = 0; }
    // Exchanges the queues with `other` (of the same capacity) without allocating.
    void swap(ParameterChanges& other)
    {
        queues.swap(other.queues);
        std::swap(used, other.used);
    }
    bool empty() const { return used == 0; }

private:
    std::vector<ParamValueQueue> queues;
    int32 used = 0;
};

class ComponentHandler final : public HostObject<IComponentHandler> {
public:
    tresult VELDA_VST3_API queryInterface(const TUID iid, void** object) override;
    tresult VELDA_VST3_API beginEdit(ParamID id) override;
    tresult VELDA_VST3_API performEdit(ParamID id, ParamValue value) override;
    tresult VELDA_VST3_API endEdit(ParamID id) override;
    tresult VELDA_VST3_API restartComponent(int32 flags) override;

    std::function<void(ParamID)> onBegin, onEnd;
    std::function<void(ParamID, ParamValue)> onPerform;
    std::function<void(int32)> onRestart;
    std::atomic<int> restarts{0};
};

// The editor's frame and its run loop, whose timers (and, on Linux, descriptors) run on idle; on
// Windows only a window-less editor asks for it.
class PlugFrame final : public IPlugFrame, public IRunLoop {
public:
    tresult VELDA_VST3_API queryInterface(const TUID iid, void** object) override;
    uint32 VELDA_VST3_API addRef() override { return 1; }
    uint32 VELDA_VST3_API release() override { return 1; }
    tresult VELDA_VST3_API resizeView(IPlugView* view, ViewRect* newSize) override;
    tresult VELDA_VST3_API registerEventHandler(IEventHandler* handler, int fd) override;
    tresult VELDA_VST3_API unregisterEventHandler(IEventHandler* handler) override;
    tresult VELDA_VST3_API registerTimer(ITimerHandler* handler, uint64 milliseconds) override;
    tresult VELDA_VST3_API unregisterTimer(ITimerHandler* handler) override;

    // Calls every timer and every handler whose descriptor is readable.
    void idle();
    size_t timerCount() const { return timers.size(); }
    size_t handlerCount() const { return handlers.size(); }

    // The view asks for a new size in pixels: true when the window takes it (the view then hears onSize).
    std::function<bool(int width, int height)> onResize;

private:
    std::vector<ITimerHandler*> timers;
    std::vector<std::pair<IEventHandler*, int>> handlers;
};

}  // namespace velda::tool::vst3host
