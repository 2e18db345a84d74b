#include "analysis/WakeEvent.h"

#include <cerrno>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace hvn
{
namespace
{
long futex (std::atomic<std::int32_t>& word, int op, std::int32_t value, const timespec* timeout)
{
    static_assert (sizeof (std::atomic<std::int32_t>) == sizeof (std::int32_t), "futex word");
    return ::syscall (SYS_futex, reinterpret_cast<std::int32_t*> (&word), op, value, timeout, nullptr, 0);
}

timespec monotonicNow()
{
    timespec t {};
    ::clock_gettime (CLOCK_MONOTONIC, &t);
    return t;
}
} // namespace

// Signal stores the flag then reads the sleeper count; a waiter stores the count then (in the
// kernel) reads the flag. That store-then-load pairing needs sequentially consistent operations:
// with weaker orders both sides could miss each other and the wake-up would wait for the timeout.
void WakeEvent::signal() noexcept
{
    if (state.exchange (1) == 0 && sleepers.load() > 0)
        futex (state, FUTEX_WAKE_PRIVATE, 1, nullptr);
}

bool WakeEvent::wait (int timeoutMs) noexcept
{
    if (state.exchange (0) == 1)
        return true;

    auto deadline = monotonicNow();
    deadline.tv_sec += timeoutMs / 1000;
    deadline.tv_nsec += (long) (timeoutMs % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L)
    {
        deadline.tv_nsec -= 1000000000L;
        ++deadline.tv_sec;
    }

    for (;;)
    {
        const auto now = monotonicNow();
        timespec left { deadline.tv_sec - now.tv_sec, deadline.tv_nsec - now.tv_nsec };
        if (left.tv_nsec < 0)
        {
            left.tv_nsec += 1000000000L;
            --left.tv_sec;
        }
        if (left.tv_sec < 0)
            return state.exchange (0) == 1;

        sleepers.fetch_add (1);
        // Sleeps only while the word still reads 0; a signal in between makes this return at once.
        futex (state, FUTEX_WAIT_PRIVATE, 0, &left);
        sleepers.fetch_sub (1);

        if (state.exchange (0) == 1)
            return true;
    }
}

} // namespace hvn
