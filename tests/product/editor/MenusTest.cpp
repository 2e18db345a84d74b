/*
 * Drives the editor's menus, buttons, combo boxes and wheel steps through one fixture that builds
 * a fresh editor over the fixture's processor for each test. Menus come from the editor's
 * make…Menu calls and are flattened with menuwalk into entries whose path names the sub-menu above
 * them, so tests compare texts, ids and ticks level by level. Choices are fed back through the
 * editor's static menu-result handlers or its listener callbacks, as if a user had picked them.
 * allValues takes a snapshot of every parameter so expectOnlyMoved can prove a choice touched its
 * own parameter alone. Checks of what a control shows come after a frameTick.
 */
#include "EditorTestFixture.h"
#include "MenuWalk.h"

#include "display/ProductPalette.h"
#include "product/processor/ZenthraParameters.h"


using namespace editortest21;
using namespace hvn::zenthra;
using namespace menuwalk;

namespace
{
// A reference-file analysis that keeps running until it is told to stop.
struct BusyAnalyzer : AnalyzerThread
{
    using AnalyzerThread::AnalyzerThread;
    // Stopped here: the base would wait for a run() whose object has already gone.
    ~BusyAnalyzer() override { stopThread (1000); }

    // Loops on short waits until stopThread asks it to exit, so the thread stays running for as
    // long as a test needs a load that is still in progress.
    void run() override
    {
        while (! threadShouldExit())
            wait (5);
    }
};

// Fixture for every test here: SetUp builds `editor`, TearDown drops it before the base teardown,
// and the helpers read parameters through the base's `parameter`.
class MenusTest : public ProductEditorTest
{
protected:
    // The base SetUp runs first because makeEditor is given the processor that it provides.
    void SetUp() override
    {
        ProductEditorTest::SetUp();
        editor = makeEditor (*processor);
    }

    // The editor goes first, while the processor it was built over still exists; the extra
    // instances in `others` go next, then the base state.
    void TearDown() override
    {
        editor.reset();
        others.clear();
        ProductEditorTest::TearDown();
    }

    // A parameter's value as an integer, which is the form the choice parameters are compared in,
    // e.g. a precision of 2 or a weighting of 5.
    int value (int index) { return parameter (index).getIntValue(); }

    // Takes getValue of every parameter in index order, from 0 up to the controller's count; two
    // such snapshots are what expectOnlyMoved compares.
    std::vector<double> allValues()
    {
        std::vector<double> out;
        for (int i = 0; i < processor->controller.getNumParameters(); ++i)
            out.push_back (parameter (i).getValue());
        return out;
    }

    // Every parameter but `moved` still holds its value of `before`.
    void expectOnlyMoved (const std::vector<double>& before, int moved)
    {
        // The comparison is exact, so a side effect that nudges any other parameter even slightly
        // fails and is named through getName.
        const auto after = allValues();
        for (size_t i = 0; i < after.size(); ++i)
            if ((int) i != moved)
            {
                EXPECT_EQ (after[i], before[i]) << parameter ((int) i).getName();
            }
    }

    // The editor under test; rebuilt by SetUp for each test and reset in TearDown.
    std::unique_ptr<HvnZenthraAudioProcessorEditor> editor;
    // Extra processor instances that a test creates, e.g. the other instances the source menu
    // lists; cleared after the editor.
    std::vector<std::unique_ptr<HvnZenthraAudioProcessor>> others;
};
} // namespace

