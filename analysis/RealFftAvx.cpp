// AVX build of the forward transforms, chosen at run time on processors that have AVX but not FMA.
// Its arithmetic is the portable build's, lane for lane (no fused multiply-add), so the results
// are identical to it. Also holds the run-time choice of build.
//
// Every header is included before the target switch, so inline functions shared with other files
// (S_Sample's operators among them) are never compiled for AVX here.

#include "analysis/RealFft.h"
#include "analysis/RealFftDetail.h"
#include "analysis/StereoSample.h"

#include <atomic>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
 #include <immintrin.h>

 #pragma GCC push_options
 #pragma GCC target("avx")

 #define HVN_FFT_LEVEL 1
 #define HVN_FFT_FMA 0
 #include "analysis/RealFftVector.h"

 #pragma GCC pop_options

namespace hvn::detail
{

namespace
{
std::atomic<int> vectorLimit { maxRealFftVectorLevel };
}

int realFftVectorLevel() noexcept
{
    static const int level = ! __builtin_cpu_supports ("avx") ? 0 : (__builtin_cpu_supports ("fma") ? 2 : 1);
    const int limit = vectorLimit.load (std::memory_order_relaxed);
    return level < limit ? level : limit;
}

void setRealFftVectorLimit (int level) noexcept
{
    vectorLimit.store (level, std::memory_order_relaxed);
}

} // namespace hvn::detail

#else

namespace hvn::detail
{

template <>
void realFftForwardStereo<1> (const FftSetup&, const S_Sample*, S_Sample*, S_Sample*)
{
}
template <>
void realFftForwardMono<1> (const FftSetup&, const double*, double*, double*)
{
}
int realFftVectorLevel() noexcept { return 0; }
void setRealFftVectorLimit (int) noexcept {}

} // namespace hvn::detail

#endif
