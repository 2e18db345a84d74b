/*
 * Turns raw FFT frames into a log-frequency band display with ballistics, smoothing and weighting,
 * and builds Bark-scale spreading kernels. setBandGrid must run first, because it sizes every
 * per-band vector and the filter sections. After that, setTiming supplies the filter coefficients.
 * pushFrame decodes one frame into per-bin powers, resamples them onto the bands, and either
 * accumulates them (infinite timing) or leaves them for tick. tick advances the per-band
 * first-order sections: in dB for peak detection, in power otherwise. renderCurve then reads
 * whichever state is active, smooths it in the power domain, and returns weighted dB.
 */
#include "analysis/SpectrumPostProcessor.h"

#include "analysis/WeightingCurves.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

// Shared floor of -210 dB. Both the power floor and the amplitude floor below map to this same
// level.
constexpr double levelFloorDb = -420.0 * 0.5;
constexpr double powerFloor = 1e-21;
const double amplitudeFloor = std::pow (10.0, -210.0 / 20.0);
// This is 20/ln 10, so 0.5·dbPerNeper·ln p equals 10·log10 p, and dbPerNeper·ln a equals 20·log10
// a.
constexpr double dbPerNeper = 8.685889638065035;
constexpr double pi = 3.141592653589793;

// Smoothing widths in natural-log frequency, by smoothing kind 0..4.
constexpr double smoothingWidths[5] = { 0.0, 0.6931471805599453, 0.23104906018664845, 0.11552453009332425,
                                        0.05776226504666215 };

// Indexed by the timing value 0..3. Timing 4 means infinite and uses neither table.
constexpr double peakTimeConstants[4] = { 0.05, 0.15, 0.316, 0.5 };
constexpr double rmsTimeConstants[4] = { 0.05, 0.115, 0.866, 1.581 };

constexpr double attackCutoff = 0.732936;

// Example: p = 1e-3 gives 0.5·8.6859·(-6.9078), which is -30 dB. Anything under 1e-21 returns the
// floor, so log never sees zero.
inline double powerToDb (double p) noexcept
{
    return p < powerFloor ? levelFloorDb : 0.5 * dbPerNeper * std::log (p);
}

inline double amplitudeToDb (double a) noexcept
{
    return a < amplitudeFloor ? levelFloorDb : dbPerNeper * std::log (a);
}

inline double dbToPower (double db) noexcept
{
    return std::pow (10.0, db / 10.0);
}

// Running mean over a ring: the period swap keeps rounding drift from building up.
void pushRunning (std::vector<double>& ring, std::uint32_t& position, double& periodSum, double& remainder,
                  std::uint32_t& counter, double value) noexcept
{
    const auto length = static_cast<std::uint32_t> (ring.size());
    if (length == 0)
        return;
    // Guards against a position left past the end after the ring was resized smaller.
    if (position >= length)
        position = 0;
    periodSum += value;
    remainder -= ring[position];
    ring[position] = value;
    if (++position >= length)
        position = 0;
    if (++counter >= length)
    {
        counter = 0;
        remainder = periodSum;
        periodSum = 0.0;
    }
}

// Linear interpolation between points a and b, evaluated at f. A zero or NaN span returns v[a]
// instead of dividing.
inline double interpolate (const double* x, const double* v, std::size_t a, std::size_t b, double f) noexcept
{
    const double span = x[b] - x[a];
    if (! (span != 0.0))
        return v[a];
    return v[a] + (f - x[a]) / span * (v[b] - v[a]);
}

const std::vector<double>& recordVector (const PlotDataRecord& record, int index)
{
    return record.vectors[static_cast<std::size_t> (index)];
}

} // namespace

SpectrumPostProcessor::SpectrumPostProcessor()
    : frameIntervalRing (10, 1.0)
{
    // The attack filter runs in dB, so it starts at the floor rather than at 0 dB.
    attackSection.setSteadyState (levelFloorDb);
}

//==============================================================================
// Weighting

void SpectrumPostProcessor::setWeighting (std::int32_t kind, double slopeDbPerOctave)
{
    // Unchanged settings return early, which skips rebuilding the curve.
    if (kind == weightingKind && slopeDbPerOctave == slope && referenceFrequency == 1000.0)
        return;

    weightingKind = kind;
    slope = slopeDbPerOctave;
    referenceFrequency = 1000.0;

    // Only the slope kind can be "off"; every other kind comes from a named curve.
    if (kind != hvn::weightingSlope)
    {
        weightingOn = true;
        updateWeightingCurve();
    }
    else
    {
        weightingOn = slope != 0.0;
        if (weightingOn)
            updateWeightingCurve();
    }
}

// Holds one gain in dB per band centre. Callers must rebuild it whenever the band grid changes.
void SpectrumPostProcessor::updateWeightingCurve()
{
    weightingCurve.resize (bandCentres.size());
    for (std::size_t i = 0; i < bandCentres.size(); ++i)
        weightingCurve[i] = hvn::weightingDb (weightingKind, slope, referenceFrequency, bandCentres[i]);
}

