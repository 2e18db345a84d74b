/*
 * Draws a two-state toggle as a pair of words on each side of a filled computer-mouse outline. The
 * constructor builds the outline once from subpaths in a fixed unit space. Its inner shapes are
 * appended with their direction reversed, so that non-zero winding leaves them as holes rather
 * than filling them. On every paint, paintButton swaps the words with the toggle state and scales
 * the outline into the middle three fifths of the button.
 */
#include "framework/overlays/MouseToggleButton.h"

#include "framework/core/TypefaceCache.h"

namespace
{

// Appends one closed sub-path of src to dst running the other way round, so that with non-zero
// winding it cuts a hole into a sub-path drawn the first way.
void appendReversed (juce::Path& dst, const juce::Path& src)
{
    // One drawn segment with its own start point, since the reversed path must draw back to it; c2
    // is used only by cubics.
    struct Segment
    {
        juce::Path::Iterator::PathElementType type;
        juce::Point<float> from, c1, c2, to;
    };

    std::vector<Segment> segments;
    juce::Point<float> start, current;
    juce::Path::Iterator it (src);

    while (it.next())
    {
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath:
                start = current = { it.x1, it.y1 };
                break;
            case juce::Path::Iterator::lineTo:
                segments.push_back ({ it.elementType, current, {}, {}, { it.x1, it.y1 } });
                current = { it.x1, it.y1 };
                break;
            case juce::Path::Iterator::quadraticTo:
                segments.push_back ({ it.elementType, current, { it.x1, it.y1 }, {}, { it.x2, it.y2 } });
                current = { it.x2, it.y2 };
                break;
            case juce::Path::Iterator::cubicTo:
                segments.push_back ({ it.elementType, current, { it.x1, it.y1 }, { it.x2, it.y2 }, { it.x3, it.y3 } });
                current = { it.x3, it.y3 };
                break;
            case juce::Path::Iterator::closePath:
                // An explicit closing line is recorded so the reversed subpath retraces it instead
                // of relying on closeSubPath's implicit edge.
                if (current != start)
                    segments.push_back ({ juce::Path::Iterator::lineTo, current, {}, {}, start });
                current = start;
                break;
        }
    }

    if (segments.empty())
        return;

    // After a close, the last segment ends at the subpath's start, so the reversed walk begins
    // there and ends on the first segment's start.
    dst.startNewSubPath (segments.back().to);

    for (auto s = segments.rbegin(); s != segments.rend(); ++s)
    {
        // A reversed cubic swaps its two control points; a quadratic keeps its single one.
        if (s->type == juce::Path::Iterator::cubicTo)
            dst.cubicTo (s->c2, s->c1, s->from);
        else if (s->type == juce::Path::Iterator::quadraticTo)
            dst.quadraticTo (s->c1, s->from);
        else
            dst.lineTo (s->from);
    }

    dst.closeSubPath();
}

} // namespace

