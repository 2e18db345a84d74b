/*
 * Plans and runs real-input FFTs for one lane (double) or two lanes (S_Sample). createSetup
 * factors the size into 4s, at most one 2, then 3s and 5s, and fills a twiddle table laid out
 * stage by stage; the transforms read both from the FftSetup it returns, which destroyFftSetup
 * frees. Forward transforms go to a vector path chosen by realFftVectorLevel, or to the generic
 * forward, which hands per-pass lambdas to forwardWith. The backward transform reorders the
 * ordered spectrum into the layout the passes expect and runs the radix passes, alternating
 * between output and scratch.
 */
#include "analysis/RealFft.h"
#include "analysis/RealFftDetail.h"
#include "analysis/RealFftForward.h"

#include "framework/core/AlignedBuffer.h"

#include <alloca.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

// Every pass is a template over the sample type, so the two-lane form runs the very same arithmetic
// on S_Sample (one SSE2 vector per value) that the one-lane form runs on double.

namespace
{

// Backward passes: p*ido values per group back to l1*p sequences of ido values.
#define BCC(a, b, c) cc[(a) + ido * ((b) + P * (c))]
// BCC addresses run b of input group c (P runs of ido values per group); BCH addresses run b of
// output block c (l1 runs per block). A pass therefore spreads the P runs of the k-th group over
// run k of P separate blocks.
#define BCH(a, b, c) ch[(a) + ido * ((b) + l1 * (c))]

// Radix-2 backward pass: index 0 of each run is built from real sums, the pairs (i - 1, i) for
// even i are combined as complex values with their mirror at ic = ido - i in the other run, and
// the difference is multiplied by the twiddle (wa1[i - 2], wa1[i - 1]) as a complex number.
template <typename T>
void radb2 (int ido, int l1, const T* __restrict cc, T* __restrict ch, const T* wa1)
{
    constexpr int P = 2;
    for (int k = 0; k < l1; ++k)
    {
        BCH (0, k, 0) = BCC (0, 0, k) + BCC (ido - 1, 1, k);
        BCH (0, k, 1) = BCC (0, 0, k) - BCC (ido - 1, 1, k);
    }
    // With ido 1 only the first terms exist; with ido 2 the complex loop is skipped, but the
    // last-term block below still runs.
    if (ido < 2)
        return;
    if (ido > 2)
    {
        for (int k = 0; k < l1; ++k)
        {
            for (int i = 2; i < ido; i += 2)
            {
                const int ic = ido - i;
                BCH (i - 1, k, 0) = BCC (i - 1, 0, k) + BCC (ic - 1, 1, k);
                const T tr2 = BCC (i - 1, 0, k) - BCC (ic - 1, 1, k);
                BCH (i, k, 0) = BCC (i, 0, k) - BCC (ic, 1, k);
                const T ti2 = BCC (i, 0, k) + BCC (ic, 1, k);
                BCH (i - 1, k, 1) = wa1[i - 2] * tr2 - wa1[i - 1] * ti2;
                BCH (i, k, 1) = wa1[i - 2] * ti2 + wa1[i - 1] * tr2;
            }
        }
        // An odd ido ends on a complex pair, so there is no lone last term to handle.
        if (ido % 2 == 1)
            return;
    }
    // An even ido leaves a last term in each run, which gets its own real-only formula.
    for (int k = 0; k < l1; ++k)
    {
        const T a = BCC (ido - 1, 0, k);
        const T b = BCC (0, 1, k);
        BCH (ido - 1, k, 0) = a + a;
        BCH (ido - 1, k, 1) = -(b + b);
    }
}

// Three-run form of the same layout, using taur, sqrt3 and tauiForward. It has no even-ido tail:
// createSetup places 3s and 5s after every 2 and 4, and a pass's ido is the product of the later
// factors, so ido is always odd here.
template <typename T>
void radb3 (int ido, int l1, const T* __restrict cc, T* __restrict ch, const T* wa1, const T* wa2)
{
    constexpr int P = 3;
    for (int k = 0; k < l1; ++k)
    {
        const T tr2 = BCC (ido - 1, 1, k) + BCC (ido - 1, 1, k);
        const T cr2 = BCC (0, 0, k) + taur * tr2;
        BCH (0, k, 0) = BCC (0, 0, k) + tr2;
        const T ci3 = sqrt3 * BCC (0, 2, k);
        BCH (0, k, 1) = cr2 - ci3;
        BCH (0, k, 2) = cr2 + ci3;
    }
    if (ido == 1)
        return;
    for (int k = 0; k < l1; ++k)
    {
        for (int i = 2; i < ido; i += 2)
        {
            const int ic = ido - i;
            const T tr2 = BCC (i - 1, 2, k) + BCC (ic - 1, 1, k);
            const T cr2 = BCC (i - 1, 0, k) + taur * tr2;
            BCH (i - 1, k, 0) = BCC (i - 1, 0, k) + tr2;
            const T ti2 = BCC (i, 2, k) - BCC (ic, 1, k);
            const T ci2 = BCC (i, 0, k) + taur * ti2;
            BCH (i, k, 0) = BCC (i, 0, k) + ti2;
            const T cr3 = tauiForward * (BCC (i - 1, 2, k) - BCC (ic - 1, 1, k));
            const T ci3 = tauiForward * (BCC (i, 2, k) + BCC (ic, 1, k));
            const T dr2 = cr2 - ci3;
            const T dr3 = cr2 + ci3;
            const T di2 = ci2 + cr3;
            const T di3 = ci2 - cr3;
            // A complex multiply of (dr2, di2) by the twiddle (wa1[i - 2], wa1[i - 1]); the same
            // pattern applies each block's twiddle to the other terms.
            BCH (i - 1, k, 1) = wa1[i - 2] * dr2 - wa1[i - 1] * di2;
            BCH (i, k, 1) = wa1[i - 2] * di2 + wa1[i - 1] * dr2;
            BCH (i - 1, k, 2) = wa2[i - 2] * dr3 - wa2[i - 1] * di3;
            BCH (i, k, 2) = wa2[i - 2] * di3 + wa2[i - 1] * dr3;
        }
    }
}

// Four-run pass. Like radb2 it needs both the ido < 2 return and the even-ido tail, because 4s
// come early in the factor list: for n = 16, factors [4, 4], the first pass has ido 4.
template <typename T>
void radb4 (int ido, int l1, const T* __restrict cc, T* __restrict ch, const T* wa1, const T* wa2, const T* wa3)
{
    constexpr int P = 4;
    for (int k = 0; k < l1; ++k)
    {
        const T tr1 = BCC (0, 0, k) - BCC (ido - 1, 3, k);
        const T tr2 = BCC (0, 0, k) + BCC (ido - 1, 3, k);
        const T tr3 = BCC (ido - 1, 1, k) + BCC (ido - 1, 1, k);
        const T tr4 = BCC (0, 2, k) + BCC (0, 2, k);
        BCH (0, k, 0) = tr2 + tr3;
        BCH (0, k, 1) = tr1 - tr4;
        BCH (0, k, 2) = tr2 - tr3;
        BCH (0, k, 3) = tr1 + tr4;
    }
    if (ido < 2)
        return;
    if (ido > 2)
    {
        for (int k = 0; k < l1; ++k)
        {
            for (int i = 2; i < ido; i += 2)
            {
                const int ic = ido - i;
                const T ti1 = BCC (i, 0, k) + BCC (ic, 3, k);
                const T ti2 = BCC (i, 0, k) - BCC (ic, 3, k);
                const T ti3 = BCC (i, 2, k) - BCC (ic, 1, k);
                const T tr4 = BCC (i, 2, k) + BCC (ic, 1, k);
                const T tr1 = BCC (i - 1, 0, k) - BCC (ic - 1, 3, k);
                const T tr2 = BCC (i - 1, 0, k) + BCC (ic - 1, 3, k);
                const T ti4 = BCC (i - 1, 2, k) - BCC (ic - 1, 1, k);
                const T tr3 = BCC (i - 1, 2, k) + BCC (ic - 1, 1, k);
                BCH (i - 1, k, 0) = tr2 + tr3;
                const T cr3 = tr2 - tr3;
                BCH (i, k, 0) = ti2 + ti3;
                const T ci3 = ti2 - ti3;
                const T cr2 = tr1 - tr4;
                const T cr4 = tr1 + tr4;
                const T ci2 = ti1 + ti4;
                const T ci4 = ti1 - ti4;
                BCH (i - 1, k, 1) = wa1[i - 2] * cr2 - wa1[i - 1] * ci2;
                BCH (i, k, 1) = wa1[i - 2] * ci2 + wa1[i - 1] * cr2;
                BCH (i - 1, k, 2) = wa2[i - 2] * cr3 - wa2[i - 1] * ci3;
                BCH (i, k, 2) = wa2[i - 2] * ci3 + wa2[i - 1] * cr3;
                BCH (i - 1, k, 3) = wa3[i - 2] * cr4 - wa3[i - 1] * ci4;
                BCH (i, k, 3) = wa3[i - 2] * ci4 + wa3[i - 1] * cr4;
            }
        }
        if (ido % 2 == 1)
            return;
    }
    for (int k = 0; k < l1; ++k)
    {
        const T ti1 = BCC (0, 1, k) + BCC (0, 3, k);
        const T ti2 = BCC (0, 3, k) - BCC (0, 1, k);
        const T tr1 = BCC (ido - 1, 0, k) - BCC (ido - 1, 2, k);
        const T tr2 = BCC (ido - 1, 0, k) + BCC (ido - 1, 2, k);
        BCH (ido - 1, k, 0) = tr2 + tr2;
        BCH (ido - 1, k, 1) = minusSqrt2 * (ti1 - tr1);
        BCH (ido - 1, k, 2) = ti2 + ti2;
        BCH (ido - 1, k, 3) = minusSqrt2 * (tr1 + ti1);
    }
}

// Five-run pass built from tr11, tr12, ti11 and ti12; like radb3 it only ever sees an odd ido, so
// it has no tail block.
template <typename T>
void radb5 (int ido, int l1, const T* __restrict cc, T* __restrict ch,
            const T* wa1, const T* wa2, const T* wa3, const T* wa4)
{
    constexpr int P = 5;
    for (int k = 0; k < l1; ++k)
    {
        const T ti5 = BCC (0, 2, k) + BCC (0, 2, k);
        const T ti4 = BCC (0, 4, k) + BCC (0, 4, k);
        const T tr2 = BCC (ido - 1, 1, k) + BCC (ido - 1, 1, k);
        const T tr3 = BCC (ido - 1, 3, k) + BCC (ido - 1, 3, k);
        BCH (0, k, 0) = BCC (0, 0, k) + tr2 + tr3;
        const T cr2 = BCC (0, 0, k) + tr11 * tr2 + tr12 * tr3;
        const T cr3 = BCC (0, 0, k) + tr12 * tr2 + tr11 * tr3;
        const T ci5 = ti11 * ti5 + ti12 * ti4;
        const T ci4 = ti12 * ti5 - ti11 * ti4;
        BCH (0, k, 1) = cr2 - ci5;
        BCH (0, k, 2) = cr3 - ci4;
        BCH (0, k, 3) = cr3 + ci4;
        BCH (0, k, 4) = cr2 + ci5;
    }
    if (ido == 1)
        return;
    for (int k = 0; k < l1; ++k)
    {
        for (int i = 2; i < ido; i += 2)
        {
            const int ic = ido - i;
            const T ti5 = BCC (i, 2, k) + BCC (ic, 1, k);
            const T ti2 = BCC (i, 2, k) - BCC (ic, 1, k);
            const T ti4 = BCC (i, 4, k) + BCC (ic, 3, k);
            const T ti3 = BCC (i, 4, k) - BCC (ic, 3, k);
            const T tr5 = BCC (i - 1, 2, k) - BCC (ic - 1, 1, k);
            const T tr2 = BCC (i - 1, 2, k) + BCC (ic - 1, 1, k);
            const T tr4 = BCC (i - 1, 4, k) - BCC (ic - 1, 3, k);
            const T tr3 = BCC (i - 1, 4, k) + BCC (ic - 1, 3, k);
            BCH (i - 1, k, 0) = BCC (i - 1, 0, k) + tr2 + tr3;
            BCH (i, k, 0) = BCC (i, 0, k) + ti2 + ti3;
            const T cr2 = BCC (i - 1, 0, k) + tr11 * tr2 + tr12 * tr3;
            const T ci2 = BCC (i, 0, k) + tr11 * ti2 + tr12 * ti3;
            const T cr3 = BCC (i - 1, 0, k) + tr12 * tr2 + tr11 * tr3;
            const T ci3 = BCC (i, 0, k) + tr12 * ti2 + tr11 * ti3;
            const T cr5 = ti11 * tr5 + ti12 * tr4;
            const T ci5 = ti11 * ti5 + ti12 * ti4;
            const T cr4 = ti12 * tr5 - ti11 * tr4;
            const T ci4 = ti12 * ti5 - ti11 * ti4;
            const T dr3 = cr3 - ci4;
            const T dr4 = cr3 + ci4;
            const T di3 = ci3 + cr4;
            const T di4 = ci3 - cr4;
            const T dr5 = cr2 + ci5;
            const T dr2 = cr2 - ci5;
            const T di5 = ci2 - cr5;
            const T di2 = ci2 + cr5;
            BCH (i - 1, k, 1) = wa1[i - 2] * dr2 - wa1[i - 1] * di2;
            BCH (i, k, 1) = wa1[i - 2] * di2 + wa1[i - 1] * dr2;
            BCH (i - 1, k, 2) = wa2[i - 2] * dr3 - wa2[i - 1] * di3;
            BCH (i, k, 2) = wa2[i - 2] * di3 + wa2[i - 1] * dr3;
            BCH (i - 1, k, 3) = wa3[i - 2] * dr4 - wa3[i - 1] * di4;
            BCH (i, k, 3) = wa3[i - 2] * di4 + wa3[i - 1] * dr4;
            BCH (i - 1, k, 4) = wa4[i - 2] * dr5 - wa4[i - 1] * di5;
            BCH (i, k, 4) = wa4[i - 2] * di5 + wa4[i - 1] * dr5;
        }
    }
}

#undef BCC
#undef BCH

// The twiddles for factor p lie as p - 1 consecutive slices of ido values, matching the t += ido
// step in createSetup; a factor outside 2 to 5 leaves out untouched.
template <typename T>
void runBackwardPass (int p, int ido, int l1, const T* in, T* out, const T* wa)
{
    switch (p)
    {
        case 2: radb2 (ido, l1, in, out, wa); break;
        case 3: radb3 (ido, l1, in, out, wa, wa + ido); break;
        case 4: radb4 (ido, l1, in, out, wa, wa + ido, wa + 2 * ido); break;
        case 5: radb5 (ido, l1, in, out, wa, wa + ido, wa + 2 * ido, wa + 3 * ido); break;
        default: break;
    }
}

#if HVN_STEREO_SSE2
// Two neighbouring complex terms of one lane per SSE2 register: real parts in one, imaginary
// parts in the other.
struct MonoTwo
{
    static constexpr int W = 2;
    using V = S_Sample;