//==============================================================================
// Band grid

void SpectrumPostProcessor::setBandGrid (double binWidth, double sampleRate)
{
    // A bin width that is not a positive number means "no answer yet": a pure log grid.
    const double delta = (std::isfinite (binWidth) && binWidth > 0.0) ? binWidth : 0.0;
    // A zero here marks a pure log grid for the rest of the function.
    gridBinWidth = delta;

    bandCentres.clear();
    bandCentres.reserve (1024);

    // Covers up to 1.3 times Nyquist, capped at 198 kHz. Example: 48 kHz gives 31200 Hz.
    const double top = std::min (198000.0, std::floor (sampleRate * 0.5 * 1.3));
    // Below 4 Hz there is no range to cover (a sample rate of 0 before playback): no bands.
    if (std::isfinite (top) && top > 4.0)
    {
        const double ln4 = std::log (4.0);
        const double range = std::log (top) - ln4;
        // Log step for 1024 bands between 4 Hz and top. Example: top 31200 gives range ln 7800 ≈
        // 8.962 and step ≈ 0.00875.
        const double step = range / 1024.0;

        if (delta != 0.0)
        {
            // Finds the smallest k with k·delta ≥ 4 Hz. The two loops correct any rounding left by
            // ceil.
            double k = std::max (1.0, std::ceil (4.0 / delta));
            while (k * delta < 4.0)
                k += 1.0;
            while (k > 1.0 && (k - 1.0) * delta >= 4.0)
                k -= 1.0;
            for (;; k += 1.0)
            {
                // Linear bin centres are used only while their spacing, ln(1 + 1/k), is coarser
                // than the log step. Example: delta 46.875 and step 0.00875 stop at k = 114, so
                // bands run from 46.875 Hz to about 5.3 kHz.
                if ((k + 1.0) * delta > top || std::log (1.0 + 1.0 / k) <= step)
                    break;
                bandCentres.push_back (k * delta);
            }
        }

        double first = 0.0;
        if (! bandCentres.empty())
            first = std::ceil ((std::log (bandCentres.back()) - ln4) / step);
        for (int j = static_cast<int> (first); j <= 1023; ++j)
            bandCentres.push_back (std::exp (j * range / 1023.0 + ln4));
    }

    const std::size_t n = bandCentres.size();
    bandEdges.resize (n);
    bandLogWidths.resize (n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const double u = bandCentres[i];
        double lower, upper;
        if (n == 1)
        {
            // A single band has no neighbours, so it gets one octave on each side.
            lower = u * 0.5;
            upper = u * 2.0;
        }
        else
        {
            // The outer ends mirror the ratio to the nearest neighbour. Example: centres 10 and 20
            // give a lower neighbour of 5.
            lower = i > 0 ? bandCentres[i - 1] : bandCentres[0] * bandCentres[0] / bandCentres[1];
            upper = i + 1 < n ? bandCentres[i + 1] : bandCentres[n - 1] * bandCentres[n - 1] / bandCentres[n - 2];
        }
        // Edges sit at the geometric midpoints between neighbouring centres. bandLogWidths[i] is
        // ln(hi/lo) of these edges.
        bandEdges[i] = { std::sqrt (lower * u), std::sqrt (u * upper) };
        bandLogWidths[i] = 0.5 * std::log (upper / lower);
    }

    // resize keeps the existing entries, so powers and sums for surviving indices carry over until
    // reset.
    bandPowers.resize (n, 0.0);
    bandLevels.assign (n, levelFloorDb);
    powerSections.resize (n);
    levelSections.resize (n);
    // New sections take the current timing coefficients from timingTemplate, which setTiming keeps
    // up to date.
    for (auto& s : powerSections)
        s.copyCoefficients (timingTemplate);
    for (auto& s : levelSections)
    {
        s.copyCoefficients (timingTemplate);
        s.setSteadyState (levelFloorDb);
    }
    peakHold.resize (n, 0.0);
    powerSums.resize (n, 0.0);
    weightingCurve.resize (n, 0.0);

    updateWeightingCurve();

    auditoryWidthsStale = true;
    if (smoothingKind == 5)
        computeAuditoryWidths();

    if (referenceDataShown)
        resampleReference();

    // At least one entry: a bin width under 0.25 Hz would otherwise leave an empty ring and an
    // infinite reciprocal.
    const auto ringLength = static_cast<std::size_t> (std::max (1.0, std::floor (2.0 * delta + 0.5)));
    if (dcRing.size() != ringLength)
    {
        // dcReciprocal turns the ring sum into the mean DC value used by tick.
        dcRing.resize (ringLength, 0.0);
        dcReciprocal = 1.0 / static_cast<double> (ringLength);
        if (dcRingPosition >= ringLength)
            dcRingPosition = 0;
    }

    reset();
    reset();
}

