/*
 * Tests the settings overlay: its layout at three scales, the tab column and page switching, the
 * states set by setInitialStates, the actions sent by clicks, the AAX flag switches, and the
 * update-status texts. Each test builds the overlay on the test processor's ParamController, so
 * settings written with setSetting are what the overlay reads. Outgoing actions are caught with
 * MessageRecorder, and alerts and opened links are read back from the RecordingPlatform. Time, the
 * newer-version result and the host cache path are injected through the overlay's clock,
 * newerVersionCheck and hostCacheFileOverride hooks. Settings and the static hooks outlive a
 * single overlay, so the order of steps inside each test matters.
 */
#include "MessagePump.h"
#include "OverlayTestSupport.h"
#include "SettingsTestSupport.h"

#include "framework/core/ConfigFiles.h"
#include "framework/core/ProcessorTestSupport.h"
#include "framework/overlays/SettingsOverlay.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using R = juce::Rectangle<int>;

class SettingsOverlayTest : public ::testing::Test
{
protected:
    // lastSettingsPage is static and carries from one overlay to the next, so it is reset to the
    // first page (sliders). Without this, each test would start on whatever page an earlier test
    // left open.
    void SetUp() override { SettingsOverlay::lastSettingsPage = 0; }

    // Its alerts and links lists are what the AAX and link tests check after a click.
    RecordingPlatform platform;
    proctest::TestProcessor processor;
    // Bound to the processor's controller; this works because members are initialised in
    // declaration order and processor comes first.
    ParamController& controller = processor.controller;
};

juce::String stored (ParamController& c, const juce::String& section, const juce::String& key)
{
    juce::String value = "<none>";
    c.getSetting (section, key, {}, value);
    return value;
}
} // namespace

// Expected sizes scale with the factor: 460×360 becomes 575×450 at 1.25 and 690×540 at 1.5. The
// holder width at 1.5 is 487, which equals 690 − 180 − 23, rather than 325 × 1.5 rounded up.
TEST_F (SettingsOverlayTest, SizesAndTabColumnAtTheThreeScales)
{
    const struct { float s; R size, holder; } cases[] = {
        { 1.0f, R (0, 0, 460, 360), R (120, 15, 325, 340) },
        { 1.25f, R (0, 0, 575, 450), R (150, 19, 406, 425) },
        { 1.5f, R (0, 0, 690, 540), R (180, 23, 487, 510) },
    };

    for (const auto& c : cases)
    {
        // Labels any failure inside this iteration with the scale being tested.
        SCOPED_TRACE (c.s);
        SettingsOverlay overlay ("SETTINGS", juce::AudioProcessor::wrapperType_VST3, &controller, nullptr);
        overlay.setScale (c.s);
        EXPECT_EQ (overlay.getLocalBounds(), c.size);
        EXPECT_EQ (overlay.pageHolder.getBounds(), c.holder);
        // Every page fills the holder from its own origin, so page bounds are the holder's size at
        // (0, 0).
        for (auto& page : overlay.pages)
            EXPECT_EQ (page.getBounds(), R (0, 0, c.holder.getWidth(), c.holder.getHeight()));
    }

    // A fresh overlay at the default scale of 1, used for the tab column checks.
    SettingsOverlay overlay ("SETTINGS", juce::AudioProcessor::wrapperType_VST3, &controller, nullptr);
    // "Local Data" sits directly under "Processing"; the AAX tab has no size at all.
    const int order[] = { SettingsOverlay::sliders, SettingsOverlay::graphics, SettingsOverlay::processing,
                          SettingsOverlay::localData, SettingsOverlay::updates, SettingsOverlay::help,
                          SettingsOverlay::about };
    // Each row starts 23 pixels below the last, a 22-pixel tab plus a 1-pixel gap, beginning at y
    // 15 like the page holder.
    const int ys[] = { 15, 38, 61, 84, 107, 130, 153 };
    for (size_t i = 0; i < std::size (order); ++i)
    {
        // Streaming i names the failing row, since all rows share the same width and height.
        EXPECT_EQ (overlay.tabButtons[order[i]].getBounds(), R (15, ys[i], 100, 22)) << i;
        EXPECT_EQ (overlay.tabButtons[order[i]].getButtonText(), SettingsOverlay::settingsTabTitles[order[i]]);
    }
    // Under a VST3 host the AAX tab gets no bounds, which is why it is left out of the order
    // above.
    EXPECT_TRUE (overlay.tabButtons[SettingsOverlay::aaxConfig].getBounds().isEmpty());
    // The marker is centred on the updates tab: 107 + (22 − 10) / 2 = 113, and x 66 lies inside
    // the tab's 15 to 115 span.
    EXPECT_EQ (overlay.updateMarker.getBounds(), R (66, 113, 10, 10));

    // Every AAX page control stays unplaced when the host is not AAX.
    for (auto* c : std::initializer_list<juce::Component*> { &overlay.aaxConfigLabel, &overlay.aaxInfoText,
                                                             &overlay.oldStepModeInfoText, &overlay.oldStepModeToggle,
                                                             &overlay.legacyPluginIdInfoText, &overlay.legacyPluginIdToggle })
        EXPECT_TRUE (c->getBounds().isEmpty());
}

