/*
 * Checks the mouse outline geometry and two small widgets by measuring what they draw. subPaths
 * splits the outline into one path per sub-path. curveBounds measures each piece along its
 * flattened curve, and the piece bounds are compared to expected rectangles within half a unit.
 * Fill and holes are checked with point containment. MouseToggleButton and MenuMarker are
 * snapshotted at scale 1 so that image pixels match component coordinates, and their pixels are
 * tested for colour, ink and change.
 */
#include "framework/overlays/MenuMarker.h"
#include "framework/overlays/MouseToggleButton.h"

#include <gtest/gtest.h>

namespace
{
// The sub-paths of a path, each as its own path.
std::vector<juce::Path> subPaths (const juce::Path& path)
{
    std::vector<juce::Path> result;
    juce::Path::Iterator it (path);
    while (it.next())
    {
        switch (it.elementType)
        {
            // Each startNewSubPath opens a new Path; the elements after it are appended to the
            // last one until the next start.
            case juce::Path::Iterator::startNewSubPath: result.emplace_back(); result.back().startNewSubPath (it.x1, it.y1); break;
            case juce::Path::Iterator::lineTo: result.back().lineTo (it.x1, it.y1); break;
            case juce::Path::Iterator::quadraticTo: result.back().quadraticTo (it.x1, it.y1, it.x2, it.y2); break;
            case juce::Path::Iterator::cubicTo: result.back().cubicTo (it.x1, it.y1, it.x2, it.y2, it.x3, it.y3); break;
            case juce::Path::Iterator::closePath: result.back().closeSubPath(); break;
        }
    }
    return result;
}

// Bounds of the drawn curve, not of its control points.
juce::Rectangle<float> curveBounds (const juce::Path& path)
{
    juce::Path flat;
    // A tolerance of 0.01 keeps the line-segment ends close to the drawn curve, because a curve's
    // control points can lie well outside what is drawn.
    juce::PathFlatteningIterator it (path, {}, 0.01f);
    juce::RectangleList<float> points;
    // These sentinels are overwritten by the first segment; a path with no segments comes back as
    // a rectangle with negative size.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    while (it.next())
        for (auto p : { juce::Point<float> (it.x1, it.y1), juce::Point<float> (it.x2, it.y2) })
        {
            x0 = std::min (x0, p.x); y0 = std::min (y0, p.y);
            x1 = std::max (x1, p.x); y1 = std::max (y1, p.y);
        }
    return { x0, y0, x1 - x0, y1 - y0 };
}
} // namespace

TEST (MouseOutline, SubPathBoundsWithinHalfAUnit)
{
    const auto parts = subPaths (MouseToggleButton::makeMouseOutline());
    // The sub-paths come out in drawing order, and the expected table below relies on that order
    // (body first, right button last).
    ASSERT_EQ (parts.size(), 5u);

    const juce::Rectangle<float> expected[] = {
        { 0.4f, 0.0f, 254.0f, 474.7f },                 // body and cable
        { 116.4f, 128.4f, 22.0f, 55.0f },               // wheel
        { 20.4f, 94.4f, 97.0f, 120.0f },                // left button
        { 20.4f, 234.4f, 214.0f, 220.3f },              // palm
        { 137.4f, 94.4f, 97.0f, 120.0f },               // right button
    };
    // Edges are compared instead of sizes so that a shift is caught too. For example, the wheel
    // must end near 116.4 + 22 = 138.4 on the right.
    for (size_t i = 0; i < parts.size(); ++i)
    {
        const auto b = curveBounds (parts[i]);
        EXPECT_NEAR (b.getX(), expected[i].getX(), 0.5f) << i;
        EXPECT_NEAR (b.getY(), expected[i].getY(), 0.5f) << i;
        EXPECT_NEAR (b.getRight(), expected[i].getRight(), 0.5f) << i;
        EXPECT_NEAR (b.getBottom(), expected[i].getBottom(), 0.5f) << i;
    }
}