// Stores a log-frequency width per band from an ERB-style bandwidth, 24.7 + 0.108·f Hz, with f
// clamped to 100 Hz..10 kHz. Example: at 1 kHz, ln(1 + 132.7/1000) ≈ 0.125.
void SpectrumPostProcessor::computeAuditoryWidths()
{
    auditoryWidths.resize (bandCentres.size());
    for (std::size_t i = 0; i < bandCentres.size(); ++i)
    {
        const double g = std::clamp (bandCentres[i], 100.0, 10000.0);
        auditoryWidths[i] = std::log (1.0 + (24.7 + 0.108 * g) / g);
    }
    auditoryWidthsStale = false;
}

// Auditory widths are computed lazily here. If they are stale, smoothBands computes them again
// anyway.
void SpectrumPostProcessor::setSmoothing (std::int32_t kind)
{
    smoothingKind = kind;
    if (kind == 5 && auditoryWidthsStale)
        computeAuditoryWidths();
}

void SpectrumPostProcessor::setDecode (std::int32_t newDecode)
{
    decode = newDecode;
    if (referenceDataShown)
        resampleReference();
}

void SpectrumPostProcessor::loadReferenceData (const PlotDataRecord& record)
{
    // Keeps the record so that a later grid or decode change can resample it again.
    referenceData.assign (record);
    referenceDataShown = true;
    resampleReference();
}

// Puts the reference record into the same state infinite timing uses: the mean as powerSums with
// count 1, and the peak as peakHold. renderCurve reads both the same way.
void SpectrumPostProcessor::resampleReference()
{
    // Records come from files and host state: any decode picks one of the five vectors.
    const int d = std::clamp (static_cast<int> (decode), 0, 4);
    const auto& frequencies = recordVector (referenceData, PlotDataRecord::frequencyVector);

    // A record too short to resample shows silence rather than the last live powers.
    std::fill (bandPowers.begin(), bandPowers.end(), 0.0);
    resampleToBands (frequencies, recordVector (referenceData, PlotDataRecord::meanVector (d)), true);
    powerSums = bandPowers;
    sumCount = 1;

    std::fill (bandPowers.begin(), bandPowers.end(), 0.0);
    resampleToBands (frequencies, recordVector (referenceData, PlotDataRecord::peakVector (d)), false);
    peakHold = bandPowers;
}

//==============================================================================
// Frame intake

void SpectrumPostProcessor::pushFrame (const std::vector<double>& frame)
{
    pushFrame (frame.data(), frame.size());
}

void SpectrumPostProcessor::pushFrame (const double* x, std::size_t size)
{
    if (size == 0 || x == nullptr)
        return;

    // Frame layout: n bin frequencies, then four values per bin, as two re/im pairs. Total size is
    // 5n.
    const std::size_t n = size / 5;
    const double* bins = x + n;
    std::size_t binCount = n;
    const double* dcSource = nullptr;
    // A zero last frequency marks the last bin as DC, which is then left out of the bands. A zero
    // first frequency marks the first bin as DC but keeps it in. The size check ensures n is at
    // least 1.
    if (size >= 5 && x[n - 1] == 0.0)
    {
        binCount = n - 1;
        dcSource = bins + 4 * binCount;
    }
    else if (n >= 1 && x[0] == 0.0)
    {
        dcSource = bins;
    }

    binPowers.resize (binCount);
    double dcValue = 0.0;
    // Decode 0 combines the powers of both pairs (their maximum when peak detecting, else their
    // mean). Decodes 1 and 2 use one pair. Decodes 3 and 4 use the power of the half sum and the
    // half difference. DC takes the real parts only.
    switch (decode)
    {
        case 0:
            for (std::size_t k = 0; k < binCount; ++k)
            {
                const double* b = bins + 4 * k;
                const double l = b[0] * b[0] + b[1] * b[1];
                const double r = b[2] * b[2] + b[3] * b[3];
                binPowers[k] = peakDetection ? std::max (l, r) : 0.5 * (l + r);
            }
            if (dcSource != nullptr)
                dcValue = 0.5 * (dcSource[0] + dcSource[2]);
            break;
        case 1:
            for (std::size_t k = 0; k < binCount; ++k)
            {
                const double* b = bins + 4 * k;
                binPowers[k] = b[0] * b[0] + b[1] * b[1];
            }
            if (dcSource != nullptr)
                dcValue = dcSource[0];
            break;
        case 2:
            for (std::size_t k = 0; k < binCount; ++k)
            {
                const double* b = bins + 4 * k;
                binPowers[k] = b[2] * b[2] + b[3] * b[3];
            }
            if (dcSource != nullptr)
                dcValue = dcSource[2];
            break;
        case 3:
            for (std::size_t k = 0; k < binCount; ++k)
            {
                const double* b = bins + 4 * k;
                const double re = 0.5 * (b[0] + b[2]);
                const double im = 0.5 * (b[1] + b[3]);
                binPowers[k] = re * re + im * im;
            }
            if (dcSource != nullptr)
                dcValue = 0.5 * (dcSource[0] + dcSource[2]);
            break;
        case 4:
            for (std::size_t k = 0; k < binCount; ++k)
            {
                const double* b = bins + 4 * k;
                const double re = 0.5 * (b[0] - b[2]);
                const double im = 0.5 * (b[1] - b[3]);
                binPowers[k] = re * re + im * im;
            }
            if (dcSource != nullptr)
                dcValue = 0.5 * (dcSource[0] - dcSource[2]);
            break;
        // Any other decode leaves binPowers at its previous contents.
        default:
            break;
    }

    // The first n values serve as frequencies, so an excluded last DC bin is simply not reached.
    // Peak detection resamples by maximum, otherwise by band mean.
    resampleToBands (x, binPowers.data(), binCount, ! peakDetection);

    const std::size_t bands = bandPowers.size();
    // Infinite timing bypasses the sections. It keeps a running maximum or a sum plus count, and
    // renderCurve divides the sum by the count.
    if (infiniteTiming)
    {
        if (peakDetection)
        {
            const std::size_t count = std::min (bands, peakHold.size());
            for (std::size_t i = 0; i < count; ++i)
                peakHold[i] = std::max (peakHold[i], bandPowers[i]);
        }
        else
        {
            const std::size_t count = std::min (bands, powerSums.size());
            for (std::size_t i = 0; i < count; ++i)
                powerSums[i] += bandPowers[i];
            ++sumCount;
        }
    }
    else if (peakDetection)
    {
        // Peak detection filters in dB, so tick reads these levels rather than bandPowers.
        bandLevels.resize (bands);
        for (std::size_t i = 0; i < bands; ++i)
            bandLevels[i] = powerToDb (bandPowers[i]);
    }

    if (dcSource != nullptr)
    {
        if (! infiniteTiming)
            pushRunning (dcRing, dcRingPosition, dcPeriodSum, dcRemainder, dcPeriodCounter, dcValue);
        dcTotal += dcValue;
        ++dcFrameCount;
    }

    // A live frame replaces any displayed reference record.
    referenceDataShown = false;
    updateFrameInterval();
}

