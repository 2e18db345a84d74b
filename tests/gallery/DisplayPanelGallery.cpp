/*
 * Renders gallery pictures of the frequency–magnitude display, its read-out tooltip and the plot
 * legend at every gallery scale, checks that each picture has content, and writes each one as a
 * PNG. The whole display is painted by the gallery's own helper over the plot colour. The tooltip
 * and legend are drawn with paintOverPlot over a filled margin instead. The three legend states
 * are frozen into ImageCell pictures and then laid out together on one sheet.
 */
#include "display/FrequencyMagnitudeDisplay.h"
#include "display/PlotLegendPanel.h"
#include "display/ProductPalette.h"

#include "support/Gallery.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// Base plot colour: the display panel is painted over it directly, and paintOverPlot and the
// legend background use a version brightened by 1.2.
const juce::Colour plotBackground (0xff232527);

// A finished picture as a gallery cell.
struct ImageCell : juce::Component
{
    // The cell takes the image's own size, so the gallery sheet lays each picture out at exactly
    // its rendered size.
    explicit ImageCell (const juce::Image& source) : image (source) { setSize (image.getWidth(), image.getHeight()); }
    void paint (juce::Graphics& g) override { g.drawImageAt (image, 0, 0); }
    juce::Image image;
};

// The plot background the legend floats over (the OpenGL plot does not draw into a snapshot).
juce::Image paintOverPlot (juce::Component& component, int margin)
{
    // The image is grown by the margin on every side: a 130×124 tooltip with an 8 px margin gives
    // 146×140.
    juce::Image image (juce::Image::ARGB, component.getWidth() + 2 * margin, component.getHeight() + 2 * margin, true);
    juce::Graphics g (image);
    g.fillAll (plotBackground.withMultipliedBrightness (1.2f));
    // Shifting the origin puts the component inside the margin, and paintEntireComponent draws it
    // with its children, ignoring its alpha level.
    g.setOrigin (margin, margin);
    component.paintEntireComponent (g, true);
    return image;
}

// ComboBox item IDs start at 1, so entry i gets ID i + 1. For "Default" among the timing choices,
// index 1 becomes ID 2. A choice not in the list gives indexOf −1, which becomes ID 0, and the box
// is left with nothing selected.
void fillBox (juce::ComboBox& box, const juce::StringArray& choices, const juce::String& selected)
{
    for (int i = 0; i < choices.size(); ++i)
        box.addItem (choices[i], i + 1);
    box.setSelectedId (choices.indexOf (selected) + 1, juce::dontSendNotification);
}

// The legend as the editor fills it: four plots with their sources, settings, colours and styles.
void fillLegend (PlotLegendPanel& legend, int visiblePlots)
{
    // colour is an index both into the colour-name list below and into plotColourForIndex. offset
    // sets the row's offsetActive flag.
    struct Plot { const char *source, *decode, *detection, *timing, *smoothing, *style; int colour; bool offset; };
    const Plot plots[] = {
        { "Input", "LR Avg", "Peak", "Default", "Raw", "Line", 5, false },
        { "Sidechain", "Left", "Peak", "Infinite", "1/3 oct", "Half Fill", 0, true },
        { "Mix Bus 2", "Sum", "RMS", "Slow", "Human", "Fill", 4, false },
        { "Reference master of the final album mix", "LR Avg", "RMS", "Infinite", "1/12 oct", "XRay", 12, false },
    };

    // Each legend row n is filled from plots[n].
    for (int n = 0; n < PlotLegendPanel::rowCount; ++n)
    {
        auto& row = legend.rows[n];
        const auto& plot = plots[n];
        // visiblePlots is used as a count: 0 leaves every row hidden, 4 shows all four.
        row.visibleToggle.setToggleState (n < visiblePlots, juce::dontSendNotification);
        row.sourceButton.setButtonText (plot.source);
        fillBox (row.decodeBox, { "LR Avg", "Left", "Right", "Sum", "Diff" }, plot.decode);
        fillBox (row.detectionBox, { "Peak", "RMS" }, plot.detection);
        fillBox (row.timingBox, { "Fast", "Default", "Gentle", "Slow", "Infinite" }, plot.timing);
        fillBox (row.smoothingBox, { "Raw", "1 oct", "1/3 oct", "1/6 oct", "1/12 oct", "Human" }, plot.smoothing);
        fillBox (row.styleBox, { "Line", "Half Fill", "Fill", "XRay" }, plot.style);
        row.colourIndex = plot.colour;
        // The colour index picks the button caption; for example index 12 gives "Spectrum" and
        // index 5 gives "Blue".
        row.colourButton.setButtonText (juce::StringArray { "Red", "Orange", "Yellow", "Olive", "Green", "Blue",
                                                            "Azure", "Violet", "Magenta", "White", "BrightGrey",
                                                            "DarkGrey", "Spectrum", "Warm Spectr.", "Cold Spectr." }[plot.colour]);
        // The colour button text and the style box both take the row's plot colour.
        const auto colour = plotColourForIndex (plot.colour);
        row.colourButton.setColour (juce::TextButton::textColourOnId, colour);
        row.styleBox.setColour (juce::TextButton::textColourOnId, colour);
        row.offsetActive = plot.offset;
        // Every row gets the same ±24 range with 0.1 steps and a value of 3.5. Only the Sidechain
        // row marks its offset active.
        row.offsetSlider.setRange (-24.0, 24.0, 0.1);
        row.offsetSlider.setValue (3.5, juce::dontSendNotification);
    }

    legend.weightingButton.setButtonText ("Slope 6.5 dB/Oct");
    legend.analyserButton.setButtonText ("Precision Med");
    fillBox (legend.maxBox, { "10 dB", "0 dB", "-10 dB", "-20 dB", "-30 dB" }, "0 dB");
    fillBox (legend.rangeBox, { "30 dB", "40 dB", "60 dB", "80 dB", "100 dB", "120 dB", "140 dB", "160 dB" }, "80 dB");
    legend.systemBandwidthToggle.setToggleState (true, juce::dontSendNotification);
    legend.maskingToggle.setToggleState (true, juce::dontSendNotification);
    // This matches the fill used by paintOverPlot, so the legend sits on the same tone as its
    // margin.
    legend.backgroundColour = plotBackground.withMultipliedBrightness (1.2f);
}

