// AVX build with fused multiply-adds, chosen at run time on processors that have both. The
// butterflies' products of twiddles and constants are fused into their sums (one rounding instead
// of two), so its results differ from the portable build's in the last bits; its two-lane form
// still equals its one-lane form bit for bit, since both fuse the same expressions. The file is
// compiled without contraction, so only those explicit fusions happen.

#include "analysis/RealFft.h"
#include "analysis/RealFftDetail.h"
#include "analysis/StereoSample.h"

#include <cstddef>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
 #include <immintrin.h>

 #pragma GCC push_options
 #pragma GCC target("avx,fma")

 #define HVN_FFT_LEVEL 2
 #define HVN_FFT_FMA 1
 #include "analysis/RealFftVector.h"

 #pragma GCC pop_options

#else

namespace hvn::detail
{

template <>
void realFftForwardStereo<2> (const FftSetup&, const S_Sample*, S_Sample*, S_Sample*)
{
}
template <>
void realFftForwardMono<2> (const FftSetup&, const double*, double*, double*)
{
}

} // namespace hvn::detail

#endif
