/*
 * Tests the text form of a plot record, in which encodePlotData writes eleven vectors as float32
 * groups (a count, then its values) in JUCE's memory-block text, the byte size, a dot, then six
 * bits per character. The helpers build such blobs directly and let JUCE encode them, so the
 * decoder is checked against the library's own encoder. The tests cover exact round trips, float32
 * rounding and malformed sizes and counts being refused without touching the name. They also cover
 * partial results from truncated text, the powersDiffer flag, allocation kept under a memory limit
 * and randomly mutated texts.
 */
#include "analysis/PlotDataRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace
{

// The blob of a list of float32 values, in the memory-block text form (encoded by JUCE itself).
juce::String textOfFloats (const std::vector<float>& values, int extraBytes = 0)
{
    // Passing true zero-fills the block, so extraBytes appends zero bytes after the values; memcpy
    // keeps the host byte order of the floats.
    juce::MemoryBlock blob (values.size() * 4 + (size_t) extraBytes, true);
    if (! values.empty())
        std::memcpy (blob.getData(), values.data(), values.size() * 4);
    return blob.toBase64Encoding();
}

// Counts then values, for eleven vectors.
std::vector<float> blobOf (const std::vector<std::vector<float>>& vectors)
{
    std::vector<float> out;
    for (const auto& v : vectors)
    {
        // Each count is stored as a float, like the values, so eleven empty vectors give 44 bytes.
        out.push_back ((float) v.size());
        out.insert (out.end(), v.begin(), v.end());
    }
    return out;
}

PlotDataRecord filledRecord (double base, size_t bins)
{
    PlotDataRecord r;
    // Vector k holds base + 100k + j, so values from different vectors or bins never coincide at
    // small sizes, and a vector left over from before a decode stays recognisable.
    for (int k = 0; k < PlotDataRecord::numVectors; ++k)
        for (size_t j = 0; j < bins; ++j)
            r.vectors[(size_t) k].push_back (base + k * 100 + (double) j);
    return r;
}

#if ! defined(__SANITIZE_ADDRESS__)
// Runs in a child whose address space may grow by only 64 MB; exits 0 when every hostile text fails.
[[noreturn]] void decodeHostileTextsUnderMemoryLimit()
{
    long pages = 0;
    std::ifstream ("/proc/self/statm") >> pages;
    // The limit is the current size (resident pages from statm times the page size) plus 64 MB, so
    // an allocation sized by a hostile size or count cannot succeed.
    const rlim_t limit = (rlim_t) pages * (rlim_t) sysconf (_SC_PAGESIZE) + ((rlim_t) 64 << 20);
    const rlimit rl { limit, limit };
    setrlimit (RLIMIT_AS, &rl);
    const juce::String dots = juce::String::repeatedString (".", 60);
    PlotDataRecord r;
    bool any = false;
    // These claimed byte sizes go up to near the 64-bit limit, yet only 60 characters follow each
    // one.
    for (const char* prefix : { "-4.", "2000000000.", "4294967292.", "18446744073709551612." })
        any = decodePlotData (r, prefix + dots) || any;
    // Counts that are huge, negative or NaN, placed at the start of an otherwise valid 44-byte
    // blob.
    for (float count : { 1e30f, 4.0e9f, -1.0f, std::numeric_limits<float>::quiet_NaN() })
        any = decodePlotData (r, textOfFloats ({ count, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 })) || any;
    // _Exit skips destructors and test teardown in the child; the parent expects exit code 0, so a
    // successful decode or a crash both fail the test.
    std::_Exit (any ? 1 : 0);
}
#endif

// 44 bytes are eleven zero counts; 352 bits need 59 characters of six bits, and '.' carries the
// value 0.
const juce::String emptyText = "44." + juce::String::repeatedString (".", 59);

} // namespace

