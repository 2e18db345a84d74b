/*
 * Drives an InfoBanner directly, without a window, and reads what it sends through a log that
 * listens for its change and action messages. Clicks are fed to mouseUp, and the timer and close
 * button are triggered by hand. Posted messages are delivered with deliverPostedMessages before
 * the log is read, because the banner's notifications appear only once the message queue runs.
 * Painting and layout are checked at fixed pixels and at scales 1, 1.25 and 1.5.
 */
#include "framework/overlays/InfoBanner.h"

#include "MessagePump.h"
#include "support/TextProbe.h"

#include <gtest/gtest.h>

namespace
{

// Builds a left-button event at (x, y) whose event and originating component are both c, with one
// click and the current time for both press and release.
juce::MouseEvent clickAt (juce::Component& c, float x, float y = 10.0f)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             { x, y },
             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
             1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, { x, y }, now, 1, false };
}

// A banner of the editor's width and toolbar height, listened to by a log.
struct BannerFixture
{
    // Fixes the banner at 680 x 28, so the close column starts at 680 - 34 = 646 and click
    // positions can be given in pixels.
    BannerFixture (const juce::String& action, int timeoutMs = 0, juce::Colour colour = juce::Colour (0xff3366aau))
        : banner (colour, "Plugin latency changed to 512 samples.", action, timeoutMs)
    {
        banner.setBounds (0, 0, 680, 28);
        banner.addChangeListener (&log);
        banner.addActionListener (&log);
    }

    // The body runs before either member is destroyed; the log, declared last, is destroyed first,
    // so the banner must already have dropped it as a listener.
    ~BannerFixture()
    {
        banner.removeChangeListener (&log);
        banner.removeActionListener (&log);
    }

    InfoBanner banner;
    hvntest::MessageLog log;
};

TEST (InfoBanner, ClicksOnTheStrip)
{
    struct Case
    {
        const char* action;
        float x;
        juce::StringArray expected;
    };
    const Case cases[] = {
        { "", 10.0f, { "change" } },                   // no action: the click closes it
        { "", 645.4f, { "change" } },                   // rounds to 645, still the strip
        { "", 645.5f, {} },                             // rounds to 646 = w - 34: the close column
        { "", 660.0f, {} },
        { "updateNotificationBanner_download", 10.0f, { "updateNotificationBanner_download" } },
        { "updateNotificationBanner_download", 646.0f, {} },
    };
    // Each case gets a fresh banner; an empty expectation means mouseUp sends nothing for a click
    // in the close column, with or without an action.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.action) + " at " + juce::String (c.x));
        BannerFixture f (c.action);
        f.banner.mouseUp (clickAt (f.banner, c.x));
        hvntest::deliverPostedMessages();
        EXPECT_EQ (f.log.entries, c.expected);
    }
}

TEST (InfoBanner, ABannerWithAnActionSendsItOnEveryClickAndStaysOpen)
{
    BannerFixture f ("updateNotificationBanner_download");
    // Three clicks must give three action messages and no change message.
    for (int i = 0; i < 3; ++i)
        f.banner.mouseUp (clickAt (f.banner, 100.0f));
    hvntest::deliverPostedMessages();
    EXPECT_EQ (f.log.entries.size(), 3);
    EXPECT_FALSE (f.log.entries.contains ("change"));
}

TEST (InfoBanner, TimeOutZeroNeverClosesAndATimeOutClosesOnce)
{
    BannerFixture staying ("", 0);
    EXPECT_FALSE (staying.banner.isTimerRunning());

    BannerFixture timed ("", 1000);
    ASSERT_TRUE (timed.banner.isTimerRunning());
    EXPECT_EQ (timed.banner.getTimerInterval(), 1000);

    // What the timer runs when it fires: the timer stops first, so it closes once.
    timed.banner.timerCallback();
    EXPECT_FALSE (timed.banner.isTimerRunning());
    hvntest::deliverPostedMessages();
    EXPECT_EQ (timed.log.entries, juce::StringArray ({ "change" }));
}

