#pragma once

#include "display/PlotDataImage.h"
#include "display/PlotLayer.h"
#include "display/ShaderText.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class OpenGLPlot;

// One GPU buffer pair fed through a triple buffer: one writer (message thread, or the render
// thread for a quad) publishes geometry, the render thread uploads it. Each slot carries its own
// index count, and only the reader decides between an in-place update and a reload, so a draw
// always uses the count of what the GPU holds.
class PlotVertexBuffer
{
public:
    enum class Kind
    {
        lines,
        triangles
    };

    struct Segment
    {
        float x1, y1, x2, y2;
    };

    // The GL buffers are made by the first upload (render thread). Each publish asks the plot
    // for a frame; plot may be null.
    PlotVertexBuffer (Kind kind, OpenGLPlot* plot);
    // Never touches GL: release() deletes the GL buffers.
    ~PlotVertexBuffer();

    void setLines (const std::vector<Segment>& segments);
    void setFullScreenQuad();
    struct Geometry
    {
        std::vector<float> vertices;           // (x, y) pairs
        std::vector<juce::uint32> indices;
    };

    // Reader side without GL: takes the newest published geometry, if any arrived since the last
    // take. Vertices and indices come from one publish, so their counts always match.
    bool takePublished (Geometry& out);
    // Render thread: moves published geometry to the GPU.
    void upload();
    // Render thread, context current: deletes the GL buffers.
    void release();

    bool isUploadPending() const noexcept { return uploadPending.load(); }
    bool isBufferValid() const noexcept { return bufferValid.load(); }
    // Render thread: binds the buffer pair for drawing.
    void bind() const;
    // Render thread: the number of indices the GPU buffer holds.
    int getDrawIndexCount() const noexcept { return gpuIndexCount; }
    Kind getKind() const noexcept { return kind; }

private:
    struct Slot
    {
        std::vector<float> vertices;
        std::vector<juce::uint32> indices;
        bool ready = false;
    };

    void publish();

    Kind kind;
    OpenGLPlot* plot;
    GLuint vertexBuffer = 0, indexBuffer = 0;
    Slot slots[3];
    Slot* filling = &slots[0];
    std::atomic<Slot*> shared { &slots[1] };
    Slot* gpuSide = &slots[2];
    int gpuIndexCount = 0;
    std::atomic<bool> uploadPending { false };
    std::atomic<bool> bufferValid { false };

    JUCE_DECLARE_NON_COPYABLE (PlotVertexBuffer)
};

