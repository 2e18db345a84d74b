/*
 * Implements the delay ring and the tone filter. design() builds a bilinear peaking biquad. For
 * centres above 5% of the rate, it then measures, at the 129 FFT bin frequencies, how far the
 * biquad's magnitude falls from the analog prototype. minimumPhaseSpectrum and the filter's FFT
 * plan turn that ratio into a minimum-phase FIR, whose tail is trimmed before setKernel installs
 * it. Processing runs the biquad and then the FIR over a mirrored, time-reversed history, so each
 * output reads contiguous entries. The design scratch is split so that design uses blocks 0 to 2
 * and minimumPhaseSpectrum blocks 3 and 4.
 */
#include "analysis/ToneFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr double pi = 3.141592653589793;
constexpr double magnitudeFloor = 6.309573444801929e-08; // 10^(-144/20)
constexpr double tailThreshold = 1.0e-5;                 // 10^(-100/20)

// Rounds up to a multiple of 8, e.g. 13: 20 & ~7 = 16; exact multiples stay as they are.
constexpr int roundUpTo8 (int n) noexcept { return (n + 7) & ~7; }

// Indexes the fftSize-double blocks of designScratch; because the two users own separate blocks,
// minimumPhaseSpectrum can read block 0 and write block 1 without clobbering its own inputs.
enum DesignBlock
{
    correctionBlock = 0,
    spectrumBlock = 1,
    impulseBlock = 2,
    minPhaseBlockA = 3,
    minPhaseBlockB = 4,
    designBlockCount = 5
};
} // namespace

//==============================================================================
template <typename T>
void SampleRing<T>::resize (int n)
{
    n = std::max (n, 0);
    if (n == length)
        return;

    hvn::AlignedBuffer<T, 16> fresh;
    if (n > 0 && ! fresh.resize (static_cast<std::size_t> (roundUpTo8 (n))))
        return; // out of memory: keep the old delay rather than lose the ring

    // Copies the newest min(n, length) samples. Walking back from position (the oldest entry, next
    // to be overwritten) yields the newest first, and these fill the fresh ring from its end, so
    // it reads oldest first from position 0. E.g. length 4, position 1, n 2: buffer[0] lands at
    // fresh[1] and buffer[3] at fresh[0].
    const int keep = std::min (n, static_cast<int> (length));
    int source = position;
    for (int i = 1; i <= keep; ++i)
    {
        source = (source == 0 ? length : source) - 1;
        fresh[static_cast<std::size_t> (n - i)] = buffer[static_cast<std::size_t> (source)];
    }

    buffer = std::move (fresh);
    length = n;
    position = 0;
}

// The template bodies live in this file, so only these two sample types link.
template class SampleRing<double>;
template class SampleRing<S_Sample>;

//==============================================================================
template <typename T>
ToneFilter<T>::ToneFilter()
{
    // The plan may come back null; design then leaves the FIR stage off.
    fftSetup = createFftSetup (fftSizeConst);
    fftSetupSize = fftSizeConst;
    work.resize (fftSizeConst);
    designScratch.resize (static_cast<std::size_t> (designBlockCount * fftSizeConst));
    gridZ.resize (gridCount);
    gridOmega.resize (gridCount);
    // Room for the longest kernel from the start: a new design never allocates, so the audio
    // thread may make one.
    kernel.resize (static_cast<std::size_t> (roundUpTo8 (fftSizeConst)));
    // History space is headroom entries below the mirrored 2*Lh region plus 8 for the padded taps;
    // setKernel refuses any Lh that would not fit.
    historyBlock.resize (static_cast<std::size_t> (roundUpTo8 (headroom + 2 * fftSizeConst + 8)));
    // The headroom below history takes the writes at pos - 1 - i that processChunk makes while pos
    // is smaller than the block.
    history = historyBlock.data() + headroom;
}

template <typename T>
ToneFilter<T>::~ToneFilter()
{
    destroyFftSetup (fftSetup);
}

