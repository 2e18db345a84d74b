/*
 * Base of the OpenGL plots. It owns a context set up to draw frames only on request, the layers it
 * draws, the data texture, the shader programs with their attribute and uniform handles, and the
 * PlotVertexBuffer geometry. PlotVertexBuffer hands geometry from the building thread to the
 * render thread through three slots swapped atomically, so building never waits on an upload.
 * initialise rebuilds every GPU object and compiles the programs, and shutdown deletes them again.
 * One lock, shared with each added layer, guards the layers, bounds, masks and GPU objects.
 */
#include "display/OpenGLPlot.h"

using namespace juce::gl;

//==============================================================================
PlotVertexBuffer::PlotVertexBuffer (Kind k, OpenGLPlot* p) : kind (k), plot (p)
{
}

PlotVertexBuffer::~PlotVertexBuffer() = default;

void PlotVertexBuffer::release()
{
    // GL names are deleted only if they were created, and all state is reset so the next upload
    // recreates them.
    if (vertexBuffer != 0)
        glDeleteBuffers (1, &vertexBuffer);
    if (indexBuffer != 0)
        glDeleteBuffers (1, &indexBuffer);
    vertexBuffer = indexBuffer = 0;
    bufferValid = false;
    gpuIndexCount = 0;
}

void PlotVertexBuffer::publish()
{
    // Marks the filled slot ready and trades it for the shared one. The builder keeps filling
    // whichever slot comes back, and the render thread picks up the newest geometry.
    filling->ready = true;
    filling = shared.exchange (filling, std::memory_order_acq_rel);
    uploadPending = true;
    if (plot != nullptr)
        plot->requestFrame();
}

void PlotVertexBuffer::setLines (const std::vector<Segment>& segments)
{
    filling->vertices.clear();
    filling->indices.clear();
    filling->vertices.reserve (segments.size() * 4);
    filling->indices.reserve (segments.size() * 2);

    juce::uint32 next = 0;
    for (const auto& s : segments)
    {
        // Each segment adds four floats for its two end points, with x shifted by half a pixel,
        // and its indices pair them, so two segments give eight floats and indices 0, 1, 2, 3.
        filling->vertices.insert (filling->vertices.end(), { s.x1 + 0.5f, s.y1, s.x2 + 0.5f, s.y2 });
        filling->indices.push_back (next++);
        filling->indices.push_back (next++);
    }
    publish();
}

void PlotVertexBuffer::setFullScreenQuad()
{
    // The clip-space corners of the whole viewport, drawn as the triangles 0-2-1 and 0-3-2.
    filling->vertices.assign ({ -1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f, 1.0f, -1.0f });
    filling->indices.assign ({ 0, 2, 1, 0, 3, 2 });
    publish();
}

bool PlotVertexBuffer::takePublished (Geometry& out)
{
    // Cleared before taking the slot: a publish after this point raises it again.
    uploadPending = false;
    // The slot handed back to shared is marked not ready, so taking it again before a new publish
    // yields nothing.
    gpuSide->ready = false;
    gpuSide = shared.exchange (gpuSide, std::memory_order_acq_rel);
    // A slot that is not ready means nothing was published since the last take.
    if (! gpuSide->ready)
        return false;

    // The geometry moves out, and the slot is left holding empty vectors.
    out.vertices.swap (gpuSide->vertices);
    out.indices.swap (gpuSide->indices);
    std::vector<float>().swap (gpuSide->vertices);
    std::vector<juce::uint32>().swap (gpuSide->indices);
    return true;
}

