// The curve and grid shaders drawn offscreen (EGL, no X) and read back pixel by pixel.

#include "EglHarness.h"

#include "display/PlotDataImage.h"
#include "display/ShaderText.h"
#include "product/processor/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{

using egltest::Harness;
using egltest::UniformValue;
using egltest::Uniforms;

constexpr int W = 256, H = 128;
const juce::Colour background (0xff232527);

unsigned build (Harness& harness, const char* name)
{
    const auto text = loadShaderText (&findEmbeddedResource, name);
    std::string log;
    const auto program = harness.buildProgram (extractShaderSection (text, ShaderSection::vertex),
                                               extractShaderSection (text, ShaderSection::fragment), log);
    EXPECT_NE (program, 0u) << name << ": " << log;
    return program;
}

UniformValue linear (juce::Colour c)
{
    auto lin = [] (juce::uint8 v) { return std::pow ((float) v / 255.0f, 2.2f); };
    return { lin (c.getRed()), lin (c.getGreen()), lin (c.getBlue()), (float) c.getAlpha() / 255.0f };
}

// The data image as the plot packs it: layer r in row r, columns 0 .. used - 1.
struct Curves
{
    juce::Image image { juce::Image::ARGB, plotdata::imageWidth, plotdata::imageRows, true };
    int used = W;

    void set (int row, const std::function<float (int column)>& y, int first = 0, int last = -1)
    {
        if (last < 0)
            last = used - 1;
        juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
        for (int c = first; c <= last; ++c)
            *reinterpret_cast<juce::uint32*> (data.getPixelPointer (c, row)) = plotdata::packPosition (y (c));
    }
};

// Line-program uniforms for one visible plot (plot 0) over an unmasked plot.
Uniforms lineUniforms (int usedColumns)
{
    const float hidden = 0.0f;
    return {
        { "resolution", { (float) W, (float) H } },
        { "dataTexResolution", { (float) usedColumns, 8.0f, 1024.0f, 8.0f } },
        { "maskH", { 0.0f, (float) W, 0.0f, (float) W } },
        { "maskV", { 0.0f, (float) H, 0.0f, (float) H } },
        { "lineAlpha", { 1.0f, hidden, hidden, hidden } },
        { "mousePosAndAlpha", { 0.0f, 0.0f, 0.0f, 0.0f } },
        { "backgroundColour", { 0.0168f, 0.0185f, 0.0203f, 0.0f } },
        { "lineCol0", linear (juce::Colours::red) },
        { "lineCol1", linear (juce::Colours::green) },
        { "lineCol2", linear (juce::Colours::blue) },
        { "lineCol3", linear (juce::Colours::yellow) },
        { "lineThickness", { 2.0f, 2.0f, 2.0f, 2.0f } },
        { "lineStyle", { 0.0f, 0.0f, 0.0f, 0.0f } },
        { "dcLevel", { 10000.0f, 10000.0f, 10000.0f, 10000.0f } },
        { "dividePos", { 0.0f, (float) W, 10000.0f } },
        { "plotMinY", { -10000.0f, -10000.0f, -10000.0f, -10000.0f } },
        { "plotMinX", { -1.0f, -1.0f, -1.0f, -1.0f } },
        { "plotMaxX", { W + 1.0f, W + 1.0f, W + 1.0f, W + 1.0f } },
        { "auditoryMasking", { 0.0f, 0.0f } },
        { "time", { 0.0f } },
        { "materialTex", UniformValue::integer (0) },
    };
}

class ShaderRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness = std::make_unique<Harness> (W, H);
        ASSERT_TRUE (harness->isReady()) << harness->getError();
        line = build (*harness, "QuilloLineShader_shader");
        ruler = build (*harness, "RulerShader_shader");
        ASSERT_NE (line, 0u);
    }

    Harness::Frame drawCurves (const Curves& curves, const Uniforms& uniforms, bool blend = false, unsigned program = 0)
    {
        harness->uploadDataImage (curves.image);
        harness->clear (background);
        harness->drawQuad (program != 0 ? program : line, uniforms, blend);
        EXPECT_EQ (harness->getLastGlError(), 0u);
        return harness->readPixels();
    }

    std::unique_ptr<Harness> harness;
    unsigned line = 0, ruler = 0;
};

TEST_F (ShaderRender, AllThreeProgramsBuild)
{
    EXPECT_NE (build (*harness, "QuilloLineHQShader_shader"), 0u);
    EXPECT_NE (ruler, 0u);
    std::printf ("renderer: %s\n", harness->getRendererName().c_str());
}

