// The plug-in's editor as a host drives it, for every format, through JUCE's hosting classes
// with the editor on the X display: opened and closed while audio runs, two instances at once,
// the host's scale factor, the window's size and legend saved with the editor open and kept
// through a host's passing 1x1 size, the resize grip under the legend, and the plug-in closed
// with its editor open. Runs under Xvfb (the test run provides one).
#include "hosts/EditorHosting.h"
#include "hosts/PluginLoading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{

using hvntest::LoadedPlugin;

struct Format
{
    const char* name;
    std::function<LoadedPlugin()> load;
};

const Format formats[] = {
    { "VST3", [] { return hvntest::loadVst3 (juce::File (QUILLO_VST3_BUNDLE)); } },
    { "LV2", [] { return hvntest::loadLv2 (juce::File (QUILLO_LV2_BUNDLE).getParentDirectory(), QUILLO_LV2_URI); } },
};

void PrintTo (const Format& format, std::ostream* os) { *os << format.name; }

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// A prepared instance; the caller stops when this fails.
LoadedPlugin load (const Format& format)
{
    auto loaded = format.load();
    EXPECT_TRUE (loaded) << loaded.error;
    if (loaded)
        loaded.instance->prepareToPlay (sampleRate, blockSize);
    return loaded;
}

void pump (int ms)
{
    hvntest::pumpUntil ([] { return false; }, ms);
}

// The editor on the desktop at `position`, its embedding settled (see nudgeEmbeddedViews).
std::unique_ptr<juce::AudioProcessorEditor> openEditor (juce::AudioProcessor& plugin, juce::Point<int> position = {})
{
    auto editor = hvntest::openEditorOnDesktop (plugin);
    if (editor == nullptr)
        return nullptr;
    editor->setTopLeftPosition (position);
    pump (200);
    hvntest::nudgeEmbeddedViews (*editor);
    pump (50);
    return editor;
}

// Waits until the picture of `editor` shows the 1 kHz peak (a sine must be playing).
hvntest::PeakWatch watchPeak (juce::AudioProcessorEditor& editor)
{
    return hvntest::watchCurvePeak ([&]
    {
        hvntest::nudgeEmbeddedViews (editor);
        pump (50);
        return editor.getScreenBounds();
    }, sampleRate, 0.5, 15.0, true);
}

// Sizes as "WxH", readable in failures.
juce::String sizeOf (const juce::Component& c) { return juce::String (c.getWidth()) + "x" + juce::String (c.getHeight()); }

// The plug-in's own state inside a host's: JUCE's binary XML. JUCE's VST3 and LV2 hosts both
// carry it as JUCE's own base 64 text ("<size>.<digits>"), inside XML or Turtle; the state is
// searched for such a run that decodes to it.
std::unique_ptr<juce::XmlElement> pluginXml (const juce::MemoryBlock& hostState)
{
    // Bytes, not a String: a binary header's zero bytes would end the text.
    const auto* bytes = static_cast<const char*> (hostState.getData());
    const auto size = hostState.getSize();
    const auto isDigit = [] (char c) { return juce::CharacterFunctions::isLetterOrDigit (c) || c == '+' || c == '.'; };
    for (size_t i = 0; i < size;)
    {
        if (! isDigit (bytes[i]))
        {
            ++i;
            continue;
        }
        auto end = i;
        while (end < size && isDigit (bytes[end]))
            ++end;
        juce::MemoryBlock decoded;
        if (end - i > 64 && decoded.fromBase64Encoding (juce::String (bytes + i, end - i)))
            if (auto xml = juce::AudioProcessor::getXmlFromBinary (decoded.getData(), (int) decoded.getSize()))
                return xml;
        i = end;
    }
    // A host that keeps the plug-in's bytes as they are.
    return juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
}

// The window attributes of the plug-in's state: its "param" element.
struct WindowState
{
    juce::String width, height, legendLeft, legendTop;
};

WindowState windowState (const juce::MemoryBlock& hostState)
{
    WindowState w;
    if (auto xml = pluginXml (hostState))
        for (auto* child : xml->getChildIterator())
            if (child->getTagName().equalsIgnoreCase ("param"))
            {
                w.width = child->getStringAttribute ("width");
                w.height = child->getStringAttribute ("height");
                w.legendLeft = child->getStringAttribute ("legendLeft");
                w.legendTop = child->getStringAttribute ("legendBottom"); // the panel's top, despite its name
            }
    return w;
}