//==============================================================================
TEST_F (MenusTest, WeightingMenuMarksTheSubMenuHoldingTheCurrentChoice)
{
    // `marked` is the top-level group expected to carry the "> " prefix (nullptr for none). The
    // sub-menu's item text carries the prefix, so the ticked entry's path carries it too, e.g.
    // weighting 5 gives path "> Slope", text "3.5 dB/Oct", id 6.
    struct Case { int weighting; const char* marked; const char* tickedPath; const char* tickedText; };
    const Case cases[] = {
        { 0, nullptr, "", "No Weighting" },
        { 5, "Slope", "> Slope", "3.5 dB/Oct" },
        { 18, "Cinema Weighting", "> Cinema Weighting", "N-Curve" },
        { 19, "SPL Weighting", "> SPL Weighting", "A" },
        { 25, "Loudness Weighting", "> Loudness Weighting", "K-weighting" },
        { 27, "Groove Geometry", "> Groove Geometry", "Velocity" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.weighting);
        // Only the legend panel's index is set here, and the menu is expected to mark and tick
        // from it.
        editor->legendPanel.weightingIndex = c.weighting;
        const auto all = flatten (editor->makeWeightingMenu());

        const juce::StringArray groups { "Slope", "Cinema Weighting", "SPL Weighting", "Loudness Weighting", "Groove Geometry" };
        juce::StringArray expectedTop { "No Weighting" };
        for (const auto& g : groups)
            expectedTop.add (c.marked != nullptr && g == c.marked ? "> " + g : g);
        EXPECT_EQ (texts (level (all, "")), expectedTop);

        // Exactly one leaf may be ticked, and its id is the weighting index + 1: index 0 has id 1,
        // which leaves id 0, the result of a dismissed menu, changing nothing (see
        // MenuCallbacksMapTheirResults).
        int tickedCount = 0;
        for (const auto& e : all)
        {
            // Sub-menu openers are skipped: only leaves have a choice to enable or tick.
            if (e.subMenu)
                continue;
            EXPECT_TRUE (e.enabled) << e.text;
            EXPECT_FALSE (e.separator);
            if (e.ticked)
            {
                ++tickedCount;
                EXPECT_EQ (e.path, juce::String (c.tickedPath));
                EXPECT_EQ (e.text, juce::String (c.tickedText));
                EXPECT_EQ (e.id, c.weighting + 1);
            }
        }
        EXPECT_EQ (tickedCount, 1);
    }

    // The texts lose their fixed part; ids are the weighting index + 1.
    editor->legendPanel.weightingIndex = 0;
    // At weighting 0 no group name has the "> " prefix, so the plain names below are the sub-menu
    // paths.
    const auto all = flatten (editor->makeWeightingMenu());
    const auto slope = level (all, "Slope");
    // Ids run in blocks: No Weighting 1, Slope 2–17 (16 items), Cinema 18–19, SPL 20–23, Loudness
    // 24–26, Groove 27–28, which fits the cases above, e.g. weighting 18 is id 19, "N-Curve", and
    // weighting 25 is id 26, "K-weighting".
    ASSERT_EQ (slope.size(), 16u);
    EXPECT_EQ (slope.front().text, "1.5 dB/Oct");
    EXPECT_EQ (slope.front().id, 2);
    EXPECT_EQ (slope[1].text, "2 dB/Oct");
    EXPECT_EQ (slope.back().text, "9 dB/Oct");
    EXPECT_EQ (slope.back().id, 17);
    EXPECT_EQ (texts (level (all, "Cinema Weighting")), (juce::StringArray { "X-Curve", "N-Curve" }));
    EXPECT_EQ (texts (level (all, "SPL Weighting")), (juce::StringArray { "A", "B", "C", "D" }));
    EXPECT_EQ (level (all, "SPL Weighting").back().id, 23);
    EXPECT_EQ (texts (level (all, "Loudness Weighting")), (juce::StringArray { "ITU-R 468", "ISO 226", "K-weighting" }));
    EXPECT_EQ (texts (level (all, "Groove Geometry")), (juce::StringArray { "Placement", "Velocity" }));
    EXPECT_EQ (level (all, "Groove Geometry").back().id, 28);
}

// Precision 2 and window type 3 are set so that the ticks must land on "High" and "BH7".
TEST_F (MenusTest, AnalyserMenuOffersTheWindowOnlyWithOption)
{
    setParameter (paramFftPrecision, 2);
    setParameter (paramFftWindowType, 3);

    // Without the option the menu is the three precision choices, ids 1 to 3, and a closing
    // separator; the window sub-menu appears only with `true`.
    const auto plain = flatten (editor->makeAnalyzerMenu (false));
    EXPECT_EQ (texts (plain), (juce::StringArray { "Low", "Medium", "High", "---" }));
    EXPECT_EQ (plain[0].id, 1);
    EXPECT_EQ (plain[2].id, 3);
    EXPECT_FALSE (plain[1].ticked);
    EXPECT_TRUE (plain[2].ticked);

    const auto expert = flatten (editor->makeAnalyzerMenu (true));
    EXPECT_EQ (texts (level (expert, "")), (juce::StringArray { "Low", "Medium", "High", "---", "FFT Window Type" }));
    const auto windows = level (expert, "FFT Window Type");
    EXPECT_EQ (texts (windows), (juce::StringArray { "None", "Hann", "BH4", "BH7" }));
    ASSERT_EQ (windows.size(), 4u);
    for (int v = 0; v < 4; ++v)
    {
        // Window types take ids 100 + type, so BH7 (type 3) is 103 and is the one ticked.
        EXPECT_EQ (windows[(size_t) v].id, 100 + v);
        EXPECT_EQ (windows[(size_t) v].ticked, v == 3);
    }
}

