/*
 * A 16-byte, 16-aligned pair of doubles whose operators act on both lanes at once. With SSE2 each
 * operator loads the pair into one register, applies a packed instruction and stores the result;
 * without it the operators work lane by lane and give the same results. ToneFilter and
 * EnvelopeFollower are instantiated with this type, so their double code also runs stereo.
 */
#pragma once

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 // _M_X64 is tested as well because MSVC does not define __SSE2__, even though x86-64 always has
 // SSE2.
 #define HVN_STEREO_SSE2 1
#else
 #define HVN_STEREO_SSE2 0
#endif

// A stereo sample: left and right handled as one two-lane vector, so that every arithmetic step
// acts on both channels at once (one SSE2 register on x86-64).
struct alignas (16) S_Sample
{
    double left = 0.0;
    double right = 0.0;

    S_Sample() = default;
    constexpr S_Sample (double l, double r) noexcept : left (l), right (r) {}
    // Both lanes set to one value.
    constexpr explicit S_Sample (double both) noexcept : left (both), right (both) {}

#if HVN_STEREO_SSE2
    // _mm_store_pd and _mm_load_pd need 16-byte alignment, which alignas(16) gives with left as
    // the first member, so left and right must stay adjacent and in this order.
    explicit S_Sample (__m128d v) noexcept { _mm_store_pd (&left, v); }
    __m128d vec() const noexcept { return _mm_load_pd (&left); }

    friend S_Sample operator+ (const S_Sample& a, const S_Sample& b) noexcept { return S_Sample (_mm_add_pd (a.vec(), b.vec())); }
    friend S_Sample operator- (const S_Sample& a, const S_Sample& b) noexcept { return S_Sample (_mm_sub_pd (a.vec(), b.vec())); }
    friend S_Sample operator* (const S_Sample& a, const S_Sample& b) noexcept { return S_Sample (_mm_mul_pd (a.vec(), b.vec())); }
    friend S_Sample operator/ (const S_Sample& a, const S_Sample& b) noexcept { return S_Sample (_mm_div_pd (a.vec(), b.vec())); }
    friend S_Sample operator* (double a, const S_Sample& b) noexcept { return S_Sample (_mm_mul_pd (_mm_set1_pd (a), b.vec())); }
    friend S_Sample operator* (const S_Sample& a, double b) noexcept { return S_Sample (_mm_mul_pd (a.vec(), _mm_set1_pd (b))); }
    // XOR with -0.0 flips only the sign bit, so zero becomes -0.0, as the scalar -x does.
    friend S_Sample operator- (const S_Sample& a) noexcept { return S_Sample (_mm_xor_pd (a.vec(), _mm_set1_pd (-0.0))); }
#else
    friend S_Sample operator+ (const S_Sample& a, const S_Sample& b) noexcept { return { a.left + b.left, a.right + b.right }; }
    friend S_Sample operator- (const S_Sample& a, const S_Sample& b) noexcept { return { a.left - b.left, a.right - b.right }; }
    friend S_Sample operator* (const S_Sample& a, const S_Sample& b) noexcept { return { a.left * b.left, a.right * b.right }; }
    friend S_Sample operator/ (const S_Sample& a, const S_Sample& b) noexcept { return { a.left / b.left, a.right / b.right }; }
    friend S_Sample operator* (double a, const S_Sample& b) noexcept { return { a * b.left, a * b.right }; }
    friend S_Sample operator* (const S_Sample& a, double b) noexcept { return { a.left * b, a.right * b }; }
    friend S_Sample operator- (const S_Sample& a) noexcept { return { -a.left, -a.right }; }
#endif

    // The compound forms reuse the binary operators, so both builds share them.
    S_Sample& operator+= (const S_Sample& b) noexcept { return *this = *this + b; }
    S_Sample& operator-= (const S_Sample& b) noexcept { return *this = *this - b; }
    S_Sample& operator*= (const S_Sample& b) noexcept { return *this = *this * b; }
    S_Sample& operator*= (double b) noexcept { return *this = *this * b; }

    friend bool operator== (const S_Sample& a, const S_Sample& b) noexcept { return a.left == b.left && a.right == b.right; }
    friend bool operator!= (const S_Sample& a, const S_Sample& b) noexcept { return ! (a == b); }
};

// The size check guards vec(), which reads both doubles as one 16-byte block.
static_assert (sizeof (S_Sample) == 16, "S_Sample is two packed doubles");
