#include "analysis/RealFft.h"
#include "analysis/RealFftDetail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

struct SetupDeleter
{
    void operator() (FftSetup* s) const { destroyFftSetup (s); }
};
using SetupPtr = std::unique_ptr<FftSetup, SetupDeleter>;

std::vector<int> factorsOf (const FftSetup& s)
{
    return std::vector<int> (s.factors + 2, s.factors + 2 + s.factors[1]);
}

// Reference DFT of one bin in long double, with the angle reduced exactly (k*n mod N).
void naiveBin (const std::vector<double>& x, int k, long double& re, long double& im)
{
    const auto n = (std::int64_t) x.size();
    const long double step = 2.0L * 3.14159265358979323846264338327950288L / (long double) n;
    re = 0;
    im = 0;
    for (std::int64_t j = 0; j < n; ++j)
    {
        const long double a = step * (long double) (((std::int64_t) k * j) % n);
        re += (long double) x[(size_t) j] * std::cos (a);
        im -= (long double) x[(size_t) j] * std::sin (a);
    }
}

// Checks the ordered layout of `out` against the reference DFT of x at the given bins.
void expectMatchesDft (const std::vector<double>& x, const std::vector<double>& out, const std::vector<int>& bins,
                       double tolerance)
{
    const int n = (int) x.size();
    for (int k : bins)
    {
        long double re, im;
        naiveBin (x, k, re, im);
        if (k == 0)
            EXPECT_NEAR (out[0], (double) re, tolerance) << "DC";
        else if (k == n / 2)
            EXPECT_NEAR (out[1], (double) re, tolerance) << "Nyquist";
        else
        {
            EXPECT_NEAR (out[(size_t) (2 * k)], (double) re, tolerance) << "Re bin " << k;
            EXPECT_NEAR (out[(size_t) (2 * k + 1)], (double) im, tolerance) << "Im bin " << k;
        }
    }
}

std::vector<double> forwardOf (const FftSetup& s, const std::vector<double>& x)
{
    std::vector<double> out (x.size()), work (x.size());
    fftTransform (&s, x.data(), out.data(), work.data(), 0);
    return out;
}

const std::vector<int> kSizes { 2, 32, 256, 4608, 4800, 36000 };

// n values uniform in [-1, 1) from a seeded generator.
std::vector<double> randomSignal (int n, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> d (-1.0, 1.0);
    std::vector<double> x ((size_t) n);
    for (auto& v : x)
        v = d (rng);
    return x;
}

// Tests that lower the vector-build limit put the default back however they end.
struct VectorLimitRestore
{
    ~VectorLimitRestore() { hvn::detail::setRealFftVectorLimit (hvn::detail::maxRealFftVectorLevel); }
};

} // namespace

TEST (FftSetup, FactorsInPlanOrder)
{
    const struct
    {
        int n;
        std::vector<int> factors;
    } cases[] = {
        { 256, { 4, 4, 4, 4 } },
        { 32, { 2, 4, 4 } },
        { 4608, { 2, 4, 4, 4, 4, 3, 3 } },
        { 4800, { 4, 4, 4, 3, 5, 5 } },
        { 9600, { 2, 4, 4, 4, 3, 5, 5 } },
        { 2, { 2 } },
        { 36000, { 2, 4, 4, 3, 3, 5, 5, 5 } },
        { 1, {} },
    };
    for (const auto& c : cases)
    {
        for (bool stereo : { false, true })
        {
            SetupPtr s (stereo ? createFftSetupStereo (c.n) : createFftSetup (c.n));
            ASSERT_NE (s, nullptr) << c.n;
            EXPECT_EQ (s->size, c.n);
            EXPECT_EQ (s->halfSize, c.n / 2);
            EXPECT_EQ (s->factors[0], c.n);
            EXPECT_EQ (s->kind, 0);
            EXPECT_EQ (factorsOf (*s), c.factors) << c.n;
            EXPECT_EQ (reinterpret_cast<std::uintptr_t> (s->twiddles) % 64, 0u);
        }
    }
}

