/*
 * Implements the host-side VST3 objects: one shared interface lookup, a byte stream that can be
 * capped per call, fixed-capacity parameter queues, an edit handler that forwards to callbacks,
 * and the editor frame with its run loop. Each object's queryInterface hands back the object
 * itself for FUnknown or its own interface id and nothing else. ParameterChanges hands out queues
 * from a preallocated pool, and its add sends host-side points through addParameterData and then
 * addPoint. PlugFrame stores the timers and descriptor handlers the plug-in registers and calls
 * them only from idle.
 */
#include "tools/Vst3HostObjects.h"

#include <algorithm>
#include <cstring>

#ifndef _WIN32
#include <poll.h>
#endif

#include "formats/vst3/Vst3Text.h"

namespace velda::tool::vst3host {

namespace {

// Writes self and returns kResultOk when iid is FUnknown or `own`, otherwise writes null and
// returns kNoInterface; no reference is taken, since these objects' addRef does nothing.
template <typename Interface>
tresult answer(Interface* self, const Uid& own, const TUID iid, void** object)
{
    if (!object) return kInvalidArgument;
    if (kFUnknownIid.matches(iid) || own.matches(iid)) {
        *object = self;
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

}  // namespace

tresult HostApplication::queryInterface(const TUID iid, void** object)
{
    return answer(this, kIHostApplicationIid, iid, object);
}

tresult HostApplication::getName(String128 name)
{
    toString16("velda", name);
    return kResultOk;
}

tresult HostApplication::createInstance(TUID, TUID, void** object)
{
    if (object) *object = nullptr;
    return kNotImplemented;
}

tresult MemoryStream::queryInterface(const TUID iid, void** object) { return answer(this, kIBStreamIid, iid, object); }

tresult MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytesRead) *numBytesRead = 0;
    if (!buffer || numBytes < 0) return kInvalidArgument;
    // The position is clamped to the size, so a seek past the end reads zero bytes instead of
    // underflowing. Example: 10 bytes at position 7 with 8 requested gives 3 bytes, or 2 when
    // piece is 2.
    size_t count = std::min<size_t>((size_t)numBytes, bytes.size() - std::min(position, bytes.size()));
    if (piece > 0) count = std::min<size_t>(count, (size_t)piece);
    // Skipped at zero bytes, because the source pointer may then lie past the end of the vector.
    if (count) std::memcpy(buffer, bytes.data() + position, count);
    position += count;
    if (numBytesRead) *numBytesRead = (int32)count;
    // Reading at the end still succeeds; the caller sees the end only through numBytesRead being
    // 0.
    return kResultOk;
}

tresult MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytesWritten) *numBytesWritten = 0;
    if (!buffer || numBytes < 0) return kInvalidArgument;
    size_t count = (size_t)numBytes;
    if (piece > 0) count = std::min<size_t>(count, (size_t)piece);
    // Grows the buffer, and any gap left by seeking past the end is zero-filled. Example: size 4,
    // position 10, 2 bytes gives size 12 with bytes 4 to 9 zero.
    if (bytes.size() < position + count) bytes.resize(position + count);
    std::memcpy(bytes.data() + position, buffer, count);
    position += count;
    if (numBytesWritten) *numBytesWritten = (int32)count;
    return kResultOk;
}

tresult MemoryStream::seek(int64 pos, int32 mode, int64* result)
{
    // Any mode other than set or current takes the size as its base; bad modes are rejected on the
    // next line. A position past the end is allowed here.
    int64 base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? (int64)position : (int64)bytes.size();
    if (mode < kIBSeekSet || mode > kIBSeekEnd || base + pos < 0) return kInvalidArgument;
    position = (size_t)(base + pos);
    if (result) *result = (int64)position;
    return kResultOk;
}

tresult MemoryStream::tell(int64* pos)
{
    if (!pos) return kInvalidArgument;
    *pos = (int64)position;
    return kResultOk;
}

tresult ParamValueQueue::queryInterface(const TUID iid, void** object)
{
    return answer(this, kIParamValueQueueIid, iid, object);
}

tresult ParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    if (index < 0 || index >= count) return kInvalidArgument;
    sampleOffset = offsets[index];
    value = values[index];
    return kResultOk;
}

tresult ParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    // When the queue is full, the newest value overwrites the last point and that point keeps its
    // offset. Example: with 64 points, addPoint writes values[63] and reports index 63.
    if (count == kCapacity) {
        values[count - 1] = value;
        index = count - 1;
        return kResultOk;
    }
    offsets[count] = sampleOffset;
    values[count] = value;
    index = count++;
    return kResultOk;
}

tresult ParameterChanges::queryInterface(const TUID iid, void** object)
{
    return answer(this, kIParameterChangesIid, iid, object);
}

IParamValueQueue* ParameterChanges::getParameterData(int32 index)
{
    return index >= 0 && index < used ? &queues[(size_t)index] : nullptr;
}