void PlotVertexBuffer::upload()
{
    Geometry g;
    if (! takePublished (g))
        return;

    if (g.vertices.empty())
    {
        // Nothing to draw now; the next geometry reloads both buffers.
        bufferValid = false;
        return;
    }

    // Both names are created together on the first non-empty upload.
    if (vertexBuffer == 0)
    {
        glGenBuffers (1, &vertexBuffer);
        glGenBuffers (1, &indexBuffer);
    }

    const auto count = (int) g.indices.size();
    glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
    // For both producers here the index list depends only on its count (0 to n-1 for lines, fixed
    // for the quad). So with the same count only the vertices are rewritten in place; otherwise
    // both buffers are reallocated.
    if (bufferValid && count == gpuIndexCount)
    {
        glBufferSubData (GL_ARRAY_BUFFER, 0, (GLsizeiptr) (g.vertices.size() * sizeof (float)), g.vertices.data());
    }
    else
    {
        glBufferData (GL_ARRAY_BUFFER, (GLsizeiptr) (g.vertices.size() * sizeof (float)), g.vertices.data(), GL_DYNAMIC_DRAW);
        glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData (GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr) (g.indices.size() * sizeof (juce::uint32)), g.indices.data(), GL_DYNAMIC_DRAW);
        gpuIndexCount = count;
    }
    bufferValid = true;
}

void PlotVertexBuffer::bind() const
{
    glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
}

//==============================================================================
OpenGLPlot::StandardAttributes::StandardAttributes (juce::OpenGLShaderProgram& program)
{
    // A negative location means the program has no aPosition attribute, and enable and disable
    // then do nothing.
    location = glGetAttribLocation (program.getProgramID(), "aPosition");
}

void OpenGLPlot::StandardAttributes::enable()
{
    if (location < 0)
        return;
    // Two floats per vertex, tightly packed, read from the bound vertex buffer.
    glVertexAttribPointer ((GLuint) location, 2, GL_FLOAT, GL_FALSE, 2 * sizeof (float), nullptr);
    glEnableVertexAttribArray ((GLuint) location);
}

void OpenGLPlot::StandardAttributes::disable()
{
    if (location >= 0)
        glDisableVertexAttribArray ((GLuint) location);
}

namespace
{
OpenGLPlot::Uniform findUniform (juce::OpenGLShaderProgram& program, const char* name)
{
    // A name with no location in the program gives a null handle, which callers check before
    // setting it.
    if (glGetUniformLocation (program.getProgramID(), name) < 0)
        return nullptr;
    return std::make_unique<juce::OpenGLShaderProgram::Uniform> (program, name);
}
} // namespace

// Initialises each member from the uniform whose name matches the member's name.
#define QUILLO_UNIFORM(name) name (findUniform (p, #name))

OpenGLPlot::LineShaderUniforms::LineShaderUniforms (juce::OpenGLShaderProgram& p)
    : QUILLO_UNIFORM (resolution), QUILLO_UNIFORM (dataTexResolution), QUILLO_UNIFORM (dataTexture),
      QUILLO_UNIFORM (dividePos), QUILLO_UNIFORM (divideColAbove), QUILLO_UNIFORM (divideColBelow),
      QUILLO_UNIFORM (mainLineColour), QUILLO_UNIFORM (mainLineThickness), QUILLO_UNIFORM (fftLineColour),
      QUILLO_UNIFORM (fftLineThickness), QUILLO_UNIFORM (backgroundColour), QUILLO_UNIFORM (spectrumAverage),
      QUILLO_UNIFORM (correlation), QUILLO_UNIFORM (lineCol0), QUILLO_UNIFORM (lineCol1), QUILLO_UNIFORM (lineCol2),
      QUILLO_UNIFORM (lineCol3), QUILLO_UNIFORM (lineThickness), QUILLO_UNIFORM (lineStyle), QUILLO_UNIFORM (plotMinY),
      QUILLO_UNIFORM (plotMaxY), QUILLO_UNIFORM (plotMinX), QUILLO_UNIFORM (plotMaxX), QUILLO_UNIFORM (auditoryMasking),
      QUILLO_UNIFORM (time), QUILLO_UNIFORM (maskH), QUILLO_UNIFORM (maskV), QUILLO_UNIFORM (lineAlpha),
      QUILLO_UNIFORM (mousePosAndAlpha), QUILLO_UNIFORM (dcLevel)
{
}

