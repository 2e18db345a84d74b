/*
 * Backs AudioThreadPages and the single-object allocators with anonymous private mappings. Each
 * mapping is rounded to whole pages, marked to stay out of forked children, and zero-written at
 * once on the calling thread.
 */
#include "framework/core/AudioThreadPages.h"

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace hvn
{
namespace
{
std::size_t wholePages (std::size_t bytes)
{
    const auto page = (std::size_t) ::sysconf (_SC_PAGESIZE);
    // Rounds up to a page multiple. For example, with 4096-byte pages, 5000 bytes become 8192.
    return (bytes + page - 1) / page * page;
}

void* mapPages (std::size_t length, bool& kept)
{
    void* base = ::mmap (nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        throw std::bad_alloc();
    // A refused madvise is only recorded in kept; the mapping is still returned and used.
    kept = ::madvise (base, length, MADV_DONTFORK) == 0;
    // Every page written now, on the constructing thread.
    std::memset (base, 0, length);
    return base;
}
} // namespace

AudioThreadPages::AudioThreadPages (std::size_t bytes)
{
    if (bytes == 0)
        return;
    length = wholePages (bytes);
    base = mapPages (length, kept);
}

AudioThreadPages::~AudioThreadPages()
{
    if (base != nullptr)
        ::munmap (base, length);
}

void* allocateAudioThreadObject (std::size_t bytes)
{
    bool kept = false;
    // A size of zero becomes one page so mmap gets a non-zero length. The caller must pass the
    // same bytes to freeAudioThreadObject so that munmap gets the same length.
    return mapPages (wholePages (bytes == 0 ? 1 : bytes), kept);
}

void freeAudioThreadObject (void* block, std::size_t bytes) noexcept
{
    if (block != nullptr)
        ::munmap (block, wholePages (bytes == 0 ? 1 : bytes));
}

} // namespace hvn