TEST_F (SettingsOverlayTest, AaxHostLaysOutOnlyTheLabelAndFirstText)
{
    // With the AAX wrapper type, the label takes the top 22 pixels and the info text starts 12
    // pixels below it, at y 34.
    SettingsOverlay overlay ("SETTINGS", juce::AudioProcessor::wrapperType_AAX, &controller, nullptr);
    // The 325 width matches the page holder width at scale 1.
    EXPECT_EQ (overlay.aaxConfigLabel.getBounds(), R (0, 0, 325, 22));
    EXPECT_EQ (overlay.aaxInfoText.getBounds(), R (0, 34, 325, 35));
    // Even under AAX the two flag toggles get no bounds.
    EXPECT_TRUE (overlay.oldStepModeToggle.getBounds().isEmpty());
    EXPECT_TRUE (overlay.legacyPluginIdToggle.getBounds().isEmpty());
    // Still no tab: the page cannot be reached.
    EXPECT_TRUE (overlay.tabButtons[SettingsOverlay::aaxConfig].getBounds().isEmpty());
}

TEST_F (SettingsOverlayTest, PageControlsAtScaleOne)
{
    SettingsOverlay overlay ("SETTINGS", juce::AudioProcessor::wrapperType_VST3, &controller, nullptr);
    // Bounds are relative to each control's page at scale 1. The delete and reveal buttons sit
    // side by side with a 2-pixel gap (269 + 26 = 295, then 297). The linear button starts where
    // the 110-wide velocity button ends.
    const struct { juce::Component* c; R bounds; } cases[] = {
        { &overlay.velocityButton, R (0, 34, 110, 22) },
        { &overlay.linearButton, R (110, 34, 64, 22) },
        { &overlay.dragSensitivitySlider, R (0, 102, 60, 18) },
        { &overlay.mouseToggle, R (0, 204, 192, 56) },
        { &overlay.scale150Button, R (0, 90, 325, 22) },
        { &overlay.frameRateSlider, R (0, 168, 60, 22) },
        { &overlay.highestQualityToggle, R (0, 89, 325, 22) },
        { &overlay.deleteButton, R (269, 0, 26, 22) },
        { &overlay.revealButton, R (297, 0, 26, 22) },
        { &overlay.exportButton, R (0, 191, 225, 22) },
        { &overlay.importButton, R (0, 284, 325, 22) },
        { &overlay.dailyCheckToggle, R (0, 161, 325, 22) },
        { &overlay.supportButton, R (0, 116, 325, 22) },
        { &overlay.productTitleLabel, R (32, 1, 241, 22) },
        { &overlay.aboutText, R (0, 34, 325, 311) },
    };
    // The control's name and the expected rectangle go into the failure message, so a mismatch is
    // easy to locate.
    for (const auto& c : cases)
        EXPECT_EQ (c.c->getBounds(), c.bounds) << c.c->getName() << " " << c.bounds.toString();

    // The status and local-data texts never scroll; the About text does.
    for (auto* box : { &overlay.updateStatusText, &overlay.localDataInfoText, &overlay.exportInfoText, &overlay.importInfoText })
        EXPECT_FALSE (box->areScrollbarsShown());
    // The About text is both scrollable and read-only.
    EXPECT_TRUE (overlay.aboutText.areScrollbarsShown());
    EXPECT_TRUE (overlay.aboutText.isReadOnly());

    // Double-click (or Alt-click) returns the sliders to their defaults.
    EXPECT_TRUE (overlay.dragSensitivitySlider.isDoubleClickReturnEnabled());
    // Double-click returns the sensitivity slider to 100.
    EXPECT_EQ (overlay.dragSensitivitySlider.getDoubleClickReturnValue(), 100.0);
    // The frame-rate slider returns to 25 on double-click, even though it is held at 100 and
    // disabled, as checked at the end of OpenerStates.
    EXPECT_EQ (overlay.frameRateSlider.getDoubleClickReturnValue(), 25.0);
    // The value is shown as an integer with a percent sign.
    EXPECT_EQ (overlay.dragSensitivitySlider.getTextFromValue (120.0), "120%");

    // The status font is 14 at scale 1 and scales with the overlay: 14 × 1.5 = 21.
    EXPECT_FLOAT_EQ (overlay.updateStatusText.getFont().getHeight(), 14.0f);
    overlay.setScale (1.5f);
    EXPECT_FLOAT_EQ (overlay.updateStatusText.getFont().getHeight(), 21.0f);
}

