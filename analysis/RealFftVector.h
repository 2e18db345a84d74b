#pragma once

// The vector builds of the forward transform: AVX registers carry the (left, right) pairs of two
// neighbouring groups or terms, or four terms or groups of one lane. Included by each build's own
// file after its target switch, with HVN_FFT_LEVEL its level (RealFftDetail.h) and HVN_FFT_FMA
// whether it fuses multiply-adds; everything but the two entry points has internal linkage, so
// every build keeps its own copy.

#include "analysis/RealFftForward.h"

#include <immintrin.h>

namespace
{

struct Pair
{
    __m256d v;
};

inline Pair operator+ (Pair a, Pair b) noexcept { return { _mm256_add_pd (a.v, b.v) }; }
inline Pair operator- (Pair a, Pair b) noexcept { return { _mm256_sub_pd (a.v, b.v) }; }
inline Pair operator* (Pair a, Pair b) noexcept { return { _mm256_mul_pd (a.v, b.v) }; }
inline Pair operator* (double a, Pair b) noexcept { return { _mm256_mul_pd (_mm256_set1_pd (a), b.v) }; }
inline Pair operator- (Pair a) noexcept { return { _mm256_xor_pd (a.v, _mm256_set1_pd (-0.0)) }; }

inline Pair mulAdd (Pair a, Pair b, Pair c) noexcept
{
 #if HVN_FFT_FMA
    return { _mm256_fmadd_pd (a.v, b.v, c.v) };
 #else
    return a * b + c;
 #endif
}
inline Pair mulSub (Pair a, Pair b, Pair c) noexcept
{
 #if HVN_FFT_FMA
    return { _mm256_fmsub_pd (a.v, b.v, c.v) };
 #else
    return a * b - c;
 #endif
}
inline Pair mulAdd (double a, Pair b, Pair c) noexcept { return mulAdd (Pair { _mm256_set1_pd (a) }, b, c); }
inline Pair mulSub (double a, Pair b, Pair c) noexcept { return mulSub (Pair { _mm256_set1_pd (a) }, b, c); }

struct PairIn
{
    const S_Sample* p;
    int stride; // distance from group k to group k + 1

    Pair operator[] (int i) const noexcept
    {
        if (stride == 1)
            return { _mm256_loadu_pd (&p[i].left) };
        const __m128d lo = _mm_load_pd (&p[i].left);
        const __m128d hi = _mm_load_pd (&p[i + stride].left);
        return { _mm256_insertf128_pd (_mm256_castpd128_pd256 (lo), hi, 1) };
    }
};

struct PairRef
{
    S_Sample* a;
    S_Sample* b;

    void operator= (Pair x) const noexcept
    {
        _mm_store_pd (&a->left, _mm256_castpd256_pd128 (x.v));
        _mm_store_pd (&b->left, _mm256_extractf128_pd (x.v, 1));
    }
};

struct PairOut
{
    S_Sample* p;
    int stride;

    PairRef operator[] (int i) const noexcept { return { p + i, p + i + stride }; }
};

// Twiddles are the same for both groups.
struct PairTwiddles
{
    const S_Sample* p;

    Pair operator[] (int i) const noexcept { return { _mm256_broadcast_pd (reinterpret_cast<const __m128d*> (&p[i].left)) }; }
};

struct PairPolicy
{
    using V = Pair;
    static constexpr int kStep = 2;

