#include "analysis/WeightingSections.h"

#include <cmath>

void FirstOrderSection::designOnePole (double cutoff) noexcept
{
    if (cutoff < 0.5)
    {
        const double k = std::tan (3.141592653589793 * cutoff);
        const double invK = 1.0 / k;
        const double norm = 1.0 / (1.0 + invK);
        // Above a quarter of the step rate the bilinear pole turns negative: the output rings,
        // and a level that rises after a dip overshoots its input by up to the dip's depth.
        // There the pole is dropped and the first step kept: the output reaches the input on
        // the next step and never passes it.
        if (k > 1.0)
            setCoefficients (norm, 1.0 - norm, 0.0);
        else
            setCoefficients (norm, norm, (invK - 1.0) * norm);
    }
    else
    {
        setCoefficients (1.0, 0.0, 0.0);
    }
}

void appendIdentitySections (std::vector<FirstOrderSection>& sections, std::size_t count)
{
    sections.insert (sections.end(), count, FirstOrderSection {});
}

std::complex<double> analogSectionsResponse (const AnalogSection* sections, std::size_t count, double omega) noexcept
{
    std::complex<double> h (1.0, 0.0);
    const double w2 = omega * omega;
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto& s = sections[i];
        const std::complex<double> num (s[2] - s[0] * w2, s[1] * omega);
        const std::complex<double> den (s[5] - s[3] * w2, s[4] * omega);
        h = h * (num / den);
    }
    return h;
}

std::complex<double> analogSectionsResponse (const std::vector<AnalogSection>& sections, double omega) noexcept
{
    return analogSectionsResponse (sections.data(), sections.size(), omega);
}
