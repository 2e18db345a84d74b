#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace postframes
{

using Bin = std::array<double, 4>; // left re, left im, right re, right im

// A frame in the analyser's layout: frequencies, the 0.0 marker and the DC entry when given.
inline std::vector<double> makeFrame (const std::vector<double>& frequencies, const std::vector<Bin>& bins,
                                      std::optional<Bin> dcEntry = std::nullopt)
{
    const std::size_t extra = dcEntry ? 5 : 0;
    std::vector<double> frame (frequencies.size() + 4 * bins.size() + extra);
    std::size_t at = 0;
    for (double f : frequencies)
        frame[at++] = f;
    if (dcEntry)
        frame[at++] = 0.0;
    for (const auto& b : bins)
        for (double v : b)
            frame[at++] = v;
    if (dcEntry)
        for (double v : *dcEntry)
            frame[at++] = v;
    return frame;
}

// A live 48 kHz frame with 10 Hz bins (2401 bins) or others, every bin at `amplitude` in both
// channels.
inline std::vector<double> flatFrame (double amplitude, std::optional<Bin> dcEntry = Bin { 0.0, 0.0, 0.0, 0.0 },
                                      double binWidth = 10.0)
{
    std::vector<double> frequencies (static_cast<std::size_t> (24000.0 / binWidth) + 1);
    for (std::size_t k = 0; k < frequencies.size(); ++k)
        frequencies[k] = binWidth * static_cast<double> (k);
    return makeFrame (frequencies, std::vector<Bin> (frequencies.size(), Bin { amplitude, 0.0, amplitude, 0.0 }), dcEntry);
}

inline std::size_t bandNearest (const std::vector<double>& centres, double frequency)
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < centres.size(); ++i)
        if (std::abs (std::log (centres[i] / frequency)) < std::abs (std::log (centres[best] / frequency)))
            best = i;
    return best;
}

} // namespace postframes