TEST (PlotDataText, EmptyRecord)
{
    PlotDataRecord empty;
    // A default record has powersDiffer set; decoding the empty text must clear both the vectors
    // and the flag.
    EXPECT_TRUE (empty.powersDiffer);
    EXPECT_EQ (encodePlotData (empty), emptyText);

    PlotDataRecord r = filledRecord (1.0, 3);
    ASSERT_TRUE (decodePlotData (r, emptyText));
    for (const auto& v : r.vectors)
        EXPECT_TRUE (v.empty());
    EXPECT_FALSE (r.powersDiffer);
}

TEST (PlotDataText, OneBinRoundTripThroughFloat32)
{
    PlotDataRecord r;
    r.vectors[0] = { 1000.0 };
    for (int k = 1; k < PlotDataRecord::numVectors; ++k)
        r.vectors[(size_t) k] = { 1.0 };
    r.vectors[PlotDataRecord::meanVector (PlotDataRecord::left)] = { 0.1 };

    const auto text = encodePlotData (r);
    EXPECT_TRUE (text.startsWith ("88."));
    // 22 floats are 88 bytes, or 704 bits; at six bits per character that is 117.3, rounded up to
    // 118 characters after the three-character prefix.
    EXPECT_EQ (text.length(), 3 + 118);

    PlotDataRecord back;
    // Decoding writes only the vectors and the flag, so the name set here must survive.
    back.name = "keep me";
    ASSERT_TRUE (decodePlotData (back, text));
    EXPECT_EQ (back.name, "keep me");
    EXPECT_EQ (back.vectors[0], std::vector<double> { 1000.0 });
    // 0.1 is not exact in float32; widened back to double it reads 0.10000000149011612.
    EXPECT_EQ (back.vectors[PlotDataRecord::meanVector (PlotDataRecord::left)][0], 0.10000000149011612);
    EXPECT_TRUE (back.powersDiffer);
}

TEST (PlotDataText, DecodesJuceTextBitExactly)
{
    // A blob with every byte value, encoded by JUCE; also with skipped and foreign characters mixed in.
    std::vector<std::vector<float>> vectors (11);
    std::mt19937 rng (7);
    std::uniform_real_distribution<float> dist (-1e6f, 1e6f);
    for (size_t k = 0; k < 11; ++k)
        for (size_t j = 0; j < 37 + k; ++j)
            vectors[k].push_back (dist (rng));
    const auto blob = blobOf (vectors);
    const auto text = textOfFloats (blob);

    PlotDataRecord r;
    ASSERT_TRUE (decodePlotData (r, text));
    for (size_t k = 0; k < 11; ++k)
    {
        ASSERT_EQ (r.vectors[k].size(), vectors[k].size());
        for (size_t j = 0; j < vectors[k].size(); ++j)
            ASSERT_EQ (r.vectors[k][j], (double) vectors[k][j]);
    }
    // Re-encoding the decoded doubles must reproduce JUCE's text exactly, so the conversion from
    // float to double and back loses nothing.
    EXPECT_EQ (encodePlotData (r), text);

    // Characters below '+' or above 'z' are skipped; ':' and '/' read as value 0 like '.'.
    const int body = text.indexOfChar ('.') + 1;
    juce::String noisy = text.substring (0, body);
    for (int i = body; i < text.length(); ++i)
    {
        noisy << text.substring (i, i + 1);
        // '\r', '\n', ' ' and '\t' lie below '+', and '~' lies above 'z', so all five must be
        // ignored.
        if (i % 7 == 0)
            noisy << "\r\n \t~";
    }
    PlotDataRecord r2;
    ASSERT_TRUE (decodePlotData (r2, noisy));
    EXPECT_EQ (r2.vectors, r.vectors);

    const auto dotsAsColons = text.substring (0, body) + text.substring (body).replaceCharacter ('.', ':');
    juce::MemoryBlock viaJuce;
    // JUCE itself reads ':' as value 0, so the blob must come back unchanged before our decoder is
    // compared with it.
    ASSERT_TRUE (viaJuce.fromBase64Encoding (dotsAsColons));
    EXPECT_EQ (viaJuce, juce::MemoryBlock (blob.data(), blob.size() * 4));
    PlotDataRecord r3;
    ASSERT_TRUE (decodePlotData (r3, dotsAsColons));
    EXPECT_EQ (r3.vectors, r.vectors);
}

