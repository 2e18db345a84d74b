/*
 * Tests the PlotConfigPanelRow: where its controls sit, the order they were added in, the legend
 * text built from its combo boxes, how a long caption is cut, how the colour swatch is painted,
 * how a colour-menu result reaches the editor, and how the scale is passed on. The helpers fill
 * the combo boxes with fixed choice lists and select entries by their text. FakeEditor builds the
 * parent chain that handlePlotColourMenuResult climbs to find an editor. Each test builds its own
 * row, so no state is shared between tests.
 */
#include "display/PlotConfigPanelRow.h"
#include "display/PlotLegendPanel.h"
#include "display/DisplayEditorInterface.h"
#include "framework/core/TypefaceCache.h"

#include <gtest/gtest.h>

namespace
{

// Any old items are removed first. Choice i gets item id i + 1, because JUCE keeps id 0 for
// "nothing selected".
void fillBox (juce::ComboBox& box, const juce::StringArray& choices)
{
    box.clear (juce::dontSendNotification);
    for (int i = 0; i < choices.size(); ++i)
        box.addItem (choices[i], i + 1);
}

// Fills the row's boxes as the editor does and selects the given texts.
void setupRow (PlotConfigPanelRow& row, const juce::String& decode, const juce::String& detection,
               const juce::String& timing, const juce::String& smoothing)
{
    const juce::StringArray decodes { "LR Avg", "Left", "Right", "Sum", "Diff" };
    const juce::StringArray detections { "Peak", "RMS" };
    const juce::StringArray timings { "Fast", "Default", "Gentle", "Slow", "Infinite" };
    const juce::StringArray smoothings { "Raw", "1 oct", "1/3 oct", "1/6 oct", "1/12 oct", "Human" };
    fillBox (row.decodeBox, decodes);
    fillBox (row.detectionBox, detections);
    fillBox (row.timingBox, timings);
    fillBox (row.smoothingBox, smoothings);
    // The style box is filled but nothing in it is selected. Tests pick a style by id 1..4, in the
    // order Line, Half Fill, Fill, XRay.
    fillBox (row.styleBox, { "Line", "Half Fill", "Fill", "XRay" });

    // indexOf returns -1 for a text that is not in the list, so an empty string selects id 0 and
    // leaves the box blank. The mono-input legend case depends on this.
    row.decodeBox.setSelectedId (decodes.indexOf (decode) + 1, juce::dontSendNotification);
    row.detectionBox.setSelectedId (detections.indexOf (detection) + 1, juce::dontSendNotification);
    row.timingBox.setSelectedId (timings.indexOf (timing) + 1, juce::dontSendNotification);
    row.smoothingBox.setSelectedId (smoothings.indexOf (smoothing) + 1, juce::dontSendNotification);
}

// Rebuilds a string from the glyph characters so that a laid-out caption can be compared with
// plain text.
juce::String glyphText (juce::GlyphArrangement glyphs)
{
    juce::String text;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        text += juce::String::charToString (glyphs.getGlyph (i).getCharacter());
    return text;
}

// At scale 1 and 564 × 26, checks each control's left and right edges. When the offset slider is
// hidden, the source button grows by 42 px, from a right edge of 154 to 196. The slider then
// shrinks to zero width at x 200. In both cases every control fills the row's full height.
TEST (PlotConfigPanelRow, ControlsLieInOrderAtScaleOne)
{
    struct Span { juce::Component* control; int left, right; };

    for (bool offsetShown : { true, false })
    {
        PlotConfigPanelRow row;
        row.offsetActive = offsetShown;
        row.setBounds (0, 0, 564, 26);
        // Calling resized directly makes the layout run with the new offsetActive, whether or not
        // setBounds triggered it.
        row.resized();

        const Span spans[] = {
            { &row.visibleToggle, 8, 33 },
            { &row.sourceButton, 30, offsetShown ? 154 : 196 },
            { &row.offsetSlider, offsetShown ? 158 : 200, offsetShown ? 196 : 200 },
            { &row.decodeBox, 200, 262 },
            { &row.detectionBox, 272, 326 },
            { &row.timingBox, 330, 398 },
            { &row.smoothingBox, 408, 476 },
            { &row.colourButton, 486, 518 },
            { &row.styleBox, 522, 554 },
        };

        for (const auto& span : spans)
        {
            // The control's name is streamed into the failure message so the failing control can
            // be identified.
            EXPECT_EQ (span.control->getX(), span.left) << span.control->getName() << " offset " << offsetShown;
            EXPECT_EQ (span.control->getRight(), span.right) << " offset " << offsetShown;
            EXPECT_EQ (span.control->getY(), 0);
            EXPECT_EQ (span.control->getHeight(), 26);
        }
    }
}

TEST (PlotConfigPanelRow, ControlsAreAddedInTheirOrderAndTheRowTakesNoClicks)
{
    PlotConfigPanelRow row;
    // This is the order the children were added in, so it is also their z-order. It differs from
    // the left-to-right layout order checked above.
    const juce::Component* expected[] = { &row.visibleToggle, &row.colourButton, &row.styleBox, &row.sourceButton,
                                          &row.smoothingBox, &row.decodeBox, &row.detectionBox, &row.timingBox,
                                          &row.offsetSlider };
    ASSERT_EQ (row.getNumChildComponents(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (row.getChildComponent (i), expected[i]) << i;

    // Both flags start at the opposite of the expected result, so the test fails if
    // getInterceptsMouseClicks leaves them unwritten.
    bool self = true, children = false;
    row.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);
    EXPECT_EQ (row.offsetSlider.getName(), "Gain");
    EXPECT_EQ (row.offsetSlider.getSliderStyle(), juce::Slider::LinearBarVertical);
}

// The cases show the rules: "LR Avg" decoding, "Default" timing and "Raw" smoothing are left out,
// and "Infinite" becomes "Inf". The decode is followed by ", ", detection and timing are joined by
// a space, and smoothing comes after ", ".
TEST (PlotConfigPanelRow, LegendTextFromTheBoxes)
{
    const struct { const char *decode, *detection, *timing, *smoothing, *text; } cases[] = {
        { "LR Avg", "Peak", "Default", "Raw", "Peak" },
        { "Left", "Peak", "Infinite", "1/3 oct", "Left, Peak Inf, 1/3 oct" },
        { "Sum", "RMS", "Slow", "Human", "Sum, RMS Slow, Human" },
        { "LR Avg", "RMS", "Infinite", "1/12 oct", "RMS Inf, 1/12 oct" },
        { "Diff", "Peak", "Fast", "Raw", "Diff, Peak Fast" },
        { "", "RMS", "Gentle", "1 oct", "RMS Gentle, 1 oct" }, // decode cleared for a mono input
    };

    for (const auto& c : cases)
    {
        // A fresh row for each case keeps earlier selections from carrying over.
        PlotConfigPanelRow row;
        setupRow (row, c.decode, c.detection, c.timing, c.smoothing);
        EXPECT_EQ (row.getLegendText(), c.text);
    }
}

TEST (PlotConfigPanelRow, LongCaptionKeepsItsLastTwentyCharacters)
{
    PlotConfigPanelRow row;
    setupRow (row, "LR Avg", "Peak", "Default", "Raw");
    // 30 characters: the last 20 at the right end of the caption box, the first 10 before them.
    // A row wide enough for the tail, too narrow for the whole caption.
    const auto width = [] (const juce::String& text)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (getSemiBoldFont (16.0f), text, 0.0f, 0.0f);
        return glyphs.getBoundingBox (0, -1, true).getWidth();
    };
    row.setBounds (0, 0, 400, 26);
    // A first layout at width 400 measures the legend, because the caption's room depends on the
    // legend's width.
    const float wideLegend = row.layoutLegendText().getBoundingBox (0, -1, true).getWidth();
    // The row width puts the caption's room halfway between the width of the 20-character tail and
    // that of the whole caption. Example: a tail of 150 and a whole of 220 give a room of 185
    // (rowWidth − legend − 60), so the tail fits and the whole does not.
    const int rowWidth = (int) ((width ("Mix Bus Final Master") + width ("Reference Mix Bus Final Master")) / 2.0f)
                       + (int) wideLegend + 60;
    row.setBounds (0, 0, rowWidth, 26);
    row.sourceButton.setButtonText ("Reference Mix Bus Final Master");
    auto glyphs = row.layoutCaption (wideLegend);
    auto text = glyphText (glyphs);
    // The arrangement holds the tail glyphs first, then the head, which is why substring (20)
    // starts with "Ref".
    ASSERT_TRUE (text.startsWith ("Mix Bus Final Master")) << text;
    EXPECT_TRUE (text.substring (20).startsWith ("Ref")) << text;
    const auto tailBox = glyphs.getBoundingBox (0, 20, true);
    // The tail ends at the right edge of the caption area. That area starts at x 38 and is
    // rowWidth − legend − 48 − 12 wide.
    EXPECT_NEAR (tailBox.getRight(), (float) (rowWidth - (int) wideLegend - 48 - 12 + 38), 1.0f);
    // The head starts at the caption's left edge and ends before the tail begins, so the two parts
    // do not overlap.
    EXPECT_NEAR (glyphs.getBoundingBox (20, -1, true).getX(), 38.0f, 2.0f);
    EXPECT_LT (glyphs.getBoundingBox (20, -1, true).getRight(), tailBox.getX() + 0.5f);

    // 15 characters that do not fit: only the caption, right-aligned and cut.
    row.sourceButton.setButtonText ("Sidechain Input");
    // At 150 px even the 15-character caption does not fit. It is cut, ends with an ellipsis, and
    // is right-aligned to the same edge formula.
    row.setBounds (0, 0, 150, 26);
    const float narrowLegend = row.layoutLegendText().getBoundingBox (0, -1, true).getWidth();
    glyphs = row.layoutCaption (narrowLegend);
    text = glyphText (glyphs);
    EXPECT_TRUE (text.startsWith ("Side")) << text;
    EXPECT_TRUE (text.endsWith ("...")) << text;
    EXPECT_NEAR (glyphs.getBoundingBox (0, -1, true).getRight(), (float) (150 - (int) narrowLegend - 48 - 12 + 38), 1.0f);

    // A caption that fits is drawn whole from the left.
    row.setBounds (0, 0, 400, 26);
    // At 400 px the caption fits, so it is laid out whole, with no ellipsis, from x 38.
    glyphs = row.layoutCaption (row.layoutLegendText().getBoundingBox (0, -1, true).getWidth());
    EXPECT_EQ (glyphText (glyphs), "Sidechain Input");
    EXPECT_NEAR (glyphs.getBoundingBox (0, -1, true).getX(), 38.0f, 2.0f);
}

// Only the row's own paint is called on a transparent image, so child controls are not drawn into
// it.
juce::Image paintRow (PlotConfigPanelRow& row)
{
    juce::Image image (juce::Image::ARGB, row.getWidth(), row.getHeight(), true);
    juce::Graphics g (image);
    row.paint (g);
    return image;
}

// The pixels are sampled inside the swatch box (x 12..27, y 9..18) at scale 1.
TEST (PlotConfigPanelRow, SwatchShowsThePlotColourThroughTheStyleMask)
{
    PlotConfigPanelRow row;
    setupRow (row, "LR Avg", "Peak", "Default", "Raw");
    row.setBounds (0, 0, 300, 26);
    row.visibleToggle.setToggleState (true, juce::dontSendNotification);
    row.colourIndex = 5; // blue 0xff99ccff

    // Swatch box (12, 9, 16, 10) at scale 1.
    row.styleBox.setSelectedId (3, juce::dontSendNotification); // Fill: alpha 0x99
    auto image = paintRow (row);
    // (20, 14) lies near the centre of the swatch. Red and blue are checked against the colour's
    // own channels, so they do not depend on the alpha.
    auto pixel = image.getPixelAt (20, 14);
    EXPECT_NEAR (pixel.getAlpha(), 0x99, 2);
    EXPECT_NEAR (pixel.getRed(), 0x99, 3);
    EXPECT_NEAR (pixel.getBlue(), 0xff, 3);

    row.styleBox.setSelectedId (1, juce::dontSendNotification); // Line: a thin opaque bar
    image = paintRow (row);
    // The Line style is fully opaque on row 13, with the exact colour, and leaves row 10 empty.
    EXPECT_EQ (image.getPixelAt (20, 13).getARGB(), 0xff99ccffu);
    EXPECT_EQ (image.getPixelAt (20, 10).getAlpha(), 0);

    row.styleBox.setSelectedId (3, juce::dontSendNotification);
    // A gradient colour: green must lead at the swatch's left column and blue at its right column.
    row.colourIndex = 14; // Cold Spectr.: green to blue-violet
    image = paintRow (row);
    const auto left = image.getPixelAt (12, 14);
    const auto right = image.getPixelAt (27, 14);
    EXPECT_GT (left.getGreen(), left.getRed());
    EXPECT_GT (left.getGreen(), left.getBlue());
    EXPECT_GT (right.getBlue(), right.getGreen());

    // Selecting id 0 clears the selection, and every column of the swatch row must stay
    // transparent.
    row.styleBox.setSelectedId (0, juce::dontSendNotification); // nothing selected: no swatch
    image = paintRow (row);
    for (int x = 12; x < 28; ++x)
        EXPECT_EQ (image.getPixelAt (x, 14).getAlpha(), 0) << x;
}

// Each style's own mask, down the middle of the swatch box (y 9..19) in an opaque colour: no style
// may draw as another.
TEST (PlotConfigPanelRow, EveryStyleHasItsOwnSwatch)
{
    PlotConfigPanelRow row;
    setupRow (row, "LR Avg", "Peak", "Default", "Raw");
    row.setBounds (0, 0, 300, 26);
    row.visibleToggle.setToggleState (true, juce::dontSendNotification);
    row.colourIndex = 5;

    // Each Alpha gives an inclusive alpha range expected at row y in column 20.
    struct Alpha { int y, low, high; };
    struct Case { const char* style; std::vector<Alpha> alphas; };
    // Line is opaque only on rows 13–14. Half Fill and Fill are even from top to bottom, at about
    // 0x4c and 0x99.
    const Case cases[] = {
        { "Line", { { 10, 0, 0 }, { 13, 255, 255 }, { 14, 255, 255 }, { 17, 0, 0 } } },
        { "Half Fill", { { 10, 0x4a, 0x4e }, { 14, 0x4a, 0x4e }, { 18, 0x4a, 0x4e } } },
        { "Fill", { { 10, 0x97, 0x9b }, { 14, 0x97, 0x9b }, { 18, 0x97, 0x9b } } },
        // Opaque at the top, a 30 % veil at 40 % of the height, gone at the bottom.
        { "XRay", { { 9, 200, 255 }, { 13, 0x3c, 0x5c }, { 18, 0, 24 } } },
    };
    for (int id = 1; id <= 4; ++id)
    {
        const auto& c = cases[id - 1];
        SCOPED_TRACE (c.style);
        // Ids 1..4 follow the order of the cases. The text check makes any mismatch fail loudly
        // instead of testing the wrong style.
        row.styleBox.setSelectedId (id, juce::dontSendNotification);
        ASSERT_EQ (row.styleBox.getText(), c.style);
        const auto image = paintRow (row);
        for (const auto& a : c.alphas)
        {
            const int alpha = image.getPixelAt (20, a.y).getAlpha();
            EXPECT_GE (alpha, a.low) << "y " << a.y;
            EXPECT_LE (alpha, a.high) << "y " << a.y;
        }
    }
}

TEST (PlotConfigPanelRow, HiddenPlotOrExpandedRowPaintsNothing)
{
    PlotConfigPanelRow row;
    setupRow (row, "Left", "Peak", "Infinite", "1/3 oct");
    row.sourceButton.setButtonText ("Input");
    row.styleBox.setSelectedId (3, juce::dontSendNotification);
    row.setBounds (0, 0, 300, 26);

    const auto isBlank = [] (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;
        return true;
    };

    // The visible toggle starts off, so nothing is painted. Turning it on paints something.
    // Setting expanded blanks the row again even with the toggle still on.
    EXPECT_TRUE (isBlank (paintRow (row)));
    row.visibleToggle.setToggleState (true, juce::dontSendNotification);
    EXPECT_FALSE (isBlank (paintRow (row)));
    row.expanded = true;
    EXPECT_TRUE (isBlank (paintRow (row)));
}

// The editor at the top of the chain row -> legend -> plot -> display panel -> editor.
struct FakeEditor : juce::Component, DisplayEditorInterface
{
    // Each component is nested in the one before, so a legend row's ancestors are legend, plot,
    // display and then this editor.
    FakeEditor()
    {
        addAndMakeVisible (display);
        display.addAndMakeVisible (plot);
        plot.addAndMakeVisible (legend);
    }