TEST (InfoBanner, CloseButtonClosesUnlessAnAnimationRuns)
{
    {
        BannerFixture f ("updateNotificationBanner_download");
        f.banner.getCloseButton().triggerClick();
        hvntest::deliverPostedMessages(); // the click itself is posted too
        hvntest::deliverPostedMessages();
        EXPECT_EQ (f.log.entries, juce::StringArray ({ "change" }));
    }
    {
        BannerFixture f ("");
        juce::Component moving;
        moving.setBounds (0, 0, 10, 10);
        auto& animator = juce::Desktop::getInstance().getAnimator();
        // An animation of an unrelated component is enough: while the desktop animator reports any
        // animation, the close button must not close the banner.
        animator.animateComponent (&moving, { 100, 0, 10, 10 }, 1.0f, 60000, false, 1.0, 1.0);
        ASSERT_TRUE (animator.isAnimating());
        f.banner.buttonClicked (&f.banner.getCloseButton());
        // Stopped before the queue runs, so the check below sees only what the click itself
        // caused.
        animator.cancelAllAnimations (false);
        hvntest::deliverPostedMessages();
        EXPECT_TRUE (f.log.entries.isEmpty());
    }
}

TEST (InfoBanner, BlackIsPaintedLightGrey)
{
    struct Row
    {
        juce::uint32 colour;
        juce::uint32 lightened;
    };
    // Each colour channel moves two thirds of the way to white, with the fraction dropped (0x80:
    // 128 + 127 x 2 / 3 = 212 = 0xd4); white stays white and the alpha is kept.
    for (const Row row : { Row { 0xff000000u, 0xffaaaaaau }, Row { 0xff808080u, 0xffd4d4d4u },
                           Row { 0xffffffffu, 0xffffffffu }, Row { 0x80ff0000u, 0x80ffaaaau } })
        EXPECT_EQ (InfoBanner::lightened (juce::Colour (row.colour)).getARGB(), row.lightened)
            << std::hex << row.colour;

    BannerFixture f ("", 0, juce::Colour (0xff000000u));
    // Scale 1 fixes the text size, so the pixels at (600, 1) and (2, 27) lie clear of the text and
    // of the close button, which starts at x 657.
    f.banner.setScale (1.0f);
    juce::Image image (juce::Image::ARGB, 680, 28, true);
    {
        juce::Graphics g (image);
        f.banner.paintEntireComponent (g, true);
    }
    // Away from the text and the close button the strip is the lightened black.
    EXPECT_EQ (image.getPixelAt (600, 1).getARGB(), 0xffaaaaaau);
    EXPECT_EQ (image.getPixelAt (2, 27).getARGB(), 0xffaaaaaau);
    EXPECT_TRUE (f.banner.isOpaque());
}

TEST (InfoBanner, CloseButtonSitsAtTheRightEndAtEachScale)
{
    struct Row
    {
        float scale;
        int height;
        juce::Rectangle<int> button;
    };
    // x = w - int(20.5 s) - int(3.5 s), y = int(3.5 s), int(20.5 s) wide, h - int(6.5 s) high.
    for (const Row row : { Row { 1.0f, 28, { 657, 3, 20, 22 } }, Row { 1.25f, 35, { 651, 4, 25, 27 } },
                           Row { 1.5f, 42, { 645, 5, 30, 33 } } })
    {
        SCOPED_TRACE (row.scale);
        // At scale 1.25 and height 35: int(25.625) = 25 wide and int(4.375) = 4 inset, so x = 680
        // - 25 - 4 = 651, and the height is 35 - int(8.125) = 27.
        InfoBanner banner (juce::Colours::orange, "text", {}, 0);
        banner.setBounds (0, 0, 680, row.height);
        banner.setScale (row.scale);
        // setBounds ran before the scale was set, so the layout is redone here at the new scale.
        banner.resized();
        EXPECT_EQ (banner.getCloseButton().getBounds(), row.button);
        // The cross is drawn by the banner's own symbol style, kept at the banner's scale.
        auto* closeStyle = dynamic_cast<LookAndFeelOverlaySymbol*> (&banner.getCloseButton().getLookAndFeel());
        ASSERT_NE (closeStyle, nullptr);
        EXPECT_EQ (closeStyle->scale, row.scale);
        EXPECT_EQ (banner.getCloseButton().getButtonText(), juce::String::charToString ((juce::juce_wchar) 0xf00d));

        // The text at 15.5 s, from x 6.
        const auto glyphs = textprobe::record (banner);
        const auto text = textprobe::find (glyphs, "text");
        ASSERT_FALSE (text.empty()) << textprobe::text (glyphs);
        EXPECT_FLOAT_EQ (text.front().font.getHeight(), 15.5f * row.scale);
        EXPECT_NEAR (text.front().position.x, 6.0f, 1.0f);
    }
}

} // namespace