TEST (FftSetup, SizesWithoutPlan)
{
    // 224 = 7 * 32; odd sizes above 1 are refused since the layouts need an even size.
    for (int n : { 224, 0, -4, 14, 15, 7 * 4800 })
    {
        EXPECT_EQ (createFftSetup (n), nullptr) << n;
        EXPECT_EQ (createFftSetupStereo (n), nullptr) << n;
    }
    destroyFftSetup (nullptr);
}

TEST (FftSetup, TwiddlesFillBothLanes)
{
    SetupPtr mono (createFftSetup (4800));
    SetupPtr stereo (createFftSetupStereo (4800));
    const auto* m = static_cast<const double*> (mono->twiddles);
    const auto* s = static_cast<const S_Sample*> (stereo->twiddles);
    for (int i = 0; i < 4800; ++i)
    {
        ASSERT_EQ (s[i].left, m[i]) << i;
        ASSERT_EQ (s[i].right, m[i]) << i;
    }
}

TEST (RealFft, SizeTwoIsSumAndDifference)
{
    SetupPtr s (createFftSetup (2));
    const double in[2] = { 3.0, 5.0 };
    double out[2];
    fftTransform (s.get(), in, out, nullptr, 0);
    EXPECT_EQ (out[0], 8.0);
    EXPECT_EQ (out[1], -2.0);
}

TEST (RealFft, SizeOneCopies)
{
    SetupPtr s (createFftSetup (1));
    const double in = 2.5;
    double out = 0;
    fftTransform (s.get(), &in, &out, nullptr, 0);
    EXPECT_EQ (out, 2.5);
    fftTransform (s.get(), &in, &out, nullptr, 1);
    EXPECT_EQ (out, 2.5);
}

TEST (RealFft, KnownSignalsAndReferenceDft)
{
    struct Signal
    {
        std::string name;
        std::function<double (int n, int j)> value;
        // Expected ordered layout, or empty to compare against the reference DFT only.
        std::function<std::vector<double> (int n)> expected;
    };
    auto k0Of = [] (int n) { return n == 2 ? 0 : n / 2 - 3 > 0 ? (n / 2) / 3 + 1 : 1; };

    const std::vector<Signal> signals {
        { "impulse", [] (int, int j) { return j == 0 ? 1.0 : 0.0; },
          [] (int n)
          {
              std::vector<double> e ((size_t) n, 0.0);
              e[0] = 1.0;
              e[1] = 1.0;
              for (int k = 1; k < n / 2; ++k)
                  e[(size_t) (2 * k)] = 1.0;
              return e;
          } },
        { "cosine", [&] (int n, int j) { return std::cos (2.0 * M_PI * k0Of (n) * j / n); },
          [&] (int n)
          {
              std::vector<double> e ((size_t) n, 0.0);
              if (n == 2)
                  e[0] = 2.0; // no bin strictly between DC and Nyquist: k0 = 0
              else
                  e[(size_t) (2 * k0Of (n))] = n / 2.0;
              return e;
          } },
        { "sine", [&] (int n, int j) { return std::sin (2.0 * M_PI * k0Of (n) * j / n); },
          [&] (int n)
          {
              std::vector<double> e ((size_t) n, 0.0);
              if (n > 2)
                  e[(size_t) (2 * k0Of (n) + 1)] = -n / 2.0;
              return e;
          } },
        { "alternating", [] (int, int j) { return j % 2 == 0 ? 1.0 : -1.0; },
          [] (int n)
          {
              std::vector<double> e ((size_t) n, 0.0);
              e[1] = n;
              return e;
          } },
        { "noise", [] (int n, int j) { return std::sin (0.37 * j * j + n) + 0.25 * std::cos (1.3 * j); }, nullptr },
    };

    for (int n : kSizes)
    {
        SetupPtr s (createFftSetup (n));
        ASSERT_NE (s, nullptr);
        const double tolerance = 1e-11 * n;

        std::vector<int> bins;
        const int step = n <= 512 ? 1 : n / 61;
        for (int k = 0; k <= n / 2; k += step)
            bins.push_back (k);
        bins.push_back (n / 2);
        bins.push_back (n / 2 - 1);

        for (const auto& sig : signals)
        {
            SCOPED_TRACE (sig.name + " N=" + std::to_string (n));
            std::vector<double> x ((size_t) n);
            for (int j = 0; j < n; ++j)
                x[(size_t) j] = sig.value (n, j);

            const auto out = forwardOf (*s, x);
            if (sig.expected)
            {
                const auto e = sig.expected (n);
                for (int i = 0; i < n; ++i)
                    ASSERT_NEAR (out[(size_t) i], e[(size_t) i], tolerance) << "index " << i;
            }
            expectMatchesDft (x, out, bins, tolerance);
        }
    }
}