    // Term (re, im) of groups k and k + 1, stride apart.
    static constexpr bool groupedTerms = true;
    static void loadTerms (const S_Sample* p, int stride, V& re, V& im) noexcept
    {
        re = { _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_load_pd (&p[0].left)), _mm_load_pd (&p[stride].left), 1) };
        im = { _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_load_pd (&p[1].left)), _mm_load_pd (&p[stride + 1].left), 1) };
    }
    static void storeTerms (S_Sample* p, int stride, V re, V im) noexcept
    {
        _mm256_storeu_pd (&p[0].left, _mm256_permute2f128_pd (re.v, im.v, 0x20));
        _mm256_storeu_pd (&p[stride].left, _mm256_permute2f128_pd (re.v, im.v, 0x31));
    }
    static void loadTwiddle (const S_Sample* p, V& re, V& im) noexcept
    {
        re = { _mm256_broadcast_pd (reinterpret_cast<const __m128d*> (&p[0].left)) };
        im = { _mm256_broadcast_pd (reinterpret_cast<const __m128d*> (&p[1].left)) };
    }
    // o[m] holds term m of both groups; the second group's run starts stride after the first's.
    static constexpr bool storesRuns = true;
    template <int count>
    static HVN_FFT_INLINE void storeRun (S_Sample* p, int stride, const V* o) noexcept
    {
        int m = 0;
 #pragma GCC unroll 64
        for (; m + 2 <= count; m += 2)
        {
            _mm256_storeu_pd (&p[m].left, _mm256_permute2f128_pd (o[m].v, o[m + 1].v, 0x20));
            _mm256_storeu_pd (&p[stride + m].left, _mm256_permute2f128_pd (o[m].v, o[m + 1].v, 0x31));
        }
  #pragma GCC unroll 4
        for (; m < count; ++m)
        {
            _mm_storeu_pd (&p[m].left, _mm256_castpd256_pd128 (o[m].v));
            _mm_storeu_pd (&p[stride + m].left, _mm256_extractf128_pd (o[m].v, 1));
        }
    }
    static PairIn in (const S_Sample* p, int stride) noexcept { return { p, stride }; }
    static PairOut out (S_Sample* p, int stride) noexcept { return { p, stride }; }
    static PairTwiddles twiddles (const S_Sample* p) noexcept { return { p }; }
};

// Four groups k .. k+3 of one lane in one register, for the passes with short groups. Groups
// that lie side by side (stride 1) load at once.
struct QuadIn
{
    const double* p;
    int stride;

    Pair operator[] (int i) const noexcept
    {
        if (stride == 1)
            return { _mm256_loadu_pd (p + i) };
        const __m128d lo = _mm_loadh_pd (_mm_load_sd (p + i), p + i + stride);
        const __m128d hi = _mm_loadh_pd (_mm_load_sd (p + i + 2 * stride), p + i + 3 * stride);
        return { _mm256_insertf128_pd (_mm256_castpd128_pd256 (lo), hi, 1) };
    }
};

struct QuadRef
{
    double* p;
    int stride;

    void operator= (Pair x) const noexcept
    {
        const __m128d lo = _mm256_castpd256_pd128 (x.v);
        const __m128d hi = _mm256_extractf128_pd (x.v, 1);
        _mm_storel_pd (p, lo);
        _mm_storeh_pd (p + stride, lo);
        _mm_storel_pd (p + 2 * stride, hi);
        _mm_storeh_pd (p + 3 * stride, hi);
    }
};

struct QuadOut
{
    double* p;
    int stride;

    QuadRef operator[] (int i) const noexcept { return { p + i, stride }; }
};

struct QuadTwiddles
{
    const double* p;

    Pair operator[] (int i) const noexcept { return { _mm256_broadcast_sd (p + i) }; }
};

struct MonoGroupsPolicy
{
    using V = Pair;
    static constexpr int kStep = 4;

    // Measured: faster with the terms of short groups outermost (not so for two lanes).
    static constexpr bool termMajor = true;

