#pragma once

// Offscreen OpenGL for shader tests: an EGL context on Mesa's surfaceless platform (no X, no
// window) drawing into a framebuffer object. This header keeps GL types out of its users, so
// test files may include JUCE's OpenGL module elsewhere without clashes.

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace egltest
{

// One uniform value: 1 to 4 floats, or an int (samplers, bools).
struct UniformValue
{
    std::vector<float> floats;
    bool isInt = false;
    int intValue = 0;

    UniformValue() = default;
    UniformValue (std::initializer_list<float> f) : floats (f) {}
    static UniformValue integer (int v)
    {
        UniformValue u;
        u.isInt = true;
        u.intValue = v;
        return u;
    }
};

using Uniforms = std::map<std::string, UniformValue>;

class Harness
{
public:
    Harness (int width, int height);
    ~Harness();

    bool isReady() const { return ready; }
    const std::string& getError() const { return error; }
    std::string getRendererName() const;

    // Builds a program from a vertex and a fragment text; 0 and a log on failure.
    unsigned buildProgram (const juce::String& vertex, const juce::String& fragment, std::string& log);

    // Uploads an ARGB image the way the plot's texture upload does: rows in reverse order,
    // BGRA bytes, RGBA texture, bound to texture unit 0.
    void uploadDataImage (const juce::Image& image);

    void clear (juce::Colour background);
    // Draws the full-window quad (vertices (-1,-1) (-1,1) (1,1) (1,-1), indices 0 2 1 0 3 2).
    void drawQuad (unsigned program, const Uniforms& uniforms, bool blend);
    // Draws line segments (x1, y1, x2, y2 in pixels, shifted by +0.5 in x as the plot does).
    void drawLines (unsigned program, const std::vector<float>& segments, const Uniforms& uniforms, bool blend);

    // The framebuffer, top row first, as ARGB words: the channels exactly as stored, so with
    // blending off the alpha is what the shader wrote.
    struct Frame
    {
        int width = 0, height = 0;
        std::vector<juce::uint32> argb;

        juce::uint32 at (int x, int y) const { return argb[(size_t) (y * width + x)]; }
        int alpha (int x, int y) const { return (int) (at (x, y) >> 24); }
        int red (int x, int y) const { return (int) ((at (x, y) >> 16) & 0xff); }
        int green (int x, int y) const { return (int) ((at (x, y) >> 8) & 0xff); }
        int blue (int x, int y) const { return (int) (at (x, y) & 0xff); }
        // An opaque picture of the colour channels, for PNG pages.
        juce::Image toOpaqueImage() const;
    };
    Frame readPixels() const;
    unsigned getLastGlError() const;

private:
    void setUniforms (unsigned program, const Uniforms& uniforms);
    void drawIndexed (unsigned program, const std::vector<float>& vertices, const std::vector<unsigned>& indices,
                      unsigned mode, const Uniforms& uniforms, bool blend);

    struct Impl;
    std::unique_ptr<Impl> impl;
    int width, height;
    bool ready = false;
    std::string error;
};

} // namespace egltest