template <typename T>
void ToneFilter<T>::setFrequencyGrid (const double* frequencies, int count, double sampleRate)
{
    gridZ.resize (static_cast<std::size_t> (count));
    gridOmega.resize (static_cast<std::size_t> (count));
    for (int k = 0; k < count; ++k)
    {
        // z is e^(-j*w) with the digital angle clamped at pi; gridOmega keeps the unclamped analog
        // frequency.
        const double digital = twoPi * std::min (0.5, frequencies[k] / sampleRate);
        gridZ[static_cast<std::size_t> (k)] = { std::cos (-digital), std::sin (-digital) };
        gridOmega[static_cast<std::size_t> (k)] = twoPi * frequencies[k];
    }
}

template <typename T>
void ToneFilter<T>::design (double frequency, double q, double sampleRate)
{
    if (frequency == lastFrequency && q == lastQ && sampleRate == lastSampleRate)
        return;

    if (sampleRate != lastSampleRate)
    {
        lastSampleRate = sampleRate;
        // The grid is the FFT bin frequencies k*fs/256 for k = 0..128, rebuilt only when the
        // sample rate changes.
        double frequencies[gridCount];
        for (int k = 0; k < gridCount; ++k)
            frequencies[k] = (static_cast<double> (k) / fftSizeConst) * sampleRate;
        setFrequencyGrid (frequencies, gridCount, sampleRate);
    }

    lastFrequency = frequency;
    lastQ = q;

    const double w0 = twoPi * frequency;
    // The two triples differ only in the middle coefficient, 2/(q*w0) against 1/(q*w0).
    prototype = { 1.0 / (w0 * w0), 2.0 / (q * w0), 1.0, 1.0 / (w0 * w0), 1.0 / (q * w0), 1.0 };

    const double m = frequency / sampleRate;
    if (m < 0.3)
    {
        const double v = std::cos (pi * m);
        // The Q correction depends on the bilinear warp: as m goes to 0, v goes to 1 and the
        // factor (2*1.5*1)/3 is 1, so low centres keep the given Q.
        const double qCorrected = q * (v + 1.0) * 1.5 * v / (2.0 * v + 1.0);
        const double w = 1.0 / qCorrected;
        const double c = 2.0 * w;
        double e = 0.0, d = 0.0;
        if (twoPi * m < pi)
        {
            e = 1.0 / std::tan (pi * m);
            d = e * e;
        }
        // The coefficients are normalised by f, with a1 and a2 negated as Biquad expects. At DC,
        // b0 + b1 + b2 and 1 - a1 - a2 both equal 4/f, so the gain there is 1.
        const double f = d + w * e + 1.0;
        biquad.setCoefficients ((d + c * e + 1.0) / f,
                                2.0 * (1.0 - d) / f,
                                (d - c * e + 1.0) / f,
                                -2.0 * (1.0 - d) / f,
                                -(d - w * e + 1.0) / f);
        biquadActive = true;
    }
    else
    {
        // From 0.3 of the rate upward there is no biquad, and the FIR alone must shape the
        // response.
        biquad.setIdentity();
        biquadActive = false;
    }

    // At or below 5% of the rate, for NaN, or without an FFT plan, only the biquad runs.
    if (! (m > 0.05) || fftSetup == nullptr)
    {
        firActive = false; // the old kernel and history stay allocated
        return;
    }

    double* correction = getDesignScratch (correctionBlock);
    double* spectrum = getDesignScratch (spectrumBlock);
    double* impulse = getDesignScratch (impulseBlock);
    const int half = fftSizeConst / 2;

    // Fills |analog| / |digital| in the FFT's packed real layout: slot 0 holds DC, slot 1 holds
    // Nyquist, and bins 1..127 hold pairs with zero imaginary parts.
    for (int k = 0; k <= half; ++k)
    {
        std::complex<double> digital (1.0, 0.0);
        if (biquadActive)
        {
            const std::complex<double> z = gridZ[static_cast<std::size_t> (k)];
            const std::complex<double> z2 = z * z;
            std::complex<double> num = biquad.b0 + biquad.b1 * z + biquad.b2 * z2;
            std::complex<double> den = 1.0 - biquad.a1 * z - biquad.a2 * z2;
            // Where the denominator vanishes on the grid, the response is taken as the ratio of
            // the derivatives in z of the numerator and denominator.
            if (std::hypot (den.real(), den.imag()) <= 1.0e-9)
            {
                num = biquad.b1 + 2.0 * biquad.b2 * z;
                den = -biquad.a1 - 2.0 * biquad.a2 * z;
            }
            digital = num / den;
        }
        const std::complex<double> analog = analogSectionsResponse (&prototype, 1, gridOmega[static_cast<std::size_t> (k)]);
        // Both magnitudes are floored, so a null in either never divides by zero; e.g. an analog 2
        // against a digital 1.6 asks the FIR for a gain of 1.25.
        const double ratio = std::max (magnitudeFloor, std::hypot (analog.real(), analog.imag()))
                             / std::max (magnitudeFloor, std::hypot (digital.real(), digital.imag()));

        if (k == 0)
            correction[0] = ratio;
        else if (k == half)
            correction[1] = ratio;
        else
        {
            correction[2 * k] = ratio;
            correction[2 * k + 1] = 0.0;
        }
    }

    minimumPhaseSpectrum (correction, spectrum, fftSizeConst, *this);
    // Direction flag 1 is the inverse transform; dividing by fftSize normalises it.
    fftTransform (fftSetup, spectrum, impulse, work.data(), 1);
    for (int i = 0; i < fftSizeConst; ++i)
        impulse[i] /= fftSizeConst;

    // Finds the last tap above the threshold. If that is not the final tap, the kernel runs on to
    // the first later tap whose product with it is not positive. E.g. last 40 with taps 41 and 42
    // of the same sign and 43 of the opposite sign gives length 43. With no tap above the
    // threshold, all 256 taps are kept.
    int last = -1;
    for (int i = fftSizeConst - 1; i >= 0; --i)
    {
        if (std::abs (impulse[i]) > tailThreshold)
        {
            last = i;
            break;
        }
    }

    int length = fftSizeConst;
    if (last >= 0 && last != fftSizeConst - 1)
    {
        length = last + 1;
        for (int i = last + 1; i < fftSizeConst; ++i)
        {
            if (impulse[i] * impulse[last] <= 0.0)
            {
                length = i;
                break;
            }
        }
    }

    ToneKernel designed;
    designed.taps = impulse;
    designed.historyLength = length;
    // An odd length whose last tap is exactly zero drops that tap from the kernel but keeps it in
    // the history length.
    designed.kernelLength = (length % 2 == 1 && impulse[length - 1] == 0.0) ? length - 1 : length;
    // The taps point into scratch block 2; setKernel copies them before any later design
    // overwrites it.
    setKernel (designed);
}