    // Turns two interleaved complex terms (re0, im0, re1, im1) into re = (re0, re1) and im = (im0,
    // im1); store undoes this, and storeReversed writes term 1 before term 0.
    static void load (const double* p, V& re, V& im) noexcept
    {
        const __m128d a = _mm_loadu_pd (p);
        const __m128d b = _mm_loadu_pd (p + 2);
        re = V (_mm_unpacklo_pd (a, b));
        im = V (_mm_unpackhi_pd (a, b));
    }
    static void store (double* p, V re, V im) noexcept
    {
        _mm_storeu_pd (p, _mm_unpacklo_pd (re.vec(), im.vec()));
        _mm_storeu_pd (p + 2, _mm_unpackhi_pd (re.vec(), im.vec()));
    }
    static void storeReversed (double* p, V re, V im) noexcept
    {
        _mm_storeu_pd (p, _mm_unpackhi_pd (re.vec(), im.vec()));
        _mm_storeu_pd (p + 2, _mm_unpacklo_pd (re.vec(), im.vec()));
    }
    // Terms 1, 0 upwards from p.
    static void loadReversed (const double* p, V& re, V& im) noexcept
    {
        const __m128d a = _mm_loadu_pd (p);
        const __m128d b = _mm_loadu_pd (p + 2);
        // Swapping the operands puts term 0, which is stored second, into lane 0.
        re = V (_mm_unpacklo_pd (b, a));
        im = V (_mm_unpackhi_pd (b, a));
    }
};
#endif

template <typename T>
void forward (const FftSetup& s, const T* input, T* output, T* scratch)
{
    // forwardWith receives three callbacks: a pass for one factor, a fused pass with two twiddle
    // tables, and a first-passes step over three factors.
    forwardWith (s, input, output, scratch, [] (int p, int ido, int l1, const T* in, T* out, const T* wa, bool ordered)
                 {
#if HVN_STEREO_SSE2
                     if constexpr (std::is_same_v<T, double>)
                     {
                         // Doubles take MonoTwo only when a run holds at least two complex terms,
                         // (ido - 1) / 2 >= 2: ido 5 qualifies, while ido 3 falls back to the
                         // scalar policy.
                         if ((ido - 1) / 2 >= MonoTwo::W)
                         {
                             runForwardPass<ScalarPolicy<T>, MonoTwo> (p, ido, l1, in, out, wa, ordered);
                             return;
                         }
                     }
#endif
                     runForwardPass<ScalarPolicy<T>> (p, ido, l1, in, out, wa, ordered);
                 },
                 [] (int p2, int ido, int l1, const T* in, T* out, const T* waA, const T* waB, bool ordered)
                 {
#if HVN_STEREO_SSE2
                     // The fused pass always uses MonoTwo for doubles; S_Sample already holds one
                     // vector per value and always uses the scalar forms.
                     if constexpr (std::is_same_v<T, double>)
                     {
                         runFusedPass<MonoTwo> (p2, ido, l1, in, out, waA, waB, ordered);
                         return;
                     }
#endif
                     runFusedPass<ScalarTerm<T>> (p2, ido, l1, in, out, waA, waB, ordered);
                 },
                 [] (int p1, int p2, int p3, int n, const T* in, T* out, const T* waB, const T* waC)
                 { runFirstPasses<ScalarPolicy<T>> (p1, p2, p3, n, in, out, waB, waC); });
}

template <typename T>
void backward (const FftSetup& s, const T* input, T* output, T* scratch)
{
    const int n = s.size;
    const int nf = s.factors[1];
    const T* wa = static_cast<const T*> (s.twiddles);

    // nf is 0 only for n = 1, the one size without factors, and the transform is then a copy.
    if (nf == 0)
    {
        if (n == 1 && input != output)
            output[0] = input[0];
        return;
    }

    int offsets[maxFactors];
    stageOffsets (s, offsets);

    // Ordered layout -> pass layout; safe in place because in[1] is saved and the copy runs upwards.
    T* first = (nf % 2 == 0) ? output : scratch;
    const T nyquist = input[1];
    first[0] = input[0];
    // The ordered layout keeps the real Nyquist term at index 1; the passes want it last, after
    // the pairs from index 2, which shift down by one.
    std::memmove (static_cast<void*> (first + 1), input + 2, sizeof (T) * (std::size_t) (n - 2));
    first[n - 1] = nyquist;

    T* src = first;
    int l1 = 1;
    for (int f = 0; f < nf; ++f)
    {
        const int p = s.factors[2 + f];
        const int l2 = l1 * p;
        const int ido = n / l2;
        T* dst = (src == output) ? scratch : output;
        runBackwardPass (p, ido, l1, src, dst, wa + offsets[f]);
        src = dst;
        l1 = l2;
    }

    if (src != output)
        std::memcpy (static_cast<void*> (output), src, sizeof (T) * (std::size_t) n);
}

// Rounds the address up to the next multiple of 64, e.g. 4104 becomes 4160; callers allocate 64
// extra bytes so that n values still fit after the shift.
template <typename T>
T* stackScratch (void* block)
{
    auto p = reinterpret_cast<std::uintptr_t> (block);
    p = (p + 63) & ~static_cast<std::uintptr_t> (63);
    return reinterpret_cast<T*> (p);
}

// Only n = 1 and even n get past the first check, and only sizes made of 2, 3 and 5 survive the
// factoring; otherwise, or when an allocation fails, it frees what it allocated and returns null.
template <typename T>
FftSetup* createSetup (int n, int lanes)
{
    if (n < 1 || (n > 1 && n % 2 != 0))
        return nullptr;

    auto* setup = new (std::nothrow) FftSetup();
    if (setup == nullptr)
        return nullptr;
    setup->size = n;
    setup->halfSize = n / 2;
    setup->factors[0] = n;
    setup->kind = 0;
    setup->lanes = lanes;

    // Stage f uses (p - 1) * ido entries, i.e. n / l1 - n / (l1 * p); over all stages these
    // telescope to n - 1, so n values suffice.
    setup->twiddles = hvn::alignedAlloc (sizeof (T) * (std::size_t) n, 64);
    if (setup->twiddles == nullptr)
    {
        delete setup;
        return nullptr;
    }

    // 4s first, then at most one 2 put in front, then 3s, then 5s.
    int rest = n;
    int count = 0;
    int list[32];
    // take(2) can fire at most once, because take(4) has already removed every pair of 2s.
    // Example: 96 gives 4, 4, then a 2 in front, then 3, so [2, 4, 4, 3].
    auto take = [&] (int p)
    {
        while (rest % p == 0 && count < 32)
        {
            rest /= p;
            if (p == 2)
            {
                for (int i = count; i > 0; --i)
                    list[i] = list[i - 1];
                list[0] = 2;
            }
            else
            {
                list[count] = p;
            }
            ++count;
        }
    };
    if (n > 1)
    {
        take (4);
        take (2);
        take (3);
        take (5);
    }

    // A size with a prime factor above 5, such as 14 = 2 * 7, leaves rest at 7 and is refused.
    if (rest != 1 || count > maxFactors)
    {
        hvn::alignedFree (setup->twiddles);
        delete setup;
        return nullptr;
    }

    setup->factors[1] = count;
    for (int i = 0; i < count; ++i)
        setup->factors[2 + i] = list[i];

    T* wa = static_cast<T*> (setup->twiddles);
    const double argh = twoPi / (double) n;
    int l1 = 1;
    int t = 0;
    // The last factor's pass has ido = 1 and needs no twiddles, so it is skipped. For stage f,
    // with l1 the product of the earlier factors, slice j holds cos and sin of i * j * l1 * 2π / n
    // as pairs, for i = 1 .. (ido - 1) / 2.
    for (int f = 0; f + 1 < count; ++f)
    {
        const int p = list[f];
        const int ido = n / (l1 * p);
        for (int j = 1; j < p; ++j)
        {
            const double theta = (double) (j * l1) * argh;
            for (int i = 1; i <= (ido - 1) / 2; ++i)
            {
                wa[t + 2 * (i - 1)] = T (std::cos ((double) i * theta));
                wa[t + 2 * (i - 1) + 1] = T (std::sin ((double) i * theta));
            }
            t += ido;
        }
        l1 *= p;
    }
    return setup;
}

} // namespace

