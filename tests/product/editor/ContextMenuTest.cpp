/*
 * Tests the editor's right-click menu and what its items do. SetUp builds an editor on the
 * fixture's processor; each test builds the flattened menu to check its layout, ticks, enabled
 * states and ids, or passes an id to handleMenuResult and reads back the stored settings,
 * parameters and editor fields. The menu is rebuilt after every action because its ticks and
 * enabled states are read when it is made. TearDown clears the global clipboard before dropping
 * the editor. The last tests check the tab-separated plot data text, both from the static
 * formatter and as it reaches the clipboard through Copy Data.
 */
#include "EditorTestFixture.h"
#include "MenuWalk.h"

#include "framework/editor/StateClipboard.h"
#include "product/processor/ZenthraParameters.h"

using namespace editortest21;
using namespace hvn::zenthra;
using namespace menuwalk;

namespace
{
// Keeps the last copied text and counts the copies, so a test can check what Copy Data wrote and
// that it wrote exactly once.
struct RecordingClipboard : hvn::Clipboard
{
    void copyText (const juce::String& t) override { text = t; ++copies; }
    juce::String getText() override { return text; }
    juce::String text;
    int copies = 0;
};

class ContextMenuTest : public ProductEditorTest
{
protected:
    // The editor is made after the base SetUp because it needs the processor that SetUp provides.
    void SetUp() override
    {
        ProductEditorTest::SetUp();
        editor = makeEditor (*processor);
    }

    // The global clipboard is cleared because a test may have pointed it at a RecordingClipboard
    // that lived only in that test's body.
    void TearDown() override
    {
        hvn::setClipboard (nullptr);
        editor.reset();
        ProductEditorTest::TearDown();
    }

    // The menu as the shell shows it: the product's items, then the shell's.
    std::vector<Entry> menu (bool optionDown = false)
    {
        // The option-key flag goes to the product part. flatten turns the nested menu into entries
        // that the tests filter by level paths such as "Tooltip / A4 Tuning", with "" for the top
        // level.
        return flatten (editor->makeContextMenu (editor->makeProductContextMenu ({}, optionDown)));
    }

    // Each test owns its own editor, and TearDown resets it before the base fixture tears down.
    std::unique_ptr<HvnZenthraAudioProcessorEditor> editor;
};
} // namespace

//==============================================================================
TEST_F (ContextMenuTest, LayoutAndFreshTicks)
{
    // At the top level "---" marks a separator, and the instance entry carries the processor's
    // current name.
    const auto all = menu();
    EXPECT_EQ (texts (level (all, "")),
               (juce::StringArray { "Analyser", "Reset Hold", "Reset Hold On Playback Start", "Inspection (Mouse Down)",
                                    "Tooltip", "---", "Graphics", "Fast Animations", "High Contrast", "---", "Plugin Size",
                                    "Fullscreen", "Reset Plugin Size To Default", "Defaults", "---",
                                    "User Interface Scale", "100%", "125%", "150%", "---",
                                    "Instance: " + processor->getInstanceName(), "---", "Copy State (Cmd+C)",
                                    "Paste State (Cmd+V)", "Share State..." }));
    EXPECT_TRUE (findText (all, "Analyser")->header);
    EXPECT_TRUE (findText (all, "Plugin Size")->header);
    EXPECT_EQ (texts (level (all, "Inspection (Mouse Down)")),
               (juce::StringArray { "Hide Legend", "Freeze Plots", "Play Tone with Command Key", "Tone Generator Mode" }));
    EXPECT_EQ (texts (level (all, "Inspection (Mouse Down) / Tone Generator Mode")),
               (juce::StringArray { "Static Sine", "Dynamic Sine", "Dynamic Noise", "Bandpass" }));
    // In A4TuningAndToneMode id 300012 selects mode 2 and ticks Dynamic Noise, so the four offered
    // mode ids run 300010 to 300013.
    EXPECT_EQ (findText (all, "Bandpass")->id, 300013);

    const auto tuning = level (all, "Tooltip / A4 Tuning");
    // There are 21 items: 415 Hz, the 19 whole frequencies from 427 to 445, and 466 Hz. Each id is
    // 32000 plus the frequency, so 415 Hz has id 32415.
    ASSERT_EQ (tuning.size(), 21u);
    EXPECT_EQ (tuning.front().text, "415 Hz");
    EXPECT_EQ (tuning.front().id, 32415);
    EXPECT_EQ (tuning[1].text, "427 Hz");
    EXPECT_EQ (tuning[19].text, "445 Hz");
    EXPECT_EQ (tuning.back().text, "466 Hz");

    // A fresh system, once an editor has been built (which stores 440 Hz).
    struct Tick { const char* text; bool ticked; };
    // Freeze Plots and Play Tone with Command Key are ticked while their keys are absent.
    // SettingToggles shows that both lose their ticks once their keys read 1.
    const Tick ticks[] = {
        { "Freeze Plots", true }, { "Play Tone with Command Key", true }, { "Efficient", true }, { "440 Hz", true },
        { "Static Sine", true }, { "Hide Legend", false }, { "Reset Hold On Playback Start", false },
        { "Show Note", false }, { "Fast Animations", false }, { "High Contrast", false }, { "High Quality", false },
        { "441 Hz", false }, { "Reset Hold", false },
    };
    for (const auto& t : ticks)
        EXPECT_EQ (findText (all, t.text)->ticked, t.ticked) << t.text;
    // A4 Tuning stays disabled until show_note is set, and Revert stays disabled until a custom
    // default size is stored.
    EXPECT_FALSE (findText (all, "A4 Tuning")->enabled);
    EXPECT_FALSE (findText (all, "Revert To Factory Settings")->enabled);
    EXPECT_TRUE (findText (all, "Use This Plugin's Size As New Default")->enabled);
    EXPECT_EQ (findText (all, "Fullscreen")->id, 10000);
    // Copy Data appears only in a menu built with optionDown.
    EXPECT_EQ (findText (all, "Copy Data"), nullptr);
}

