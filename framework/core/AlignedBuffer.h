/*
 * Manual aligned allocation for plain-value arrays, used by a fixed-size owning buffer.
 * alignedAlloc zero-fills an over-sized block, rounds up to the alignment and stashes the
 * allocator's pointer just below the aligned start; alignedFree reads it back. AlignedBuffer owns
 * one such block and is move-only, so exactly one owner frees it. Resizing discards the old
 * contents and does not copy them.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace hvn
{

// Allocates bytes aligned to `alignment` (a power of two): the block is over-allocated and the
// pointer the allocator returned is kept just before the aligned start. Zero-filled.
inline void* alignedAlloc (std::size_t bytes, std::size_t alignment)
{
    // The extra alignment bytes cover the worst-case rounding, and sizeof (void*) makes room for
    // the stored raw pointer even when raw is already aligned.
    const std::size_t total = bytes + alignment + sizeof (void*);
    auto* raw = static_cast<std::uint8_t*> (std::calloc (1, total));
    if (raw == nullptr)
        return nullptr;
    auto start = reinterpret_cast<std::uintptr_t> (raw + sizeof (void*));
    // Rounds up to the next multiple of alignment. For example, with 8-byte pointers and alignment
    // 64, raw 0x1008 gives 0x1010, which rounds to 0x1040, and raw is stored at 0x1038.
    start = (start + alignment - 1) & ~(static_cast<std::uintptr_t> (alignment) - 1);
    auto* aligned = reinterpret_cast<void*> (start);
    std::memcpy (static_cast<std::uint8_t*> (aligned) - sizeof (void*), &raw, sizeof (void*));
    return aligned;
}

inline void alignedFree (void* aligned)
{
    if (aligned == nullptr)
        return;
    void* raw = nullptr;
    // Valid only for pointers returned by alignedAlloc, since the word below the start must hold
    // the raw pointer.
    std::memcpy (&raw, static_cast<std::uint8_t*> (aligned) - sizeof (void*), sizeof (void*));
    std::free (raw);
}

// A zero-filled array of trivially copyable values on an aligned block. Resizing reallocates
// (and zeroes) only when the count changes.
template <typename T, std::size_t Alignment = 64>
class AlignedBuffer
{
    static_assert (std::is_trivially_copyable_v<T>, "AlignedBuffer holds plain values");
    // The mask test accepts only powers of two, which the rounding in alignedAlloc relies on.
    static_assert ((Alignment & (Alignment - 1)) == 0 && Alignment >= alignof (T), "bad alignment");

public:
    AlignedBuffer() = default;
    explicit AlignedBuffer (std::size_t count) { resize (count); }
    ~AlignedBuffer() { alignedFree (block); }

    AlignedBuffer (const AlignedBuffer&) = delete;
    AlignedBuffer& operator= (const AlignedBuffer&) = delete;

    AlignedBuffer (AlignedBuffer&& other) noexcept : block (other.block), count (other.count)
    {
        // Clearing the source stops its destructor from freeing the block that was taken over.
        other.block = nullptr;
        other.count = 0;
    }

    AlignedBuffer& operator= (AlignedBuffer&& other) noexcept
    {
        if (this != &other)
        {
            alignedFree (block);
            block = other.block;
            count = other.count;
            other.block = nullptr;
            other.count = 0;
        }
        return *this;
    }

    // Returns false (and keeps the old block) when the allocation fails.
    bool resize (std::size_t newCount)
    {
        if (newCount == count)
            return true;
        // The new block is allocated before the old one is freed, so a failure leaves the buffer
        // as it was. On success the old values are dropped and the new block is zeroed.
        void* fresh = newCount > 0 ? alignedAlloc (newCount * sizeof (T), Alignment) : nullptr;
        if (newCount > 0 && fresh == nullptr)
            return false;
        alignedFree (block);
        block = static_cast<T*> (fresh);
        count = newCount;
        return true;
    }

    void clear() noexcept
    {
        // A null block (count 0) is skipped.
        if (block != nullptr)
            std::memset (static_cast<void*> (block), 0, count * sizeof (T));
    }

    T* data() noexcept { return block; }
    const T* data() const noexcept { return block; }
    std::size_t size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }
    T& operator[] (std::size_t i) noexcept { return block[i]; }
    const T& operator[] (std::size_t i) const noexcept { return block[i]; }
    T* begin() noexcept { return block; }
    T* end() noexcept { return block + count; }
    const T* begin() const noexcept { return block; }
    const T* end() const noexcept { return block + count; }

private:
    T* block = nullptr;
    std::size_t count = 0;
};

} // namespace hvn
