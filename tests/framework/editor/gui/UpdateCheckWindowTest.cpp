/*
 * Drives the update-check part of the editor through real clicks on its desktop window. The
 * fixture replaces the platform hooks so that opening a link is recorded instead of performed. It
 * fixes the clock on both the editor and the settings overlay, and restores the hooks after each
 * test. Tests open the settings overlay and switch to its updates tab. They then run the editor's
 * asyncUrl thread against a local file or a closed port, pumping messages until the thread ends,
 * and check the status text, the stored check result and the toolbar banner that a newer version
 * raises.
 */
#include "framework/editor/EditorTestSupport.h"
#include "framework/editor/PeerClicks.h"
#include "framework/editor/UpdateTestSupport.h"
#include "framework/editor/WidgetEvents.h"
#include "framework/overlays/PlatformServices.h"
#include "framework/overlays/SettingsOverlay.h"

#include <gtest/gtest.h>

using namespace editortest;
using namespace updatetest;

namespace
{
class UpdateCheckWindowTest : public ::testing::Test
{
protected:
    std::unique_ptr<proctest::TestProcessor> processor;
    std::unique_ptr<TestEditor> editor;
    hvntest::PeerClicks mouse;
    // Copied when the fixture is built, before SetUp changes the hooks, so TearDown can put back
    // exactly what was there.
    hvnplatform::Hooks savedHooks = hvnplatform::hooks();
    // Every URL passed to the openLink hook, in order, in its string form with parameters; tests
    // compare this list instead of opening a browser.
    juce::StringArray opened;
    // A fixed clock value given to both the editor and the settings overlay, so text worked out
    // from the time since the last check stays the same from run to run.
    juce::int64 now = 1765000000000;

    void SetUp() override
    {
        freshSettings();
        hvnplatform::hooks().openLink = [this] (const juce::URL& u) { opened.add (u.toString (true)); };
        hvnplatform::hooks().pageHost = "pages.example.org";
        processor = std::make_unique<proctest::TestProcessor>();
        editor = std::make_unique<TestEditor> (*processor);
        // The clock is replaced before the editor is shown, so its first ticks already see the
        // fixed time.
        editor->wallClock = [this] { return now; };
        editor->setSize (680, 328);
        editor->addToDesktop (0);
        editor->setVisible (true);
        editor->ticks (5); // past the start-up curtain
    }

    void TearDown() override
    {
        // The editor goes before the processor it was built on. Posted messages are delivered
        // while the test's hooks are still in place, and only then are the saved hooks restored.
        editor.reset();
        processor.reset();
        hvntest::deliverPosted();
        hvnplatform::hooks() = savedHooks;
        GlobalSettingsStore::releaseDocument();
    }

    // Returns null when the settings button did not show a SettingsOverlay; callers assert on
    // that. The overlay's clock is set before the updates tab is clicked, so the page's first text
    // already uses the fixed time.
    SettingsOverlay* openUpdatesPage()
    {
        mouse.click (editor->settingsButton);
        hvntest::deliverPosted();
        auto* settings = dynamic_cast<SettingsOverlay*> (editor->shownOverlay);
        if (settings != nullptr)
        {
            settings->clock = [this] { return now; };
            mouse.click (settings->tabButtons[SettingsOverlay::updates]);
            hvntest::deliverPosted();
        }
        return settings;
    }

    void fetch (const juce::URL& url)
    {
        // Tests call fetchEnded after each fetch, so this one asyncUrl thread is never started
        // again while it is still running.
        editor->asyncUrl.url = url;
        editor->asyncUrl.startThread();
    }

