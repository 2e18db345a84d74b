/*
 * Registers the help overlay's hover areas, each with a key and a tip placement, after the shell's
 * own toolbar areas. Controls that live inside the display or the legend are moved into editor
 * coordinates by adding the display's position and then the legend's. The set depends on the
 * legend's state: collapsed, it shows the expand and weighting buttons plus preview areas.
 * Expanded, it shows every global control, a combined bandwidth area, one column per row control
 * spanning all rows, and the whole panel. Fixed buttons, the DC indicator and the display come
 * last.
 */
#include "product/editor/HvnZenthraAudioProcessorEditor.h"

#include "framework/overlays/DynamicHelpOverlay.h"

#include <cmath>

namespace
{
// Tip placements of the help overlay.
constexpr int below = 0, above = 2, right = 3;

// Keys made once: the areas are registered again on every tick while help is open.
struct HelpKeys
{
    // Each member is passed as the key of one registered area; the strings are built once instead
    // of on every tick.
    const juce::String fullscreen { "fullscreen" }, resize { "resize" }, resizeH { "resizeH" },
        resizeV { "resizeV" }, resizeHandle { "resizeHandle" }, editPlots { "editPlots" },
        closeEditing { "closeEditing" }, weightingCombo { "weightingCombo" }, plotPreview { "plotPreview" },
        legendPreviewPanel { "legendPreviewPanel" }, systemBandwidth { "systemBandwidth" },
        auditoryBandwidth { "auditoryBandwidth" }, masking { "masking" }, invertMasking { "invertMasking" },
        rangeCombo { "rangeCombo" }, maxCombo { "maxCombo" }, precisionCombo { "precisionCombo" },
        bandwidth { "bandwidth" }, legendDetailPanel { "legendDetailPanel" }, legendButton { "legendButton" },
        pauseButton { "pauseButton" }, dc { "dc" }, display { "display" };
    // Ordered like the controls array in addHelpAreas; index i pairs each column key with its
    // control.
    const juce::String columns[9] { "plotActive", "plotSource", "plotOffset", "plotColour", "plotStyle",
                                    "plotDecode", "plotDetection", "plotDetectionTiming", "plotSmoothing" };
};

const HelpKeys& helpKeys()
{
    // A function-local static, built on first use and shared by every later call.
    static const HelpKeys keys;
    return keys;
}

// Union that leaves empty rectangles out.
juce::Rectangle<int> unionOfNonEmpty (juce::Rectangle<int> a, juce::Rectangle<int> b)
{
    // Two empty rectangles give a default empty rectangle; otherwise any empty side is ignored.
    if (a.isEmpty())
        return b.isEmpty() ? juce::Rectangle<int>() : b;
    return b.isEmpty() ? a : a.getUnion (b);
}
} // namespace

void HvnZenthraAudioProcessorEditor::addHelpAreas (DynamicHelpOverlay* overlay)
{
    if (overlay == nullptr)
        return;

    // The shell empties the list and registers its toolbar first.
    HalvornEditor::addHelpAreas (overlay);

    const auto& keys = helpKeys();
    const auto add = [overlay] (juce::Rectangle<int> area, const juce::String& key, int placement)
    { overlay->addHelpArea (area, key, placement); };

    // The plot's children sit in the display, which places the plot at its own origin.
    const auto inPlot = display.getPosition();
    const auto inLegend = inPlot + legendPanel.getPosition();
    const auto legendControl = [inLegend] (const juce::Component& c) { return c.getBounds() + inLegend; };

    add (fullScreenButton.getBounds(), keys.fullscreen, below);

    // Resize areas are offered only outside full screen.
    if (! fullScreen)
    {
        add (cornerResizeArea, keys.resize, right);
        add (rightResizeArea, keys.resizeH, right);
        add (bottomResizeArea, keys.resizeV, below);
        add (resizeHandle.getBounds() + inPlot, keys.resizeHandle, above);
    }

    const auto legendArea = legendPanel.getBounds() + inPlot;
    if (! legendPanel.isExpanded())
    {
        add (legendControl (legendPanel.expandButton), keys.editPlots, above);
        add (legendControl (legendPanel.weightingButton), keys.weightingCombo, above);
        juce::Rectangle<int> preview;
        // The preview covers only rows whose visibility toggle is on; with none on it stays empty.
        for (const auto& row : legendPanel.rows)
            if (row.visibleToggle.getToggleState())
                preview = unionOfNonEmpty (preview, legendControl (row));
        add (preview, keys.plotPreview, above);
        add (legendArea, keys.legendPreviewPanel, above);
    }
    else
    {
        add (legendControl (legendPanel.expandButton), keys.closeEditing, above);
        add (legendControl (legendPanel.weightingButton), keys.weightingCombo, above);
        add (legendControl (legendPanel.systemBandwidthToggle), keys.systemBandwidth, above);
        add (legendControl (legendPanel.auditoryBandwidthToggle), keys.auditoryBandwidth, above);
        add (legendControl (legendPanel.maskingToggle), keys.masking, above);
        add (legendControl (legendPanel.invertMaskingToggle), keys.invertMasking, above);
        add (legendControl (legendPanel.rangeBox), keys.rangeCombo, above);
        add (legendControl (legendPanel.maxBox), keys.maxCombo, above);
        add (legendControl (legendPanel.analyserButton), keys.precisionCombo, above);
        add (unionOfNonEmpty (legendControl (legendPanel.systemBandwidthToggle),
                              legendControl (legendPanel.auditoryBandwidthToggle)),
             keys.bandwidth, above);

        // One area per control, spanning the same control of all four rows.
        const auto& first = legendPanel.rows[0];
        const auto& last = legendPanel.rows[PlotLegendPanel::rowCount - 1];
        // Pad is 2 × uiScale rounded to the nearest integer; for example, uiScale 1.5 gives
        // floor(3.5) = 3.
        const int pad = (int) std::floor (2.0f * uiScale + 0.5f);
        // Runs from the first row's top to the last row's bottom, plus the pad at both ends.
        const int span = (last.getBottom() - first.getY()) + 2 * pad;
        const juce::Component* controls[] = { &first.visibleToggle, &first.sourceButton, &first.offsetSlider,
                                              &first.colourButton, &first.styleBox, &first.decodeBox,
                                              &first.detectionBox, &first.timingBox, &first.smoothingBox };
        const auto inFirstRow = inLegend + first.getPosition();
        for (size_t i = 0; i < std::size (controls); ++i)
        {
            const auto c = controls[i]->getBounds() + inFirstRow;
            // Each column takes its control's x and width from the first row, widened by the pad;
            // width and height are clamped at zero.
            add ({ c.getX() - pad, c.getY() - pad, juce::jmax (0, c.getWidth() + 2 * pad), juce::jmax (0, span) },
                 keys.columns[i], above);
        }

        add (legendArea, keys.legendDetailPanel, above);
    }

    add (legendButton.getBounds(), keys.legendButton, below);
    add (pauseButton.getBounds(), keys.pauseButton, below);
    add (dcIndicatorArea, keys.dc, right);
    add (display.getBounds(), keys.display, right);
}
