/*
 * Checks the product editor's window size and scale, what it stores in the processor's UI state
 * and settings, its level and frequency axes, its mouse and key handling, where it puts the
 * legend, how controls follow parameters, how spectra reach the curves and that it never waits for
 * the callback lock. Each test builds an editor with makeEditor over the fixture's processor or a
 * zenthratest::Harness. Tests that need different stored settings per case call TearDown and SetUp
 * in their loop and write the settings before building the editor. Mouse events are made on
 * desktop mouse source 0 and handed straight to components, and frameTick is called wherever a
 * change must reach the display.
 */
#include "EditorTestFixture.h"

#include "product/processor/ProcessorHarness.h"
#include "product/processor/ZenthraParameters.h"

#include "framework/editor/StateClipboard.h"
#include "support/LockHeldElsewhere.h"

#include <algorithm>
#include <cmath>

using namespace editortest21;
using namespace hvn::zenthra;

namespace
{
// Builds a wheel or move event at (x, y) in c's coordinates with c as both event and originating
// component; the five zeros are pressure, orientation, rotation and the two tilts.
juce::MouseEvent wheelEvent (juce::Component& c, float x, float y, juce::ModifierKeys mods = {})
{
    auto& source = *juce::Desktop::getInstance().getMouseSource (0);
    return juce::MouseEvent (source, { x, y }, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(),
                             { x, y }, juce::Time::getCurrentTime(), 1, false);
}

// Like wheelEvent but at integer points with a click count; the press position recorded in each
// event is that event's own position, not an earlier press.
juce::MouseEvent mouseAt (juce::Component& c, int x, int y, juce::ModifierKeys mods = {}, int clicks = 1)
{
    auto& source = *juce::Desktop::getInstance().getMouseSource (0);
    const juce::Point<float> at ((float) x, (float) y);
    return juce::MouseEvent (source, at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), at,
                             juce::Time::getCurrentTime(), clicks, false);
}

// A left press at `from` and a drag to `to` (the editor's coordinates), delivered as JUCE does:
// to the component the press lands on, in that component's coordinates at each event (which
// move as it moves). Returns that component.
juce::Component* pressAndDrag (juce::Component& editor, juce::Point<int> from, juce::Point<int> to)
{
    // getComponentAt looks only at visible components, so this returns null for an editor that was
    // never made visible.
    auto* hit = editor.getComponentAt (from);
    if (hit == nullptr)
        return nullptr;
    auto& source = *juce::Desktop::getInstance().getMouseSource (0);
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto now = juce::Time::getCurrentTime();
    // Rebuilt per event because `hit` may move while it is dragged (the legend does), which
    // changes what `from` and `at` are in its coordinates.
    const auto event = [&] (juce::Point<int> at)
    {
        return juce::MouseEvent (source, hit->getLocalPoint (&editor, at).toFloat(), left, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 hit, hit, now, hit->getLocalPoint (&editor, from).toFloat(), now, 1, false);
    };
    hit->mouseDown (event (from));
    // Four drag steps with integer division: from (0, 0) to (40, 30) they land at (10, 7), (20,
    // 15), (30, 22) and (40, 30).
    for (int step = 1; step <= 4; ++step)
        hit->mouseDrag (event (from + (to - from) * step / 4));
    // The release is sent at `to`, so a handler that ends its work on mouseUp has run before this
    // returns.
    hit->mouseUp (event (to));
    return hit;
}

// Keeps copied text in memory and returns it on getText, so copy and paste need no system
// clipboard.
class FakeClipboard : public hvn::Clipboard
{
public:
    void copyText (const juce::String& t) override { text = t; }
    juce::String getText() override { return text; }
    juce::String text;
};

// Only the vertical delta is set; every other wheel field stays zero.
juce::MouseWheelDetails wheel (float deltaY)
{
    juce::MouseWheelDetails w {};
    w.deltaY = deltaY;
    return w;
}
} // namespace

//==============================================================================
TEST_F (ProductEditorTest, DefaultWindowSizeFollowsTheScale)
{
    // `stored` is the scale text in the settings, `scale` the value the editor should use, then
    // the toolbar height and window size it should get.
    struct Case
    {
        const char* stored;
        float scale;
        int toolbar, width, height;
    };
    const Case cases[] = {
        { "1.0", 1.0f, 29, 680, 539 },
        { "1.25", 1.25f, 36, 850, 674 },
        { "1.5", 1.5f, 43, 1020, 808 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        // TearDown and SetUp give each case a new processor, and the scale is written before
        // makeEditor builds the editor.
        TearDown();
        SetUp();
        set ("ui_scale", "scale", c.stored);
        auto editor = makeEditor (*processor);
        EXPECT_EQ (editor->uiScale, c.scale);
        EXPECT_EQ (editor->toolbarHeight, c.toolbar);
        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.height);
        // The display fills everything below the toolbar, e.g. at 1.25 it starts at y 36 and is
        // 674 - 36 = 638 high.
        EXPECT_EQ (editor->display.getBounds(), juce::Rectangle<int> (0, c.toolbar, c.width, c.height - c.toolbar));
    }
}

TEST_F (ProductEditorTest, AnUnknownScaleActsAsOneAndIsStoredWithTwoDecimals)
{
    auto editor = makeEditor (*processor);
    // 1.3 is not one of the scales offered, so the editor uses 1.0 and stores "1.00"; a known
    // scale is stored the same way, "1.50".
    editor->setUIScale (1.3f);
    EXPECT_EQ (editor->uiScale, 1.0f);
    EXPECT_EQ (editor->toolbarHeight, 29);
    EXPECT_EQ (setting (processor->controller, "ui_scale", "scale"), "1.00");
    editor->setUIScale (1.5f);
    EXPECT_EQ (setting (processor->controller, "ui_scale", "scale"), "1.50");
}

TEST_F (ProductEditorTest, StoredSizesAreClampedAndResizesAreStored)
{
    // A stored size far below the minimum is raised to 590 x 429 when the editor is built.
    processor->uiState.with ([&] (juce::XmlElement& s)
    {
        s.setAttribute ("width", "300");
        s.setAttribute ("height", "100");
    });
    auto editor = makeEditor (*processor);
    EXPECT_EQ (editor->getWidth(), 590);
    EXPECT_EQ (editor->getHeight(), 429);

    // Anything above 8192 is held at 8192 and stored as that.
    editor->setEditorSize (9000, 9000, false);
    EXPECT_EQ (editor->getWidth(), 8192);
    EXPECT_EQ (editor->getHeight(), 8192);
    EXPECT_EQ (processor->uiState.get().getStringAttribute ("width"), "8192");

    editor->setEditorSize (700, 600, false);
    EXPECT_EQ (processor->uiState.get().getStringAttribute ("width"), "700");
    EXPECT_EQ (processor->uiState.get().getStringAttribute ("height"), "600");
}