TEST_F (SettingsOverlayTest, LastPageCarriesToTheNextOverlay)
{
    {
        // The wrapper type is passed as a plain 0 here and in the later tests.
        SettingsOverlay first ("SETTINGS", 0, &controller, nullptr);
        // Because SetUp reset lastSettingsPage to 0, the first overlay opens on the sliders page.
        EXPECT_EQ (first.pageHolder.getChildComponent (0), &first.pages[SettingsOverlay::sliders]);

        // Counts tab clicks, to show that showSettingsPage changes toggle states without sending
        // clicks.
        struct Clicks : juce::Button::Listener
        {
            void buttonClicked (juce::Button*) override { ++count; }
            int count = 0;
        } clicks;
        for (auto& tab : first.tabButtons)
            tab.addListener (&clicks);

        // Switching pages in code swaps the holder's single child and toggles only the matching
        // tab.
        first.showSettingsPage (SettingsOverlay::help);
        EXPECT_EQ (first.pageHolder.getNumChildComponents(), 1);
        EXPECT_EQ (first.pageHolder.getChildComponent (0), &first.pages[SettingsOverlay::help]);
        for (int i = 0; i < SettingsOverlay::numPages; ++i)
            EXPECT_EQ (first.tabButtons[i].getToggleState(), i == SettingsOverlay::help) << i;
        // Pumping delivers anything posted; the zero count proves no tab listener fired.
        MessageRecorder::pump();
        EXPECT_EQ (clicks.count, 0);

        // clicks is declared after first and so is destroyed before it; the listeners are removed
        // so the tabs keep no pointer to a dead object.
        for (auto& tab : first.tabButtons)
            tab.removeListener (&clicks);
    }

    // Built after first is gone, it still opens on help because the static lastSettingsPage kept
    // that page.
    SettingsOverlay second ("SETTINGS", 0, &controller, nullptr);
    EXPECT_EQ (second.pageHolder.getChildComponent (0), &second.pages[SettingsOverlay::help]);
    EXPECT_TRUE (second.tabButtons[SettingsOverlay::help].getToggleState());

    // A tab click switches the page.
    second.tabButtons[SettingsOverlay::updates].triggerClick();
    // JUCE's triggerClick posts the click asynchronously, so the pump is needed before the page
    // and lastSettingsPage change.
    MessageRecorder::pump();
    EXPECT_EQ (SettingsOverlay::lastSettingsPage, (int) SettingsOverlay::updates);
    EXPECT_EQ (second.pageHolder.getChildComponent (0), &second.pages[SettingsOverlay::updates]);
}

