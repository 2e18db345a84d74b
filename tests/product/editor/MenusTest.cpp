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

    void run() override
    {
        while (! threadShouldExit())
            wait (5);
    }
};

class MenusTest : public ProductEditorTest
{
protected:
    void SetUp() override
    {
        ProductEditorTest::SetUp();
        editor = makeEditor (*processor);
    }

    void TearDown() override
    {
        editor.reset();
        others.clear();
        ProductEditorTest::TearDown();
    }

    int value (int index) { return parameter (index).getIntValue(); }

    std::unique_ptr<HvnZenthraAudioProcessorEditor> editor;
    std::vector<std::unique_ptr<HvnZenthraAudioProcessor>> others;
};
} // namespace

//==============================================================================
TEST_F (MenusTest, WeightingMenuMarksTheSubMenuHoldingTheCurrentChoice)
{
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
        editor->legendPanel.weightingIndex = c.weighting;
        const auto all = flatten (editor->makeWeightingMenu());

        const juce::StringArray groups { "Slope", "Cinema Weighting", "SPL Weighting", "Loudness Weighting", "Groove Geometry" };
        juce::StringArray expectedTop { "No Weighting" };
        for (const auto& g : groups)
            expectedTop.add (c.marked != nullptr && g == c.marked ? "> " + g : g);
        EXPECT_EQ (texts (level (all, "")), expectedTop);

        int tickedCount = 0;
        for (const auto& e : all)
        {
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
    const auto all = flatten (editor->makeWeightingMenu());
    const auto slope = level (all, "Slope");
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

TEST_F (MenusTest, AnalyserMenuOffersTheWindowOnlyWithOption)
{
    setParameter (paramFftPrecision, 2);
    setParameter (paramFftWindowType, 3);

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
        EXPECT_EQ (windows[(size_t) v].id, 100 + v);
        EXPECT_EQ (windows[(size_t) v].ticked, v == 3);
    }
}

TEST_F (MenusTest, ColourMenuListsTheFifteenChoicesWithTheirColours)
{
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
    EXPECT_TRUE (flatten (editor->makeColourMenu (4)).empty());
}

TEST_F (MenusTest, SourceMenuFollowsSidechainInstancesAndRecentFiles)
{
    const auto ownName = processor->getInstanceName();
    others.push_back (std::make_unique<HvnZenthraAudioProcessor>());
    others.back()->setInstanceName ("Bass", false);
    others.push_back (std::make_unique<HvnZenthraAudioProcessor>());
    others.back()->instanceName = ownName; // a twin of this instance's name is never listed
    others.push_back (std::make_unique<HvnZenthraAudioProcessor>());
    others.back()->setInstanceName ("Drums", false);

    processor->controller.setPresetStrings ("plotSourceInstance_1", "Drums");
    processor->controller.setPresetStrings ("plotSourceFile_1", "mix.wav");
    editor->recentReferences[0].name = "kick.wav";
    editor->recentReferences[2].name = "mix.wav";
    editor->legendPanel.rows[1].sourceIndex = sourcePlugin;
    setParameter (plotParamIndex (1, plotParamOffsetActive), 1);

    auto all = flatten (editor->makeSourceMenu (1));
    EXPECT_EQ (texts (level (all, "")), (juce::StringArray { "Input", "Sidechain", "Plugin Instances", "File", "---",
                                                             "Show Calibration Slider" }));
    EXPECT_TRUE (findId (all, 1)->enabled);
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
        EXPECT_EQ (instances[i].id, 10 + (int) i);
        EXPECT_EQ (instances[i].ticked, instances[i].text == "Drums") << instances[i].text;
    }

    // Recent names with their slot's id; empty slots get no item; not ticked while on Plugin.
    const auto files = level (all, "File");
    EXPECT_EQ (texts (files), (juce::StringArray { "Load...", "kick.wav", "mix.wav", "---", "Save Plot..." }));
    EXPECT_EQ (files[0].id, 10000);
    EXPECT_TRUE (files[0].enabled);
    EXPECT_EQ (files[1].id, 10001);
    EXPECT_EQ (files[2].id, 10003);
    EXPECT_FALSE (files[2].ticked);
    EXPECT_EQ (files[4].id, 20000);

    // On File the stored name is ticked, the sidechain is offered once reported.
    editor->legendPanel.rows[1].sourceIndex = sourceFile;
    editor->sidechainActive = true;
    all = flatten (editor->makeSourceMenu (1));
    EXPECT_TRUE (findId (all, 2)->enabled);
    EXPECT_TRUE (findId (all, 10003)->ticked);
    EXPECT_FALSE (findId (all, 10001)->ticked);
    EXPECT_FALSE (findId (all, 10)->ticked);
    EXPECT_FALSE (findId (all, 11)->ticked);

    // The other plots read their own keys.
    editor->legendPanel.rows[0].sourceIndex = sourceFile;
    all = flatten (editor->makeSourceMenu (0));
    EXPECT_FALSE (findId (all, 10003)->ticked);
    EXPECT_FALSE (findId (all, 1)->ticked);
}