    // Term (re, im) of groups k .. k+3, stride apart.
    static constexpr bool groupedTerms = true;
    static void loadTerms (const double* p, int stride, V& re, V& im) noexcept
    {
        const __m256d a = _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_loadu_pd (p)), _mm_loadu_pd (p + 2 * stride), 1);
        const __m256d b = _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_loadu_pd (p + stride)), _mm_loadu_pd (p + 3 * stride), 1);
        re = { _mm256_unpacklo_pd (a, b) };
        im = { _mm256_unpackhi_pd (a, b) };
    }
    static void storeTerms (double* p, int stride, V re, V im) noexcept
    {
        const __m256d a = _mm256_unpacklo_pd (re.v, im.v); // groups 0 and 2
        const __m256d b = _mm256_unpackhi_pd (re.v, im.v); // groups 1 and 3
        _mm_storeu_pd (p, _mm256_castpd256_pd128 (a));
        _mm_storeu_pd (p + stride, _mm256_castpd256_pd128 (b));
        _mm_storeu_pd (p + 2 * stride, _mm256_extractf128_pd (a, 1));
        _mm_storeu_pd (p + 3 * stride, _mm256_extractf128_pd (b, 1));
    }
    static void loadTwiddle (const double* p, V& re, V& im) noexcept
    {
        re = { _mm256_broadcast_sd (p) };
        im = { _mm256_broadcast_sd (p + 1) };
    }
    // o[m] holds term m of the four groups; their runs start stride apart. Four terms at a time
    // go through a 4 x 4 transpose.
    static constexpr bool storesRuns = true;
    template <int count>
    static HVN_FFT_INLINE void storeRun (double* p, int stride, const V* o) noexcept
    {
        int m = 0;
 #pragma GCC unroll 64
        for (; m + 4 <= count; m += 4)
        {
            const __m256d t0 = _mm256_unpacklo_pd (o[m].v, o[m + 1].v);     // g0 m, m+1; g2 m, m+1
            const __m256d t1 = _mm256_unpackhi_pd (o[m].v, o[m + 1].v);     // g1, g3
            const __m256d t2 = _mm256_unpacklo_pd (o[m + 2].v, o[m + 3].v); // g0 m+2, m+3; g2
            const __m256d t3 = _mm256_unpackhi_pd (o[m + 2].v, o[m + 3].v); // g1, g3
            _mm256_storeu_pd (p + m, _mm256_permute2f128_pd (t0, t2, 0x20));
            _mm256_storeu_pd (p + stride + m, _mm256_permute2f128_pd (t1, t3, 0x20));
            _mm256_storeu_pd (p + 2 * stride + m, _mm256_permute2f128_pd (t0, t2, 0x31));
            _mm256_storeu_pd (p + 3 * stride + m, _mm256_permute2f128_pd (t1, t3, 0x31));
        }
  #pragma GCC unroll 4
        for (; m < count; ++m)
            QuadRef { p + m, stride } = o[m];
    }
    static QuadIn in (const double* p, int stride) noexcept { return { p, stride }; }
    static QuadOut out (double* p, int stride) noexcept { return { p, stride }; }
    static QuadTwiddles twiddles (const double* p) noexcept { return { p }; }
};

// Four neighbouring complex terms of one lane: the real parts and the imaginary parts each in one
// register, in the order (0, 2, 1, 3) that unpacking the interleaved pairs gives. Twiddles are read
// the same way, so the order is the same on both sides of every product.
struct MonoQuad
{
    static constexpr int W = 4;
    using V = Pair;

    static void load (const double* p, V& re, V& im) noexcept
    {
        const __m256d a = _mm256_loadu_pd (p);
        const __m256d b = _mm256_loadu_pd (p + 4);
        re = { _mm256_unpacklo_pd (a, b) };
        im = { _mm256_unpackhi_pd (a, b) };
    }
    static void store (double* p, V re, V im) noexcept
    {
        _mm256_storeu_pd (p, _mm256_unpacklo_pd (re.v, im.v));
        _mm256_storeu_pd (p + 4, _mm256_unpackhi_pd (re.v, im.v));
    }
    // Terms 3, 2, 1, 0 upwards from p.
    static void storeReversed (double* p, V re, V im) noexcept
    {
        const __m256d lo = _mm256_unpacklo_pd (re.v, im.v); // terms 0, 1
        const __m256d hi = _mm256_unpackhi_pd (re.v, im.v); // terms 2, 3
        _mm256_storeu_pd (p, _mm256_permute2f128_pd (hi, hi, 1));
        _mm256_storeu_pd (p + 4, _mm256_permute2f128_pd (lo, lo, 1));
    }
    // Terms 3, 2, 1, 0 upwards from p, in the lanes where load puts terms 0 .. 3.
    static void loadReversed (const double* p, V& re, V& im) noexcept
    {
        const __m256d a = _mm256_loadu_pd (p);
        const __m256d b = _mm256_loadu_pd (p + 4);
        const __m256d as = _mm256_permute2f128_pd (a, a, 1);
        const __m256d bs = _mm256_permute2f128_pd (b, b, 1);
        re = { _mm256_unpacklo_pd (bs, as) };
        im = { _mm256_unpackhi_pd (bs, as) };
    }
};