// Every item of the analyser menu as it opens with Alt held: chosen, its own parameter reads the
// item's text and no other parameter moves; reopened, the menu ticks it in its section.
TEST_F (MenusTest, EveryAnalyserMenuItemSetsWhatItNamesAndNothingElse)
{
    // Collects the leaves of the menu with the window sub-menu, dropping openers and separators;
    // it is rebuilt after each choice because ticks follow the current values.
    const auto items = [this]
    {
        std::vector<Entry> out;
        for (const auto& e : flatten (editor->makeAnalyzerMenu (true)))
            if (! e.subMenu && ! e.separator)
                out.push_back (e);
        return out;
    };
    const auto all = items();
    // Three precision choices and four window types make 7.
    ASSERT_EQ (all.size(), 7u);
    // From both ends, so that every item moves its own value from one of them at least.
    struct Start { int precision, window; };
    for (const auto start : { Start { 0, 0 }, Start { 2, 3 } })
    {
        for (const auto& item : all)
        {
            SCOPED_TRACE (item.path + " / " + item.text + " from " + juce::String (start.precision) + ", "
                          + juce::String (start.window));
            setParameter (paramFftPrecision, start.precision);
            setParameter (paramFftWindowType, start.window);
            // An item at the top level (empty path) is a precision choice; one inside the sub-menu
            // is a window type.
            const int named = item.path.isEmpty() ? paramFftPrecision : paramFftWindowType;
            const auto before = allValues();

            // The item's id is passed straight to the handler, as the menu would return it on a
            // pick.
            HvnZenthraAudioProcessorEditor::handleAnalyzerMenuResult (item.id, editor.get());

            auto& p = parameter (named);
            // e.g. id 101 sets window type 1, whose text is "Hann", the item's own text.
            EXPECT_EQ (p.valueToText (p.getValue()), item.text);
            expectOnlyMoved (before, named);
            // Reopened, exactly the chosen item is ticked within its own section; the other
            // section is left alone.
            for (const auto& e : items())
                if (e.path == item.path)
                {
                    EXPECT_EQ (e.ticked, e.id == item.id) << e.text;
                }
        }
    }
}

TEST_F (MenusTest, ColourMenuListsTheFifteenChoicesWithTheirColours)
{
    // Colour index 13 is the 14th choice, id 14, so that one alone must be ticked.
    editor->legendPanel.rows[2].colourIndex = 13;
    const auto all = flatten (editor->makeColourMenu (2));
    ASSERT_EQ (all.size(), 15u);
    EXPECT_EQ (all.front().text, "Red");
    EXPECT_EQ (all.back().text, "Cold Spectr.");
    for (int v = 0; v < 15; ++v)
    {
        const auto& e = all[(size_t) v];
        EXPECT_EQ (e.id, v + 1);
        EXPECT_EQ (e.ticked, v == 13) << v;
        EXPECT_TRUE (e.enabled);
        // The transparent spectrum codes would hide their text: those items take the menu's colour.
        EXPECT_EQ (e.colour, v < 12 ? plotColourForIndex (v) : juce::Colour()) << v;
    }
    // Plot 4 is past the rows the other tests loop over (n < 4); its menu is expected to come back
    // empty.
    EXPECT_TRUE (flatten (editor->makeColourMenu (4)).empty());
}

