#include "framework/core/AudioThreadPages.h"

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace hvn
{

AudioThreadPages::AudioThreadPages (std::size_t bytes)
{
    if (bytes == 0)
        return;
    const auto page = (std::size_t) ::sysconf (_SC_PAGESIZE);
    length = (bytes + page - 1) / page * page;
    base = ::mmap (nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
    {
        base = nullptr;
        length = 0;
        throw std::bad_alloc();
    }
    kept = ::madvise (base, length, MADV_DONTFORK) == 0;
    // Every page written now, on the constructing thread.
    std::memset (base, 0, length);
}

AudioThreadPages::~AudioThreadPages()
{
    if (base != nullptr)
        ::munmap (base, length);
}

} // namespace hvn
