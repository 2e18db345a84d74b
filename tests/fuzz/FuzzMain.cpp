// Runs a fuzz target for a fixed number of iterations from a fixed seed:
//   fuzz_<target> --corpus DIR [--iterations N] [--seed S] [--iteration I]
// --iteration replays one iteration alone (a failure names it).

#include "FuzzTarget.h"
#include "Mutator.h"
#include "support/FreshHome.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace
{
// Shared with the signal handler, the sanitizer callback and fail(), so that every way a run can
// end names the iteration and can save its input.
uint64_t seed = 1;
long long current = -1;
// Points at the running iteration's input only while target.run holds it, and is null otherwise,
// so a failure outside run writes no file.
const std::string* currentInput = nullptr;
std::string programName;

void writeInput()
{
    if (currentInput == nullptr)
        return;
    const auto file = programName + "-failure.bin";
    std::ofstream (file, std::ios::binary).write (currentInput->data(), (std::streamsize) currentInput->size());
    std::fprintf (stderr, "fuzz: input written to %s\n", file.c_str());
}

void reportIteration()
{
    std::fprintf (stderr, "fuzz: failed at iteration %lld of seed %llu (replay with --seed %llu --iteration %lld)\n",
                  current, (unsigned long long) seed, (unsigned long long) seed, current);
}

// A crash in the plain build: only async-signal-safe calls here.
void onSignal (int signal)
{
    char text[96];
    const int n = std::snprintf (text, sizeof (text), "fuzz: signal %d at iteration %lld\n", signal, current);
    if (n > 0)
        (void) ::write (2, text, (size_t) n);
    // SA_RESETHAND restored the default action on entry, so raising the signal again ends the
    // process as the fault itself would have, after the message is out.
    std::raise (signal);
}
} // namespace

namespace fuzz
{
void fail (const std::string& what)
{
    std::fprintf (stderr, "fuzz: %s\n", what.c_str());
    reportIteration();
    writeInput();
    // _Exit skips destructors and atexit handlers, so the product is not torn down after the
    // failure has been reported.
    std::_Exit (1);
}
} // namespace fuzz

int main (int argc, char** argv)
{
    programName = juce::File (juce::String (argv[0])).getFileName().toStdString();
    std::string corpusFolder;
    long long iterations = 1000, only = -1;
    // Options come in name/value pairs; unknown names and a last option without a value are
    // ignored.
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string option (argv[i]);
        if (option == "--corpus")
            corpusFolder = argv[i + 1];
        else if (option == "--iterations")
            iterations = std::atoll (argv[i + 1]);
        else if (option == "--seed")
            seed = std::strtoull (argv[i + 1], nullptr, 10);
        else if (option == "--iteration")
            only = std::atoll (argv[i + 1]);
    }
    // A missing or empty folder yields no entries, and the run ends with status 2 before anything
    // is set up.
    const auto corpus = fuzz::loadCorpus (corpusFolder);
    if (corpus.empty())
    {
        std::fprintf (stderr, "fuzz: no corpus in '%s'\n", corpusFolder.c_str());
        return 2;
    }

    // The maker folder of a run is its own, like every test's.
    const std::string home = hvntest::useFreshHome ("/tmp/quillo-fuzz-XXXXXX");
    if (home.empty())
        return 2;
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };

    // On a stack of its own, so that a stack overflow is reported too.
    static char signalStack[64 * 1024];
    stack_t stack {};
    stack.ss_sp = signalStack;
    stack.ss_size = sizeof (signalStack);
    ::sigaltstack (&stack, nullptr);
    for (const int s : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT })
    {
        struct sigaction action {};
        action.sa_handler = onSignal;
        // SA_ONSTACK puts the handler on the alternate stack; SA_RESETHAND lets onSignal re-raise
        // into the default action.
        action.sa_flags = SA_ONSTACK | SA_RESETHAND;
        ::sigaction (s, &action, nullptr);
    }
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback ([] { reportIteration(); writeInput(); });
#endif

    {
        juce::ScopedJuceInitialiser_GUI juce;
        auto target = fuzz::makeTarget();
        const fuzz::Mutator mutator (corpus, target.tokens);
        if (target.setUp)
            target.setUp();

        const auto first = only >= 0 ? only : 0;
        const auto last = only >= 0 ? only + 1 : iterations;
        for (current = first; current < last; ++current)
        {
            const auto input = mutator.inputFor (seed, (uint64_t) current);
            currentInput = &input;
            target.run (input);
            currentInput = nullptr;
        }

        if (target.tearDown)
            target.tearDown();
    }
    std::printf ("fuzz: %lld inputs from %zu corpus entries, seed %llu\n", iterations, corpus.size(), (unsigned long long) seed);
    // The fresh home is removed only on a normal end; fail() and crashes exit earlier and leave it
    // in place.
    juce::File (juce::String (home)).deleteRecursively();
    return 0;
}
