/*
 * Converts plot records to and from JUCE's memory-block base-64 text. encodePlotData writes each
 * of the eleven vectors as a float count followed by its float values, little-endian, and lets
 * MemoryBlock produce the text. decodePlotData reads the byte count before the '.', checks that
 * the text carries enough bits before it allocates, unpacks six bits per character, then rebuilds
 * the vectors and recomputes powersDiffer.
 */
#include "analysis/PlotDataRecord.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{

// Narrows the value to float and writes its bits lowest byte first, so the bytes are the same
// whatever the host's byte order; getFloat below reverses this.
void putFloat (std::uint8_t* dest, double value)
{
    const auto f = static_cast<float> (value);
    std::uint32_t bits;
    std::memcpy (&bits, &f, 4);
    dest[0] = (std::uint8_t) (bits & 0xff);
    dest[1] = (std::uint8_t) ((bits >> 8) & 0xff);
    dest[2] = (std::uint8_t) ((bits >> 16) & 0xff);
    dest[3] = (std::uint8_t) ((bits >> 24) & 0xff);
}

float getFloat (const std::uint8_t* src)
{
    const std::uint32_t bits = (std::uint32_t) src[0] | ((std::uint32_t) src[1] << 8)
                             | ((std::uint32_t) src[2] << 16) | ((std::uint32_t) src[3] << 24);
    float f;
    std::memcpy (&f, &bits, 4);
    return f;
}

// 6-bit value of a character of the memory-block alphabet ".ABC...XYZabc...xyz0123456789+", as
// JUCE reads it: codes 43 ('+') to 122 ('z') count, other codes in that range read as 0.
int sixBitValue (juce::juce_wchar c)
{
    // Examples: 'B' gives 2, 'b' gives 28 and '5' gives 58; '.' and the other counted punctuation
    // give 0 but still take six bits in the decoder.
    if (c >= 'A' && c <= 'Z')
        return 1 + (int) (c - 'A');
    if (c >= 'a' && c <= 'z')
        return 27 + (int) (c - 'a');
    if (c >= '0' && c <= '9')
        return 53 + (int) (c - '0');
    if (c == '+')
        return 63;
    return 0;
}

bool countsAsCharacter (juce::juce_wchar c)
{
    return c >= 43 && c <= 122;
}

} // namespace

// Only the vectors are guarded against self-assignment; name and powersDiffer are always copied.
void PlotDataRecord::assign (const PlotDataRecord& other)
{
    if (&other != this)
        vectors = other.vectors;
    name = other.name;
    powersDiffer = other.powersDiffer;
}

juce::String encodePlotData (const PlotDataRecord& record)
{
    size_t total = 0;
    for (const auto& v : record.vectors)
        total += v.size();

    // A zero-filled block of 4 bytes per count and per value: with one 3-value vector and ten
    // empty ones, 4 * (11 + 3) = 56 bytes.
    juce::MemoryBlock blob (4 * (PlotDataRecord::numVectors + total), true);
    auto* p = static_cast<std::uint8_t*> (blob.getData());
    for (const auto& v : record.vectors)
    {
        putFloat (p, (double) v.size());
        p += 4;
        for (double x : v)
        {
            putFloat (p, x);
            p += 4;
        }
    }
    return blob.toBase64Encoding();
}

bool decodePlotData (PlotDataRecord& record, const juce::String& text)
{
    const int dot = text.indexOfChar ('.');
    if (dot < 0)
        return false;

    // Everything here is checked before any allocation: the text may come from a file or a host.
    auto chars = text.getCharPointer();
    // The byte count is parsed digit by digit and refused above 2^40, so size * 8 below cannot
    // overflow 64 bits.
    std::uint64_t size = 0;
    if (dot == 0)
        return false;
    for (int i = 0; i < dot; ++i)
    {
        const auto c = chars.getAndAdvance();
        if (c < '0' || c > '9')
            return false;
        size = size * 10 + (std::uint64_t) (c - '0');
        if (size > ((std::uint64_t) 1 << 40))
            return false;
    }
    chars.getAndAdvance(); // the '.'

    // A record is made of whole floats, so a byte count of zero or one that is not a multiple of 4
    // is refused.
    if (size < 4 || size % 4 != 0)
        return false;

    std::uint64_t dataChars = 0;
    for (auto scan = chars; ! scan.isEmpty();)
        if (countsAsCharacter (scan.getAndAdvance()))
            ++dataChars;
    // The counted characters must supply every bit: 8 bytes need 64 bits, so at least 11
    // characters (66 bits).
    if (size * 8 > dataChars * 6)
        return false;

    std::vector<std::uint8_t> blob ((size_t) size, 0);
    const std::uint64_t totalBits = size * 8;
    std::uint64_t pos = 0;
    // Bits go in least significant first: the k-th counted character fills bits 6k to 6k + 5, bit
    // b landing in byte b / 8 at position b % 8; bits past the end are dropped.
    while (! chars.isEmpty() && pos < totalBits)
    {
        const auto c = chars.getAndAdvance();
        if (! countsAsCharacter (c))
            continue;
        const int v = sixBitValue (c);
        for (int b = 0; b < 6 && pos + (std::uint64_t) b < totalBits; ++b)
            if ((v >> b) & 1)
                blob[(size_t) ((pos + (std::uint64_t) b) >> 3)] |= (std::uint8_t) (1u << ((pos + (std::uint64_t) b) & 7));
        pos += 6;
    }

    size_t offset = 0;
    for (auto& vec : record.vectors)
    {
        if (offset + 4 > blob.size())
            return false;
        const float countValue = getFloat (blob.data() + offset);
        offset += 4;
        const size_t remaining = (blob.size() - offset) / 4;
        // The count must be a finite, non-negative whole float no larger than the floats left in
        // the blob, so resize never asks for more than the text supplied.
        if (! std::isfinite (countValue) || countValue < 0.0f || std::floor (countValue) != countValue
            || (double) countValue > (double) remaining)
            return false;

        const auto count = (size_t) countValue;
        vec.resize (count);
        for (size_t i = 0; i < count; ++i)
        {
            vec[i] = (double) getFloat (blob.data() + offset);
            offset += 4;
        }
    }

    // All ten power vectors equal at every bin -> nothing distinguishes peak from mean.
    record.powersDiffer = false;
    const auto& v = record.vectors;
    // Bins run over the frequency vector's length; a power vector shorter than that counts as
    // differing.
    const size_t bins = v[0].size();
    for (size_t j = 0; j < bins && ! record.powersDiffer; ++j)
    {
        if (j >= v[1].size())
        {
            record.powersDiffer = true;
            break;
        }
        for (int k = 2; k < PlotDataRecord::numVectors; ++k)
        {
            if (j >= v[(size_t) k].size() || v[(size_t) k][j] != v[1][j])
            {
                record.powersDiffer = true;
                break;
            }
        }
    }

    // Bytes left over after the eleventh vector make the decode fail, even though every vector has
    // been replaced by then.
    return offset == blob.size();
}