juce::MemoryBlock savedState (juce::AudioProcessor& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}

//==============================================================================
void openCloseWhileAudioRuns (const Format& format)
{
    auto loaded = load (format);
    ASSERT_TRUE (loaded);
    auto& plugin = *loaded.instance;
    hvntest::AudioPlayer player (plugin, hvntest::Signal::sine, sampleRate, blockSize);
    player.start();

    for (int round = 0; round < 50; ++round)
    {
        SCOPED_TRACE (round);
        auto editor = hvntest::openEditorOnDesktop (plugin);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (sizeOf (*editor), "680x539");
        EXPECT_EQ (plugin.getActiveEditor(), editor.get());
        // Short and longer lives: a close in the middle of the editor's first ticks, too.
        pump (round % 5 == 0 ? 150 : 10 + round % 3 * 20);
        hvntest::closeEditor (editor);
        EXPECT_EQ (plugin.getActiveEditor(), nullptr);
    }

    const auto before = player.blocksPlayed();
    pump (100);
    EXPECT_GT (player.blocksPlayed(), before) << "the audio thread stopped";
    player.stop();
    EXPECT_EQ (player.badBlocks(), 0);

    // The last editor's picture still shows a live analysis.
    player.start();
    auto editor = openEditor (plugin);
    ASSERT_NE (editor, nullptr);
    const auto watch = watchPeak (*editor);
    EXPECT_TRUE (watch.passed) << watch.describe();
    hvntest::closeEditor (editor);
    player.stop();
}

void twoInstancesWithEditorsOpen (const Format& format)
{
    auto first = load (format);
    auto second = load (format);
    ASSERT_TRUE (first);
    ASSERT_TRUE (second);
    hvntest::AudioPlayer playerA (*first.instance, hvntest::Signal::sine, sampleRate, blockSize);
    hvntest::AudioPlayer playerB (*second.instance, hvntest::Signal::sine, sampleRate, blockSize);
    playerA.start();
    playerB.start();

    auto editorA = openEditor (*first.instance, { 0, 0 });
    auto editorB = openEditor (*second.instance, { 700, 0 });
    ASSERT_NE (editorA, nullptr);
    ASSERT_NE (editorB, nullptr);
    // Both draw their own live curve at the same time.
    for (auto* editor : { editorA.get(), editorB.get() })
    {
        const auto watch = watchPeak (*editor);
        EXPECT_TRUE (watch.passed) << watch.describe();
    }

    // Closing one leaves the other running.
    hvntest::closeEditor (editorA);
    const auto watch = watchPeak (*editorB);
    EXPECT_TRUE (watch.passed) << watch.describe();
    hvntest::closeEditor (editorB);
    playerA.stop();
    playerB.stop();
    EXPECT_EQ (playerA.badBlocks() + playerB.badBlocks(), 0);
}

void scaleRoundTrip (const Format& format)
{
    auto loaded = load (format);
    ASSERT_TRUE (loaded);
    hvntest::AudioPlayer player (*loaded.instance, hvntest::Signal::sine, sampleRate, blockSize);
    player.start();
    auto editor = openEditor (*loaded.instance);
    ASSERT_NE (editor, nullptr);
    ASSERT_EQ (sizeOf (*editor), "680x539");

    // The host's scale factor: the host window follows the plug-in's scaled size and comes back,
    // round trip after round trip. JUCE's wrappers scale the editor by a transform and round the
    // host window's size: 539 x 1.5 = 808.5 rounds up, and the way back to 1.0 keeps that half
    // pixel (680x540). Allowed: that pixel once, never a window that grows on every trip.
    const std::pair<float, juce::Point<int>> steps[] = { { 1.5f, { 1020, 808 } }, { 1.0f, { 680, 539 } } };
    juce::StringArray secondTrip;
    for (int round = 0; round < 3; ++round)
        for (const auto& [scale, size] : steps)
        {
            SCOPED_TRACE (juce::String (scale) + " in round " + juce::String (round));
            editor->setScaleFactor (scale);
            hvntest::pumpUntil ([&, w = size.x, h = size.y]
                                { return std::abs (editor->getWidth() - w) <= 2 && std::abs (editor->getHeight() - h) <= 2; },
                                5000);
            pump (100);
            EXPECT_NEAR (editor->getWidth(), size.x, scale == 1.0f ? 1 : 2);
            EXPECT_NEAR (editor->getHeight(), size.y, scale == 1.0f ? 1 : 2);
            if (round == 1)
            {
                secondTrip.add (sizeOf (*editor));
            }
            else if (round == 2)
            {
                EXPECT_EQ (sizeOf (*editor), secondTrip[scale == 1.0f ? 1 : 0]) << "the window drifts";
            }
        }
    const auto watch = watchPeak (*editor);
    EXPECT_TRUE (watch.passed) << "after the scale's round trip: " << watch.describe();
    hvntest::closeEditor (editor);
    player.stop();
}