// The GPU-drawn plot view: programs built from named shader texts, the grid line sets and a
// full-window quad, and a 1024 x 8 data image that carries the attached layers' curves.
class OpenGLPlot : public juce::OpenGLAppComponent,
                   public PlotLayer::Listener
{
public:
    class Attributes
    {
    public:
        virtual ~Attributes() = default;
        virtual void enable() = 0;
        virtual void disable() = 0;
    };

    // The vertex attribute "aPosition": two floats per vertex, tightly packed.
    class StandardAttributes : public Attributes
    {
    public:
        explicit StandardAttributes (juce::OpenGLShaderProgram& program);
        void enable() override;
        void disable() override;
        bool hasPosition() const noexcept { return location >= 0; }

    private:
        GLint location = -1;
    };

    using Uniform = std::unique_ptr<juce::OpenGLShaderProgram::Uniform>;

    // A uniform the program lacks stays null and is never set.
    struct LineShaderUniforms
    {
        explicit LineShaderUniforms (juce::OpenGLShaderProgram&);
        Uniform resolution, dataTexResolution, dataTexture, dividePos, divideColAbove, divideColBelow,
            mainLineColour, mainLineThickness, fftLineColour, fftLineThickness, backgroundColour,
            spectrumAverage, correlation, lineCol0, lineCol1, lineCol2, lineCol3, lineThickness,
            lineStyle, plotMinY, plotMaxY, plotMinX, plotMaxX, auditoryMasking, time, maskH, maskV,
            lineAlpha, mousePosAndAlpha, dcLevel;
    };

    struct RulerShaderUniforms
    {
        explicit RulerShaderUniforms (juce::OpenGLShaderProgram&);
        Uniform resolution, position, lineColour, darkenScreenCenter, maskH, maskV, mousePosAndAlpha;
    };

    struct HandleShaderUniforms
    {
        explicit HandleShaderUniforms (juce::OpenGLShaderProgram&);
        Uniform resolution, handleIndex, handlePos, handleColour, handleStyle, handleMouseState,
            handleState, glowState, backgroundColour;
    };

    explicit OpenGLPlot (ShaderResourceLookup lookup = nullptr);
    ~OpenGLPlot() override;

    // Around anything that moves the plot to another window (full screen and back). JUCE's X11
    // context registers a repaint listener with the window it was made on and, when the plot
    // moves on, removes it from the new window instead: an expose of the old window then calls
    // into a destroyed object. Detaching while still on the old window removes it there; the
    // context is made again on the new one.
    class ScopedWindowMove
    {
    public:
        explicit ScopedWindowMove (OpenGLPlot& p) : plot (p) { plot.openGLContext.detach(); }
        ~ScopedWindowMove() { plot.openGLContext.attachTo (plot); }
        ScopedWindowMove (const ScopedWindowMove&) = delete;
        ScopedWindowMove& operator= (const ScopedWindowMove&) = delete;

    private:
        OpenGLPlot& plot;
    };

    void paint (juce::Graphics&) override {}
    void resized() override;
    void initialise() override;
    void shutdown() override;
    void render() override {}

    virtual void compileShaders();
    void layerChanged (PlotLayer*) override {}
    void highlightedAreaChanged (PlotLayer*) override {}
    void maskChanged (PlotLayer*) override {}
    virtual void buildGrid() {}

    void addLayer (PlotLayer* layer);
    int getNumLayers() const;

    // Message-thread setters of what the render thread reads; each takes the lock.
    void setLayerBounds (juce::Rectangle<int> bounds);
    void setGridMask (const PlotMask& m);
    void setDividePositions (float x2Hz, float x200kHz, float yMinus60dB);
    void setBackgroundColour (juce::Colour c);
    void setShaderLookup (ShaderResourceLookup lookup);
    // The lookup used by plots that were given none: the product registers its resource table
    // once, so display code never includes the product.
    static void setDefaultShaderLookup (ShaderResourceLookup lookup) noexcept;
    static ShaderResourceLookup getDefaultShaderLookup() noexcept;
    // The mouse relative to the plot and whether it lies within the plot's bounds.
    void setMousePosition (juce::Point<float> position, bool inside);

    // Any thread. Inside initialise it asks for nothing: JUCE's attachTo starts the render
    // thread before it stores the attachment that triggerRepaint reads, and the attach paints
    // the first frame itself.
    void requestFrame();

    // Builds one program; on success replaces *program, *attributes and *uniforms, otherwise
    // leaves them as they were. Returns whether the build succeeded.
    template <typename UniformRecord>
    bool buildProgram (const char* resourceName,
                       std::unique_ptr<juce::OpenGLShaderProgram>& program,
                       std::unique_ptr<Attributes>& attributes,
                       std::unique_ptr<UniformRecord>& uniforms);

    juce::CriticalSection lock;
    juce::Array<PlotLayer*> layers;
    juce::Rectangle<int> layerBounds;
    float maxFrequency = 40000.0f, minFrequency = 20.0f;
    float maxDb = 10.0f, minDb = -100.0f;
    std::atomic<bool> inspecting { false };
    PlotMask gridMask;
    float dividePositions[3] = { 0.0f, 0.0f, 0.0f };
    int imageWidth = plotdata::imageWidth, imageRows = plotdata::imageRows;
    int usedColumns = 0, usedRows = 0;
    juce::Image dataImage;
    std::unique_ptr<juce::OpenGLTexture> dataTexture;
    bool textureDirty = false;
    juce::Colour backgroundColour { 0xff232527 };
    juce::uint32 lastFrameMillis = 0;
    std::unique_ptr<juce::OpenGLShaderProgram> lineProgram, rulerProgram, handleProgram;
    std::unique_ptr<Attributes> lineAttributes, rulerAttributes, handleAttributes;
    std::unique_ptr<LineShaderUniforms> lineUniforms;
    std::unique_ptr<RulerShaderUniforms> rulerUniforms;
    std::unique_ptr<HandleShaderUniforms> handleUniforms;
    juce::OwnedArray<PlotVertexBuffer> lineSets;
    std::unique_ptr<PlotVertexBuffer> mainQuad, handleQuad;

    // Cached by the message thread; the render thread never asks the component.
    std::atomic<int> plotWidth { 0 }, plotHeight { 0 };
    std::atomic<float> mouseX { 0.0f }, mouseY { 0.0f };
    std::atomic<bool> mouseInside { false };

    // For diagnosis and tests: frames drawn, the first GL error seen in a frame, the last build log.
    std::atomic<int> framesDrawn { 0 };
    std::atomic<juce::uint32> firstGlError { 0 };
    std::atomic<int> failedBuilds { 0 };
    juce::String lastBuildError; // under the lock
    // Called on the render thread at the end of each drawn frame, with the context current and
    // the lock held (diagnosis and tests read the frame back here). Set it before frames run.
    std::function<void (int width, int height)> frameObserver;

protected:
    void deleteGpuResources();

    // The render thread while it runs initialise.
    std::atomic<std::thread::id> initialisingThread {};

    ShaderResourceLookup shaderLookup = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OpenGLPlot)
};

template <typename UniformRecord>
bool OpenGLPlot::buildProgram (const char* resourceName,
                               std::unique_ptr<juce::OpenGLShaderProgram>& program,
                               std::unique_ptr<Attributes>& attributes,
                               std::unique_ptr<UniformRecord>& uniforms)
{
    const auto text = loadShaderText (shaderLookup != nullptr ? shaderLookup : getDefaultShaderLookup(), resourceName);
    const auto vertex = extractShaderSection (text, ShaderSection::vertex);
    const auto fragment = extractShaderSection (text, ShaderSection::fragment);

    auto fresh = std::make_unique<juce::OpenGLShaderProgram> (openGLContext);
    const bool ok = vertex.isNotEmpty() && fragment.isNotEmpty()
                 && fresh->addVertexShader (vertex)
                 && fresh->addFragmentShader (fragment)
                 && fresh->link();
    if (! ok)
    {
        lastBuildError = juce::String (resourceName) + ": " + fresh->getLastError();
        ++failedBuilds;
        return false;
    }

    program = std::move (fresh);
    attributes = std::make_unique<StandardAttributes> (*program);
    uniforms = std::make_unique<UniformRecord> (*program);
    return true;
}