    // Only records the requested positions.
    void setLegendPosition (int x, int y) override { positions.add ({ x, y }); }
    PlotConfigPanelRow* getLegendRow (int plot) override
    {
        // Returns a real legend row for a valid index and nullptr otherwise. This lets the row
        // check that it belongs to this editor.
        return juce::isPositiveAndBelow (plot, PlotLegendPanel::rowCount) ? &legend.rows[plot] : nullptr;
    }
    // Divides by 14, so colour choices 0..14 map evenly onto 0..1.
    float parameterValueToNormalised (int32_t, double value) override { return (float) (value / 14.0); }
    // Records every parameter change so the tests can count and inspect them.
    void setParameterFromEditor (int32_t index, float normalised) override { calls.push_back ({ index, normalised }); }

    juce::Component display, plot;
    PlotLegendPanel legend;
    juce::Array<juce::Point<int>> positions;
    std::vector<std::pair<int32_t, float>> calls;
};

TEST (PlotConfigPanelRow, ColourMenuResultSetsThePlotColourThroughTheEditor)
{
    FakeEditor editor;

    // Menu result 15 means choice 14, which normalises to 1.0. Legend row 2 sets parameter 32.
    PlotConfigPanelRow::handlePlotColourMenuResult (15, &editor.legend.rows[2]);
    ASSERT_EQ (editor.calls.size(), 1u);
    EXPECT_EQ (editor.calls[0].first, 32);           // plotColour_2
    EXPECT_FLOAT_EQ (editor.calls[0].second, 1.0f);  // choice 14 of 0..14

    // Menu result 1 means choice 0, which normalises to 0.0. Row 0 sets parameter 12.
    PlotConfigPanelRow::handlePlotColourMenuResult (1, &editor.legend.rows[0]);
    ASSERT_EQ (editor.calls.size(), 2u);
    EXPECT_EQ (editor.calls[1].first, 12);
    EXPECT_FLOAT_EQ (editor.calls[1].second, 0.0f);

    // Dismissed, gone, or without an editor above: nothing.
    PlotConfigPanelRow::handlePlotColourMenuResult (0, &editor.legend.rows[2]);
    PlotConfigPanelRow::handlePlotColourMenuResult (-1, &editor.legend.rows[2]);
    PlotConfigPanelRow::handlePlotColourMenuResult (15, nullptr);
    PlotLegendPanel orphanLegend;
    PlotConfigPanelRow::handlePlotColourMenuResult (15, &orphanLegend.rows[1]);
    EXPECT_EQ (editor.calls.size(), 2u);

    // A row under the editor that is not one of its legend rows.
    PlotConfigPanelRow stray;
    juce::Component strayLegend, strayPlot;
    strayLegend.addAndMakeVisible (stray);
    strayPlot.addAndMakeVisible (strayLegend);
    editor.display.addAndMakeVisible (strayPlot);
    PlotConfigPanelRow::handlePlotColourMenuResult (15, &stray);
    EXPECT_EQ (editor.calls.size(), 2u);
}

// 846 × 39 is the scale-one size of 564 × 26 times 1.5. The 8 px left edge becomes 12, the 25 px
// toggle width (37.5) rounds to 38, and 554 becomes 831.
TEST (PlotConfigPanelRow, ScaleReachesTheLookAndFeelsAndTheLayout)
{
    PlotConfigPanelRow row;
    row.setBounds (0, 0, 846, 39);
    row.setScale (1.5f);

    EXPECT_FLOAT_EQ (row.customLookAndFeel.scale, 1.5f);
    EXPECT_FLOAT_EQ (row.sourceLookAndFeel.scale, 1.5f);
    EXPECT_FLOAT_EQ (row.colourLookAndFeel.scale, 1.5f);
    EXPECT_FLOAT_EQ (row.styleLookAndFeel.scale, 1.5f);
    EXPECT_EQ (row.visibleToggle.getX(), 12);
    EXPECT_EQ (row.visibleToggle.getWidth(), 38);
    EXPECT_EQ (row.styleBox.getRight(), 831);
}

} // namespace
