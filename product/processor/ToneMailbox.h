#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

// The editor's latest test-tone command, handed to the audio thread without a lock it could wait
// on: the newest command wins, and the audio thread takes it at the start of a block. Posting
// threads queue on a mutex of their own; the audio thread only reads (a sequence lock).
class ToneMailbox
{
public:
    struct Command
    {
        bool stop = false;
        double frequency = 0.0;
        double levelDb = 0.0;
    };

    void postTarget (double frequency, double levelDb) { post ({ false, frequency, levelDb }); }
    void postStop() { post ({ true, 0.0, 0.0 }); }

    // Audio thread only. False when nothing new was posted since the last take, or a post is
    // being written just now (it is taken at the next block).
    bool take (Command& out) noexcept
    {
        const auto before = sequence.load (std::memory_order_acquire);
        if (before == taken || (before & 1u) != 0)
            return false;
        // Each field acquired (no fences, which ThreadSanitizer cannot follow): a field a post in
        // progress wrote brings that post's odd sequence with it, so the check below sees it.
        Command c;
        c.stop = stop.load (std::memory_order_acquire);
        c.frequency = frequency.load (std::memory_order_acquire);
        c.levelDb = levelDb.load (std::memory_order_acquire);
        if (sequence.load (std::memory_order_relaxed) != before)
            return false;
        taken = before;
        out = c;
        return true;
    }

private:
    void post (const Command& c)
    {
        const std::lock_guard<std::mutex> writer (writerLock);
        const auto s = sequence.load (std::memory_order_relaxed);
        sequence.store (s + 1, std::memory_order_relaxed);
        stop.store (c.stop, std::memory_order_release);
        frequency.store (c.frequency, std::memory_order_release);
        levelDb.store (c.levelDb, std::memory_order_release);
        sequence.store (s + 2, std::memory_order_release);
    }

    static_assert (std::atomic<double>::is_always_lock_free, "the audio thread reads doubles without a lock");

    std::mutex writerLock;
    std::atomic<std::uint32_t> sequence { 0 };
    std::atomic<bool> stop { false };
    std::atomic<double> frequency { 0.0 };
    std::atomic<double> levelDb { 0.0 };
    std::uint32_t taken = 0; // audio thread
};