void windowStateSavedWithEditorOpen (const Format& format)
{
    juce::MemoryBlock state;
    juce::String resized;
    WindowState saved;
    {
        auto loaded = load (format);
        ASSERT_TRUE (loaded);
        auto editor = openEditor (*loaded.instance);
        ASSERT_NE (editor, nullptr);
        ASSERT_EQ (sizeOf (*editor), "680x539");

        // A user's drags through the X server: the legend panel by its title row from x 90 to
        // about 150 (nearer the left edge, so the resize leaves it there), then the resize grip
        // in the lower right corner to about 800x599. Under JUCE's LV2 host the plug-in now and
        // then sees a drag's moves late (see dragMouse), so the exact end point is not the test's
        // business: that the state keeps where the window and the legend ended up is. A drag
        // that moved nothing is tried again, as a user would.
        const auto origin = editor->getScreenPosition();
        const auto current = [&] { return windowState (savedState (*loaded.instance)); };
        for (int attempt = 0; attempt < 3 && current().legendLeft == "90.0"; ++attempt)
        {
            ASSERT_TRUE (hvntest::dragMouse (origin + juce::Point<int> (240, 348), origin + juce::Point<int> (300, 228),
                                             [&] { return current().legendLeft == "150.0"; }))
                << "no X test extension";
            pump (200);
        }
        const auto legendLeft = current().legendLeft;
        EXPECT_NE (legendLeft, "90.0") << "the legend did not follow the drag";
        EXPECT_TRUE (legendLeft.isNotEmpty());

        for (int attempt = 0; attempt < 3 && sizeOf (*editor) == "680x539"; ++attempt)
        {
            const auto corner = editor->getScreenBounds().getBottomRight() - juce::Point<int> (4, 4);
            ASSERT_TRUE (hvntest::dragMouse (corner, corner + juce::Point<int> (120, 60),
                                             [&] { return sizeOf (*editor) == "800x599"; }));
            pump (200);
        }
        resized = sizeOf (*editor);
        EXPECT_NE (resized, "680x539") << "the host window did not follow the grip";

        state = savedState (*loaded.instance); // with the editor open
        saved = windowState (state);
        EXPECT_EQ (saved.width + "x" + saved.height, resized);
        EXPECT_EQ (saved.legendLeft, legendLeft);
        hvntest::closeEditor (editor);
    }

    auto fresh = load (format);
    ASSERT_TRUE (fresh);
    EXPECT_TRUE (windowState (savedState (*fresh.instance)).width.isEmpty()) << "a fresh instance has no size yet";
    fresh.instance->setStateInformation (state.getData(), (int) state.getSize());
    const auto restored = windowState (savedState (*fresh.instance));
    EXPECT_EQ (restored.width, saved.width);
    EXPECT_EQ (restored.height, saved.height);
    EXPECT_EQ (restored.legendLeft, saved.legendLeft);

    // And the fresh instance's editor opens at the saved size.
    auto editor = openEditor (*fresh.instance);
    ASSERT_NE (editor, nullptr);
    hvntest::pumpUntil ([&] { return sizeOf (*editor) == resized; }, 3000);
    EXPECT_EQ (sizeOf (*editor), resized);
    EXPECT_EQ (windowState (savedState (*fresh.instance)).legendLeft, saved.legendLeft);
    hvntest::closeEditor (editor);
}

// The mean brightness (0..255) of an area of the screen.
double meanBrightness (juce::Rectangle<int> area)
{
    const auto picture = hvntest::grabScreen (area);
    if (! picture.isValid())
        return -1.0;
    double sum = 0.0;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            sum += picture.getPixelAt (x, y).getPerceivedBrightness() * 255.0;
    return sum / (double) (picture.getWidth() * picture.getHeight());
}