template <typename T>
void ToneFilter<T>::setKernel (const ToneKernel& designed)
{
    // Negative lengths count as 0, and the history is never shorter than the kernel.
    const int lk = std::max (designed.kernelLength, 0);
    const int lh = std::max (designed.historyLength, lk);
    const int padded = roundUpTo8 (lk);

    // When the kernel is refused, kernel, kernelPadded and the history keep their previous values
    // but go unused.
    if (padded > (int) kernel.size() || headroom + 2 * lh + 8 > (int) historyBlock.size())
    {
        firActive = false; // longer than any design makes
        return;
    }
    kernelPadded = padded;
    if (lk > 0)
        std::memcpy (kernel.data(), designed.taps, static_cast<std::size_t> (lk) * sizeof (double));
    // Zeroing the pad taps lets both process methods loop over kernelPadded taps without a tail
    // loop.
    for (int i = lk; i < kernelPadded; ++i)
        kernel[static_cast<std::size_t> (i)] = 0.0;
    kernelLength = lk;

    if (lh != historyLength)
    {
        // Mirrored history of 2*Lh entries after the headroom, plus zeroed room for the
        // padded taps, which read up to 7 entries past the last real tap. A new length starts
        // from silence.
        historyBlock.clear();
        historyLength = lh;
        historyPosition = lh;
    }

    firActive = true;
}