FftSetup* createFftSetup (int n)
{
    return createSetup<double> (n, 1);
}

// A two-lane plan with S_Sample twiddles, so left and right are transformed together.
FftSetup* createFftSetupStereo (int n)
{
    return createSetup<S_Sample> (n, 2);
}

// Null is ignored; the twiddle table goes back to the aligned allocator that made it.
void destroyFftSetup (FftSetup* setup)
{
    if (setup == nullptr)
        return;
    hvn::alignedFree (setup->twiddles);
    delete setup;
}

// Direction 0 is forward and takes the vector level realFftVectorLevel reports (2, 1, else the
// generic forward); any other direction runs the backward transform, which has no vector form.
void fftTransform (const FftSetup* setup, const double* input, double* output, double* work, int direction)
{
    const int n = setup->size;
    // Without a caller buffer, n doubles of scratch come from the stack, aligned to 64 bytes, and
    // last only until this function returns.
    if (work == nullptr)
        work = stackScratch<double> (alloca (sizeof (double) * (std::size_t) n + 64));

    if (direction == 0)
    {
        switch (hvn::detail::realFftVectorLevel())
        {
            case 2: hvn::detail::realFftForwardMono<2> (*setup, input, output, work); break;
            case 1: hvn::detail::realFftForwardMono<1> (*setup, input, output, work); break;
            default: forward (*setup, input, output, work); break;
        }
    }
    else
        backward (*setup, input, output, work);
}

// Forward only: the two-lane form has no backward transform. Its dispatch matches fftTransform's.
void fftTransformStereo (const FftSetup* setup, const S_Sample* input, S_Sample* output, S_Sample* work)
{
    const int n = setup->size;
    if (work == nullptr)
        work = stackScratch<S_Sample> (alloca (sizeof (S_Sample) * (std::size_t) n + 64));

    switch (hvn::detail::realFftVectorLevel())
    {
        case 2: hvn::detail::realFftForwardStereo<2> (*setup, input, output, work); break;
        case 1: hvn::detail::realFftForwardStereo<1> (*setup, input, output, work); break;
        default: forward (*setup, input, output, work); break;
    }
}
