/*
 * Drives the analyser's OpenGL plot. layerChanged packs each layer's curve into one row of a
 * shared data image and measures how far the curve reaches, and buildGrid makes the frequency and
 * level grid segments. render then uploads pending geometry and the texture, advances the fades,
 * and draws the grid with the ruler program before drawing the four curves in one full-screen pass
 * of the line program. The base's lock guards the image, grid, layers and programs across the
 * message and render threads, while atomics carry the flags and values written without it. render
 * asks for another frame while anything still moves.
 */
#include "display/MagnitudePlot.h"

#include <algorithm>
#include <cmath>

using namespace juce::gl;

namespace
{
struct Linear
{
    float r, g, b, a;
};

// Converts 8-bit channels to linear light with a 2.2 power curve, so 128 becomes about 0.22. Alpha
// passes through unless keepAlpha is false, in which case it is zero.
Linear linearise (juce::Colour c, bool keepAlpha = true)
{
    auto lin = [] (juce::uint8 v) { return std::pow ((float) v / 255.0f, 2.2f); };
    return { lin (c.getRed()), lin (c.getGreen()), lin (c.getBlue()), keepAlpha ? (float) c.getAlpha() / 255.0f : 0.0f };
}

// A uniform the compiled shader lacks is null and is skipped, here and in the helpers below.
void setLinearColour (const OpenGLPlot::Uniform& u, juce::Colour c, bool keepAlpha = true)
{
    if (u == nullptr)
        return;
    const auto l = linearise (c, keepAlpha);
    u->set (l.r, l.g, l.b, l.a);
}

void set4 (const OpenGLPlot::Uniform& u, const float (&v)[4])
{
    if (u != nullptr)
        u->set (v[0], v[1], v[2], v[3]);
}

void set4 (const OpenGLPlot::Uniform& u, float a, float b, float c, float d)
{
    if (u != nullptr)
        u->set (a, b, c, d);
}

void set2 (const OpenGLPlot::Uniform& u, float a, float b)
{
    if (u != nullptr)
        u->set (a, b);
}

// An int from a float that may be NaN or huge: converting those is undefined.
int truncateToInt (float y) noexcept
{
    // A NaN fails both comparisons, so it is caught here and gives 100000000. Values at or below
    // -1e8 give -100000000, values above 1e8 give 100000000, and everything else truncates toward
    // zero.
    if (! (y > -1.0e8f))
        return y != y ? 100000000 : -100000000;
    if (y > 1.0e8f)
        return 100000000;
    return (int) y;
}
} // namespace

//==============================================================================
MagnitudePlot::MagnitudePlot (ShaderResourceLookup lookup) : OpenGLPlot (lookup)
{
}

MagnitudePlot::~MagnitudePlot()
{
    // The render thread calls back into this class until the context is detached.
    shutdownOpenGL();
}

void MagnitudePlot::setAnimationRates (bool fast)
{
    // All four fades and style morphs, the cross and the zoom switch together to the fast rate or
    // back to their own rates.
    fastAnimations = fast;
    for (int i = 0; i < 4; ++i)
    {
        lineAlphaAnimations[i].rate = fast ? fastRate : lineRate;
        lineStyleAnimations[i].rate = fast ? fastRate : lineRate;
    }
    crossAnimation.rate = fast ? fastRate : crossRate;
    zoomAnimation.rate = fast ? fastRate : crossRate;
}

void MagnitudePlot::setQuality (int newQuality)
{
    const int old = quality.exchange (newQuality);
    // Only crossing the boundary at 1 swaps shaders. Going from 8 to 2 changes nothing, while 8 to
    // 1 or 1 to 3 recompiles on the render thread at the next frame.
    if ((old == 1) != (newQuality == 1))
    {
        recompileRequested = true;
        requestFrame();
    }
}

float MagnitudePlot::styleTarget (int lineStyle, bool masking) noexcept
{
    // Styles 0, 1 and 2 map to 0, -0.5 and -1. Any other style becomes -1 while masking is on and
    // 1 otherwise.
    switch (lineStyle)
    {
        case 0: return 0.0f;
        case 1: return -0.5f;
        case 2: return -1.0f;
        default: return masking ? -1.0f : 1.0f;
    }
}

