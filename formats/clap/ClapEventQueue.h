// Editor gestures and values on their way to the host: written by the user-interface thread, read
// by whichever of process or flush runs (the host never runs those two at once).
#pragma once
#include <atomic>
#include <cstdint>

#include "formats/clap/ClapAbi.h"

namespace velda::formats::clap_format {

struct OutgoingEvent {
    uint16_t type;  // CLAP_EVENT_PARAM_GESTURE_BEGIN, _END or CLAP_EVENT_PARAM_VALUE
    clap::clap_id id;
    double value;
};

class ClapEventQueue {
public:
    // False when full (the event is dropped; 1024 pending events mean the host is not listening).
    bool push(const OutgoingEvent& event)
    {
        const uint32_t w = writeAt.load(std::memory_order_relaxed);
        if (w - readAt.load(std::memory_order_acquire) >= kSize) return false;
        slots[w % kSize] = event;
        writeAt.store(w + 1, std::memory_order_release);
        return true;
    }

    bool pop(OutgoingEvent& event)
    {
        const uint32_t r = readAt.load(std::memory_order_relaxed);
        if (r == writeAt.load(std::memory_order_acquire)) return false;
        event = slots[r % kSize];
        readAt.store(r + 1, std::memory_order_release);
        return true;
    }

    bool empty() const { return readAt.load(std::memory_order_acquire) == writeAt.load(std::memory_order_acquire); }

private:
    static constexpr uint32_t kSize = 1024;
    OutgoingEvent slots[kSize];
    std::atomic<uint32_t> writeAt{0};
    std::atomic<uint32_t> readAt{0};
};

}  // namespace velda::formats::clap_format