TEST_F (ContextMenuTest, CopyDataOnlyWithOptionRightAfterTheHoldItems)
{
    // With the option key down, Copy Data sits at index 3, right after the three hold items.
    const auto top = level (menu (true), "");
    ASSERT_GT (top.size(), 4u);
    EXPECT_EQ (top[2].text, "Reset Hold On Playback Start");
    EXPECT_EQ (top[3].text, "Copy Data");
    EXPECT_EQ (top[3].id, 20000);
}

TEST_F (ContextMenuTest, FullScreenOffersExitAndDisablesTheSizeItems)
{
    editor->fullScreen = true; // the flag alone: the menu reads nothing else
    const auto all = menu();
    // The flag is cleared at once, so the rest of the test and the teardown see a normal editor.
    editor->fullScreen = false;

    EXPECT_EQ (findText (all, "Fullscreen"), nullptr);
    EXPECT_EQ (findText (all, "Exit Fullscreen")->id, 10001);
    EXPECT_TRUE (findText (all, "Exit Fullscreen")->enabled);
    EXPECT_FALSE (findText (all, "Reset Plugin Size To Default")->enabled);
    EXPECT_FALSE (findText (all, "Defaults")->enabled);
    EXPECT_FALSE (findText (all, "Use This Plugin's Size As New Default")->enabled);
    // In full screen the scale submenu and its percentages are left out, not just disabled.
    EXPECT_EQ (findText (all, "User Interface Scale"), nullptr);
    EXPECT_EQ (findText (all, "125%"), nullptr);

    // Rebuilding with the flag cleared shows the items come back, so their absence above came from
    // the flag alone.
    EXPECT_NE (findText (menu(), "User Interface Scale"), nullptr) << "back outside full screen";
}

