/*
 * Checks the help-tip geometry functions against hand-computed pixels. It covers the width limit
 * taken from the window width, the wrap and bubble sizes derived from that limit and the scale,
 * and where placeBubble puts a 300 x 97 bubble for each placement. It also checks how the bubble
 * flips or shifts to stay on the displays, and where tipArrow draws the arrow inside the window
 * that tipWindowBounds pads around the bubble. Every expectation is an exact integer or float, so
 * any change in rounding shows up as a mismatch.
 */
#include "framework/overlays/HelpTipGeometry.h"

#include <gtest/gtest.h>

namespace
{
using P = HelpTipPlacement;
using R = juce::Rectangle<int>;

TEST (HelpTipGeometry, MaxWidthIsASinglePrecisionDivisionCappedAt360)
{
    // The cases fit the width divided by 2.4 in float and truncated: 400 gives 166 and 720 gives
    // 300, while 600 lands just under 250 and so gives 249. 864 reaches the cap of 360 exactly,
    // and 1000 is held there.
    const struct { int width, maxWidth; } cases[] = {
        { 400, 166 }, { 600, 249 }, { 720, 300 }, { 1000, 360 }, { 0, 0 }, { 864, 360 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (hvn::helpTipMaxWidth (c.width), c.maxWidth) << c.width;
}

TEST (HelpTipGeometry, BubbleWidthFollowsTheLimitNotTheText)
{
    // The wrap width is the limit times the scale, less 18 x scale truncated (1.25: 375 - 22 =
    // 353). The bubble adds that margin back but never goes under 180 x scale, so 166 gives 148 +
    // 18 = 166, which is raised to 180.
    const struct { int maxWidth; float scale; int wrap, width; } cases[] = {
        { 300, 1.0f,  282, 300 },
        { 166, 1.0f,  148, 180 },  // never narrower than 180 x scale
        { 300, 1.25f, 353, 375 },
        { 300, 1.5f,  423, 450 },
        { 360, 1.0f,  342, 360 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.maxWidth);
        SCOPED_TRACE (c.scale);
        EXPECT_EQ (hvn::descriptionWrapWidth (c.maxWidth, c.scale), c.wrap);
        EXPECT_EQ (hvn::bubbleWidth (c.maxWidth, c.scale, c.wrap), c.width);
    }

    // A narrow editor (a short text) does not shrink the bubble below the limit...
    EXPECT_EQ (hvn::bubbleWidth (300, 1.0f, 100), 180);
    // ...and the height is the editor's plus the title band and the margins.
    EXPECT_EQ (hvn::bubbleHeight (1.0f, 50), 50 + 20 + 27);
    // At scale 1.5 each margin of 9 rounds to 14, so the three margins add 42, and the title band
    // is 30.
    EXPECT_EQ (hvn::bubbleHeight (1.5f, 50), 50 + 30 + 3 * 14);
    EXPECT_EQ (hvn::descriptionPosition (1.0f), juce::Point<int> (9 + 14, 20 + 18 + 14));
    // The window is the bubble padded on every side by 14 x 1.25 = 17.5, rounded to 18: x 10 - 18
    // = -8, width 300 + 36 = 336, height 97 + 36 = 133.
    EXPECT_EQ (hvn::tipWindowBounds ({ 10, 20, 300, 97 }, 1.25f), R (-8, 2, 336, 133));
}

// Fixes everything but the area and the placement: scale 1, an 800 x 600 window at the origin and
// one 1920 x 1080 display, which leaves room on every side of a mid-screen area.
hvn::BubbleLayout layoutFor (R area, int placement)
{
    hvn::BubbleLayout layout;
    layout.maxWidth = 300;
    layout.scale = 1.0f;
    layout.editorSize = { 282, 50 };       // bubble 300 x 97
    layout.area = area;
    layout.placement = placement;
    layout.topLevel = { 0, 0, 800, 600 };
    layout.displays = { R (0, 0, 1920, 1080) };
    return layout;
}

TEST (HelpTipGeometry, EachPlacementOnAScreenWithRoomToSpare)
{
    const R area (400, 300, 40, 20);
    // The area's centre is (420, 310). Below starts 14 under its bottom (334) at x 420 - 150 =
    // 270, and above ends 14 over its top less one (300 - 97 - 14 + 1 = 190). The sides sit 14
    // away, centred on y 310 - 48 = 262; belowCentre starts 14 under the centre, and the unknown
    // value 7 lands at the origin.
    const struct { int placement; int x, y; } cases[] = {
        { P::below,       270, 334 },
        { P::left,        86,  262 },
        { P::above,       270, 190 },
        { P::right,       454, 262 },
        { P::belowCentre, 270, 324 },
        { 7,              0,   0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.placement);
        const auto placed = hvn::placeBubble (layoutFor (area, c.placement));
        EXPECT_EQ (placed.bounds, R (c.x, c.y, 300, 97));
        EXPECT_EQ (placed.shiftX, 0);
        EXPECT_EQ (placed.shiftY, 0);
    }
}

TEST (HelpTipGeometry, AutomaticPlacementLooksAtWhereTheAreaLiesInTheWindow)
{
    // Window 800 x 600 at (0, 0): the middle band is 144 <= x <= 656.
    const struct { R area; int expected; } cases[] = {
        { R (144, 100, 10, 10), P::above },
        { R (656, 300, 10, 10), P::below },
        { R (143, 300, 10, 10), P::left },
        { R (657, 100, 10, 10), P::right },
    };

    for (const auto& c : cases)
    {
        auto layout = layoutFor (c.area, P::automatic);
        // A display far larger than any bubble keeps the screen fit from overriding the choice, so
        // only the automatic rule is tested; the band edges 144 and 656 count as the middle.
        layout.displays = { R (-2000, -2000, 6000, 6000) };
        EXPECT_EQ (hvn::placeBubble (layout).placement, c.expected) << c.area.toString();
    }
}

TEST (HelpTipGeometry, BelowAtTheScreenBottomFlipsAboveAndTheArrowPointsDown)
{
    const R area (500, 1060, 40, 20);
    // Below would start at 1080 + 14 = 1094, past the display's bottom edge at 1080, so the bubble
    // goes above the area instead.
    const auto placed = hvn::placeBubble (layoutFor (area, P::below));
    EXPECT_EQ (placed.placement, P::above);
    EXPECT_EQ (placed.bounds, R (370, 1060 - 97 - 14 + 1, 300, 97));

    const auto window = hvn::tipWindowBounds (placed.bounds, 1.0f);
    const auto arrow = hvn::tipArrow (area, window, 1.0f, placed.shiftX, placed.shiftY);
    ASSERT_TRUE (arrow.has_value());
    // With the bubble above, the apex touches the window's bottom edge and the base lies one arrow
    // height of 14 higher.
    EXPECT_EQ (arrow->apex.y, (float) window.getHeight());
    EXPECT_EQ (arrow->base0.y, (float) window.getHeight() - 14.0f);
}

TEST (HelpTipGeometry, OverflowOnTheRightShiftsTheBubbleAndTheArrowFollowsTheArea)
{
    const R area (1900, 500, 10, 10);
    // Centred on 1905, the bubble would span 1755 to 2055, which is 135 past the display edge at
    // 1920, so it moves left by that much and the shift is reported for the arrow.
    const auto placed = hvn::placeBubble (layoutFor (area, P::above));
    EXPECT_EQ (placed.shiftX, -135);
    EXPECT_EQ (placed.bounds.getRight(), 1920);
    EXPECT_EQ (placed.bounds.getY(), 500 - 97 - 14 + 1);

    const auto window = hvn::tipWindowBounds (placed.bounds, 1.0f);
    const auto arrow = hvn::tipArrow (area, window, 1.0f, placed.shiftX, placed.shiftY);
    ASSERT_TRUE (arrow.has_value());
    // Pointing down, its apex right under the area's centre.
    EXPECT_EQ (arrow->apex.y, (float) window.getHeight());
    // The arrow's coordinates are relative to the window, so adding the window's x must land on
    // the area's centre, 1900 + 5, even after the shift; the base width of 8 is at scale 1.
    EXPECT_EQ ((float) window.getX() + arrow->apex.x, 1905.0f);
    EXPECT_EQ (arrow->base1.x - arrow->base0.x, 8.0f);
}

TEST (HelpTipGeometry, LeftAtTheScreenEdgeBecomesRight)
{
    const R area (5, 500, 20, 20);
    // Left would put x at 5 - 14 - 300 = -309, off the display, so the opposite side is taken, 14
    // to the right of the area's right edge.
    const auto placed = hvn::placeBubble (layoutFor (area, P::left));
    EXPECT_EQ (placed.placement, P::right);
    EXPECT_EQ (placed.bounds.getX(), 5 + 20 + 14);

    const auto arrow = hvn::tipArrow (area, hvn::tipWindowBounds (placed.bounds, 1.0f), 1.0f, placed.shiftX, placed.shiftY);
    ASSERT_TRUE (arrow.has_value());
    EXPECT_EQ (arrow->apex.x, 0.0f);   // points left, back at the area
}

TEST (HelpTipGeometry, ScreenFitUsesTheOwnersScreenPositionAndAllDisplays)
{
    // Two displays side by side: a bubble across the seam is on the screen.
    auto layout = layoutFor (R (1900, 500, 40, 20), P::below);
    // The bubble spans 1770 to 2070, across the seam at 1920; the two displays together hold it,
    // so no shift is applied.
    layout.displays = { R (0, 0, 1920, 1080), R (1920, 0, 1920, 1080) };
    auto placed = hvn::placeBubble (layout);
    EXPECT_EQ (placed.bounds.getX(), 1770);
    EXPECT_EQ (placed.shiftX, 0);

    // The same area in an owner placed at (0, 1000) on one display: the bubble flips above.
    layout.displays = { R (0, 0, 3840, 1080) };
    // The area is in owner coordinates: at y 20 plus the owner's 1000 its bottom is at 1040, and a
    // bubble below would reach 1054 + 97 = 1151, past 1080.
    layout.ownerToScreen = { 0, 1000 };
    layout.area = { 100, 20, 40, 20 };
    placed = hvn::placeBubble (layout);
    EXPECT_EQ (placed.placement, P::above);
}

TEST (HelpTipGeometry, NothingFitsCentresTheBubbleOnTheArea)
{
    auto layout = layoutFor (R (50, 50, 20, 20), P::below);
    // On a 200 x 200 display a 300-wide bubble fits on no side, so it is centred on the area's
    // centre (60, 60): x 60 - 150 and y 60 - 97 / 2 = 60 - 48.
    layout.displays = { R (0, 0, 200, 200) };
    const auto placed = hvn::placeBubble (layout);
    EXPECT_EQ (placed.bounds, R (60 - 150, 60 - 48, 300, 97));
}

TEST (HelpTipGeometry, ArrowDirections)
{
    // Apexes below are relative to this window's corner; for example, an area centred at x 200
    // gives apex x 200 - 100 = 100.
    const R tip (100, 100, 200, 100);

    // No arrow when the window lies inside the area.
    EXPECT_FALSE (hvn::tipArrow (R (0, 0, 1000, 1000), tip, 1.0f, 0, 0).has_value());

    const struct { R area; juce::Point<float> apex; } cases[] = {
        { R (190, 300, 20, 20), { 100.0f, 100.0f } }, // below the tip: points down
        { R (190, 0, 20, 20),   { 100.0f, 0.0f } },   // above: up
        { R (400, 140, 20, 20), { 200.0f, 50.0f } },  // right
        { R (0, 140, 20, 20),   { 0.0f, 50.0f } },    // left
    };

    for (const auto& c : cases)
    {
        const auto arrow = hvn::tipArrow (c.area, tip, 1.0f, 0, 0);
        ASSERT_TRUE (arrow.has_value()) << c.area.toString();
        EXPECT_EQ (arrow->apex, c.apex) << c.area.toString();
    }

    // A vertical shift moves a side arrow back by the same amount; half-width floor(8s+.5)/2.
    const auto shifted = hvn::tipArrow (R (400, 140, 20, 20), tip, 1.5f, 0, -30);
    ASSERT_TRUE (shifted.has_value());
    // At scale 1.5 with shiftY -30, the side apex moves from y 50 to 80, and floor(8 x 1.5 + 0.5)
    // = 12 sets the base span.
    EXPECT_EQ (shifted->apex, juce::Point<float> (200.0f, 80.0f));
    EXPECT_EQ (shifted->base1.y - shifted->base0.y, 12.0f);
}
} // namespace
