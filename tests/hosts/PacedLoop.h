#pragma once

#include <atomic>
#include <chrono>
#include <thread>

namespace hvntest
{

// Calls `block` once per `periodSeconds` of wall-clock time while `running` holds, as a sound
// card paces a host's audio thread. A late block is not made up for with a burst: the clock
// starts again from now.
template <typename Block>
void runPaced (const std::atomic<bool>& running, double periodSeconds, Block&& block)
{
    using clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<clock::duration> (std::chrono::duration<double> (periodSeconds));
    auto next = clock::now();
    while (running)
    {
        block();
        next += period;
        const auto now = clock::now();
        if (next < now - 10 * period)
            next = now;
        std::this_thread::sleep_until (next);
    }
}

} // namespace hvntest
