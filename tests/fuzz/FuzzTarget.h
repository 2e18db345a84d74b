#pragma once

#include <functional>
#include <string>
#include <vector>

// One fuzz target: FuzzMain.cpp runs it over the mutated corpus. Each target program defines
// makeTarget(). A target checks what must hold after each input and reports a breach with
// fail(); memory and undefined-behaviour faults end the run through the sanitizers (or a crash).
namespace fuzz
{
struct Target
{
    std::vector<std::string> tokens;                // worth inserting into this input
    std::function<void()> setUp, tearDown;          // once per run, optional
    std::function<void (const std::string&)> run;   // one input
};

Target makeTarget();

// Ends the run with the failing iteration, its input written beside the run for replay.
[[noreturn]] void fail (const std::string& what);
} // namespace fuzz
