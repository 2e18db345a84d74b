/*
 * Tests PlotLegendPanel's layout, placement, dragging, double-click expansion, painting and
 * scaling through its public members. showPlots picks which rows are visible and lays the panel
 * out again. mouseEventAt builds left-button events that can be fed straight to the panel's mouse
 * handlers. FakeEditor records each position the panel asks for while dragged. Most tests build a
 * panel, often inside a parent Component sized to force clamping, call updateLayout or
 * setExpanded, and compare the resulting bounds with hand-worked pixel numbers at scales 1, 1.25
 * and 1.5.
 */
#include "display/DisplayEditorInterface.h"
#include "display/PlotLegendPanel.h"
#include "framework/lookandfeel/IconTypeface.h"

#include <gtest/gtest.h>

namespace
{

// Every row is hidden first so only the listed plots stay visible. Each shown row gets the short
// source text "Input", which keeps the collapsed width at 220 (see
// CollapsedWidthNeverExceedsItsLimit).
void showPlots (PlotLegendPanel& legend, std::initializer_list<int> plots)
{
    for (auto& row : legend.rows)
        row.visibleToggle.setToggleState (false, juce::dontSendNotification);
    for (int plot : plots)
    {
        legend.rows[plot].visibleToggle.setToggleState (true, juce::dontSendNotification);
        legend.rows[plot].sourceButton.setButtonText ("Input");
    }
    // Passing the panel's own position relays it out in place, so its size follows the new set of
    // visible rows.
    legend.updateLayout (legend.getX(), legend.getY());
}

// In JUCE's MouseEvent constructor, downAt becomes the mouse-down position and at the current one,
// with one click and the final true marking the mouse as dragged. The component is both event
// component and originator, so positions are in its own coordinates.
juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> downAt, juce::Point<float> at)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, at, juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, downAt, now, 1, true);
}

// setLegendPosition only appends to positions, so a test can count the drag steps and read their
// targets. The other overrides return null or zero.
struct FakeEditor : DisplayEditorInterface
{
    void setLegendPosition (int x, int y) override { positions.add ({ x, y }); }
    PlotConfigPanelRow* getLegendRow (int) override { return nullptr; }
    float parameterValueToNormalised (int32_t, double) override { return 0.0f; }
    void setParameterFromEditor (int32_t, float) override {}
    juce::Array<juce::Point<int>> positions;
};