TEST (RealFft, BackwardOfForwardScalesByN)
{
    for (int n : kSizes)
    {
        SetupPtr s (createFftSetup (n));
        const auto x = randomSignal (n, (unsigned) n);

        auto spectrum = forwardOf (*s, x);
        std::vector<double> back ((size_t) n);
        fftTransform (s.get(), spectrum.data(), back.data(), nullptr, 1);
        for (int i = 0; i < n; ++i)
            ASSERT_NEAR (back[(size_t) i], n * x[(size_t) i], 1e-11 * n) << "N=" << n << " i=" << i;
    }
}

TEST (RealFft, BackwardMatchesItsDefinition)
{
    // y[j] = X0 + (-1)^j XN/2 + 2 sum (Re Xk cos - Im Xk sin), on a spectrum that is not a forward result.
    const int n = 4800;
    SetupPtr s (createFftSetup (n));
    std::vector<double> spectrum ((size_t) n);
    for (int i = 0; i < n; ++i)
        spectrum[(size_t) i] = std::cos (0.01 * i * i) / (1 + i % 7);

    std::vector<double> y ((size_t) n);
    fftTransform (s.get(), spectrum.data(), y.data(), nullptr, 1);
    for (int j : { 0, 1, 17, 1200, 2399, 4799 })
    {
        long double v = spectrum[0] + (j % 2 == 0 ? 1 : -1) * (long double) spectrum[1];
        for (int k = 1; k < n / 2; ++k)
        {
            const long double a = 2.0L * 3.14159265358979323846264338327950288L * (long double) (((std::int64_t) k * j) % n) / n;
            v += 2.0L * (spectrum[(size_t) (2 * k)] * std::cos (a) - spectrum[(size_t) (2 * k + 1)] * std::sin (a));
        }
        EXPECT_NEAR (y[(size_t) j], (double) v, 1e-9) << j;
    }
}

TEST (RealFft, InPlaceOutOfPlaceAndScratchAgree)
{
    for (int n : kSizes)
    {
        SetupPtr s (createFftSetup (n));
        std::vector<double> x ((size_t) n);
        for (int i = 0; i < n; ++i)
            x[(size_t) i] = std::sin (0.1 * i) + (i % 5) * 0.01;

        for (int direction : { 0, 1 })
        {
            SCOPED_TRACE ("N=" + std::to_string (n) + " direction " + std::to_string (direction));
            std::vector<double> ref ((size_t) n), work ((size_t) n);
            fftTransform (s.get(), x.data(), ref.data(), work.data(), direction);

            std::vector<double> noWork ((size_t) n);
            fftTransform (s.get(), x.data(), noWork.data(), nullptr, direction);
            EXPECT_EQ (noWork, ref);

            auto inPlace = x;
            fftTransform (s.get(), inPlace.data(), inPlace.data(), work.data(), direction);
            EXPECT_EQ (inPlace, ref);

            auto inPlaceNoWork = x;
            fftTransform (s.get(), inPlaceNoWork.data(), inPlaceNoWork.data(), nullptr, direction);
            EXPECT_EQ (inPlaceNoWork, ref);

            // The scratch may also be the input.
            auto inScratch = x;
            std::vector<double> out ((size_t) n);
            fftTransform (s.get(), inScratch.data(), out.data(), inScratch.data(), direction);
            EXPECT_EQ (out, ref);
        }
    }
}

