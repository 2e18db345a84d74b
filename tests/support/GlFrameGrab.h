#pragma once

#include <juce_opengl/juce_opengl.h>

#include <vector>

namespace hvntest
{

// Keeps the frames an OpenGL plot draws, read back from its framebuffer on the render thread
// (through the plot's frame observer). Declare it before the plot: the render thread may call
// into it until the plot is gone.
struct FrameGrab
{
    juce::CriticalSection lock;
    juce::Image image;
    int frames = 0;

    template <typename Plot>
    void attach (Plot& plot)
    {
        plot.frameObserver = [this] (int width, int height)
        {
            using namespace juce::gl;
            std::vector<juce::uint8> rgba ((size_t) (width * height * 4));
            glPixelStorei (GL_PACK_ALIGNMENT, 1);
            glReadPixels (0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            juce::Image frame (juce::Image::RGB, width, height, false);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const auto* p = &rgba[(size_t) (((height - 1 - y) * width + x) * 4)];
                    frame.setPixelAt (x, y, juce::Colour (p[0], p[1], p[2]));
                }
            const juce::ScopedLock sl (lock);
            image = frame;
            ++frames;
        };
    }

    juce::Image latest()
    {
        const juce::ScopedLock sl (lock);
        return image.createCopy();
    }

    int count()
    {
        const juce::ScopedLock sl (lock);
        return frames;
    }
};

} // namespace hvntest
