/*
 * Tests the update check in three layers. First is AsyncUrl, which fetches a URL on its own thread
 * and tells its listeners about text, errors or decoded images. Second is the editor, which stores
 * a reply's version and time in the global settings and later shows a banner at most once a day.
 * Third is the hvnplatform link hook that opened links go through. Fetches run against local
 * files, a one-reply server or a server that never answers, and pumpUntil pumps the message loop
 * until a listener line has arrived and the thread has stopped. The fixture gives each test fresh
 * settings, a new processor and editor, and a clock the test controls.
 */
#include "EditorTestSupport.h"
#include "UpdateTestSupport.h"
#include "WidgetEvents.h"

#include "framework/editor/AsyncUrl.h"
#include "framework/overlays/PlatformServices.h"
#include "framework/overlays/SettingsOverlay.h"
#include "framework/overlays/ShareText.h"

#include <gtest/gtest.h>

using namespace editortest;
using namespace updatetest;

namespace
{
//==============================================================================
TEST (AsyncUrl, AFileUrlDeliversItsTextToEveryListenerOnTheUrlThread)
{
    // A file URL gives a reply without any network, and the listeners must see its text unchanged.
    const auto file = hvntest::testHome().getChildFile ("reply.txt");
    ASSERT_TRUE (file.replaceWithText ("1.0.8"));

    juce::StringArray log;
    Recorder first ("first", log), second ("second", log);
    AsyncUrl fetcher;
    fetcher.addListener (&first);
    fetcher.addListener (&second);
    // first is added a second time, and the two-line log below shows that a repeated add makes no
    // second entry.
    fetcher.addListener (&first);
    fetcher.url = juce::URL (file);
    fetcher.startThread();

    // Both conditions must hold: the log can fill before the thread has returned, and the checks
    // below read state left by the whole run.
    ASSERT_TRUE (pumpUntil ([&] { return log.size() >= 2 && ! fetcher.isThreadRunning(); }));
    // Last added first, each once, on the thread "url" holding the message-manager lock.
    EXPECT_EQ (log, juce::StringArray ({ "second text 1.0.8", "first text 1.0.8" }));
    EXPECT_EQ (first.threadName, "url");
    EXPECT_TRUE (first.heldMessageLock);
    // At least one progress report is expected, even for a local file.
    EXPECT_GT (first.progressCalls.load(), 0);
    EXPECT_EQ (fetcher.receivedText, "1.0.8");
}

TEST (AsyncUrl, NoAnswerEndsAsErrorZero)
{
    // Three ways to get no answer: an empty URL, a port nothing listens on, and a file that does
    // not exist. Each is expected to end as error 0.
    const struct
    {
        const char* what;
        juce::URL url;
    } cases[] = {
        { "no host configured", juce::URL() },
        { "a closed local port", juce::URL ("http://127.0.0.1:" + juce::String (closedLocalPort()) + "/api/version.php") },
        { "a missing file", juce::URL (hvntest::testHome().getChildFile ("no such reply")) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::StringArray log;
        Recorder recorder ("r", log);
        AsyncUrl fetcher;
        fetcher.addListener (&recorder);
        fetcher.url = c.url;
        // status starts at -1, so a final 0 shows that the fetch itself wrote it.
        fetcher.status = -1;
        fetcher.startThread();
        ASSERT_TRUE (pumpUntil ([&] { return ! log.isEmpty() && ! fetcher.isThreadRunning(); }));
        EXPECT_EQ (log, juce::StringArray ("r error 0"));
        EXPECT_EQ (fetcher.status.load(), 0);
    }
}

// A reply counts as text only with a status under 400 and a body that is not empty. A 200 with no
// body is expected as error 200, and error statuses are passed on as they are.
TEST (AsyncUrl, HttpRepliesBelow400AreTextAndTheRestAreErrors)
{
    const struct
    {
        const char* reply;
        const char* expected;
    } cases[] = {
        { "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\n1.0.8", "r text 1.0.8" },
        { "HTTP/1.0 404 Not Found\r\nContent-Length: 5\r\n\r\nOops!", "r error 404" },
        { "HTTP/1.0 500 Server Error\r\nContent-Length: 0\r\n\r\n", "r error 500" },
        { "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", "r error 200" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reply);
        // The server answers one request with the reply bytes given and keeps the request it got.
        OneReplyServer server (c.reply);
        juce::StringArray log;
        Recorder recorder ("r", log);
        AsyncUrl fetcher;
        fetcher.addListener (&recorder);
        fetcher.url = juce::URL ("http://127.0.0.1:" + juce::String (server.port) + "/api/version.php")
                          .withParameter ("p", "HVN Quillo");
        fetcher.startThread();
        ASSERT_TRUE (pumpUntil ([&] { return ! log.isEmpty() && ! fetcher.isThreadRunning(); }));
        EXPECT_EQ (log, juce::StringArray (c.expected));
        // The server thread is stopped (with up to 5000 ms to end) before its request text is
        // read, so the check does not race that thread.
        server.stopThread (5000);
        // A plain GET that carries the product as its query.
        EXPECT_TRUE (server.request.startsWith ("GET /api/version.php?p=HVN%20Quillo HTTP/")) << server.request;
    }
}

// What a listener ("r") hears from a fetch of `file` in image mode; a fetch still running at the
// end leaves a line that no expectation holds.
juce::StringArray fetchAsPicture (const juce::File& file)
{
    juce::StringArray log;
    Recorder recorder ("r", log);
    AsyncUrl fetcher;
    fetcher.addListener (&recorder);
    fetcher.mode = AsyncUrl::imageMode;
    fetcher.url = juce::URL (file);
    fetcher.startThread();
    if (! pumpUntil ([&] { return ! log.isEmpty() && ! fetcher.isThreadRunning(); }))
        log.add ("(the fetch never finished)");
    return log;
}

// A 3x2 transparent picture saved as PNG and as JPEG must decode to 3x2. GIF bytes, text, four
// bytes of PNG and half a PNG must each give a 0x0 image, which is still reported as an image
// line, not as an error.
TEST (AsyncUrl, ImageModeDecodesWhatItRecognisesAndElseGivesANullImage)
{
    juce::Image picture (juce::Image::ARGB, 3, 2, true);
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (picture, png);
    juce::MemoryOutputStream jpeg;
    juce::JPEGImageFormat().writeImageToStream (picture, jpeg);

    const struct
    {
        const char* what;
        juce::MemoryBlock bytes;
        const char* expected;
    } cases[] = {
        { "png", png.getMemoryBlock(), "r image 3x2" },
        { "jpeg", jpeg.getMemoryBlock(), "r image 3x2" },
        { "gif, recognised but left undecoded", juce::MemoryBlock ("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13), "r image 0x0" },
        { "text", juce::MemoryBlock ("not a picture at all", 20), "r image 0x0" },
        { "four bytes of png", juce::MemoryBlock (png.getData(), 4), "r image 0x0" },
        { "a cut png", juce::MemoryBlock (png.getData(), png.getDataSize() / 2), "r image 0x0" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = hvntest::testHome().getChildFile ("picture");
        ASSERT_TRUE (file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        EXPECT_EQ (fetchAsPicture (file), juce::StringArray (c.expected));
    }
}

// Runs 450 rounds that cycle through a valid PNG, JPEG and GIF, each damaged at random. The only
// demand is one image line per round, so a crash fails the run, and a fetch that never finishes
// adds a second line and fails the size check.
TEST (AsyncUrl, BrokenPicturesNeverBringTheProcessDown)
{
    juce::Image picture (juce::Image::ARGB, 16, 9, true);
    picture.clear (picture.getBounds(), juce::Colours::orange);
    juce::MemoryOutputStream png, jpeg;
    juce::PNGImageFormat().writeImageToStream (picture, png);
    juce::JPEGImageFormat().writeImageToStream (picture, jpeg);

    // A white 1x1 GIF.
    const unsigned char gif[] = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0xff, 0xff, 0, 0, 0,
                                  0x21, 0xf9, 4, 1, 0, 0, 0, 0, 0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3b };
    const juce::MemoryBlock sources[] = { png.getMemoryBlock(), jpeg.getMemoryBlock(), juce::MemoryBlock (gif, sizeof (gif)) };

    // A fixed seed makes the damage the same on every run, so a failing round can be replayed.
    juce::Random random (5);
    const auto file = hvntest::testHome().getChildFile ("broken");
    for (int round = 0; round < 450; ++round)
    {
        // Both kinds of damage start at offset 8, since nextInt(n) gives 0 to n-1. For a 100-byte
        // source, a cut keeps 8 to 99 bytes, and an overwrite changes 1 to 6 bytes at offsets 8 to
        // 99.
        juce::MemoryBlock bytes (sources[round % 3]);
        // Cut it, or overwrite a few bytes past the signature.
        if (random.nextBool())
            bytes.setSize ((size_t) (8 + random.nextInt ((int) bytes.getSize() - 8)));
        else
            for (int n = 1 + random.nextInt (6); --n >= 0;)
                bytes[(size_t) (8 + random.nextInt ((int) bytes.getSize() - 8))] = (char) random.nextInt (256);
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

        const auto log = fetchAsPicture (file);
        ASSERT_EQ (log.size(), 1);
        EXPECT_TRUE (log[0].startsWith ("r image "));
    }
}

// The server takes the request and never answers, and connectionTimeoutMs is 0, so the read can
// end only by being cancelled.
TEST (AsyncUrl, DestroyedMidFetchItsThreadEndsByItselfAndNoListenerHears)
{
    SilentServer server;
    juce::StringArray log;
    Recorder recorder ("r", log);
    std::atomic<bool> ended { false };

    auto fetcher = std::make_unique<AsyncUrl>();
    fetcher->addListener (&recorder);
    // No time-outs: only cancelling the stream can end this read.
    fetcher->connectionTimeoutMs = 0;
    fetcher->runEnded = [&ended] { ended = true; };
    fetcher->url = juce::URL ("http://127.0.0.1:" + juce::String (server.port) + "/");
    fetcher->startThread();

    // The request has arrived: the fetch now waits for a reply that never comes.
    ASSERT_TRUE (server.waitForRequest());
    fetcher.reset();

    // This is checked right after reset with no waiting, so the destructor must already have seen
    // the thread end.
    EXPECT_TRUE (ended.load());
    // Messages posted from the thread are delivered before the log is read, so a callback queued
    // late would show up here.
    hvntest::deliverPosted();
    EXPECT_TRUE (log.isEmpty());
}

//==============================================================================
class UpdateCheckTest : public ::testing::Test
{
protected:
    std::unique_ptr<proctest::TestProcessor> processor;
    std::unique_ptr<TestEditor> editor;
    juce::int64 now = 1765000000000; // beyond 32 bits on purpose

    // Settings are wiped before the processor exists, so the processor and the editor start with
    // no stored check.
    void SetUp() override
    {
        freshSettings();
        processor = std::make_unique<proctest::TestProcessor>();
        makeEditor();
    }

    // The editor goes first because it was built on the processor. Posted messages are delivered
    // while the settings document is still held, and only after that is the document released.
    void TearDown() override
    {
        editor.reset();
        processor.reset();
        hvntest::deliverPosted();
        GlobalSettingsStore::releaseDocument();
    }

    // Destroys any old editor first, then points wallClock at the fixture's now; the lambda reads
    // now on each call, so a test moves time by changing now.
    void makeEditor()
    {
        editor.reset();
        editor = std::make_unique<TestEditor> (*processor);
        editor->setSize (680, 328);
        editor->wallClock = [this] { return now; };
    }

    ParamController& controller() { return processor->controller; }
    void setGlobal (int item, double v) { processor->globalParamList.getParameter (item).setValue (true, v); }
};

// Replies go straight to urlTextReceived. A version reply stores itself with time now, and only
// 1.0.8 counts as newer. Where a reply names no version, no time is stored, and the stored version
// and latestVersion are expected to stay at 1.0.7. The flag is set beforehand so that each case
// shows it cleared, including the replies that name no version.
TEST_F (UpdateCheckTest, RepliesStoreTheVersionAndItsTimeUnlessTheyNameNone)
{
    const struct
    {
        const char* reply;
        const char* storedVersion;
        const char* storedTime;
        bool newer;
        const char* latest;
    } cases[] = {
        { "1.0.8", "1.0.8", "1765000000000", true, "1.0.8" },
        { "1.0.7", "1.0.7", "1765000000000", false, "1.0.7" },
        { "Unknown product", "1.0.7", "<absent>", false, "1.0.7" },
        { "", "1.0.7", "<absent>", false, "1.0.7" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reply);
        freshSettings();
        makeEditor();
        editor->newerVersionAvailable = true;
        editor->urlTextReceived (&editor->asyncUrl, c.reply);
        EXPECT_EQ (setting (controller(), "last_update_check", "version"), c.storedVersion);
        EXPECT_EQ (setting (controller(), "last_update_check", "time"), c.storedTime);
        EXPECT_EQ (editor->newerVersionAvailable, c.newer);
        EXPECT_EQ (editor->latestVersion, c.latest);
    }

    // An error stores nothing and leaves the flag alone.
    freshSettings();
    makeEditor();
    editor->newerVersionAvailable = true;
    // status is set by hand because urlError is called directly, with no fetch running.
    editor->asyncUrl.status = 404;
    editor->urlError (&editor->asyncUrl, "404");
    EXPECT_EQ (setting (controller(), "last_update_check", "time"), "<absent>");
    EXPECT_TRUE (editor->newerVersionAvailable);
}

// The banner shows only if notifications are on, help is closed, no other banner is up, and the
// stored last popup time is absent, not a number, or more than a day ago. Against the fixed now,
// 25 hours ago passes but exactly 86,400,000 ms does not, so the gap must be strictly over a day.
// A future time blocks the banner, and the most negative time counts as long ago.
TEST_F (UpdateCheckTest, TheUpdateBannerShowsAtMostOnceADay)
{
    constexpr juce::int64 hour = 3600000, day = 24 * hour;
    const juce::String text ("Version 1.0.8 now available! Click here to open the product page.");

    const struct
    {
        const char* what;
        juce::String lastPopup; // empty: absent
        bool notifications;
        bool helpOpen;
        bool otherBanner;
        bool shown;
    } cases[] = {
        { "never shown before", {}, true, false, false, true },
        { "shown 25 hours ago", juce::String (now - day - hour), true, false, false, true },
        { "shown an hour ago", juce::String (now - hour), true, false, false, false },
        { "shown exactly a day ago", juce::String (now - day), true, false, false, false },
        { "a time in the future", juce::String (now + hour), true, false, false, false },
        { "a time that is no number", "soon", true, false, false, true },
        { "the most negative time", juce::String (std::numeric_limits<juce::int64>::min()), true, false, false, true },
        { "notifications off", {}, false, false, false, false },
        { "help open", {}, true, true, false, false },
        { "another banner shown", {}, true, false, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        freshSettings();
        makeEditor();
        setGlobal (4, c.notifications ? 1.0 : 0.0);
        if (c.lastPopup.isNotEmpty())
            controller().setSetting ("last_update_check", "last_popup_time", c.lastPopup);
        editor->urlTextReceived (&editor->asyncUrl, "1.0.8");
        ASSERT_TRUE (editor->newerVersionAvailable);
        if (c.helpOpen)
        {
            editor->helpButton.setToggleState (true, juce::dontSendNotification);
            editor->setHelpVisible (true);
        }
        if (c.otherBanner)
            editor->showInfoBanner (juce::Colours::red, "other", {}, 0);

        // Looked at when the phase reaches 100, every 200 ticks.
        editor->ticks (99);
        // After 99 ticks the look has not happened yet: the flag is untouched, and only a banner
        // the case put up itself may be present.
        EXPECT_TRUE (editor->newerVersionAvailable);
        EXPECT_EQ (c.otherBanner, editor->infoBanner != nullptr);
        editor->ticks (1);

        if (c.shown)
        {
            ASSERT_NE (editor->infoBanner, nullptr);
            EXPECT_EQ (editor->infoBanner->getText(), text);
            EXPECT_EQ (editor->infoBanner->getColour(), juce::Colours::yellowgreen);
            EXPECT_EQ (editor->infoBanner->getActionId(), "updateNotificationBanner_download");
            EXPECT_FALSE (editor->infoBanner->isTimingOut());
            // The banner is expected to cover the toolbar strip across the editor's full width and
            // to stay until it is closed.
            EXPECT_EQ (editor->infoBanner->getBounds(), juce::Rectangle<int> (0, 0, editor->getWidth(), editor->toolbarHeight));
            // Showing the banner stores now as the popup time and clears the flag, so later looks
            // find nothing to show.
            EXPECT_EQ (setting (controller(), "last_update_check", "last_popup_time"), juce::String (now));
            EXPECT_FALSE (editor->newerVersionAvailable);
        }
        else
        {
            EXPECT_EQ (editor->infoBanner != nullptr, c.otherBanner);
            EXPECT_TRUE (editor->newerVersionAvailable);
            EXPECT_EQ (setting (controller(), "last_update_check", "last_popup_time"),
                       c.lastPopup.isEmpty() ? juce::String ("<absent>") : c.lastPopup);
        }
    }
}

// Starting one hour after the last popup, 300 ticks hold looks at tick 100 and tick 300, and both
// find too little time gone. After now moves 24 hours, the next look falls at tick 500, which is
// why 199 ticks are followed by 1.
TEST_F (UpdateCheckTest, AnHourOldPopupIsLookedAtAgainEvery200TicksUntilADayHasPassed)
{
    setGlobal (4, 1.0);
    controller().setSetting ("last_update_check", "last_popup_time", juce::String (now - 3600000));
    editor->urlTextReceived (&editor->asyncUrl, "1.0.9");

    editor->ticks (300);
    EXPECT_EQ (editor->infoBanner, nullptr);
    EXPECT_TRUE (editor->newerVersionAvailable);

    // A day later (the clock moves, the stored time stays) the next look shows it.
    now += 24 * 3600000;
    editor->ticks (199);
    EXPECT_EQ (editor->infoBanner, nullptr);
    editor->ticks (1);
    ASSERT_NE (editor->infoBanner, nullptr);
    EXPECT_EQ (editor->infoBanner->getText(), "Version 1.0.9 now available! Click here to open the product page.");

    // Shown once: closing it brings nothing back.
    editor->changeListenerCallback (editor->infoBanner.get());
    EXPECT_EQ (editor->infoBanner, nullptr);
    editor->ticks (400);
    EXPECT_EQ (editor->infoBanner, nullptr);
}

// A file fetch runs through the editor's own asyncUrl, and the reply 1.2 is expected stored with
// time now and counted as newer. The second half runs only where makeVersionQueryUrl is empty.
TEST_F (UpdateCheckTest, TheEditorsFetchDeliversOnItsThreadAndAnEmptyHostMakesNoRequest)
{
    const auto file = hvntest::testHome().getChildFile ("reply.txt");
    ASSERT_TRUE (file.replaceWithText ("1.2"));
    editor->asyncUrl.url = juce::URL (file);
    editor->asyncUrl.startThread();
    ASSERT_TRUE (pumpUntil ([&] { return ! editor->asyncUrl.isThreadRunning(); }));
    EXPECT_EQ (setting (controller(), "last_update_check", "version"), "1.2");
    EXPECT_EQ (setting (controller(), "last_update_check", "time"), juce::String (now));
    EXPECT_TRUE (editor->newerVersionAvailable);
    EXPECT_EQ (editor->latestVersion, "1.2");

    if (! HalvornEditor::makeVersionQueryUrl().isEmpty())
        GTEST_SKIP() << "this build names an update host";

    // Without a host the query ends as an error with status 0 and nothing goes out.
    controller().setSetting ("last_update_check", "time", "1");
    editor->requestLatestVersion();
    EXPECT_TRUE (editor->asyncUrl.url.isEmpty());
    ASSERT_TRUE (pumpUntil ([&] { return ! editor->asyncUrl.isThreadRunning(); }));
    EXPECT_EQ (editor->asyncUrl.status.load(), 0);
    EXPECT_EQ (setting (controller(), "last_update_check", "time"), "1");
    EXPECT_EQ (editor->latestVersionRequests, 1);
}

// While a fetch waits on a server that never answers, requestLatestVersion is expected to count
// the request but leave the running fetch and its URL alone. Resetting the editor must then end
// the thread before the destructor returns, which ended confirms at once.
TEST_F (UpdateCheckTest, ASecondRequestWhileOneRunsStartsNothingAndTheEditorStopsItCleanly)
{
    SilentServer server;
    std::atomic<bool> ended { false };
    const juce::URL silent ("http://127.0.0.1:" + juce::String (server.port) + "/");
    auto& fetcher = editor->asyncUrl;
    fetcher.connectionTimeoutMs = 0;
    fetcher.runEnded = [&ended] { ended = true; };
    fetcher.url = silent;
    fetcher.startThread();
    ASSERT_TRUE (server.waitForRequest());

    editor->requestLatestVersion();
    EXPECT_EQ (editor->latestVersionRequests, 1);
    EXPECT_EQ (fetcher.url, silent);
    EXPECT_TRUE (fetcher.isThreadRunning());

    // The editor's destructor cancels the read; the thread ends by itself.
    editor.reset();
    EXPECT_TRUE (ended.load());
}

//==============================================================================
TEST (UpdateLinks, EveryLinkGoesThroughOneReplaceableFunction)
{
    // The hooks are saved first and restored at the end, so later tests get the default opener
    // back.
    const auto saved = hvnplatform::hooks();
    juce::StringArray opened;
    hvnplatform::hooks().openLink = [&opened] (const juce::URL& u) { opened.add (u.toString (true)); };

    const auto mail = juce::URL ("mailto:").withParameter ("subject", "a&b c");
    hvn::openLink (mail);
    hvnplatform::openLink (juce::URL ("https://example.org/x").withParameter ("q", "1 2"));
    // An empty link opens nothing.
    hvnplatform::openLink ({});
    hvn::openLink ({});
    // Both openLink entry points reach the same hook with query values percent-encoded, such as &
    // as %26 and a space as %20. The empty URLs never reach the hook.
    EXPECT_EQ (opened, juce::StringArray ({ "mailto:?subject=a%26b%20c", "https://example.org/x?q=1%202" }));

    // The older setter replaces the same hook, and a null one restores the default.
    juce::StringArray viaShare;
    hvn::setLinkOpener ([&viaShare] (const juce::URL& u) { viaShare.add (u.toString (true)); });
    hvnplatform::openLink (mail);
    EXPECT_EQ (viaShare.size(), 1);
    hvn::setLinkOpener (nullptr);
    EXPECT_NE (hvnplatform::hooks().openLink, nullptr);

    hvnplatform::hooks() = saved;
}

TEST (UpdateLinks, TheVersionQueryAsksForTheProductOnTheConfiguredHost)
{
    // The expected query is an https URL on the given host, with the product as parameter p. An
    // empty host is expected to give an empty URL.
    EXPECT_EQ (HalvornEditor::versionQueryUrlOn ("updates.example.org").toString (true),
               "https://updates.example.org/api/version.php?p=HVN%20Quillo");
    EXPECT_TRUE (HalvornEditor::versionQueryUrlOn ({}).isEmpty());
}

// The banner's action is expected to open the product page through the link hook only when
// pageHost is set. The hooks are restored afterwards so the host does not carry into other tests.
TEST_F (UpdateCheckTest, TheBannersClickOpensTheProductPageOnlyWhenThereIsOne)
{
    const auto saved = hvnplatform::hooks();
    juce::StringArray opened;
    hvnplatform::hooks().openLink = [&opened] (const juce::URL& u) { opened.add (u.toString (true)); };

    hvnplatform::hooks().pageHost = {};
    editor->actionListenerCallback ("updateNotificationBanner_download");
    EXPECT_TRUE (opened.isEmpty());

    hvnplatform::hooks().pageHost = "pages.example.org";
    editor->actionListenerCallback ("updateNotificationBanner_download");
    EXPECT_EQ (opened, juce::StringArray ("https://pages.example.org/hvn-quillo/"));

    hvnplatform::hooks() = saved;
}
} // namespace
