/*
 * Lays out and paints one row of the legend panel. The constructor hands each control its
 * look-and-feel and adds the nine controls, and the destructor takes the look-and-feels away
 * again. setScale passes the scale to the four look-and-feels and lays the row out again; resized
 * places the controls from left to right. When the row is collapsed and its plot is visible, paint
 * lays out the settings text first, then fits the caption into the width that text leaves, then
 * draws the swatch. The colour menu's result reaches the editor through the row's parents.
 */
#include "display/PlotConfigPanelRow.h"

#include "display/DisplayEditorInterface.h"
#include "display/PlotLegendPanel.h"
#include "display/ProductPalette.h"
#include "framework/core/TypefaceCache.h"

namespace
{
// One line of text fitted into a box without squeezing; too long a text ends in an ellipsis.
juce::GlyphArrangement fittedLine (const juce::Font& font, const juce::String& text, float x, float y,
                                   float width, float height, juce::Justification justification)
{
    // Zero width or empty text gives an empty arrangement, which glyphsWidth measures as 0.
    juce::GlyphArrangement glyphs;
    if (width > 0.0f && text.isNotEmpty())
        glyphs.addFittedText (font, text, x, y, width, height, justification, 1, 1.0f);
    return glyphs;
}

float glyphsWidth (const juce::GlyphArrangement& glyphs)
{
    // The bounds of all glyphs, counting whitespace; an empty arrangement reads 0 and no bounds
    // are asked for.
    return glyphs.getNumGlyphs() > 0 ? glyphs.getBoundingBox (0, -1, true).getWidth() : 0.0f;
}
} // namespace

PlotConfigPanelRow::PlotConfigPanelRow()
{
    // Clicks and drags on the row's empty area reach the legend panel.
    setInterceptsMouseClicks (false, true);

    visibleToggle.setLookAndFeel (&customLookAndFeel);
    visibleToggle.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff101010));

    styleBox.setLookAndFeel (&styleLookAndFeel);
    // All five boxes lose drag stepping; the style box keeps the look-and-feel it was given just
    // above.
    for (auto* box : { &styleBox, &decodeBox, &detectionBox, &timingBox, &smoothingBox })
    {
        box->dragStepping = false;
        if (box != &styleBox)
            box->setLookAndFeel (&customLookAndFeel);
    }

    offsetSlider.setLookAndFeel (&customLookAndFeel);
    offsetSlider.setName ("Gain");
    offsetSlider.setSliderStyle (juce::Slider::LinearBarVertical);
    offsetSlider.setColour (juce::Label::textColourId, ProductPalette::white);
    offsetSlider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0x45000000));
    offsetSlider.setColour (juce::Slider::backgroundColourId, juce::Colour (0x45000000));

    colourButton.setLookAndFeel (&colourLookAndFeel);
    sourceButton.setLookAndFeel (&sourceLookAndFeel);

    // The child order follows getControls.
    for (auto* control : getControls())
        addAndMakeVisible (control);
}

PlotConfigPanelRow::~PlotConfigPanelRow()
{
    // Each control lets go of its pointer to one of the row's look-and-feel members.
    for (auto* control : getControls())
        control->setLookAndFeel (nullptr);
}

juce::Array<juce::Component*> PlotConfigPanelRow::getControls()
{
    return { &visibleToggle, &colourButton, &styleBox, &sourceButton, &smoothingBox,
             &decodeBox, &detectionBox, &timingBox, &offsetSlider };
}

void PlotConfigPanelRow::setScale (float newScale)
{
    // A new scale lays the row out here and again below, after the look-and-feels have it; an
    // unchanged scale still gets the final layout.
    if (newScale != scale)
    {
        scale = newScale;
        resized();
    }

    // Cast to the shared base so that one loop can set all four scales.
    for (juce::ScalableLookAndFeel* lookAndFeel : { (juce::ScalableLookAndFeel*) &customLookAndFeel,
                                                    (juce::ScalableLookAndFeel*) &sourceLookAndFeel,
                                                    (juce::ScalableLookAndFeel*) &colourLookAndFeel,
                                                    (juce::ScalableLookAndFeel*) &styleLookAndFeel })
        lookAndFeel->scale = newScale;

    resized();
}