void SpectrumPostProcessor::updateFrameInterval()
{
    // The interval since the last frame, in ticks and capped at 100, feeds a ten-entry running
    // mean.
    if (tickCount > tickCountAtLastFrame)
    {
        const double interval = static_cast<double> (std::min<std::int64_t> (100, tickCount - tickCountAtLastFrame));
        pushRunning (frameIntervalRing, frameIntervalPosition, frameIntervalPeriodSum, frameIntervalRemainder,
                     frameIntervalPeriodCounter, interval);
    }
    // The 0.1 turns the ten-entry sum into a mean.
    const double meanInterval = (frameIntervalPeriodSum + frameIntervalRemainder) * 0.1;
    // Lowers the attack cutoff as frames get sparser, so a rise is spread over the gap. Example: a
    // frame every 4 ticks gives attackCutoff/4.
    const double cutoff = meanInterval < 1.0 ? attackCutoff : attackCutoff / std::min (100.0, meanInterval);
    attackSection.designOnePole (cutoff);
    tickCountAtLastFrame = tickCount;
}

//==============================================================================
// Resampling onto the bands

void SpectrumPostProcessor::resampleToBands (const std::vector<double>& binFrequencies,
                                             const std::vector<double>& binValues, bool mean)
{
    resampleToBands (binFrequencies.data(), binValues.data(), std::min (binFrequencies.size(), binValues.size()), mean);
}

void SpectrumPostProcessor::resampleToBands (SpectrumPostProcessor& target, const PlotDataRecord& record,
                                             const std::vector<double>& values, bool mean)
{
    target.resampleToBands (recordVector (record, PlotDataRecord::frequencyVector), values, mean);
}