TEST_F (ContextMenuTest, SettingToggles)
{
    // Most keys flip on "reads 1", the two appearance keys on "reads 0": a stored "2" tells them apart.
    struct Case { int id; const char* section; const char* key; const char* menuText; const char* fromAbsent; const char* fromTwo; bool tickedWhenOne; };
    // Traced with a stored "2": a normal key writes 1 when it reads anything but 1, and an
    // appearance key writes 0 when it reads anything but 0. An absent key therefore gives 1 in
    // both kinds.
    const Case cases[] = {
        { 30000, "legend", "auto_hide", "Hide Legend", "1", "1", true },
        { 30001, "plot", "no_tone", "Play Tone with Command Key", "1", "1", false },
        { 30002, "plot", "freeze", "Freeze Plots", "1", "1", false },
        { 31000, "tooltip", "show_note", "Show Note", "1", "1", true },
        { 50002, "plots", "resetOnPlaybackStart", "Reset Hold On Playback Start", "1", "1", true },
        { 61000, "animations", "fast", "Fast Animations", "1", "0", true },
        { 62000, "highcontrast", "active", "High Contrast", "1", "0", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.menuText);
        // Each case toggles three times: from absent to fromAbsent, then back to "0", then from a
        // stored "2" to fromTwo.
        editor->handleMenuResult (c.id, editor.get());
        EXPECT_EQ (setting (processor->controller, c.section, c.key), c.fromAbsent);
        EXPECT_EQ (findText (menu(), c.menuText)->ticked, c.tickedWhenOne);
        editor->handleMenuResult (c.id, editor.get());
        EXPECT_EQ (setting (processor->controller, c.section, c.key), "0");
        EXPECT_EQ (findText (menu(), c.menuText)->ticked, ! c.tickedWhenOne);
        set (c.section, c.key, "2");
        editor->handleMenuResult (c.id, editor.get());
        EXPECT_EQ (setting (processor->controller, c.section, c.key), c.fromTwo);
    }

    // Quality is a choice, not a toggle: 40001 stores 1 and ticks High Quality, and 40000 stores 0
    // for Efficient.
    editor->handleMenuResult (40001, editor.get());
    EXPECT_EQ (setting (processor->controller, "graphics", "quality"), "1");
    EXPECT_TRUE (findText (menu(), "High Quality")->ticked);
    EXPECT_FALSE (findText (menu(), "Efficient")->ticked);
    editor->handleMenuResult (40000, editor.get());
    EXPECT_EQ (setting (processor->controller, "graphics", "quality"), "0");
}

TEST_F (ContextMenuTest, A4TuningAndToneMode)
{
    set ("tooltip", "show_note", "1");
    EXPECT_TRUE (findText (menu(), "A4 Tuning")->enabled);

    // The id minus 32000 becomes the frequency: 32432 stores "432" and sets a4Frequency to 432.
    editor->handleMenuResult (32432, editor.get());
    EXPECT_EQ (setting (processor->controller, "tooltip", "a4_freq"), "432");
    EXPECT_EQ (editor->a4Frequency, 432.0f);
    EXPECT_TRUE (findText (menu(), "432 Hz")->ticked);
    EXPECT_FALSE (findText (menu(), "440 Hz")->ticked);

    // An id the menu does not offer still sets the frequency.
    editor->handleMenuResult (32999, editor.get());
    EXPECT_EQ (setting (processor->controller, "tooltip", "a4_freq"), "999");
    EXPECT_EQ (editor->a4Frequency, 999.0f);

    // Values that are not integers, empty values and non-numeric values leave every tuning item
    // unticked.
    for (const char* text : { "432.5", "", "abc" })
    {
        set ("tooltip", "a4_freq", text);
        for (const auto& e : level (menu(), "Tooltip / A4 Tuning"))
            EXPECT_FALSE (e.ticked) << text << " ticks " << e.text;
    }

    editor->handleMenuResult (300012, editor.get());
    EXPECT_EQ (parameter (paramToneGeneratorMode).getIntValue(), 2);
    EXPECT_TRUE (findText (menu(), "Dynamic Noise")->ticked);
    // 300020 is past the four offered mode ids, yet the parameter reads 3 afterwards.
    editor->handleMenuResult (300020, editor.get());
    EXPECT_EQ (parameter (paramToneGeneratorMode).getIntValue(), 3);
}

// The whole tuning list, each item stored as the frequency it names and then the one ticked.
TEST_F (ContextMenuTest, EveryA4TuningItemStoresTheFrequencyItNames)
{
    set ("tooltip", "show_note", "1");
    // The expected labels are built separately from the menu code: 415, then 427 through 445, then
    // 466.
    juce::StringArray expected { "415 Hz" };
    for (int f = 427; f <= 445; ++f)
        expected.add (juce::String (f) + " Hz");
    expected.add ("466 Hz");
    const auto tuning = level (menu(), "Tooltip / A4 Tuning");
    EXPECT_EQ (texts (tuning), expected);

    for (const auto& item : tuning)
    {
        SCOPED_TRACE (item.text);
        editor->handleMenuResult (item.id, editor.get());
        // The stored text is the label without " Hz", so "427 Hz" stores "427".
        const auto f = item.text.upToFirstOccurrenceOf (" Hz", false, false);
        EXPECT_EQ (setting (processor->controller, "tooltip", "a4_freq"), f);
        EXPECT_EQ (editor->a4Frequency, (float) f.getIntValue());
        // After each choice exactly one item is ticked, the one just chosen.
        for (const auto& e : level (menu(), "Tooltip / A4 Tuning"))
            EXPECT_EQ (e.ticked, e.id == item.id) << e.text;
    }
}