TEST_F (ProductEditorTest, CustomDefaultSize)
{
    struct Case
    {
        const char* w;
        const char* h;
        const char* scale;
        int width, height;
        bool unset;
    };
    // In the expected sizes the height is the stored height plus the toolbar: 600 gives 629 at
    // 1.0; at 1.5, 400 × 1.5 + 43 = 643 and 600 × 1.5 = 900 wide.
    const Case cases[] = {
        { "100", "100", "1.0", 680, 539, true },   // values must be above 100
        { "800", "600", "1.0", 800, 629, false },
        { "600", "400", "1.5", 900, 643, true },   // 600 < 885 and 400 < 643
        { "600", "400", "1.0", 600, 429, false },
        { "", "", "1.0", 680, 539, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + "x" + c.h + "@" + c.scale);
        TearDown();
        SetUp();
        set ("ui_scale", "scale", c.scale);
        set ("custom_default_editor_size", "w", c.w);
        set ("custom_default_editor_size", "h", c.h);
        auto editor = makeEditor (*processor);
        EXPECT_EQ (editor->getDefaultEditorSize(), juce::Point<int> (c.width, c.height));
        EXPECT_EQ (editor->isCustomDefaultSizeUnset(), c.unset);
    }
}

TEST_F (ProductEditorTest, ReferencePitchIsRepairedWhenUnusable)
{
    struct Case
    {
        const char* stored;
        float used;
        const char* after;
    };
    // Absent, empty, non-numeric, zero and negative texts all make the editor use 440 and store
    // "440" back; only a usable value, 432, is kept.
    const Case cases[] = {
        { nullptr, 440.0f, "440" }, { "", 440.0f, "440" },  { "abc", 440.0f, "440" },
        { "0", 440.0f, "440" },     { "-5", 440.0f, "440" }, { "432", 432.0f, "432" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored == nullptr ? "<absent>" : c.stored);
        TearDown();
        SetUp();
        // The absent case writes nothing, so the default reading is tested as well as the bad
        // texts.
        if (c.stored != nullptr)
            set ("tooltip", "a4_freq", c.stored);
        auto editor = makeEditor (*processor);
        EXPECT_EQ (editor->a4Frequency, c.used);
        EXPECT_EQ (setting (processor->controller, "tooltip", "a4_freq"), c.after);
    }
}

TEST_F (ProductEditorTest, ComboBoxesListTheParameterChoices)
{
    auto editor = makeEditor (*processor);
    // A box must hold one item per integer value from the parameter's minimum to its maximum, with
    // id value + 1 and the parameter's text for that value.
    auto check = [this] (juce::ComboBox& box, int index)
    {
        auto& p = parameter (index);
        ASSERT_EQ (box.getNumItems(), p.getMaximumInt() - p.getMinimumInt() + 1);
        for (int i = 0; i < box.getNumItems(); ++i)
        {
            EXPECT_EQ (box.getItemId (i), p.getMinimumInt() + i + 1);
            EXPECT_EQ (box.getItemText (i), p.valueToText (p.getMinimumInt() + i));
        }
    };
    check (editor->legendPanel.rangeBox, paramFftRange);
    check (editor->legendPanel.maxBox, paramFftMax);
    EXPECT_EQ (editor->legendPanel.rangeBox.getItemText (0), "30 dB");
    for (int n = 0; n < 4; ++n)
    {
        auto& row = editor->legendPanel.rows[n];
        check (row.styleBox, plotParamIndex (n, plotParamStyle));
        check (row.decodeBox, plotParamIndex (n, plotParamDecode));
        check (row.smoothingBox, plotParamIndex (n, plotParamSmoothing));
        check (row.detectionBox, plotParamIndex (n, plotParamDetection));
        check (row.timingBox, plotParamIndex (n, plotParamTiming));
        // The style box takes its own wheel events while the decode box ignores them, in every
        // row.
        EXPECT_FALSE (row.styleBox.ignoreOwnWheelEvents);
        EXPECT_TRUE (row.decodeBox.ignoreOwnWheelEvents);
        EXPECT_TRUE (editor->sliders.contains (&row.offsetSlider));
    }
}

TEST_F (ProductEditorTest, DisplayLevelsTable)
{
    struct Case
    {
        int range, max;
        float bottom, top;
    };
    // Each row gives range and maximum indexes and the bottom and top in dB they should map to.
    const Case cases[] = {
        { 0, 1, -33.8f, 10.0f },   // 30 dB, max 0
        { 7, 4, -206.5f, -20.0f }, // 160 dB, max -30
        { 1, 0, -34.7f, 20.0f },
        { 3, 2, -98.4f, 0.0f },
    };
    for (const auto& c : cases)
    {
        float bottom = 0, top = 0;
        // The bottom is compared within 1e-4 and the top exactly.
        ASSERT_TRUE (HvnZenthraAudioProcessorEditor::displayLevels (c.range, c.max, bottom, top));
        EXPECT_NEAR (bottom, c.bottom, 1e-4f);
        EXPECT_FLOAT_EQ (top, c.top);
    }
    float bottom = 0, top = 0;
    // Range index 8 is past the table, so the call reports failure.
    EXPECT_FALSE (HvnZenthraAudioProcessorEditor::displayLevels (8, 0, bottom, top));
}

TEST_F (ProductEditorTest, TickAppliesRangeAndBandwidth)
{
    // At 48 kHz the "System" bandwidth (0) runs from 4 Hz to 1.3 × 24000 = 31200 Hz; the other (1)
    // from 10 Hz to 25 kHz.
    processor->prepareToPlay (48000.0, 512);
    auto editor = makeEditor (*processor);
    setParameter (paramFftRange, 0);
    setParameter (paramFftMax, 1);
    setParameter (paramFftBandwidth, 0);
    editor->frameTick();
    EXPECT_NEAR (editor->display.minDb, -33.8f, 1e-4f);
    EXPECT_FLOAT_EQ (editor->display.maxDb, 10.0f);
    EXPECT_FLOAT_EQ (editor->display.minFrequency, 4.0f);
    EXPECT_FLOAT_EQ (editor->display.maxFrequency, 31200.0f);

    setParameter (paramFftBandwidth, 1);
    editor->frameTick();
    EXPECT_FLOAT_EQ (editor->display.minFrequency, 10.0f);
    EXPECT_FLOAT_EQ (editor->display.maxFrequency, 25000.0f);
}