void SpectrumPostProcessor::resampleToBands (const double* x, const double* v, std::size_t m, bool mean)
{
    const std::size_t n = bandCentres.size();
    bandPowers.resize (n, 0.0);
    if (m <= 1 || x == nullptr || v == nullptr)
        return;

    double* out = bandPowers.data();
    // A grid that matches at both ends is treated as identical, so the bins are copied directly.
    // Bands past m are zeroed.
    if (n >= m && x[0] == bandCentres[0] && x[m - 1] == bandCentres[m - 1])
    {
        std::copy (v, v + m, out);
        std::fill (out + m, out + n, 0.0);
        return;
    }

    // Bands and bins both ascend, so the search resumes from the previous band's last bin.
    std::size_t running = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const double lo = bandEdges[i].first;
        const double hi = bandEdges[i].second;
        // A band entirely below the first bin gets zero. The negated test also sends NaN edges
        // here.
        if (! (hi > x[running]))
        {
            out[i] = 0.0;
            continue;
        }

        std::size_t j = running;
        // j ends at the last bin below the lower edge, or at running. k ends at the last bin at or
        // under the upper edge.
        while (j + 1 < m && x[j + 1] < lo)
            ++j;
        std::size_t k = j;
        while (k + 1 < m && x[k + 1] <= hi)
            ++k;
        running = k;

        // Bins inside the band. Bin j counts only where the data starts inside the band; there
        // is nothing below it to interpolate from, so that slice is left out like the top end.
        const std::size_t firstInside = x[j] > lo ? j : j + 1;
        const bool hasBelow = firstInside == j + 1;

        if (firstInside > k)
        {
            // No bin falls inside the band. Past the last bin it is zero. Otherwise it
            // interpolates between j and j + 1, averaging the two edges for a mean or taking the
            // centre for a peak.
            if (k + 1 >= m)
                out[i] = 0.0;
            else if (mean)
                out[i] = 0.5 * (interpolate (x, v, j, j + 1, lo) + interpolate (x, v, j, j + 1, hi));
            else
                out[i] = interpolate (x, v, j, j + 1, bandCentres[i]);
            continue;
        }

        if (mean)
        {
            // Trapezoid integral from lo to hi divided by the width gives the band mean. The slice
            // above bin k counts only if a bin exists beyond it.
            double area = 0.0;
            if (hasBelow)
                area += 0.5 * (interpolate (x, v, j, j + 1, lo) + v[j + 1]) * (x[j + 1] - lo);
            for (std::size_t t = firstInside; t < k; ++t)
                area += 0.5 * (v[t] + v[t + 1]) * (x[t + 1] - x[t]);
            if (k + 1 < m)
                area += 0.5 * (v[k] + interpolate (x, v, k, k + 1, hi)) * (hi - x[k]);
            out[i] = area / (hi - lo);
        }
        else
        {
            // Starts at zero, so negative values never appear in the peak output.
            double peak = 0.0;
            for (std::size_t t = firstInside; t <= k; ++t)
                peak = std::max (peak, v[t]);
            out[i] = peak;
        }
    }
}

//==============================================================================
// Smoothing across bands

void SpectrumPostProcessor::smoothBands (std::vector<double>& p)
{
    const int kind = smoothingKind;
    if (kind <= 0 || kind > 5)
        return;

    const std::size_t n = p.size();
    if (n == 0 || bandLogWidths.size() < n)
        return;
    const bool auditory = kind == 5;
    if (auditory && (auditoryWidthsStale || auditoryWidths.size() < n))
        computeAuditoryWidths();
    if (auditory && auditoryWidths.size() < n)
        return;

    const double* w = bandLogWidths.data();
    const double fixedWidth = auditory ? 0.0 : smoothingWidths[kind];
    const double* widths = auditory ? auditoryWidths.data() : nullptr;

    smoothScratch.resize (n);
    double* r = smoothScratch.data();

    // Forward: a width-weighted moving average over at most one smoothing width below each band.
    double sumW = 0.0, sumWP = 0.0;
    std::size_t c = 0;
    for (std::size_t j = 0; j < n; ++j)
    {
        const double limit = auditory ? widths[j] : fixedWidth;
        if (w[j] >= limit)
        {
            r[j] = p[j];
            continue;
        }
        sumW += w[j];
        sumWP += w[j] * p[j];
        ++c;
        // Drops the oldest bands until the window's total width fits the limit.
        while (sumW > limit && c > 0)
        {
            const std::size_t oldest = j - c + 1;
            sumW -= w[oldest];
            sumWP -= w[oldest] * p[oldest];
            --c;
            // Cancellation can leave a tiny negative sum. It is cut to zero so the output never
            // turns negative.
            if (! (sumWP > 1e-19))
                sumWP = 0.0;
        }
        // Rounding can empty the window; the band then keeps its own value.
        if (c == 0)
        {
            sumW = sumWP = 0.0;
            r[j] = p[j];
        }
        else
        {
            r[j] = sumWP / sumW;
        }
    }

    // Backward: the mirror image, so a single peak stays centred.
    sumW = sumWP = 0.0;
    c = 0;
    // Reads the forward result r and writes the final values back into p.
    for (std::size_t j = n; j-- > 0;)
    {
        const double limit = auditory ? widths[j] : fixedWidth;
        if (w[j] >= limit)
        {
            p[j] = r[j];
            continue;
        }
        sumW += w[j];
        sumWP += w[j] * r[j];
        ++c;
        while (sumW > limit && c > 0)
        {
            const std::size_t farthest = j + c - 1;
            sumW -= w[farthest];
            sumWP -= w[farthest] * r[farthest];
            --c;
            if (! (sumWP > 1e-19))
                sumWP = 0.0;
        }
        if (c == 0)
        {
            sumW = sumWP = 0.0;
            p[j] = r[j];
        }
        else
        {
            p[j] = sumWP / sumW;
        }
    }
}

//==============================================================================
// Time ballistics