TEST_F (ContextMenuTest, DefaultSizeSaveRevertAndReset)
{
    // The saved default size is in scale-1 units: width 1000 / 1.25 = 800, and height (700 − 36) /
    // 1.25 = 531.2, rounded to 531.
    editor->setUIScale (1.25f);
    editor->setEditorSize (1000, 700, false);
    ASSERT_EQ (editor->getWidth(), 1000);
    // After the reset to scale 1 this position comes back divided by 1.25: 150 becomes 120 and 250
    // becomes 200.
    editor->setLegendPosition (150, 250);

    // 60001 saves the current size as the new default, which also enables Revert To Factory
    // Settings.
    editor->handleMenuResult (60001, editor.get());
    EXPECT_EQ (setting (processor->controller, "custom_default_editor_size", "w"), "800");
    EXPECT_EQ (setting (processor->controller, "custom_default_editor_size", "h"), juce::String ((int) std::nearbyint ((700 - 36) / 1.25)));
    EXPECT_TRUE (findText (menu(), "Revert To Factory Settings")->enabled);

    // Reset: scale 1, the stored default size, the stored legend position.
    editor->handleMenuResult (60000, editor.get());
    // 60000 resets to scale 1 and the saved size, with toolbarHeight added back to the saved
    // height.
    EXPECT_EQ (editor->uiScale, 1.0f);
    EXPECT_EQ (editor->getWidth(), 800);
    EXPECT_EQ (editor->getHeight(), (int) std::nearbyint ((700 - 36) / 1.25) + editor->toolbarHeight);
    EXPECT_EQ (editor->legendPanel.getX(), 120);
    EXPECT_EQ (editor->legendPanel.getY(), 200);

    // 60002 reverts to factory: both keys are stored as "0", and Revert is disabled again.
    editor->handleMenuResult (60002, editor.get());
    EXPECT_EQ (setting (processor->controller, "custom_default_editor_size", "w"), "0");
    EXPECT_EQ (setting (processor->controller, "custom_default_editor_size", "h"), "0");
    EXPECT_FALSE (findText (menu(), "Revert To Factory Settings")->enabled);

    // Without a custom size the legend goes to its factory place.
    editor->setLegendPosition (300, 300);
    editor->handleMenuResult (60000, editor.get());
    // With no custom size, the factory width is 680 and the legend's x moves to 90 while its y
    // stays at 300.
    EXPECT_EQ (editor->getWidth(), 680);
    EXPECT_EQ (editor->legendPanel.getX(), 90);
    EXPECT_EQ (editor->legendPanel.getY(), 300);
}

TEST_F (ContextMenuTest, ResetHoldSparesReferenceData)
{
    // Every count is set to 7 first, so the test can see which ones the reset clears.
    for (auto& post : editor->postProcessors)
        post.sumCount = 7;
    editor->postProcessors[2].referenceDataShown = true;

    // 50000 is Reset Hold. The plot that shows reference data keeps its count of 7.
    editor->handleMenuResult (50000, editor.get());
    EXPECT_EQ (editor->postProcessors[0].sumCount, 0u);
    EXPECT_EQ (editor->postProcessors[1].sumCount, 0u);
    EXPECT_EQ (editor->postProcessors[2].sumCount, 7u);
    EXPECT_EQ (editor->postProcessors[3].sumCount, 0u);
}

TEST_F (ContextMenuTest, OtherResultsReachTheShell)
{
    // Ids the product menu does not handle go to the shell: 21 sets the scale to 1.25, while 0 and
    // 123456 leave it unchanged.
    editor->handleMenuResult (21, editor.get());
    EXPECT_EQ (editor->uiScale, 1.25f);
    editor->handleMenuResult (0, editor.get());
    editor->handleMenuResult (123456, editor.get());
    EXPECT_EQ (editor->uiScale, 1.25f);
}