//==============================================================================
void MagnitudePlot::compileShaders()
{
    // Replaces only the line and ruler programs. The line shader's resource name depends on the
    // quality read at this moment.
    const juce::ScopedLock sl (lock);
    buildProgram (quality.load() == 1 ? "QuilloLineHQShader_shader" : "QuilloLineShader_shader",
                  lineProgram, lineAttributes, lineUniforms);
    buildProgram ("RulerShader_shader", rulerProgram, rulerAttributes, rulerUniforms);
}

//==============================================================================
void MagnitudePlot::layerChanged (PlotLayer* layer)
{
    const juce::ScopedLock sl (lock);

    // The image is created once with cleared pixels, and from then on every row counts as used.
    imageRows = plotdata::imageRows;
    if (! dataImage.isValid())
        dataImage = juce::Image (juce::Image::ARGB, imageWidth, imageRows, true);
    usedRows = imageRows;

    // The layer's position in the list is its image row.
    const int row = layers.indexOf (layer);
    // A layer beyond the image's rows has nowhere to go.
    if (row >= 0 && row < imageRows && layer->pixelValuesDirty)
    {
        const auto& columns = layer->pixelValues;
        const int n = (int) columns.size();
        usedColumns = std::min (n, imageWidth);

        auto& e = layer->drawnExtent;
        e = { 9999999, -9999999, 0, 0 };
        // The margin in pixels added around the extents; it is 9 at a UI scale of 2.
        const int m = (int) (4.5f * uiScale.load());
        const int H = plotHeight.load(), W = plotWidth.load();

        {
            juce::Image::BitmapData pixels (dataImage, juce::Image::BitmapData::writeOnly);
            bool seenVisible = false;
            for (int j = 0; j < n; ++j)
            {
                const float y = columns[(size_t) j];
                // Columns past the image width are not stored, but they still widen the extents.
                if (j < imageWidth)
                    *reinterpret_cast<juce::uint32*> (pixels.getPixelPointer (j, row)) = plotdata::packPosition (y);

                const int yi = truncateToInt (y);
                // topY and bottomY fold the minimum and maximum of all y values, widened by the
                // margin.
                e.topY = std::min (e.topY, yi - m);
                e.bottomY = std::max (e.bottomY, yi + m);
                // A column is inside when its y is at most the plot height; a NaN is never inside.
                const bool inside = y <= (float) H;
                // leftX ends as the last outside column before the first inside one, and rightX as
                // the last inside column.
                if (! seenVisible && ! inside)
                    e.leftX = j;
                if (inside)
                {
                    seenVisible = true;
                    e.rightX = j;
                }
            }
        }

        if (n > 0)
        {
            // Converts data columns to plot pixels and widens them by the margin. With n 512, W
            // 1024 and rightX 100, rightX becomes 200 plus the margin, capped at W + 1; leftX is
            // floored, widened and held at 0 or above.
            e.leftX = std::max (0, (int) (std::floor ((double) e.leftX * W / n) - m));
            e.rightX = std::min (W + 1, (int) (std::ceil ((double) W * e.rightX / n) + m));
        }
        // Empty or inverted extents collapse to zero, as happens when no column was given.
        if (e.leftX >= e.rightX)
            e.leftX = e.rightX = 0;
        if (e.topY >= e.bottomY)
            e.topY = e.bottomY = 0;
    }

    // The texture is reloaded at the next frame even when no row was written.
    textureDirty = true;
    requestFrame();
}

