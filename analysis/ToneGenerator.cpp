/*
 * Adds a test tone to audio or replaces the audio with one, in blocks of at most maxChunk samples.
 * There is a mono (double) path and a stereo (S_Sample) path. Each has its own envelope follower,
 * band filter and ramp, while the phase, gain smoothing and noise state are shared. In the
 * static-sine mode a gain-smoothed sine is added to the input. Otherwise the tone filter's output
 * minus its input leaves a band around the target; the band is output as it is, or its envelope
 * modulates a sine or filtered noise. prepare must run before processing, and setTarget designs
 * the filter of whichever path was processed last.
 */
#include "analysis/ToneGenerator.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
constexpr double pi = 3.141592653589793;
constexpr double twoPi = 6.283185307179586;
constexpr double dbToNeper = 0.1151292546497023; // ln(10)/20
constexpr double sqrtHalf = 0.7071067811865476;
constexpr double sqrtTwo = 1.4142135623730951;

// The counter is shared by all instances, so each generator seeds its noise with a different
// nonzero value.
std::atomic<std::uint32_t> noiseSeedCounter { 0 };

// Negative power yields 0 rather than NaN from the square root.
inline double rmsFromPower (double p) noexcept { return std::sqrt (std::max (p, 0.0)); }
inline S_Sample rmsFromPower (const S_Sample& p) noexcept { return { rmsFromPower (p.left), rmsFromPower (p.right) }; }

// Butterworth-style low-pass, bilinear and prewarped; `n` sets the damping (K/sqrt(1/2) for
// Butterworth, 2K for two coincident real poles).
template <typename T>
void designLowPass (Biquad<T>& section, double f, double fs, bool coincidentPoles)
{
    const double m = f / fs;
    // At or above Nyquist, or for NaN, the section becomes a pass-through.
    if (! (m < 0.5))
    {
        section.setIdentity();
        return;
    }
    const double k = 1.0 / std::tan (pi * m);
    // k is the prewarped cot(pi*f/fs). E.g. at f = fs/4, k = 1, and Butterworth damping gives s =
    // 1 + 1.414 + 1 = 3.414 and b0 = 0.293.
    const double n = coincidentPoles ? 2.0 * k : k / sqrtHalf;
    const double s = k * k + n + 1.0;
    // 1 - a1 - a2 works out to (s + 3 - k*k - n)/s = 4/s, the same as the numerator sum, so the
    // gain at DC is 1.
    section.setCoefficients (1.0 / s, 2.0 / s, 1.0 / s, -2.0 * (1.0 - k * k) / s, -(k * k - n + 1.0) / s);
}

template <typename T>
void designHighPass (Biquad<T>& section, double f, double fs, double alphaDivisor)
{
    const double m = f / fs;
    // Above Nyquist or for NaN every coefficient becomes zero, so this section outputs silence
    // where the low-pass would pass the signal.
    if (! (m <= 0.5))
    {
        section.setCoefficients (0.0, 0.0, 0.0, 0.0, 0.0);
        return;
    }
    const double w = twoPi * m;
    // alphaDivisor acts as Q: 1 for the 50 Hz section and sqrt2 for the band splits.
    const double alpha = std::sin (w) / alphaDivisor;
    const double cw = std::cos (w);
    // b0 + b1 + b2 = 2*b0 - (1 + cw)/(1 + alpha) = 0, so DC is removed.
    const double b0 = 0.5 * (1.0 + cw) / (1.0 + alpha);
    section.setCoefficients (b0, -(1.0 + cw) / (1.0 + alpha), b0, 2.0 * cw / (1.0 + alpha), -(1.0 - alpha) / (1.0 + alpha));
}