// A host that prepares again at another rate with the window open (or prepares only after it
// opened): "System" shows up to 1.3 times the new Nyquist, the rulers and the plot with it.
TEST_F (ProductEditorTest, TheSystemAxisFollowsEveryRateChange)
{
    struct Case
    {
        // `top` is the expected highest frequency: 1.3 × the new Nyquist, and for bandwidth 1 no
        // more than 25 kHz, e.g. 32 kHz gives 1.3 × 16000 = 20800.
        double firstRate; // 0: the window opens before the first prepare
        double rate;
        int bandwidth;
        float top;
    };
    const Case cases[] = {
        { 48000.0, 96000.0, 0, 62400.0f },  { 48000.0, 192000.0, 0, 124800.0f }, { 44100.0, 48000.0, 0, 31200.0f },
        { 96000.0, 48000.0, 0, 31200.0f },  { 0.0, 48000.0, 0, 31200.0f },       { 48000.0, 96000.0, 1, 25000.0f },
        { 48000.0, 32000.0, 1, 20800.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.firstRate) + " -> " + juce::String (c.rate) + " bandwidth " + juce::String (c.bandwidth));
        TearDown();
        // A new processor per case, with the bandwidth set before the editor is built.
        SetUp();
        setParameter (paramFftBandwidth, c.bandwidth);
        if (c.firstRate > 0.0)
            processor->prepareToPlay (c.firstRate, 512);
        auto editor = makeEditor (*processor);
        editor->frameTick();
        // The dB levels from before the rate change; they must not move with the frequency axis.
        const float levels[] = { editor->display.minDb, editor->display.maxDb };

        // Release and prepare again with the editor open, as a host does when it changes the rate.
        processor->releaseResources();
        processor->prepareToPlay (c.rate, 512);
        // A new range shows unclamped for one tick; the next tick clamps it to 1.3 x Nyquist.
        editor->frameTick();
        editor->frameTick();
        auto& display = editor->display;
        EXPECT_FLOAT_EQ (display.maxFrequency, c.top);
        EXPECT_FLOAT_EQ (display.plot.maxFrequency, c.top);
        EXPECT_FLOAT_EQ (display.horizontalRuler.maxFrequency, c.top);
        EXPECT_FLOAT_EQ (display.verticalRuler.maxFrequency, c.top);
        // The lowest frequency depends only on the bandwidth: 4 Hz for System, 10 Hz for the
        // other.
        EXPECT_FLOAT_EQ (display.minFrequency, c.bandwidth == 0 ? 4.0f : 10.0f);
        EXPECT_FLOAT_EQ (display.minDb, levels[0]);
        EXPECT_FLOAT_EQ (display.maxDb, levels[1]);
    }
}

TEST_F (ProductEditorTest, FrequencyLabelsFollowThePlotsZoomFade)
{
    // The ruler starts fully zoomed; without the tick's hand-over its labels sit 4x apart.
    processor->prepareToPlay (48000.0, 512);
    auto editor = makeEditor (*processor);
    // Before the first tick the ruler is fully zoomed; the tick hands over the plot's zoom, here
    // 0, and later the plot's current zoom.
    EXPECT_FLOAT_EQ (editor->display.horizontalRuler.zoomAmount, 1.0f);
    editor->frameTick();
    EXPECT_FLOAT_EQ (editor->display.horizontalRuler.zoomAmount, 0.0f);

    editor->display.plot.zoomShown = 0.25f;
    editor->frameTick();
    EXPECT_FLOAT_EQ (editor->display.horizontalRuler.zoomAmount, 0.25f);
}

TEST_F (ProductEditorTest, LegendPositionIsClampedWhenStored)
{
    auto editor = makeEditor (*processor);
    // Cases give the position asked for and what should be stored: x is kept between 2 and W -
    // 200, y between 0 and H - 100.
    const int W = editor->getWidth(), H = editor->getHeight();
    struct Case
    {
        int x, y;
        double storedX, storedY;
    };
    const Case cases[] = {
        { 100, 100, 100.0, 100.0 },
        { 5000, 50, W - 200.0, 50.0 },
        { -40, -10, 2.0, 0.0 },
        { 100, 5000, 100.0, H - 100.0 },
    };
    for (const auto& c : cases)
    {
        editor->setLegendPosition (c.x, c.y);
        // The stored bottom attribute takes the y given, e.g. -10 is stored as 0.
        EXPECT_DOUBLE_EQ (processor->uiState.get().getDoubleAttribute ("legendLeft"), c.storedX);
        EXPECT_DOUBLE_EQ (processor->uiState.get().getDoubleAttribute ("legendBottom"), c.storedY);
    }
    // Integral positions are stored as a double's text.
    editor->setLegendPosition (90, 300);
    // 90 is stored as the text "90.0", not "90".
    EXPECT_EQ (processor->uiState.get().getStringAttribute ("legendLeft"), "90.0");
}

TEST_F (ProductEditorTest, StoredPositionsBeyondAnyEditorAreLimitedWhenRead)
{
    // JUCE's own reading wraps 99999999999 round to 1215752191.
    for (const auto* text : { "2147483647", "-2147483648", "99999999999" })
    {
        SCOPED_TRACE (text);
        processor->uiState.with ([text] (juce::XmlElement& ui)
        {
            for (const auto* name : { "legendLeft", "legendBottom", "width", "height" })
                ui.setAttribute (name, text);
        });
        auto editor = makeEditor (*processor);
        // The width read back must still fall at or below 8192.
        EXPECT_LE (editor->getWidth(), 8192);

        // A legend origin within ±8192 on both axes counts as limited.
        const auto inRange = [] (juce::Rectangle<int> r)
        { return r.getX() >= -8192 && r.getX() <= 8192 && r.getY() >= -8192 && r.getY() <= 8192; };
        EXPECT_TRUE (inRange (editor->legendPanel.getBounds())) << editor->legendPanel.getBounds().toString();

        // The default legend position in the settings is read the same way.
        set ("custom_default_editor_size", "w", "700");
        set ("custom_default_editor_size", "h", "600");
        set ("custom_default_legend_pos", "x", text);
        set ("custom_default_legend_pos", "y", text);
        editor->resetSizeToDefault();
        EXPECT_TRUE (inRange (editor->legendPanel.getBounds())) << editor->legendPanel.getBounds().toString();
    }
}

TEST_F (ProductEditorTest, AHostsPassingSizeBelowTheMinimumKeepsTheStoredWindowAndLegend)
{
    // GTK hands an embedded view 1x1 while a host opens it, then its real size.
    auto editor = makeEditor (*processor);
    // Sets the stored size and legend position that the passing sizes below must not change.
    editor->setEditorSize (900, 700, false);
    editor->setLegendPosition (150, 220);
    const auto stored = [&]
    {
        const auto ui = processor->uiState.get();
        return juce::StringArray { ui.getStringAttribute ("width"), ui.getStringAttribute ("height"),
                                   ui.getStringAttribute ("legendLeft"), ui.getStringAttribute ("legendBottom") };
    };
    const auto before = stored();
    const auto legend = editor->legendPanel.getBounds();
    ASSERT_EQ (legend.getPosition(), juce::Point<int> (150, 220));

    // Below the minimum in both directions, in one, and a normal size after the passing one.
    const juce::Point<int> passing[] = { { 1, 1 }, { 900, 100 }, { 300, 700 } };
    // Each passing size is tried with two sizes after it: the stored 900 x 700 and the default 680
    // x 539.
    for (const auto size : passing)
        for (const auto after : { juce::Point<int> (900, 700), juce::Point<int> (680, 539) })
        {
            SCOPED_TRACE (size.toString() + " then " + after.toString());
            // Back to the stored size first, so each case starts from the same window.
            editor->setSize (900, 700);
            editor->setSize (size.x, size.y);
            // The stored strings are compared joined, so width, height and both legend values must
            // all stay.
            EXPECT_EQ (stored().joinIntoString (" "), before.joinIntoString (" "));
            editor->setSize (after.x, after.y);
            EXPECT_EQ (stored().joinIntoString (" "), before.joinIntoString (" "));
            // The legend keeps its bounds through the passing size and the size after it.
            EXPECT_EQ (editor->legendPanel.getBounds().toString(), legend.toString());
        }
}