TEST (RealFft, StereoEqualsTwoMonoRuns)
{
    for (int n : kSizes)
    {
        SCOPED_TRACE ("N=" + std::to_string (n));
        SetupPtr mono (createFftSetup (n));
        SetupPtr stereo (createFftSetupStereo (n));
        std::vector<double> l ((size_t) n), r ((size_t) n);
        std::vector<S_Sample> lr ((size_t) n);
        for (int i = 0; i < n; ++i)
        {
            l[(size_t) i] = std::sin (0.3 * i) * 0.7;
            r[(size_t) i] = (i % 3) - 1.0 + std::cos (0.011 * i * i);
            lr[(size_t) i] = { l[(size_t) i], r[(size_t) i] };
        }
        const auto fl = forwardOf (*mono, l);
        const auto fr = forwardOf (*mono, r);

        std::vector<S_Sample> out ((size_t) n), work ((size_t) n);
        fftTransformStereo (stereo.get(), lr.data(), out.data(), work.data());
        std::vector<S_Sample> inPlace = lr;
        fftTransformStereo (stereo.get(), inPlace.data(), inPlace.data(), nullptr);
        for (int i = 0; i < n; ++i)
        {
            ASSERT_EQ (out[(size_t) i].left, fl[(size_t) i]) << i;
            ASSERT_EQ (out[(size_t) i].right, fr[(size_t) i]) << i;
            ASSERT_EQ (inPlace[(size_t) i], out[(size_t) i]) << i;
        }
    }
}

// The two-lane transform may take other routes than the one-lane one (pairs of groups per vector,
// one group at a time when their count is odd, short and long groups), so every plan shape has to
// agree bit for bit.
TEST (RealFft, StereoEqualsTwoMonoRunsForEveryPlanShape)
{
    const int shapes[] = {
        6,     // 2 3
        10,    // 2 5
        12,    // 4 3
        30,    // 2 3 5
        60,    // 4 3 5
        96,    // 2 4 4 3
        150,   // 2 3 5 5
        360,   // 2 4 3 3 5
        1000,  // 2 4 5 5 5
        2250,  // 2 3 3 5 5 5
        9600,  // 2 4 4 4 3 5 5
        19200, // 4 4 4 4 3 5 5
    };
    for (int n : shapes)
    {
        SCOPED_TRACE ("N=" + std::to_string (n));
        SetupPtr mono (createFftSetup (n));
        SetupPtr stereo (createFftSetupStereo (n));
        ASSERT_NE (mono, nullptr);
        ASSERT_NE (stereo, nullptr);
        std::mt19937 rng ((unsigned) n);
        std::uniform_real_distribution<double> d (-1.0, 1.0);
        std::vector<double> l ((size_t) n), r ((size_t) n);
        std::vector<S_Sample> lr ((size_t) n);
        for (int i = 0; i < n; ++i)
        {
            l[(size_t) i] = d (rng);
            r[(size_t) i] = d (rng);
            lr[(size_t) i] = { l[(size_t) i], r[(size_t) i] };
        }
        const auto fl = forwardOf (*mono, l);
        const auto fr = forwardOf (*mono, r);

        std::vector<S_Sample> out ((size_t) n), work ((size_t) n);
        fftTransformStereo (stereo.get(), lr.data(), out.data(), work.data());
        for (int i = 0; i < n; ++i)
        {
            ASSERT_EQ (out[(size_t) i].left, fl[(size_t) i]) << i;
            ASSERT_EQ (out[(size_t) i].right, fr[(size_t) i]) << i;
        }
    }
}

