#pragma once

#include "display/PlotConfigPanelRow.h"
#include "display/ScalableComp.h"
#include "framework/editor/ComboSlider.h"
#include "framework/editor/SubMenuComboButton.h"
#include "product/lookandfeel/LookAndFeelComboButtonRightSmall.h"
#include "product/lookandfeel/LookAndFeelSymbol.h"

class DisplayEditorInterface;

// The framed box floating over the plot. Collapsed: a header with the logo and "QUILLO", one
// legend line per visible plot and the weighting button. Expanded: the four plot rows with
// their controls and two lines of global analyser controls. A glyph button or a double-click
// toggles the two; a drag moves the panel through the editor, which stores the position.
class PlotLegendPanel : public ScalableComp,
                        public juce::Button::Listener
{
public:
    static constexpr int rowCount = 4;

    PlotLegendPanel();
    ~PlotLegendPanel() override;

    void setScale (float newScale) override;
    void setExpanded (bool shouldBeExpanded);
    bool isExpanded() const noexcept { return expanded; }

    // Sizes the panel for its content and places its top-left corner at (max (x, S(2)), y),
    // moved left or up just enough to stay inside the plot where it fits. The position asked
    // for is kept, so that a panel pushed in while open goes back there when it closes.
    void updateLayout (int x, int y);

    // The position last asked of updateLayout, which the panel's bounds may differ from.
    juce::Point<int> getWantedPosition() const noexcept { return wantedPosition; }
    // updateLayout at the wanted position: after a change of content or of the plot's size.
    void updateLayoutInPlace() { updateLayout (wantedPosition.x, wantedPosition.y); }

    // The collapsed width and height for the rows' current content.
    juce::Rectangle<int> getCollapsedSize();

    void buttonClicked (juce::Button*) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // Where a drag from the remembered start by (dx, dy) puts the panel inside its parent.
    juce::Point<int> dragTarget (int dx, int dy) const;

    // The editor that receives the drag position; not owned. Without one the panel moves itself.
    void setEditor (DisplayEditorInterface* newEditor) noexcept { editor = newEditor; }

    // The header and footer colour: the panel grey, 40 % toward the plot background, 85 % alpha.
    juce::Colour getHeaderColour() const;

    int headerHeight = 34;
    int collapsedFooterHeight = 24;
    int expandedFooterHeight = 44;
    int rowHeight = 26;
    int collapsedRowStep = 22;
    int gap = 4;
    int weightingIndex = 0;
    juce::Colour backgroundColour { 0xff232527 };
    int dragStartX = 0, dragStartY = 0;
    bool dragMoved = false;

    LookAndFeelComboButtonRightSmall controlLookAndFeel;
    LookAndFeelNakedButtonSymbol glyphLookAndFeel;

    PlotConfigPanelRow rows[rowCount];
    juce::Label maxLabel { {}, "Max" };
    SubMenuComboButton analyserButton;
    SubMenuComboButton weightingButton;
    juce::ToggleButton maskingToggle { "Auditory Masking" };
    juce::ToggleButton invertMaskingToggle { "Invert Masking" };
    juce::Label rangeLabel { {}, "Range" };
    juce::ToggleButton systemBandwidthToggle { "System Bandwidth" };
    juce::ToggleButton auditoryBandwidthToggle { "Auditory Bandwidth" };
    ComboSlider rangeBox;
    ComboSlider maxBox;
    juce::TextButton expandButton;

private:
    void updateMetrics() noexcept;
    int countVisiblePlots() const;

    bool expanded = false;
    juce::Point<int> wantedPosition;
    DisplayEditorInterface* editor = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlotLegendPanel)
};