// Every colour of every plot's menu: chosen, that plot's colour reads the item's text and nothing
// else moves; the plot then draws in it, the row's button names it and the reopened menu ticks it.
TEST_F (MenusTest, EveryColourItemSetsItsOwnPlotsColour)
{
    // One tick first, so the rows show the current colours before any change.
    editor->frameTick();
    for (int n = 0; n < PlotLegendPanel::rowCount; ++n)
    {
        auto& row = editor->legendPanel.rows[n];
        const int index = plotParamIndex (n, plotParamColour);
        auto& p = parameter (index);
        const auto items = flatten (editor->makeColourMenu (n));
        ASSERT_EQ (items.size(), 15u);
        for (const auto& item : items)
        {
            SCOPED_TRACE ("plot " + juce::String (n) + " " + item.text);
            // Start from the colour after this one, so that every choice moves the value.
            setParameter (index, (item.id % 15));
            editor->frameTick();
            const auto before = allValues();

            // The colour handler takes the row pointer, not the editor, and finds the plot from
            // it.
            PlotConfigPanelRow::handlePlotColourMenuResult (item.id, &row);
            EXPECT_EQ (p.valueToText (p.getValue()), item.text);
            expectOnlyMoved (before, index);

            // The button text and the display colour are read after a tick, which carries the new
            // value into them.
            editor->frameTick();
            EXPECT_EQ (row.colourButton.getButtonText(), item.text);
            // Colour index is the item id - 1, e.g. "Red" (id 1) draws in plotColourForIndex (0).
            EXPECT_EQ (editor->display.plotColours[n], plotColourForIndex (item.id - 1));
            for (const auto& e : flatten (editor->makeColourMenu (n)))
                EXPECT_EQ (e.ticked, e.id == item.id) << e.text;
        }
    }
}

TEST_F (MenusTest, SourceMenuFollowsSidechainInstancesAndRecentFiles)
{
    // Of three other instances, the one with this instance's name is expected to be left out, so
    // two are listed.
    const auto ownName = processor->getInstanceName();
    others.push_back (std::make_unique<HvnZenthraAudioProcessor>());
    others.back()->setInstanceName ("Bass", false);
    others.push_back (std::make_unique<HvnZenthraAudioProcessor>());
    others.back()->instanceName = ownName; // a twin of this instance's name is never listed
    others.push_back (std::make_unique<HvnZenthraAudioProcessor>());
    others.back()->setInstanceName ("Drums", false);

    // Plot 1's stored source strings use keys with the suffix _1; the instance "Drums" and the
    // file "mix.wav" should be the ticked ones.
    processor->controller.setPresetStrings ("plotSourceInstance_1", "Drums");
    processor->controller.setPresetStrings ("plotSourceFile_1", "mix.wav");
    editor->recentReferences[0].name = "kick.wav";
    editor->recentReferences[2].name = "mix.wav";
    // The legend row says plot 1 is on Plugin, and its offset-active parameter is set to 1, which
    // should tick id 9.
    editor->legendPanel.rows[1].sourceIndex = sourcePlugin;
    setParameter (plotParamIndex (1, plotParamOffsetActive), 1);

    auto all = flatten (editor->makeSourceMenu (1));
    EXPECT_EQ (texts (level (all, "")), (juce::StringArray { "Input", "Sidechain", "Plugin Instances", "File", "---",
                                                             "Show Calibration Slider" }));
    EXPECT_TRUE (findId (all, 1)->enabled);
    // sidechainActive has not been set yet, so id 2 is offered but disabled.
    EXPECT_FALSE (findId (all, 2)->enabled) << "no sidechain reported yet";
    EXPECT_TRUE (findId (all, 9)->ticked);

    // The registry lists the instances by address, so the two names come in either order.
    const auto instances = level (all, "Plugin Instances");
    ASSERT_EQ (instances.size(), 2u);
    auto names = texts (instances);
    names.sort (false);
    EXPECT_EQ (names, (juce::StringArray { "Bass", "Drums" }));
    for (size_t i = 0; i < instances.size(); ++i)
    {
        // Instance items take ids from 10 in listing order; the one matching the stored instance
        // name is ticked.
        EXPECT_EQ (instances[i].id, 10 + (int) i);
        EXPECT_EQ (instances[i].ticked, instances[i].text == "Drums") << instances[i].text;
    }

    // Recent names with their slot's id; empty slots get no item; not ticked while on Plugin.
    const auto files = level (all, "File");
    // Recent slot k becomes id 10001 + k: slot 0 is 10001, slot 2 is 10003, and the empty slot 1
    // gets no item. "Load..." is 10000 and "Save Plot..." 20000.
    EXPECT_EQ (texts (files), (juce::StringArray { "Load...", "kick.wav", "mix.wav", "---", "Save Plot..." }));
    EXPECT_EQ (files[0].id, 10000);
    EXPECT_TRUE (files[0].enabled);
    EXPECT_EQ (files[1].id, 10001);
    EXPECT_EQ (files[2].id, 10003);
    EXPECT_FALSE (files[2].ticked);
    EXPECT_EQ (files[4].id, 20000);

    // On File the stored name is ticked, the sidechain is offered once reported.
    editor->legendPanel.rows[1].sourceIndex = sourceFile;
    // With the source on File and a sidechain reported, the sidechain item is enabled and the slot
    // whose name matches the stored "mix.wav" (id 10003) is ticked, not the instances.
    editor->sidechainActive = true;
    all = flatten (editor->makeSourceMenu (1));
    EXPECT_TRUE (findId (all, 2)->enabled);
    EXPECT_TRUE (findId (all, 10003)->ticked);
    EXPECT_FALSE (findId (all, 10001)->ticked);
    EXPECT_FALSE (findId (all, 10)->ticked);
    EXPECT_FALSE (findId (all, 11)->ticked);

    // The other plots read their own keys.
    editor->legendPanel.rows[0].sourceIndex = sourceFile;
    // Plot 0 has nothing stored under its own key, so no file is ticked, and with its source on
    // File the Input item (id 1) is not ticked either.
    all = flatten (editor->makeSourceMenu (0));
    EXPECT_FALSE (findId (all, 10003)->ticked);
    EXPECT_FALSE (findId (all, 1)->ticked);
}

