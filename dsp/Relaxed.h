// Values written by one thread and read by another without ordering (a single relaxed atomic,
// so a reader never sees a torn value), and the request bits an effect raises for its engine.
#pragma once
#include <atomic>
#include <cstdint>

namespace velda {

template <typename T>
class Relaxed {
public:
    Relaxed(T init = T()) : value(init) {}
    T get() const { return value.load(std::memory_order_relaxed); }
    void set(T x) { value.store(x, std::memory_order_relaxed); }
    operator T() const { return get(); }
    Relaxed& operator=(T x)
    {
        set(x);
        return *this;
    }

private:
    std::atomic<T> value;
};

// Work that rebuilds filters, moves ring indices or clears buffers: raised by the effect (any
// host thread), taken by the engine at the start of its next work block and applied in a fixed order.
class EngineRequests {
public:
    void request(uint32_t bits) { pending.fetch_or(bits, std::memory_order_release); }
    // A plain load first: the locked exchange costs more than the rest of a work block's set-up.
    uint32_t takeRequests()
    {
        if (pending.load(std::memory_order_relaxed) == 0) return 0;
        return pending.exchange(0, std::memory_order_acquire);
    }

private:
    std::atomic<uint32_t> pending{0};
};

}  // namespace velda
