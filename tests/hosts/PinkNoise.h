#pragma once

namespace hvntest
{

// Pink noise from white through Kellet's filter bank: one white sample in, one pink one out.
struct PinkNoise
{
    float state[7] {};

    float next (float white) noexcept
    {
        auto* p = state;
        p[0] = 0.99886f * p[0] + white * 0.0555179f;
        p[1] = 0.99332f * p[1] + white * 0.0750759f;
        p[2] = 0.96900f * p[2] + white * 0.1538520f;
        p[3] = 0.86650f * p[3] + white * 0.3104856f;
        p[4] = 0.55000f * p[4] + white * 0.5329522f;
        p[5] = -0.7616f * p[5] - white * 0.0168980f;
        const float pink = p[0] + p[1] + p[2] + p[3] + p[4] + p[5] + p[6] + white * 0.5362f;
        p[6] = white * 0.115926f;
        return pink;
    }
};

} // namespace hvntest
