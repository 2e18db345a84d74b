#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A deterministic fuzzer of our own (the compiler here has no libFuzzer): every iteration takes
// one corpus entry and stacks a few mutations on it, from a generator seeded by the run's seed
// and the iteration number, so that any iteration can be replayed on its own.
namespace fuzz
{

// SplitMix64: small, fast, and the same sequence on every platform and library.
class Generator
{
public:
    explicit Generator (uint64_t seed) : state (seed) {}

    uint64_t next();
    // Uniform enough in [0, bound); 0 for bound 0.
    size_t below (size_t bound);
    bool chance (int percent) { return (int) below (100) < percent; }

private:
    uint64_t state;
};

class Mutator
{
public:
    // extraTokens: texts worth inserting for this input (tags, attribute names).
    Mutator (std::vector<std::string> corpus, std::vector<std::string> extraTokens = {});

    // The input of one iteration: a corpus entry with one to six mutations.
    std::string inputFor (uint64_t seed, uint64_t iteration) const;

    const std::vector<std::string>& entries() const { return corpus; }

private:
    void mutate (std::string& data, Generator& g) const;

    std::vector<std::string> corpus;
    std::vector<std::string> tokens;
};

// Every regular file of a folder, in name order.
std::vector<std::string> loadCorpus (const std::string& folder);

} // namespace fuzz
