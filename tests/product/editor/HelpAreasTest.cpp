/*
 * Tests that the product editor registers the right help areas with a help overlay. Each test
 * opens an editor at a UI scale through the fixture, builds an overlay that only records, calls
 * addHelpAreas and reads the overlay's list back. The list is checked for key order in the
 * collapsed and expanded legend layouts, exact bounds and placements, and the loss of the resize
 * areas in full screen. The lookup helpers return the first match in list order, so where areas
 * overlap, the earlier one is the one that wins. The last test checks each registered key against
 * the overlay's help table.
 */
#include "EditorTestFixture.h"

#include "framework/overlays/DynamicHelpOverlay.h"
#include "product/processor/ZenthraParameters.h"

using namespace editortest21;
using namespace hvn::zenthra;

namespace
{
// An overlay that only records: no tip on the desktop, no timer.
std::unique_ptr<DynamicHelpOverlay> recordingOverlay()
{
    // Nothing reaches the desktop, no timer runs and alerts are swallowed, so a test can read the
    // area list without windows or timing.
    DynamicHelpOverlay::Setup setup;
    setup.tipOnDesktop = false;
    setup.startTimer = false;
    setup.alert = [] (const juce::String&, const juce::String&) {};
    return std::make_unique<DynamicHelpOverlay> (std::move (setup));
}

// Keys in the order the overlay holds its areas; the tests compare them joined with commas, so
// order counts as much as membership.
juce::StringArray keysOf (const DynamicHelpOverlay& overlay)
{
    juce::StringArray keys;
    for (const auto& area : overlay.getHelpAreas())
        keys.add (area.helpKey);
    return keys;
}

// Returns the first area with this key, or nullptr when no area has it; with duplicate keys only
// the first is ever seen.
const HelpArea* areaFor (const DynamicHelpOverlay& overlay, const juce::String& key)
{
    for (const auto& area : overlay.getHelpAreas())
        if (area.helpKey == key)
            return &area;
    return nullptr;
}

// The key whose tip shows at p: the first area in list order that contains it.
juce::String keyAt (const DynamicHelpOverlay& overlay, juce::Point<int> p)
{
    for (const auto& area : overlay.getHelpAreas())
        if (area.bounds.contains (p))
            return area.helpKey;
    // An empty key when no area contains p.
    return {};
}

// c's bounds are relative to its parent, so they are mapped into the editor's coordinates, which
// are the coordinates the help areas are compared in.
juce::Rectangle<int> inEditor (const juce::Component& editor, const juce::Component& c)
{
    return editor.getLocalArea (c.getParentComponent(), c.getBounds());
}

// The five keys every layout starts with, ahead of the editor's own keys.
const juce::StringArray shellKeys { "undoRedo", "presetManagement", "abStates", "settings", "help" };
} // namespace

class HelpAreasTest : public ProductEditorTest
{
protected:
    // The scale is a setting, so it must be set before the editor is built; with the tick thread
    // stopped, two frames are run by hand before any areas are read.
    std::unique_ptr<HvnZenthraAudioProcessorEditor> open (const char* scale = "1.0")
    {
        set ("ui_scale", "scale", scale);
        auto e = makeEditor (*processor);
        e->frameTick();
        e->frameTick();
        return e;
    }
};

TEST_F (HelpAreasTest, KeyOrderForEachLayout)
{
    auto e = open();
    auto overlay = recordingOverlay();

    auto expected = shellKeys;
    expected.addArray ({ "fullscreen", "resize", "resizeH", "resizeV", "resizeHandle", "editPlots",
                         "weightingCombo", "plotPreview", "legendPreviewPanel", "legendButton", "pauseButton",
                         "dc", "display" });
    // The first expected list is the collapsed legend's, so the test makes sure it starts
    // collapsed.
    ASSERT_FALSE (e->legendPanel.isExpanded());
    e->addHelpAreas (overlay.get());
    EXPECT_EQ (keysOf (*overlay).joinIntoString (","), expected.joinIntoString (","));

    // Registering again replaces the list: the shell's tick does so while help is open.
    e->addHelpAreas (overlay.get());
    EXPECT_EQ (overlay->getHelpAreas().size(), expected.size());

    e->legendPanel.setExpanded (true);
    // Expanding alone does not re-lay out the editor; resized does, and the expanded layout's keys
    // appear only after it.
    e->resized();
    e->addHelpAreas (overlay.get());
    expected = shellKeys;
    expected.addArray ({ "fullscreen", "resize", "resizeH", "resizeV", "resizeHandle", "closeEditing",
                         "weightingCombo", "systemBandwidth", "auditoryBandwidth", "masking", "invertMasking",
                         "rangeCombo", "maxCombo", "precisionCombo", "bandwidth", "plotActive", "plotSource",
                         "plotOffset", "plotColour", "plotStyle", "plotDecode", "plotDetection",
                         "plotDetectionTiming", "plotSmoothing", "legendDetailPanel", "legendButton", "pauseButton",
                         "dc", "display" });
    EXPECT_EQ (keysOf (*overlay).joinIntoString (","), expected.joinIntoString (","));

    // Full screen: no resize areas. The flag alone is what the areas look at.
    e->fullScreen = true;
    e->addHelpAreas (overlay.get());
    const auto keys = keysOf (*overlay);
    for (const auto* key : { "resize", "resizeH", "resizeV", "resizeHandle" })
        EXPECT_FALSE (keys.contains (key)) << key;
    // The expanded list has 5 shell keys plus 29 more, 34 in all; dropping the four resize keys
    // leaves 30.
    EXPECT_EQ (keys.size(), expected.size() - 4);
    e->fullScreen = false;
}

