#pragma once

#include "support/TestHome.h"

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <vector>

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

inline void writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.getData(), bytes.getSize());
}

struct UnreadableFile
{
    const char* what;
    juce::MemoryBlock bytes;
};

// Configuration files that a reader must treat as not parsing (nothing read, nothing written
// over them). `document` is a well-formed file whose "$V" marks where `value` would come in;
// each variant carries the value only in a way the reader must refuse: a cut inside the last element, a DTD
// beside the maker folder (written here) or inside the file, or malformed UTF-8 elsewhere.
inline std::vector<UnreadableFile> unreadableFiles (const juce::String& document, const juce::String& value)
{
    const auto bytesOf = [] (const juce::String& text) { return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()); };

    const auto outside = hvntest::makerFolder().getParentDirectory().getChildFile ("outside.dtd");
    outside.getParentDirectory().createDirectory();
    outside.replaceWithText ("<!ENTITY v \"" + value + "\">");

    const auto withEntity = document.replace ("$V", "&v;");
    // An attribute of the root holding a lead byte without its continuation.
    const auto plain = document.replace ("$V", value);
    const auto rootEnd = plain.indexOf ("<Halvorn") + 8;
    auto malformed = bytesOf (plain.substring (0, rootEnd) + " note=\"");
    malformed.append ("\xc3\x28\"", 3);
    const auto rest = plain.substring (rootEnd);
    malformed.append (rest.toRawUTF8(), rest.getNumBytesAsUTF8());

    std::vector<UnreadableFile> files;
    files.push_back ({ "cut inside its last element", bytesOf (plain.substring (0, plain.lastIndexOf ("/>"))) });
    files.push_back ({ "a DTD beside the maker folder", bytesOf ("<?xml version=\"1.0\"?>\n<!DOCTYPE Halvorn SYSTEM \"../outside.dtd\">\n" + withEntity) });
    files.push_back ({ "a DTD inside the file", bytesOf ("<!DOCTYPE Halvorn [<!ENTITY v \"" + value + "\">]>" + withEntity) });
    files.push_back ({ "malformed UTF-8", malformed });
    return files;
}

} // namespace configtest