TEST_F (MenusTest, SourceMenuWithoutOtherInstancesAndWhileLoading)
{
    auto all = flatten (editor->makeSourceMenu (3));
    const auto* instances = findText (all, "Plugin Instances");
    ASSERT_NE (instances, nullptr);
    EXPECT_FALSE (instances->enabled) << "an empty sub-menu is shown disabled";
    EXPECT_TRUE (level (all, "Plugin Instances").empty());
    EXPECT_EQ (texts (level (all, "File")), (juce::StringArray { "Load...", "---", "Save Plot..." }));
    EXPECT_TRUE (findId (all, 1)->ticked);

    editor->analyzerThreads[3] = makeAnalyzerThread<BusyAnalyzer> ("busy");
    EXPECT_EQ (findId (flatten (editor->makeSourceMenu (3)), 10000)->text, "Load...") << "a thread that is not running";
    editor->analyzerThreads[3]->startThread();
    all = flatten (editor->makeSourceMenu (3));
    EXPECT_EQ (findId (all, 10000)->text, "Loading...");
    EXPECT_FALSE (findId (all, 10000)->enabled);
    EXPECT_EQ (findId (flatten (editor->makeSourceMenu (2)), 10000)->text, "Load...") << "other plots load freely";
    editor->analyzerThreads[3]->stopThread (1000);
    EXPECT_EQ (findId (flatten (editor->makeSourceMenu (3)), 10000)->text, "Load...");
}

//==============================================================================
TEST_F (MenusTest, ButtonsSetTheirParameters)
{
    auto& panel = editor->legendPanel;
    struct Case { juce::Button* button; bool state; int index; int expected; };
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
        c.button->setToggleState (c.state, juce::dontSendNotification);
        editor->buttonClicked (c.button);
        EXPECT_EQ (value (c.index), c.expected);
    }
}

TEST_F (MenusTest, LegendAndPauseClicksStoreTheStateTheyShow)
{
    editor->frameTick();
    ASSERT_TRUE (editor->legendButton.getToggleState());
    ASSERT_FALSE (editor->pauseButton.getToggleState());

    editor->buttonClicked (&editor->legendButton);
    editor->buttonClicked (&editor->pauseButton);
    EXPECT_EQ (processor->uiState.get().getIntAttribute ("hide_legend", -1), 1);
    EXPECT_TRUE (editor->paused);

    editor->frameTick();
    EXPECT_FALSE (editor->legendButton.getToggleState());
    EXPECT_TRUE (editor->pauseButton.getToggleState());

    editor->buttonClicked (&editor->legendButton);
    editor->buttonClicked (&editor->pauseButton);
    EXPECT_EQ (processor->uiState.get().getIntAttribute ("hide_legend", -1), 0);
    EXPECT_FALSE (editor->paused);
}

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
        c.box->setSelectedItemIndex (c.item, juce::dontSendNotification);
        editor->comboBoxChanged (c.box);
        EXPECT_EQ (value (c.index), c.item);
    }

    // The preset box selects its preset (id = preset index + 1).
    setParameter (paramFftRange, 7);
    editor->presetBox.setSelectedId (1, juce::dontSendNotification);
    editor->comboBoxChanged (&editor->presetBox);
    EXPECT_EQ (processor->controller.getCurrentPresetName(), editor->presetBox.getItemText (0));
}

TEST_F (MenusTest, WheelStepsClampToTheParameterRange)
{
    auto& panel = editor->legendPanel;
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
    HvnZenthraAudioProcessorEditor::handleAnalyzerMenuResult (0, editor.get());
    EXPECT_EQ (value (paramFftPrecision), 0);
    EXPECT_EQ (value (paramFftWindowType), 3);
    HvnZenthraAudioProcessorEditor::handleAnalyzerMenuResult (2, editor.get());
    EXPECT_EQ (value (paramFftPrecision), 1);
    HvnZenthraAudioProcessorEditor::handleAnalyzerMenuResult (101, editor.get());
    EXPECT_EQ (value (paramFftWindowType), 1);
    EXPECT_EQ (value (paramFftPrecision), 1);
    HvnZenthraAudioProcessorEditor::handleAnalyzerMenuResult (3, nullptr);

    auto& weighting = editor->legendPanel.weightingButton;
    setParameter (paramFftWeighting, 11);
    HvnZenthraAudioProcessorEditor::handleWeightingMenuResult (0, &weighting);
    EXPECT_EQ (value (paramFftWeighting), 11);
    HvnZenthraAudioProcessorEditor::handleWeightingMenuResult (6, &weighting);
    EXPECT_EQ (value (paramFftWeighting), 5) << "the editor is the button's fourth ancestor";
    HvnZenthraAudioProcessorEditor::handleWeightingMenuResult (26, &editor->legendPanel.analyserButton);
    EXPECT_EQ (value (paramFftWeighting), 5) << "only the editor's weighting button counts";
    SubMenuComboButton stranger;
    HvnZenthraAudioProcessorEditor::handleWeightingMenuResult (26, &stranger);
    HvnZenthraAudioProcessorEditor::handleWeightingMenuResult (26, nullptr);
    EXPECT_EQ (value (paramFftWeighting), 5);
}