TEST_F (HelpAreasTest, RectanglesAndPlacements)
{
    auto e = open();
    auto overlay = recordingOverlay();
    e->addHelpAreas (overlay.get());
    const int W = e->getWidth(), H = e->getHeight();

    struct Case
    {
        const char* key;
        juce::Rectangle<int> bounds;
        int placement;
    };
    // At scale 1.0 the corner area is 30 pixels square at the bottom right and each edge strip,
    // like "dc" on the left, is 10 pixels wide.
    const Case cases[] = {
        { "fullscreen", e->fullScreenButton.getBounds(), 0 },
        { "resize", { W - 30, H - 30, 30, 30 }, 3 },
        { "resizeH", { W - 10, 0, 10, H }, 3 },
        { "resizeV", { 0, H - 10, W, 10 }, 0 },
        { "resizeHandle", inEditor (*e, e->resizeHandle), 2 },
        { "editPlots", inEditor (*e, e->legendPanel.expandButton), 2 },
        { "weightingCombo", inEditor (*e, e->legendPanel.weightingButton), 2 },
        { "legendPreviewPanel", inEditor (*e, e->legendPanel), 2 },
        { "legendButton", e->legendButton.getBounds(), 0 },
        { "pauseButton", e->pauseButton.getBounds(), 0 },
        { "dc", { 0, 0, 10, H }, 3 },
        { "display", e->display.getBounds(), 3 },
    };
    // The trace names the failing key; each area must exist, be non-empty and match both bounds
    // and placement exactly.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        const auto* area = areaFor (*overlay, c.key);
        ASSERT_NE (area, nullptr);
        EXPECT_FALSE (area->bounds.isEmpty());
        EXPECT_EQ (area->bounds, c.bounds);
        EXPECT_EQ (area->placement, c.placement);
    }

    // The grip lies in the corner, whose key wins there.
    EXPECT_EQ (keyAt (*overlay, areaFor (*overlay, "resizeHandle")->bounds.getCentre()), "resize");
    // Over the collapsed legend's expand button: "editPlots"; elsewhere over it the blind panel key.
    EXPECT_EQ (keyAt (*overlay, inEditor (*e, e->legendPanel.expandButton).getCentre()), "editPlots");
}

TEST_F (HelpAreasTest, PreviewSpansTheVisiblePlotsOnly)
{
    // Visibility is set before the editor opens, so its first layout shows rows 0 and 2 only.
    setParameter (plotParamIndex (0, plotParamVisible), 1.0);
    setParameter (plotParamIndex (1, plotParamVisible), 0.0);
    setParameter (plotParamIndex (2, plotParamVisible), 1.0);
    setParameter (plotParamIndex (3, plotParamVisible), 0.0);
    auto e = open();
    auto overlay = recordingOverlay();
    e->addHelpAreas (overlay.get());
    // One rectangle, the union of rows 0 and 2, so anything lying between those rows is covered
    // too.
    const auto expected = inEditor (*e, e->legendPanel.rows[0]).getUnion (inEditor (*e, e->legendPanel.rows[2]));
    EXPECT_EQ (areaFor (*overlay, "plotPreview")->bounds, expected);

    for (int n = 0; n < 4; ++n)
        setParameter (plotParamIndex (n, plotParamVisible), 0.0);
    // The frame tick is what lets the editor see the new visibility.
    e->frameTick();
    // With no plot shown the legend opens itself; collapse it by hand to see the empty preview.
    e->legendPanel.setExpanded (false);
    e->addHelpAreas (overlay.get());
    // The key is still registered, since areaFor must find it, but its rectangle is empty.
    EXPECT_TRUE (areaFor (*overlay, "plotPreview")->bounds.isEmpty());
}