//==============================================================================
void MagnitudePlot::buildGrid()
{
    const juce::ScopedLock sl (lock);
    // Grid lines go into vertex buffers that exist only after initialise.
    if (lineSets.isEmpty())
        return;

    const float W = (float) plotWidth.load(), H = (float) plotHeight.load();
    const float s = uiScale.load();
    const double fmin = minFrequency, fmax = maxFrequency;
    const double logMin = std::log (fmin), logSpan = std::log (fmax) - logMin;
    auto xOf = [&] (double f) { return (std::log (f) - logMin) / logSpan * W; };
    // Vertical lines stop above a strip at the bottom whose height is int(20.5 * scale).
    const float lineBottom = H - (float) (int) (20.5f * s);

    auto& lines = gridLines[0];
    lines.clear();

    if (fmax > 10.0 && logSpan > 0.0)
    {
        // The step is 10 below 100, then 100, 1000 and 10000 after each decade, giving lines at
        // 10, 20 ... 90, 100, 200 ... 900, 1000, 2000 and so on below fmax. 20 Hz and 20 kHz are
        // skipped here and drawn as dashes in set 1.
        double step = 10.0;
        for (double f = 10.0; f < fmax; f += step)
        {
            // Snapped to a whole pixel minus one half, which the half-pixel shift in setLines
            // moves back onto the whole pixel.
            const float X = (float) truncateToInt ((float) xOf (f)) - 0.5f;
            if (X >= 0.0f && X <= W && f != 20.0 && f != 20000.0)
                lines.push_back ({ X, 0.0f, X, lineBottom });
            if (f == 100.0 || f == 1000.0 || f == 10000.0)
                step = f;
        }
    }

    const float lo = minDb, hi = maxDb;
    if (hi > lo)
    {
        // Lines fall on multiples of 10 dB, from the highest one at or below maxDb down to the
        // lowest at or above minDb: -180 to 10 gives n 19 and lines from 10 down to -180. When n
        // comes out as 4, 5 dB steps are used instead, so -40 to 0 gives lines at 0, -5 ... -40.
        const float d = std::ceil (lo / 10.0f);
        const float e = std::floor (hi / 10.0f) * 10.0f;
        int n = (int) ((e - 10.0f * d) / 10.0f);
        float step = 10.0f;
        if (n == 4)
        {
            n = (int) ((e - 10.0f * d) / 5.0f);
            step = 5.0f;
        }
        for (int j = 0; j <= n; ++j)
        {
            const float L = e - (float) j * step;
            // Maps level to y with maxDb at the top, shifted up one pixel; lines outside the plot
            // height are dropped.
            const float y = H - (L - lo) / (hi - lo) * H - 1.0f;
            if (y >= 0.0f && y <= H)
                lines.push_back ({ 0.0f, y, W, y });
        }
    }
    lineSets[0]->setLines (lines);

    auto& dashes = gridLines[1];
    dashes.clear();
    // The dashed set marks 20 Hz and 20 kHz with scaled dashes 2 units long every 4 units, down to
    // lineBottom.
    if (lineSets.size() >= 2)
    {
        if (logSpan > 0.0)
            for (double f : { 20.0, 20000.0 })
            {
                const float X = (float) truncateToInt ((float) xOf (f));
                for (float y0 = 0.0f; y0 < lineBottom; y0 += 4.0f * s)
                    dashes.push_back ({ X, y0, X, y0 + 2.0f * s });
            }
        lineSets[1]->setLines (dashes);
    }
}

std::vector<PlotVertexBuffer::Segment> MagnitudePlot::getGridLines (int set) const
{
    const juce::ScopedLock sl (lock);
    // Returns a copy made under the lock; any set other than 0 or 1 gives an empty list.
    return juce::isPositiveAndBelow (set, 2) ? gridLines[set] : std::vector<PlotVertexBuffer::Segment> {};
}