TEST_F (SettingsOverlayTest, OpenerStates)
{
    // The missing-key case must come first, because setSetting values stay in the controller for
    // the later iterations. Expected results: "1" and "2" invert, while "0", "abc" and no key do
    // not.
    const struct { const char* incrementMode; bool inverted; } modes[] = {
        { nullptr, false }, { "1", true }, { "0", false }, { "abc", false }, { "2", true },
    };
    for (const auto& m : modes)
    {
        // Labels each iteration with the mode string, or "(missing)" when no setting was written.
        SCOPED_TRACE (m.incrementMode != nullptr ? m.incrementMode : "(missing)");
        if (m.incrementMode != nullptr)
            controller.setSetting ("sliderIncrement", "mode", m.incrementMode);
        SettingsOverlay overlay ("SETTINGS", 0, &controller, nullptr);
        // Arguments, as the later checks show: the slider mode (0 for velocity, 1 for linear), the
        // drag sensitivity, and the scale in fourth place.
        overlay.setInitialStates (0, 100.0, false, 1.0f, false);
        // The mouse and invert toggles always show opposite states.
        EXPECT_EQ (overlay.invertButtonsToggle.getToggleState(), m.inverted);
        EXPECT_EQ (overlay.mouseToggle.getToggleState(), ! m.inverted);
    }

    // Each scale switches on exactly one of the three scale buttons.
    const struct { float scale; bool on100, on125, on150; } scales[] = {
        { 1.0f, true, false, false }, { 1.25f, false, true, false }, { 1.5f, false, false, true },
    };
    for (const auto& c : scales)
    {
        SettingsOverlay overlay ("SETTINGS", 0, &controller, nullptr);
        overlay.setInitialStates (0, 100.0, false, c.scale, false);
        EXPECT_EQ (overlay.scale100Button.getToggleState(), c.on100) << c.scale;
        EXPECT_EQ (overlay.scale125Button.getToggleState(), c.on125) << c.scale;
        EXPECT_EQ (overlay.scale150Button.getToggleState(), c.on150) << c.scale;
    }

    // Only the exact string "1" turns a flag on; "true" and " 1" with a leading space read as off.
    const struct { const char* value; bool on; } aax[] = { { "1", true }, { "true", false }, { "0", false }, { " 1", false } };
    for (const auto& c : aax)
    {
        controller.setSetting ("on_load", "AAX_useLegacyPluginID", c.value);
        controller.setSetting ("on_load", "AAX_stepped_force_old_behavior", c.value);
        // The overlay is built after both flags are written, so it sees this iteration's values.
        SettingsOverlay overlay ("SETTINGS", 0, &controller, nullptr);
        overlay.setInitialStates (0, 100.0, false, 1.0f, false);
        EXPECT_EQ (overlay.legacyPluginIdToggle.getToggleState(), c.on) << c.value;
        EXPECT_EQ (overlay.oldStepModeToggle.getToggleState(), c.on) << c.value;
    }

    SettingsOverlay overlay ("SETTINGS", 0, &controller, nullptr);
    // The recorder is attached before setInitialStates so it can catch anything the call sends.
    MessageRecorder recorder (overlay);
    overlay.setInitialStates (1, 37.0, true, 1.0f, true);
    EXPECT_TRUE (overlay.linearButton.getToggleState());
    EXPECT_FALSE (overlay.velocityButton.getToggleState());
    EXPECT_EQ (overlay.dragSensitivitySlider.getValue(), 37.0);
    EXPECT_TRUE (overlay.dailyCheckToggle.getToggleState());
    EXPECT_TRUE (overlay.highestQualityToggle.getToggleState());
    // Calling setInitialStates again with mode 0 moves the radio pair back to velocity.
    overlay.setInitialStates (0, 100.0, false, 1.0f, false);
    EXPECT_FALSE (overlay.linearButton.getToggleState());
    EXPECT_TRUE (overlay.velocityButton.getToggleState());
    // The opener's states send nothing.
    EXPECT_TRUE (recorder.take().isEmpty());

    // A mode that names neither choice switches neither on.
    {
        SettingsOverlay unknownMode ("SETTINGS", 0, &controller, nullptr);
        // Mode 2 matches neither the velocity nor the linear button, so both stay off.
        unknownMode.setInitialStates (2, 100.0, false, 1.0f, false);
        EXPECT_FALSE (unknownMode.linearButton.getToggleState());
        EXPECT_FALSE (unknownMode.velocityButton.getToggleState());
    }

    // The frame rate is fixed and out of reach.
    EXPECT_EQ (overlay.frameRateSlider.getValue(), 100.0);
    EXPECT_FALSE (overlay.frameRateSlider.isEnabled());
    EXPECT_EQ (overlay.frameRateSlider.getTextFromValue (100.0), "100 FPS");
}