void PlotConfigPanelRow::resized()
{
    const int h = getHeight();

    visibleToggle.setBounds (S (8), 0, S (25), h);
    // The source button starts 3 units inside the toggle's right edge: at scale 1 the toggle spans
    // 8 to 33 and x is 30.
    int x = S (8) + visibleToggle.getWidth() - S (3);

    // Without the offset the source button takes over the slider's room, so the boxes keep their
    // places in both arrangements.
    if (offsetActive)
    {
        sourceButton.setBounds (x, 0, S (124), h);
        x += sourceButton.getWidth() + S (4);
        offsetSlider.setBounds (x, 0, S (38), h);
        x += offsetSlider.getWidth() + S (4);
    }
    else
    {
        // The wider button uses the slider's width and its gap: at scale 1 both branches move x by
        // 170 (124+4+38+4 against 166+4).
        sourceButton.setBounds (x, 0, S (124) + S (42), h);
        x += sourceButton.getWidth() + S (4);
        // The slider stays a child, but with zero width.
        offsetSlider.setBounds (x, 0, 0, h);
    }

    decodeBox.setBounds (x, 0, S (62), h);
    x += decodeBox.getWidth() + S (10);
    detectionBox.setBounds (x, 0, S (54), h);
    x += detectionBox.getWidth() + S (4);
    timingBox.setBounds (x, 0, S (68), h);
    x += timingBox.getWidth() + S (10);
    smoothingBox.setBounds (x, 0, S (68), h);
    x += smoothingBox.getWidth() + S (10);
    colourButton.setBounds (x, 0, S (32), h);
    // x is not moved on past the colour button, so the style box sits 4 units to its right.
    styleBox.setBounds (x + colourButton.getWidth() + S (4), 0, S (32), h);

    // Set on every layout, because the text box size scales as well.
    offsetSlider.setTextBoxStyle (juce::Slider::TextBoxAbove, false, S (64), S (23));
}

// Example: "LR Avg", "RMS", "Default" and "Raw" give just "RMS".
juce::String PlotConfigPanelRow::getLegendText() const
{
    auto decode = decodeBox.getText();
    if (decode == "LR Avg" || decode.isEmpty())
        decode = {};
    else
        decode += ", ";

    auto smoothing = smoothingBox.getText();
    if (smoothing == "Raw")
        smoothing = {};

    auto timing = timingBox.getText();
    if (timing == "Default")
        timing = {};
    else if (timing == "Infinite")
        timing = " Inf";
    else
        timing = " " + timing;

    auto text = decode + detectionBox.getText() + timing;
    if (smoothing.isNotEmpty())
        text += ", " + smoothing;
    return text;
}

juce::GlyphArrangement PlotConfigPanelRow::layoutLegendText() const
{
    // The box runs from 38 units in to 10 units short of the right edge, and the text sits at its
    // right end.
    return fittedLine (getSemiBoldFont ((float) S (14)), getLegendText(), (float) S (38), 0.0f,
                       (float) (getWidth() - S (48)), (float) getHeight(), juce::Justification::centredRight);
}

juce::GlyphArrangement PlotConfigPanelRow::layoutCaption (float legendTextWidth) const
{
    const auto caption = sourceButton.getButtonText();
    const auto font = getSemiBoldFont ((float) S (16));
    const auto x = (float) S (38);
    const auto boxHeight = (float) (getHeight() - S (1));
    // The room left for the caption: at scale 1, a row 400 wide with 100 of legend text leaves
    // 400-100-48-12 = 240.
    const auto avail = (float) (getWidth() - (int) legendTextWidth - S (48) - S (12));

    // Measured in a box 1000 units wide, so the caption is not cut and its natural width shows.
    const auto measured = fittedLine (font, caption, 0.0f, 0.0f, (float) S (1000), boxHeight, juce::Justification::centredLeft);
    if (glyphsWidth (measured) <= avail)
        return fittedLine (font, caption, x, 0.0f, avail, boxHeight, juce::Justification::centredLeft);

    // Too long: keep the last 20 characters readable at the right, and cut the head before them.
    const int length = caption.length();
    // With fewer than 20 characters the start of the substring goes below zero and the whole
    // caption becomes the tail; trim drops a space left at the cut.
    auto glyphs = fittedLine (font, caption.substring (length - 20).trim(), x, 0.0f, avail, boxHeight,
                              juce::Justification::centredRight);
    const auto tailWidth = (float) (int) glyphsWidth (glyphs);

    const auto head = length > 20 ? caption.substring (0, length - 20) : juce::String();
    // The head gets the width the tail leaves (240-90 = 150 for a tail 90 wide), so its ellipsis
    // falls just before the tail.
    glyphs.addGlyphArrangement (fittedLine (font, head, x, 0.0f, avail - tailWidth, boxHeight,
                                            juce::Justification::centredLeft));
    return glyphs;
}

