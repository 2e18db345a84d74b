#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

namespace hvn
{

// Page-aligned memory that the audio thread writes, kept out of forked children.
//
// A fork anywhere in the host process (JUCE itself runs gsettings the first time a window opens)
// write-protects every page the process has, and the next write to each page is a page fault.
// Memory marked here is not passed to children, so a fork leaves its pages writable; they are
// also touched once on construction, so the audio thread never meets a first-touch fault either.
// A child that does not exec cannot read this memory; no child runs plug-in code.
class AudioThreadPages
{
public:
    AudioThreadPages() = default;
    explicit AudioThreadPages (std::size_t bytes);
    ~AudioThreadPages();

    AudioThreadPages (const AudioThreadPages&) = delete;
    AudioThreadPages& operator= (const AudioThreadPages&) = delete;

    void* data() const noexcept { return base; }
    std::size_t size() const noexcept { return length; }

    // False when the system refused to keep the pages out of children (they are usable anyway).
    bool keptFromChildren() const noexcept { return kept; }

private:
    void* base = nullptr;
    std::size_t length = 0;
    bool kept = false;
};

// For class-level operator new/delete of objects the audio thread writes into: whole pages, kept
// out of children and touched once. Throws std::bad_alloc when the system has no memory.
void* allocateAudioThreadObject (std::size_t bytes);
void freeAudioThreadObject (void* block, std::size_t bytes) noexcept;

// A fixed number of value-initialised Ts in AudioThreadPages.
template <typename T>
class AudioThreadArray
{
    static_assert (std::is_trivially_destructible_v<T>, "AudioThreadArray holds plain values");

public:
    explicit AudioThreadArray (std::size_t n) : pages (n * sizeof (T)), count (n)
    {
        for (std::size_t i = 0; i < n; ++i)
            new (static_cast<T*> (pages.data()) + i) T {};
    }

    T& operator[] (std::size_t i) noexcept { return static_cast<T*> (pages.data())[i]; }
    const T& operator[] (std::size_t i) const noexcept { return static_cast<const T*> (pages.data())[i]; }
    T* data() noexcept { return static_cast<T*> (pages.data()); }
    std::size_t size() const noexcept { return count; }
    bool keptFromChildren() const noexcept { return pages.keptFromChildren(); }

private:
    AudioThreadPages pages;
    std::size_t count;
};

} // namespace hvn