void SpectrumPostProcessor::setTiming (bool peak, std::int32_t timing, double refreshRate)
{
    const bool infinite = timing == 4;

    // While a reference is shown, the section states are left alone. A live frame then resumes
    // from where they were.
    if (! referenceDataShown)
    {
        // Leaving infinite timing restarts the filters from silence.
        if (! infinite && infiniteTiming)
        {
            for (auto& s : powerSections)
                s.x1 = s.y1 = 0.0;
            for (auto& s : levelSections)
                s.setSteadyState (levelFloorDb);
        }

        const std::size_t count = std::min (powerSections.size(), levelSections.size());
        // Switching between the power and dB domains converts the current filter outputs, so the
        // curve continues without a jump.
        if (! peak && peakDetection)
        {
            for (std::size_t i = 0; i < count; ++i)
                powerSections[i].setSteadyState (dbToPower (levelSections[i].y1));
        }
        else if (peak && ! peakDetection)
        {
            for (std::size_t i = 0; i < count; ++i)
                levelSections[i].setSteadyState (powerToDb (powerSections[i].y1));
        }
    }

    peakDetection = peak;

    // Entering infinite timing seeds the hold and the sum from the current filter outputs, counted
    // as one frame.
    if (infinite && ! infiniteTiming && ! referenceDataShown)
    {
        for (std::size_t i = 0; i < std::min (peakHold.size(), levelSections.size()); ++i)
            peakHold[i] = dbToPower (levelSections[i].y1);
        for (std::size_t i = 0; i < std::min (powerSums.size(), powerSections.size()); ++i)
            powerSums[i] = powerSections[i].y1;
        sumCount = 1;
    }

    infiniteTiming = infinite;
    if (infinite)
        return;

    // Timings outside the table take its nearest entry.
    const int index = std::clamp (static_cast<int> (timing), 0, 3);
    const double tau = peak ? peakTimeConstants[index] : rmsTimeConstants[index];
    FirstOrderSection design;
    if (tau > 0.0)
    {
        // The cutoff is normalised to the tick rate. Example: τ = 0.5 s at 60 Hz gives 0.3183/60 ≈
        // 0.0053.
        design.designOnePole (1.0 / (2.0 * pi * tau) / refreshRate);
        passThrough = false;
    }
    else
    {
        passThrough = true;
    }
    timingTemplate.copyCoefficients (design);
    for (auto& s : powerSections)
        s.copyCoefficients (design);
    for (auto& s : levelSections)
        s.copyCoefficients (design);

    // The DC readout always uses a 0.5 s time constant.
    dcFilter.designOnePole (1.0 / (2.0 * pi * 0.5) / refreshRate);
}

void SpectrumPostProcessor::tick()
{
    // Ticks are still counted here, so the frame-interval estimate stays correct.
    if (infiniteTiming || referenceDataShown)
    {
        ++tickCount;
        return;
    }

    if (peakDetection)
    {
        const std::size_t count = std::min (levelSections.size(), bandLevels.size());
        FirstOrderSection* sections = levelSections.data();
        const double* levels = bandLevels.data();
        // With pass-through, the state is set to the input, so the update below holds the value.
        if (passThrough)
            for (std::size_t i = 0; i < count; ++i)
                sections[i].x1 = sections[i].y1 = levels[i];

        // Rising levels follow the frame-rate dependent attack, falling ones the timing constant.
        const double ab0 = attackSection.b0, ab1 = attackSection.b1, aa1 = attackSection.a1;
        for (std::size_t i = 0; i < count; ++i)
        {
            auto& s = sections[i];
            const double x = levels[i];
            const bool rising = x > s.y1;
            const double b0 = rising ? ab0 : s.b0;
            const double b1 = rising ? ab1 : s.b1;
            const double a1 = rising ? aa1 : s.a1;
            // Uses the sign convention in which a1 is added, as in the state update throughout
            // this file.
            const double y = b0 * x + b1 * s.x1 + a1 * s.y1;
            s.x1 = x;
            s.y1 = y;
        }
    }
    else
    {
        const std::size_t count = std::min (powerSections.size(), bandPowers.size());
        FirstOrderSection* sections = powerSections.data();
        const double* powers = bandPowers.data();
        if (passThrough)
            for (std::size_t i = 0; i < count; ++i)
                sections[i].x1 = sections[i].y1 = powers[i];
        for (std::size_t i = 0; i < count; ++i)
            sections[i].process (powers[i]);
    }

    // DC is filtered only once more than half the ring holds values. The mean of the ring is
    // turned into dB before filtering.
    if (dcFrameCount > dcRing.size() / 2)
    {
        const double m = std::abs ((dcPeriodSum + dcRemainder) * dcReciprocal);
        dcFilter.process (amplitudeToDb (m));
    }

    ++tickCount;
}