TEST_F (HelpAreasTest, ColumnsSpanAllRowsAndTheFirstMatchWins)
{
    // At 1.25 the rounded pads and edge sizes differ from those at 1.0.
    auto e = open ("1.25");
    ASSERT_EQ (e->uiScale, 1.25f);
    e->legendPanel.setExpanded (true);
    e->resized();
    auto overlay = recordingOverlay();
    e->addHelpAreas (overlay.get());

    // pad = floor (2 x 1.25 + 0.5) = 3
    const auto& rows = e->legendPanel.rows;
    const auto toggle = inEditor (*e, rows[0].visibleToggle);
    const int top = inEditor (*e, rows[0]).getY(), bottom = inEditor (*e, rows[3]).getBottom();
    // Unless the four rows together are taller than one toggle, matching the column's height would
    // not show that it spans all rows.
    ASSERT_GT (bottom - top, toggle.getHeight());
    // The toggle widened by 3 on each side and stretched from 3 above row 0 to 3 below row 3: a
    // toggle at x 100, 20 wide, gives x 97, 26 wide.
    const juce::Rectangle<int> column (toggle.getX() - 3, toggle.getY() - 3, toggle.getWidth() + 6, bottom - top + 6);
    EXPECT_EQ (areaFor (*overlay, "plotActive")->bounds, column);
    EXPECT_EQ (areaFor (*overlay, "plotActive")->placement, 2);

    const auto smoothing = inEditor (*e, rows[0].smoothingBox);
    EXPECT_EQ (areaFor (*overlay, "plotSmoothing")->bounds.getX(), smoothing.getX() - 3);
    EXPECT_EQ (areaFor (*overlay, "plotSmoothing")->bounds.getWidth(), smoothing.getWidth() + 6);

    // The resize areas at 1.25: e = 13, c = 38.
    const int W = e->getWidth(), H = e->getHeight();
    // 30 × 1.25 = 37.5 rounds up to 38 and 10 × 1.25 = 12.5 to 13, the same half-up rounding as
    // the pad.
    EXPECT_EQ (areaFor (*overlay, "resize")->bounds, juce::Rectangle<int> (W - 38, H - 38, 38, 38));
    EXPECT_EQ (areaFor (*overlay, "dc")->bounds, juce::Rectangle<int> (0, 0, 13, H));

    // Over the visible toggle of the third row: the column, not the whole panel behind it.
    EXPECT_EQ (keyAt (*overlay, inEditor (*e, rows[2].visibleToggle).getCentre()), "plotActive");
    EXPECT_EQ (keyAt (*overlay, inEditor (*e, rows[3].decodeBox).getCentre()), "plotDecode");
    EXPECT_EQ (keyAt (*overlay, inEditor (*e, e->legendPanel.expandButton).getCentre()), "closeEditing");
    const auto panel = inEditor (*e, e->legendPanel);
    // The toggle also lies inside the panel's area, so keyAt returning "plotActive" shows the
    // column comes before the panel in list order.
    EXPECT_TRUE (panel.contains (inEditor (*e, rows[2].visibleToggle).getCentre()));
    // Between the two bandwidth toggles (if they leave a gap) only "bandwidth" or the panel shows.
    const auto bandwidth = areaFor (*overlay, "bandwidth")->bounds;
    // The "bandwidth" area is exactly the union of the two toggles' rectangles.
    EXPECT_EQ (bandwidth, inEditor (*e, e->legendPanel.systemBandwidthToggle)
                              .getUnion (inEditor (*e, e->legendPanel.auditoryBandwidthToggle)));
}

TEST_F (HelpAreasTest, EveryKeyHasATipExceptTheTwoWithout)
{
    // A misspelt key would show no tip at all; the legend's background keys show a blind one.
    auto e = open();
    auto overlay = recordingOverlay();
    juce::StringArray keys;
    // Keys from both layouts are gathered, since each has keys the other lacks.
    for (const bool expanded : { false, true })
    {
        e->legendPanel.setExpanded (expanded);
        e->resized();
        e->addHelpAreas (overlay.get());
        keys.addArray (keysOf (*overlay));
    }
    // Case-sensitive removal of the keys both layouts share, so each key is looked up once.
    keys.removeDuplicates (false);
    for (const auto& key : keys)
    {
        SCOPED_TRACE (key);
        const auto entry = overlay->help.lookup (key);
        // These two keys must have no entry at all.
        if (key == "resizeHandle" || key == "bandwidth")
        {
            EXPECT_FALSE (entry.has_value());
            continue;
        }
        ASSERT_TRUE (entry.has_value());
        // The legend's panel keys must have an entry, and its title must be "*BLIND*".
        if (key == "legendPreviewPanel" || key == "legendDetailPanel")
        {
            EXPECT_EQ (entry->title, "*BLIND*");
        }
    }
}
