/*
 * Sets up offscreen desktop OpenGL 3.3 core rendering through EGL's Mesa surfaceless platform,
 * drawing into a framebuffer object backed by an RGBA8 renderbuffer of the requested size. The
 * constructor runs its setup steps in order and returns at the first failing step, which leaves
 * ready false and error set. The destructor deletes GL objects only when ready, then releases the
 * context and the display. A test builds a program, may upload a data image to texture unit 0,
 * clears, draws a quad or line segments through the one vertex array and the two reused buffers,
 * and reads the frame back as top-row-first ARGB words.
 */
#include "EglHarness.h"

#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glcorearb.h>

namespace egltest
{

// Handles start at their "none" values, so the destructor can tell what was created after a
// partial setup; texture stays 0 until the first uploadDataImage.
struct Harness::Impl
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    GLuint framebuffer = 0, colourBuffer = 0, vertexArray = 0, texture = 0;
    GLuint vertexBuffer = 0, indexBuffer = 0;
};

// Each step needs the one before it, so the constructor returns at the first failure instead of
// running on with a missing display or context.
Harness::Harness (int w, int h) : impl (std::make_unique<Impl>()), width (w), height (h)
{
    // eglGetPlatformDisplayEXT is an extension entry point, so it is looked up at run time rather
    // than linked.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC> (eglGetProcAddress ("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
    {
        error = "eglGetPlatformDisplayEXT is missing";
        return;
    }

    // The surfaceless platform has no window system, so no EGL surface is created; the context is
    // later made current with EGL_NO_SURFACE.
    impl->display = getPlatformDisplay (EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (impl->display == EGL_NO_DISPLAY || ! eglInitialize (impl->display, &major, &minor))
    {
        error = "no surfaceless EGL display";
        return;
    }
    // EGL's default API is OpenGL ES, so desktop OpenGL must be bound before eglCreateContext or a
    // desktop GL context cannot be created.
    if (! eglBindAPI (EGL_OPENGL_API))
    {
        error = "EGL cannot bind desktop OpenGL";
        return;
    }

    // Only desktop GL renderability is requested, because rendering goes to an FBO and needs no
    // surface type or colour depth from EGL.
    const EGLint configAttributes[] = { EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE };
    EGLConfig config = nullptr;
    EGLint numConfigs = 0;
    eglChooseConfig (impl->display, configAttributes, &config, 1, &numConfigs);

    // The plot asks for 3.2 core; its shaders need 3.3.
    const EGLint contextAttributes[] = { EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                         EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE };
    // If no config matched, numConfigs stays 0 and the context is requested with EGL_NO_CONFIG_KHR
    // instead.
    impl->context = eglCreateContext (impl->display, numConfigs > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    // With no surfaces there is no usable default framebuffer, so every draw and read has to go
    // through the FBO built below.
    if (impl->context == EGL_NO_CONTEXT || ! eglMakeCurrent (impl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl->context))
    {
        error = "no OpenGL 3.3 core context";
        return;
    }

    // The FBO stays bound for the harness's life: clear, every draw and readPixels all work on
    // this renderbuffer.
    glGenFramebuffers (1, &impl->framebuffer);
    glBindFramebuffer (GL_FRAMEBUFFER, impl->framebuffer);
    glGenRenderbuffers (1, &impl->colourBuffer);
    glBindRenderbuffer (GL_RENDERBUFFER, impl->colourBuffer);
    glRenderbufferStorage (GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, impl->colourBuffer);
    if (glCheckFramebufferStatus (GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        error = "framebuffer incomplete";
        return;
    }

    // A core profile context rejects draws without a bound vertex array, so one is created and
    // left bound; the two buffers are refilled by each drawIndexed.
    glGenVertexArrays (1, &impl->vertexArray);
    glBindVertexArray (impl->vertexArray);
    glGenBuffers (1, &impl->vertexBuffer);
    glGenBuffers (1, &impl->indexBuffer);
    // The viewport matches the renderbuffer, so clip space -1..1 spans exactly width by height
    // pixels.
    glViewport (0, 0, width, height);
    ready = true;
}

// GL deletions need the context current, so they come before eglMakeCurrent detaches it; display
// termination happens last and only if a display was obtained.
Harness::~Harness()
{
    if (impl->context != EGL_NO_CONTEXT)
    {
        if (ready)
        {
            glDeleteBuffers (1, &impl->vertexBuffer);
            glDeleteBuffers (1, &impl->indexBuffer);
            glDeleteVertexArrays (1, &impl->vertexArray);
            if (impl->texture != 0)
                glDeleteTextures (1, &impl->texture);
            glDeleteRenderbuffers (1, &impl->colourBuffer);
            glDeleteFramebuffers (1, &impl->framebuffer);
        }
        eglMakeCurrent (impl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext (impl->display, impl->context);
    }
    if (impl->display != EGL_NO_DISPLAY)
        eglTerminate (impl->display);
}

// Both strings come from the current context; a null result is shown as "?", giving "renderer /
// version".
std::string Harness::getRendererName() const
{
    const auto* name = glGetString (GL_RENDERER);
    const auto* version = glGetString (GL_VERSION);
    return std::string (name != nullptr ? (const char*) name : "?") + " / " + (version != nullptr ? (const char*) version : "?");
}

// Returns a linked program name, or 0 with each compiler or linker message appended to log under a
// "vertex: ", "fragment: " or "link: " prefix.
unsigned Harness::buildProgram (const juce::String& vertex, const juce::String& fragment, std::string& log)
{
    auto compile = [&log] (GLenum type, const juce::String& text) -> GLuint
    {
        GLuint shader = glCreateShader (type);
        const char* source = text.toRawUTF8();
        glShaderSource (shader, 1, &source, nullptr);
        glCompileShader (shader);
        GLint ok = 0;
        glGetShaderiv (shader, GL_COMPILE_STATUS, &ok);
        if (! ok)
        {
            // The zeroed buffer keeps the text terminated; messages longer than 4095 characters
            // are cut.
            char buffer[4096] = {};
            glGetShaderInfoLog (shader, sizeof (buffer), nullptr, buffer);
            log += (type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + std::string (buffer);
            glDeleteShader (shader);
            return 0;
        }
        return shader;
    };

    const GLuint vs = compile (GL_VERTEX_SHADER, vertex);
    // The fragment shader is compiled only after the vertex shader succeeds, so log then holds
    // only the vertex error.
    const GLuint fs = vs != 0 ? compile (GL_FRAGMENT_SHADER, fragment) : 0;
    if (vs == 0 || fs == 0)
    {
        if (vs != 0)
            glDeleteShader (vs);
        return 0;
    }

    GLuint program = glCreateProgram();
    glAttachShader (program, vs);
    glAttachShader (program, fs);
    glLinkProgram (program);
    // Deleting attached shaders only marks them; GL frees them with the program, so they are no
    // longer needed once the link has run.
    glDeleteShader (vs);
    glDeleteShader (fs);
    GLint ok = 0;
    glGetProgramiv (program, GL_LINK_STATUS, &ok);
    if (! ok)
    {
        char buffer[4096] = {};
        glGetProgramInfoLog (program, sizeof (buffer), nullptr, buffer);
        log += "link: " + std::string (buffer);
        glDeleteProgram (program);
        return 0;
    }
    return program;
}

// GL texture row 0 is the bottom row, so image row y goes to buffer row h - 1 - y; with h = 4, row
// 0 lands in row 3. Each pixel is read as one 32-bit word, which expects four bytes per pixel.
void Harness::uploadDataImage (const juce::Image& image)
{
    const int w = image.getWidth(), h = image.getHeight();
    std::vector<juce::uint32> flipped ((size_t) (w * h));
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            flipped[(size_t) ((h - 1 - y) * w + x)] = *reinterpret_cast<const juce::uint32*> (data.getPixelPointer (x, y));

    // One texture is created on the first call and reused; later calls replace its storage, and
    // the destructor deletes it only when non-zero.
    if (impl->texture == 0)
        glGenTextures (1, &impl->texture);
    glActiveTexture (GL_TEXTURE0);
    glBindTexture (GL_TEXTURE_2D, impl->texture);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Tight unpacking makes the upload read the vector exactly as laid out, whatever the width.
    glPixelStorei (GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D (GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, flipped.data());
}

void Harness::clear (juce::Colour background)
{
    glClearColor (background.getFloatRed(), background.getFloatGreen(), background.getFloatBlue(), background.getFloatAlpha());
    glClear (GL_COLOR_BUFFER_BIT);
}

// glUniform calls apply to the program in use, so callers must have called glUseProgram first. Int
// values go to glUniform1i; float values pick glUniform1f to 4f by count, and 0 or more than 4
// floats set nothing.
void Harness::setUniforms (unsigned program, const Uniforms& uniforms)
{
    for (const auto& [name, value] : uniforms)
    {
        const GLint location = glGetUniformLocation (program, name.c_str());
        if (location < 0)
            continue; // as in the plot: a uniform the program lacks is skipped
        if (value.isInt)
        {
            glUniform1i (location, value.intValue);
            continue;
        }
        const auto& f = value.floats;
        switch (f.size())
        {
            case 1: glUniform1f (location, f[0]); break;
            case 2: glUniform2f (location, f[0], f[1]); break;
            case 3: glUniform3f (location, f[0], f[1], f[2]); break;
            case 4: glUniform4f (location, f[0], f[1], f[2], f[3]); break;
            default: break;
        }
    }
}

// Vertices are (x, y) pairs fed to the attribute aPosition; both buffers are re-specified on every
// call. glFinish at the end makes sure the draw has completed before a later readPixels.
void Harness::drawIndexed (unsigned program, const std::vector<float>& vertices, const std::vector<unsigned>& indices,
                           unsigned mode, const Uniforms& uniforms, bool blend)
{
    glUseProgram (program);
    // Uniforms are set after glUseProgram because they go to the program in use.
    setUniforms (program, uniforms);

    if (blend)
    {
        glEnable (GL_BLEND);
        // Blending on gives ordinary alpha-over compositing; blending off stores the shader's
        // output, alpha included, unchanged.
        glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    else
    {
        glDisable (GL_BLEND);
    }

    glBindBuffer (GL_ARRAY_BUFFER, impl->vertexBuffer);
    glBufferData (GL_ARRAY_BUFFER, (GLsizeiptr) (vertices.size() * sizeof (float)), vertices.data(), GL_DYNAMIC_DRAW);
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, impl->indexBuffer);
    glBufferData (GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr) (indices.size() * sizeof (unsigned)), indices.data(), GL_DYNAMIC_DRAW);

    // A program without an active aPosition gets -1 here and is drawn with no attribute array
    // enabled.
    const GLint position = glGetAttribLocation (program, "aPosition");
    if (position >= 0)
    {
        glVertexAttribPointer ((GLuint) position, 2, GL_FLOAT, GL_FALSE, 2 * sizeof (float), nullptr);
        glEnableVertexAttribArray ((GLuint) position);
    }
    glDrawElements (mode, (GLsizei) indices.size(), GL_UNSIGNED_INT, nullptr);
    // Disabling it after the draw leaves the shared vertex array clean for the next program, whose
    // attribute location may differ.
    if (position >= 0)
        glDisableVertexAttribArray ((GLuint) position);
    glFinish();
}

void Harness::drawQuad (unsigned program, const Uniforms& uniforms, bool blend)
{
    // Clip-space corners of the viewport; triangles (0, 2, 1) and (0, 3, 2) cover it completely.
    drawIndexed (program, { -1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f, 1.0f, -1.0f }, { 0, 2, 1, 0, 3, 2 },
                 GL_TRIANGLES, uniforms, blend);
}

void Harness::drawLines (unsigned program, const std::vector<float>& segments, const Uniforms& uniforms, bool blend)
{
    std::vector<float> vertices;
    std::vector<unsigned> indices;
    // Each group of four floats is one segment; a trailing group of fewer than four floats is
    // dropped. For {10, 0, 10, 5} the vertices are (10.5, 0) and (10.5, 5) with indices 0 and 1.
    for (size_t i = 0; i + 3 < segments.size(); i += 4)
    {
        vertices.insert (vertices.end(), { segments[i] + 0.5f, segments[i + 1], segments[i + 2] + 0.5f, segments[i + 3] });
        // The index equals the running count, so indices are simply 0, 1, 2, ... with each vertex
        // used once.
        indices.push_back ((unsigned) indices.size());
        indices.push_back ((unsigned) indices.size());
    }
    glLineWidth (1.0f);
    drawIndexed (program, vertices, indices, GL_LINES, uniforms, blend);
}

// GL returns rows bottom first, so frame row y reads GL row height - 1 - y. Bytes R, G, B, A
// become A << 24 | R << 16 | G << 8 | B; for example (0x10, 0x20, 0x30, 0xff) gives 0xff102030.
Harness::Frame Harness::readPixels() const
{
    std::vector<juce::uint8> rgba ((size_t) (width * height * 4));
    // Pack alignment 1 makes the rows tightly packed, so width * height * 4 bytes is exactly what
    // glReadPixels writes.
    glPixelStorei (GL_PACK_ALIGNMENT, 1);
    glReadPixels (0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());

    Frame frame;
    frame.width = width;
    frame.height = height;
    frame.argb.resize ((size_t) (width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto* p = &rgba[(size_t) (((height - 1 - y) * width + x) * 4)];
            frame.argb[(size_t) (y * width + x)]
                = ((juce::uint32) p[3] << 24) | ((juce::uint32) p[0] << 16) | ((juce::uint32) p[1] << 8) | p[2];
        }
    return frame;
}

juce::Image Harness::Frame::toOpaqueImage() const
{
    juce::Image image (juce::Image::RGB, width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour (at (x, y) | 0xff000000u));
    return image;
}

unsigned Harness::getLastGlError() const
{
    // glGetError returns and clears one recorded error flag, 0 (GL_NO_ERROR) when none is set.
    return glGetError();
}

} // namespace egltest
