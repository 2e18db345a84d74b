#pragma once

#include <atomic>
#include <cmath>

// A value that eases toward a target once per frame: each frame adds the remaining distance times
// 2^(-rate * dt), and snaps when within the tolerance. The display loop may change the rate while
// the render thread advances, so the rate is atomic; target and current belong to the render thread.
struct AnimatedValue
{
    explicit AnimatedValue (double initialRate = 0.0) noexcept : rate (initialRate) {}

    double target = 0.0;
    double tolerance = 1.0e-5;
    std::atomic<double> rate;
    double current = 0.0;

    void advance (double dt) noexcept
    {
        const double d = target - current;
        if (std::abs (d) > tolerance)
            current += d * std::exp2 (-rate.load() * dt);
        else
            current = target;
    }

    bool isSettled() const noexcept { return ! (std::abs (target - current) > tolerance); }
};
