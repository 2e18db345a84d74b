/*
 * Keeps the mono and stereo analysers configured and reset in step, and sends spectrum reads to
 * whichever one the stereo flag selects.
 */
#include "analysis/DualAnalyzer.h"

DualAnalyzer::DualAnalyzer()
    : mono (true), stereo (true)
{
}

bool DualAnalyzer::configure (std::uint32_t overlap, std::int32_t windowKind, bool secondFft, double sampleRate,
                              double resolution)
{
    // Each result is held in its own constant, so the mono analyser is configured even when the
    // stereo one refuses.
    const bool stereoOk = stereo.configure (overlap, windowKind, secondFft, true, sampleRate, resolution);
    const bool monoOk = mono.configure (overlap, windowKind, secondFft, true, sampleRate, resolution);
    return stereoOk && monoOk;
}

void DualAnalyzer::reset()
{
    stereo.reset();
    mono.reset();
}

bool DualAnalyzer::readSpectrum (std::vector<double>& out, std::int32_t& lastFrame)
{
    // lastFrame is compared with the chosen analyser's own frame counter.
    return isStereoInput() ? stereo.readSpectrum (out, lastFrame) : mono.readSpectrum (out, lastFrame);
}

void DualAnalyzer::requestConfigure (std::uint32_t overlap, std::int32_t windowKind, bool secondFft, double sampleRate,
                                     double resolution) noexcept
{
    stereo.requestConfigure (overlap, windowKind, secondFft, true, sampleRate, resolution);
    mono.requestConfigure (overlap, windowKind, secondFft, true, sampleRate, resolution);
}