// Two neighbouring complex terms of both lanes: (left, right) of term 0 in the low half, of term 1
// in the high half.
struct StereoDuo
{
    static constexpr int W = 2;
    using V = Pair;

    // Half-register loads merged by insertion, which keeps the loads off the shuffle unit.
    static void load (const S_Sample* p, V& re, V& im) noexcept
    {
        re = { _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_load_pd (&p[0].left)), _mm_load_pd (&p[2].left), 1) };
        im = { _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_load_pd (&p[1].left)), _mm_load_pd (&p[3].left), 1) };
    }
    static void store (S_Sample* p, V re, V im) noexcept
    {
        _mm256_storeu_pd (&p[0].left, _mm256_permute2f128_pd (re.v, im.v, 0x20));
        _mm256_storeu_pd (&p[2].left, _mm256_permute2f128_pd (re.v, im.v, 0x31));
    }
    static void storeReversed (S_Sample* p, V re, V im) noexcept
    {
        _mm256_storeu_pd (&p[0].left, _mm256_permute2f128_pd (re.v, im.v, 0x31));
        _mm256_storeu_pd (&p[2].left, _mm256_permute2f128_pd (re.v, im.v, 0x20));
    }
    static void loadReversed (const S_Sample* p, V& re, V& im) noexcept
    {
        re = { _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_load_pd (&p[2].left)), _mm_load_pd (&p[0].left), 1) };
        im = { _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_load_pd (&p[3].left)), _mm_load_pd (&p[1].left), 1) };
    }
};

} // namespace

namespace hvn::detail
{

template <>
void realFftForwardStereo<HVN_FFT_LEVEL> (const FftSetup& s, const S_Sample* input, S_Sample* output, S_Sample* scratch)
{
    forwardWith (s, input, output, scratch, [] (int p, int ido, int l1, const S_Sample* in, S_Sample* out, const S_Sample* wa, bool ordered)
                 {
                     // Long groups run two terms of one group per register, short ones pairs of
                     // groups; a pass with an odd group count (only l1 = 1) runs one at a time.
                     if ((ido - 1) / 2 >= 2 * StereoDuo::W)
                         runForwardPass<ScalarPolicy<S_Sample>, StereoDuo> (p, ido, l1, in, out, wa, ordered);
                     else if (l1 % 2 == 0)
                         runForwardPass<PairPolicy> (p, ido, l1, in, out, wa, ordered);
                     else
                         runForwardPass<ScalarPolicy<S_Sample>> (p, ido, l1, in, out, wa, ordered);
                 },
                 [] (int p2, int ido, int l1, const S_Sample* in, S_Sample* out, const S_Sample* waA, const S_Sample* waB, bool ordered)
                 { runFusedPass<StereoDuo> (p2, ido, l1, in, out, waA, waB, ordered); },
                 [] (int p1, int p2, int p3, int n, const S_Sample* in, S_Sample* out, const S_Sample* waB, const S_Sample* waC)
                 { runFirstPasses<PairPolicy> (p1, p2, p3, n, in, out, waB, waC); });
}

template <>
void realFftForwardMono<HVN_FFT_LEVEL> (const FftSetup& s, const double* input, double* output, double* scratch)
{
    forwardWith (s, input, output, scratch, [] (int p, int ido, int l1, const double* in, double* out, const double* wa, bool ordered)
                 {
                     if ((ido - 1) / 2 >= MonoQuad::W)
                         runForwardPass<ScalarPolicy<double>, MonoQuad> (p, ido, l1, in, out, wa, ordered);
                     else if (l1 % 4 == 0)
                         runForwardPass<MonoGroupsPolicy> (p, ido, l1, in, out, wa, ordered);
                     else
                         runForwardPass<ScalarPolicy<double>> (p, ido, l1, in, out, wa, ordered);
                 },
                 [] (int p2, int ido, int l1, const double* in, double* out, const double* waA, const double* waB, bool ordered)
                 { runFusedPass<MonoQuad> (p2, ido, l1, in, out, waA, waB, ordered); },
                 [] (int p1, int p2, int p3, int n, const double* in, double* out, const double* waB, const double* waC)
                 { runFirstPasses<MonoGroupsPolicy> (p1, p2, p3, n, in, out, waB, waC); });
}

} // namespace hvn::detail