TEST_F (ProductEditorTest, WheelOverTheLevelStripStepsRangeOrMaximum)
{
    auto editor = makeEditor (*processor);
    auto& range = parameter (paramFftRange);
    auto& top = parameter (paramFftMax);
    struct Case
    {
        int start;
        float x;
        float delta;
        bool alt;
        int expectRange, expectMax;
    };
    const int lastRange = range.getMaximumInt();
    // The strip ends below x 50: 49 acts and 50 does not; the wheel's sign picks the direction and
    // Alt picks the maximum instead of the range.
    const Case cases[] = {
        { 3, 49.0f, 1.0f, false, 4, 1 },                 // wheel up: one choice on
        { 3, 49.0f, -1.0f, false, 2, 1 },                // wheel down: one choice back
        { 3, 50.0f, 1.0f, false, 3, 1 },                 // right of the strip: nothing
        { 3, 10.0f, 0.0f, false, 3, 1 },                 // no vertical delta: nothing
        { lastRange, 10.0f, 1.0f, false, lastRange, 1 }, // stays at the last choice
        { 0, 10.0f, -1.0f, false, 0, 1 },                // stays at the first
        { 3, 10.0f, 1.0f, true, 3, 2 },                  // alt steps the maximum
    };
    for (const auto& c : cases)
    {
        // Each case starts again from its range and a maximum of 1.
        setParameter (paramFftRange, c.start);
        setParameter (paramFftMax, 1);
        const auto mods = c.alt ? juce::ModifierKeys (juce::ModifierKeys::altModifier) : juce::ModifierKeys();
        editor->mouseWheelMove (wheelEvent (*editor, c.x, 100.0f, mods), wheel (c.delta));
        EXPECT_EQ (range.getIntValue(), c.expectRange) << c.start << " " << c.x << " " << c.delta;
        EXPECT_EQ (top.getIntValue(), c.expectMax);
    }
}

TEST_F (ProductEditorTest, KeysEscapeCopyPaste)
{
    auto editor = makeEditor (*processor);
    // Escape and Ctrl+X are not handled, so both return false.
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), editor.get()));
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress ('X', juce::ModifierKeys::commandModifier, 0), editor.get()));

    // Ctrl+C copies the state text, Ctrl+V (either case) puts it back; a plain V does nothing.
    FakeClipboard clipboard;
    // The fake clipboard is installed for the copy and paste below and removed at the end.
    hvn::setClipboard (&clipboard);
    setParameter (paramFftRange, 2);
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('C', juce::ModifierKeys::commandModifier, 0), editor.get()));
    ASSERT_TRUE (clipboard.text.isNotEmpty());
    // Upper and lower case V are both tried.
    for (const int key : { 'V', 'v' })
    {
        // Range moves to 5 after the copy, so the paste must bring back 2 from the copied text.
        setParameter (paramFftRange, 5);
        // A V without Ctrl is not handled and changes nothing.
        EXPECT_FALSE (editor->keyPressed (juce::KeyPress (key), editor.get()));
        EXPECT_EQ (parameter (paramFftRange).getIntValue(), 5);
        EXPECT_TRUE (editor->keyPressed (juce::KeyPress (key, juce::ModifierKeys::commandModifier, 0), editor.get()));
        EXPECT_EQ (parameter (paramFftRange).getIntValue(), 2) << (char) key;
    }
    hvn::setClipboard (nullptr);
}