void SpectrumPostProcessor::renderCurve (std::vector<double>& out)
{
    const std::size_t n = bandCentres.size();
    out.resize (n);
    double* o = out.data();

    // Copies one value per band and fills any bands the source lacks with the given missing value.
    const auto copySource = [o, n] (const auto& source, auto&& get, double missing) {
        const std::size_t count = std::min (n, source.size());
        for (std::size_t i = 0; i < count; ++i)
            o[i] = get (source[i]);
        std::fill (o + count, o + n, missing);
    };

    bool inDb = false;
    if (! infiniteTiming && ! referenceDataShown)
    {
        if (peakDetection)
        {
            copySource (levelSections, [] (const FirstOrderSection& s) { return s.y1; }, levelFloorDb);
            inDb = true;
        }
        else
        {
            copySource (powerSections, [] (const FirstOrderSection& s) { return s.y1; }, 0.0);
        }
    }
    else if (peakDetection)
    {
        copySource (peakHold, [] (double v) { return v; }, 0.0);
    }
    else if (sumCount == 0)
    {
        std::fill (o, o + n, 0.0);
    }
    else
    {
        const auto count = static_cast<double> (sumCount);
        copySource (powerSums, [count] (double v) { return v / count; }, 0.0);
    }

    if (smoothingKind != 0)
    {
        // Smoothing works on power. Levels at the floor become zero power instead of 1e-21.
        if (inDb)
            for (std::size_t i = 0; i < n; ++i)
                o[i] = o[i] <= levelFloorDb ? 0.0 : dbToPower (o[i]);
        inDb = false;
        smoothBands (out);
    }

    if (! inDb)
        for (std::size_t i = 0; i < n; ++i)
            o[i] = powerToDb (o[i]);

    // Weighting is added only above the floor, so silent bands stay at exactly the floor.
    if (weightingOn)
    {
        const std::size_t count = std::min (n, weightingCurve.size());
        for (std::size_t i = 0; i < n; ++i)
        {
            if (o[i] <= levelFloorDb)
                o[i] = levelFloorDb;
            else if (i < count)
                o[i] += weightingCurve[i];
        }
    }
}

void SpectrumPostProcessor::reset()
{
    // A displayed reference keeps its powerSums and peakHold, so reset leaves everything
    // untouched.
    if (referenceDataShown)
        return;

    std::fill (peakHold.begin(), peakHold.end(), 0.0);
    std::fill (powerSums.begin(), powerSums.end(), 0.0);
    sumCount = 0;

    for (auto& s : powerSections)
        s.x1 = s.y1 = 0.0;
    for (auto& s : levelSections)
        s.setSteadyState (levelFloorDb);

    std::fill (dcRing.begin(), dcRing.end(), 0.0);
    dcRingPosition = 0;
    dcPeriodSum = 0.0;
    dcRemainder = 0.0;
    dcPeriodCounter = 0;
    dcTotal = 0.0;
    dcFrameCount = 0;
    dcFilter.setSteadyState (levelFloorDb);
}

double SpectrumPostProcessor::dcLevelDb() const
{
    if (referenceDataShown)
        return levelFloorDb;
    if (infiniteTiming)
    {
        // Infinite timing reports the mean of all DC values since reset, converted as an
        // amplitude.
        const double m = dcFrameCount == 0 ? 0.0 : std::abs (dcTotal / static_cast<double> (dcFrameCount));
        return amplitudeToDb (m);
    }
    return dcFilter.y1;
}

//==============================================================================
// Masking spread

BankKernel::~BankKernel()
{
    hvn::alignedFree (weights);
}

// Takes ownership of the weights buffer and leaves the source empty, so only one destructor frees
// it.
BankKernel::BankKernel (BankKernel&& other) noexcept
    : firstInputIndex (other.firstInputIndex),
      lastInputIndex (other.lastInputIndex),
      weights (other.weights),
      weightsCapacity (other.weightsCapacity),
      paddedLength (other.paddedLength),
      minimumOffset (other.minimumOffset)
{
    other.weights = nullptr;
    other.weightsCapacity = 0;
    other.paddedLength = 0;
}

BankKernel& BankKernel::operator= (BankKernel&& other) noexcept
{
    if (this != &other)
    {
        hvn::alignedFree (weights);
        firstInputIndex = other.firstInputIndex;
        lastInputIndex = other.lastInputIndex;
        weights = other.weights;
        weightsCapacity = other.weightsCapacity;
        paddedLength = other.paddedLength;
        minimumOffset = other.minimumOffset;
        other.weights = nullptr;
        other.weightsCapacity = 0;
        other.paddedLength = 0;
    }
    return *this;
}

// Reuses a buffer of exactly the same size and zeroes it. Otherwise it frees the buffer and
// allocates 64-byte-aligned storage. A count of 0 leaves weights null and still returns true. A
// failed allocation returns false with weights null.
bool BankKernel::allocateWeights (std::size_t count)
{
    if (weights != nullptr && weightsCapacity == count)
    {
        std::memset (weights, 0, count * sizeof (double));
        return true;
    }
    hvn::alignedFree (weights);
    weights = nullptr;
    weightsCapacity = 0;
    if (count == 0)
        return true;
    weights = static_cast<double*> (hvn::alignedAlloc (count * sizeof (double), 64));
    if (weights == nullptr)
        return false;
    weightsCapacity = count;
    return true;
}