//==============================================================================
void MagnitudePlot::render()
{
    const juce::ScopedLock sl (lock);

    const int W = plotWidth.load(), H = plotHeight.load();
    // The context has already set the viewport to the plot's area in device pixels. It knows the
    // transforms of the parents (a host's scale factor) that the rendering scale leaves out on Linux.
    GLint viewport[4] = { 0, 0, 0, 0 };
    glGetIntegerv (GL_VIEWPORT, viewport);
    const int deviceWidth = viewport[2], deviceHeight = viewport[3];
    glClearColor (backgroundColour.getFloatRed(), backgroundColour.getFloatGreen(), backgroundColour.getFloatBlue(), backgroundColour.getFloatAlpha());
    glClear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // A quality change requested through setQuality rebuilds the programs here, on the render
    // thread.
    if (recompileRequested.exchange (false))
        compileShaders();

    glEnable (GL_BLEND);
    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable (GL_MULTISAMPLE);
    glDisable (GL_LINE_SMOOTH);
    glDisable (GL_DEPTH_TEST);

    // Missing layers (fewer than four attached) count as hidden.
    const bool masking = maskingOn.load();
    PlotLayer* shownLayers[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        shownLayers[i] = layers[i];
        // The target is the layer's visible alpha, or 0 when the layer is missing, together with
        // its style value from styleTarget.
        lineAlphaAnimations[i].target = shownLayers[i] != nullptr ? shownLayers[i]->getVisibleAlpha() : 0.0f;
        lineStyleAnimations[i].target = styleTarget (shownLayers[i] != nullptr ? shownLayers[i]->lineStyle.load() : 0, masking);
    }
    const bool inside = mouseInside.load();
    // The cross fades in only while the mouse is inside and inspecting is on, and the zoom only
    // while the mouse is inside and a zoom is requested.
    crossAnimation.target = inside && inspecting.load() ? 1.0 : 0.0;
    zoomAnimation.target = inside && zoomRequested.load() ? 1.0 : 0.0;

    const auto now = juce::Time::getMillisecondCounter();
    // The first frame advances nothing. After that, each animation advances by the real time since
    // the last frame, in seconds.
    const double dt = lastFrameMillis == 0 ? 0.0 : (double) (now - lastFrameMillis) / 1000.0;
    lastFrameMillis = now;
    for (auto* a : { &lineAlphaAnimations[0], &lineAlphaAnimations[1], &lineAlphaAnimations[2], &lineAlphaAnimations[3],
                     &lineStyleAnimations[0], &lineStyleAnimations[1], &lineStyleAnimations[2], &lineStyleAnimations[3],
                     &crossAnimation, &zoomAnimation })
        a->advance (dt);
    zoomShown = (float) zoomAnimation.current;
    crossShown = (float) crossAnimation.current;
    {
        const bool moving = ! zoomAnimation.isSettled();
        // exchange returns whether the zoom was moving at the previous frame, so zoomSettled is
        // raised once, on the frame where the movement stops.
        if (zoomMoving.exchange (moving) && ! moving)
            zoomSettled = true;
    }

    // Uploads the data image once after any layer change, and only when both the texture and the
    // image exist.
    if (textureDirty && dataTexture != nullptr && dataImage.isValid())
    {
        dataTexture->loadImage (dataImage);
        textureDirty = false;
    }

    const float mx = mouseX.load(), my = mouseY.load();
    const auto gm = gridMask;

    if (rulerProgram != nullptr && rulerUniforms != nullptr)
    {
        rulerProgram->use();
        // Each line set uploads its pending geometry first; a set with no valid buffer or no
        // indices is skipped.
        for (int k = 0; k < lineSets.size(); ++k)
        {
            auto* set = lineSets[k];
            if (set->isUploadPending())
                set->upload();
            if (! set->isBufferValid() || set->getDrawIndexCount() == 0)
                continue;

            set->bind();
            glPolygonMode (GL_FRONT_AND_BACK, GL_LINE);
            glDisable (GL_LINE_SMOOTH);
            glLineWidth (1.0f);

            auto& u = *rulerUniforms;
            set2 (u.resolution, (float) W, (float) H);
            set2 (u.position, (float) layerBounds.getX(), (float) layerBounds.getY());
            // The mask uniforms carry the inner edges and then the points where each fade ends, so
            // insetLeft 10 and fadeLeft 20 give 10 and 30.
            set4 (u.maskH, (float) gm.insetLeft, (float) (W - gm.insetRight), (float) (gm.insetLeft + gm.fadeLeft), (float) (W - gm.insetRight - gm.fadeRight));
            set4 (u.maskV, (float) gm.insetTop, (float) (H - gm.insetBottom), (float) (gm.insetTop + gm.fadeTop), (float) (H - gm.insetBottom - gm.fadeBottom));
            set4 (u.mousePosAndAlpha, mx, my, (float) crossAnimation.current, (float) zoomAnimation.current);
            // The dashed set is drawn in a lighter, more opaque grey than the grid.
            if (k == 1)
                set4 (u.lineColour, 240.0f / 255.0f, 240.0f / 255.0f, 240.0f / 255.0f, 64.0f / 255.0f);
            else
                set4 (u.lineColour, 208.0f / 255.0f, 208.0f / 255.0f, 208.0f / 255.0f, 26.0f / 255.0f);

            rulerAttributes->enable();
            glDrawElements (GL_LINES, set->getDrawIndexCount(), GL_UNSIGNED_INT, nullptr);
            rulerAttributes->disable();
        }
    }

    if (mainQuad != nullptr && mainQuad->isUploadPending())
        mainQuad->upload();

    // The curve pass needs the line program, a valid quad and a texture with a GL name; without
    // them no curves are drawn this frame.
    if (lineProgram != nullptr && lineUniforms != nullptr && mainQuad != nullptr && mainQuad->isBufferValid()
        && dataTexture != nullptr && dataTexture->getTextureID() != 0)
    {
        lineProgram->use();
        auto& u = *lineUniforms;

        float thickness[4], style[4], alpha[4], minY[4], minX[4], maxX[4], dc[4];
        juce::Colour colours[4];
        for (int i = 0; i < 4; ++i)
        {
            auto* layer = shownLayers[i];
            thickness[i] = layer != nullptr ? layer->lineThickness.load() : 0.0f;
            colours[i] = layer != nullptr ? layer->lineColour.get() : juce::Colours::transparentBlack;
            style[i] = (float) lineStyleAnimations[i].current;
            alpha[i] = (float) lineAlphaAnimations[i].current;
            minY[i] = layer != nullptr ? (float) layer->drawnExtent.topY : 0.0f;
            minX[i] = layer != nullptr ? (float) layer->drawnExtent.leftX : 0.0f;
            maxX[i] = layer != nullptr ? (float) layer->drawnExtent.rightX : 0.0f;
            // A missing layer gets zero thickness, a transparent colour, zero extents and a DC
            // position of -1000.
            dc[i] = layer != nullptr ? layer->valueToY (layer->dcLevel.load()) : -1000.0f;
        }
        // All curves use layer 1's mask; with fewer than two layers the default mask is used.
        const PlotMask lm = layers.size() > 1 ? layers[1]->mask : PlotMask {};

        if (u.time != nullptr)
            u.time->set ((GLfloat) std::fmod ((double) now / 1000.0, 628.3185307179587));
        set2 (u.resolution, (float) W, (float) H);
        // Tells the shader how much of the image holds data, compared with its full size.
        set4 (u.dataTexResolution, (float) usedColumns, (float) usedRows, (float) imageWidth, (float) imageRows);
        set4 (u.mousePosAndAlpha, mx, my, (float) crossAnimation.current, (float) zoomAnimation.current);
        if (u.dividePos != nullptr)
            u.dividePos->set (dividePositions[0], dividePositions[1], dividePositions[2]);
        if (u.dataTexture != nullptr)
            u.dataTexture->set (0);
        setLinearColour (u.backgroundColour, backgroundColour, false);
        setLinearColour (u.lineCol0, colours[0]);
        setLinearColour (u.lineCol1, colours[1]);
        setLinearColour (u.lineCol2, colours[2]);
        setLinearColour (u.lineCol3, colours[3]);
        set4 (u.lineThickness, thickness);
        set4 (u.lineStyle, style);
        set4 (u.lineAlpha, alpha);
        set4 (u.plotMinY, minY);
        set4 (u.plotMinX, minX);
        set4 (u.plotMaxX, maxX);
        set4 (u.maskH, (float) lm.insetLeft, (float) (W - lm.insetRight), (float) (lm.insetLeft + lm.fadeLeft), (float) (W - lm.insetRight - lm.fadeRight));
        set4 (u.maskV, (float) lm.insetTop, (float) (H - lm.insetBottom), (float) (lm.insetTop + lm.fadeTop), (float) (H - lm.insetBottom - lm.fadeBottom));
        set4 (u.dcLevel, dc);
        // x says whether masking is on, and y whether it is inverted.
        set2 (u.auditoryMasking, masking ? 1.0f : 0.0f, maskingInverted.load() ? 1.0f : 0.0f);

        glActiveTexture (GL_TEXTURE0);
        dataTexture->bind();
        glDisable (GL_CULL_FACE);
        glPolygonMode (GL_FRONT_AND_BACK, GL_FILL);
        mainQuad->bind();
        lineAttributes->enable();
        glDrawElements (GL_TRIANGLES, mainQuad->getDrawIndexCount(), GL_UNSIGNED_INT, nullptr);
        lineAttributes->disable();
        dataTexture->unbind();
        // Leaves no buffers bound for the GL code that follows.
        glBindBuffer (GL_ARRAY_BUFFER, 0);
        glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, 0);
    }

    glPolygonMode (GL_FRONT_AND_BACK, GL_FILL);

    const auto error = glGetError();
    if (error != GL_NO_ERROR)
    {
        juce::uint32 none = 0;
        // Only the first error is kept, because the swap succeeds only while the stored value is
        // still 0.
        firstGlError.compare_exchange_strong (none, (juce::uint32) error);
    }
    if (frameObserver)
        frameObserver (deviceWidth, deviceHeight);
    ++framesDrawn;

    // Another frame is requested while inspecting, or while the cross, the zoom or any alpha fade
    // has not settled.
    bool unsettled = inspecting.load() || ! crossAnimation.isSettled() || ! zoomAnimation.isSettled();
    for (auto& a : lineAlphaAnimations)
        unsettled = unsettled || ! a.isSettled();
    if (unsettled)
        requestFrame();
}