// The builds reorder the work (several terms or groups per register). The AVX build must give the
// bits of the portable build; the FMA build rounds its fused products once, so it stays within a
// rounding step of it. Within every build the two-lane form gives the one-lane bits. For both
// forms and every plan shape.
TEST (RealFft, VectorBuildsMatchPortableBuild)
{
    const int best = hvn::detail::realFftVectorLevel();
    if (best == 0)
        GTEST_SKIP() << "no vector build for this processor";

    VectorLimitRestore restore;

    const int shapes[] = { 2, 4, 6, 10, 12, 18, 20, 30, 36, 60, 96, 150, 360, 1000, 2250, 4608, 4800, 9216, 9600, 36000, 38400 };
    for (int n : shapes)
    {
        SetupPtr mono (createFftSetup (n));
        SetupPtr stereo (createFftSetupStereo (n));
        std::mt19937 rng ((unsigned) n + 7);
        std::uniform_real_distribution<double> d (-1.0, 1.0);
        std::vector<double> x ((size_t) n);
        std::vector<S_Sample> lr ((size_t) n);
        for (int i = 0; i < n; ++i)
        {
            x[(size_t) i] = d (rng);
            lr[(size_t) i] = { d (rng), d (rng) };
        }

        std::vector<std::vector<double>> monoOut;
        std::vector<std::vector<S_Sample>> stereoOut;
        std::vector<double> left ((size_t) n), right ((size_t) n);
        for (int i = 0; i < n; ++i)
        {
            left[(size_t) i] = lr[(size_t) i].left;
            right[(size_t) i] = lr[(size_t) i].right;
        }
        for (int level = 0; level <= best; ++level)
        {
            hvn::detail::setRealFftVectorLimit (level);
            monoOut.push_back (forwardOf (*mono, x));
            std::vector<S_Sample> out ((size_t) n);
            fftTransformStereo (stereo.get(), lr.data(), out.data(), nullptr);
            stereoOut.push_back (out);

            // Within each build too, the lanes are the one-lane transforms.
            const auto fl = forwardOf (*mono, left);
            const auto fr = forwardOf (*mono, right);
            for (int i = 0; i < n; ++i)
            {
                ASSERT_EQ (out[(size_t) i].left, fl[(size_t) i]) << "N=" << n << " level " << level << " i=" << i;
                ASSERT_EQ (out[(size_t) i].right, fr[(size_t) i]) << "N=" << n << " level " << level << " i=" << i;
            }
        }
        for (int level = 1; level <= best; ++level)
        {
            SCOPED_TRACE ("N=" + std::to_string (n) + " vector level " + std::to_string (level));
            if (level < 2)
            {
                EXPECT_EQ (monoOut[(size_t) level], monoOut[0]);
                EXPECT_TRUE (stereoOut[(size_t) level] == stereoOut[0]);
                continue;
            }
            // Relative to the spectrum's RMS, as the accuracy test measures.
            double diffSq = 0, refSq = 0;
            for (int i = 0; i < n; ++i)
            {
                const double d0 = monoOut[(size_t) level][(size_t) i] - monoOut[0][(size_t) i];
                const double d1 = stereoOut[(size_t) level][(size_t) i].left - stereoOut[0][(size_t) i].left;
                const double d2 = stereoOut[(size_t) level][(size_t) i].right - stereoOut[0][(size_t) i].right;
                diffSq += d0 * d0 + d1 * d1 + d2 * d2;
                refSq += monoOut[0][(size_t) i] * monoOut[0][(size_t) i]
                         + stereoOut[0][(size_t) i].left * stereoOut[0][(size_t) i].left
                         + stereoOut[0][(size_t) i].right * stereoOut[0][(size_t) i].right;
            }
            EXPECT_LT (std::sqrt (diffSq / refSq), 5e-16);
        }
    }
}