//==============================================================================
// A press on the editor: in a resize area (not in full screen) it starts a resize of its kind,
// on the plot with the left button it starts the read-out, and unless "plot"/"freeze" is set it
// holds the curves. Release ends all of it and the tone.
TEST_F (ProductEditorTest, MousePressesResizeInspectAndHold)
{
    processor->prepareToPlay (48000.0, 512);
    auto editor = makeEditor (*processor);
    const int W = editor->getWidth(), H = editor->getHeight();
    // The resize areas in the cases sit 5 pixels inside the default 680-wide window.
    ASSERT_EQ (W, 680);
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto middle = juce::ModifierKeys (juce::ModifierKeys::middleButtonModifier);
    // `resizing` and `mode` are the expected resize (0 corner, 1 right edge, 2 bottom edge),
    // `inspecting` whether the read-out starts, `held` whether the curves are held.
    struct Case
    {
        const char* what;
        int x, y;
        juce::ModifierKeys mods;
        const char* freeze;
        bool fullScreen;
        bool resizing;
        int mode;
        bool inspecting, held;
        int dw, dh; // size change of a drag by (+40, +30)
    };
    // A freeze setting of "1" stops the press from holding; the middle button holds but does not
    // start the read-out; in full screen the corner acts as plot.
    const Case cases[] = {
        { "plot", 300, 300, left, "0", false, false, 0, true, true, 0, 0 },
        { "plot, freeze off", 300, 300, left, "1", false, false, 0, true, false, 0, 0 },
        { "plot, middle button", 300, 300, middle, "0", false, false, 0, false, true, 0, 0 },
        { "toolbar", 300, 10, left, "0", false, false, 0, false, true, 0, 0 },
        { "corner", W - 5, H - 5, left, "0", false, true, 0, false, true, 40, 30 },
        { "right edge", W - 5, 200, left, "0", false, true, 1, false, true, 40, 0 },
        { "bottom edge", 300, H - 5, left, "0", false, true, 2, false, true, 0, 30 },
        { "corner in full screen", W - 5, H - 5, left, "0", true, false, 0, true, true, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from its freeze setting, the default size and its full screen flag.
        set ("plot", "freeze", c.freeze);
        editor->setEditorSize (W, H, false);
        editor->fullScreen = c.fullScreen;
        editor->mouseDown (mouseAt (*editor, c.x, c.y, c.mods));
        EXPECT_EQ (editor->resizing, c.resizing);
        if (c.resizing)
        {
            EXPECT_EQ (editor->resizeMode, c.mode);
        }
        EXPECT_EQ (editor->display.plot.inspecting.load(), c.inspecting);
        EXPECT_EQ (editor->mouseFreeze, c.held);

        // Each drag step applies only the movement since the last one.
        editor->mouseDrag (mouseAt (*editor, c.x + 40, c.y + 30, c.mods));
        editor->mouseDrag (mouseAt (*editor, c.x + 40, c.y + 30, c.mods));
        EXPECT_EQ (editor->getWidth(), W + c.dw);
        EXPECT_EQ (editor->getHeight(), H + c.dh);

        // The tone that Ctrl started on the plot stops with the button, without waiting for a tick.
        editor->commandKeyDown = c.inspecting;
        editor->frameTick();
        const auto& tone = toneAfterABlock();
        EXPECT_EQ (! tone.getRamp (ToneGenerator::Path::stereo).stopped, c.inspecting);
        // The release alone must stop the tone, end the read-out, the resize and the hold.
        editor->mouseUp (mouseAt (*editor, c.x + 40, c.y + 30, c.mods));
        EXPECT_TRUE (toneAfterABlock().getRamp (ToneGenerator::Path::stereo).stopped);
        EXPECT_FALSE (editor->display.plot.inspecting.load());
        EXPECT_FALSE (editor->resizing);
        EXPECT_FALSE (editor->mouseFreeze);
        // Flags are put back so the next case starts from a plain editor.
        editor->commandKeyDown = false;
        editor->fullScreen = false;
        editor->fullScreenSuspended = false;
    }
}

// The grip lies above the legend: wherever the legend is, open or closed, at each scale, a press
// anywhere in the grip's square lands on the grip and its drag resizes the window. The legend
// over the corner keeps its own buttons and its drag.
TEST_F (ProductEditorTest, TheGripResizesWhereverTheLegendIs)
{
    for (const char* scale : { "1.0", "1.25", "1.5" })
    {
        TearDown();
        SetUp();
        set ("ui_scale", "scale", scale);
        auto editor = makeEditor (*processor);
        editor->setVisible (true); // what a press can land on is found among visible components
        // Six ticks are run before any press.
        for (int tick = 0; tick < 6; ++tick) // until the curtain of the first ticks has gone
            editor->frameTick();
        auto& legend = editor->legendPanel;
        auto& grip = editor->resizeHandle;
        // The smallest editor size is used so that the legend can reach the corner.
        const auto smallest = editor->getMinimumEditorSize();
        const auto inEditor = [&] (const juce::Component& c) { return editor->getLocalArea (c.getParentComponent(), c.getBounds()); };
        // Where a user takes the legend to drag it: its title row.
        const auto legendHeader = [&] { return inEditor (legend).getTopLeft() + juce::Point<int> (editor->r (100), editor->r (15)); };

        struct Case
        {
            const char* what;
            bool open, dragged;
        };
        const Case cases[] = {
            { "closed, dragged into the corner", false, true },
            { "open, dragged into the corner", true, true },
            { "open at its default place", true, false },
        };
        for (const auto& c : cases)
        {
            for (const bool lowerRight : { false, true })
            {
                SCOPED_TRACE (juce::String (scale) + ", " + c.what + (lowerRight ? ", grip's last pixel" : ", grip's first pixel"));
                // Each case starts from the smallest size with the legend at its default place,
                // then opens or closes it.
                editor->setEditorSize (smallest.x, smallest.y, false);
                editor->setLegendPosition (editor->r (90), editor->r (300));
                legend.expandButton.setToggleState (c.open, juce::sendNotificationSync);
                if (c.dragged)
                {
                    const auto header = legendHeader();
                    // A drag far past the corner must leave the legend with its bottom right at
                    // the editor's bottom right.
                    ASSERT_EQ (pressAndDrag (*editor, header, header + juce::Point<int> (2000, 2000)), &legend);
                    EXPECT_EQ (inEditor (legend).getBottomRight(), editor->getLocalBounds().getBottomRight());
                }
                const auto square = inEditor (grip);
                // The grip is an r(16) square in the editor's bottom right corner, and the legend
                // covers it in every case.
                ASSERT_EQ (square.getWidth(), editor->r (16));
                ASSERT_EQ (square.getBottomRight(), editor->getLocalBounds().getBottomRight());
                ASSERT_TRUE (inEditor (legend).contains (square)) << "the legend does not cover the grip";

                // Both the grip's first pixel and its last one, one in from the bottom right, must
                // hit the grip.
                const auto press = lowerRight ? square.getBottomRight() - juce::Point<int> (1, 1) : square.getTopLeft();
                ASSERT_EQ (editor->getComponentAt (press), &grip);
                EXPECT_TRUE (grip.getMouseCursor() == juce::MouseCursor::BottomRightCornerResizeCursor);
                const auto before = legend.getBounds();
                // A drag by (40, 30) grows the window by that much; the release has ended the
                // resize.
                pressAndDrag (*editor, press, press + juce::Point<int> (40, 30));
                EXPECT_EQ (editor->getWidth(), smallest.x + 40);
                EXPECT_EQ (editor->getHeight(), smallest.y + 30);
                EXPECT_FALSE (editor->resizing);
                // The legend near the corner keeps its distance to it (here: none).
                EXPECT_EQ (legend.getBounds(), before + juce::Point<int> (40, 30));

                // The legend's own buttons and its drag still work over the corner.
                EXPECT_EQ (editor->getComponentAt (inEditor (legend.expandButton).getCentre()), &legend.expandButton);
                // The lowest control is the analyser button when the legend is open and the
                // weighting button when it is closed; both must stay clickable over the corner.
                auto& lowest = c.open ? static_cast<juce::Component&> (legend.analyserButton) : legend.weightingButton;
                EXPECT_EQ (editor->getComponentAt (inEditor (lowest).getCentre()), &lowest);
                const auto header = legendHeader();
                const auto moved = legend.getPosition() - juce::Point<int> (50, 40);
                // The legend's drag still moves it by the same amount in the other direction.
                EXPECT_EQ (pressAndDrag (*editor, header, header - juce::Point<int> (50, 40)), &legend);
                EXPECT_EQ (legend.getPosition(), moved);
            }
        }
    }
}

// The cursor over the editor names the resize its press would start, and none in full screen.
TEST_F (ProductEditorTest, CursorShowsTheResizeArea)
{
    auto editor = makeEditor (*processor);
    const int W = editor->getWidth(), H = editor->getHeight();
    struct Case
    {
        int x, y;
        bool fullScreen;
        juce::MouseCursor::StandardCursorType cursor;
    };
    // The corner area reaches at least 25 pixels in from both edges; in full screen every case
    // shows the normal cursor.
    const Case cases[] = {
        { W - 5, H - 5, false, juce::MouseCursor::BottomRightCornerResizeCursor },
        { W - 25, H - 25, false, juce::MouseCursor::BottomRightCornerResizeCursor },
        { W - 5, 100, false, juce::MouseCursor::RightEdgeResizeCursor },
        { 100, H - 5, false, juce::MouseCursor::BottomEdgeResizeCursor },
        { 300, 300, false, juce::MouseCursor::NormalCursor },
        { W - 5, H - 5, true, juce::MouseCursor::NormalCursor },
        { W - 5, 100, true, juce::MouseCursor::NormalCursor },
        { 100, H - 5, true, juce::MouseCursor::NormalCursor },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + "," + juce::String (c.y) + (c.fullScreen ? " full screen" : ""));
        editor->fullScreen = c.fullScreen;
        editor->mouseMove (mouseAt (*editor, c.x, c.y));
        EXPECT_TRUE (editor->getMouseCursor() == c.cursor);
    }
    editor->fullScreen = false;
}

// A double-click on the plot starts every plot's averages and holds again; elsewhere not.
TEST_F (ProductEditorTest, DoubleClickOnThePlotResetsThePlots)
{
    auto editor = makeEditor (*processor);
    editor->frameTick();
    for (const bool onPlot : { false, true })
    {
        SCOPED_TRACE (onPlot ? "plot" : "toolbar");
        // Each plot's average count is set to 7, so a reset shows as 0.
        for (auto& post : editor->postProcessors)
            post.sumCount = 7;
        // y 200 lies on the plot and y 10 in the toolbar; only the plot resets the counts.
        editor->mouseDoubleClick (mouseAt (*editor, 300, onPlot ? 200 : 10, {}, 2));
        for (const auto& post : editor->postProcessors)
            EXPECT_EQ (post.sumCount, onPlot ? 0u : 7u);
    }
}