// For each gallery scale, the display and its two rulers and tooltip each carry their own scale
// field, so all four are set.
TEST (DisplayPanelGallery, PanelWithRulersMarkerBadgesAndReadOut)
{
    for (float scale : hvntest::galleryScales)
    {
        FrequencyMagnitudeDisplay display;
        for (ScalableComponent* part : std::initializer_list<ScalableComponent*> {
                 &display, &display.horizontalRuler, &display.verticalRuler, &display.tooltip })
            part->scale = scale;

        display.setRange (true, true, -100.0f, 10.0f, 10.0f, 30000.0f);
        // At scale 1.5 the panel is 1200×630.
        display.setBounds (0, 0, juce::roundToInt (800 * scale), juce::roundToInt (420 * scale));

        display.horizontalRuler.nyquistFrequency = 24000.0f;
        display.horizontalRuler.zoomAmount = 0.0f;
        display.horizontalRuler.markerShown = true;
        display.horizontalRuler.markerValue = 1234.5f;
        display.verticalRuler.markerShown = true;
        display.verticalRuler.markerValue = -23.4f;

        auto& tooltip = display.tooltip;
        // The first and last read-out lines come from the rulers' marker text, so they are built
        // after both markers are set.
        tooltip.lines = { display.verticalRuler.getMarkerText (true), "-30.1 dB", "-35.0 dB",
                          display.horizontalRuler.getMarkerText (true) };
        tooltip.lineColours = { ProductPalette::paleWhite, ProductPalette::plotBlue, ProductPalette::plotRed,
                                ProductPalette::rulerGrey };
        const auto markerX = (int) display.horizontalRuler.getMarkerX();
        // The read-out is placed 14 scaled pixels right of the frequency marker, 60 down, at
        // 130×72. At scale 2 that is 28 px right, 120 down, 260×144.
        tooltip.setBounds (markerX + (int) (14 * scale), (int) (60 * scale), (int) (130 * scale), (int) (72 * scale));

        const auto image = hvntest::paintComponent (display, plotBackground);
        EXPECT_TRUE (hvntest::imageHasContent (image));
        hvntest::writeGalleryPng ("display-panel", scale, image);
    }
}

// The read-out alone has six lines, with an empty third line, plus the note row turned on.
TEST (DisplayPanelGallery, ReadOutWithNoteRowAndSixLines)
{
    for (float scale : hvntest::galleryScales)
    {
        LocalTooltip tooltip;
        tooltip.scale = scale;
        tooltip.lines = { "-23.4 dB", "-30.1 dB", "", "-41.7 dB", "-50.2 dB", "1.23 kHz" };
        tooltip.lineColours = { ProductPalette::paleWhite, ProductPalette::plotBlue, ProductPalette::plotRed,
                                ProductPalette::plotGreen, ProductPalette::plotYellow, ProductPalette::paleWhite };
        tooltip.showNote = true;
        tooltip.noteText = "D#6 -12";
        tooltip.setSize ((int) (130 * scale), (int) (124 * scale));

        const auto image = paintOverPlot (tooltip, (int) (8 * scale));
        EXPECT_TRUE (hvntest::imageHasContent (image));
        hvntest::writeGalleryPng ("display-readout-note", scale, image);
    }
}

// State 0 is collapsed with no plot visible, state 1 is collapsed with four plots, and state 2 is
// expanded. The legend is rebuilt for each state and painted at once.
TEST (DisplayPanelGallery, LegendCollapsedAndExpanded)
{
    for (float scale : hvntest::galleryScales)
    {
        // cells owns the ImageCell pictures; components holds raw pointers to the same cells for
        // gallerySheet, so cells must outlive the sheet call.
        std::vector<std::unique_ptr<ImageCell>> cells;
        juce::Array<juce::Component*> components;
        const int margin = (int) (12 * scale);

        for (int state = 0; state < 3; ++state)
        {
            PlotLegendPanel legend;
            legend.setScale (scale);
            fillLegend (legend, state == 0 ? 0 : 4);
            legend.setExpanded (state == 2);
            // The layout is worked out after scale, contents and expansion are set, so the painted
            // picture reflects all three.
            legend.updateLayout (0, 0);

            const auto image = paintOverPlot (legend, margin);
            EXPECT_TRUE (hvntest::imageHasContent (image));
            cells.push_back (std::make_unique<ImageCell> (image));
            components.add (cells.back().get());
        }

        // Captions follow the state order 0, 1, 2, laid out in three columns.
        hvntest::writeGalleryPng ("legend", scale,
                                  hvntest::gallerySheet (components, { "collapsed, no plot visible",
                                                                       "collapsed, four plots",
                                                                       "expanded" }, 3));
    }
}

} // namespace