// These are the corners of the four per-band power smoothers, lowest band first; bandDelays[m]
// follows the 1/(2*pi*f) rule for smoothingFrequencies[m + 1], in seconds. chainA and chainB hold
// the coefficients of the four sections of each all-pass chain in bandPower.
constexpr double smoothingFrequencies[4] = { 10.132497224277932, 50.662486121389655, 253.31243060694828, 1266.5621530347414 };
constexpr double alignmentDelay = 0.015707375937942795; // 1/(2*pi*smoothingFrequencies[0])
constexpr double bandDelays[3] = { 0.003141475187588559, 0.0006282950375177119, 0.00012565900750354235 };
constexpr double chainA[4] = { 0.16175849836770106, 0.7330289323414905, 0.9453497003291133, 0.9905991566845292 };
constexpr double chainB[4] = { 0.47940086558884, 0.8762184935393101, 0.9765975895081993, 0.9974992559355491 };

// NaN and values at or below INT_MIN give 0, and large values saturate at INT_MAX.
inline int roundHalfUp (double x) noexcept
{
    const double r = std::floor (x + 0.5);
    if (! (r > -2147483648.0))
        return 0;
    return r < 2147483647.0 ? static_cast<int> (r) : 2147483647;
}
} // namespace

//==============================================================================
template <typename T>
EnvelopeFollower<T>::EnvelopeFollower()
{
    // The two chains are interleaved: even sections are chain A and odd sections are chain B, four
    // of each.
    for (auto& network : hilbert)
    {
        for (int i = 0; i < 4; ++i)
        {
            network.sections[2 * i].c = chainA[i];
            network.sections[2 * i + 1].c = chainB[i];
        }
    }
}

template <typename T>
void EnvelopeFollower<T>::prepare (double fs)
{
    designHighPass (highPass50, 50.0, fs, 1.0);
    designLowPass (lowPass250, 250.0, fs, false);
    designHighPass (highPass250, 250.0, fs, sqrtTwo);
    designLowPass (lowPass1250, 1250.0, fs, false);
    designHighPass (highPass1250, 1250.0, fs, sqrtTwo);
    designLowPass (lowPass6250, 6250.0, fs, false);
    designHighPass (highPass6250, 6250.0, fs, sqrtTwo);
    for (int m = 0; m < 4; ++m)
        designLowPass (smoothing[m], smoothingFrequencies[m], fs, true);

    // Bands 1 to 3 get delay lines of overall minus their own delay term; e.g. at 48 kHz band 1
    // gets 754 - 151 = 603 samples. A negative result counts as no delay.
    const int overall = roundHalfUp (alignmentDelay * fs);
    for (int m = 0; m < 3; ++m)
        delays[m].resize (overall - roundHalfUp (bandDelays[m] * fs));
}

template <typename T>
void EnvelopeFollower<T>::clear() noexcept
{
    for (auto* section : { &highPass50, &lowPass250, &highPass250, &lowPass1250, &highPass1250, &lowPass6250, &highPass6250 })
        section->clearState();
    for (auto& section : smoothing)
        section.clearState();
    for (auto& delay : delays)
        delay.clear();
    for (auto& network : hilbert)
    {
        network.delayedInput = T {};
        for (auto& s : network.sections)
            s.x1 = s.x2 = s.y1 = s.y2 = T {};
    }
}

template <typename T>
bool EnvelopeFollower<T>::isStateClear() const noexcept
{
    const T zero {};
    auto sectionClear = [&] (const Biquad<T>& b) { return b.x1 == zero && b.x2 == zero && b.y1 == zero && b.y2 == zero; };
    for (const auto* section : { &highPass50, &lowPass250, &highPass250, &lowPass1250, &highPass1250, &lowPass6250, &highPass6250 })
        if (! sectionClear (*section))
            return false;
    for (const auto& section : smoothing)
        if (! sectionClear (section))
            return false;
    for (const auto& delay : delays)
        if (! delay.isStateClear())
            return false;
    for (const auto& network : hilbert)
    {
        if (network.delayedInput != zero)
            return false;
        for (const auto& s : network.sections)
            if (s.x1 != zero || s.x2 != zero || s.y1 != zero || s.y2 != zero)
                return false;
    }
    return true;
}