TEST_F (ShaderRender, LineStyleColoursItsRowOnly)
{
    for (const char* shader : { "QuilloLineShader_shader", "QuilloLineHQShader_shader" })
    {
        SCOPED_TRACE (shader);
        Curves curves;
        curves.set (0, [] (int) { return 64.0f; });
        const auto frame = drawCurves (curves, lineUniforms (W), false, build (*harness, shader));

        for (int x : { 10, 128, 250 })
        {
            EXPECT_GT (frame.alpha (x, 64), 200) << x;
            EXPECT_GT (frame.red (x, 64), 200) << x;
            EXPECT_EQ (frame.alpha (x, 74), 0) << x;
            EXPECT_EQ (frame.alpha (x, 54), 0) << x;
        }
    }
}

TEST_F (ShaderRender, StylesFillBelowTheCurve)
{
    // Alpha far below a flat curve (pixel row 110, curve at 40): Line none, Half Fill and Fill
    // 0.55 * 0.9 of the line alpha (halved for Half Fill), XRay a glow settling toward 0.18 * 0.55.
    const float dy = (110.5f - 40.0f) / H;
    const float xray = 0.55f * (0.18f + std::pow (0.12f / ((0.05f + dy) * 2.0f), 2.0f));
    struct Case
    {
        const char* name;
        float style, alpha;
    };
    const Case cases[] = { { "Line", 0.0f, 0.0f }, { "Half Fill", -0.5f, 0.2475f }, { "Fill", -1.0f, 0.495f }, { "XRay", 1.0f, xray } };

    Curves curves;
    curves.set (0, [] (int) { return 40.0f; });
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto u = lineUniforms (W);
        u["lineStyle"] = { c.style, 0.0f, 0.0f, 0.0f };
        const auto frame = drawCurves (curves, u);
        EXPECT_NEAR (frame.alpha (100, 110), c.alpha * 255.0f, 1.5f);
        EXPECT_EQ (frame.alpha (100, 20), 0); // above the curve nothing
    }

    // A dimmed plot (alpha 0.4) fills at 0.4 of that.
    auto u = lineUniforms (W);
    u["lineStyle"] = { -1.0f, 0.0f, 0.0f, 0.0f };
    u["lineAlpha"] = { 0.4f, 0.0f, 0.0f, 0.0f };
    EXPECT_NEAR (drawCurves (curves, u).alpha (100, 110), 0.4f * 0.495f * 255.0f, 1.5f);
}

TEST_F (ShaderRender, MaskFadesTheCurvesAtTheInsets)
{
    Curves curves;
    curves.set (0, [] (int) { return 40.0f; });
    auto u = lineUniforms (W);
    u["lineStyle"] = { -1.0f, 0.0f, 0.0f, 0.0f };
    // Inset 20 px on the left with a 40 px fade; nothing on the right.
    u["maskH"] = { 20.0f, (float) W, 60.0f, (float) W };
    const auto frame = drawCurves (curves, u);
    const float full = 0.495f * 255.0f;
    EXPECT_NEAR (frame.alpha (10, 110), 0.1f * full, 1.5f);   // outside: the 10 % floor
    EXPECT_NEAR (frame.alpha (100, 110), full, 1.5f);         // inside: untouched
    EXPECT_NEAR (frame.alpha (W - 1, 110), full, 1.5f);       // an equal-edge ramp leaves the right edge alone
    EXPECT_GT (frame.alpha (40, 110), frame.alpha (25, 110)); // rising through the fade
}

TEST_F (ShaderRender, SpectrumColourCodeRunsFromRedToBlue)
{
    struct Case
    {
        const char* name;
        juce::Colour code;
    };
    for (const auto& c : { Case { "spectrum", juce::Colour (0x00ffffff) }, Case { "warm", juce::Colour (0x00ff0000) } })
    {
        SCOPED_TRACE (c.name);
        Curves curves;
        curves.set (0, [] (int) { return 64.0f; });
        auto u = lineUniforms (W);
        u["lineCol0"] = linear (c.code);
        const auto frame = drawCurves (curves, u);
        EXPECT_GT (frame.red (2, 64), frame.blue (2, 64) + 60);
        EXPECT_GT (frame.red (2, 64), frame.green (2, 64) + 60);
        if (juce::String (c.name) == "spectrum")
        {
            EXPECT_GT (frame.blue (W - 3, 64), frame.red (W - 3, 64) + 50);
        }
    }

    // Opaque white stays white.
    Curves curves;
    curves.set (0, [] (int) { return 64.0f; });
    auto u = lineUniforms (W);
    u["lineCol0"] = linear (juce::Colours::white);
    const auto frame = drawCurves (curves, u);
    for (int x : { 2, W - 3 })
    {
        EXPECT_GT (frame.red (x, 64), 240);
        EXPECT_GT (frame.blue (x, 64), 240);
    }
}