template <typename T>
void ToneFilter<T>::processChunk (T* samples, int count) noexcept
{
    if (biquadActive)
        biquad.process (samples, count);
    if (! firActive)
        return;

    const double* taps = kernel.data();
    const int tapCount = kernelPadded;
    const int lh = historyLength;

    while (count > 0)
    {
        // Blocks are at most headroom samples long, because that is as far below history as the
        // writes can reach.
        const int block = std::min (count, static_cast<int> (headroom));
        int pos = historyPosition;

        // The history runs backwards: later samples go to lower indices, so history[p + m] is m
        // samples older than history[p] and tap m reads forward from p.
        for (int i = 0; i < block; ++i)
            history[pos - 1 - i] = samples[i];

        // Output l is sum_m taps[m] * history[pos - 1 - l + m]. In reversed output order
        // (j = block - 1 - l) each output reads contiguous history from base + j, so eight
        // neighbouring outputs share every tap and stay in registers.
        const T* base = history + (pos - block);
        T acc[headroom];
        int j = 0;
        for (; j + 8 <= block; j += 8)
        {
            const T* src = base + j;
            T a0 {}, a1 {}, a2 {}, a3 {}, a4 {}, a5 {}, a6 {}, a7 {};
            for (int m = 0; m < tapCount; ++m)
            {
                const double tap = taps[m];
                a0 += src[m] * tap;
                a1 += src[m + 1] * tap;
                a2 += src[m + 2] * tap;
                a3 += src[m + 3] * tap;
                a4 += src[m + 4] * tap;
                a5 += src[m + 5] * tap;
                a6 += src[m + 6] * tap;
                a7 += src[m + 7] * tap;
            }
            acc[j] = a0;
            acc[j + 1] = a1;
            acc[j + 2] = a2;
            acc[j + 3] = a3;
            acc[j + 4] = a4;
            acc[j + 5] = a5;
            acc[j + 6] = a6;
            acc[j + 7] = a7;
        }
        for (; j < block; ++j)
        {
            const T* src = base + j;
            T a {};
            for (int m = 0; m < tapCount; ++m)
                a += src[m] * taps[m];
            acc[j] = a;
        }
        for (int l = 0; l < block; ++l)
            samples[l] = acc[block - 1 - l];

        // Once the block has written below index 0, the newest lh samples (from pos - block) are
        // copied up to lh..2lh-1 and the position moves there, so later reads of lh + 7 entries
        // stay in the block. E.g. lh 100, pos 20, block 32: entries -12..87 move to 100..199 and
        // pos becomes 100.
        if (pos < block)
        {
            std::memcpy (static_cast<void*> (history + lh), history + (pos - block), static_cast<std::size_t> (lh) * sizeof (T));
            pos = lh;
        }
        else
        {
            pos -= block;
        }
        historyPosition = pos;

        samples += block;
        count -= block;
    }
}

template <typename T>
T ToneFilter<T>::processSample (T x) noexcept
{
    T y = biquadActive ? biquad.processSample (x) : x;

    const int lh = historyLength;
    if (lh <= 0)
        return y;

    // This is the same mirrored history one sample at a time: at position 0 the newest lh entries
    // are copied up to lh before the next write.
    if (historyPosition == 0)
    {
        std::memcpy (static_cast<void*> (history + lh), history, static_cast<std::size_t> (lh) * sizeof (T));
        historyPosition = lh;
    }
    --historyPosition;
    history[historyPosition] = y;

    if (! firActive)
        return y;

    const double* taps = kernel.data();
    const T* src = history + historyPosition;
    // Four partial sums step by 4 over kernelPadded, a multiple of 8, so they never read past the
    // zeroed pad taps.
    T s0 {}, s1 {}, s2 {}, s3 {};
    for (int m = 0; m < kernelPadded; m += 4)
    {
        s0 += src[m] * taps[m];
        s1 += src[m + 1] * taps[m + 1];
        s2 += src[m + 2] * taps[m + 2];
        s3 += src[m + 3] * taps[m + 3];
    }
    return (s0 + s1) + (s2 + s3);
}