TEST_F (MenusTest, SourceMenuWithoutOtherInstancesAndWhileLoading)
{
    // With no other instance, the sub-menu opener is present but disabled and holds no items.
    auto all = flatten (editor->makeSourceMenu (3));
    const auto* instances = findText (all, "Plugin Instances");
    ASSERT_NE (instances, nullptr);
    EXPECT_FALSE (instances->enabled) << "an empty sub-menu is shown disabled";
    EXPECT_TRUE (level (all, "Plugin Instances").empty());
    // With no recent names the File sub-menu has only its two actions and the separator between
    // them.
    EXPECT_EQ (texts (level (all, "File")), (juce::StringArray { "Load...", "---", "Save Plot..." }));
    // Plot 3 starts on its default source, which ticks Input (id 1).
    EXPECT_TRUE (findId (all, 1)->ticked);

    // A thread that is made but never started does not count as a load in progress.
    editor->analyzerThreads[3] = makeAnalyzerThread<BusyAnalyzer> ("busy");
    EXPECT_EQ (findId (flatten (editor->makeSourceMenu (3)), 10000)->text, "Load...") << "a thread that is not running";
    // While plot 3's thread runs, its load item reads "Loading..." and is disabled; other plots'
    // menus still offer "Load...".
    editor->analyzerThreads[3]->startThread();
    all = flatten (editor->makeSourceMenu (3));
    EXPECT_EQ (findId (all, 10000)->text, "Loading...");
    EXPECT_FALSE (findId (all, 10000)->enabled);
    EXPECT_EQ (findId (flatten (editor->makeSourceMenu (2)), 10000)->text, "Load...") << "other plots load freely";
    // Stopped, the thread no longer blocks the load item.
    editor->analyzerThreads[3]->stopThread (1000);
    EXPECT_EQ (findId (flatten (editor->makeSourceMenu (3)), 10000)->text, "Load...");
}

//==============================================================================
TEST_F (MenusTest, ButtonsSetTheirParameters)
{
    // Each case sets a button's state silently and then calls buttonClicked, so the handler sees
    // the state set here.
    auto& panel = editor->legendPanel;
    struct Case { juce::Button* button; bool state; int index; int expected; };
    // The bandwidth toggles are a pair: auditory on or system off sets 1, system on or auditory
    // off sets 0.
    const Case cases[] = {
        { &panel.rows[0].visibleToggle, false, plotParamIndex (0, plotParamVisible), 0 },
        { &panel.rows[3].visibleToggle, true, plotParamIndex (3, plotParamVisible), 1 },
        { &panel.maskingToggle, true, paramFftMasking, 1 },
        { &panel.maskingToggle, false, paramFftMasking, 0 },
        { &panel.invertMaskingToggle, true, paramFftInvertMasking, 1 },
        { &panel.auditoryBandwidthToggle, true, paramFftBandwidth, 1 },
        { &panel.systemBandwidthToggle, true, paramFftBandwidth, 0 },
        { &panel.auditoryBandwidthToggle, false, paramFftBandwidth, 0 },
        { &panel.systemBandwidthToggle, false, paramFftBandwidth, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.button->getButtonText() + " " + juce::String ((int) c.state));
        // dontSendNotification keeps the button from calling the editor itself; the explicit
        // buttonClicked is the only call.
        c.button->setToggleState (c.state, juce::dontSendNotification);
        editor->buttonClicked (c.button);
        EXPECT_EQ (value (c.index), c.expected);
    }
}