//==============================================================================
TEST (PlotDataText, FormatsColumnsAndTrimsSilentBands)
{
    using Column = HvnZenthraAudioProcessorEditor::DataColumn;
    // There are four bands, with -200 as the silent level. Frequencies print with one decimal, so
    // 25.04 becomes 25.0.
    const std::vector<double> freqs { 20.0, 25.04, 31.5, 40.0 };
    const std::vector<double> a { -10.0, -20.5, -200.0, -200.0 };
    const std::vector<double> b { -200.0, -30.0, -40.1234567, -200.0 };
    const std::vector<double> silent (4, -200.0);
    const std::vector<double> shortColumn { -1.0 };

    struct Case { const char* what; std::vector<Column> columns; juce::String expected; };
    // Lines after the last band where some column rises above -200 are dropped, unless every band
    // is silent. The shortest column caps the number of lines, a null column gives none, and
    // values print with six decimals, so -40.1234567 becomes -40.123457.
    const Case cases[] = {
        { "no visible plot copies every frequency", {}, "Freq\n20.0\n25.0\n31.5\n40.0\n" },
        { "trailing silent bands are left out", { { "Plot 1", &a }, { "drums.wav", &b } },
          "Freq\tPlot 1\tdrums.wav\n"
          "20.0\t-10.000000\t-200.000000\n"
          "25.0\t-20.500000\t-30.000000\n"
          "31.5\t-200.000000\t-40.123457\n" },
        { "all at -200 copies every band", { { "Plot 2", &silent } },
          "Freq\tPlot 2\n20.0\t-200.000000\n25.0\t-200.000000\n31.5\t-200.000000\n40.0\t-200.000000\n" },
        { "a column shorter than the bands limits the lines", { { "Plot 1", &a }, { "Plot 3", &shortColumn } },
          "Freq\tPlot 1\tPlot 3\n20.0\t-10.000000\t-1.000000\n" },
        { "a missing column gives no lines", { { "Plot 1", nullptr } }, "Freq\tPlot 1\n" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (HvnZenthraAudioProcessorEditor::formatPlotData (freqs, c.columns), c.expected) << c.what;
}

TEST_F (ContextMenuTest, CopyDataNamesTheVisiblePlotsBySource)
{
    // Plots 0, 2 and 3 are visible. Their headers follow the source: the Input plot reads "Plot
    // 1", the File plot its file name, and the Plugin plot its instance name.
    setParameter (plotParamIndex (0, plotParamVisible), 1);
    setParameter (plotParamIndex (1, plotParamVisible), 0);
    setParameter (plotParamIndex (2, plotParamVisible), 1);
    setParameter (plotParamIndex (3, plotParamVisible), 1);
    setParameter (plotParamIndex (0, plotParamSource), sourceInput);
    setParameter (plotParamIndex (2, plotParamSource), sourceFile);
    setParameter (plotParamIndex (3, plotParamSource), sourcePlugin);
    // The preset string keys end in the plot index, 2 and 3 here.
    processor->controller.setPresetStrings ("plotSourceFile_2", "drums.wav");
    processor->controller.setPresetStrings ("plotSourceInstance_3", "Bus");

    editor->postProcessors[0].bandCentres = { 100.0, 200.0, 400.0 };
    // Across the visible curves only the third band is silent everywhere, so the text has two
    // lines of data.
    editor->curves[0] = { -12.0, -200.0, -200.0 };
    editor->curves[1] = { 0.0, 0.0, 0.0 }; // hidden: neither a column nor a reason for a line
    editor->curves[2] = { -200.0, -24.25, -200.0 };
    editor->curves[3] = { -200.0, -200.0, -200.0 };

    const juce::String expected ("Freq\tPlot 1\tdrums.wav\tBus\n"
                                 "100.0\t-12.000000\t-200.000000\t-200.000000\n"
                                 "200.0\t-200.000000\t-24.250000\t-200.000000\n");
    EXPECT_EQ (editor->makePlotDataText(), expected);

    RecordingClipboard clipboard;
    // TearDown sets the global clipboard back to null.
    hvn::setClipboard (&clipboard);
    // 20000 is Copy Data; it copies the same text that makePlotDataText returned.
    editor->handleMenuResult (20000, editor.get());
    EXPECT_EQ (clipboard.copies, 1);
    EXPECT_EQ (clipboard.text, expected);
}