    bool fetchEnded()
    {
        // False if the thread is still running when pumpUntil gives up. Messages keep being
        // handled while it waits, and the fetch's reply needs them (see the dialog-closed test).
        return pumpUntil ([this] { return ! editor->asyncUrl.isThreadRunning(); });
    }
};

TEST_F (UpdateCheckWindowTest, TheOpenSettingsShowWhatTheQueryAnswered)
{
    auto* settings = openUpdatesPage();
    ASSERT_NE (settings, nullptr);
    ASSERT_TRUE (settings->checkNowButton.isShowing());

    // A refused connection.
    fetch (juce::URL ("http://127.0.0.1:" + juce::String (closedLocalPort()) + "/"));
    ASSERT_TRUE (fetchEnded());
    EXPECT_EQ (settings->updateStatusText.getText(), "Can't check update, http error status: 0\n");

    // A newer version.
    const auto reply = hvntest::testHome().getChildFile ("reply.txt");
    ASSERT_TRUE (reply.replaceWithText ("1.0.8"));
    // A file URL lets the test set the reply text without a server.
    fetch (juce::URL (reply));
    ASSERT_TRUE (fetchEnded());
    EXPECT_EQ (settings->updateStatusText.getText(), "A product update is available!\nPlease download version 1.0.8");
    EXPECT_TRUE (settings->downloadButton.isEnabled());

    // The running version.
    ASSERT_TRUE (reply.replaceWithText ("1.0.7"));
    fetch (juce::URL (reply));
    ASSERT_TRUE (fetchEnded());
    EXPECT_EQ (settings->updateStatusText.getText(), "Product is up to date.\nSearched for updates just a moment ago.");
}

TEST_F (UpdateCheckWindowTest, CheckForUpdatesWithoutAHostEndsAsErrorZero)
{
    // A build that names a host would really query it, so the test only runs when the query URL is
    // empty. Fetching the empty URL ends like the refused connection, with status 0.
    if (! HalvornEditor::makeVersionQueryUrl().isEmpty())
        GTEST_SKIP() << "this build names an update host";

    auto* settings = openUpdatesPage();
    ASSERT_NE (settings, nullptr);
    mouse.click (settings->checkNowButton);
    hvntest::deliverPosted();
    // One click makes exactly one request.
    EXPECT_EQ (editor->latestVersionRequests, 1);
    ASSERT_TRUE (fetchEnded());
    EXPECT_EQ (settings->updateStatusText.getText(), "Can't check update, http error status: 0\n");
}

TEST_F (UpdateCheckWindowTest, TheDailyCheckBoxSwitchesChecksAndNotificationsTogether)
{
    auto* settings = openUpdatesPage();
    ASSERT_NE (settings, nullptr);
    auto& globals = processor->globalParamList;
    // Global parameters 3 and 4 both follow the toggle, and parameter 3 starts at 0 after
    // freshSettings. Clicking three times checks on, off and on again, so a toggle that could only
    // set or only clear would fail.
    ASSERT_EQ (globals.getParameter (3).getIntValue(), 0);

    for (const int expected : { 1, 0, 1 })
    {
        SCOPED_TRACE (expected);
        mouse.click (settings->dailyCheckToggle);
        hvntest::deliverPosted();
        EXPECT_EQ (settings->dailyCheckToggle.getToggleState(), expected == 1);
        EXPECT_EQ (globals.getParameter (3).getIntValue(), expected);
        EXPECT_EQ (globals.getParameter (4).getIntValue(), expected);
    }
}

TEST_F (UpdateCheckWindowTest, AReplyAfterTheDialogClosedRefreshesNothing)
{
    // The SafePointer turns null when the overlay is deleted, which is how the test sees that
    // closing the dialog destroyed it.
    juce::Component::SafePointer<SettingsOverlay> settings (openUpdatesPage());
    ASSERT_NE (settings, nullptr);

    const auto reply = hvntest::testHome().getChildFile ("reply.txt");
    ASSERT_TRUE (reply.replaceWithText ("1.0.8"));
    // The fetch waits for the message thread, which closes the dialog first.
    fetch (juce::URL (reply));
    editor->dialogClosed (editor->dialog.get());
    EXPECT_EQ (settings.getComponent(), nullptr);

    ASSERT_TRUE (fetchEnded());
    // The reply is still stored under last_update_check, but no overlay is shown again for it.
    EXPECT_EQ (setting (processor->controller, "last_update_check", "version"), "1.0.8");
    EXPECT_EQ (editor->shownOverlay, nullptr);
}

TEST_F (UpdateCheckWindowTest, TheBannerLiesAcrossTheToolbarAndItsClickOpensTheProductPage)
{
    // Turns on global parameter 4, which the daily-check toggle switches together with parameter
    // 3, so a newer version raises the banner.
    processor->globalParamList.getParameter (4).setValue (true, 1.0);
    // Handing the reply straight to the editor skips the network. The 200 ticks leave the banner
    // time to appear before its bounds are read.
    editor->urlTextReceived (&editor->asyncUrl, "1.0.8");
    editor->ticks (200);
    ASSERT_NE (editor->infoBanner, nullptr);
    auto& banner = *editor->infoBanner;
    EXPECT_TRUE (banner.isShowing());
    EXPECT_EQ (banner.getBounds(), juce::Rectangle<int> (0, 0, editor->getWidth(), editor->toolbarHeight));

    // On top of the toolbar: a click where the preset box lies reaches the banner.
    const auto onPresetBox = editor->presetBox.getBounds().getCentre();
    // Hit-testing at the preset box's centre must find the banner, which shows that the banner
    // lies above the toolbar and is not only painted over it.
    EXPECT_EQ (editor->getComponentAt (onPresetBox), &banner);
    struct Actions : juce::ActionListener
    {
        void actionListenerCallback (const juce::String& a) override { sent.add (a); }
        juce::StringArray sent;
    } actions;
    banner.addActionListener (&actions);
    mouse.clickAt (*editor, onPresetBox);
    hvntest::deliverPosted();
    EXPECT_EQ (actions.sent, juce::StringArray ("updateNotificationBanner_download"));
    // Removed while actions still exists, so the banner keeps no listener pointing at a destroyed
    // object.
    banner.removeActionListener (&actions);
    // The page address is built from the pageHost set in SetUp and arrives through the openLink
    // hook.
    EXPECT_EQ (opened, juce::StringArray ("https://pages.example.org/hvn-quillo/"));
    // It stays until closed; its cross closes it.
    ASSERT_NE (editor->infoBanner, nullptr);
    // The banner survived its click; only its close button removes it, and after that the editor's
    // pointer is reset.
    mouse.click (editor->infoBanner->getCloseButton());
    hvntest::deliverPosted();
    EXPECT_EQ (editor->infoBanner, nullptr);
}
} // namespace
