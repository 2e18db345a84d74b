/*
 * Draws gallery pictures of the framework editor: its toolbar in three A/B states, two banners
 * over the toolbar, and an empty overlay dialog frame, each at every gallery scale. ShellEditor
 * stops the editor's timer thread so that frames only advance when the test calls tick. Strip cuts
 * each editor picture down to toolbarHeight rows, and the strips are stacked on one-column sheets.
 * Each test clears the test home and releases the global settings document before it starts and
 * after it ends, so runs start from the same stored state.
 */
#include "framework/core/GlobalSettingsStore.h"
#include "framework/core/ProcessorTestSupport.h"
#include "framework/editor/HalvornEditor.h"
#include "framework/overlays/AbstractOverlay.h"

#include "support/Gallery.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

// The framework editor as it stands after start-up: curtain gone, toolbar refreshed.
class ShellEditor : public HalvornEditor
{
public:
    // The timer thread is stopped with a 5000 ms limit. From then on, frameTick runs only through
    // tick.
    explicit ShellEditor (HalvornAudioProcessor& p) : HalvornEditor (p) { timerThread.stopThread (5000); }
    void tick (int n)
    {
        for (int i = 0; i < n; ++i)
            frameTick();
    }
};

// A picture of a component cut to its top rows.
struct Strip : juce::Component
{
    // Keeps the full width and only the top `height` rows of the source picture.
    Strip (const juce::Image& source, int height) : image (source.getClippedImage ({ 0, 0, source.getWidth(), height }))
    {
        setSize (image.getWidth(), image.getHeight());
    }
    void paint (juce::Graphics& g) override { g.drawImageAt (image, 0, 0); }
    juce::Image image;
};

// The three toolbar states pictured, one strip each.
enum class ABState
{
    aActive,
    bActive,
    linked
};

TEST (EditorShellGallery, ToolbarInItsThreeABStates)
{
    hvntest::clearTestHome();
    GlobalSettingsStore::releaseDocument();

    for (float scale : hvntest::galleryScales)
    {
        std::vector<std::unique_ptr<Strip>> strips;
        juce::Array<juce::Component*> cells;
        juce::StringArray captions;

        for (auto state : { ABState::aActive, ABState::bActive, ABState::linked })
        {
            proctest::TestProcessor processor;
            auto& bank = processor.bank();
            // In the linked state only abLinked is true; bActive is true only in the B state.
            // abEqual is cleared in every state.
            bank.abLinked = state == ABState::linked;
            bank.bActive = state == ABState::bActive;
            processor.controller.abEqual = false;

            {
                // The editor lives in its own scope, so it is destroyed before the processor it
                // refers to. The Strip keeps its own picture.
                ShellEditor editor (processor);
                editor.setUIScale (scale);
                // Five frames carry the editor through start-up before it is resized.
                editor.tick (5);
                // Wider than the base editor, so the preset box takes its full width.
                editor.setSize ((int) (680 * scale), editor.getHeight());
                // The undo button shows enabled once there is something to undo.
                processor.setParameterFromEditor (proctest::gain, 0.8f);
                // One more frame lets the toolbar pick up the parameter change before painting.
                editor.tick (1);

                auto image = hvntest::paintComponent (editor);
                EXPECT_TRUE (hvntest::imageHasContent (image));
                strips.push_back (std::make_unique<Strip> (image, editor.toolbarHeight));
            }
            cells.add (strips.back().get());
            // Captions are added in the same order as the strips, so each caption matches its
            // strip.
            captions.add (state == ABState::aActive ? "A active" : state == ABState::bActive ? "B active" : "A/B linked");
        }

        auto sheet = hvntest::gallerySheet (cells, captions, 1);
        EXPECT_TRUE (hvntest::imageHasContent (sheet));
        // writeGalleryPng returns the written file; existsAsFile checks that the PNG is really on
        // disk.
        EXPECT_TRUE (hvntest::writeGalleryPng ("editor-toolbar", scale, sheet).existsAsFile());
    }
    GlobalSettingsStore::releaseDocument();
}

// Banners across the toolbar: the latency notice the tick shows and the update notice.
TEST (EditorShellGallery, Banners)
{
    hvntest::clearTestHome();
    GlobalSettingsStore::releaseDocument();

    for (float scale : hvntest::galleryScales)
    {
        std::vector<std::unique_ptr<Strip>> strips;
        juce::Array<juce::Component*> cells;
        juce::StringArray captions;
        // kind 0 is the latency banner, triggered through a frame tick; kind 1 is the update
        // banner, shown directly.
        for (int kind = 0; kind < 2; ++kind)
        {
            proctest::TestProcessor processor;
            ShellEditor editor (processor);
            editor.setUIScale (scale);
            editor.tick (5);
            editor.setSize ((int) (680 * scale), editor.getHeight());
            if (kind == 0)
            {
                // A pending latency plus the changed flag is what the next frame tick turns into
                // the banner.
                processor.pendingLatency = 1024;
                processor.latencyChanged = true;
                editor.tick (1);
            }
            else
            {
                editor.showInfoBanner (juce::Colours::yellowgreen,
                                       "Version 1.0.9 now available! Click here to open the product page.",
                                       "updateNotificationBanner_download", 0);
            }
            // Both kinds must leave an info banner in place before the picture is taken.
            EXPECT_NE (editor.infoBanner, nullptr);
            auto image = hvntest::paintComponent (editor);
            strips.push_back (std::make_unique<Strip> (image, editor.toolbarHeight));
            cells.add (strips.back().get());
            captions.add (kind == 0 ? "latency banner (1000 ms)" : "update banner (with action)");
        }
        auto sheet = hvntest::gallerySheet (cells, captions, 1);
        EXPECT_TRUE (hvntest::imageHasContent (sheet));
        hvntest::writeGalleryPng ("editor-banners", scale, sheet);
    }
    GlobalSettingsStore::releaseDocument();
}

// An empty framed panel in the dialog window, as the shell opens it.
class EmptyPanel : public WindowOverlay
{
public:
    EmptyPanel() : WindowOverlay ("SETTINGS") {}
    // Runs the base scaling first, then sizes the panel to 320×160 scaled pixels, or 640×320 at
    // scale 2.
    void setScale (float s) override
    {
        WindowOverlay::setScale (s);
        setSize (scaledPixels (320, s), scaledPixels (160, s));
    }
};

// The frame is painted from the editor's dialog window rather than from the editor itself.
TEST (EditorShellGallery, EmptyDialogFrame)
{
    // The dialog window lives on the desktop: this page needs a display.
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";

    hvntest::clearTestHome();
    GlobalSettingsStore::releaseDocument();
    for (float scale : hvntest::galleryScales)
    {
        proctest::TestProcessor processor;
        ShellEditor editor (processor);
        editor.setUIScale (scale);
        editor.showOverlayDialog (new EmptyPanel());
        // ASSERT stops this test at once if no dialog window was created, because the dereference
        // below needs one.
        ASSERT_NE (editor.dialog, nullptr);

        auto& window = *editor.dialog;
        // The picture is cleared and sized to the whole window, title bar included.
        juce::Image image (juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
        {
            // The Graphics object sits in its own scope, so drawing is finished before the image
            // is checked and written.
            juce::Graphics g (image);
            window.paintEntireComponent (g, true);
        }
        EXPECT_TRUE (hvntest::imageHasContent (image));
        hvntest::writeGalleryPng ("editor-dialog-frame", scale, image);
    }
    GlobalSettingsStore::releaseDocument();
}

} // namespace