TEST_F (ShaderRender, PixelOnAColumnBoundaryReadsThatColumn)
{
    // 512 columns over 256 pixels: every pixel centre falls on an odd column exactly. Odd columns
    // sit at y = 30, even ones at 100; interpolation would give 65 and leave row 50 unfilled.
    Curves curves;
    curves.used = 2 * W;
    curves.set (0, [] (int c) { return c % 2 == 1 ? 30.0f : 100.0f; });
    auto u = lineUniforms (2 * W);
    u["lineStyle"] = { -1.0f, 0.0f, 0.0f, 0.0f };
    u["lineThickness"] = { 0.0f, 0.0f, 0.0f, 0.0f }; // the zigzag line itself would cover every row
    const auto frame = drawCurves (curves, u);
    for (int x = 5; x < W - 5; x += 17)
        EXPECT_NEAR (frame.alpha (x, 50), 0.495f * 255.0f, 1.5f) << x;
}

// The curve between two columns as the high-quality shader should draw it: tangents from the
// averaged secants of the four columns around the interval (the last secant repeated), then the
// Fritsch-Carlson limit on each of the three intervals in turn, then the cubic at fraction t.
float limitedCubic (const float (&y)[4], float t)
{
    const float d[4] = { y[1] - y[0], y[2] - y[1], y[3] - y[2], y[3] - y[2] };
    float m[4] = { d[0], 0.0f, 0.0f, 0.0f };
    for (int i = 1; i < 4; ++i)
        m[i] = d[i - 1] * d[i] < 0.0f ? 0.0f : (d[i - 1] + d[i]) * 0.5f;
    for (int k = 0; k < 3; ++k)
    {
        if (d[k] == 0.0f)
        {
            m[k] = m[k + 1] = 0.0f;
            continue;
        }
        const float a = m[k] / d[k], b = m[k + 1] / d[k];
        if (a * a + b * b > 9.0f)
        {
            const float s = 3.0f / std::sqrt (a * a + b * b);
            m[k] = s * a * d[k];
            m[k + 1] = s * b * d[k];
        }
    }
    const float t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * y[1] + (t3 - 2 * t2 + t) * m[1] + (-2 * t3 + 3 * t2) * y[2] + (t3 - t2) * m[2];
}

TEST_F (ShaderRender, HighQualityCurveLimitsTheSlopesOfEveryInterval)
{
    // Eight columns, 32 px apart; the interval under test runs from column 2 to column 3. Its
    // outer neighbours make the averaged tangents far too steep for their own intervals (a small
    // step beside a big one) or flatten them (a flat neighbour); only the middle interval's
    // limit leaves the curve pixels off in both.
    struct Case
    {
        const char* name;
        float y[4]; // columns 1 to 4, pixel rows
    };
    const Case cases[] = {
        { "small steps beside a big one", { 10.0f, 12.0f, 110.0f, 112.0f } },
        { "flat neighbours", { 12.0f, 12.0f, 110.0f, 110.0f } },
        { "falling", { 112.0f, 110.0f, 12.0f, 10.0f } },
    };
    const unsigned hq = build (*harness, "QuilloLineHQShader_shader");
    ASSERT_NE (hq, 0u);
    constexpr int columns = 8, spacing = W / columns;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Curves curves;
        curves.used = columns;
        curves.set (0, [&] (int column) { return c.y[juce::jlimit (0, 3, column - 1)]; }, 0, columns - 1);
        auto u = lineUniforms (columns);
        u["lineStyle"] = { -1.0f, 0.0f, 0.0f, 0.0f };
        u["lineThickness"] = { 0.0f, 0.0f, 0.0f, 0.0f };
        const auto frame = drawCurves (curves, u, false, hq);
        // Pixel x reads the curve at column (x + 0.5) / spacing; the fill starts at the first
        // row whose centre lies at or below the curve.
        for (int x = 2 * spacing + 2; x < 3 * spacing - 1; x += 3)
        {
            const float t = ((float) x + 0.5f) / (float) spacing - 2.0f;
            const float expected = limitedCubic (c.y, t);
            int top = 0;
            while (top < H && frame.alpha (x, top) == 0)
                ++top;
            EXPECT_NEAR ((float) top, expected, 1.0f) << "x " << x << ", t " << t;
        }
    }
}