template <typename T>
void EnvelopeFollower<T>::bandPower (int band, const T* x, T* power, int count) noexcept
{
    // The band runs through two all-pass chains, A on the input and B on the input one sample
    // older, and the mean of their squares is taken as the band's power.
    auto& network = hilbert[band];
    T a[ToneGenerator::maxChunk];
    T b[ToneGenerator::maxChunk];

    // Chain B sees the band one sample later than chain A.
    b[0] = network.delayedInput;
    // b is a shifted by one sample: b[0] is the last input of the previous chunk, and x[count - 1]
    // is kept for the next chunk, so count must be at least 1.
    for (int i = 0; i < count; ++i)
    {
        a[i] = x[i];
        if (i + 1 < count)
            b[i + 1] = x[i];
    }
    network.delayedInput = x[count - 1];

    for (int stage = 0; stage < 4; ++stage)
    {
        for (int chain = 0; chain < 2; ++chain)
        {
            AllPass& s = network.sections[2 * stage + chain];
            T* data = chain == 0 ? a : b;
            T x1 = s.x1, x2 = s.x2, y1 = s.y1, y2 = s.y2;
            const double c = s.c;
            for (int i = 0; i < count; ++i)
            {
                const T in = data[i];
                // Each section computes y = c*(x + y[n-2]) - x[n-2], an all-pass in z^-2, with its
                // state held in locals for the loop.
                const T y = (in + y2) * c - x2;
                x2 = x1;
                x1 = in;
                y2 = y1;
                y1 = y;
                data[i] = y;
            }
            s.x1 = x1;
            s.x2 = x2;
            s.y1 = y1;
            s.y2 = y2;
        }
    }

    for (int i = 0; i < count; ++i)
        power[i] = (a[i] * a[i] + b[i] * b[i]) * 0.5;
}

template <typename T>
void EnvelopeFollower<T>::process (const T* input, T* envelope, int count) noexcept
{
    if (count <= 0)
        return;

    T v[ToneGenerator::maxChunk];
    T bands[4][ToneGenerator::maxChunk];
    T power[ToneGenerator::maxChunk];

    std::copy (input, input + count, v);
    // Splits the input into bands. After the 50 Hz high-pass, the 6250, 1250 and 250 Hz crossovers
    // each peel off the highest part. That leaves bands[3] above 6250 Hz, bands[2] from 1250 to
    // 6250, bands[1] from 250 to 1250 and bands[0] below 250.
    highPass50.process (v, count);

    std::copy (v, v + count, bands[3]);
    highPass6250.process (bands[3], count);
    lowPass6250.process (v, count);

    std::copy (v, v + count, bands[2]);
    highPass1250.process (bands[2], count);
    lowPass1250.process (v, count);

    std::copy (v, v + count, bands[1]);
    highPass250.process (bands[1], count);

    std::copy (v, v + count, bands[0]);
    lowPass250.process (bands[0], count);

    for (int i = 0; i < count; ++i)
        envelope[i] = T {};

    // Each band's power is smoothed, delayed for bands 1 to 3, and summed; the square root of the
    // sum is the envelope.
    for (int m = 0; m < 4; ++m)
    {
        bandPower (m, bands[m], power, count);
        smoothing[m].process (power, count);
        if (m >= 1)
            delays[m - 1].process (power, count);
        for (int i = 0; i < count; ++i)
            envelope[i] += power[i];
    }

    for (int i = 0; i < count; ++i)
        envelope[i] = rmsFromPower (envelope[i]);
}

template class EnvelopeFollower<double>;
template class EnvelopeFollower<S_Sample>;

//==============================================================================
ToneGenerator::ToneGenerator()
    : noiseState (noiseSeedCounter.fetch_add (1, std::memory_order_relaxed) + 1u)
{
}

ToneGenerator::~ToneGenerator() = default;