TEST (PlotLegendPanel, CollapsedSizeFollowsTheVisiblePlots)
{
    PlotLegendPanel legend;
    legend.updateLayout (10, 10);
    // An empty collapsed panel is 220 x 74, with the weighting button 4 px from the right edge and
    // 3 px from the bottom: 220 - 114 = 106 and 74 - 25 = 49.
    EXPECT_EQ (legend.getBounds(), juce::Rectangle<int> (10, 10, 220, 74));
    EXPECT_TRUE (legend.weightingButton.isVisible());
    EXPECT_FALSE (legend.maxBox.isVisible());
    EXPECT_EQ (legend.weightingButton.getBounds(), juce::Rectangle<int> (220 - 114, 74 - 25, 110, 22));

    showPlots (legend, { 0, 1, 2, 3 });
    // 172 = 38 header + 2 + 4 rows of 26 + 4 + 24 footer, the same sum spelt out below for two
    // rows. The rows start at 38 and step by 26.
    EXPECT_EQ (legend.getHeight(), 172);
    const int rowTops[] = { 38, 64, 90, 116 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (legend.rows[i].getY(), rowTops[i]) << i;

    // A hidden plot's row takes no room while collapsed.
    showPlots (legend, { 0, 2 });
    EXPECT_EQ (legend.getHeight(), 38 + 2 + 2 * 26 + 4 + 24);
    EXPECT_EQ (legend.rows[0].getY(), 38);
    EXPECT_EQ (legend.rows[2].getY(), 64);
}

TEST (PlotLegendPanel, ExpandedPanelKeepsEveryRowsPlace)
{
    for (float scale : { 1.0f, 1.25f, 1.5f })
    {
        PlotLegendPanel legend;
        legend.setScale (scale);
        showPlots (legend, { 0, 3 });
        legend.setExpanded (true);

        // Each unscaled size is rounded half up. At 1.25, S(26) = (int) (32.5 + 0.5) = 33 and
        // S(564) = 705.
        const auto S = [scale] (int k) { return (int) ((float) k * scale + 0.5f); };
        EXPECT_EQ (legend.getWidth(), S (564)) << scale;
        // At scale 1 this is 34 + 44 + 18 + 4 + 4 * 30 = 220, and the row tops are 42, 72, 102 and
        // 132. All four rows keep their place even though only plots 0 and 3 are shown.
        EXPECT_EQ (legend.getHeight(), S (34) + S (44) + S (18) + S (4) + 4 * (S (26) + S (4))) << scale;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (legend.rows[i].getY(), S (34) + 2 * S (4) + i * (S (26) + S (4))) << i << " at " << scale;

        // rows[1] belongs to a hidden plot, yet its decodeBox is still expected to be visible
        // while the panel is expanded.
        for (juce::Component* control : std::initializer_list<juce::Component*> {
                 &legend.maxLabel, &legend.analyserButton, &legend.rangeLabel, &legend.rangeBox, &legend.maxBox,
                 &legend.maskingToggle, &legend.invertMaskingToggle, &legend.systemBandwidthToggle,
                 &legend.auditoryBandwidthToggle, &legend.weightingButton, &legend.rows[1].decodeBox })
            EXPECT_TRUE (control->isVisible());

        // Global controls below the last row, inside the panel.
        const int g = legend.rows[3].getBottom() + S (19);
        // The global controls start S(19) below the last row's bottom. The analyser button sits
        // one line of S(18) + 1 under the weighting button and must end inside the panel.
        EXPECT_EQ (legend.weightingButton.getY(), g);
        EXPECT_EQ (legend.analyserButton.getY(), g + S (18) + 1);
        EXPECT_LE (legend.analyserButton.getBottom(), legend.getHeight());
        EXPECT_EQ (legend.auditoryBandwidthToggle.getY(), legend.systemBandwidthToggle.getBottom() + 1);
        EXPECT_EQ (legend.maskingToggle.getX(), legend.systemBandwidthToggle.getRight() + S (48));
        EXPECT_LE (legend.maskingToggle.getRight(), legend.weightingButton.getX());
        // When expanded the button shows glyph 0xf00d; collapsed it shows 0xf0ad, as checked in
        // the double-click test.
        EXPECT_EQ (legend.expandButton.getButtonText(), iconText (0xf00d));
    }
}

TEST (PlotLegendPanel, CollapsedWidthNeverExceedsItsLimit)
{
    for (float scale : { 1.0f, 1.25f, 1.5f })
    {
        PlotLegendPanel legend;
        legend.setScale (scale);
        showPlots (legend, { 0, 1 });
        legend.rows[1].sourceButton.setButtonText ("A very long reference file name from the archive.wav");
        legend.updateLayout (0, 0);
        // A long source name would widen the panel, but the width stops at 340 * scale. Short text
        // lets it shrink back to 220 * scale.
        EXPECT_EQ (legend.getWidth(), (int) (340.0f * scale + 0.5f)) << scale;

        legend.rows[1].sourceButton.setButtonText ("Input");
        legend.updateLayout (0, 0);
        EXPECT_EQ (legend.getWidth(), (int) (220.0f * scale + 0.5f)) << scale;
    }
}

TEST (PlotLegendPanel, PositionKeepsClearOfTheLeftEdge)
{
    PlotLegendPanel legend;
    legend.updateLayout (-40, 7);
    // With no parent, only the left edge applies: x -40 becomes 2 and y 7 is kept.
    EXPECT_EQ (legend.getPosition(), juce::Point<int> (2, 7));
}

// Open or closed, the panel is moved left or up just enough to stay inside its parent; one that
// cannot fit keeps its header in view. The position asked for is kept for the next layout.
TEST (PlotLegendPanel, StaysInsideItsParentWhereItFits)
{
    // Traced numbers: collapsed 220 x 74 at (700, 560) is pushed to 800 - 220 = 580 and 600 - 74 =
    // 526. Expanded 564 x 220 gives 800 - 564 = 236 and 600 - 220 = 380. In a 400 x 150 parent the
    // expanded panel cannot fit and lands at x 2, with the top at 2, or 0 when 0 was asked.
    const struct { int parentWidth, parentHeight, x, y; bool expanded; int left, top; } cases[] = {
        { 800, 600, 100, 50, false, 100, 50 },
        { 800, 600, 700, 560, false, 580, 526 },   // 220 x 74
        { 800, 600, 100, 500, true, 100, 380 },    // 564 x 220
        { 800, 600, 300, 50, true, 236, 50 },
        { 800, 600, 300, 500, true, 236, 380 },
        { 400, 150, 100, 100, true, 2, 2 },        // larger than the parent
        { 400, 150, 100, 0, true, 2, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + "," + juce::String (c.y) + (c.expanded ? " open" : " closed"));
        juce::Component parent;
        parent.setSize (c.parentWidth, c.parentHeight);
        PlotLegendPanel legend;
        parent.addAndMakeVisible (legend);
        legend.setExpanded (c.expanded);
        legend.updateLayout (c.x, c.y);
        EXPECT_EQ (legend.getPosition(), juce::Point<int> (c.left, c.top));
        // The requested position is stored separately from the shown one.
        EXPECT_EQ (legend.getWantedPosition(), juce::Point<int> (c.x, c.y));

        // Closing and reopening must lay the panel out again from the stored wanted position and
        // land on the same spot.
        legend.setExpanded (false);
        legend.setExpanded (c.expanded);
        EXPECT_EQ (legend.getPosition(), juce::Point<int> (c.left, c.top)) << "after closing and opening again";
    }
}

// A panel pushed inside the plot is dragged from where it is seen; a press that has not moved
// yet leaves the wanted position alone.
TEST (PlotLegendPanel, APushedPanelIsDraggedFromWhereItIsSeen)
{
    juce::Component parent;
    parent.setSize (800, 600);
    PlotLegendPanel legend;
    parent.addAndMakeVisible (legend);
    legend.setExpanded (true);
    legend.updateLayout (100, 500);
    ASSERT_EQ (legend.getPosition(), juce::Point<int> (100, 380));

    FakeEditor editor;
    legend.setEditor (&editor);
    legend.mouseDown (mouseEventAt (legend, { 10, 10 }, { 10, 10 }));
    // A move of (0.2, -0.2) rounds to no step, so the editor gets no call.
    legend.mouseDrag (mouseEventAt (legend, { 10, 10 }, { 10.2f, 9.8f }));
    EXPECT_TRUE (editor.positions.isEmpty());
    legend.mouseDrag (mouseEventAt (legend, { 10, 10 }, { 10, 0 }));
    legend.mouseDrag (mouseEventAt (legend, { 10, 10 }, { 10, 10 })); // and back where it started
    ASSERT_EQ (editor.positions.size(), 2);
    // The drag is applied to the shown top 380, not the wanted 500: 380 - 10 = 370. Dragging back
    // returns to 380.
    EXPECT_EQ (editor.positions[0], juce::Point<int> (100, 370));
    EXPECT_EQ (editor.positions[1], juce::Point<int> (100, 380));
}

TEST (PlotLegendPanel, DragIsClampedInsideTheParent)
{
    // The panel is at (100, 50). Bounds are 2 below and the parent's size minus S(100) above, e.g.
    // 800 - 100 = 700. In the 50 x 40 parent: x 110 is not below 2, so it is capped at 50 - 100 =
    // -50; x -100 is below 2, so it becomes 2.
    const struct { int parentWidth, parentHeight, dx, dy, x, y; } cases[] = {
        { 800, 600, 30, 20, 130, 70 },       // inside: moved by the drag
        { 800, 600, 5000, 5000, 700, 500 },  // S(100) before the right and bottom edges
        { 800, 600, -500, -500, 2, 2 },      // at S(2) on the left and top
        { 50, 40, 10, 0, -50, -60 },         // parent narrower than the margins: the upper bound wins
        { 50, 40, -200, -200, 2, 2 },        // ...except below the lower bound
    };

    for (const auto& c : cases)
    {
        juce::Component parent;
        parent.setSize (c.parentWidth, c.parentHeight);
        PlotLegendPanel legend;
        parent.addAndMakeVisible (legend);
        legend.updateLayout (100, 50);
        legend.mouseDown (mouseEventAt (legend, { 5, 5 }, { 5, 5 }));
        // mouseDown records the drag's starting position; dragTarget only computes where a drag by
        // (dx, dy) would put the panel.
        EXPECT_EQ (legend.dragTarget (c.dx, c.dy), juce::Point<int> (c.x, c.y)) << c.parentWidth << " " << c.dx;
    }
}

TEST (PlotLegendPanel, DragStepsGoToTheEditor)
{
    juce::Component parent;
    parent.setSize (800, 600);
    PlotLegendPanel legend;
    parent.addAndMakeVisible (legend);
    legend.updateLayout (100, 50);

    FakeEditor editor;
    legend.setEditor (&editor);
    legend.mouseDown (mouseEventAt (legend, { 10, 10 }, { 10, 10 }));
    // (30.5, 3.5) rounds to (30, 4), so the editor is asked for (130, 54) while the panel itself
    // stays put.
    legend.mouseDrag (mouseEventAt (legend, { 10, 10 }, { 40.5f, 13.5f })); // halves round to even
    ASSERT_EQ (editor.positions.size(), 1);
    EXPECT_EQ (editor.positions[0], juce::Point<int> (130, 54));
    EXPECT_EQ (legend.getPosition(), juce::Point<int> (100, 50)); // the editor places it

    // Without an editor the panel places itself; a parent narrower than the margins leaves it at S(2).
    legend.setEditor (nullptr);
    parent.setSize (50, 40);
    // No new mouseDown is sent; the earlier press still anchors the drag.
    legend.mouseDrag (mouseEventAt (legend, { 10, 10 }, { 20, 10 }));
    EXPECT_EQ (legend.getX(), 2);
}

TEST (PlotLegendPanel, DoubleClickOnEmptyRowAreaTogglesButNotOnAControl)
{
    PlotLegendPanel legend;
    legend.setVisible (true);
    showPlots (legend, { 0, 1 });

    // Clicks on a row's empty area reach the panel; on a control they stay with the control.
    EXPECT_EQ (legend.getComponentAt (150, legend.rows[0].getY() + 10), &legend);
    EXPECT_EQ (legend.getComponentAt (legend.weightingButton.getBounds().getCentre()), &legend.weightingButton);

    // (150, 48) lies inside row 0, which spans y 38 to 64.
    legend.mouseDoubleClick (mouseEventAt (legend, { 150, 48 }, { 150, 48 }));
    EXPECT_TRUE (legend.isExpanded());
    EXPECT_TRUE (legend.expandButton.getToggleState());
    // The decodeBox centre is in row coordinates, so the row's position is added to get panel
    // coordinates.
    auto* hit = legend.getComponentAt (legend.rows[0].decodeBox.getBounds().getCentre() + legend.rows[0].getPosition());
    EXPECT_TRUE (hit == &legend.rows[0].decodeBox || legend.rows[0].decodeBox.isParentOf (hit));

    legend.mouseDoubleClick (mouseEventAt (legend, { 150, 48 }, { 150, 48 }));
    EXPECT_FALSE (legend.isExpanded());
    EXPECT_FALSE (legend.rows[0].decodeBox.isVisible());
    EXPECT_EQ (legend.expandButton.getButtonText(), iconText (0xf0ad));
}

TEST (PlotLegendPanel, ExpandButtonClickSwitchesTheState)
{
    PlotLegendPanel legend;
    legend.expandButton.triggerClick();
    // triggerClick posts the click asynchronously, so the message loop must run before the state
    // changes.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_TRUE (legend.isExpanded());
    EXPECT_EQ (legend.getWidth(), 564);
}

TEST (PlotLegendPanel, HeaderAndFooterTakeTheGreyTowardTheBackground)
{
    PlotLegendPanel legend;
    legend.backgroundColour = juce::Colour (0xff2a2c2f);
    legend.updateLayout (0, 0);

    // The expected colour is the header grey moved 40 % of the way toward the background.
    const auto expected = juce::Colour (0xff3a3d44).interpolatedWith (juce::Colour (0xff2a2c2f), 0.4f);
    // The alpha comes from 0.85 * 255 = 216.75.
    EXPECT_EQ (legend.getHeaderColour().getAlpha(), 217); // 0.85 of 255, rounded

    juce::Image image (juce::Image::ARGB, legend.getWidth(), legend.getHeight(), true);
    {
        juce::Graphics g (image);
        legend.paint (g);
    }

    // One sample point lies in the header and one in the footer, 6 px from the top and bottom.
    for (auto point : { juce::Point<int> (150, 6), juce::Point<int> (60, legend.getHeight() - 6) })
    {
        const auto pixel = image.getPixelAt (point.x, point.y);
        EXPECT_NEAR (pixel.getAlpha(), 217, 1);
        EXPECT_NEAR (pixel.getRed(), expected.getRed(), 2);
        EXPECT_NEAR (pixel.getGreen(), expected.getGreen(), 2);
        EXPECT_NEAR (pixel.getBlue(), expected.getBlue(), 2);
    }

    // The body between header and footer holds the gradient's top colour near its top.
    const auto body = image.getPixelAt (100, 40);
    EXPECT_NEAR (body.getAlpha(), 0xf0, 2);

    // The logo is drawn in white into its box.
    int whitePixels = 0;
    // The 20 x 20 box holds 400 pixels; more than 60 bright ones count as the logo being drawn.
    for (int y = 9; y < 29; ++y)
        for (int x = 10; x < 30; ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.75f)
                ++whitePixels;
    EXPECT_GT (whitePixels, 60);
}

TEST (PlotLegendPanel, ScaleReachesLookAndFeelsAndRows)
{
    PlotLegendPanel legend;
    // A single setScale call must reach both look-and-feels and every row.
    legend.setScale (1.25f);
    EXPECT_FLOAT_EQ (legend.controlLookAndFeel.scale, 1.25f);
    EXPECT_FLOAT_EQ (legend.glyphLookAndFeel.scale, 1.25f);
    for (auto& row : legend.rows)
        EXPECT_FLOAT_EQ (row.scale, 1.25f);
    // At 1.25 the expand button is expected at width - 35, y 14, size 23 x 20.
    EXPECT_EQ (legend.expandButton.getBounds(), juce::Rectangle<int> (legend.getWidth() - 35, 14, 23, 20));
}

} // namespace
