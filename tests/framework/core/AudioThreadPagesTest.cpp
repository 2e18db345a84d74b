#include "framework/core/AudioThreadPages.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace
{

long threadFaults()
{
    rusage usage {};
    getrusage (RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

void forkAChildThatExits()
{
    const pid_t child = fork();
    ASSERT_GE (child, 0);
    if (child == 0)
        _exit (0);
    int status = 0;
    ASSERT_EQ (waitpid (child, &status, 0), child);
}

// Writes one byte into every page and returns the page faults that took.
long faultsWritingEveryPage (unsigned char* data, size_t bytes)
{
    const auto page = (size_t) sysconf (_SC_PAGESIZE);
    const long before = threadFaults();
    for (size_t offset = 0; offset < bytes; offset += page)
        data[offset] = (unsigned char) (data[offset] + 1);
    return threadFaults() - before;
}

struct Slot
{
    double samples[66];
    int count;
};

} // namespace

// A fork write-protects the pages of ordinary memory, so the next write to each page faults;
// the audio thread's pages stay writable and were touched on construction.
TEST (AudioThreadPages, AForkLeavesThePagesWritableAndNothingFaultsOnFirstWrite)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "every write also writes the sanitizer's shadow of the page, ordinary memory that the fork write-protects";
#endif
    const size_t slots = 4096;
    hvn::AudioThreadArray<Slot> ring (slots);
    ASSERT_TRUE (ring.keptFromChildren());
    EXPECT_EQ (ring.size(), slots);
    EXPECT_EQ (ring[slots - 1].count, 0);
    EXPECT_EQ (faultsWritingEveryPage (reinterpret_cast<unsigned char*> (ring.data()), slots * sizeof (Slot)), 0)
        << "first writes faulted";

    std::vector<Slot> ordinary (slots);
    forkAChildThatExits();
    const long ordinaryFaults = faultsWritingEveryPage (reinterpret_cast<unsigned char*> (ordinary.data()), slots * sizeof (Slot));
    const long ringFaults = faultsWritingEveryPage (reinterpret_cast<unsigned char*> (ring.data()), slots * sizeof (Slot));
    EXPECT_GT (ordinaryFaults, 100) << "the fork did not write-protect ordinary memory: this test shows nothing here";
    EXPECT_EQ (ringFaults, 0);
}