void ToneGenerator::prepare (double fs)
{
    sampleRate = fs;

    // The gain smoother is a one-pole bilinear low-pass with b0 = b1, so its DC gain is (2/(c+1))
    // / (1 - (c-1)/(c+1)) = 1. E.g. at 48 kHz, c ≈ 521 and a1 ≈ 0.9962. From half the rate upward
    // it passes the gain straight through.
    const double k = 29.31744 / fs;
    if (k < 0.5)
    {
        const double c = 1.0 / std::tan (pi * k);
        gainB0 = gainB1 = 1.0 / (c + 1.0);
        gainA1 = (c - 1.0) / (c + 1.0);
    }
    else
    {
        gainB0 = 1.0;
        gainB1 = 0.0;
        gainA1 = 0.0;
    }

    monoFollower.prepare (fs);
    stereoFollower.prepare (fs);

    for (auto* ramp : { &monoRamp, &stereoRamp })
    {
        // Each ramp length is one second in samples, e.g. 48000 at 48 kHz.
        ramp->length = roundHalfUp (fs);
        ramp->start = 0;
        ramp->counter = ramp->stopped ? 0 : ramp->length;
    }
}

void ToneGenerator::setMode (int newMode)
{
    // Modes outside 0..3 are clamped. Entering or leaving the static sine clears the filters,
    // which only the other modes run, and a change between dynamic and non-dynamic modes clears
    // the followers.
    newMode = std::clamp (newMode, 0, 3);

    if ((newMode == staticSine) != (mode == staticSine))
    {
        monoBandFilter.clear();
        stereoBandFilter.clear();
        noiseFilter.clear();
    }

    const bool newDynamic = newMode == dynamicSine || newMode == dynamicNoise;
    const bool oldDynamic = mode == dynamicSine || mode == dynamicNoise;
    if (newDynamic != oldDynamic)
    {
        monoFollower.clear();
        stereoFollower.clear();
    }

    mode = newMode;
}

void ToneGenerator::setTarget (double newFrequency, double levelDb)
{
    // A zero, negative or non-finite frequency would divide by zero below and in the filter
    // design, and a non-finite level would put NaN on the output.
    if (! (std::isfinite (newFrequency) && newFrequency > 0.0) || ! std::isfinite (levelDb))
        return;

    // The editor repeats the same target while the key is held; rescaling by old/new = 1 in
    // double can still truncate one sample back, an audible click.
    if (isSounding (lastPathMono ? Path::mono : Path::stereo) && newFrequency != frequency)
        phase = static_cast<std::int64_t> (static_cast<double> (phase) * frequency / newFrequency);

    monoRamp.stopped = false;
    stereoRamp.stopped = false;
    frequency = newFrequency;
    // The level in dB becomes a linear gain, e.g. -20 dB gives 0.1.
    targetGain = std::exp (levelDb * dbToNeper);

    if (mode != staticSine)
    {
        // Q is the centre over a bandwidth of 0.108*f + 24.7 Hz; e.g. 1000 Hz gives 1000/132.7 ≈
        // 7.54. Only the filter of the path processed last is redesigned.
        const double q = newFrequency / (0.108 * newFrequency + 24.7);
        if (lastPathMono)
            monoBandFilter.design (newFrequency, q, sampleRate);
        else
            stereoBandFilter.design (newFrequency, q, sampleRate);
        if (mode == dynamicNoise)
            noiseFilter.design (newFrequency, q, sampleRate);
    }
}

void ToneGenerator::stop() noexcept
{
    monoRamp.stopped = true;
    stereoRamp.stopped = true;
}

bool ToneGenerator::isSounding (Path path) const noexcept
{
    return ! getRamp (path).isSilent();
}

double ToneGenerator::nextSine() noexcept
{
    // The output is silent above Nyquist or for NaN, and the phase then does not advance.
    if (! (frequency <= 0.5 * sampleRate))
        return 0.0;
    // The phase is an integer sample count, so rounding does not build up from sample to sample;
    // setTarget rescales it to keep the angle continuous across frequency changes.
    const double s = std::sin (((static_cast<double> (phase) / sampleRate) * frequency) * twoPi);
    ++phase;
    return s;
}