// Error of the whole spectrum against a long-double DFT of random input, relative to the
// spectrum's RMS, in every build. Measured: 2.9e-16 (N = 4608) and 4.0e-16 (N = 4800) without
// FMA; the bound leaves room for the platform's libm, not for a worse transform.
TEST (RealFft, AccuracyAgainstLongDoubleDft)
{
    VectorLimitRestore restore;

    const int best = hvn::detail::realFftVectorLevel();
    for (int n : { 4608, 4800 })
    {
        SetupPtr s (createFftSetup (n));
        const auto x = randomSignal (n, (unsigned) n);

        std::vector<long double> c ((size_t) n), sn ((size_t) n);
        for (int j = 0; j < n; ++j)
        {
            const long double a = 2.0L * 3.14159265358979323846264338327950288L * j / n;
            c[(size_t) j] = std::cos (a);
            sn[(size_t) j] = std::sin (a);
        }
        std::vector<long double> refRe ((size_t) n / 2 + 1), refIm ((size_t) n / 2 + 1);
        for (int k = 0; k <= n / 2; ++k)
        {
            long double re = 0, im = 0;
            for (int j = 0; j < n; ++j)
            {
                const auto idx = (size_t) (((std::int64_t) k * j) % n);
                re += x[(size_t) j] * c[idx];
                im -= x[(size_t) j] * sn[idx];
            }
            refRe[(size_t) k] = re;
            refIm[(size_t) k] = im;
        }

        for (int level = 0; level <= best; ++level)
        {
            hvn::detail::setRealFftVectorLimit (level);
            const auto out = forwardOf (*s, x);
            long double errSq = 0, refSq = 0;
            for (int k = 0; k <= n / 2; ++k)
            {
                const long double re = refRe[(size_t) k], im = refIm[(size_t) k];
                const double gr = k == 0 ? out[0] : k == n / 2 ? out[1] : out[(size_t) (2 * k)];
                const double gi = k == 0 || k == n / 2 ? 0.0 : out[(size_t) (2 * k + 1)];
                errSq += (gr - re) * (gr - re) + (gi - im) * (gi - im);
                refSq += re * re + im * im;
            }
            const double relativeRms = (double) std::sqrt (errSq / refSq);
            char figure[32];
            std::snprintf (figure, sizeof (figure), "%.3g", relativeRms);
            RecordProperty ("relative_rms_error_" + std::to_string (n) + "_level_" + std::to_string (level), figure);
            EXPECT_LT (relativeRms, 5e-16) << "N=" << n << " vector level " << level;
        }
    }
}

// Pairs of passes run as one sweep (two radix-4 passes; the first two or three passes when all are
// radix 3 or 5), the pair last or not, with odd or even groups, ordered output written directly or
// not: every such plan shape against the reference DFT, in every build.
TEST (RealFft, FusedPassShapesMatchReferenceDft)
{
    VectorLimitRestore restore;

    const int shapes[] = {
        8,    // 2 4: radix 4 fused with the radix 2 after it
        16,   // 4 4: one fused pair writing the ordered layout, groups of one term
        24,   // 2 4 3: 4 2 fused with odd groups
        32,   // 2 4 4
        48,   // 4 4 3: fused pair with odd groups, ordered
        64,   // 4 4 4
        96,   // 2 4 4 3
        144,  // 4 4 3 3: first pair 3 3, fused 4 4 ordered
        192,  // 4 4 4 3
        384,  // 2 4 4 4 3: 4 2 fused with even groups
        240,  // 4 4 3 5: first pair 5 3
        400,  // 4 4 5 5: first pair 5 5
        432,  // 4 4 3 3 3: first three 3 3 3
        720,  // 4 4 3 3 5: first three 5 3 3
        768,  // 4 4 4 4 3: fused 4 4 twice, the last with even groups, ordered
        900,  // 4 3 3 5 5: first three 5 5 3
        1152, // 2 4 4 4 3 3
        1200, // 4 4 3 5 5
        2000, // 4 4 5 5 5: first three 5 5 5
        2304, // 4 4 4 4 3 3
        23040, // 2 4 4 4 4 3 3 5: first three, their input columns 4 KiB apart (copied a line at a time)
    };
    // Read once: the limit set below lowers what it reports.
    const int best = hvn::detail::realFftVectorLevel();
    for (int level = 0; level <= best; ++level)
    {
        hvn::detail::setRealFftVectorLimit (level);
        for (int n : shapes)
        {
            SCOPED_TRACE ("N=" + std::to_string (n) + " vector level " + std::to_string (level));
            SetupPtr s (createFftSetup (n));
            ASSERT_NE (s, nullptr);
            const auto x = randomSignal (n, (unsigned) n + 11);
            // Every bin of the small sizes; of the large one the edges and a spread between.
            std::vector<int> bins;
            const int step = n > 4096 ? 101 : 1;
            for (int k = 0; k <= n / 2; ++k)
                if (k < 32 || n / 2 - k < 32 || k % step == 0)
                    bins.push_back (k);
            const auto out = forwardOf (*s, x);
            expectMatchesDft (x, out, bins, 1e-11 * n);

            // In place the passes end in the scratch and a copy writes the ordered layout.
            auto inPlace = x;
            std::vector<double> work ((size_t) n);
            fftTransform (s.get(), inPlace.data(), inPlace.data(), work.data(), 0);
            EXPECT_EQ (inPlace, out);
        }
    }
}
