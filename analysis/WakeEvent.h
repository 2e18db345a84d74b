#pragma once

#include <atomic>
#include <cstdint>

namespace hvn
{

// An auto-reset event whose signal side never takes a lock, so the audio thread can wake an
// analysis thread. Signals before a wait coalesce into one wake-up, as with an auto-reset event.
// Linux futex underneath.
class WakeEvent
{
public:
    // Wait-free for the caller: one atomic exchange, and a futex wake only when a waiter sleeps.
    void signal() noexcept;

    // Waits up to timeoutMs for a signal and consumes it. Returns false on time-out.
    bool wait (int timeoutMs) noexcept;

private:
    std::atomic<std::int32_t> state { 0 }; // 1 = signalled
    std::atomic<std::int32_t> sleepers { 0 };
};

} // namespace hvn
