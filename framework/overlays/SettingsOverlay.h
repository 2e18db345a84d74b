#pragma once

#include "framework/editor/AsyncUrl.h"
#include "framework/lookandfeel/LookAndFeelOverlayVariants.h"
#include "framework/overlays/AbstractOverlay.h"
#include "framework/overlays/MenuMarker.h"
#include "framework/overlays/MouseToggleButton.h"

#include <functional>
#include <memory>

class HalvornEditor;
class ParamController;

// The maker's links in one place. Their host is the build's product-page host; with none, every
// link is empty and opens nothing.
namespace hvnlinks
{
// "https://" + host + path; empty when there is no host.
juce::URL onHost (const juce::String& host, const char* path);
constexpr const char* productPagePath = "/hvn-quillo/";
juce::URL productPage();
juce::URL manual();
juce::URL videoTutorial();
juce::URL bugReport();
juce::URL facebook();
juce::URL twitter();
juce::String supportAddress();

// "mailto:" + address with the subject "Technical support for <product>"; empty without an address.
juce::URL supportMail (const juce::String& address);
} // namespace hvnlinks

// The settings panel: eight pages behind a column of tabs, the last page shown remembered for
// the process. Most controls report an action string that the editor shell carries out by
// reading the controls; the overlay itself switches pages, writes the AAX switches, opens links
// and manages the local data.
class SettingsOverlay : public WindowOverlay,
                        public AsyncUrl::Listener,
                        public juce::Slider::Listener,
                        public juce::TextEditor::Listener,
                        public juce::ComboBox::Listener,
                        public juce::Timer
{
public:
    enum Page { sliders, graphics, processing, aaxConfig, localData, updates, help, about, numPages };

    SettingsOverlay (const juce::String& title, int wrapperType, ParamController* paramController,
                     HalvornEditor* editor);
    ~SettingsOverlay() override;

    void showSettingsPage (int index);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void setScale (float s) override;
    // Once in a window of its own, the overlay brings a tooltip window for it: the editor's
    // tooltip window cannot show over the dialog.
    void parentHierarchyChanged() override;

    void sliderValueChanged (juce::Slider* slider) override;
    void comboBoxChanged (juce::ComboBox*) override {}
    void timerCallback() override {}

    // Replies of a version query: both refresh the newer-version flag and the marker.
    void urlTextReceived (AsyncUrl* fetcher, const juce::String& text) override;
    void urlError (AsyncUrl* fetcher, const juce::String& status) override;

    //==============================================================================
    // For the opener, right after construction: the controls' states from the maker-wide
    // settings (sliderMode, mouseSensitivity, checkForUpdate), the UI scale and the rendering
    // switch, plus the store's own entries (slider increment mode, AAX switches). No notification.
    void setInitialStates (int sliderMode, double mouseSensitivity, bool checkForUpdate, float uiScale,
                           bool highestQuality);
    // Stores latency and rate and writes the processing text.
    void setProcessingInfo (int latencySamples, double sampleRate);
    static juce::String makeProcessingText (int latencySamples, double sampleRate);
    void setAboutText (const juce::String& text);

    // The update status text and the two update buttons; an error text wins over the store.
    void refreshUpdateStatus (const juce::String& errorText);
    static juce::String elapsedPhrase (juce::int64 elapsedMs);

    // The local-data operations behind the Local Data page. Export and import ask for a file
    // first, asynchronously; the ...To / ...From forms do the work on a given file.
    void exportLocalData();
    void importLocalData();
    void deleteLocalData();
    void revealLocalData();
    void exportLocalDataTo (const juce::File& target);
    void importLocalDataFrom (const juce::File& package);

    // The folder-access check of the constructor; alerts go through the platform hooks.
    void checkConfigFolderAccess();

    // The host's plug-in cache file that the legacy-id switch deletes.
    static juce::File hostCacheFile();
    static std::function<juce::File()> hostCacheFileOverride;

    //==============================================================================
    static const juce::String settingsTabTitles[numPages];
    static int lastSettingsPage;

    LfTextEditor textEditorLookAndFeel;
    LookAndFeelOverlayCheckbox checkboxLookAndFeel;
    LookAndFeelOverlaySymbol symbolLookAndFeel;
    HalvornEditor* editor = nullptr;

    // Sliders
    juce::Label continuousDragLabel;
    juce::ToggleButton linearButton { "Linear" };
    juce::ToggleButton velocityButton { "Velocity" };
    juce::Label dragSensitivityLabel;
    juce::Slider dragSensitivitySlider;
    juce::Label mouseConfigurationLabel;
    juce::ToggleButton invertButtonsToggle { "Invert Left/Right Buttons" };
    MouseToggleButton mouseToggle;
    // Graphics
    juce::Label uiScaleLabel;
    juce::ToggleButton scale100Button { "100%" };
    juce::ToggleButton scale125Button { "125%" };
    juce::ToggleButton scale150Button { "150%" };
    juce::Label frameRateLabel;
    juce::Slider frameRateSlider;
    // Processing
    juce::Label processingLabel;
    juce::TextEditor processingInfoText;
    juce::ToggleButton highestQualityToggle { "Highest quality rendering" };
    // AAX Config
    juce::Label aaxConfigLabel;
    juce::TextEditor aaxInfoText;
    juce::TextEditor oldStepModeInfoText;
    juce::ToggleButton oldStepModeToggle { "Force old step mode" };
    juce::TextEditor legacyPluginIdInfoText;
    juce::ToggleButton legacyPluginIdToggle { "Force legacy plugin ID compatibility" };
    // Local Data
    juce::Label localDataLabel;
    juce::TextEditor localDataInfoText;
    juce::Label importLabel;
    juce::TextButton importButton { "Import Zip" };
    juce::TextEditor importInfoText;
    juce::Label exportLabel;
    juce::TextEditor exportInfoText;
    juce::TextButton exportButton { "Export Zip" };
    juce::TextButton deleteButton;
    juce::TextButton revealButton;
    // Updates
    juce::Label productUpdatesLabel;
    juce::TextEditor updateStatusText;
    juce::TextButton checkNowButton { "Check for updates" };
    juce::TextButton downloadButton { "Download latest version" };
    juce::Label automaticLookupsLabel;
    juce::ToggleButton dailyCheckToggle { "Check for updates (once per day)" };
    // Help
    juce::Label documentationLabel;
    juce::TextButton manualButton { "User manual" };
    juce::TextButton videoTutorialButton { "Official video tutorial" };
    juce::TextButton bugReportButton { "Report a bug" };
    juce::TextButton supportButton { "Support" };
    // About
    juce::Label productTitleLabel;
    juce::ShapeButton logoButton { {}, juce::Colours::black, juce::Colours::black, juce::Colours::black };
    juce::TextButton websiteButton;
    juce::TextButton facebookButton;
    juce::TextButton twitterButton;
    juce::TextEditor aboutText;

    int latencySamples = 0;
    double sampleRate = 0.0;
    int wrapperType = 0;
    ParamController* paramController = nullptr;
    juce::Component pageHolder;
    juce::Component pages[numPages];
    juce::ToggleButton tabButtons[numPages];
    MenuMarker updateMarker;

    // The editor's newer-version check; tests answer it themselves.
    std::function<bool()> newerVersionCheck;
    // Milliseconds since 1970 for the elapsed-time phrase.
    std::function<juce::int64()> clock;

    // The maker logo, in its own units.
    static juce::Path makeLogoPath();

private:
    void addLabel (juce::Label& label, const juce::String& text, int page, juce::LookAndFeel& style);
    void addInfoText (juce::TextEditor& box, const juce::String& text, int page, bool hiddenScrollBars);
    void addButton (juce::Button& button, int page, juce::LookAndFeel& style);
    void addIconButton (juce::TextButton& button, juce::juce_wchar glyph, const juce::String& tooltip, int page);
    void setUpBarSlider (juce::Slider& slider, double maximum, double doubleClickValue, const juce::String& suffix);
    void refreshUpdateMarker();
    void aaxSwitchChanged (juce::ToggleButton& toggle, const juce::String& key);
    void alert (const juce::String& title, const juce::String& message, bool withOverlay = true);

    std::unique_ptr<juce::FileChooser> chooser;

public:
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;

private:

    JUCE_DECLARE_WEAK_REFERENCEABLE (SettingsOverlay)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsOverlay)
};