void applyKernelBank (const KernelBank& bank, std::vector<double>& values)
{
    const std::size_t m = values.size();
    if (m != bank.points.size() || m == 0)
        return;

    auto& buffer = bank.scratch;
    // Eight trailing zeros let a kernel padded to a multiple of eight read past the last real
    // value.
    if (! buffer.resize (m + 8))
        return;
    std::copy (values.begin(), values.end(), buffer.data());
    std::fill (buffer.data() + m, buffer.data() + m + 8, 0.0);
    const double* in = buffer.data();

    const std::size_t count = std::min (m, bank.kernels.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto& kernel = bank.kernels[i];
        const auto first = static_cast<std::int64_t> (kernel.firstInputIndex);
        const auto padded = static_cast<std::int64_t> (kernel.paddedLength);
        // A kernel that is missing, empty or out of range gives zero for its point, instead of
        // reading outside the buffers.
        if (kernel.weights == nullptr || padded <= 0 || first < 0 || first + padded > static_cast<std::int64_t> (m + 8)
            || static_cast<std::uint64_t> (padded) > kernel.weightsCapacity)
        {
            values[i] = 0.0;
            continue;
        }

        // Eight independent sums in registers, so the loop runs on vector lanes.
        const double* __restrict x = in + first;
        const double* __restrict w = kernel.weights;
        double a0 = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0, a4 = 0.0, a5 = 0.0, a6 = 0.0, a7 = 0.0;
        for (std::int64_t t = 0; t < padded; t += 8)
        {
            a0 += x[t] * w[t];
            a1 += x[t + 1] * w[t + 1];
            a2 += x[t + 2] * w[t + 2];
            a3 += x[t + 3] * w[t + 3];
            a4 += x[t + 4] * w[t + 4];
            a5 += x[t + 5] * w[t + 5];
            a6 += x[t + 6] * w[t + 6];
            a7 += x[t + 7] * w[t + 7];
        }
        values[i] = ((a0 + a4) + (a1 + a5)) + ((a2 + a6) + (a3 + a7));
    }
}

namespace hvn
{

double barkValue (double f)
{
    const double r = f / 7500.0;
    return 13.0 * std::atan (0.00076 * f) + 3.5 * std::atan (r * r);
}

bool buildBarkKernelBank (KernelBank& bank, const std::vector<double>& centres)
{
    const std::size_t n = centres.size();
    // Returns false when the bank already matches these centres, so callers can skip rebuilding.
    if (bank.points == centres && bank.kernels.size() == n)
        return false;

    bank.points = centres;
    bank.kernels.resize (n);

    std::vector<double> z (n);
    for (std::size_t i = 0; i < n; ++i)
        z[i] = barkValue (centres[i]);

    for (std::size_t i = 0; i < n; ++i)
    {
        std::size_t first = i;
        // Each kernel spans inputs up to 3.678 Bark below and 3.354 Bark above its centre.
        while (first > 0 && z[i] - z[first - 1] <= 3.678)
            --first;
        std::size_t last = i;
        while (last + 1 < n && z[i] - z[last + 1] >= -3.354)
            ++last;

        const std::size_t length = last - first + 1;
        // Rounds up to a multiple of eight for the eight-lane sum. Example: length 13 gives 16.
        const std::size_t padded = (length + 7) & ~static_cast<std::size_t> (7);
        auto& kernel = bank.kernels[i];
        if (! kernel.allocateWeights (padded))
        {
            // A zero padded length makes applyKernelBank output zero for this point.
            kernel.paddedLength = 0;
            continue;
        }
        kernel.firstInputIndex = static_cast<std::int32_t> (first);
        kernel.lastInputIndex = static_cast<std::int32_t> (last);
        kernel.paddedLength = static_cast<std::int32_t> (padded);

        double sum = 0.0;
        for (std::size_t k = first; k <= last; ++k)
        {
            const double diff = z[i] - z[k];
            // A negative diff means the input lies above the centre. Its Bark distance is scaled
            // by 1.5, and distances below the centre by 3.
            const double d = diff < 0.0 ? diff * 1.5 : diff * 3.0;
            const double m = d + 0.474;
            // Spreading level in dB. Example: at d = 0, m = 0.474 gives 15.811 + 3.555 - 19.367 ≈
            // 0 dB, so the weight is about 1.
            double s = 15.811389 + 7.5 * m - 17.5 * std::sqrt (1.0 + m * m);
            double weight = 0.0;
            if (s >= -100.0)
            {
                const double y = d - 0.5;
                // Adds up to 8 times a negative term, only where (d - 0.5)² < 2(d - 0.5), that is,
                // for d between 0.5 and 2.5.
                s += 8.0 * std::min (0.0, y * y - 2.0 * y);
                weight = std::pow (10.0, s / 10.0);
            }
            kernel.weights[k - first] = weight;
            sum += weight;
        }
        // Normalises the weights to sum to one. An all-zero kernel is left at zero rather than
        // divided.
        if (sum != 0.0)
            for (std::size_t t = 0; t < length; ++t)
                kernel.weights[t] /= sum;
    }
    return true;
}

} // namespace hvn