TEST_F (ShaderRender, LastPixelColumnDoesNotReadUnusedColumns)
{
    // 200 used columns on a 200 px wide curve; texture columns from 200 on hold an old curve high up.
    Curves curves;
    curves.used = 200;
    curves.set (0, [] (int) { return 100.0f; }, 0, 199);
    curves.set (0, [] (int) { return 10.0f; }, 200, 1023);
    auto u = lineUniforms (200);
    u["resolution"] = { 200.0f, (float) H }; // the plot is 200 px wide; the framebuffer's right part stays unused
    const auto frame = drawCurves (curves, u);
    const int last = (int) std::floor (199.5f / 200.0f * W); // the framebuffer pixel of column 199.5
    EXPECT_GT (frame.alpha (last, 100), 200);
    EXPECT_EQ (frame.alpha (last, 55), 0);
}

TEST_F (ShaderRender, DcBarsInTheLeftStrip)
{
    Curves curves;
    auto u = lineUniforms (W);
    u["plotMaxX"] = { -1.0f, -1.0f, -1.0f, -1.0f }; // no curves, only the DC strip
    u["dcLevel"] = { 60.0f, 10000.0f, 10000.0f, 10000.0f };
    // The strip is 7 line widths wide: x < 14 at thickness 2.
    auto frame = drawCurves (curves, u);
    EXPECT_GT (frame.alpha (5, 60), 240);                    // the marker at the level
    EXPECT_NEAR (frame.alpha (5, 90), 0.3f * 255.0f, 1.5f);  // the bar below it
    EXPECT_EQ (frame.alpha (5, 30), 0);                      // nothing above
    EXPECT_EQ (frame.alpha (20, 90), 0);                     // nothing right of the strip
    EXPECT_GT (frame.red (5, 60), 200);
    EXPECT_GT (frame.red (5, 90), frame.green (5, 90) + 40); // the bar takes the plot colour too

    // A level below the -60 dB line (at y = 0 here) shows at 0.3 strength.
    u["dividePos"] = { 0.0f, (float) W, 0.0f };
    frame = drawCurves (curves, u);
    EXPECT_NEAR (frame.alpha (5, 90), 0.3f * 0.3f * 255.0f, 1.5f);
}

TEST_F (ShaderRender, MaskingShadingWeakensTheFill)
{
    Curves curves;
    curves.set (0, [] (int) { return 40.0f; });
    curves.set (4, [] (int) { return 0.0f; }); // the masking curve at the top: masked fully
    auto u = lineUniforms (W);
    u["lineStyle"] = { -1.0f, 0.0f, 0.0f, 0.0f };
    u["auditoryMasking"] = { 1.0f, 0.0f };
    const auto frame = drawCurves (curves, u);
    // m = (1 - ramp (0, 1, 0)) * 0.9 + 0.1 = 1: unchanged fill; inverted: 0.1 of it.
    EXPECT_NEAR (frame.alpha (100, 110), 0.495f * 255.0f, 1.5f);
    u["auditoryMasking"] = { 1.0f, 1.0f };
    EXPECT_NEAR (drawCurves (curves, u).alpha (100, 110), 0.1f * 0.495f * 255.0f, 1.5f);
}

TEST_F (ShaderRender, RulerDrawsItsLinesFadedByTheMask)
{
    ASSERT_NE (ruler, 0u);
    const Uniforms u {
        { "resolution", { (float) W, (float) H } },
        { "position", { 0.0f, 0.0f } },
        { "mousePosAndAlpha", { 0.0f, 0.0f, 0.0f, 0.0f } },
        { "lineColour", { 1.0f, 1.0f, 1.0f, 1.0f } },
        { "darkenScreenCenter", UniformValue::integer (0) },
        { "maskH", { 0.0f, (float) W, 100.0f, (float) W } },
        { "maskV", { 0.0f, (float) H, 0.0f, (float) H } },
    };
    harness->clear (juce::Colours::transparentBlack);
    harness->drawLines (ruler, { 0.0f, 50.0f, (float) W, 50.0f, 199.5f, 0.0f, 199.5f, (float) H }, u, false);
    const auto frame = harness->readPixels();

    int row = -1;
    for (int y = 45; y < 56 && row < 0; ++y)
        if (frame.alpha (150, y) > 0)
            row = y;
    ASSERT_GE (row, 0) << "the horizontal line is missing";
    EXPECT_EQ (frame.alpha (150, row), 255);
    EXPECT_LT (frame.alpha (30, row), 60); // fading in from the left over 100 px
    EXPECT_EQ (frame.alpha (150, row + 5), 0);

    int column = -1;
    for (int x = 196; x < 204 && column < 0; ++x)
        if (frame.alpha (x, 100) > 0)
            column = x;
    EXPECT_GE (column, 199) << "vertical line";
    EXPECT_LE (column, 200) << "vertical line";
}