OpenGLPlot::RulerShaderUniforms::RulerShaderUniforms (juce::OpenGLShaderProgram& p)
    : QUILLO_UNIFORM (resolution), QUILLO_UNIFORM (position), QUILLO_UNIFORM (lineColour),
      QUILLO_UNIFORM (darkenScreenCenter), QUILLO_UNIFORM (maskH), QUILLO_UNIFORM (maskV),
      QUILLO_UNIFORM (mousePosAndAlpha)
{
}

OpenGLPlot::HandleShaderUniforms::HandleShaderUniforms (juce::OpenGLShaderProgram& p)
    : QUILLO_UNIFORM (resolution), QUILLO_UNIFORM (handleIndex), QUILLO_UNIFORM (handlePos),
      QUILLO_UNIFORM (handleColour), QUILLO_UNIFORM (handleStyle), QUILLO_UNIFORM (handleMouseState),
      QUILLO_UNIFORM (handleState), QUILLO_UNIFORM (glowState), QUILLO_UNIFORM (backgroundColour)
{
}

#undef QUILLO_UNIFORM

//==============================================================================
OpenGLPlot::OpenGLPlot (ShaderResourceLookup lookup) : shaderLookup (lookup)
{
    // The base starts continuous repainting; frames are drawn only on request here.
    openGLContext.setContinuousRepainting (false);
    // Requests OpenGL 3.2 with 8-bit colour and alpha, a 16-bit depth buffer, no stencil and no
    // multisampling.
    openGLContext.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
    juce::OpenGLPixelFormat format (8, 8, 16, 0);
    format.multisamplingLevel = 0;
    openGLContext.setPixelFormat (format);
    openGLContext.setMultisamplingEnabled (false);
    openGLContext.setComponentPaintingEnabled (true);
}

OpenGLPlot::~OpenGLPlot()
{
    // GL resources are released before the layers are detached.
    shutdownOpenGL();
    // The owner deletes the layers after the plot: they must not call back into it.
    const juce::ScopedLock sl (lock);
    for (auto* layer : layers)
    {
        // Each layer stops sharing this lock and stops notifying the plot.
        layer->setPlotLock (nullptr);
        layer->removeListener (this);
    }
}

void OpenGLPlot::addLayer (PlotLayer* layer)
{
    if (layer == nullptr)
        return;

    const juce::ScopedLock sl (lock);
    // The layer takes the plot's lock and is hidden as a component, because the plot draws it.
    layer->renderedByOpenGL = true;
    layer->setPlotLock (&lock);
    layer->addListener (this);
    layer->setVisible (false);
    layers.add (layer);
}

int OpenGLPlot::getNumLayers() const
{
    const juce::ScopedLock sl (lock);
    return layers.size();
}

void OpenGLPlot::resized()
{
    // The size atomics are stored before the lock is taken, so the render thread can read them
    // without it.
    plotWidth = getWidth();
    plotHeight = getHeight();

    const juce::ScopedLock sl (lock);
    for (auto* layer : layers)
    {
        // Layers get layerBounds rather than the plot's own bounds, and then recompute.
        layer->setBounds (layerBounds);
        layer->update();
    }
}

void OpenGLPlot::setLayerBounds (juce::Rectangle<int> bounds)
{
    {
        const juce::ScopedLock sl (lock);
        layerBounds = bounds;
    }
    // resized takes the lock itself, after this scope has released it.
    resized();
}

void OpenGLPlot::setGridMask (const PlotMask& m)
{
    const juce::ScopedLock sl (lock);
    gridMask = m;
}

void OpenGLPlot::setDividePositions (float x2Hz, float x200kHz, float yMinus60dB)
{
    const juce::ScopedLock sl (lock);
    dividePositions[0] = x2Hz;
    dividePositions[1] = x200kHz;
    dividePositions[2] = yMinus60dB;
}

void OpenGLPlot::setBackgroundColour (juce::Colour c)
{
    const juce::ScopedLock sl (lock);
    backgroundColour = c;
}

void OpenGLPlot::setShaderLookup (ShaderResourceLookup lookup)
{
    const juce::ScopedLock sl (lock);
    shaderLookup = lookup;
}