IParamValueQueue* ParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    // A linear search, so each parameter id gets exactly one queue, and repeated adds for an id
    // reuse it.
    for (int32 i = 0; i < used; ++i) {
        if (queues[(size_t)i].id == id) {
            index = i;
            return &queues[(size_t)i];
        }
    }
    // The pool is exhausted, so this returns null rather than allocating.
    if ((size_t)used == queues.size()) return nullptr;
    ParamValueQueue& queue = queues[(size_t)used];
    queue.id = id;
    // The count is reset because clear() only resets `used`, and this queue may still hold points
    // from an earlier round.
    queue.count = 0;
    index = used++;
    return &queue;
}

void ParameterChanges::add(ParamID id, int32 offset, ParamValue value)
{
    int32 index = 0;
    IParamValueQueue* queue = addParameterData(id, index);
    if (!queue) return;
    ParamValueQueue& q = queues[(size_t)index];
    // Keeps offsets non-decreasing within a queue. Example: if the last point is at 100, a new
    // point at 40 is stored at 100.
    if (q.count > 0 && q.offsets[q.count - 1] > offset) offset = q.offsets[q.count - 1];
    int32 point = 0;
    q.addPoint(offset, value, point);
}

tresult ComponentHandler::queryInterface(const TUID iid, void** object)
{
    return answer(this, kIComponentHandlerIid, iid, object);
}

tresult ComponentHandler::beginEdit(ParamID id)
{
    if (onBegin) onBegin(id);
    return kResultOk;
}

tresult ComponentHandler::performEdit(ParamID id, ParamValue value)
{
    if (onPerform) onPerform(id, value);
    return kResultOk;
}

tresult ComponentHandler::endEdit(ParamID id)
{
    if (onEnd) onEnd(id);
    return kResultOk;
}

tresult ComponentHandler::restartComponent(int32 flags)
{
    // Counted before the callback runs; the counter is atomic so another thread can read it.
    ++restarts;
    if (onRestart) onRestart(flags);
    return kResultOk;
}

tresult PlugFrame::queryInterface(const TUID iid, void** object)
{
    if (!object) return kInvalidArgument;
    *object = nullptr;
    // The two bases sit at different addresses, so each interface gets its own static_cast; the
    // shared answer helper handles only one interface, which is why it is not used here.
    if (kFUnknownIid.matches(iid) || kIPlugFrameIid.matches(iid))
        *object = static_cast<IPlugFrame*>(this);
    else if (kIRunLoopIid.matches(iid))  // on Windows too: the window-less editor has no window to idle it
        *object = static_cast<IRunLoop*>(this);
    return *object ? kResultOk : kNoInterface;
}

tresult PlugFrame::resizeView(IPlugView* view, ViewRect* newSize)
{
    if (!view || !newSize) return kInvalidArgument;
    // The width and height come from the rect. The view hears onSize only if onResize accepts the
    // size, and with no callback set the request is refused.
    if (!onResize || !onResize(newSize->right - newSize->left, newSize->bottom - newSize->top)) return kResultFalse;
    view->onSize(newSize);
    return kResultOk;
}

tresult PlugFrame::registerEventHandler(IEventHandler* handler, int fd)
{
    if (!handler) return kInvalidArgument;
    // A handler may be registered once per descriptor; unregistering it removes all of its
    // entries.
    handlers.emplace_back(handler, fd);
    return kResultOk;
}

tresult PlugFrame::unregisterEventHandler(IEventHandler* handler)
{
    const size_t before = handlers.size();
    // Removes every entry for this handler, and returns kInvalidArgument when there was none.
    std::erase_if(handlers, [&](const auto& entry) { return entry.first == handler; });
    return handlers.size() < before ? kResultOk : kInvalidArgument;
}

// The interval is ignored: every timer fires on each idle call.
tresult PlugFrame::registerTimer(ITimerHandler* handler, uint64)
{
    if (!handler) return kInvalidArgument;
    timers.push_back(handler);
    return kResultOk;
}

tresult PlugFrame::unregisterTimer(ITimerHandler* handler)
{
    const size_t before = timers.size();
    std::erase(timers, handler);
    return timers.size() < before ? kResultOk : kInvalidArgument;
}

void PlugFrame::idle()
{
    // Copies: a handler may unregister itself. Readable descriptors first, as a run loop wakes.
#ifndef _WIN32
    const auto watched = handlers;
    for (const auto& [handler, fd] : watched) {
        // A zero timeout makes poll check readiness without blocking; only readability (POLLIN) is
        // checked.
        pollfd entry{fd, POLLIN, 0};
        // Checks that the handler is still registered with this descriptor, since an earlier
        // callback in this loop may have unregistered it.
        if (poll(&entry, 1, 0) > 0 &&
            std::find(handlers.begin(), handlers.end(), std::make_pair(handler, fd)) != handlers.end())
            handler->onFDIsSet(fd);
    }
#endif
    // Works on a copy, and the membership check skips timers removed during the loop; timers added
    // during the loop first fire on the next idle call.
    const std::vector<ITimerHandler*> dueTimers = timers;
    for (ITimerHandler* timer : dueTimers)
        if (std::find(timers.begin(), timers.end(), timer) != timers.end()) timer->onTimer();
}

}  // namespace velda::tool::vst3host
