#pragma once

// Forward real-data passes in the half-complex arrangement of FFTPACK's real transforms, shared by
// the portable build of the transform and its AVX build. Everything here has internal linkage, so
// each build keeps its own copy. A policy says how a pass reads and writes its values: one value
// per index (double or S_Sample), or, in the AVX build, two neighbouring groups at once.

#include "analysis/RealFft.h"

#include <cstddef>
#include <cstring>

namespace
{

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

template <typename T>
struct ScalarPolicy
{
    using V = T;
    static constexpr int kStep = 1;
    static const T* in (const T* p, int) noexcept { return p; }
    static T* out (T* p, int) noexcept { return p; }
    static const T* twiddles (const T* p) noexcept { return p; }
};

// cc holds l1*p sequences of ido values, ch gets l1 groups of p*ido values.
#define FCC(a, b, c) cc[(a) + ido * ((b) + l1 * (c))]
#define FCH(a, b, c) ch[(a) + ido * ((b) + P * (c))]

template <typename Pol, typename T>
void radf2 (int ido, int l1, const T* ccp, T* chp, const T* wa1p)
{
    constexpr int P = 2;
    using V = typename Pol::V;
    const auto cc = Pol::in (ccp, ido);
    auto ch = Pol::out (chp, P * ido);
    const auto wa1 = Pol::twiddles (wa1p);
    for (int k = 0; k < l1; k += Pol::kStep)
    {
        FCH (0, 0, k) = FCC (0, k, 0) + FCC (0, k, 1);
        FCH (ido - 1, 1, k) = FCC (0, k, 0) - FCC (0, k, 1);
    }
    if (ido < 2)
        return;
    if (ido > 2)
    {
        for (int k = 0; k < l1; k += Pol::kStep)
        {
            for (int i = 2; i < ido; i += 2)
            {
                const int ic = ido - i;
                const V tr2 = wa1[i - 2] * FCC (i - 1, k, 1) + wa1[i - 1] * FCC (i, k, 1);
                const V ti2 = wa1[i - 2] * FCC (i, k, 1) - wa1[i - 1] * FCC (i - 1, k, 1);
                FCH (i, 0, k) = FCC (i, k, 0) + ti2;
                FCH (ic, 1, k) = ti2 - FCC (i, k, 0);
                FCH (i - 1, 0, k) = FCC (i - 1, k, 0) + tr2;
                FCH (ic - 1, 1, k) = FCC (i - 1, k, 0) - tr2;
            }
        }
        if (ido % 2 == 1)
            return;
    }
    for (int k = 0; k < l1; k += Pol::kStep)
    {
        FCH (0, 1, k) = -FCC (ido - 1, k, 1);
        FCH (ido - 1, 0, k) = FCC (ido - 1, k, 0);
    }
}

template <typename Pol, typename T>
void radf3 (int ido, int l1, const T* ccp, T* chp, const T* wa1p, const T* wa2p)
{
    constexpr int P = 3;
    using V = typename Pol::V;
    const auto cc = Pol::in (ccp, ido);
    auto ch = Pol::out (chp, P * ido);
    const auto wa1 = Pol::twiddles (wa1p);
    const auto wa2 = Pol::twiddles (wa2p);
    for (int k = 0; k < l1; k += Pol::kStep)
    {
        const V cr2 = FCC (0, k, 1) + FCC (0, k, 2);
        FCH (0, 0, k) = FCC (0, k, 0) + cr2;
        FCH (0, 2, k) = tauiForward * (FCC (0, k, 2) - FCC (0, k, 1));
        FCH (ido - 1, 1, k) = FCC (0, k, 0) + taur * cr2;
    }
    if (ido == 1)
        return;
    for (int k = 0; k < l1; k += Pol::kStep)
    {
        for (int i = 2; i < ido; i += 2)
        {
            const int ic = ido - i;
            const V dr2 = wa1[i - 2] * FCC (i - 1, k, 1) + wa1[i - 1] * FCC (i, k, 1);
            const V di2 = wa1[i - 2] * FCC (i, k, 1) - wa1[i - 1] * FCC (i - 1, k, 1);
            const V dr3 = wa2[i - 2] * FCC (i - 1, k, 2) + wa2[i - 1] * FCC (i, k, 2);
            const V di3 = wa2[i - 2] * FCC (i, k, 2) - wa2[i - 1] * FCC (i - 1, k, 2);
            const V cr2 = dr2 + dr3;
            const V ci2 = di2 + di3;
            FCH (i - 1, 0, k) = FCC (i - 1, k, 0) + cr2;
            FCH (i, 0, k) = FCC (i, k, 0) + ci2;
            const V tr2 = FCC (i - 1, k, 0) + taur * cr2;
            const V ti2 = FCC (i, k, 0) + taur * ci2;
            const V tr3 = tauiForward * (di2 - di3);
            const V ti3 = tauiForward * (dr3 - dr2);
            FCH (i - 1, 2, k) = tr2 + tr3;
            FCH (ic - 1, 1, k) = tr2 - tr3;
            FCH (i, 2, k) = ti2 + ti3;
            FCH (ic, 1, k) = ti3 - ti2;
        }
    }
}

template <typename Pol, typename T>
void radf4 (int ido, int l1, const T* ccp, T* chp, const T* wa1p, const T* wa2p, const T* wa3p)
{
    constexpr int P = 4;
    using V = typename Pol::V;
    const auto cc = Pol::in (ccp, ido);
    auto ch = Pol::out (chp, P * ido);
    const auto wa1 = Pol::twiddles (wa1p);
    const auto wa2 = Pol::twiddles (wa2p);
    const auto wa3 = Pol::twiddles (wa3p);
    for (int k = 0; k < l1; k += Pol::kStep)
    {
        const V tr1 = FCC (0, k, 1) + FCC (0, k, 3);
        const V tr2 = FCC (0, k, 0) + FCC (0, k, 2);
        FCH (0, 0, k) = tr1 + tr2;
        FCH (ido - 1, 3, k) = tr2 - tr1;
        FCH (ido - 1, 1, k) = FCC (0, k, 0) - FCC (0, k, 2);
        FCH (0, 2, k) = FCC (0, k, 3) - FCC (0, k, 1);
    }
    if (ido < 2)
        return;
    if (ido > 2)
    {
        for (int k = 0; k < l1; k += Pol::kStep)
        {
            for (int i = 2; i < ido; i += 2)
            {
                const int ic = ido - i;
                const V cr2 = wa1[i - 2] * FCC (i - 1, k, 1) + wa1[i - 1] * FCC (i, k, 1);
                const V ci2 = wa1[i - 2] * FCC (i, k, 1) - wa1[i - 1] * FCC (i - 1, k, 1);
                const V cr3 = wa2[i - 2] * FCC (i - 1, k, 2) + wa2[i - 1] * FCC (i, k, 2);
                const V ci3 = wa2[i - 2] * FCC (i, k, 2) - wa2[i - 1] * FCC (i - 1, k, 2);
                const V cr4 = wa3[i - 2] * FCC (i - 1, k, 3) + wa3[i - 1] * FCC (i, k, 3);
                const V ci4 = wa3[i - 2] * FCC (i, k, 3) - wa3[i - 1] * FCC (i - 1, k, 3);
                const V tr1 = cr2 + cr4;
                const V tr4 = cr4 - cr2;
                const V ti1 = ci2 + ci4;
                const V ti4 = ci2 - ci4;
                const V ti2 = FCC (i, k, 0) + ci3;
                const V ti3 = FCC (i, k, 0) - ci3;
                const V tr2 = FCC (i - 1, k, 0) + cr3;
                const V tr3 = FCC (i - 1, k, 0) - cr3;
                FCH (i - 1, 0, k) = tr1 + tr2;
                FCH (ic - 1, 3, k) = tr2 - tr1;
                FCH (i, 0, k) = ti1 + ti2;
                FCH (ic, 3, k) = ti1 - ti2;
                FCH (i - 1, 2, k) = ti4 + tr3;
                FCH (ic - 1, 1, k) = tr3 - ti4;
                FCH (i, 2, k) = tr4 + ti3;
                FCH (ic, 1, k) = tr4 - ti3;
            }
        }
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

template <typename Pol, typename T>
void radf5 (int ido, int l1, const T* ccp, T* chp,
            const T* wa1p, const T* wa2p, const T* wa3p, const T* wa4p)
{
    constexpr int P = 5;
    using V = typename Pol::V;
    const auto cc = Pol::in (ccp, ido);
    auto ch = Pol::out (chp, P * ido);
    const auto wa1 = Pol::twiddles (wa1p);
    const auto wa2 = Pol::twiddles (wa2p);
    const auto wa3 = Pol::twiddles (wa3p);
    const auto wa4 = Pol::twiddles (wa4p);
    for (int k = 0; k < l1; k += Pol::kStep)
    {
        const V cr2 = FCC (0, k, 4) + FCC (0, k, 1);
        const V ci5 = FCC (0, k, 4) - FCC (0, k, 1);
        const V cr3 = FCC (0, k, 3) + FCC (0, k, 2);
        const V ci4 = FCC (0, k, 3) - FCC (0, k, 2);
        FCH (0, 0, k) = FCC (0, k, 0) + cr2 + cr3;
        FCH (ido - 1, 1, k) = FCC (0, k, 0) + tr11 * cr2 + tr12 * cr3;
        FCH (0, 2, k) = ti11 * ci5 + ti12 * ci4;
        FCH (ido - 1, 3, k) = FCC (0, k, 0) + tr12 * cr2 + tr11 * cr3;
        FCH (0, 4, k) = ti12 * ci5 - ti11 * ci4;
    }
    if (ido == 1)
        return;
    for (int k = 0; k < l1; k += Pol::kStep)
    {
        for (int i = 2; i < ido; i += 2)
        {
            const int ic = ido - i;
            const V dr2 = wa1[i - 2] * FCC (i - 1, k, 1) + wa1[i - 1] * FCC (i, k, 1);
            const V di2 = wa1[i - 2] * FCC (i, k, 1) - wa1[i - 1] * FCC (i - 1, k, 1);
            const V dr3 = wa2[i - 2] * FCC (i - 1, k, 2) + wa2[i - 1] * FCC (i, k, 2);
            const V di3 = wa2[i - 2] * FCC (i, k, 2) - wa2[i - 1] * FCC (i - 1, k, 2);
            const V dr4 = wa3[i - 2] * FCC (i - 1, k, 3) + wa3[i - 1] * FCC (i, k, 3);
            const V di4 = wa3[i - 2] * FCC (i, k, 3) - wa3[i - 1] * FCC (i - 1, k, 3);
            const V dr5 = wa4[i - 2] * FCC (i - 1, k, 4) + wa4[i - 1] * FCC (i, k, 4);
            const V di5 = wa4[i - 2] * FCC (i, k, 4) - wa4[i - 1] * FCC (i - 1, k, 4);
            const V cr2 = dr2 + dr5;
            const V ci5 = dr5 - dr2;
            const V cr5 = di2 - di5;
            const V ci2 = di2 + di5;
            const V cr3 = dr3 + dr4;
            const V ci4 = dr4 - dr3;
            const V cr4 = di3 - di4;
            const V ci3 = di3 + di4;
            FCH (i - 1, 0, k) = FCC (i - 1, k, 0) + cr2 + cr3;
            FCH (i, 0, k) = FCC (i, k, 0) + ci2 + ci3;
            const V tr2 = FCC (i - 1, k, 0) + tr11 * cr2 + tr12 * cr3;
            const V ti2 = FCC (i, k, 0) + tr11 * ci2 + tr12 * ci3;
            const V tr3 = FCC (i - 1, k, 0) + tr12 * cr2 + tr11 * cr3;
            const V ti3 = FCC (i, k, 0) + tr12 * ci2 + tr11 * ci3;
            const V tr5 = ti11 * cr5 + ti12 * cr4;
            const V ti5 = ti11 * ci5 + ti12 * ci4;
            const V tr4 = ti12 * cr5 - ti11 * cr4;
            const V ti4 = ti12 * ci5 - ti11 * ci4;
            FCH (i - 1, 2, k) = tr2 + tr5;
            FCH (ic - 1, 1, k) = tr2 - tr5;
            FCH (i, 2, k) = ti2 + ti5;
            FCH (ic, 1, k) = ti5 - ti2;
            FCH (i - 1, 4, k) = tr3 + tr4;
            FCH (ic - 1, 3, k) = tr3 - tr4;
            FCH (i, 4, k) = ti3 + ti4;
            FCH (ic, 3, k) = ti4 - ti3;
        }
    }
}

#undef FCC
#undef FCH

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

template <typename Pol, typename T>
void runForwardPass (int p, int ido, int l1, const T* in, T* out, const T* wa)
{
    switch (p)
    {
        case 2: radf2<Pol> (ido, l1, in, out, wa); break;
        case 3: radf3<Pol> (ido, l1, in, out, wa, wa + ido); break;
        case 4: radf4<Pol> (ido, l1, in, out, wa, wa + ido, wa + 2 * ido); break;
        case 5: radf5<Pol> (ido, l1, in, out, wa, wa + ido, wa + 2 * ido, wa + 3 * ido); break;
        default: break;
    }
}

// Runs the passes last factor first, alternating between output and scratch, then reorders the
// pass layout into the ordered layout. run (p, ido, l1, in, out, twiddles) performs one pass.
template <typename T, typename PassRunner>
void forwardWith (const FftSetup& s, const T* input, T* output, T* scratch, PassRunner run)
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

    // The last pass must land in the scratch so that the reorder writes the output.
    T* target = (nf % 2 == 0) ? output : scratch;
    if (target == input)
        target = (target == output) ? scratch : output;

    const T* src = input;
    int l2 = n;
    for (int f = nf - 1; f >= 0; --f)
    {
        const int p = s.factors[2 + f];
        const int l1 = l2 / p;
        const int ido = n / l2;
        run (p, ido, l1, src, target, wa + offsets[f]);
        src = target;
        target = (target == output) ? scratch : output;
        l2 = l1;
    }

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
