/*
 * Paints every settings page at every scale. SettingsDefaults installs the overlay look-and-feel
 * as the default and replaces the platform hooks with no-ops for the test's lifetime, restoring
 * both when it is destroyed. A test processor supplies the controller, whose last update check
 * settings are seeded first. For each page and scale a fresh overlay is given its states,
 * processing info, about text and update status, shows the page, runs the message loop briefly and
 * is painted.
 */
#include "framework/core/ProcessorTestSupport.h"
#include "framework/lookandfeel/LookAndFeelOverlay.h"
#include "framework/overlays/PlatformServices.h"
#include "framework/overlays/SettingsOverlay.h"

#include "support/Gallery.h"

#include <gtest/gtest.h>

namespace
{
// The editor installs its overlay style as the default look-and-feel; message boxes and
// programs are kept off the screen.
struct SettingsDefaults
{
    // The current hooks are copied before they are replaced, and the destructor writes them back;
    // alerts and links do nothing, and launch reports success.
    SettingsDefaults() : saved (hvnplatform::hooks())
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        auto& h = hvnplatform::hooks();
        h.alert = [] (hvnplatform::AlertIcon, const juce::String&, const juce::String&, const juce::String&, juce::Component*) {};
        h.launch = [] (const juce::StringArray&) { return true; };
        h.openLink = [] (const juce::URL&) {};
    }

    ~SettingsDefaults()
    {
        hvnplatform::hooks() = saved;
        // This runs before the look member is destroyed, so the default no longer points at it
        // once it goes.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    LookAndFeelOverlay look;
    hvnplatform::Hooks saved;
};
} // namespace

TEST (SettingsGallery, EveryPageAtEveryScale)
{
    SettingsDefaults defaults;
    proctest::TestProcessor processor;
    processor.controller.setSetting ("last_update_check", "version", "1.0.7");
    // The last check is set to 90 seconds before now.
    processor.controller.setSetting ("last_update_check", "time", juce::String (juce::Time::currentTimeMillis() - 90000));

    // Every page uses wrapper 0 except the AAX configuration page, which gets the AAX wrapper
    // type.
    const struct { int page; const char* name; int wrapper; } pages[] = {
        { SettingsOverlay::sliders, "settings-sliders", 0 },
        { SettingsOverlay::graphics, "settings-graphics", 0 },
        { SettingsOverlay::processing, "settings-processing", 0 },
        { SettingsOverlay::aaxConfig, "settings-aax-config", (int) juce::AudioProcessor::wrapperType_AAX },
        { SettingsOverlay::localData, "settings-local-data", 0 },
        { SettingsOverlay::updates, "settings-updates", 0 },
        { SettingsOverlay::help, "settings-help", 0 },
        { SettingsOverlay::about, "settings-about", 0 },
    };

    for (const auto& p : pages)
        for (const auto s : hvntest::galleryScales)
        {
            // A new overlay for each page and scale, so that no state set by one pass reaches the
            // next.
            SettingsOverlay overlay ("SETTINGS", p.wrapper, &processor.controller, nullptr);
            overlay.newerVersionCheck = [] { return true; };
            overlay.setInitialStates (1, 120.0, true, s, true);
            overlay.setProcessingInfo (64, 48000.0);
            overlay.setAboutText ("Version: 1.0.7\nBuild date: 12 Dec 2026\nFormat: VST3 64bit (Intel)\n\n"
                                  "Design and code: the Halvorn team.\nThanks to everyone who tested early builds.");
            overlay.refreshUpdateStatus ({});
            overlay.urlTextReceived (nullptr, "1.0.7");
            overlay.showSettingsPage (p.page);
            overlay.setScale (s);
            // Runs the dispatch loop for 10 ms so that messages posted during setup are handled
            // before the paint.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

            const auto image = hvntest::paintComponent (overlay);
            EXPECT_TRUE (hvntest::imageHasContent (image)) << p.name;
            hvntest::writeGalleryPng (p.name, s, image);
        }

    // The page last shown is held on the class, so it is reset to 0 to keep later tests from
    // opening on it.
    SettingsOverlay::lastSettingsPage = 0;
}