double ToneGenerator::nextSmoothedGain() noexcept
{
    // A step in targetGain reaches the output through b0 at once and through b1 one sample later.
    const double y = gainB0 * targetGain + gainB1 * previousTargetGain + gainA1 * smoothedGain;
    previousTargetGain = targetGain;
    smoothedGain = y;
    return y;
}

double ToneGenerator::nextNoiseSample() noexcept
{
    // Two 31-bit linear congruential steps give two uniform values in -1..1. Their sum has a
    // triangular distribution, and the sum is scaled by 10^(24/20) ≈ 15.85.
    std::uint32_t s = noiseState * 1103515245u + 12345u;
    const std::uint32_t s1 = s & 0x7fffffffu;
    s = s1 * 1103515245u + 12345u;
    const std::uint32_t s2 = s & 0x7fffffffu;
    noiseState = s2;

    const double u1 = static_cast<double> (s1) / 1073741823.5 - 1.0;
    const double u2 = static_cast<double> (s2) / 1073741823.5 - 1.0;
    const double n = (u1 + u2) * std::exp (24.0 * dbToNeper);
    // As with the band in processChunk, filter output minus input keeps only the band around the
    // target.
    return noiseFilter.processSample (n) - n;
}

template <typename T>
void ToneGenerator::processChunk (T* samples, int count, EnvelopeFollower<T>& follower, ToneFilter<T>& bandFilter, ToneRamp& ramp) noexcept
{
    if (mode == staticSine)
    {
        T generated[maxChunk];
        for (int i = 0; i < count; ++i)
        {
            const double s = nextSine();
            generated[i] = T (nextSmoothedGain() * s);
        }
        // The sine is added to the input, so the ramp gets no dry signal.
        ramp.apply (generated, static_cast<const T*> (nullptr), count);
        for (int i = 0; i < count; ++i)
            samples[i] += generated[i];
        return;
    }

    T dry[maxChunk];
    T band[maxChunk];
    std::copy (samples, samples + count, dry);
    std::copy (samples, samples + count, band);
    bandFilter.processChunk (band, count);
    for (int i = 0; i < count; ++i)
        band[i] = band[i] - dry[i]; // filtered minus input: unity gain at the centre

    if (mode == bandpass)
    {
        std::copy (band, band + count, samples);
    }
    else
    {
        T envelope[maxChunk];
        // follower.process gets count of at least 1 here, which bandPower needs, because both
        // process loops only call with n ≥ 1.
        follower.process (band, envelope, count);
        if (mode == dynamicSine)
        {
            for (int i = 0; i < count; ++i)
                samples[i] = envelope[i] * nextSine();
        }
        else
        {
            for (int i = 0; i < count; ++i)
                samples[i] = envelope[i] * nextNoiseSample();
        }
    }

    // These modes overwrite samples, so the dry copy goes to the ramp alongside them.
    ramp.apply (samples, static_cast<const T*> (dry), count);
}

void ToneGenerator::processStereo (S_Sample* samples, int count) noexcept
{
    lastPathMono = false;
    // Processing stops once the stereo ramp is silent and leaves the rest of the buffer unchanged;
    // lastPathMono tells setTarget which band filter to design.
    while (count > 0 && isSounding (Path::stereo))
    {
        const int n = std::min (count, maxChunk);
        processChunk (samples, n, stereoFollower, stereoBandFilter, stereoRamp);
        samples += n;
        count -= n;
    }
}

void ToneGenerator::processMono (double* samples, int count) noexcept
{
    lastPathMono = true;
    while (count > 0 && isSounding (Path::mono))
    {
        const int n = std::min (count, maxChunk);
        processChunk (samples, n, monoFollower, monoBandFilter, monoRamp);
        samples += n;
        count -= n;
    }
}
