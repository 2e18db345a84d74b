#pragma once

#include "support/TestHome.h"

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <memory>

// Shared by the configuration-file, settings and preset tests.
namespace configtest
{

inline juce::File makerFile (const juce::String& name)
{
    return hvntest::makerFolder().getChildFile (name);
}

inline juce::MemoryBlock readBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

inline void writeText (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text, false, false, "\n");
}

// Stamps a file with an exact modification time, so that tests can place two writes in one
// second, or make a foreign write carry the time the reader already knows.
inline bool setModificationTimeMs (const juce::File& file, int64_t ms)
{
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t> (ms / 1000);
    times[1].tv_nsec = static_cast<long> ((ms % 1000) * 1000000);
    return ::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0) == 0;
}

inline std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file)
{
    return juce::XmlDocument::parse (file);
}

} // namespace configtest