void PlotConfigPanelRow::paint (juce::Graphics& g)
{
    // Nothing is painted while the row is expanded or its plot is hidden.
    if (expanded || ! visibleToggle.getToggleState())
        return;

    const auto legend = layoutLegendText();
    g.setColour (juce::Colour (0xffa0a0a0));
    legend.draw (g);

    g.setColour (juce::Colour (0xffffffff));
    // The legend's width is passed on so that the caption stops short of the settings text.
    layoutCaption (glyphsWidth (legend)).draw (g);

    paintSwatch (g);
}

void PlotConfigPanelRow::paintSwatch (juce::Graphics& g)
{
    // A zero-sized mask image cannot be made, so an empty row returns first.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto r = getSwatchBounds().toFloat();
    const auto corner = (float) S (1);

    // The style's shape in black: the plot colour shows through its alpha.
    juce::Image mask (juce::Image::ARGB, getWidth(), getHeight(), true);
    {
        juce::Graphics mg (mask);

        // Ids 1 to 4 map to cases 0 to 3; id 0 (no selection) gives -1 and reaches default.
        switch (styleBox.getSelectedId() - 1)
        {
            case 0:
            {
                // At scale 1 the swatch is 10 high and the line keeps 10-8 = 2 of it.
                const float inset = 4.0f * scale;
                const auto line = r.withTrimmedTop (inset).withHeight (juce::jmax (0.0f, r.getHeight() - 2.0f * inset));
                mg.setColour (juce::Colour (0xff000000));
                mg.fillRoundedRectangle (line, 1.0f * scale);
                break;
            }
            case 1:
                mg.setColour (juce::Colour (0x4c000000));
                mg.fillRoundedRectangle (r, corner);
                break;
            case 2:
                mg.setColour (juce::Colour (0x99000000));
                mg.fillRoundedRectangle (r, corner);
                break;
            case 3:
            {
                // Opaque at the top, fading to clear at the bottom, with a stop of alpha 0x4c at
                // 0.4.
                juce::ColourGradient fade (juce::Colour (0xff000000), 0.0f, r.getY(),
                                           juce::Colour (0x00000000), 0.05f, r.getBottom(), false);
                fade.addColour (0.4, juce::Colour (0x4c000000));
                mg.setGradientFill (fade);
                mg.fillRoundedRectangle (r, corner);
                break;
            }
            default:
                return; // nothing selected: no swatch
        }
    }

    // The mask clip ends with this scope, so paint's other drawing is not clipped by it.
    const juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (mask, juce::AffineTransform());

    const auto colour = plotColourForIndex (colourIndex);
    juce::ColourGradient spectrum;
    // The fill is a gradient when spectrumSwatchGradient gives one, and the flat plot colour
    // otherwise.
    if (spectrumSwatchGradient (colour, r.getX(), r.getWidth(), spectrum))
        g.setGradientFill (spectrum);
    else
        g.setColour (colour);
    g.fillRoundedRectangle (r, corner);
}

void PlotConfigPanelRow::handlePlotColourMenuResult (int result, PlotConfigPanelRow* row)
{
    if (row == nullptr || result <= 0)
        return;

    juce::Component* ancestor = row;
    // Stops at a null parent; the editor is expected four levels up.
    for (int i = 0; i < 4 && ancestor != nullptr; ++i)
        ancestor = ancestor->getParentComponent();

    auto* editor = dynamic_cast<DisplayEditorInterface*> (ancestor);
    if (editor == nullptr)
        return;

    for (int n = 0; n < PlotLegendPanel::rowCount; ++n)
    {
        if (editor->getLegendRow (n) == row)
        {
            const int index = colourParameterIndex (n);
            // Menu item ids start at 1, so result - 1 is the colour value, which is normalised for
            // the row's colour parameter.
            editor->setParameterFromEditor (index, editor->parameterValueToNormalised (index, result - 1));
            return;
        }
    }
}