// A resize keeps a legend near the right or bottom edge at its distance to that edge; one near
// the left or top stays where it is.
TEST_F (ProductEditorTest, ResizeKeepsTheLegendsDistanceToTheNearEdges)
{
    auto editor = makeEditor (*processor);
    // The legend is closed so its size stays small and fixed while the window changes.
    editor->legendPanel.setExpanded (false);
    const int W = editor->getWidth(), H = editor->getHeight();
    const int lw = editor->legendPanel.getWidth(), lh = editor->legendPanel.getHeight();
    ASSERT_LT (lw, W / 2);
    // 20 pixels above the plot's bottom is inside the plot, nearer the bottom and within what is
    // stored (at most H - 100): the resize lays the legend out again from the stored position.
    const int low = editor->display.getHeight() - lh - 20;
    ASSERT_GT (low, (H - lh) / 2);
    ASSERT_LE (low, H - 100);
    struct Case
    {
        const char* what;
        int x, y, dw, dh;
        bool move;
        int dx, dy;
    };
    // dx and dy are the expected moves: a legend on the right follows the width change, one at the
    // bottom the height change, and with `move` false it stays.
    const Case cases[] = {
        { "top left", 40, 60, 100, 80, true, 0, 0 },
        { "right", W - lw - 20, 60, 100, 80, true, 100, 0 },
        { "bottom", 40, low, 100, 80, true, 0, 80 },
        { "bottom right, growing", W - lw - 20, low, 100, 80, true, 100, 80 },
        { "bottom right, shrinking", W - lw - 20, low, -50, -40, true, -50, -40 },
        { "bottom right, not asked to move", W - lw - 20, low, 100, 80, false, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from the same window size and its own stored legend position.
        editor->setEditorSize (W, H, false);
        editor->setLegendPosition (c.x, c.y);
        ASSERT_EQ (editor->legendPanel.getPosition(), juce::Point<int> (c.x, c.y));
        editor->setEditorSize (W + c.dw, H + c.dh, c.move);
        EXPECT_EQ (editor->legendPanel.getPosition(), juce::Point<int> (c.x + c.dx, c.y + c.dy));
    }
}

// The open legend is moved up or left just enough to stay inside the plot, at its default place
// and near the edges, at each scale; closing it puts it back where it was, and what is stored
// never changes.
TEST_F (ProductEditorTest, TheOpenLegendStaysInsideThePlot)
{
    for (const char* stored : { "1.0", "1.25", "1.5" })
    {
        TearDown();
        SetUp();
        set ("ui_scale", "scale", stored);
        auto editor = makeEditor (*processor);
        editor->frameTick();
        auto& legend = editor->legendPanel;
        // The plot's own local bounds, which the open legend must fit inside.
        const auto plot = editor->display.plot.getLocalBounds();
        const float s = editor->uiScale;
        // Rounds n × scale half up, e.g. 90 at 1.25 gives floor (113.0) = 113.
        const auto r = [s] (int n) { return (int) std::floor ((float) n * s + 0.5f); };
        const int W = editor->getWidth(), H = editor->getHeight();

        const struct { const char* what; juce::Point<int> at; } cases[] = {
            { "default place", { r (90), r (300) } },
            { "near the right edge", { W - r (200), r (60) } },
            { "near the bottom edge", { r (40), H - r (100) } },
            { "near both", { W - r (200), H - r (100) } },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (stored) + ", " + c.what);
            editor->setLegendPosition (c.at.x, c.at.y);
            // The closed bounds and the stored text, which closing must restore and opening must
            // not change.
            const auto closed = legend.getBounds();
            const auto storedState = [this]
            {
                const auto ui = processor->uiState.get();
                return ui.getStringAttribute ("legendLeft") + "," + ui.getStringAttribute ("legendBottom");
            };
            const auto before = storedState();

            legend.setExpanded (true);
            // Open, the legend is r(564) wide.
            const auto open = legend.getBounds();
            EXPECT_EQ (open.getWidth(), r (564));
            EXPECT_TRUE (plot.contains (open)) << open.toString() << " in " << plot.toString();
            // Just enough: it keeps its place on an axis where it fits, else it touches the edge.
            EXPECT_TRUE (open.getX() == c.at.x || open.getRight() == plot.getRight()) << open.toString();
            EXPECT_TRUE (open.getY() == c.at.y || open.getBottom() == plot.getBottom()) << open.toString();
            // The legend's own last control can be reached.
            EXPECT_LE (legend.analyserButton.getBounds().getBottom() + open.getY(), plot.getBottom());

            // Closing returns it to the bounds it had before it was opened.
            legend.setExpanded (false);
            EXPECT_EQ (legend.getBounds(), closed);
            EXPECT_EQ (storedState(), before);
        }

        // The default place itself: the open panel moves up, never sideways.
        editor->setLegendPosition (r (90), r (300));
        legend.setExpanded (true);
        EXPECT_EQ (legend.getX(), r (90));
        EXPECT_EQ (legend.getBottom(), plot.getBottom());
        // A taller window makes room: it goes back down to its place.
        editor->setEditorSize (W, H + r (100), false);
        EXPECT_EQ (legend.getPosition(), juce::Point<int> (r (90), r (300)));
        legend.setExpanded (false);
    }
}

// A plot shown or hidden by its row's tick lays the open legend out again from where it was put:
// closing it afterwards puts it back there.
TEST_F (PushedInLegendTest, ShowingOrHidingAPlotKeepsWhereItWasPut)
{
    for (const char* scale : scales)
    {
        SCOPED_TRACE (scale);
        ASSERT_NO_FATAL_FAILURE (openAt (scale));
        auto& legend = editor->legendPanel;
        auto& tick = legend.rows[1].visibleToggle;
        for (const bool shown : { true, false })
        {
            // The row's tick is set silently and then passed to buttonClicked, the same path a
            // click takes.
            tick.setToggleState (shown, juce::dontSendNotification);
            editor->buttonClicked (&tick);
            editor->frameTick();
            ASSERT_EQ (editor->display.layers[1]->shown.load(), shown);
            // After each show or hide the open legend must keep the bounds `seen`, and closing it
            // must return it to `put`.
            EXPECT_EQ (legend.getBounds(), seen) << (shown ? "shown" : "hidden");
        }
        legend.expandButton.setToggleState (false, juce::sendNotificationSync);
        EXPECT_EQ (legend.getPosition(), put);
    }
}

// "Use This Plugin's Size As New Default" keeps where the legend was put, not where it is seen.
TEST_F (PushedInLegendTest, SizeAsNewDefaultStoresWhereItWasPut)
{
    for (const char* scale : scales)
    {
        SCOPED_TRACE (scale);
        ASSERT_NO_FATAL_FAILURE (openAt (scale));
        // The menu's result id 60001 is handled with the editor itself as the callback's argument.
        editor->handleMenuResult (60001, editor.get());
        const float s = editor->uiScale;
        // The legend position is stored divided by the scale, as a float's text.
        EXPECT_EQ (setting (processor->controller, "custom_default_legend_pos", "x"), juce::String ((float) put.x / s));
        EXPECT_EQ (setting (processor->controller, "custom_default_legend_pos", "y"), juce::String ((float) put.y / s));
    }
}