namespace
{
std::atomic<ShaderResourceLookup> defaultShaderLookup { nullptr };
}

void OpenGLPlot::setDefaultShaderLookup (ShaderResourceLookup lookup) noexcept
{
    // One lookup serves all plots and is read without any plot's lock.
    defaultShaderLookup = lookup;
}

ShaderResourceLookup OpenGLPlot::getDefaultShaderLookup() noexcept
{
    return defaultShaderLookup.load();
}

void OpenGLPlot::setMousePosition (juce::Point<float> position, bool inside)
{
    // Stored without the lock; render reads these values each frame.
    mouseX = position.x;
    mouseY = position.y;
    mouseInside = inside;
}

//==============================================================================
void OpenGLPlot::requestFrame()
{
    // Requests from the thread running initialise are dropped. initialise runs layerChanged,
    // buildGrid and the quads' publish, and each of these asks for a frame.
    if (initialisingThread.load() != std::this_thread::get_id())
        openGLContext.triggerRepaint();
}

void OpenGLPlot::initialise()
{
    initialisingThread = std::this_thread::get_id();
    // The guard clears the thread id on every exit from initialise, so later requests go through.
    const juce::ScopeGuard initialised { [this] { initialisingThread = std::thread::id(); } };
    const juce::ScopedLock sl (lock);

    // Runs layerChanged for every layer, which creates the data image if needed.
    for (auto* layer : layers)
        layerChanged (layer);

    // The old texture deletes its GL name only when it belongs to the current context.
    dataTexture = std::make_unique<juce::OpenGLTexture>();
    // The texture is loaded at the next frame only if there is an image to load.
    textureDirty = dataImage.isValid();

    // buildGrid fills set 0 with the grid and set 1 with the dashes.
    for (int i = 0; i < 2; ++i)
        lineSets.add (new PlotVertexBuffer (PlotVertexBuffer::Kind::lines, this));

    buildGrid();

    // Any previous quad has its GL names freed before it is replaced; both quads cover the full
    // screen.
    for (auto* quad : { &mainQuad, &handleQuad })
    {
        if (*quad != nullptr)
            (*quad)->release();
        *quad = std::make_unique<PlotVertexBuffer> (PlotVertexBuffer::Kind::triangles, this);
        (*quad)->setFullScreenQuad();
    }

    // This call is virtual, so a subclass compiles its own set of programs, as MagnitudePlot does.
    compileShaders();
}

void OpenGLPlot::compileShaders()
{
    const juce::ScopedLock sl (lock);
    // The line, ruler and handle programs, each looked up by its resource name.
    buildProgram ("QuilloLineShader_shader", lineProgram, lineAttributes, lineUniforms);
    buildProgram ("RulerShader_shader", rulerProgram, rulerAttributes, rulerUniforms);
    buildProgram ("HandleShader_shader", handleProgram, handleAttributes, handleUniforms);
}

void OpenGLPlot::deleteGpuResources()
{
    // The texture deletes its GL name only when it belongs to the current context.
    dataTexture.reset();

    // Programs go first, then their attribute and uniform handles.
    rulerProgram.reset();
    handleProgram.reset();
    lineProgram.reset();
    lineAttributes.reset();
    rulerAttributes.reset();
    handleAttributes.reset();
    lineUniforms.reset();
    rulerUniforms.reset();
    handleUniforms.reset();

    // Quads and line sets free their GL names before they are destroyed; the line sets are removed
    // from last to first.
    for (auto* quad : { &handleQuad, &mainQuad })
        if (*quad != nullptr)
        {
            (*quad)->release();
            quad->reset();
        }

    for (int i = lineSets.size(); --i >= 0;)
    {
        lineSets[i]->release();
        lineSets.remove (i);
    }
}

void OpenGLPlot::shutdown()
{
    // Holds the lock so no thread that takes it sees resources half-deleted.
    const juce::ScopedLock sl (lock);
    deleteGpuResources();
}