//==============================================================================
// The cursor, the crossing marks and the magnified view.

float smooth (float a, float b, float x)
{
    if (a == b)
        return x < a ? 0.0f : 1.0f;
    const float t = juce::jlimit (0.0f, 1.0f, (x - a) / (b - a));
    return t * t * (3.0f - 2.0f * t);
}

// Strength of the cross lines at pixel (x, y) for the mouse at (mx, my) with cross alpha Z and
// line thickness t0: full along the mouse's column below it and its row left of it, fading
// above and to the right, weakened in a ring around the mouse that closes in as Z rises.
float crossStrength (int x, int y, float mx, float my, float Z, float t0)
{
    const float fx = (float) x, fy = (float) y;
    const float F = 200.0f - 200.0f * Z;
    const float near = 0.4f + 0.6f * smooth (5.0f * t0 + F, 30.0f * t0 + F, std::hypot (fx - mx, fy - my));
    float vertical = fx == std::floor (mx) ? 1.0f : 0.0f;
    if (fy < my)
        vertical *= 1.0f - smooth (0.5f, (float) H, my - fy);
    float horizontal = fy == std::floor (my) ? 1.0f : 0.0f;
    if (fx > mx)
        horizontal *= 1.0f - smooth (0.5f, W / 4.0f, fx - mx);
    return std::max (vertical, horizontal) * near * Z;
}

TEST_F (ShaderRender, CursorCrossAtTheMouseFadesInWithItsAlpha)
{
    const float mx = 150.0f, my = 40.0f;
    struct Case
    {
        float Z;
        int x, y;
    };
    const Case cases[] = {
        { 1.0f, 150, 120 }, // below the mouse, outside the ring: full
        { 1.0f, 150, 5 },   // above it: fading toward the top
        { 1.0f, 40, 40 },   // left of it: full
        { 1.0f, 170, 40 },  // right of it: fading over a quarter of the width
        { 1.0f, 250, 40 },  // beyond that quarter: gone
        { 1.0f, 150, 45 },  // inside the ring: weakened to 0.4
        { 1.0f, 151, 120 }, // one column off: nothing
        { 1.0f, 100, 100 }, // off both lines
        { 0.5f, 150, 120 }, // half faded in: the ring still reaches it
        { 0.5f, 40, 40 },   // and beyond the ring half strength
        { 0.0f, 150, 120 }, // not inspecting: no cross
    };
    Curves curves;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.Z) + " at " + juce::String (c.x) + "," + juce::String (c.y));
        auto u = lineUniforms (W);
        u["lineAlpha"] = { 0.0f, 0.0f, 0.0f, 0.0f };
        u["mousePosAndAlpha"] = { mx, my, c.Z, 0.0f };
        const auto frame = drawCurves (curves, u);
        const float strength = crossStrength (c.x, c.y, mx, my, c.Z, 2.0f);
        EXPECT_NEAR (frame.alpha (c.x, c.y), 0.8f * strength * 255.0f, 1.5f);
        if (strength > 0.9f)
        {
            EXPECT_GT (frame.blue (c.x, c.y), 240); // nearly white
        }
    }
}