TEST_F (ProductEditorTest, ControlsFollowTheirParameters)
{
    auto editor = makeEditor (*processor);
    setParameter (paramFftPrecision, 1);
    // Weighting 17 is the first cinema choice, "X-Curve" (id 18 in the weighting menu); each
    // post-processor gets kind 5 with weighting on.
    setParameter (paramFftWeighting, 17);
    editor->frameTick();
    EXPECT_EQ (editor->legendPanel.analyserButton.getButtonText(), "Precision Med");
    EXPECT_EQ (editor->legendPanel.weightingButton.getButtonText(), "X-Curve");
    for (auto& post : editor->postProcessors)
    {
        EXPECT_EQ (post.weightingKind, 5);
        EXPECT_TRUE (post.weightingOn);
    }

    // Weighting 19 is the first SPL choice, shown as "A-weighting".
    setParameter (paramFftWeighting, 19);
    editor->frameTick();
    EXPECT_EQ (editor->legendPanel.weightingButton.getButtonText(), "A-weighting");

    // Weighting 2 is the second slope choice, 2 dB/Oct, which sets kind 0 and a slope of 2.0.
    setParameter (paramFftWeighting, 2);
    editor->frameTick();
    for (auto& post : editor->postProcessors)
    {
        EXPECT_EQ (post.weightingKind, 0);
        EXPECT_DOUBLE_EQ (post.slope, 2.0);
    }

    setParameter (plotParamIndex (1, plotParamTiming), 2);
    setParameter (plotParamIndex (1, plotParamDetection), 1);
    editor->frameTick();
    // Box ids are value + 1, so timing 2 selects id 3 and detection 1 selects id 2, which turns
    // peak detection off.
    EXPECT_EQ (editor->legendPanel.rows[1].timingBox.getSelectedId(), 3);
    EXPECT_EQ (editor->legendPanel.rows[1].detectionBox.getSelectedId(), 2);
    EXPECT_FALSE (editor->postProcessors[1].peakDetection);
}

TEST_F (ProductEditorTest, PeakFastTimingCoefficients)
{
    auto editor = makeEditor (*processor);
    setParameter (plotParamIndex (0, plotParamDetection), 0);
    setParameter (plotParamIndex (0, plotParamTiming), 0);
    editor->frameTick();
    const auto& t = editor->postProcessors[0].timingTemplate;
    // The expected numbers satisfy b0 = b1 and 2 × b0 + a1 = 1.
    EXPECT_DOUBLE_EQ (t.b0, 0.09118559528373989);
    EXPECT_DOUBLE_EQ (t.b1, 0.09118559528373989);
    EXPECT_DOUBLE_EQ (t.a1, 0.8176288094325203);
}

TEST_F (ProductEditorTest, MonoInputShowsMonoInEveryDecodeBox)
{
    zenthratest::Harness h;
    // A mono input layout; two ticks pass before the editor's mono flag is checked.
    ASSERT_TRUE (h.setLayout (juce::AudioChannelSet::mono()));
    h.prepare();
    auto editor = makeEditor (*h);
    editor->frameTick();
    editor->frameTick();
    ASSERT_TRUE (editor->monoInput);
    for (int n = 0; n < 4; ++n)
    {
        auto& box = editor->legendPanel.rows[n].decodeBox;
        // Every decode box shows "Mono" with nothing selected and is disabled, and every
        // post-processor decodes with 1.
        EXPECT_EQ (box.getTextWhenNothingSelected(), "Mono");
        EXPECT_EQ (box.getSelectedId(), 0);
        EXPECT_FALSE (box.isEnabled());
        EXPECT_EQ (editor->postProcessors[n].decode, 1);
    }
}

TEST_F (ProductEditorTest, DimmingFollowsVisibilityAndSource)
{
    auto editor = makeEditor (*processor);
    // Only plot 0 is shown, with a file as its source.
    showOnlyPlotZero ([this] (int index, double v) { setParameter (index, v); }, sourceFile);
    editor->frameTick();

    // Transparency in 0 to 255 from the component's alpha; 178 is an alpha of about 0.3.
    auto transparency = [] (juce::Component& c) { return 255 - juce::roundToInt (c.getAlpha() * 255.0f); };
    auto& shown = editor->legendPanel.rows[0];
    EXPECT_EQ (transparency (shown.colourButton), 0);
    EXPECT_EQ (transparency (shown.smoothingBox), 0);
    EXPECT_EQ (transparency (shown.timingBox), 178); // a file has no timing
    EXPECT_EQ (transparency (shown.decodeBox), 178); // no reference data loaded
    auto& hidden = editor->legendPanel.rows[2];
    // Every listed control of a hidden plot's row is dimmed.
    for (auto* c : std::initializer_list<juce::Component*> { &hidden.colourButton, &hidden.styleBox, &hidden.offsetSlider,
                                                            &hidden.sourceButton, &hidden.smoothingBox })
        EXPECT_EQ (transparency (*c), 178);
}

TEST_F (ProductEditorTest, AllPlotsOffExpandsTheLegend)
{
    auto editor = makeEditor (*processor);
    editor->frameTick();
    for (int n = 0; n < 4; ++n)
        setParameter (plotParamIndex (n, plotParamVisible), 0);
    editor->frameTick();
    EXPECT_TRUE (editor->legendPanel.isExpanded());
    EXPECT_FALSE (editor->legendPanel.expandButton.isVisible());

    // One plot back on brings the button back; the legend stays open.
    setParameter (plotParamIndex (2, plotParamVisible), 1);
    editor->frameTick();
    EXPECT_TRUE (editor->legendPanel.isExpanded());
    EXPECT_TRUE (editor->legendPanel.expandButton.isVisible());

    // An invisible plot's curve is flat at -200 dB.
    ASSERT_FALSE (editor->curves[0].empty());
    // The curve of a hidden plot is not empty, and its highest value is -200 dB.
    EXPECT_EQ (*std::max_element (editor->curves[0].begin(), editor->curves[0].end()), -200.0);
}

TEST_F (ProductEditorTest, FetchSpectrumCopiesArraysOnly)
{
    auto editor = makeEditor (*processor);
    auto& exchange = static_cast<DataInterface&> (*processor);
    // An array in the cache is copied into `out`, replacing what was there (the 9.0).
    exchange.cache[3] = juce::Array<juce::var> { 1.5, 2, 3.25 };
    std::vector<double> out { 9.0 };
    HvnZenthraAudioProcessorEditor::fetchSpectrum (exchange, 3, out);
    EXPECT_EQ (out, (std::vector<double> { 1.5, 2.0, 3.25 }));
    // A value that is not an array leaves `out` empty.
    exchange.cache[3] = 4.0;
    HvnZenthraAudioProcessorEditor::fetchSpectrum (exchange, 3, out);
    EXPECT_TRUE (out.empty());
}

