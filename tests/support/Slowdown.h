#pragma once

namespace hvntest
{

// How many times longer a wait for drawing or for the message loop may take in this build: a
// ThreadSanitizer build draws and ticks several times slower than the others.
#if defined(__SANITIZE_THREAD__)
constexpr double slowdown = 4.0;
#else
constexpr double slowdown = 1.0;
#endif

} // namespace hvntest