// A user's drags through the X server with the legend over the resize grip: the legend by its
// title row as far into the lower right corner as it goes (it stays inside the plot, its corner
// on the window's), then the grip; then the legend opened by its wrench button, and the grip
// again. Each grip drag resizes the window, and the legend follows the corner.
void gripResizesUnderTheLegend (const Format& format)
{
    auto loaded = load (format);
    ASSERT_TRUE (loaded);
    auto editor = openEditor (*loaded.instance);
    ASSERT_NE (editor, nullptr);
    ASSERT_EQ (sizeOf (*editor), "680x539");
    const auto origin = editor->getScreenPosition();
    const auto current = [&] { return windowState (savedState (*loaded.instance)); };
    const auto picture = [&] (const char* name)
    {
        const auto file = juce::File (QUILLO_HOST_PICTURES).getChildFile (juce::String ("grip-under-legend-")
                                                                          + format.name + "-" + name + ".png");
        EXPECT_TRUE (hvntest::writePng (hvntest::grabScreen (editor->getScreenBounds()), file));
    };

    // Stored as far as the position is kept: W - 200 and the plot's height - 100.
    const auto inTheCorner = [&] { return current().legendLeft == "480.0" && current().legendTop == "410.0"; };
    for (int attempt = 0; attempt < 3 && ! inTheCorner(); ++attempt)
    {
        ASSERT_TRUE (hvntest::dragMouse (origin + juce::Point<int> (240, 348), origin + juce::Point<int> (840, 648), inTheCorner))
            << "no X test extension";
        pump (200);
    }
    ASSERT_TRUE (inTheCorner()) << "the legend did not follow the drag: " << current().legendLeft << ", " << current().legendTop;
    picture ("closed");

    const auto dragGrip = [&] (juce::Point<int> by)
    {
        const auto before = sizeOf (*editor);
        const auto wanted = juce::String (editor->getWidth() + by.x) + "x" + juce::String (editor->getHeight() + by.y);
        for (int attempt = 0; attempt < 3 && sizeOf (*editor) == before; ++attempt)
        {
            const auto corner = editor->getScreenBounds().getBottomRight() - juce::Point<int> (4, 4);
            ASSERT_TRUE (hvntest::dragMouse (corner, corner + by, [&] { return sizeOf (*editor) == wanted; }));
            pump (200);
        }
        EXPECT_NE (sizeOf (*editor), before) << "the grip under the legend did not resize the window";
        EXPECT_EQ (current().width + "x" + current().height, sizeOf (*editor));
    };
    dragGrip ({ 120, 60 });
    const int W = editor->getWidth(), H = editor->getHeight();
    EXPECT_EQ (current().legendLeft.getIntValue(), W - 200) << "the legend keeps its distance to the corner";

    // Opened, the legend covers an area of the plot left of the closed one, which turns lighter.
    // Its wrench sits 19 pixels left of the closed legend's right edge (which has followed the
    // corner) and 19 below its top; the legend is 94 pixels high with one plot line and 26 more
    // for each further one, so the wrench is looked for as a user would, from one line up.
    const juce::Rectangle<int> leftOfClosed (W - 500, H - 200, 200, 80);
    const double plotBrightness = meanBrightness (leftOfClosed + origin);
    const auto isOpen = [&] { return meanBrightness (leftOfClosed + origin) >= plotBrightness + 8.0; };
    for (int attempt = 0; attempt < 2 && ! isOpen(); ++attempt)
        for (int lines = 1; lines <= 4 && ! isOpen(); ++lines)
        {
            const auto wrench = origin + juce::Point<int> (W - 19, H - (94 + 26 * (lines - 1)) + 19);
            ASSERT_TRUE (hvntest::dragMouse (wrench, wrench));
            hvntest::pumpUntil (isOpen, 1000);
        }
    ASSERT_TRUE (isOpen()) << "the wrench did not open the legend (" << plotBrightness << " -> "
                           << meanBrightness (leftOfClosed + origin) << ")";
    picture ("open");
    dragGrip ({ 100, 50 });
    picture ("open-resized");
    hvntest::closeEditor (editor);
}

// GTK gives an embedded view a passing 1x1 size while a host opens it: the plug-in's window is
// resized under it, then given its size back. The stored legend and window stay as they were,
// and the state saved afterwards carries them.
void passingTinySizeKeepsTheWindowState (const Format& format)
{
    auto loaded = load (format);
    ASSERT_TRUE (loaded);
    auto editor = openEditor (*loaded.instance);
    ASSERT_NE (editor, nullptr);
    ASSERT_EQ (sizeOf (*editor), "680x539");
    const auto before = windowState (savedState (*loaded.instance));
    ASSERT_EQ (before.legendLeft, "90.0");

    const juce::Point<int> full (680, 539), tiny (1, 1);
    ASSERT_TRUE (hvntest::resizeInnermostWindow (full, tiny)) << "no plug-in window of 680x539";
    pump (300);
    ASSERT_TRUE (hvntest::resizeInnermostWindow (tiny, full)) << "the plug-in's window did not take 1x1";
    pump (300);

    const auto after = windowState (savedState (*loaded.instance));
    EXPECT_EQ (after.legendLeft, before.legendLeft);
    EXPECT_EQ (after.legendTop, before.legendTop);
    EXPECT_EQ (after.width, before.width);
    EXPECT_EQ (after.height, before.height);
    hvntest::closeEditor (editor);
}