TEST_F (ProductEditorTest, ASineShowsItsPeakAtItsFrequency)
{
    zenthratest::Harness h;
    h.prepare (48000.0, 512);
    auto editor = makeEditor (*h);
    auto& post = editor->postProcessors[0];
    // 200 blocks of 512 samples at 48 kHz, about 2.1 s of a 1 kHz sine, each drained and ticked.
    for (int tick = 0; tick < 200; ++tick)
    {
        h.process (512, zenthratest::sine (1000.0));
        zenthratest::Harness::drain (h->getInputAnalyzer());
        editor->frameTick();
    }
    ASSERT_GE (post.numBands(), 2u);
    const auto& curve = editor->curves[0];
    ASSERT_EQ (curve.size(), post.numBands());
    // The band with the highest level must have its centre between 900 and 1100 Hz and sit above
    // -60 dB.
    const auto peak = std::max_element (curve.begin(), curve.end()) - curve.begin();
    const double f = post.bandCentres[(size_t) peak];
    EXPECT_GT (f, 900.0);
    EXPECT_LT (f, 1100.0);
    EXPECT_GT (curve[(size_t) peak], -60.0);
}

TEST_F (ProductEditorTest, AnotherInstanceFeedsEachFrameOnce)
{
    // A second instance named "B", which plot 1 takes as its source once the parameters below are
    // set.
    zenthratest::Harness other;
    other->setInstanceName ("B", false);
    other.prepare (48000.0, 512);
    processor->prepareToPlay (48000.0, 512);
    auto editor = makeEditor (*processor);

    processor->controller.setPresetStrings ("plotSourceInstance_1", "B");
    setParameter (plotParamIndex (1, plotParamVisible), 1);
    setParameter (plotParamIndex (1, plotParamSource), sourcePlugin);

    int feeds = 0, lastFrame = -1;
    for (int tick = 0; tick < 90; ++tick)
    {
        // New audio goes in on every third tick only, so ticks without it must not take a frame.
        const bool audio = tick % 3 == 0;
        if (audio)
        {
            other.process (512, zenthratest::sine (1000.0));
            zenthratest::Harness::drain (other->getInputAnalyzer());
        }
        editor->frameTick();
        // A changed frame number for plot 1 marks one feed.
        if (editor->lastInstanceFrame[1] != lastFrame)
        {
            // A frame is taken only on the tick after new audio, never again later.
            EXPECT_TRUE (audio) << tick;
            ++feeds;
            lastFrame = editor->lastInstanceFrame[1];
        }
    }
    // Over 90 ticks at least two feeds and a valid frame, and plot 1 has bands.
    EXPECT_GE (feeds, 2);
    EXPECT_GE (lastFrame, 0);
    EXPECT_GT (editor->postProcessors[1].numBands(), 0u);
}

TEST_F (ProductEditorTest, MaskedBandsDropAtOnceAndClimbBackAt600DbPerSecond)
{
    auto editor = makeEditor (*processor);
    // Only plot 0 shown, fed from the input.
    showOnlyPlotZero ([this] (int index, double v) { setParameter (index, v); }, sourceInput);
    editor->frameTick();
    auto& post = editor->postProcessors[0];
    const size_t N = post.numBands();
    ASSERT_GT (N, 7u);

    // Sets every band to `power`, backdates the last masking time by elapsedMs and returns the
    // masking value of the middle band.
    auto update = [&] (double power, double elapsedMs)
    {
        post.bandPowers.assign (N, power);
        // The backdating sets the time the climb is measured over: 100 ms at 600 dB/s is 60 dB, so
        // from -200 it reaches about -140.
        editor->lastMaskingTime = juce::Time::getMillisecondCounterHiRes() - elapsedMs;
        editor->computeMasking();
        return editor->maskingCurves[0][N / 2];
    };
    EXPECT_EQ (update (1.0, 10.0), 0.0);      // loud: above its own threshold
    EXPECT_EQ (update (0.0, 10.0), -200.0);   // silent: under the threshold in quiet at once
    const double climbing = update (1.0, 100.0);
    EXPECT_GT (climbing, -200.0);
    EXPECT_LT (climbing, -100.0);             // about 60 dB in 100 ms
    EXPECT_EQ (update (1.0, 400.0), 0.0);     // a third of a second is enough for the rest
    EXPECT_EQ (editor->maskingThreshold.size(), N);
}

TEST_F (ProductEditorTest, SizeAndLegendSavedWithTheEditorOpenRestoreIntoAFreshInstance)
{
    // The editor is built, resized, has its legend moved and the state saved, all inside this
    // scope; the fresh instance below sees only the saved state.
    juce::MemoryBlock state;
    {
        auto editor = makeEditor (*processor);
        editor->setEditorSize (900, 700, false);
        editor->setLegendPosition (150, 220);
        processor->getStateInformation (state);
    }
    HvnZenthraAudioProcessor fresh;
    fresh.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (fresh.uiState.get().getStringAttribute ("width"), "900");
    EXPECT_EQ (fresh.uiState.get().getStringAttribute ("height"), "700");
    // The legend position comes back as the text "150.0".
    EXPECT_EQ (fresh.uiState.get().getStringAttribute ("legendLeft"), "150.0");

    // An editor on the fresh instance opens at the saved size.
    auto editor = makeEditor (fresh);
    EXPECT_EQ (editor->getWidth(), 900);
    EXPECT_EQ (editor->getHeight(), 700);
}

// Opening the window while the transport runs: the editor's constructor, its first ticks (the
// grids, the tone's stop) and its destructor never wait for the callback lock that a block holds.
TEST_F (ProductEditorTest, OpeningAndClosingTheEditorNeverWaitForTheCallbackLock)
{
    bool doneUnderTheBlock = false;
    {
        // The lock is held elsewhere while the editor is made, ticked five times and destroyed;
        // stillHeld reports whether it stayed held throughout.
        const hvntest::LockHeldElsewhere block (processor->getCallbackLock());
        auto editor = makeEditor (*processor);
        for (int i = 0; i < 5; ++i)
            editor->frameTick();
        editor.reset();
        // Read inside the scope, before the block is released.
        doneUnderTheBlock = block.stillHeld();
    }
    EXPECT_TRUE (doneUnderTheBlock) << "opening or closing the editor waited for the callback lock";
}

// A tick never waits for the callback lock: with a "block" holding the lock on another thread,
// ticks go on (the exchange reads atomics; the tone's target and stop go through a mailbox).
TEST_F (ProductEditorTest, TicksNeverWaitForTheCallbackLockWithOrWithoutATone)
{
    auto editor = makeEditor (*processor);
    editor->frameTick(); // the first tick sends the tone's stop
    editor->frameTick();

    for (const bool tone : { false, true })
    {
        SCOPED_TRACE (tone ? "Ctrl held on the plot" : "no tone");
        // With Ctrl held during the read-out, ticks drive the tone as well.
        editor->commandKeyDown = tone;
        editor->display.plot.inspecting = tone;
        bool ticksDoneUnderTheBlock = false;
        {
            const hvntest::LockHeldElsewhere block (processor->getCallbackLock());
            for (int i = 0; i < 5; ++i)
                editor->frameTick();
            // Read inside the scope, while the lock is still held elsewhere.
            ticksDoneUnderTheBlock = block.stillHeld();
        }
        EXPECT_TRUE (ticksDoneUnderTheBlock) << "a tick waited for the callback lock";
        // After the block, the tone is running only in the Ctrl case.
        EXPECT_EQ (! toneAfterABlock().getRamp (ToneGenerator::Path::stereo).stopped, tone);
    }
    // Flags are put back for the teardown.
    editor->commandKeyDown = false;
    editor->display.plot.inspecting = false;
}
