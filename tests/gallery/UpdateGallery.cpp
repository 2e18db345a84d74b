/*
 * Renders the settings overlay's Updates page once for each answer a version query can leave (no
 * connection, server error, a newer version, up to date) at every gallery scale, then writes the
 * cells and their captions as one PNG sheet per scale. Each cell gets its own test processor whose
 * controller stores the last check's version and time. The overlay's newerVersionCheck and clock
 * are replaced, so the page depends only on that row's values. The settings document, default look
 * and feel, platform hooks and last settings page are reset before the cells are made and restored
 * afterwards.
 */
#include "framework/core/GlobalSettingsStore.h"
#include "framework/core/ProcessorTestSupport.h"
#include "framework/lookandfeel/LookAndFeelOverlay.h"
#include "framework/overlays/PlatformServices.h"
#include "framework/overlays/SettingsOverlay.h"

#include "support/Gallery.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

// The Updates page of the settings in each state a version query can leave it in.
TEST (UpdateGallery, UpdateStatusAfterEachKindOfAnswer)
{
    // Starts from an empty test home and a released settings document, so no update state from an
    // earlier test reaches the page.
    hvntest::clearTestHome();
    GlobalSettingsStore::releaseDocument();
    LookAndFeelOverlay look;
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
    const auto saved = hvnplatform::hooks();
    // A no-op alert hook keeps any dialog from blocking the test; the saved hooks are put back at
    // the end.
    hvnplatform::hooks().alert = [] (hvnplatform::AlertIcon, const juce::String&, const juce::String&,
                                     const juce::String&, juce::Component*) {};

    // The overlays' clock returns this fixed instant, so each row's age is exact: the last row's
    // check lies 3 * 3600000 + 5000 = 10805000 ms before it.
    const juce::int64 now = 1765000000000;
    const struct
    {
        const char* caption;
        const char* version;
        juce::int64 ago;
        bool newer;
        const char* error;
    } states[] = {
        { "no connection", "1.0.7", 0, false, "http error status: 0" },
        { "server error", "1.0.7", 0, false, "http error status: 503" },
        { "newer version known", "1.0.8", 5000, true, "" },
        { "up to date, checked 3 hours ago", "1.0.7", 3 * 3600000 + 5000, false, "" },
    };

    for (const auto scale : hvntest::galleryScales)
    {
        std::vector<std::unique_ptr<proctest::TestProcessor>> processors;
        std::vector<std::unique_ptr<SettingsOverlay>> overlays;
        juce::Array<juce::Component*> cells;
        juce::StringArray captions;
        for (const auto& state : states)
        {
            processors.push_back (std::make_unique<proctest::TestProcessor>());
            auto& controller = processors.back()->controller;
            controller.setSetting ("last_update_check", "version", state.version);
            // The check time is stored as a string of milliseconds, the same unit the clock lambda
            // returns.
            controller.setSetting ("last_update_check", "time", juce::String (now - state.ago));

            auto overlay = std::make_unique<SettingsOverlay> ("SETTINGS", 0, &controller, nullptr);
            const bool newer = state.newer;
            // Captured by value, because the lambdas are called long after this loop iteration has
            // ended.
            overlay->newerVersionCheck = [newer] { return newer; };
            overlay->clock = [now] { return now; };
            overlay->setInitialStates (1, 100.0, true, scale, false);
            // The error text goes in first (empty for the two answered rows), then the version
            // text through the same callback a finished query would use.
            overlay->refreshUpdateStatus (state.error);
            overlay->urlTextReceived (nullptr, state.version);
            overlay->showSettingsPage (SettingsOverlay::updates);
            overlay->setScale (scale);
            cells.add (overlay.get());
            captions.add (state.caption);
            overlays.push_back (std::move (overlay));
        }
        const auto sheet = hvntest::gallerySheet (cells, captions, 2);
        EXPECT_TRUE (hvntest::imageHasContent (sheet));
        EXPECT_TRUE (hvntest::writeGalleryPng ("settings-update-status", scale, sheet).existsAsFile());
        // Overlays go before processors, since each overlay was given a pointer to its processor's
        // controller.
        overlays.clear();
        processors.clear();
    }

    // The static page index is reset so later tests do not open on the Updates page.
    SettingsOverlay::lastSettingsPage = 0;
    hvnplatform::hooks() = saved;
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    GlobalSettingsStore::releaseDocument();
}
