#pragma once

// What the processor and editor benchmarks share: the host's block format, a looped music-like
// input, CPU clocks and the processor's set-up.

#include "product/processor/HvnZenthraAudioProcessor.h"
#include "product/processor/ZenthraParameters.h"

#include <juce_core/juce_core.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quillobench
{

constexpr double benchRate = 48000.0;
constexpr int benchBlock = 512;
constexpr int signalLength = 48000; // one second, looped

inline double cpuSeconds (clockid_t clock)
{
    timespec ts {};
    clock_gettime (clock, &ts);
    return (double) ts.tv_sec + 1e-9 * (double) ts.tv_nsec;
}

inline double threadCpu() { return cpuSeconds (CLOCK_THREAD_CPUTIME_ID); }
inline double processCpu() { return cpuSeconds (CLOCK_PROCESS_CPUTIME_ID); }
inline double wallSeconds() { return cpuSeconds (CLOCK_MONOTONIC); }

// Music-like test signal: three partials and some noise, different per channel.
inline std::vector<float> makeSignal (int channel)
{
    std::vector<float> s ((size_t) signalLength);
    juce::Random random (1234 + channel);
    for (int i = 0; i < signalLength; ++i)
    {
        const double t = i / benchRate;
        s[(size_t) i] = (float) (0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * (220.0 + 3.0 * channel) * t)
                                 + 0.1 * std::sin (2.0 * juce::MathConstants<double>::pi * 1870.0 * t)
                                 + 0.05 * std::sin (2.0 * juce::MathConstants<double>::pi * 9100.0 * t)
                                 + 0.02 * (random.nextFloat() - 0.5f));
    }
    return s;
}

// The value at quantile q (0..1) of v: the element with floor(q * size) elements below it.
inline double quantile (std::vector<double> v, double q)
{
    if (v.empty())
        return 0.0;
    const auto k = (size_t) std::min ((double) v.size() - 1.0, std::floor (q * (double) v.size()));
    std::nth_element (v.begin(), v.begin() + (std::ptrdiff_t) k, v.end());
    return v[k];
}

// What two back-to-back readings of the thread's CPU clock count as work: the clock is a system
// call (no vDSO form), about 1.3 us on this machine, all of it inside any interval it measures.
// The median of many pairs, measured in the run that uses it.
inline double threadClockCost()
{
    std::vector<double> pairs (2001);
    for (auto& d : pairs)
    {
        const double t0 = threadCpu();
        d = threadCpu() - t0;
    }
    return quantile (std::move (pairs), 0.5);
}

// Sets a parameter as the editor does and lets the processor take it up.
inline void setAndDispatch (HvnZenthraAudioProcessor& p, int index, double value)
{
    {
        const juce::ScopedLock sl (p.controller.lock);
        p.controller.paramManager->getParameter (index).setValue (true, value);
    }
    const juce::ScopedLock sl (p.getCallbackLock());
    p.dispatchParameterChanges();
}

// All four plots visible, all on the input: the display load of the benchmarks.
inline void showAllPlotsOnInput (HvnZenthraAudioProcessor& p)
{
    for (int n = 0; n < 4; ++n)
    {
        setAndDispatch (p, hvn::zenthra::plotParamIndex (n, plotParamVisible), 1.0);
        setAndDispatch (p, hvn::zenthra::plotParamIndex (n, plotParamSource), hvn::zenthra::sourceInput);
    }
}

} // namespace quillobench