// Closing the host's editor while configure events of the windows embedded in it keep coming,
// as from a busy X server: whatever the events post must not reach an editor already gone.
void closeWhileTheWindowsAreConfigured (const Format& format)
{
    auto loaded = load (format);
    ASSERT_TRUE (loaded);
    hvntest::AudioPlayer player (*loaded.instance, hvntest::Signal::sine, sampleRate, blockSize);
    player.start();
    for (int round = 0; round < 5; ++round)
    {
        SCOPED_TRACE (round);
        auto editor = openEditor (*loaded.instance);
        ASSERT_NE (editor, nullptr);
        {
            hvntest::ConfigureStorm storm (*editor);
            ASSERT_TRUE (hvntest::pumpUntil ([&] { return storm.eventsSent() > 200; }, 10000)) << "no embedded windows";
            hvntest::closeEditor (editor);
        }
        // Whatever the storm's last events posted runs now.
        pump (100);
        EXPECT_EQ (loaded.instance->getActiveEditor(), nullptr);
    }
    player.stop();
    EXPECT_EQ (player.badBlocks(), 0);
}

// A host closing the plug-in while its editor is open: the editor goes, then the instance,
// with audio stopped just before and no message loop in between, so that nothing of the editor
// (its tick thread, pending callbacks, the OpenGL context) may outlive it. (Not closeEditor: the
// close comes right after the editor's first moments, as a host's may; only the host's own
// embedding is let go first, see releaseEmbedding.)
void closeWithEditorOpen (const Format& format)
{
    for (const int openMs : { 0, 5, 40, 300 })
    {
        SCOPED_TRACE (openMs);
        auto loaded = load (format);
        ASSERT_TRUE (loaded);
        hvntest::AudioPlayer player (*loaded.instance, hvntest::Signal::sine, sampleRate, blockSize);
        player.start();
        auto editor = hvntest::openEditorOnDesktop (*loaded.instance);
        ASSERT_NE (editor, nullptr);
        pump (openMs);
        hvntest::releaseEmbedding (*editor);
        player.stop();
        editor.reset();
        loaded.instance->releaseResources();
        loaded.instance.reset();
        // Whatever the plug-in left queued runs now, after it is gone.
        pump (100);
        EXPECT_EQ (player.badBlocks(), 0);
    }
}

struct Check
{
    const char* name;
    void (*run) (const Format&);
};

const Check checks[] = {
    { "EditorOpenCloseWhileAudioRuns", openCloseWhileAudioRuns },
    { "TwoInstancesWithEditorsOpen", twoInstancesWithEditorsOpen },
    { "EditorScaleRoundTrip", scaleRoundTrip },
    { "WindowStateSavedWithEditorOpen", windowStateSavedWithEditorOpen },
    { "PassingTinySizeKeepsTheWindowState", passingTinySizeKeepsTheWindowState },
    { "GripResizesUnderTheLegend", gripResizesUnderTheLegend },
    { "CloseWithEditorOpen", closeWithEditorOpen },
    { "CloseWhileTheWindowsAreConfigured", closeWhileTheWindowsAreConfigured },
};

void PrintTo (const Check& check, std::ostream* os) { *os << check.name; }

class EditorConformance : public testing::TestWithParam<std::tuple<Format, Check>>
{
};

TEST_P (EditorConformance, Check)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display (the test run provides Xvfb)";
    const auto& [format, check] = GetParam();
    check.run (format);
}

INSTANTIATE_TEST_SUITE_P (Bundle, EditorConformance,
                          testing::Combine (testing::ValuesIn (formats), testing::ValuesIn (checks)),
                          [] (const testing::TestParamInfo<EditorConformance::ParamType>& info)
                          {
                              return std::string (std::get<0> (info.param).name) + "_" + std::get<1> (info.param).name;
                          });

} // namespace