TEST (MouseOutline, WallsFilledAndHolesOpen)
{
    const auto path = MouseToggleButton::makeMouseOutline();
    // Each point lies in the middle of one region: holes and the outside must read as not
    // contained, walls and the cable as contained.
    const struct { float x, y; bool filled; const char* what; } cases[] = {
        { 127.4f, 155.0f, false, "wheel" },
        { 60.0f, 160.0f, false, "left button" },
        { 195.0f, 160.0f, false, "right button" },
        { 127.4f, 350.0f, false, "palm" },
        { 10.0f, 300.0f, true, "left wall" },
        { 244.0f, 300.0f, true, "right wall" },
        { 127.4f, 464.0f, true, "bottom wall" },
        { 127.4f, 224.0f, true, "bar between buttons and palm" },
        { 106.0f, 155.0f, true, "ring around the wheel" },
        { 127.4f, 50.0f, true, "cable" },
        { 170.0f, 10.0f, true, "cable end" },
        { 60.0f, 40.0f, false, "outside beside the cable" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (path.contains (c.x, c.y), c.filled) << c.what;
}

TEST (MouseToggleButton, WordsSwapPictureStays)
{
    MouseToggleButton button;
    button.setBounds (0, 0, 192, 56);
    EXPECT_TRUE (button.getClickingTogglesState());

    // Scale 1.0 makes each image pixel equal to one component pixel, so the hard-coded areas below
    // are in component coordinates.
    const auto snapshot = [&button] { return button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f); };
    const auto off = snapshot();
    button.setToggleState (true, juce::dontSendNotification);
    const auto on = snapshot();

    // Returns at the first pixel that differs; the two images must be at least as large as the
    // area.
    const auto differs = [] (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return true;
        return false;
    };
    // The picture sits in the middle fifth-to-four-fifths and does not change; the words do.
    EXPECT_FALSE (differs (off, on, { 57, 20, 76, 36 }));
    // The top-left 57 by 20 pixels hold the words, which must change with the toggle state.
    EXPECT_TRUE (differs (off, on, { 0, 0, 57, 20 }));

    // The words' baselines: highlight at h/3 - 1 = 17 (white), text at 18 (black); nothing below.
    bool darkBelow = false;
    // The snapshot starts transparent, so any pixel with alpha counts as ink; the rows from 22
    // down on the left side must be empty.
    for (int y = 22; y < 56; ++y)
        for (int x = 0; x < 40; ++x)
            darkBelow = darkBelow || on.getPixelAt (x, y).getAlpha() > 0;
    EXPECT_FALSE (darkBelow);

    // On, the left button drags continuously: the longer word "Continuous" ends at 0.3 w and so
    // starts further left than "Stepped"; right of the mouse, "Stepped" ends sooner.
    const auto inkColumns = [] (const juce::Image& image, int fromX, int toX)
    {
        // Holds the first and one-past-last columns that have ink in rows 0 to 21. For example,
        // ink only in columns 3 and 40 gives the range 3 to 41. The break stops each column at its
        // first inked pixel.
        juce::Range<int> ink;
        for (int x = fromX; x < toX; ++x)
            for (int y = 0; y < 22; ++y)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                {
                    ink = ink.isEmpty() ? juce::Range<int> (x, x + 1) : ink.getUnionWith (x);
                    break;
                }
        return ink;
    };
    // The on state's words must start more than 5 pixels further left than the off state's, and on
    // the right they must end more than 5 pixels sooner.
    EXPECT_LT (inkColumns (on, 0, 58).getStart() + 5, inkColumns (off, 0, 58).getStart());
    EXPECT_LT (inkColumns (on, 134, 192).getEnd() + 5, inkColumns (off, 134, 192).getEnd());
}

TEST (MenuMarker, BlueDiscWithWhiteGlyph)
{
    MenuMarker marker;
    marker.setBounds (0, 0, 10, 10);
    const auto image = marker.createComponentSnapshot (marker.getLocalBounds(), true, 1.0f);
    // At 10 by 10 the disc does not reach the corner, which stays transparent.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);   // outside the disc
    // Pixel (2,5) lies inside the disc but left of the glyph, so it must be exactly the opaque
    // fill colour.
    EXPECT_EQ (image.getPixelAt (2, 5).getARGB(), 0xff0084f2u);
    bool white = false;
    // The glyph is found by scanning the middle column for any near-white pixel, not at one fixed
    // pixel.
    for (int y = 2; y < 8; ++y)
        white = white || image.getPixelAt (5, y).getBrightness() > 0.9f;
    EXPECT_TRUE (white);
}
