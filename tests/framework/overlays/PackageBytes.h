#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

// Zip packages written byte by byte, so that a test can state what a well-behaved builder never
// writes: names that are not UTF-8, sizes that lie, Unix permission bits.
namespace hvntest
{

struct RawEntry
{
    std::string name;                  // the stored bytes
    std::string data;
    size_t repeat = 1;                 // data written this many times
    bool deflate = false;
    int64_t statedSize = -1;           // the uncompressed size the headers give; -1: the true one
    uint32_t unixMode = 0;             // e.g. 0100600; 0: none, as JUCE's builder writes
};

inline uint32_t crc32Of (const std::string& data, size_t repeat)
{
    uint32_t crc = 0xffffffffu;
    for (size_t r = 0; r < repeat; ++r)
        for (unsigned char c : data)
        {
            crc ^= c;
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    return ~crc;
}

inline juce::MemoryBlock packageBytes (const std::vector<RawEntry>& entries)
{
    juce::MemoryOutputStream out, directory;

    for (const auto& e : entries)
    {
        juce::MemoryOutputStream stored;
        {
            std::unique_ptr<juce::OutputStream> sink;
            if (e.deflate)
                sink = std::make_unique<juce::GZIPCompressorOutputStream> (stored, 9, juce::GZIPCompressorOutputStream::windowBitsRaw);
            auto& target = e.deflate ? *sink : static_cast<juce::OutputStream&> (stored);
            for (size_t r = 0; r < e.repeat; ++r)
                target.write (e.data.data(), e.data.size());
        }
        const auto crc = crc32Of (e.data, e.repeat);
        const auto size = (uint32_t) (e.statedSize >= 0 ? (uint64_t) e.statedSize : (uint64_t) e.data.size() * e.repeat);
        const auto offset = (uint32_t) out.getPosition();

        const auto common = [&] (juce::OutputStream& s)
        {
            s.writeShort (20);                        // version needed
            s.writeShort (0x0800);                    // names in UTF-8
            s.writeShort (e.deflate ? 8 : 0);
            s.writeShort (0);                         // time
            s.writeShort (0x21);                      // date: 1980-01-01
            s.writeInt ((int) crc);
            s.writeInt ((int) stored.getDataSize());
            s.writeInt ((int) size);
            s.writeShort ((short) e.name.size());
            s.writeShort (0);                         // extra field
        };

        out.writeInt (0x04034b50);
        common (out);
        out.write (e.name.data(), e.name.size());
        out.write (stored.getData(), stored.getDataSize());

        directory.writeInt (0x02014b50);
        directory.writeShort (e.unixMode != 0 ? 0x031e : 20);   // made by: Unix or none in particular
        common (directory);
        directory.writeShort (0);                     // comment
        directory.writeShort (0);                     // disk
        directory.writeShort (0);                     // internal attributes
        directory.writeInt ((int) (e.unixMode << 16));
        directory.writeInt ((int) offset);
        directory.write (e.name.data(), e.name.size());
    }

    const auto directoryStart = (uint32_t) out.getPosition();
    out << directory.getMemoryBlock();
    out.writeInt (0x06054b50);
    out.writeShort (0);
    out.writeShort (0);
    out.writeShort ((short) entries.size());
    out.writeShort ((short) entries.size());
    out.writeInt ((int) directory.getDataSize());
    out.writeInt ((int) directoryStart);
    out.writeShort (0);
    return out.getMemoryBlock();
}

} // namespace hvntest
