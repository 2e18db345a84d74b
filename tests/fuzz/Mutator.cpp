/*
 * Deterministic input generation for the fuzz runs. A SplitMix64 generator, seeded from the run
 * seed and the iteration number, picks a corpus entry and then one to six mutations of ten kinds.
 * Every random choice comes from that one generator in a fixed order, so the same seed, iteration
 * and corpus give the same bytes. The first iterations return corpus entries untouched, and
 * loadCorpus reads entries in name order so that an entry index means the same on every run.
 */
#include "Mutator.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fuzz
{

uint64_t Generator::next()
{
    // One SplitMix64 step: the state advances by a fixed odd constant, and the result is mixed by
    // two xor-shift-multiply rounds and a last xor-shift.
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

size_t Generator::below (size_t bound)
{
    // The modulo keeps results below bound, and bound 0 gives 0, so a call on an empty string
    // still returns a usable index.
    return bound == 0 ? 0 : (size_t) (next() % bound);
}

namespace
{
constexpr size_t maximumSize = 256 * 1024;

// Byte sequences that JUCE's string code reads inconsistently or that no UTF-8 text may hold.
const char* const malformedUtf8[] = {
    "\x80", "\xbf", "\xc0\xaf", "\xc1\xbf", "\xc3", "\xc3\x28", "\xe2\x82", "\xe0\x80\xaf", "\xed\xa0\x80",
    "\xed\xbf\xbf", "\xf0\x9f\x98", "\xf0\x80\x80\xaf", "\xf4\x90\x80\x80", "\xf5\x80\x80\x80",
    "\xf8\x88\x80\x80\x80", "\xfc\x84\x80\x80\x80\x80", "\xfe", "\xff", "\xc3\x80\x80\x80", "\xf3/a",
};

// Numbers that overflow, wrap round or fall between what a reader expects.
const char* const hostileNumbers[] = {
    "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967295", "4294967296", "4294967297",
    "4294968296", "9223372036854775807", "99999999999999999999", "-1", "0", "1.5", "0.5", "-0.5", "1e308",
    "-1e308", "1e-320", "nan", "inf", "-inf", "0x7fffffff", "1,5", "",
};

// Fragments of XML that reach the reader's less travelled paths.
const char* const xmlTokens[] = {
    "<!DOCTYPE r [<!ENTITY e \"v\">]>", "<!DOCTYPE r SYSTEM \"/etc/hostname\">", "&e;", "&amp;", "&#0;", "&#x110000;",
    "&#xFFFFFFFF;", "&#99999999999;", "<![CDATA[x]]>", "<!-- c -->", "<?pi x?>", "<", ">", "/>", "</", "=\"", "\"",
    "'", "&", ";", "<logical/>", " _Partial_=\"1\"", " _preset_nome=\"x\"", "<presets active=\"1003\">",
    "<preset _No_=\"1000\" _Name_=\"x\"/>", "<undo><ui k=\"1\" i=\"-2147483648\"/></undo>", "<A _Active_=\"0\"/>",
    "<B _Active_=\"1\"/>", "<param legendLeft=\"2147483647\" legendBottom=\"2147483647\"/>", "\r\n", "\t", " ",
};

template <size_t n>
std::string pick (const char* const (&table)[n], Generator& g)
{
    return table[g.below (n)];
}

// The bounds [start, end) of a number in the data near a random place, or false.
bool findNumber (const std::string& data, Generator& g, size_t& start, size_t& end)
{
    if (data.empty())
        return false;
    const auto isDigit = [] (char c) { return c >= '0' && c <= '9'; };
    const auto from = g.below (data.size());
    for (size_t k = 0; k < data.size(); ++k)
    {
        // The scan starts at a random index and wraps round, so any number in the data can be
        // chosen, and each byte is checked at most once.
        const auto i = (from + k) % data.size();
        if (! isDigit (data[i]))
            continue;
        start = i;
        // Backwards, a sign and dots join the number; forwards, only digits and dots do. In
        // "x=-1.5" the digit at index 3 gives start 2 and end 6, so all of "-1.5" is replaced.
        while (start > 0 && (isDigit (data[start - 1]) || data[start - 1] == '.' || data[start - 1] == '-'))
            --start;
        end = i;
        while (end < data.size() && (isDigit (data[end]) || data[end] == '.'))
            ++end;
        return true;
    }
    return false;
}
} // namespace

Mutator::Mutator (std::vector<std::string> corpusIn, std::vector<std::string> extraTokens)
    : corpus (std::move (corpusIn)), tokens (std::move (extraTokens))
{
    // An empty corpus gets one empty entry, so corpus.size() is at least one wherever an entry is
    // drawn.
    if (corpus.empty())
        corpus.emplace_back();
}

std::string Mutator::inputFor (uint64_t seed, uint64_t iteration) const
{
    // Seed and iteration combine into one generator state, so each iteration can be rebuilt from
    // those two numbers alone.
    Generator g (seed * 0x2545f4914f6cdd1dull + iteration);
    auto data = corpus[g.below (corpus.size())];
    // A few iterations run an entry as it is, so that the corpus itself is always covered.
    if (iteration < corpus.size())
        return corpus[(size_t) iteration];
    for (auto n = 1 + g.below (6); n > 0; --n)
        mutate (data, g);
    if (data.size() > maximumSize)
        data.resize (maximumSize);
    return data;
}

void Mutator::mutate (std::string& data, Generator& g) const
{
    const auto at = [&] { return g.below (data.size() + 1); };
    switch (g.below (10))
    {
        case 0: // flip a bit
            if (! data.empty())
                data[g.below (data.size())] ^= (char) (1 << g.below (8));
            break;
        case 1: // set a byte
            if (! data.empty())
                data[g.below (data.size())] = (char) g.below (256);
            break;
        case 2: // insert a few bytes
        {
            std::string bytes;
            for (auto n = 1 + g.below (4); n > 0; --n)
                bytes += (char) g.below (256);
            data.insert (at(), bytes);
            break;
        }
        case 3: // delete a range
        {
            // On empty data start is 0 and erase removes nothing; a count past the end is clamped,
            // so at most 16 bytes go.
            const auto start = g.below (data.size());
            data.erase (start, 1 + g.below (16));
            break;
        }
        case 4: // duplicate a range somewhere else
        {
            if (data.empty())
                break;
            const auto start = g.below (data.size());
            // substr clamps at the end of the string, so the chunk has 1 to 64 bytes, fewer near
            // the end.
            const auto chunk = data.substr (start, 1 + g.below (64));
            data.insert (at(), chunk);
            break;
        }
        case 5: // splice in a chunk of another entry
        {
            const auto& other = corpus[g.below (corpus.size())];
            if (other.empty())
                break;
            const auto start = g.below (other.size());
            const auto chunk = other.substr (start, 1 + g.below (256));
            if (g.chance (50) && ! data.empty())
            {
                const auto where = g.below (data.size());
                // Half the time the chunk overwrites as many bytes as it holds from a random
                // place; replace clamps at the end, so data grows when that place is near it.
                data.replace (where, chunk.size(), chunk);
            }
            else
            {
                data.insert (at(), chunk);
            }
            break;
        }
        case 6: // an invalid UTF-8 sequence
            data.insert (at(), pick (malformedUtf8, g));
            break;
        case 7: // a hostile number in place of one that is there
        {
            size_t start = 0, end = 0;
            // The bounds found are replaced with a table entry; data with no digit gets an entry
            // inserted anywhere instead.
            if (findNumber (data, g, start, end))
                data.replace (start, end - start, pick (hostileNumbers, g));
            else
                data.insert (at(), pick (hostileNumbers, g));
            break;
        }
        case 8: // a chunk of XML
            data.insert (at(), pick (xmlTokens, g));
            break;
        // Only kind 9 reaches here, and it draws one of the target's own tokens; a target with
        // none gets a generic XML fragment.
        default: // a token of this input
            if (! tokens.empty())
                data.insert (at(), tokens[g.below (tokens.size())]);
            else
                data.insert (at(), pick (xmlTokens, g));
            break;
    }
}

std::vector<std::string> loadCorpus (const std::string& folder)
{
    std::vector<std::string> names;
    if (auto* dir = ::opendir (folder.c_str()))
    {
        while (auto* entry = ::readdir (dir))
            if (entry->d_name[0] != '.')
                names.emplace_back (entry->d_name);
        ::closedir (dir);
    }
    // readdir returns names in no defined order, and sorting fixes the entry indices that inputFor
    // and a replay depend on.
    std::sort (names.begin(), names.end());

    std::vector<std::string> entries;
    for (const auto& name : names)
    {
        std::ifstream in (folder + "/" + name, std::ios::binary);
        entries.emplace_back (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>());
    }
    return entries;
}

} // namespace fuzz