template <typename T>
void ToneFilter<T>::clear() noexcept
{
    biquad.clearState();
    historyBlock.clear();
    // Resetting to the top of the mirrored range matches the state setKernel leaves for a new
    // length.
    historyPosition = historyLength;
}

template <typename T>
bool ToneFilter<T>::isStateClear() const noexcept
{
    const T zero {};
    if (biquad.x1 != zero || biquad.x2 != zero || biquad.y1 != zero || biquad.y2 != zero)
        return false;
    return std::all_of (historyBlock.begin(), historyBlock.end(), [&] (const T& v) { return v == zero; });
}

//==============================================================================
template <typename T>
bool minimumPhaseSpectrum (const double* magnitude, double* out, int n, ToneFilter<T>& filter)
{
    const FftSetup* setup = filter.getFftSetup();
    // The plan and the scratch blocks are sized for the filter's own FFT size, so no other size is
    // accepted.
    if (setup == nullptr || n != filter.getFftSize() || n < 4)
        return false;

    double* logMagnitude = filter.getDesignScratch (minPhaseBlockA);
    double* cepstrum = filter.getDesignScratch (minPhaseBlockB);
    double* work = filter.getWorkArray();
    const int half = n / 2;

    // Only the real slots of the input are read, so the log spectrum is real and even and its
    // inverse transform is a real cepstrum.
    logMagnitude[0] = std::log (std::max (magnitudeFloor, std::abs (magnitude[0])));
    logMagnitude[1] = std::log (std::max (magnitudeFloor, std::abs (magnitude[1])));
    for (int k = 1; k < half; ++k)
    {
        logMagnitude[2 * k] = std::log (std::max (magnitudeFloor, std::abs (magnitude[2 * k])));
        logMagnitude[2 * k + 1] = 0.0;
    }

    fftTransform (setup, logMagnitude, cepstrum, work, 1);
    const double scale = 1.0 / n;
    for (int i = 0; i < n; ++i)
        cepstrum[i] *= scale;

    // Fold the anti-causal half onto the causal one.
    for (int i = 1; i < half; ++i)
        cepstrum[i] *= 2.0;
    // Index 0 and the Nyquist index keep weight 1 and the rest of the upper half is cleared; the
    // exponential of the transformed result is then the minimum-phase spectrum of the magnitude.
    for (int i = half + 1; i < n; ++i)
        cepstrum[i] = 0.0;

    // The log-magnitude block is no longer needed, so it takes the folded log spectrum from the
    // forward transform (flag 0).
    double* folded = logMagnitude;
    fftTransform (setup, cepstrum, folded, work, 0);

    // Slots 0 and 1 (DC and Nyquist) are real in the packed layout, so they take a real
    // exponential. The other bins take a complex one, whose magnitude is e^real and whose phase is
    // the imaginary part.
    out[0] = std::exp (folded[0]);
    out[1] = std::exp (folded[1]);
    for (int k = 1; k < half; ++k)
    {
        const std::complex<double> value = std::exp (std::complex<double> (folded[2 * k], folded[2 * k + 1]));
        out[2 * k] = value.real();
        out[2 * k + 1] = value.imag();
    }
    return true;
}

template class ToneFilter<double>;
template class ToneFilter<S_Sample>;
template bool minimumPhaseSpectrum (const double*, double*, int, ToneFilter<double>&);
template bool minimumPhaseSpectrum (const double*, double*, int, ToneFilter<S_Sample>&);