TEST (PlotDataText, RefusedTexts)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const juce::String sixtyDots = juce::String::repeatedString (".", 60);

    const struct
    {
        const char* what;
        juce::String text;
    } cases[] = {
        { "no dot", "44" },
        { "empty", "" },
        { "size not a multiple of 4", "45." + sixtyDots },
        { "size 0", "0." + sixtyDots },
        { "no size", "." + sixtyDots },
        { "negative size", "-4." + sixtyDots },
        { "signed size", "+44." + sixtyDots },
        { "blank before size", " 44." + sixtyDots },
        { "huge size", "2000000000." + sixtyDots },
        { "size beyond 64 bits", "99999999999999999999999999." + sixtyDots },
        { "size beyond what the characters carry", "48." + juce::String::repeatedString (".", 63) },
        { "NaN count", textOfFloats ({ nan, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }) },
        { "infinite count", textOfFloats ({ inf, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }) },
        { "negative count", textOfFloats ({ -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }) },
        { "huge count", textOfFloats ({ 1e30f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }) },
        { "fractional count", textOfFloats ({ 0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }) },
        { "count past the end", textOfFloats ({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 5 }) },
        { "trailing bytes", textOfFloats ({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }) },
    };

    for (const auto& c : cases)
    {
        // The record starts filled, but only the name is checked after a refusal.
        PlotDataRecord r = filledRecord (5.0, 2);
        r.name = "n";
        EXPECT_FALSE (decodePlotData (r, c.text)) << c.what;
        EXPECT_EQ (r.name, "n") << c.what;
    }
}

TEST (PlotDataText, TruncatedTextKeepsLaterVectors)
{
    const std::vector<std::vector<float>> four { { 1, 2 }, { 3, 4 }, { 5, 6 }, { 7, 8 } };
    PlotDataRecord r = filledRecord (500.0, 3);
    const auto before = r.vectors;
    // The text stops after four groups, so decoding fails; the first four vectors are already
    // replaced while vectors 4 to 10 keep their old values.
    EXPECT_FALSE (decodePlotData (r, textOfFloats (blobOf (four))));
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ (r.vectors[k], std::vector<double> (four[k].begin(), four[k].end())) << k;
    for (size_t k = 4; k < 11; ++k)
        EXPECT_EQ (r.vectors[k], before[k]) << k;
}

TEST (PlotDataText, TrailingGroupFailsAfterReadingAll)
{
    std::vector<std::vector<float>> all (11, std::vector<float> { 2.0f });
    auto blob = blobOf (all);
    // One float left over after the eleven groups makes the text invalid, but only once every
    // group has been read, as the loop below shows.
    blob.push_back (0.0f);
    PlotDataRecord r;
    EXPECT_FALSE (decodePlotData (r, textOfFloats (blob)));
    for (const auto& v : r.vectors)
        EXPECT_EQ (v, std::vector<double> { 2.0 });
}

// Vector 0 is treated as the frequencies. The cases show that the flag is set when a power vector
// differs or is shorter, and that it stays clear when there are no frequencies, even though
// vectors 1 and 2 differ.
TEST (PlotDataText, PowersDifferFlag)
{
    const struct
    {
        const char* what;
        std::vector<std::vector<float>> vectors;
        bool differ;
    } cases[] = {
        { "all powers equal", { { 10, 20 }, { 1, 2 }, { 1, 2 }, { 1, 2 }, { 1, 2 }, { 1, 2 }, { 1, 2 }, { 1, 2 }, { 1, 2 }, { 1, 2 }, { 1, 2 } }, false },
        { "one mean differs", { { 10, 20 }, { 1, 2 }, { 1, 2 }, { 1, 2 }, { 1, 2 }, { 1, 2 }, { 1, 2 }, { 1, 2 }, { 1, 2 }, { 1, 2 }, { 1, 3 } }, true },
        { "a power vector shorter than the frequencies", { { 10, 20 }, { 1, 2 }, { 1, 2 }, { 1 }, { 1, 2 }, { 1, 2 }, { 1, 2 }, { 1, 2 }, { 1, 2 }, { 1, 2 }, { 1, 2 } }, true },
        { "no frequencies", { {}, { 1 }, { 2 }, {}, {}, {}, {}, {}, {}, {}, {} }, false },
    };
    for (const auto& c : cases)
    {
        PlotDataRecord r;
        ASSERT_TRUE (decodePlotData (r, textOfFloats (blobOf (c.vectors)))) << c.what;
        EXPECT_EQ (r.powersDiffer, c.differ) << c.what;
    }
}