TEST_F (ShaderRender, CrossingMarksAtTheCurveHeightUnderTheMouse)
{
    // The curve lies at y = 110 except for columns 180 to 220, where it is at 60: the mark at the
    // mouse (x = 200) runs dotted along row 60 from the left edge, where no curve is drawn.
    Curves curves;
    curves.set (0, [] (int c) { return c >= 180 && c <= 220 ? 60.0f : 110.0f; });
    struct Case
    {
        const char* what;
        float maskingY;       // the masking curve's height at the mouse, in pixels
        bool inverted;
        float lineAlpha, Z;
        float strength;
    };
    const Case cases[] = {
        { "unmasked", 0.0f, false, 1.0f, 1.0f, 1.0f },
        { "fully masked: half strength", (float) H, false, 1.0f, 1.0f, 0.5f },
        { "fully masked, inverted", (float) H, true, 1.0f, 1.0f, 1.0f },
        { "unmasked, inverted", 0.0f, true, 1.0f, 1.0f, 0.5f },
        { "a dimmed plot", 0.0f, false, 0.5f, 1.0f, 0.5f },
        { "the cross half faded in", 0.0f, false, 1.0f, 0.5f, 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        curves.set (4, [&] (int) { return c.maskingY; });
        auto u = lineUniforms (W);
        u["lineAlpha"] = { c.lineAlpha, 0.0f, 0.0f, 0.0f };
        u["mousePosAndAlpha"] = { 200.0f, 20.0f, c.Z, 0.0f };
        u["auditoryMasking"] = { 1.0f, c.inverted ? 1.0f : 0.0f };
        const auto frame = drawCurves (curves, u);
        const float alpha = 0.8f * c.strength * 255.0f;
        EXPECT_NEAR (frame.alpha (50, 60), alpha, 1.5f); // dots: two pixels on ...
        EXPECT_NEAR (frame.alpha (51, 60), alpha, 1.5f);
        EXPECT_EQ (frame.alpha (52, 60), 0);             // ... two off
        EXPECT_EQ (frame.alpha (53, 60), 0);
        EXPECT_EQ (frame.alpha (50, 59), 0);
        EXPECT_EQ (frame.alpha (50, 61), 0);
        EXPECT_EQ (frame.alpha (242, 60), 0);            // not right of the mouse
        if (c.strength == 1.0f)
        {
            EXPECT_GT (frame.red (50, 60), frame.green (50, 60) + 100); // the plot's colour
        }
    }
}

TEST_F (ShaderRender, ZoomMagnifiesTheCurvesAroundTheMouse)
{
    // A step from y = 100 to y = 30 between columns 95 and 96 of 256: row 60 is filled from
    // where the interpolated curve passes 60.5. The zoom keeps the mouse column in place and
    // stretches the rest by 1 + 3 w.
    Curves curves;
    curves.set (0, [] (int c) { return c < 96 ? 100.0f : 30.0f; });
    const float step = 95.0f + (100.0f - 60.5f) / 70.0f; // in columns, which are pixels here
    struct Case
    {
        float mouseX, zoom;
    };
    for (const auto& c : { Case { 0.0f, 0.0f }, Case { 200.0f, 0.0f }, Case { 128.0f, 1.0f / 3.0f },
                           Case { 80.0f, 1.0f }, Case { 95.5f, 1.0f }, Case { 40.0f, 0.5f } })
    {
        SCOPED_TRACE (juce::String (c.mouseX) + " zoom " + juce::String (c.zoom));
        auto u = lineUniforms (W);
        u["lineStyle"] = { -1.0f, 0.0f, 0.0f, 0.0f };
        u["lineThickness"] = { 0.0f, 0.0f, 0.0f, 0.0f };
        u["mousePosAndAlpha"] = { c.mouseX, 0.0f, 0.0f, c.zoom };
        const auto frame = drawCurves (curves, u);
        const float z = 3.0f * c.zoom;
        const float expected = step * (1.0f + z) - c.mouseX * z - 0.5f; // first pixel centre past the step
        int first = -1;
        for (int x = 0; x < W && first < 0; ++x)
            if (frame.alpha (x, 60) > 60)
                first = x;
        EXPECT_NEAR ((float) first, std::ceil (expected), 1.0f);
    }
}

TEST_F (ShaderRender, RulerLinesZoomAroundTheMouse)
{
    // A vertical line at x = 150 moves to x (1 + z) - mouse z; the horizontal one stays put.
    struct Case
    {
        float mouseX, zoom, lineX;
    };
    for (const auto& c : { Case { 0.0f, 0.0f, 150.0f }, Case { 128.0f, 1.0f / 3.0f, 150.0f },
                           Case { 64.0f, 1.0f, 80.0f }, Case { 200.0f, 0.5f, 180.0f } })
    {
        SCOPED_TRACE (juce::String (c.mouseX) + " zoom " + juce::String (c.zoom));
        const Uniforms u {
            { "resolution", { (float) W, (float) H } },
            { "position", { 0.0f, 0.0f } },
            { "mousePosAndAlpha", { c.mouseX, 0.0f, 0.0f, c.zoom } },
            { "lineColour", { 1.0f, 1.0f, 1.0f, 1.0f } },
            { "darkenScreenCenter", UniformValue::integer (0) },
            { "maskH", { 0.0f, (float) W, 0.0f, (float) W } },
            { "maskV", { 0.0f, (float) H, 0.0f, (float) H } },
        };
        harness->clear (juce::Colours::transparentBlack);
        harness->drawLines (ruler, { c.lineX, 0.0f, c.lineX, (float) H, 0.0f, 50.0f, (float) W, 50.0f }, u, false);
        const auto frame = harness->readPixels();

        const float z = 3.0f * c.zoom;
        const float expected = (c.lineX + 0.5f) * (1.0f + z) - c.mouseX * z - 0.5f; // the pixel the vertex lands in
        int column = -1;
        for (int x = 0; x < W && column < 0; ++x)
            if (frame.alpha (x, 100) > 0)
                column = x;
        EXPECT_NEAR ((float) column, expected, 1.0f);
        int row = -1;
        for (int y = 0; y < H && row < 0; ++y)
            if (frame.alpha (20, y) > 0)
                row = y;
        EXPECT_NEAR ((float) row, 50.0f, 1.0f);
    }
}

//==============================================================================
// The curve between columns on a curve that is not flat: the standard shader interpolates
// linearly, the high-quality one with a monotone cubic (averaged secants as tangents, both
// scaled down by 3 / sqrt (a² + b²) when a² + b² > 9, flat on a flat interval), which never
// overshoots its two columns.

float monotoneCubic (float y0, float y1, float y2, float y3, float t)
{
    const float d0 = y1 - y0, d1 = y2 - y1, d2 = y3 - y2;
    float m1 = d0 * d1 < 0.0f ? 0.0f : (d0 + d1) * 0.5f;
    float m2 = d1 * d2 < 0.0f ? 0.0f : (d1 + d2) * 0.5f;
    if (d1 == 0.0f)
        m1 = m2 = 0.0f;
    else
    {
        const float a = m1 / d1, b = m2 / d1, r = a * a + b * b;
        if (r > 9.0f)
        {
            m1 *= 3.0f / std::sqrt (r);
            m2 *= 3.0f / std::sqrt (r);
        }
    }
    const float t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * y1 + (t3 - 2 * t2 + t) * m1 + (-2 * t3 + 3 * t2) * y2 + (t3 - t2) * m2;
}

TEST_F (ShaderRender, CurvesBetweenColumnsLinearOrMonotoneCubic)
{
    // 8 columns of 32 pixels; only the pixels inside interval 2 .. 3 are read, whose four columns
    // keep the tangents of every interval within the limit except where the case needs it.
    constexpr int columns = 8, from = 2;
    struct Case
    {
        const char* what;
        float values[columns];
    };
    const Case cases[] = {
        { "a curve that steepens", { 10, 10, 26, 58, 122, 122, 122, 122 } },
        { "a curve that flattens", { 118, 118, 102, 70, 6, 6, 6, 6 } },
        { "a small step after a big one: no overshoot", { 10, 10, 100, 101, 110, 110, 110, 110 } },
        { "a peak: flat tangents", { 100, 100, 40, 40, 100, 100, 100, 100 } },
    };
    const unsigned hq = build (*harness, "QuilloLineHQShader_shader");
    for (const auto& c : cases)
    {
        Curves curves;
        curves.used = columns;
        curves.set (0, [&] (int k) { return c.values[k]; });
        auto u = lineUniforms (columns);
        u["lineStyle"] = { -1.0f, 0.0f, 0.0f, 0.0f };
        u["lineThickness"] = { 0.0f, 0.0f, 0.0f, 0.0f };
        for (const bool high : { false, true })
        {
            SCOPED_TRACE (juce::String (c.what) + (high ? ", high quality" : ", standard"));
            const auto frame = drawCurves (curves, u, false, high ? hq : line);
            const float* v = c.values;
            for (int x = from * 32 + 2; x < (from + 1) * 32 - 1; x += 3)
            {
                const float t = ((float) x + 0.5f) / 32.0f - (float) from;
                const float y = high ? monotoneCubic (v[from - 1], v[from], v[from + 1], v[from + 2], t)
                                     : v[from] + (v[from + 1] - v[from]) * t;
                int first = -1;
                for (int row = 0; row < H && first < 0; ++row)
                    if (frame.alpha (x, row) > 60)
                        first = row;
                EXPECT_NEAR ((float) first, std::ceil (y - 0.5f), 1.0f) << "x " << x << ", t " << t;
            }
        }
    }
}

//==============================================================================
// Rendered frames for review: every style and every colour mode, with grid lines underneath.

std::vector<float> gridSegments()
{
    std::vector<float> s;
    for (float x : { 31.5f, 63.5f, 95.5f, 127.5f, 159.5f, 191.5f, 223.5f })
        s.insert (s.end(), { x, 0.0f, x, (float) H - 20.0f });
    for (float y : { 15.0f, 40.0f, 65.0f, 90.0f })
        s.insert (s.end(), { 0.0f, y, (float) W, y });
    return s;
}

float bumpyCurve (int c, float phase)
{
    const float x = (float) c / W;
    return 70.0f - 30.0f * std::exp (-std::pow ((x - 0.3f) * 8.0f, 2.0f)) - 18.0f * std::sin (x * 19.0f + phase) * x;
}

TEST_F (ShaderRender, WritesFramesForReview)
{
    const juce::File folder (QUILLO_SHADER_FRAMES_DIR);
    ASSERT_TRUE (folder.createDirectory());

    const Uniforms gridUniforms {
        { "resolution", { (float) W, (float) H } },
        { "position", { 0.0f, 0.0f } },
        { "mousePosAndAlpha", { 0.0f, 0.0f, 0.0f, 0.0f } },
        { "lineColour", { 208.0f / 255.0f, 208.0f / 255.0f, 208.0f / 255.0f, 26.0f / 255.0f } },
        { "darkenScreenCenter", UniformValue::integer (0) },
        { "maskH", { 0.0f, (float) W, 0.0f, (float) W } },
        { "maskV", { 0.0f, (float) H, 0.0f, (float) H } },
    };

    struct Page
    {
        const char* name;
        float style;
        juce::Colour colour;
        bool hq = false;
        bool cross = false;
    };
    const Page pages[] = {
        { "style-line", 0.0f, juce::Colour (0xff4fc3f7) },
        { "style-half-fill", -0.5f, juce::Colour (0xff4fc3f7) },
        { "style-fill", -1.0f, juce::Colour (0xff4fc3f7) },
        { "style-xray", 1.0f, juce::Colour (0xff4fc3f7) },
        { "colour-solid", -1.0f, juce::Colour (0xffffb74d) },
        { "colour-spectrum", -1.0f, juce::Colour (0x00ffffff) },
        { "colour-warm", -1.0f, juce::Colour (0x00ff0000) },
        { "colour-cold", -1.0f, juce::Colour (0x000000ff) },
        { "hq-line", 0.0f, juce::Colour (0xff81c784), true },
        { "cross", -0.5f, juce::Colour (0xff4fc3f7), false, true },
    };

    const unsigned hq = build (*harness, "QuilloLineHQShader_shader");
    for (const auto& page : pages)
    {
        SCOPED_TRACE (page.name);
        Curves curves;
        curves.set (0, [] (int c) { return bumpyCurve (c, 0.0f); });
        curves.set (1, [] (int c) { return bumpyCurve (c, 2.0f) + 25.0f; });
        auto u = lineUniforms (W);
        u["lineAlpha"] = { 1.0f, 0.4f, 0.0f, 0.0f };
        u["lineStyle"] = { page.style, 0.0f, 0.0f, 0.0f };
        u["lineCol0"] = linear (page.colour);
        u["lineCol1"] = linear (juce::Colour (0xffe57373));
        u["dcLevel"] = { 50.0f, 80.0f, 10000.0f, 10000.0f };
        u["maskH"] = { 0.0f, (float) W, 0.0f, (float) W - 30.0f };
        if (page.cross)
            u["mousePosAndAlpha"] = { 150.0f, 60.0f, 1.0f, 0.0f };

        harness->uploadDataImage (curves.image);
        harness->clear (background);
        harness->drawLines (ruler, gridSegments(), gridUniforms, true);
        harness->drawQuad (page.hq ? hq : line, u, true);
        EXPECT_EQ (harness->getLastGlError(), 0u);

        const auto image = harness->readPixels().toOpaqueImage();
        const auto file = folder.getChildFile (juce::String ("shader-") + page.name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
}

} // namespace
