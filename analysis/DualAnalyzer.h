#pragma once

#include "analysis/FasterFFTAnalyzer.h"

// A mono and a stereo analyser that always share one configuration; the flag says which one is
// fed and read. Both threads run from construction to destruction.
class DualAnalyzer
{
public:
    DualAnalyzer();

    // Both analysers, stereo first, always with the DC level on. False when either refused.
    bool configure (std::uint32_t overlap, std::int32_t windowKind, bool secondFft, double sampleRate, double resolution);

    // The same for the audio thread: both analysers' threads make it at their next look.
    void requestConfigure (std::uint32_t overlap, std::int32_t windowKind, bool secondFft, double sampleRate,
                           double resolution) noexcept;

    void reset();

    bool readSpectrum (std::vector<double>& out, std::int32_t& lastFrame);

    void setStereoInput (bool stereo) noexcept { stereoInput.store (stereo, std::memory_order_relaxed); }
    bool isStereoInput() const noexcept { return stereoInput.load (std::memory_order_relaxed); }

    FasterFFTAnalyzerProcessor<double>& getMonoAnalyzer() noexcept { return mono; }
    FasterFFTAnalyzerProcessor<S_Sample>& getStereoAnalyzer() noexcept { return stereo; }

    // Bin spacing in Hz of the active analyser.
    double getBinWidth() const noexcept { return isStereoInput() ? stereo.getBinWidth() : mono.getBinWidth(); }

private:
    std::atomic<bool> stereoInput { true };
    FasterFFTAnalyzerProcessor<double> mono;
    // Declared last: destroyed (and its thread stopped) before the mono analyser.
    FasterFFTAnalyzerProcessor<S_Sample> stereo;
};
