// JUCE's own windows in the overlay style that the editor installs as the default look-and-feel:
// the non-native file chooser, the Standalone's audio settings and a Standalone-like title bar
// with its "Options" button, at every UI scale.

#include "framework/lookandfeel/LookAndFeelOverlay.h"

#include "support/Gallery.h"
#include "support/StockWindows.h"

#include <gtest/gtest.h>

namespace
{

TEST (StockWindowsGallery, FileChooser)
{
    // A fixed folder, so the page shows the same path on every run.
    stockwindows::ChooserFolder folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                                            .getChildFile ("quillo-chooser"));
    for (auto s : hvntest::galleryScales)
    {
        stockwindows::DefaultOverlay defaults (s);
        stockwindows::FileChooserWindow chooser (folder.folder);
        const auto sheet = hvntest::gallerySheet ({ &chooser }, { "file chooser (save)" }, 1);
        EXPECT_TRUE (hvntest::imageHasContent (sheet));
        hvntest::writeGalleryPng ("stock-file-chooser", s, sheet);
    }
}

TEST (StockWindowsGallery, AudioSettings)
{
    for (auto s : hvntest::galleryScales)
    {
        stockwindows::DefaultOverlay defaults (s);
        stockwindows::DeviceSettingsWindow window;
        const auto sheet = hvntest::gallerySheet ({ &window }, { "Standalone audio settings" }, 1);
        EXPECT_TRUE (hvntest::imageHasContent (sheet));
        hvntest::writeGalleryPng ("stock-audio-settings", s, sheet);
    }
}

TEST (StockWindowsGallery, TitleBarWithOptionsButton)
{
    for (auto s : hvntest::galleryScales)
    {
        stockwindows::DefaultOverlay defaults (s);
        stockwindows::TitleBarWindow wide ("HVN Quillo", 680), narrow ("HVN Quillo", 400);
        const auto sheet = hvntest::gallerySheet ({ &wide, &narrow }, { "680 wide", "400 wide" }, 1);
        EXPECT_TRUE (hvntest::imageHasContent (sheet));
        hvntest::writeGalleryPng ("stock-title-bar", s, sheet);
    }
}

} // namespace
