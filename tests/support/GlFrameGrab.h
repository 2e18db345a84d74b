#pragma once

#include <juce_opengl/juce_opengl.h>

#include <vector>

namespace hvntest
{

// Keeps the frames an OpenGL plot draws, read back from its framebuffer on the render thread
// (through the plot's frame observer). Declare it before the plot: the render thread may call
// into it until the plot is gone.
//
// The render thread only reads the pixels back: it may hold the message manager's lock while it
// draws (when the plot's child components repaint), so the picture is built on the caller's
// thread, in latest(). Under a sanitizer a per-pixel copy there took seconds a frame and starved
// the message thread.
struct FrameGrab
{
    juce::CriticalSection lock;
    std::vector<juce::uint8> rgba, spare;
    int width = 0, height = 0;
    int frames = 0;

    template <typename Plot>
    void attach (Plot& plot)
    {
        plot.frameObserver = [this] (int w, int h)
        {
            using namespace juce::gl;
            spare.resize ((size_t) (w * h * 4));
            glPixelStorei (GL_PACK_ALIGNMENT, 1);
            glReadPixels (0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, spare.data());
            const juce::ScopedLock sl (lock);
            std::swap (rgba, spare);
            width = w;
            height = h;
            ++frames;
        };
    }

    juce::Image latest()
    {
        const juce::ScopedLock sl (lock);
        if (width <= 0 || height <= 0) // no frame yet
            return {};
        juce::Image frame (juce::Image::RGB, width, height, false);
        const juce::Image::BitmapData out (frame, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // GL rows run from the bottom up.
                const auto* p = &rgba[(size_t) (((height - 1 - y) * width + x) * 4)];
                out.setPixelColour (x, y, juce::Colour (p[0], p[1], p[2]));
            }
        return frame;
    }

    int count()
    {
        const juce::ScopedLock sl (lock);
        return frames;
    }
};

} // namespace hvntest