// The other way round: a value set elsewhere shows in the toggles that stand for it, and only there.
TEST_F (MenusTest, TogglesShowTheirParameters)
{
    // Every toggle is checked on every case, so a toggle that changes when it should not fails as
    // well.
    auto& panel = editor->legendPanel;
    std::vector<juce::Button*> toggles { &panel.maskingToggle, &panel.invertMaskingToggle, &panel.systemBandwidthToggle,
                                         &panel.auditoryBandwidthToggle };
    for (auto& row : panel.rows)
        toggles.push_back (&row.visibleToggle);

    struct Case { int index; int value; juce::Button* on; juce::Button* off; };
    std::vector<Case> cases {
        { paramFftMasking, 1, &panel.maskingToggle, nullptr },
        { paramFftMasking, 0, nullptr, &panel.maskingToggle },
        { paramFftInvertMasking, 1, &panel.invertMaskingToggle, nullptr },
        { paramFftInvertMasking, 0, nullptr, &panel.invertMaskingToggle },
        { paramFftBandwidth, 1, &panel.auditoryBandwidthToggle, &panel.systemBandwidthToggle },
        { paramFftBandwidth, 0, &panel.systemBandwidthToggle, &panel.auditoryBandwidthToggle },
    };
    for (int n = 0; n < PlotLegendPanel::rowCount; ++n)
    {
        // Each plot's visibility is set to 0 and then 1, so its row toggle turns off and back on.
        cases.push_back ({ plotParamIndex (n, plotParamVisible), 0, nullptr, &panel.rows[n].visibleToggle });
        cases.push_back ({ plotParamIndex (n, plotParamVisible), 1, &panel.rows[n].visibleToggle, nullptr });
    }

    // A first tick brings all toggles in line with the starting values before cases compare
    // against them.
    editor->frameTick();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (parameter (c.index).getName() + " " + juce::String (c.value));
        std::vector<bool> expected;
        for (auto* t : toggles)
            expected.push_back (t == c.on ? true : t == c.off ? false : t->getToggleState());
        setParameter (c.index, c.value);
        editor->frameTick();
        for (size_t i = 0; i < toggles.size(); ++i)
            EXPECT_EQ (toggles[i]->getToggleState(), expected[i]) << toggles[i]->getButtonText() << " " << (int) i;
    }
}

// A click flips the state that each button shows: legend hidden is stored in the UI state, pause
// goes to the editor's flag.
TEST_F (MenusTest, LegendAndPauseClicksStoreTheStateTheyShow)
{
    editor->frameTick();
    // After the first tick the legend is shown and the display is not paused.
    ASSERT_TRUE (editor->legendButton.getToggleState());
    ASSERT_FALSE (editor->pauseButton.getToggleState());

    editor->buttonClicked (&editor->legendButton);
    editor->buttonClicked (&editor->pauseButton);
    // The default of -1 makes a missing attribute fail instead of reading as 0.
    EXPECT_EQ (processor->uiState.get().getIntAttribute ("hide_legend", -1), 1);
    EXPECT_TRUE (editor->paused);

    // The tick shows the stored state on the buttons again.
    editor->frameTick();
    EXPECT_FALSE (editor->legendButton.getToggleState());
    EXPECT_TRUE (editor->pauseButton.getToggleState());

    editor->buttonClicked (&editor->legendButton);
    editor->buttonClicked (&editor->pauseButton);
    EXPECT_EQ (processor->uiState.get().getIntAttribute ("hide_legend", -1), 0);
    EXPECT_FALSE (editor->paused);
}

