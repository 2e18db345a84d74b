#pragma once

#include "display/ScalableComp.h"
#include "framework/editor/BetterSlider.h"
#include "framework/editor/ComboSlider.h"
#include "framework/editor/SubMenuComboButton.h"
#include "product/lookandfeel/LookAndFeelComboButton.h"
#include "product/lookandfeel/LookAndFeelCustom.h"
#include "product/lookandfeel/LookAndFeelSwatchButtons.h"

// One line of the legend panel, belonging to one plot. Expanded, a strip of nine controls for the
// plot's settings; collapsed, the row paints the plot's legend line itself: a swatch in the
// plot's colour and style, the source's caption and a short text of the analysis settings.
// The editor fills the boxes, listens to the controls and writes the cached fields.
class PlotConfigPanelRow : public ScalableComp
{
public:
    PlotConfigPanelRow();
    ~PlotConfigPanelRow() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void setScale (float newScale) override;

    // "Left, Peak Inf, 1/3 oct" from the texts the decode, detection, timing and smoothing
    // boxes show.
    juce::String getLegendText() const;

    // The colour menu's result for `row`: sets the row's plot colour through the editor, which is
    // the row's fourth ancestor (row, legend, plot, display panel, editor). A dismissed menu (0),
    // a row that has gone, a missing editor or a row that is not one of the editor's does nothing.
    static void handlePlotColourMenuResult (int result, PlotConfigPanelRow* row);

    // The colour parameter of plot n sits at firstPlotParameter + parametersPerPlot n + 7.
    static constexpr int firstPlotParameter = 5;
    static constexpr int parametersPerPlot = 10;
    static constexpr int colourParameterPlace = 7;
    static int colourParameterIndex (int plot) noexcept
    {
        return firstPlotParameter + parametersPerPlot * plot + colourParameterPlace;
    }

    // The swatch's box.
    juce::Rectangle<int> getSwatchBounds() const { return { S (12), S (9), S (16), S (10) }; }

    LookAndFeelCustom customLookAndFeel;
    LookAndFeelComboButton sourceLookAndFeel;
    LookAndFeelColourComboButton colourLookAndFeel;
    LookAndFeelStyleComboButton styleLookAndFeel;

    juce::ToggleButton visibleToggle;
    ComboSlider styleBox;
    ComboSlider decodeBox;
    ComboSlider detectionBox;
    ComboSlider timingBox;
    ComboSlider smoothingBox;
    BetterSlider offsetSlider;
    SubMenuComboButton colourButton;
    juce::TextButton sourceButton;

    int colourIndex = 0;
    int sourceIndex = 0;
    bool offsetActive = false;
    bool expanded = false;

    // The nine controls, in the order they are added.
    juce::Array<juce::Component*> getControls();

    // The legend line's texts as painted: the settings text at the right, and the caption
    // before it (its last 20 characters kept when it does not fit).
    juce::GlyphArrangement layoutLegendText() const;
    juce::GlyphArrangement layoutCaption (float legendTextWidth) const;

private:
    void paintSwatch (juce::Graphics&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlotConfigPanelRow)
};