juce::Path MouseToggleButton::makeMouseOutline()
{
    juce::Path p;

    // Body with the cable, clockwise on screen.
    p.startNewSubPath (117.8f, 74.4f);
    p.lineTo (117.8f, 61.0f);
    p.cubicTo (117.8f, 25.0f, 140.0f, 0.0f, 183.1f, 0.0f);
    p.cubicTo (196.43f, 0.0f, 196.43f, 20.0f, 183.1f, 20.0f);
    p.cubicTo (150.0f, 20.0f, 137.8f, 35.0f, 137.8f, 61.0f);
    p.lineTo (137.8f, 74.4f);
    p.lineTo (154.2f, 74.4f);
    p.cubicTo (215.0f, 74.4f, 254.4f, 110.0f, 254.4f, 168.3f);
    p.lineTo (254.4f, 355.9f);
    p.cubicTo (254.4f, 430.0f, 200.0f, 474.7f, 127.4f, 474.7f);
    p.cubicTo (55.0f, 474.7f, 0.4f, 430.0f, 0.4f, 355.9f);
    p.lineTo (0.4f, 168.3f);
    p.cubicTo (0.4f, 110.0f, 40.0f, 74.4f, 100.5f, 74.4f);
    p.closeSubPath();

    // Holes, built clockwise and appended reversed.
    juce::Path wheel;
    // The wheel hole comes from one addRoundedRectangle call, so it is a single closed subpath, as
    // appendReversed expects.
    wheel.addRoundedRectangle (116.4f, 128.4f, 22.0f, 55.0f, 6.0f);
    appendReversed (p, wheel);

    // The left button face; its inner edge keeps a 20-unit ring around the wheel.
    const auto buttonFace = [] (bool mirrored)
    {
        // Mirrors about the body's vertical centre line at 127.4: x (20.4) gives 234.4, the palm's
        // right edge, and x (0.4) would give 254.4.
        const auto x = [mirrored] (float v) { return mirrored ? 254.8f - v : v; };
        juce::Path b;
        b.startNewSubPath (x (20.4f), 214.4f);
        b.lineTo (x (20.4f), 168.3f);
        b.cubicTo (x (20.4f), 122.0f, x (52.0f), 94.4f, x (100.5f), 94.4f);
        b.lineTo (x (117.4f), 94.4f);
        b.lineTo (x (117.4f), 108.4f);
        b.cubicTo (x (105.0f), 108.4f, x (96.4f), 118.0f, x (96.4f), 130.0f);
        b.lineTo (x (96.4f), 190.0f);
        b.cubicTo (x (96.4f), 203.0f, x (105.0f), 214.4f, x (117.4f), 214.4f);
        b.closeSubPath();
        return b;
    };

    const auto left = buttonFace (false);
    // Drawn on screen the left face runs clockwise; the mirrored one runs the other way.
    appendReversed (p, left);

    juce::Path palm;
    palm.startNewSubPath (20.4f, 234.4f);
    palm.lineTo (234.4f, 234.4f);
    palm.lineTo (234.4f, 355.9f);
    palm.cubicTo (234.4f, 418.0f, 190.0f, 454.7f, 127.4f, 454.7f);
    palm.cubicTo (65.0f, 454.7f, 20.4f, 418.0f, 20.4f, 355.9f);
    palm.closeSubPath();
    appendReversed (p, palm);

    const auto right = buttonFace (true);
    p.addPath (right);   // mirrored, so already anticlockwise

    // Non-zero winding is what makes the reversed subpaths cut holes; with even-odd filling the
    // direction of each subpath would not matter.
    p.setUsingNonZeroWinding (true);
    return p;
}

MouseToggleButton::MouseToggleButton()
    : mouseOutline (makeMouseOutline())
{
    setRepaintsOnMouseActivity (true);
}

void MouseToggleButton::paintButton (juce::Graphics& g, bool, bool)
{
    const int w = getWidth();
    const int h = getHeight();

    g.setFont (getRegularFont ((float) (h / 4)));

    const bool on = getToggleState();
    const juce::String leftWord = on ? "Continuous" : "Stepped";
    const juce::String rightWord = on ? "Stepped" : "Continuous";
    // For a 200-pixel button, the words end at 60 and start at 140, and the outline target spans x
    // 40 to 160.
    const int leftEnd = (int) (0.3 * w);
    const int rightStart = (int) (0.7 * w);

    const auto words = [&] (juce::Colour colour, int baseline)
    {
        g.setColour (colour);
        g.drawSingleLineText (leftWord, leftEnd, baseline, juce::Justification::right);
        g.drawSingleLineText (rightWord, rightStart, baseline, juce::Justification::left);
    };

    // The white pass lies one pixel above the black pass, which is drawn after it and on top.
    words (juce::Colour (0xffffffff), h / 3 - 1);
    words (juce::Colour (0xff000000), h / 3);

    g.setColour (juce::Colour (0xff202020));
    const juce::Rectangle<float> target ((float) (int) (0.2 * w), 0.0f, (float) (int) (0.6 * w), (float) h);
    const auto bounds = mouseOutline.getBounds();

    juce::AffineTransform transform;
    // With an empty target or outline, the identity transform is kept rather than scaling to fit.
    if (! target.isEmpty() && ! bounds.isEmpty())
        transform = mouseOutline.getTransformToScaleToFit (target, true, juce::Justification::centred);

    g.fillPath (mouseOutline, transform);
}