// The box's selected item index is the parameter's integer value, e.g. range box item 7 sets
// paramFftRange to 7.
TEST_F (MenusTest, ComboBoxesSetTheirParameters)
{
    auto& panel = editor->legendPanel;
    struct Case { juce::ComboBox* box; int item; int index; };
    const Case cases[] = {
        { &panel.rows[0].styleBox, 3, plotParamIndex (0, plotParamStyle) },
        { &panel.rows[1].decodeBox, 4, plotParamIndex (1, plotParamDecode) },
        { &panel.rows[2].detectionBox, 1, plotParamIndex (2, plotParamDetection) },
        { &panel.rows[3].timingBox, 4, plotParamIndex (3, plotParamTiming) },
        { &panel.rows[3].smoothingBox, 5, plotParamIndex (3, plotParamSmoothing) },
        { &panel.rangeBox, 7, paramFftRange },
        { &panel.maxBox, 4, paramFftMax },
        { &panel.rangeBox, 0, paramFftRange },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        // dontSendNotification keeps the box from calling the editor itself; comboBoxChanged is
        // called once by hand.
        c.box->setSelectedItemIndex (c.item, juce::dontSendNotification);
        editor->comboBoxChanged (c.box);
        EXPECT_EQ (value (c.index), c.item);
    }

    // The preset box selects its preset (id = preset index + 1).
    setParameter (paramFftRange, 7);
    // Preset ids are preset index + 1, so id 1 loads preset 0, whose name is the box's first item
    // text.
    editor->presetBox.setSelectedId (1, juce::dontSendNotification);
    editor->comboBoxChanged (&editor->presetBox);
    EXPECT_EQ (processor->controller.getCurrentPresetName(), editor->presetBox.getItemText (0));
}

// Every choice of every legend box, both ways: a value set elsewhere (host, preset) shows as its
// item; the item chosen sets its own parameter to what it reads and moves nothing else.
TEST_F (MenusTest, EveryLegendBoxShowsAndSetsEachChoiceOfItsOwnParameter)
{
    // Range and maximum first, then five boxes per row, each paired with the parameter it should
    // drive.
    auto& panel = editor->legendPanel;
    struct Box { juce::String name; juce::ComboBox* box; int index; };
    std::vector<Box> boxes { { "range", &panel.rangeBox, paramFftRange }, { "maximum", &panel.maxBox, paramFftMax } };
    for (int n = 0; n < PlotLegendPanel::rowCount; ++n)
    {
        auto& row = panel.rows[n];
        const juce::String plot (" " + juce::String (n));
        boxes.push_back ({ "style" + plot, &row.styleBox, plotParamIndex (n, plotParamStyle) });
        boxes.push_back ({ "decode" + plot, &row.decodeBox, plotParamIndex (n, plotParamDecode) });
        boxes.push_back ({ "detection" + plot, &row.detectionBox, plotParamIndex (n, plotParamDetection) });
        boxes.push_back ({ "timing" + plot, &row.timingBox, plotParamIndex (n, plotParamTiming) });
        boxes.push_back ({ "smoothing" + plot, &row.smoothingBox, plotParamIndex (n, plotParamSmoothing) });
    }
    editor->frameTick();
    for (const auto& b : boxes)
    {
        auto& p = parameter (b.index);
        const int count = b.box->getNumItems();
        // At least two items are needed so that `other` differs from `v`.
        ASSERT_GT (count, 1) << b.name;
        for (int v = 0; v < count; ++v)
        {
            SCOPED_TRACE (b.name + " item " + juce::String (v));
            // The next item, wrapping round, so every step changes the value: e.g. with 8 items, v
            // = 7 starts from 0.
            const int other = (v + 1) % count;
            setParameter (b.index, other);
            editor->frameTick();
            // A value set elsewhere must show as the selected item and read as the parameter's own
            // text for it.
            EXPECT_EQ (b.box->getSelectedItemIndex(), other);
            EXPECT_EQ (b.box->getText(), p.valueToText (other));

            const auto before = allValues();
            b.box->setSelectedItemIndex (v, juce::dontSendNotification);
            editor->comboBoxChanged (b.box);
            // The chosen item's text must match the parameter's text for its new value, and
            // nothing else may move.
            EXPECT_EQ (p.valueToText (p.getValue()), b.box->getItemText (v));
            expectOnlyMoved (before, b.index);
            // A tick after the choice must keep the box on `v`, not bring back an older value.
            editor->frameTick();
            EXPECT_EQ (b.box->getSelectedItemIndex(), v);
        }
    }
}