TEST (PlotDataRecord, AssignCopiesEverything)
{
    PlotDataRecord a = filledRecord (1.0, 4);
    a.name = "/tmp/x.wav";
    a.powersDiffer = false;
    PlotDataRecord b;
    b.assign (a);
    EXPECT_EQ (b.vectors, a.vectors);
    EXPECT_EQ (b.name, a.name);
    EXPECT_FALSE (b.powersDiffer);
    // Assigning a record to itself must leave its contents intact.
    b.assign (b);
    EXPECT_EQ (b.vectors, a.vectors);
}

TEST (PlotDataText, HostileSizesAllocateNothingLarge)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "address-space limits do not mix with the sanitizer's shadow memory";
#else
    // The child runs in a separate process, so setrlimit there does not constrain the test runner.
    EXPECT_EXIT (decodeHostileTextsUnderMemoryLimit(), ::testing::ExitedWithCode (0), "");
#endif
}

TEST (PlotDataText, RandomisedTextsNeverBreakTheDecoder)
{
    // Bounded, deterministic mutations of valid texts and plain garbage; a text that decodes must
    // survive a second round trip unchanged.
    std::mt19937 rng (12345);
    const juce::String alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    std::vector<juce::String> seeds;
    for (size_t bins : { 0, 1, 5, 40 })
        seeds.push_back (encodePlotData (filledRecord (0.25, bins)));

    for (int iteration = 0; iteration < 4000; ++iteration)
    {
        juce::String text = seeds[(size_t) iteration % seeds.size()];
        // Between one and six edits are made per text, with a fixed seed, so every failure can be
        // reproduced.
        const int edits = 1 + (int) (rng() % 6);
        for (int e = 0; e < edits; ++e)
        {
            const int len = text.length();
            const int at = len > 0 ? (int) (rng() % (unsigned) len) : 0;
            // The edits are: truncate, swap in one alphabet character, insert a decimal number,
            // swap in any code point from 1 to 300, replace the size prefix, or append a suffix of
            // the text to itself.
            switch (rng() % 6)
            {
                case 0: text = text.substring (0, at); break;
                // The alphabet has 64 characters, so the offset always falls inside it.
                case 1: text = text.replaceSection (at, 1, alphabet.substring ((int) (rng() % 64)).substring (0, 1)); break;
                case 2: text = text.substring (0, at) + juce::String ((int) (rng() % 100000)) + text.substring (at); break;
                case 3: text = text.replaceSection (at, 1, juce::String::charToString ((juce::juce_wchar) (1 + rng() % 300))); break;
                case 4: text = juce::String ((int) (rng() % 4000)) + text.fromFirstOccurrenceOf (".", true, false); break;
                default: text = text + text.substring (at); break;
            }
        }

        PlotDataRecord r = filledRecord (1.0, 2);
        // Only texts that decode are checked further; a refusal is an acceptable outcome for
        // garbage.
        if (decodePlotData (r, text))
        {
            PlotDataRecord again;
            const auto reencoded = encodePlotData (r);
            ASSERT_TRUE (decodePlotData (again, reencoded)) << text;
            // Comparing texts rather than doubles means NaN payloads from mutated floats must
            // survive the round trip bit for bit.
            ASSERT_EQ (encodePlotData (again), reencoded) << text; // compares NaN payloads too
        }
    }
}
