#pragma once

// Forward real-data passes in the half-complex arrangement of FFTPACK's real transforms, shared by
// the portable build of the transform and its AVX build. Everything here has internal linkage, so
// each build keeps its own copy. A policy says how a pass reads and writes its values: one value
// per index (double or S_Sample), or, in the AVX build, two neighbouring groups at once.

#include "analysis/RealFft.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace
{

// The butterfly bodies and their accessors must melt into the loops that call them.
#if defined(__GNUC__)
 #define HVN_FFT_INLINE inline __attribute__ ((always_inline))
#else
 #define HVN_FFT_INLINE inline
#endif

#ifndef HVN_FFT_FMA
 #define HVN_FFT_FMA 0
#endif

// a * b + c and a * b - c: one fused step (one rounding) in the build with FMA, a product and a sum
// elsewhere. Every form of a build (one lane or two, one term or several per register) computes a
// value by the same expression, so within a build they agree bit for bit.
HVN_FFT_INLINE double mulAdd (double a, double b, double c) noexcept
{
#if HVN_FFT_FMA
    return __builtin_fma (a, b, c);
#else
    return a * b + c;
#endif
}

HVN_FFT_INLINE double mulSub (double a, double b, double c) noexcept
{
#if HVN_FFT_FMA
    return __builtin_fma (a, b, -c);
#else
    return a * b - c;
#endif
}

HVN_FFT_INLINE S_Sample mulAdd (const S_Sample& a, const S_Sample& b, const S_Sample& c) noexcept
{
#if HVN_FFT_FMA
    return S_Sample (_mm_fmadd_pd (a.vec(), b.vec(), c.vec()));
#else
    return a * b + c;
#endif
}

HVN_FFT_INLINE S_Sample mulSub (const S_Sample& a, const S_Sample& b, const S_Sample& c) noexcept
{
#if HVN_FFT_FMA
    return S_Sample (_mm_fmsub_pd (a.vec(), b.vec(), c.vec()));
#else
    return a * b - c;
#endif
}

HVN_FFT_INLINE S_Sample mulAdd (double a, const S_Sample& b, const S_Sample& c) noexcept { return mulAdd (S_Sample (a), b, c); }
HVN_FFT_INLINE S_Sample mulSub (double a, const S_Sample& b, const S_Sample& c) noexcept { return mulSub (S_Sample (a), b, c); }

constexpr double twoPi = 6.283185307179586;
constexpr double taur = -0.5;
constexpr double tauiForward = 0.8660254037844387;  // sqrt(3)/2
constexpr double sqrt3 = 1.7320508075688774;
constexpr double minusHalfSqrt2 = -0.7071067811865476;
constexpr double minusSqrt2 = -1.4142135623730951;
constexpr double tr11 = 0.30901699437494745;   // cos 72
constexpr double tr12 = -0.8090169943749473;   // cos 144
constexpr double ti11 = 0.9510565162951535;    // sin 72
constexpr double ti12 = 0.5877852522924732;    // sin 144
constexpr int maxFactors = 13;

// Local scratch whose elements start unset: S_Sample's member initialisers would otherwise have
// every array of them zero-filled each time round the loops below (only ever written before read).
template <typename A>
struct Uninitialised
{
    union
    {
        A v;
    };
    Uninitialised() noexcept {}
};

template <typename T>
struct ScalarPolicy
{
    using V = T;
    static constexpr int kStep = 1;
    static const T* in (const T* p, int) noexcept { return p; }
    static T* out (T* p, int) noexcept { return p; }
    static const T* twiddles (const T* p) noexcept { return p; }
};

// No vector form for the inner loops: every complex term goes through the pass's own policy.
struct NoVec
{
    static constexpr int W = 1;
};

// cc holds l1*p sequences of ido values, ch gets l1 groups of p*ido values.
#define FCC(a, b, c) cc[(a) + ido * ((b) + l1 * (c))]
#define FCH(a, b, c) ch[(a) + ido * ((b) + P * (c))]

// Access of one butterfly of the inner loops (the terms i-1, i of input column j, of twiddle row n,
// and of the output columns at i and at ic = ido - i), one group at a time through a policy.
template <typename Pol, typename CC, typename CH, typename TW, int P>
struct PolIo
{
    using V = typename Pol::V;
    const CC& cc;
    const CH& ch;
    const TW* wa;
    int ido, l1, k, i;

    HVN_FFT_INLINE void ld (int j, V& re, V& im) const noexcept
    {
        re = FCC (i - 1, k, j);
        im = FCC (i, k, j);
    }
    HVN_FFT_INLINE void tw (int n, V& re, V& im) const noexcept
    {
        re = wa[n][i - 2];
        im = wa[n][i - 1];
    }
    HVN_FFT_INLINE void st (int j, V re, V im) const noexcept
    {
        FCH (i - 1, j, k) = re;
        FCH (i, j, k) = im;
    }
    HVN_FFT_INLINE void stRev (int j, V re, V im) const noexcept
    {
        const int ic = ido - i;
        FCH (ic - 1, j, k) = re;
        FCH (ic, j, k) = im;
    }
};

// The same access for C::W neighbouring terms i, i+2, ... of one group at once; C loads and stores
// W complex values (re, im pairs) as one vector of real parts and one of imaginary parts.
template <typename C, typename T, int P>
struct VecIo
{
    using V = typename C::V;
    const T* cc;
    T* ch;
    const T* const* wa;
    int ido, l1, k, i;

    HVN_FFT_INLINE void ld (int j, V& re, V& im) const noexcept { C::load (&FCC (i - 1, k, j), re, im); }
    HVN_FFT_INLINE void tw (int n, V& re, V& im) const noexcept { C::load (wa[n] + (i - 2), re, im); }
    HVN_FFT_INLINE void st (int j, V re, V im) const noexcept { C::store (&FCH (i - 1, j, k), re, im); }
    // Term i + 2m goes to ic - 2m, so the block starts 2 (W - 1) below ic - 1 and runs backwards.
    HVN_FFT_INLINE void stRev (int j, V re, V im) const noexcept { C::storeReversed (&FCH (ido - i - 1 - 2 * (C::W - 1), j, k), re, im); }
};

// The access of a policy that carries several groups per register and moves each complex term
// (re, im) of a group as one unit, regrouping in registers (Pol::loadTerms and storeTerms).
template <typename Pol, typename T, int P>
struct GroupedIo
{
    using V = typename Pol::V;
    const T* cc;
    T* ch;
    const T* const* wa;
    int ido, l1, k, i;

    HVN_FFT_INLINE void ld (int j, V& re, V& im) const noexcept { Pol::loadTerms (&FCC (i - 1, k, j), ido, re, im); }
    HVN_FFT_INLINE void tw (int n, V& re, V& im) const noexcept { Pol::loadTwiddle (wa[n] + (i - 2), re, im); }
    HVN_FFT_INLINE void st (int j, V re, V im) const noexcept { Pol::storeTerms (&FCH (i - 1, j, k), P * ido, re, im); }
    HVN_FFT_INLINE void stRev (int j, V re, V im) const noexcept { Pol::storeTerms (&FCH (ido - i - 1, j, k), P * ido, re, im); }
};

template <typename Pol, typename = void>
struct HasGroupedTerms : std::false_type
{
};

template <typename Pol>
struct HasGroupedTerms<Pol, std::void_t<decltype (Pol::groupedTerms)>> : std::bool_constant<Pol::groupedTerms>
{
};

// Policies that run the short groups' terms one at a time over all groups (Pol::termMajor).
template <typename Pol, typename = void>
struct TermMajor : std::false_type
{
};

template <typename Pol>
struct TermMajor<Pol, std::void_t<decltype (Pol::termMajor)>> : std::bool_constant<Pol::termMajor>
{
};

// Policies that store a run of terms of all their groups at once (Pol::storeRun).
template <typename Pol, typename = void>
struct StoresRuns : std::false_type
{
};

template <typename Pol>
struct StoresRuns<Pol, std::void_t<decltype (Pol::storesRuns)>> : std::bool_constant<Pol::storesRuns>
{
};

// a times the conjugate of the twiddle w: (wr ar + wi ai, wr ai - wi ar).
template <typename V>
HVN_FFT_INLINE void timesConjugate (V wr, V wi, V ar, V ai, V& re, V& im) noexcept
{
    re = mulAdd (wr, ar, wi * ai);
    im = mulSub (wr, ai, wi * ar);
}

// Butterfly bodies of the inner loops; every value is computed by the same expression whatever the
// access, so all forms give the same bits.
struct Radf2Body
{
    template <typename V, typename Io>
    static HVN_FFT_INLINE void run (const Io& io);
};

template <typename V, typename Io>
HVN_FFT_INLINE void Radf2Body::run (const Io& io)
{
    V a0r, a0i, a1r, a1i, w1r, w1i;
    io.ld (0, a0r, a0i);
    io.ld (1, a1r, a1i);
    io.tw (0, w1r, w1i);
    V tr2, ti2;
    timesConjugate (w1r, w1i, a1r, a1i, tr2, ti2);
    io.st (0, a0r + tr2, a0i + ti2);
    io.stRev (1, a0r - tr2, ti2 - a0i);
}

struct Radf3Body
{
    template <typename V, typename Io>
    static HVN_FFT_INLINE void run (const Io& io);
};

template <typename V, typename Io>
HVN_FFT_INLINE void Radf3Body::run (const Io& io)
{
    V a0r, a0i, a1r, a1i, a2r, a2i, w1r, w1i, w2r, w2i;
    io.ld (0, a0r, a0i);
    io.ld (1, a1r, a1i);
    io.ld (2, a2r, a2i);
    io.tw (0, w1r, w1i);
    io.tw (1, w2r, w2i);
    V dr2, di2;
    timesConjugate (w1r, w1i, a1r, a1i, dr2, di2);
    V dr3, di3;
    timesConjugate (w2r, w2i, a2r, a2i, dr3, di3);
    const V cr2 = dr2 + dr3;
    const V ci2 = di2 + di3;
    io.st (0, a0r + cr2, a0i + ci2);
    const V tr2 = mulAdd (taur, cr2, a0r);
    const V ti2 = mulAdd (taur, ci2, a0i);
    const V tr3 = tauiForward * (di2 - di3);
    const V ti3 = tauiForward * (dr3 - dr2);
    io.st (2, tr2 + tr3, ti2 + ti3);
    io.stRev (1, tr2 - tr3, ti3 - ti2);
}

struct Radf4Body
{
    template <typename V, typename Io>
    static HVN_FFT_INLINE void run (const Io& io);
};

template <typename V, typename Io>
HVN_FFT_INLINE void Radf4Body::run (const Io& io)
{
    V a0r, a0i, a1r, a1i, a2r, a2i, a3r, a3i, w1r, w1i, w2r, w2i, w3r, w3i;
    io.ld (0, a0r, a0i);
    io.ld (1, a1r, a1i);
    io.ld (2, a2r, a2i);
    io.ld (3, a3r, a3i);
    io.tw (0, w1r, w1i);
    io.tw (1, w2r, w2i);
    io.tw (2, w3r, w3i);
    V cr2, ci2;
    timesConjugate (w1r, w1i, a1r, a1i, cr2, ci2);
    V cr3, ci3;
    timesConjugate (w2r, w2i, a2r, a2i, cr3, ci3);
    V cr4, ci4;
    timesConjugate (w3r, w3i, a3r, a3i, cr4, ci4);
    const V tr1 = cr2 + cr4;
    const V tr4 = cr4 - cr2;
    const V ti1 = ci2 + ci4;
    const V ti4 = ci2 - ci4;
    const V ti2 = a0i + ci3;
    const V ti3 = a0i - ci3;
    const V tr2 = a0r + cr3;
    const V tr3 = a0r - cr3;
    io.st (0, tr1 + tr2, ti1 + ti2);
    io.stRev (3, tr2 - tr1, ti1 - ti2);
    io.st (2, ti4 + tr3, tr4 + ti3);
    io.stRev (1, tr3 - ti4, tr4 - ti3);
}

struct Radf5Body
{
    template <typename V, typename Io>
    static HVN_FFT_INLINE void run (const Io& io);
};

template <typename V, typename Io>
HVN_FFT_INLINE void Radf5Body::run (const Io& io)
{
    V a0r, a0i, a1r, a1i, a2r, a2i, a3r, a3i, a4r, a4i, w1r, w1i, w2r, w2i, w3r, w3i, w4r, w4i;
    io.ld (0, a0r, a0i);
    io.ld (1, a1r, a1i);
    io.ld (2, a2r, a2i);
    io.ld (3, a3r, a3i);
    io.ld (4, a4r, a4i);
    io.tw (0, w1r, w1i);
    io.tw (1, w2r, w2i);
    io.tw (2, w3r, w3i);
    io.tw (3, w4r, w4i);
    V dr2, di2;
    timesConjugate (w1r, w1i, a1r, a1i, dr2, di2);
    V dr3, di3;
    timesConjugate (w2r, w2i, a2r, a2i, dr3, di3);
    V dr4, di4;
    timesConjugate (w3r, w3i, a3r, a3i, dr4, di4);
    V dr5, di5;
    timesConjugate (w4r, w4i, a4r, a4i, dr5, di5);
    const V cr2 = dr2 + dr5;
    const V ci5 = dr5 - dr2;
    const V cr5 = di2 - di5;
    const V ci2 = di2 + di5;
    const V cr3 = dr3 + dr4;
    const V ci4 = dr4 - dr3;
    const V cr4 = di3 - di4;
    const V ci3 = di3 + di4;
    io.st (0, a0r + cr2 + cr3, a0i + ci2 + ci3);
    const V tr2 = mulAdd (tr12, cr3, mulAdd (tr11, cr2, a0r));
    const V ti2 = mulAdd (tr12, ci3, mulAdd (tr11, ci2, a0i));
    const V tr3 = mulAdd (tr11, cr3, mulAdd (tr12, cr2, a0r));
    const V ti3 = mulAdd (tr11, ci3, mulAdd (tr12, ci2, a0i));
    const V tr5 = mulAdd (ti11, cr5, ti12 * cr4);
    const V ti5 = mulAdd (ti11, ci5, ti12 * ci4);
    const V tr4 = mulSub (ti12, cr5, ti11 * cr4);
    const V ti4 = mulSub (ti12, ci5, ti11 * ci4);
    io.st (2, tr2 + tr5, ti2 + ti5);
    io.stRev (1, tr2 - tr5, ti5 - ti2);
    io.st (4, tr3 + tr4, ti3 + ti4);
    io.stRev (3, tr3 - tr4, ti4 - ti3);
}

// The last pass (one group) can write the ordered layout itself: with chp one past the start of
// the output, term m lands at m + 1, except the DC term (0), which goes to the start, and the
// Nyquist term (N - 1, written by the first part of radix 2 and 4), which goes to index 1.
template <typename T>
struct OrderedOut
{
    T* p;
    int last;

    T& operator[] (int i) const noexcept { return p[i == 0 ? -1 : (i == last ? 0 : i)]; }
};

template <typename Pol, bool Ordered, typename T>
auto firstPartOut (T* chp, int stride) noexcept
{
    if constexpr (Ordered)
        return OrderedOut<T> { chp, stride - 1 };
    else
        return Pol::out (chp, stride);
}

// The inner loops of one pass: for each group, the terms 2 .. ido-1 in pairs, first C::W at a time
// (when C has a vector form, with Pol then one group at a time), the rest through Pol.
template <typename Pol, typename C, int P, typename Body, typename T>
HVN_FFT_INLINE void innerLoops (int ido, int l1, const T* ccp, T* chp, const T* const* wa)
{
    using CC = decltype (Pol::in (ccp, ido));
    using CH = decltype (Pol::out (chp, P * ido));
    using TW = decltype (Pol::twiddles (wa[0]));
    const CC cc = Pol::in (ccp, ido);
    const CH ch = Pol::out (chp, P * ido);
    const TW tw[4] = { Pol::twiddles (wa[0]), Pol::twiddles (wa[P > 2 ? 1 : 0]), Pol::twiddles (wa[P > 3 ? 2 : 0]),
                       Pol::twiddles (wa[P > 4 ? 3 : 0]) };
    using Io = PolIo<Pol, CC, CH, TW, P>;
    if constexpr (C::W == 1 && TermMajor<Pol>::value)
    {
        // Short groups: one term of all groups at a time, so its twiddles stay at hand.
        if (ido <= 11)
        {
            for (int i = 2; i < ido; i += 2)
            {
                for (int k = 0; k < l1; k += Pol::kStep)
                {
                    if constexpr (HasGroupedTerms<Pol>::value)
                        Body::template run<typename Pol::V> (GroupedIo<Pol, T, P> { ccp, chp, wa, ido, l1, k, i });
                    else
                        Body::template run<typename Pol::V> (Io { cc, ch, tw, ido, l1, k, i });
                }
            }
            return;
        }
    }
    for (int k = 0; k < l1; k += Pol::kStep)
    {
        int i = 2;
        if constexpr (C::W > 1)
        {
            for (; i + 2 * (C::W - 1) < ido; i += 2 * C::W)
                Body::template run<typename C::V> (VecIo<C, T, P> { ccp, chp, wa, ido, l1, k, i });
        }
        for (; i < ido; i += 2)
        {
            if constexpr (HasGroupedTerms<Pol>::value)
                Body::template run<typename Pol::V> (GroupedIo<Pol, T, P> { ccp, chp, wa, ido, l1, k, i });
            else
                Body::template run<typename Pol::V> (Io { cc, ch, tw, ido, l1, k, i });
        }
    }
}

template <typename Pol, typename C, bool Ordered = false, typename T>
void radf2 (int ido, int l1, const T* ccp, T* chp, const T* wa1p)
{
    constexpr int P = 2;
    const auto cc = Pol::in (ccp, ido);
    auto ch = Pol::out (chp, P * ido);
    {
        const auto ch = firstPartOut<Pol, Ordered> (chp, P * ido);
        for (int k = 0; k < l1; k += Pol::kStep)
        {
            FCH (0, 0, k) = FCC (0, k, 0) + FCC (0, k, 1);
            FCH (ido - 1, 1, k) = FCC (0, k, 0) - FCC (0, k, 1);
        }
    }
    if (ido < 2)
        return;
    if (ido > 2)
    {
        const T* wa[1] = { wa1p };
        innerLoops<Pol, C, P, Radf2Body> (ido, l1, ccp, chp, wa);
        if (ido % 2 == 1)
            return;
    }
    for (int k = 0; k < l1; k += Pol::kStep)
    {
        FCH (0, 1, k) = -FCC (ido - 1, k, 1);
        FCH (ido - 1, 0, k) = FCC (ido - 1, k, 0);
    }
}

template <typename Pol, typename C, typename T>
void radf3 (int ido, int l1, const T* ccp, T* chp, const T* wa1p, const T* wa2p)
{
    constexpr int P = 3;
    using V = typename Pol::V;
    const auto cc = Pol::in (ccp, ido);
    auto ch = Pol::out (chp, P * ido);
    for (int k = 0; k < l1; k += Pol::kStep)
    {
        const V cr2 = FCC (0, k, 1) + FCC (0, k, 2);
        FCH (0, 0, k) = FCC (0, k, 0) + cr2;
        FCH (0, 2, k) = tauiForward * (FCC (0, k, 2) - FCC (0, k, 1));
        FCH (ido - 1, 1, k) = mulAdd (taur, cr2, V (FCC (0, k, 0)));
    }
    if (ido == 1)
        return;
    const T* wa[2] = { wa1p, wa2p };
    innerLoops<Pol, C, P, Radf3Body> (ido, l1, ccp, chp, wa);
}

template <typename Pol, typename C, bool Ordered = false, typename T>
void radf4 (int ido, int l1, const T* ccp, T* chp, const T* wa1p, const T* wa2p, const T* wa3p)
{
    constexpr int P = 4;
    using V = typename Pol::V;
    const auto cc = Pol::in (ccp, ido);
    auto ch = Pol::out (chp, P * ido);
    {
        const auto ch = firstPartOut<Pol, Ordered> (chp, P * ido);
        for (int k = 0; k < l1; k += Pol::kStep)
        {
            const V tr1 = FCC (0, k, 1) + FCC (0, k, 3);
            const V tr2 = FCC (0, k, 0) + FCC (0, k, 2);
            FCH (0, 0, k) = tr1 + tr2;
            FCH (ido - 1, 3, k) = tr2 - tr1;
            FCH (ido - 1, 1, k) = FCC (0, k, 0) - FCC (0, k, 2);
            FCH (0, 2, k) = FCC (0, k, 3) - FCC (0, k, 1);
        }
    }
    if (ido < 2)
        return;
    if (ido > 2)
    {
        const T* wa[3] = { wa1p, wa2p, wa3p };
        innerLoops<Pol, C, P, Radf4Body> (ido, l1, ccp, chp, wa);
        if (ido % 2 == 1)
            return;
    }
    for (int k = 0; k < l1; k += Pol::kStep)
    {
        const V a = FCC (ido - 1, k, 1);
        const V b = FCC (ido - 1, k, 3);
        const V c = FCC (ido - 1, k, 2);
        const V d = FCC (ido - 1, k, 0);
        const V ti1 = minusHalfSqrt2 * (a + b);
        const V tr1 = minusHalfSqrt2 * (b - a);
        FCH (ido - 1, 0, k) = tr1 + d;
        FCH (ido - 1, 2, k) = d - tr1;
        FCH (0, 1, k) = ti1 - c;
        FCH (0, 3, k) = ti1 + c;
    }
}

template <typename Pol, typename C, typename T>
void radf5 (int ido, int l1, const T* ccp, T* chp,
            const T* wa1p, const T* wa2p, const T* wa3p, const T* wa4p)
{
    constexpr int P = 5;
    using V = typename Pol::V;
    const auto cc = Pol::in (ccp, ido);
    auto ch = Pol::out (chp, P * ido);
    for (int k = 0; k < l1; k += Pol::kStep)
    {
        const V cr2 = FCC (0, k, 4) + FCC (0, k, 1);
        const V ci5 = FCC (0, k, 4) - FCC (0, k, 1);
        const V cr3 = FCC (0, k, 3) + FCC (0, k, 2);
        const V ci4 = FCC (0, k, 3) - FCC (0, k, 2);
        FCH (0, 0, k) = FCC (0, k, 0) + cr2 + cr3;
        const V x0 = FCC (0, k, 0);
        FCH (ido - 1, 1, k) = mulAdd (tr12, cr3, mulAdd (tr11, cr2, x0));
        FCH (0, 2, k) = mulAdd (ti11, ci5, ti12 * ci4);
        FCH (ido - 1, 3, k) = mulAdd (tr11, cr3, mulAdd (tr12, cr2, x0));
        FCH (0, 4, k) = mulSub (ti12, ci5, ti11 * ci4);
    }
    if (ido == 1)
        return;
    const T* wa[4] = { wa1p, wa2p, wa3p, wa4p };
    innerLoops<Pol, C, P, Radf5Body> (ido, l1, ccp, chp, wa);
}

#undef FCC
#undef FCH

// One complex term per access: the remaining terms of the fused passes below.
template <typename T>
struct ScalarTerm
{
    static constexpr int W = 1;
    using V = T;

    static void load (const T* p, V& re, V& im) noexcept
    {
        re = p[0];
        im = p[1];
    }
    static void loadReversed (const T* p, V& re, V& im) noexcept { load (p, re, im); }
    static void store (T* p, V re, V im) noexcept
    {
        p[0] = re;
        p[1] = im;
    }
    static void storeReversed (T* p, V re, V im) noexcept { store (p, re, im); }
};

// A radix-4 pass and the pass after it in one sweep over memory (see radf4x): the first pass's
// butterflies read the input and leave their four outputs in registers (slot[2j], slot[2j+1]).
template <typename C, typename T>
struct FusedFirstIo
{
    using V = typename C::V;
    const T* cc; // the group's first term
    const T* const* wa;
    int stride, i; // stride: from one input column to the next
    V* slot;

    HVN_FFT_INLINE void ld (int j, V& re, V& im) const noexcept { C::load (cc + (i - 1) + stride * j, re, im); }
    HVN_FFT_INLINE void tw (int n, V& re, V& im) const noexcept { C::load (wa[n] + (i - 2), re, im); }
    HVN_FFT_INLINE void st (int j, V re, V im) const noexcept
    {
        slot[2 * j] = re;
        slot[2 * j + 1] = im;
    }
    HVN_FFT_INLINE void stRev (int j, V re, V im) const noexcept { st (j, re, im); }
};

// The second pass's butterfly at term ip (of lane 0) reads column j from in[j * inStride] and
// writes the group at ch. Desc: the lanes hold the terms ip, ip - 2, ... (the first pass's mirrored
// outputs), so twiddles and stores run the other way round.
template <typename C, typename T, bool Desc>
struct FusedSecondIo
{
    using V = typename C::V;
    const V* in;
    int inStride;
    const T* const* wa;
    T* ch;
    int ido, ip;

    static constexpr int span = 2 * (C::W - 1);

    HVN_FFT_INLINE void ld (int j, V& re, V& im) const noexcept
    {
        re = in[j * inStride];
        im = in[j * inStride + 1];
    }
    HVN_FFT_INLINE void tw (int n, V& re, V& im) const noexcept
    {
        if constexpr (Desc)
            C::loadReversed (wa[n] + (ip - 2 - span), re, im);
        else
            C::load (wa[n] + (ip - 2), re, im);
    }
    HVN_FFT_INLINE void st (int j, V re, V im) const noexcept
    {
        if constexpr (Desc)
            C::storeReversed (ch + (ip - 1 - span) + ido * j, re, im);
        else
            C::store (ch + (ip - 1) + ido * j, re, im);
    }
    HVN_FFT_INLINE void stRev (int j, V re, V im) const noexcept
    {
        if constexpr (Desc)
            C::store (ch + (ido - ip - 1) + ido * j, re, im);
        else
            C::storeReversed (ch + (ido - ip - 1 - span) + ido * j, re, im);
    }
};

// Butterflies of the first pass at term i of the P2 groups that one group of the second pass reads,
// then the second pass's four butterflies those outputs make: terms i, 2 ido - i, 2 ido + i and
// 4 ido - i. Same expressions as the two passes, so the same bits.
template <int P2, typename C, typename T>
HVN_FFT_INLINE void fused4Step (int ido, int l1, int l1b, int k2, int i, const T* cc, T* chk, const T* const* waA,
                                const T* const* waB)
{
    using V = typename C::V;
    using Body = std::conditional_t<P2 == 4, Radf4Body, Radf2Body>;
    Uninitialised<V[P2][4][2]> aStore;
    auto& a = aStore.v;
#pragma GCC unroll 4
    for (int jp = 0; jp < P2; ++jp)
        Radf4Body::run<V> (FusedFirstIo<C, T> { cc + ido * (k2 + l1b * jp), waA, ido * l1, i, &a[jp][0][0] });
    const int idoB = 4 * ido;
    Body::template run<V> (FusedSecondIo<C, T, false> { &a[0][0][0], 8, waB, chk, idoB, i });
    Body::template run<V> (FusedSecondIo<C, T, true> { &a[0][1][0], 8, waB, chk, idoB, 2 * ido - i });
    Body::template run<V> (FusedSecondIo<C, T, false> { &a[0][2][0], 8, waB, chk, idoB, 2 * ido + i });
    Body::template run<V> (FusedSecondIo<C, T, true> { &a[0][3][0], 8, waB, chk, idoB, 4 * ido - i });
}

// A radix-4 pass (ido, l1) and the radix-P2 pass after it (4 ido, l1 / P2; P2 is 4 or 2) in one
// sweep, so the intermediate array is never written. C carries several terms per register on the
// long runs.
template <typename C, int P2, bool Ordered = false, typename T>
void radf4x (int ido, int l1, const T* cc, T* chp, const T* waAp, const T* waBp)
{
    using Body = std::conditional_t<P2 == 4, Radf4Body, Radf2Body>;
    const int l1b = l1 / P2;
    const int idoB = 4 * ido;
    const int stride = ido * l1; // first pass: from one input column to the next
    const T* waA[3] = { waAp, waAp + ido, waAp + 2 * ido };
    const T* waB[3] = { waBp, waBp + idoB, waBp + 2 * idoB };
    const auto och = firstPartOut<ScalarPolicy<T>, Ordered> (chp, P2 * idoB);

    for (int k2 = 0; k2 < l1b; ++k2)
    {
        T* chk = chp + P2 * idoB * k2;

        // The first pass's first and last terms: sp[j'][column][0] at the column's start,
        // [1] at its end (the same place when ido is 1).
        Uninitialised<T[P2][4][2]> spStore;
        auto& sp = spStore.v;
#pragma GCC unroll 5
        for (int jp = 0; jp < P2; ++jp)
        {
            const T* c = cc + ido * (k2 + l1b * jp);
            const T tr1 = c[stride] + c[3 * stride];
            const T tr2 = c[0] + c[2 * stride];
            sp[jp][0][0] = tr1 + tr2;
            sp[jp][3][1] = tr2 - tr1;
            sp[jp][1][1] = c[0] - c[2 * stride];
            sp[jp][2][0] = c[3 * stride] - c[stride];
            if (ido % 2 == 0)
            {
                const T a = c[ido - 1 + stride];
                const T b = c[ido - 1 + 3 * stride];
                const T cv = c[ido - 1 + 2 * stride];
                const T d = c[ido - 1];
                const T ti1 = minusHalfSqrt2 * (a + b);
                const T tr1b = minusHalfSqrt2 * (b - a);
                sp[jp][0][1] = tr1b + d;
                sp[jp][2][1] = d - tr1b;
                sp[jp][1][0] = ti1 - cv;
                sp[jp][3][0] = ti1 + cv;
            }
            else
            {
                // Not read when ido is odd; set so that no path reads an unset value.
                sp[jp][0][1] = sp[jp][2][1] = sp[jp][1][0] = sp[jp][3][0] = T {};
            }
        }

        // Second pass, first term (column starts) and last term (column ends; 4 ido is even) ...
        const int base = P2 * idoB * k2;
        if constexpr (P2 == 4)
        {
            const T tr1 = sp[1][0][0] + sp[3][0][0];
            const T tr2 = sp[0][0][0] + sp[2][0][0];
            och[base] = tr1 + tr2;
            och[base + idoB - 1 + 3 * idoB] = tr2 - tr1;
            och[base + idoB - 1 + idoB] = sp[0][0][0] - sp[2][0][0];
            och[base + 2 * idoB] = sp[3][0][0] - sp[1][0][0];

            const T a = sp[1][3][1];
            const T b = sp[3][3][1];
            const T cv = sp[2][3][1];
            const T d = sp[0][3][1];
            const T ti1 = minusHalfSqrt2 * (a + b);
            const T tr1b = minusHalfSqrt2 * (b - a);
            chk[idoB - 1] = tr1b + d;
            chk[idoB - 1 + 2 * idoB] = d - tr1b;
            chk[idoB] = ti1 - cv;
            chk[3 * idoB] = ti1 + cv;
        }
        else
        {
            och[base] = sp[0][0][0] + sp[1][0][0];
            och[base + idoB - 1 + idoB] = sp[0][0][0] - sp[1][0][0];

            chk[idoB] = -sp[1][3][1];
            chk[idoB - 1] = sp[0][3][1];
        }
        // ... and the terms made of the first pass's first and last terms.
        auto special = [&] (int ip, int colRe, int endRe, int colIm, int endIm)
        {
            Uninitialised<T[P2][2]> inStore;
            auto& in = inStore.v;
#pragma GCC unroll 5
            for (int jp = 0; jp < P2; ++jp)
            {
                in[jp][0] = sp[jp][colRe][endRe];
                in[jp][1] = sp[jp][colIm][endIm];
            }
            Body::template run<T> (FusedSecondIo<ScalarTerm<T>, T, false> { &in[0][0], 2, waB, chk, idoB, ip });
        };
        special (2 * ido, 1, 1, 2, 0);
        if (ido % 2 == 0)
        {
            special (ido, 0, 1, 1, 0);
            special (3 * ido, 2, 1, 3, 0);
        }

        int i = 2;
        if constexpr (C::W > 1)
        {
            for (; i + 2 * (C::W - 1) < ido; i += 2 * C::W)
                fused4Step<P2, C> (ido, l1, l1b, k2, i, cc, chk, waA, waB);
        }
        for (; i < ido; i += 2)
            fused4Step<P2, ScalarTerm<T>> (ido, l1, l1b, k2, i, cc, chk, waA, waB);
    }
}

// Offset of each stage's twiddles in the table, in plan order.
void stageOffsets (const FftSetup& s, int* offsets)
{
    const int n = s.size;
    const int nf = s.factors[1];
    int l1 = 1;
    int t = 0;
    for (int f = 0; f < nf; ++f)
    {
        const int p = s.factors[2 + f];
        offsets[f] = t;
        t += (p - 1) * (n / (l1 * p));
        l1 *= p;
    }
}

// Twiddle pair (re, im) at p, spread over the groups a register of the policy carries.
template <typename Pol, typename T>
HVN_FFT_INLINE void twiddleOf (const T* p, typename Pol::V& re, typename Pol::V& im) noexcept
{
    if constexpr (HasGroupedTerms<Pol>::value)
        Pol::loadTwiddle (p, re, im);
    else
    {
        re = p[0];
        im = p[1];
    }
}

// A butterfly at term i of a pass that runs in registers (registerPass): the pass before's outputs
// in a[], its own in o[], both at pos + Ido * column.
template <typename Pol, typename T, int Ido>
struct RegisterIo
{
    using V = typename Pol::V;
    const V* a;
    V* o;
    const T* const* wa;
    int i;

    HVN_FFT_INLINE void ld (int j, V& re, V& im) const noexcept
    {
        re = a[i - 1 + Ido * j];
        im = a[i + Ido * j];
    }
    HVN_FFT_INLINE void tw (int n, V& re, V& im) const noexcept { twiddleOf<Pol> (wa[n] + (i - 2), re, im); }
    HVN_FFT_INLINE void st (int j, V re, V im) const noexcept
    {
        o[i - 1 + Ido * j] = re;
        o[i + Ido * j] = im;
    }
    HVN_FFT_INLINE void stRev (int j, V re, V im) const noexcept
    {
        o[Ido - i - 1 + Ido * j] = re;
        o[Ido - i + Ido * j] = im;
    }
};

// First part (the group's term 0) of a radix 3 or 5 pass: x (j) reads column j, out (pos) is the
// output at pos; the expressions of radf3 and radf5, with ido the group length.
template <int P, typename V, typename X, typename Out>
HVN_FFT_INLINE void firstPartOdd (int ido, const X& x, const Out& out)
{
    if constexpr (P == 3)
    {
        const V cr2 = x (1) + x (2);
        out (0) = x (0) + cr2;
        out (2 * ido) = tauiForward * (x (2) - x (1));
        out (ido - 1 + ido) = mulAdd (taur, cr2, x (0));
    }
    else
    {
        const V cr2 = x (4) + x (1);
        const V ci5 = x (4) - x (1);
        const V cr3 = x (3) + x (2);
        const V ci4 = x (3) - x (2);
        out (0) = x (0) + cr2 + cr3;
        out (ido - 1 + ido) = mulAdd (tr12, cr3, mulAdd (tr11, cr2, x (0)));
        out (2 * ido) = mulAdd (ti11, ci5, ti12 * ci4);
        out (ido - 1 + 3 * ido) = mulAdd (tr11, cr3, mulAdd (tr12, cr2, x (0)));
        out (4 * ido) = mulSub (ti12, ci5, ti11 * ci4);
    }
}

// One group of a radix-3 or radix-5 pass whose input is in registers: P columns of Ido terms in
// a[] (column j from a + Ido j), the group's P Ido outputs to o[]; wa is the pass's twiddle table.
template <typename Pol, int P, int Ido, typename T>
HVN_FFT_INLINE void registerPass (const typename Pol::V* a, typename Pol::V* o, const T* wa)
{
    using V = typename Pol::V;
    using Body = std::conditional_t<P == 3, Radf3Body, Radf5Body>;
    const T* rows[4] = { wa, wa + Ido, wa + 2 * Ido, wa + 3 * Ido };
    firstPartOdd<P, V> (
        Ido, [&] (int j) -> V { return a[Ido * j]; }, [&] (int pos) -> V& { return o[pos]; });
    for (int i = 2; i < Ido; i += 2)
        Body::template run<V> (RegisterIo<Pol, T, Ido> { a, o, rows, i });
}

// One group of the second of the first two passes (radix P1, whose groups are one term, then
// radix P2), computed in registers from the first pass's input: x (jp, j) reads input column j of
// the jp-th first-pass group the second pass reads. The group's P1 P2 outputs go to o[].
template <typename Pol, int P1, int P2, typename T, typename X>
HVN_FFT_INLINE void pairGroup (const X& x, const T* waB, typename Pol::V* o)
{
    using V = typename Pol::V;
    Uninitialised<V[P1 * P2]> aStore;
    auto& a = aStore.v;
#pragma GCC unroll 5
    for (int jp = 0; jp < P2; ++jp)
    {
        firstPartOdd<P1, V> (
            1, [&] (int j) -> V { return x (jp, j); }, [&] (int pos) -> V& { return a[pos + P1 * jp]; });
    }
    registerPass<Pol, P2, P1> (a, o, waB);
}

template <typename Pol, int count, typename T>
HVN_FFT_INLINE void storeGroupRun (T* chp, const typename Pol::V* o)
{
    if constexpr (StoresRuns<Pol>::value)
        Pol::template storeRun<count> (chp, count, o);
    else
    {
        auto ch = Pol::out (chp, count);
#pragma GCC unroll 128
        for (int m = 0; m < count; ++m)
            ch[m] = o[m];
    }
}

// Runs group (k, x) for the groups k = 0, kStep, ... below l1 of the first passes, whose input
// has Columns columns l1 apart: x (k, c) reads column c at group k. When l1 is a multiple of 2 KiB
// the columns fall into one or two sets of the level-1 cache; many more of them than a set has ways
// (8 to 12) evict each other's lines, read in lockstep, before the rest of a line is used. Then a
// block of groups first copies four lines of every column. Measured: that copy costs more than it
// saves with 9 columns or with columns spread over more sets, and saves with 75 in one or two.
template <typename Pol, int Columns, typename T, typename Group>
HVN_FFT_INLINE void forEachFirstGroup (const T* ccp, int l1, Group group)
{
    using V = typename Pol::V;
    constexpr int block = 4 * 64 / (int) sizeof (T);
    if (Columns > 16 && (l1 * sizeof (T)) % 2048 == 0 && l1 % block == 0 && block % Pol::kStep == 0)
    {
        alignas (64) Uninitialised<T[Columns * block]> stageStore;
        auto& stage = stageStore.v;
        const auto st = Pol::in (stage, 1);
        for (int k0 = 0; k0 < l1; k0 += block)
        {
            for (int c = 0; c < Columns; ++c)
                std::memcpy (static_cast<void*> (stage + block * c), ccp + k0 + l1 * c, sizeof (T) * block);
            for (int k = 0; k < block; k += Pol::kStep)
                group (k0 + k, [&] (int, int c) -> V { return st[k + block * c]; });
        }
        return;
    }
    const auto cc = Pol::in (ccp, 1);
    for (int k = 0; k < l1; k += Pol::kStep)
        group (k, [&] (int kk, int c) -> V { return cc[kk + l1 * c]; });
}

// The first two passes when both are radix 3 or 5 (the first has groups of one term): for each
// group of the second pass (Pol::kStep of them at once), the P2 groups of the first pass it reads
// are computed in registers, so the intermediate array is never written.
template <typename Pol, int P1, int P2, typename T>
void firstPairInRegisters (int n, const T* ccp, T* chp, const T* waBp)
{
    using V = typename Pol::V;
    const int l1b = n / (P1 * P2);
    forEachFirstGroup<Pol, P1 * P2> (ccp, l1b, [&] (int k, auto x)
    {
        Uninitialised<V[P1 * P2]> oStore;
        auto& o = oStore.v;
        pairGroup<Pol, P1, P2> ([&] (int jp, int j) -> V { return x (k, jp + P2 * j); }, waBp, o);
        storeGroupRun<Pol, P1 * P2> (chp + P1 * P2 * k, o);
    });
}

// The same for the first three passes when all three are radix 3 or 5: the third pass's group
// reads P3 groups of the second, each made in registers as above.
template <typename Pol, int P1, int P2, int P3, typename T>
void firstTripleInRegisters (int n, const T* ccp, T* chp, const T* waBp, const T* waCp)
{
    using V = typename Pol::V;
    constexpr int I2 = P1 * P2; // the third pass's group length
    const int l1c = n / (I2 * P3);
    forEachFirstGroup<Pol, I2 * P3> (ccp, l1c, [&] (int k, auto x)
    {
        Uninitialised<V[I2 * P3]> bStore;
        auto& b = bStore.v;
        for (int jq = 0; jq < P3; ++jq)
            pairGroup<Pol, P1, P2> ([&] (int jp, int j) -> V { return x (k, jq + P3 * (jp + P2 * j)); }, waBp, b + I2 * jq);
        Uninitialised<V[I2 * P3]> oStore;
        auto& o = oStore.v;
        registerPass<Pol, P3, I2> (b, o, waCp);
        storeGroupRun<Pol, I2 * P3> (chp + I2 * P3 * k, o);
    });
}

// p3 = 0: only the first two passes. The plan order puts 3s before 5s, so p1 >= p2 >= p3.
template <typename Pol, typename T>
void runFirstPasses (int p1, int p2, int p3, int n, const T* in, T* out, const T* waB, const T* waC)
{
    if (p3 == 0)
    {
        if (p1 == 3)
            firstPairInRegisters<Pol, 3, 3> (n, in, out, waB);
        else if (p2 == 3)
            firstPairInRegisters<Pol, 5, 3> (n, in, out, waB);
        else
            firstPairInRegisters<Pol, 5, 5> (n, in, out, waB);
    }
    else if (p1 == 3)
        firstTripleInRegisters<Pol, 3, 3, 3> (n, in, out, waB, waC);
    else if (p2 == 3)
        firstTripleInRegisters<Pol, 5, 3, 3> (n, in, out, waB, waC);
    else if (p3 == 3)
        firstTripleInRegisters<Pol, 5, 5, 3> (n, in, out, waB, waC);
    else
        firstTripleInRegisters<Pol, 5, 5, 5> (n, in, out, waB, waC);
}

// The fused pair of a radix-4 pass and a radix-p2 one (4 or 2); ordered as in runForwardPass.
template <typename C, typename T>
void runFusedPass (int p2, int ido, int l1, const T* in, T* out, const T* waA, const T* waB, bool ordered)
{
    if (p2 == 4)
    {
        if (ordered)
            radf4x<C, 4, true> (ido, l1, in, out + 1, waA, waB);
        else
            radf4x<C, 4> (ido, l1, in, out, waA, waB);
    }
    else
    {
        if (ordered)
            radf4x<C, 2, true> (ido, l1, in, out + 1, waA, waB);
        else
            radf4x<C, 2> (ido, l1, in, out, waA, waB);
    }
}

// ordered: the last pass of a plan whose first factor is 2 or 4, writing the ordered layout into
// the output (see OrderedOut); only for one group, so only with a one-group policy.
template <typename Pol, typename C = NoVec, typename T>
void runForwardPass (int p, int ido, int l1, const T* in, T* out, const T* wa, bool ordered = false)
{
    if constexpr (Pol::kStep == 1)
    {
        if (ordered)
        {
            if (p == 2)
                radf2<Pol, C, true> (ido, l1, in, out + 1, wa);
            else
                radf4<Pol, C, true> (ido, l1, in, out + 1, wa, wa + ido, wa + 2 * ido);
            return;
        }
    }
    switch (p)
    {
        case 2: radf2<Pol, C> (ido, l1, in, out, wa); break;
        case 3: radf3<Pol, C> (ido, l1, in, out, wa, wa + ido); break;
        case 4: radf4<Pol, C> (ido, l1, in, out, wa, wa + ido, wa + 2 * ido); break;
        case 5: radf5<Pol, C> (ido, l1, in, out, wa, wa + ido, wa + 2 * ido, wa + 3 * ido); break;
        default: break;
    }
}

// Runs the passes last factor first, alternating between output and scratch, then reorders the
// pass layout into the ordered layout. run (p, ido, l1, in, out, twiddles, ordered) performs one
// pass; ordered asks the last pass to write the ordered layout (runForwardPass). A radix-4 pass
// followed by a radix-4 or radix-2 one goes to fuse (p2, ido, l1, in, out, twiddles, next
// twiddles, ordered) (radf4x; measured: fusing pays even for the shortest groups).
template <typename T, typename PassRunner, typename FusedRunner, typename FirstRunner>
void forwardWith (const FftSetup& s, const T* input, T* output, T* scratch, PassRunner run, FusedRunner fuse,
                  FirstRunner first)
{
    const int n = s.size;
    const int nf = s.factors[1];
    const T* wa = static_cast<const T*> (s.twiddles);

    if (nf == 0)
    {
        if (n == 1 && input != output)
            output[0] = input[0];
        return;
    }

    int offsets[maxFactors];
    stageOffsets (s, offsets);

    // Whether the step at factor f fuses it with factor f - 1.
    auto fusesAt = [&] (int f)
    {
        return f >= 1 && s.factors[2 + f] == 4 && (s.factors[1 + f] == 4 || s.factors[1 + f] == 2);
    };
    // The first two or three passes, when all are radix 3 or 5, go to first (p1, p2, p3, n, in,
    // out, second pass's twiddles, third pass's twiddles), p3 = 0 for two (runFirstPasses).
    auto oddRadix = [] (int p) { return p == 3 || p == 5; };
    const int lastFactor = s.factors[1 + nf];
    const bool firstPair = nf >= 2 && oddRadix (lastFactor) && oddRadix (s.factors[nf])
                           && (n / (lastFactor * s.factors[nf])) % 4 == 0;
    const bool firstTriple = firstPair && nf >= 3 && oddRadix (s.factors[nf - 1])
                             && (n / (lastFactor * s.factors[nf] * s.factors[nf - 1])) % 4 == 0;
    const int firstCount = firstTriple ? 3 : (firstPair ? 2 : 0);
    // Factors the step at factor f takes.
    auto stepLength = [&] (int f)
    {
        if (f == nf - 1 && firstCount > 0)
            return firstCount;
        return fusesAt (f) ? 2 : 1;
    };
    int steps = 0;
    for (int f = nf - 1; f >= 0; f -= stepLength (f))
        ++steps;

    // With a first factor of 2 or 4 the last pass writes the ordered layout into the output itself,
    // so it has to read the scratch. Otherwise (or when that order would write the input first) the
    // last pass lands in the scratch and a reorder writes the output.
    const int firstFactor = s.factors[2];
    bool direct = (firstFactor == 2 || firstFactor == 4) && n >= 4;
    T* target = (steps % 2 == (direct ? 1 : 0)) ? output : scratch;
    if (target == input)
    {
        direct = false;
        target = (steps % 2 == 0) ? output : scratch;
        if (target == input)
            target = (target == output) ? scratch : output;
    }

    const T* src = input;
    int l2 = n;
    for (int f = nf - 1; f >= 0;)
    {
        const int p = s.factors[2 + f];
        const int l1 = l2 / p;
        const int ido = n / l2;
        const int m = stepLength (f);
        if (f == nf - 1 && firstCount > 0)
            first (p, s.factors[1 + f], firstTriple ? s.factors[f] : 0, n, src, target, wa + offsets[f - 1],
                   firstTriple ? wa + offsets[f - 2] : nullptr);
        else if (m == 2)
            fuse (s.factors[1 + f], ido, l1, src, target, wa + offsets[f], wa + offsets[f - 1], direct && f == 1);
        else
            run (p, ido, l1, src, target, wa + offsets[f], direct && f == 0);
        for (int j = 0; j < m; ++j)
            l2 /= s.factors[2 + f - j];
        f -= m;
        src = target;
        target = (target == output) ? scratch : output;
    }
    if (direct)
        return;

    // Pass layout -> ordered layout, into the other array.
    T* result = const_cast<T*> (src);
    T* dst = (result == output) ? scratch : output;
    dst[0] = result[0];
    dst[1] = result[n - 1];
    std::memcpy (static_cast<void*> (dst + 2), result + 1, sizeof (T) * (std::size_t) (n - 2));
    if (dst != output)
        std::memcpy (static_cast<void*> (output), dst, sizeof (T) * (std::size_t) n);
}

} // namespace