TEST (SettingsProcessingText, LatencyAndRate)
{
    // Latency in milliseconds is samples / rate × 1000, shown to three decimals: 64 / 48000 gives
    // 1.333, and 10 / 44100.5 gives 0.227. A negative latency or a zero rate shows 0.000 instead
    // of a negative value or a division by zero. Whole rates print without decimals, while 44100.5
    // keeps its fraction.
    const struct { int latency; double rate; const char* text; } cases[] = {
        { 64, 48000.0, "Plugin Latency: 64 samples (1.333 ms)\n\nI/O Sample-Rate: 48000 Hz" },
        { 0, 44100.0, "Plugin Latency: 0 samples (0.000 ms)\n\nI/O Sample-Rate: 44100 Hz" },
        { 10, 44100.5, "Plugin Latency: 10 samples (0.227 ms)\n\nI/O Sample-Rate: 44100.5 Hz" },
        { -5, 48000.0, "Plugin Latency: -5 samples (0.000 ms)\n\nI/O Sample-Rate: 48000 Hz" },
        { 64, 0.0, "Plugin Latency: 64 samples (0.000 ms)\n\nI/O Sample-Rate: 0 Hz" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SettingsOverlay::makeProcessingText (c.latency, c.rate), juce::String (c.text));
}

TEST_F (SettingsOverlayTest, ClicksSendTheirActions)
{
    SettingsOverlay overlay ("SETTINGS", 0, &controller, nullptr);
    overlay.setInitialStates (0, 100.0, false, 1.0f, false);
    // The recorder starts after setInitialStates, so only the clicks below are captured.
    MessageRecorder recorder (overlay);

    // Cases run in order against one overlay, so each click starts from the state the previous one
    // left.
    const struct { juce::Button* button; const char* action; } cases[] = {
        { &overlay.linearButton, "changeSettings_sliderMode" },
        { &overlay.linearButton, "changeSettings_sliderMode" },   // again while on
        { &overlay.velocityButton, "changeSettings_sliderMode" },
        { &overlay.mouseToggle, "changeSettings_sliderIncrementMode" },
        { &overlay.invertButtonsToggle, "changeSettings_sliderIncrementMode" },
        { &overlay.scale100Button, "changeSettings_scale" },
        { &overlay.scale125Button, "changeSettings_scale" },
        { &overlay.scale150Button, "changeSettings_scale" },
        { &overlay.highestQualityToggle, "changeSettings_useHighestQualityRendering" },
        { &overlay.dailyCheckToggle, "changeSettings_checkForUpdate" },
        { &overlay.checkNowButton, "infoOverlay_checkForUpdate" },
    };
    for (const auto& c : cases)
    {
        c.button->triggerClick();
        // A radio button that switches another one off reports that one too, with the same action.
        const auto messages = recorder.take();
        EXPECT_FALSE (messages.isEmpty()) << c.button->getButtonText();
        for (const auto& m : messages)
            EXPECT_EQ (m, "action:" + juce::String (c.action)) << c.button->getButtonText();
    }
    // The last case, check now, leaves the status text reading "Searching...".
    EXPECT_EQ (overlay.updateStatusText.getText(), "Searching...");

    // A synchronous value change sends exactly one sensitivity action.
    overlay.dragSensitivitySlider.setValue (150.0, juce::sendNotificationSync);
    EXPECT_EQ (recorder.take(), juce::StringArray ("action:changeSettings_mouseSensitivity"));

    // Links and the logo send nothing.
    for (auto* b : std::initializer_list<juce::Button*> { &overlay.manualButton, &overlay.videoTutorialButton,
                                                          &overlay.bugReportButton, &overlay.supportButton,
                                                          &overlay.websiteButton, &overlay.facebookButton,
                                                          &overlay.twitterButton, &overlay.downloadButton,
                                                          &overlay.logoButton })
        b->triggerClick();
    // None of the link buttons or the logo sends an action.
    EXPECT_TRUE (recorder.take().isEmpty());
    // The link hosts are empty in this build: nothing is opened, not even the video tutorial.
    EXPECT_TRUE (platform.links.isEmpty());
}

TEST_F (SettingsOverlayTest, MouseAndInvertStayOpposite)
{
    SettingsOverlay overlay ("SETTINGS", 0, &controller, nullptr);
    overlay.setInitialStates (0, 100.0, false, 1.0f, false);

    // The sequence clicks the same toggle twice in a row as well as alternating between them.
    // After every pumped click the two toggles must differ.
    for (auto* b : std::initializer_list<juce::Button*> { &overlay.mouseToggle, &overlay.mouseToggle,
                                                          &overlay.invertButtonsToggle, &overlay.mouseToggle,
                                                          &overlay.invertButtonsToggle })
    {
        b->triggerClick();
        MessageRecorder::pump();
        EXPECT_NE (overlay.mouseToggle.getToggleState(), overlay.invertButtonsToggle.getToggleState());
    }
}

TEST_F (SettingsOverlayTest, AaxSwitchesWriteTheStoreAndDeleteTheHostCache)
{
    // The cache file lives under the test home, so deleting it touches no real host data.
    const auto cache = hvntest::testHome().getChildFile ("host-cache/InstalledAAXPlugIns");
    // The static override outlives this overlay, so it is cleared again at the end of the test.
    SettingsOverlay::hostCacheFileOverride = [cache] { return cache; };

    SettingsOverlay overlay ("SETTINGS", 0, &controller, nullptr);
    // Drops any alerts left over from building the overlay.
    platform.alerts.clear();

    // Each toggle is clicked twice, writing "1" and then "0". Only the legacy plugin ID switch
    // deletes the host cache.
    const struct { juce::ToggleButton* toggle; const char* key; const char* value; const char* message; bool cacheDeleted; } cases[] = {
        { &overlay.oldStepModeToggle, "AAX_stepped_force_old_behavior", "1",
          "Old step mode is now active. Please reload the affected session.", false },
        { &overlay.oldStepModeToggle, "AAX_stepped_force_old_behavior", "0",
          "Old step mode is now inactive. Please reload the affected session.", false },
        { &overlay.legacyPluginIdToggle, "AAX_useLegacyPluginID", "1",
          "Legacy Plugin ID support is now active. Please restart Pro Tools and reload the affected session.", true },
        { &overlay.legacyPluginIdToggle, "AAX_useLegacyPluginID", "0",
          "Legacy Plugin ID support is now inactive. Please restart Pro Tools and reload the affected session.", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message);
        // The cache is recreated before each case, so existsAsFile shows whether this click alone
        // deleted it.
        ASSERT_TRUE (cache.create().wasOk());
        platform.alerts.clear();
        c.toggle->triggerClick();
        MessageRecorder::pump();
        EXPECT_EQ (stored (controller, "on_load", c.key), c.value);
        EXPECT_EQ (cache.existsAsFile(), ! c.cacheDeleted);
        // ASSERT stops the iteration before alerts[0] is read from an empty list.
        ASSERT_EQ (platform.alerts.size(), 1u);
        EXPECT_EQ (platform.alerts[0].title, "Flag updated");
        EXPECT_EQ (platform.alerts[0].message, c.message);
        EXPECT_EQ (platform.alerts[0].icon, hvnplatform::AlertIcon::none);
    }

    // A folder in the cache's place is left alone; the message comes all the same.
    cache.deleteFile();
    ASSERT_TRUE (cache.createDirectory());
    platform.alerts.clear();
    overlay.legacyPluginIdToggle.triggerClick();
    MessageRecorder::pump();
    // The directory survives, yet exactly one alert is still shown.
    EXPECT_TRUE (cache.isDirectory());
    EXPECT_EQ (platform.alerts.size(), 1u);

    SettingsOverlay::hostCacheFileOverride = nullptr;
}

TEST (SettingsLinks, ProductPageOnTheMakersSite)
{
    // onHost builds an https URL from the host and the product path; an empty host gives an empty
    // URL.
    EXPECT_EQ (hvnlinks::onHost ("www.example.org", hvnlinks::productPagePath).toString (true),
               "https://www.example.org/hvn-quillo/");
    EXPECT_TRUE (hvnlinks::onHost ({}, hvnlinks::productPagePath).isEmpty());
}

TEST_F (SettingsOverlayTest, AboutTextTellsItsListeners)
{
    struct Counter : juce::TextEditor::Listener
    {
        int changes = 0;
        void textEditorTextChanged (juce::TextEditor&) override { ++changes; }
    } counter;
    // TextEditor listeners in JUCE are notified through a posted message, so the count is read
    // only after deliverPostedMessages.
    SettingsOverlay overlay ("SETTINGS", 0, &controller, nullptr);
    overlay.aboutText.addListener (&counter);
    overlay.setAboutText ("Version: 1.0.7");
    hvntest::deliverPostedMessages();
    // Setting the About text produces exactly one change notice.
    EXPECT_EQ (counter.changes, 1);
    EXPECT_EQ (overlay.aboutText.getText(), "Version: 1.0.7");
    overlay.aboutText.removeListener (&counter);
}

TEST (SettingsLinks, SupportMail)
{
    // The subject is percent-encoded in the mailto URL, and an empty address gives an empty URL.
    EXPECT_EQ (hvnlinks::supportMail ("help@example.org").toString (true),
               "mailto:help@example.org?subject=Technical%20support%20for%20HVN%20Quillo");
    EXPECT_TRUE (hvnlinks::supportMail ("").isEmpty());
}

TEST_F (SettingsOverlayTest, UpdateStatus)
{
    const juce::int64 now = 1700000000000;
    // With now fixed, the stamp 1699999910000 is 90000 ms old and reads "1 minute(s)". A stamp
    // 1600 ms old reads "2 second(s)", and one 400 ms old reads "just a moment". A stamp 5 s in
    // the future also reads "just a moment". The string "soon" reads as stamp 0, and 1700000000000
    // / 86400000 is about 19675.9, shown as 19675 days. An empty version leaves the text empty and
    // both buttons as they were.
    const struct { const char* version; const char* time; bool newer; const char* error; const char* text; bool checkEnabled, downloadEnabled; } cases[] = {
        { "", "", false, "", "", false, false },   // never checked: buttons keep their state
        { "1.0.8", "", false, "", "Haven't searched for updates yet", true, false },
        { "1.0.7", "1699999910000", false, "", "Product is up to date.\nSearched for updates 1 minute(s) ago.", true, false },
        { "1.0.7", "1699999998400", false, "", "Product is up to date.\nSearched for updates 2 second(s) ago.", true, false },
        { "1.0.7", "1699999999600", false, "", "Product is up to date.\nSearched for updates just a moment ago.", true, false },
        { "1.0.7", "1700000005000", false, "", "Product is up to date.\nSearched for updates just a moment ago.", true, false },
        { "1.0.7", "1696112000000", false, "", "Product is up to date.\nSearched for updates 45 day(s) ago.", true, false },
        { "1.0.7", "1699992800000", false, "", "Product is up to date.\nSearched for updates 2 hour(s) ago.", true, false },
        { "1.0.7", "soon", false, "", "Product is up to date.\nSearched for updates 19675 day(s) ago.", true, false },
        { "1.0.9", "1699999910000", true, "", "A product update is available!\nPlease download version 1.0.9", true, true },
        { "1.0.9", "1699999910000", true, "http error status: 404", "Can't check update, http error status: 404\n", true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        controller.setSetting ("last_update_check", "version", c.version);
        controller.setSetting ("last_update_check", "time", c.time);
        SettingsOverlay overlay ("SETTINGS", 0, &controller, nullptr);
        overlay.clock = [now] { return now; };
        // c is captured by reference; the overlay and its lambda end within the same iteration.
        overlay.newerVersionCheck = [&c] { return c.newer; };
        // Both buttons start disabled, so the test can tell whether refreshUpdateStatus enables
        // them.
        overlay.checkNowButton.setEnabled (false);
        overlay.downloadButton.setEnabled (false);
        overlay.refreshUpdateStatus (c.error);
        EXPECT_EQ (overlay.updateStatusText.getText(), juce::String (c.text));
        EXPECT_EQ (overlay.checkNowButton.isEnabled(), c.checkEnabled);
        EXPECT_EQ (overlay.downloadButton.isEnabled(), c.downloadEnabled);
    }
}

// Stamps that no check wrote (hand edits, a damaged file): before 1970 or beyond the 64-bit
// range they read as no stamp at all; later than now they read as a moment ago.
TEST_F (SettingsOverlayTest, UpdateStatusOfExtremeStamps)
{
    const juce::int64 now = 1700000000000;
    // A year of 365.25 days in milliseconds; 146 million of these before now still fits in int64.
    const juce::int64 yearMs = 31557600000; // 365.25 days
    const juce::String never ("Haven't searched for updates yet");
    const juce::String moment ("Product is up to date.\nSearched for updates just a moment ago.");
    const juce::String since1970 ("Product is up to date.\nSearched for updates 19675 day(s) ago.");
    // An empty stamp reads as never, while an unparsable "soon" reads as 1970. A stamp read as
    // none wins even when a newer version is reported: the download button stays off.
    const struct { juce::String time; bool newer; juce::String text; } cases[] = {
        { juce::String (std::numeric_limits<juce::int64>::min()), false, never },
        { "-99999999999999999999", false, never },
        { juce::String (now - 146000000 * yearMs), false, never }, // 146 million years old
        { "-1", false, never },
        { " -5000 ", false, never },
        { juce::String (std::numeric_limits<juce::int64>::min()), true, never },
        { juce::String (std::numeric_limits<juce::int64>::max()), false, moment },
        { "99999999999999999999", false, moment },
        { juce::String (now + 86400000), false, moment },
        { "0", false, since1970 },
        { "soon", false, since1970 },
        { "", false, never },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.time);
        controller.setSetting ("last_update_check", "version", "1.0.7");
        controller.setSetting ("last_update_check", "time", c.time);
        SettingsOverlay overlay ("SETTINGS", 0, &controller, nullptr);
        overlay.clock = [now] { return now; };
        overlay.newerVersionCheck = [&c] { return c.newer; };
        overlay.refreshUpdateStatus ({});
        EXPECT_EQ (overlay.updateStatusText.getText(), c.text);
        EXPECT_TRUE (overlay.checkNowButton.isEnabled());
        EXPECT_FALSE (overlay.downloadButton.isEnabled());
    }
}

TEST (SettingsElapsedPhrase, Units)
{
    // Whole units appear to be cut down, not rounded: 45 days and 1 hour exactly give those
    // counts, and 90000 ms gives 1 minute. Any negative span, including the int64 minimum, reads
    // as "just a moment".
    const struct { juce::int64 ms; const char* phrase; } cases[] = {
        { 90000, "Searched for updates 1 minute(s) ago." },
        { 1600, "Searched for updates 2 second(s) ago." },
        { 400, "Searched for updates just a moment ago." },
        { -5000, "Searched for updates just a moment ago." },
        { 500, "Searched for updates 1 second(s) ago." },
        { 45LL * 86400000, "Searched for updates 45 day(s) ago." },
        { 3600000, "Searched for updates 1 hour(s) ago." },
        { 5000LL * 86400000, "Searched for updates 5000 day(s) ago." },
        // Past the int range of days, exact in single precision: 2^33 days.
        { (1LL << 33) * 86400000, "Searched for updates 8589934592 day(s) ago." },
        { std::numeric_limits<juce::int64>::min(), "Searched for updates just a moment ago." },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SettingsOverlay::elapsedPhrase (c.ms), juce::String (c.phrase)) << c.ms;

    // At the int64 maximum the span is about 1.067 × 10^11 days; only the leading digits and the
    // suffix are checked, not the exact count.
    const auto longest = SettingsOverlay::elapsedPhrase (std::numeric_limits<juce::int64>::max());
    EXPECT_TRUE (longest.startsWith ("Searched for updates 1067") && longest.endsWith (" day(s) ago.")) << longest;
}

TEST_F (SettingsOverlayTest, UpdateMarkerFollowsTheNewerVersionFlag)
{
    // The marker starts hidden, before any update answer has arrived.
    SettingsOverlay overlay ("SETTINGS", 0, &controller, nullptr);
    EXPECT_FALSE (overlay.updateMarker.isVisible());
    bool newer = true;
    overlay.newerVersionCheck = [&newer] { return newer; };
    // Both URL callbacks consult newerVersionCheck; the marker shows after a reply while the check
    // returns true.
    overlay.urlTextReceived (nullptr, "1.0.9");
    EXPECT_TRUE (overlay.updateMarker.isVisible());
    newer = false;
    // An error reply with the check now false hides the marker again.
    overlay.urlError (nullptr, "404");
    EXPECT_FALSE (overlay.updateMarker.isVisible());
}