TEST_F (MenusTest, WheelStepsClampToTheParameterRange)
{
    auto& panel = editor->legendPanel;
    // Steps clamp at the ends: weighting stops at 27, precision at 2, colour at 14 (15 colours)
    // and all at 0.
    struct Case { SubMenuComboButton* button; int start; int delta; int index; int expected; };
    const Case cases[] = {
        { &panel.weightingButton, 27, 1, paramFftWeighting, 27 },
        { &panel.weightingButton, 5, 1, paramFftWeighting, 6 },
        { &panel.weightingButton, 0, -1, paramFftWeighting, 0 },
        { &panel.analyserButton, 0, -1, paramFftPrecision, 0 },
        { &panel.analyserButton, 1, 1, paramFftPrecision, 2 },
        { &panel.analyserButton, 2, 1, paramFftPrecision, 2 },
        { &panel.rows[1].colourButton, 14, 1, plotParamIndex (1, plotParamColour), 14 },
        { &panel.rows[1].colourButton, 0, -1, plotParamIndex (1, plotParamColour), 0 },
        { &panel.rows[2].colourButton, 6, -1, plotParamIndex (2, plotParamColour), 5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.index) + " from " + juce::String (c.start) + " by " + juce::String (c.delta));
        // The weighting and colour steps start from what the legend shows, precision from its parameter.
        panel.weightingIndex = c.start;
        for (auto& row : panel.rows)
            row.colourIndex = c.start;
        setParameter (paramFftPrecision, c.start);
        // The editor tells the buttons apart by pointer, and each one maps to its own parameter.
        editor->subMenuComboButtonStepped (c.button, c.delta);
        EXPECT_EQ (value (c.index), c.expected);
    }

    // A button of no one's changes nothing.
    SubMenuComboButton stranger;
    setParameter (paramFftWeighting, 3);
    editor->subMenuComboButtonStepped (&stranger, 1);
    EXPECT_EQ (value (paramFftWeighting), 3);
}

TEST_F (MenusTest, MenuCallbacksMapTheirResults)
{
    setParameter (paramFftPrecision, 0);
    setParameter (paramFftWindowType, 3);
    // Result 0, a dismissed menu, leaves both parameters as they were.
    HvnZenthraAudioProcessorEditor::handleAnalyzerMenuResult (0, editor.get());
    EXPECT_EQ (value (paramFftPrecision), 0);
    EXPECT_EQ (value (paramFftWindowType), 3);
    // Ids below 100 set the precision to id - 1, so 2 gives 1.
    HvnZenthraAudioProcessorEditor::handleAnalyzerMenuResult (2, editor.get());
    EXPECT_EQ (value (paramFftPrecision), 1);
    // Ids from 100 set the window type to id - 100, so 101 gives 1 and the precision stays.
    HvnZenthraAudioProcessorEditor::handleAnalyzerMenuResult (101, editor.get());
    EXPECT_EQ (value (paramFftWindowType), 1);
    EXPECT_EQ (value (paramFftPrecision), 1);
    // A null editor is passed to show that the handler accepts it; nothing is expected to change.
    HvnZenthraAudioProcessorEditor::handleAnalyzerMenuResult (3, nullptr);

    auto& weighting = editor->legendPanel.weightingButton;
    setParameter (paramFftWeighting, 11);
    // 0 again means no choice, so 11 stays.
    HvnZenthraAudioProcessorEditor::handleWeightingMenuResult (0, &weighting);
    EXPECT_EQ (value (paramFftWeighting), 11);
    // Weighting is the id - 1, so 6 gives 5.
    HvnZenthraAudioProcessorEditor::handleWeightingMenuResult (6, &weighting);
    EXPECT_EQ (value (paramFftWeighting), 5) << "the editor is the button's fourth ancestor";
    HvnZenthraAudioProcessorEditor::handleWeightingMenuResult (26, &editor->legendPanel.analyserButton);
    EXPECT_EQ (value (paramFftWeighting), 5) << "only the editor's weighting button counts";
    SubMenuComboButton stranger;
    // A button with no parent and a null button are both handled without a change.
    HvnZenthraAudioProcessorEditor::handleWeightingMenuResult (26, &stranger);
    HvnZenthraAudioProcessorEditor::handleWeightingMenuResult (26, nullptr);
    EXPECT_EQ (value (paramFftWeighting), 5);
}
