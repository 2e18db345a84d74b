#pragma once

#include "framework/core/HalvornAudioProcessor.h"
#include "framework/editor/AsyncUrl.h"
#include "framework/editor/PresetComboBox.h"
#include "framework/overlays/DynamicHelpOverlay.h"
#include "framework/overlays/HVNDialog.h"
#include "framework/overlays/InfoBanner.h"
#include "framework/lookandfeel/LookAndFeelContextMenu.h"
#include "framework/lookandfeel/LookAndFeelOverlay.h"
#include "framework/lookandfeel/LookAndFeelToolbar.h"
#include "framework/lookandfeel/LookAndFeelToolbarAB.h"
#include "framework/lookandfeel/LookAndFeelToolbarSymbol.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

class BetterSlider;
class WindowOverlay;

// The black cover over the whole window during the first ticks, so that nothing half-built shows.
class Curtain : public juce::Component
{
public:
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    void resized() override {}
};

// The base of every editor window of the maker's plug-ins: the toolbar (undo, redo, the preset
// box with previous and next, A/B with the copy buttons, help and settings), the frame tick on a
// thread of its own, the UI scale, and the hosting of the dialog window and the banner.
//
// Everything runs on the message thread except TimerThread::run. An editor must never be deleted
// from inside its own tick: the destructor waits for running ticks to end.
class HalvornEditor : public juce::AudioProcessorEditor,
                      public juce::Slider::Listener,
                      public juce::Button::Listener,
                      public juce::TextEditor::Listener,
                      public juce::ComboBox::Listener,
                      public juce::ChangeListener,
                      public juce::KeyListener,
                      public juce::ActionListener,
                      public AsyncUrl::Listener,
                      public HVNDialog::Listener
{
public:
    // Paces the ticks: one message per period, waiting for each to be handled before the next.
    class TimerThread : public juce::Thread
    {
    public:
        TimerThread() : juce::Thread ({}) {}
        void run() override;

        // The extra wait before posting: 2 ms when the last tick of any editor ended at `now` or
        // one millisecond before, else none.
        static int gapBeforePostMs (uint32_t now, uint32_t lastTickEnd);
        // Waits for a posted tick in steps of 10 ms, at most 50 of them: `waitStep` waits one
        // step and says whether the tick was handled; `shouldExit` ends the wait early. Returns
        // the milliseconds asked for.
        template <typename WaitStep, typename ShouldExit>
        static int waitForTick (WaitStep&& waitStep, ShouldExit&& shouldExit)
        {
            // A tick slower than this lets the thread go on; the next one then queues behind it.
            constexpr int stepMs = 10, maxSteps = 50;
            int waited = 0;
            for (int i = 0; i < maxSteps; ++i)
            {
                waited += stepMs;
                if (waitStep (stepMs) || shouldExit())
                    break;
            }
            return waited;
        }

        HalvornEditor* editor = nullptr;
        int32_t periodMs = 0;
    };

    // Runs one tick on the message thread, provided its editor is still registered.
    class TimerThreadMessage : public juce::MessageManager::MessageBase
    {
    public:
        using Ptr = juce::ReferenceCountedObjectPtr<TimerThreadMessage>;

        explicit TimerThreadMessage (HalvornEditor* e) : editor (e) {}
        void messageCallback() override;

        HalvornEditor* editor = nullptr;
        juce::WaitableEvent done;
    };

    explicit HalvornEditor (HalvornAudioProcessor& processor);
    ~HalvornEditor() override;

    //==============================================================================
    // Hooks of the product editor.
    virtual void frameTick();
    virtual void showContextMenu (const juce::MouseEvent& event, juce::PopupMenu& menu);
    virtual void setUIScale (float scale);
    virtual void applyUIScale();
    virtual void copyStateToClipboard();
    virtual void pasteStateFromClipboard();
    virtual void pasteStateText (const juce::String& text);
    virtual void onFrameTick() {}
    virtual void applySliderSettings (int sliderMode, int mouseSensitivity, int incrementMode);
    // `source` is the component whose menu produced the result; the framework ignores it.
    virtual void handleMenuResult (int result, juce::Component* source);
    virtual void addHelpAreas (DynamicHelpOverlay* overlay);
    virtual void setFrameRate (int framesPerSecond);

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;
    int getControlParameterIndex (juce::Component& component) override;

    // Listener operations; their handlers beyond the frame tick come with the toolbar commands.
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void actionListenerCallback (const juce::String& action) override;

    // Context help on or off, as the help button's toggle state says.
    void setHelpVisible (bool on);

    // The settings dialog, filled from the present settings; replaces any open dialog.
    void openSettings();
    static juce::String makeAboutText (int wrapperType);

    // The context menu: the product's items, then the framework's (scale, instance, state).
    juce::PopupMenu makeContextMenu (const juce::PopupMenu& productItems);

    // The modal callback of the context menu and the preset box's menu.
    static void popupMenuCallback (int result, juce::Component* component);

    // The update query: one fetch at a time on `asyncUrl`; its replies arrive on the fetching
    // thread under the message-manager lock.
    void requestLatestVersion();
    void checkForNewerVersion();
    void urlTextReceived (AsyncUrl* fetcher, const juce::String& text) override;
    void urlError (AsyncUrl* fetcher, const juce::String& statusText) override;
    // The version endpoint with the product as its query; empty when the build names no host.
    static juce::URL makeVersionQueryUrl();
    static juce::URL versionQueryUrlOn (const juce::String& host);
    // Tick step: the update banner, once a day across all instances, when a newer version is known.
    void showUpdateBannerIfDue();
    // Milliseconds from a stored update time stamp to now. The text reads as C's atoll does (no
    // number reads 0, out-of-range numbers stop at the ends); none for a stamp before 1970, which
    // no check ever wrote, or one whose distance to now does not fit 64 bits.
    static std::optional<juce::int64> stampAge (juce::int64 now, const juce::String& stamp);
    // Milliseconds since 1970 for the update bookkeeping; tests set their own clock.
    std::function<juce::int64()> wallClock;

    //==============================================================================
    // The process-wide set of live editors. A tick message runs only for a registered editor.
    static juce::CriticalSection& editorRegistryLock();
    static bool isRegistered (const HalvornEditor* editor);
    static int getNumRegisteredEditors();

    // Shared by every editor's tick thread: when the last tick of any editor ended.
    static std::atomic<uint32_t> lastTickEndMs;

    //==============================================================================
    HalvornAudioProcessor& halvornProcessor;

    LookAndFeelToolbar toolbarLookAndFeel;
    LookAndFeelToolbarAB abLookAndFeel;
    LookAndFeelToolbarBA baLookAndFeel;
    LookAndFeelToolbarSymbol symbolLookAndFeel;
    LookAndFeelOverlay overlayLookAndFeel;
    LookAndFeelContextMenu contextMenuLookAndFeel;
    juce::String latestVersion;
    bool newerVersionAvailable = false;
    TimerThread timerThread;
    AsyncUrl asyncUrl;
    int32_t baseWidth = 400;
    int32_t baseHeight = 300;
    int32_t toolbarHeight = 28;
    float uiScale = 1.0f;
    juce::Array<BetterSlider*> sliders;
    bool sliderSettingsDirty = true;
    bool uiScaleMenuEnabled = true;
    juce::TooltipWindow tooltipWindow { nullptr, 700 };
    Curtain curtain;
    juce::ToggleButton undoButton;
    juce::ToggleButton redoButton;
    juce::ToggleButton copyAToBButton;
    juce::ToggleButton copyBToAButton;
    juce::ToggleButton helpButton;
    juce::ToggleButton settingsButton;
    juce::ToggleButton aButton;
    juce::ToggleButton bButton;
    juce::ToggleButton previousPresetButton;
    juce::ToggleButton nextPresetButton;
    PresetComboBox presetBox;
    // The help overlay while open, a child of the editor.
    std::unique_ptr<DynamicHelpOverlay> helpOverlay;
    std::unique_ptr<HVNDialog> dialog;
    // Owned by `dialog`; null whenever `dialog` is.
    WindowOverlay* shownOverlay = nullptr;
    std::unique_ptr<InfoBanner> infoBanner;
    ParamController* paramController = nullptr;
    int32_t frameCount = 0;
    int32_t bannerPhase = 0;
    int32_t framesPerSecond = 25;
    std::atomic<int32_t> busyCount { 0 };
    // Update queries asked for by the tick or the settings, started or not.
    int32_t latestVersionRequests = 0;

    // The running version, written to the settings on first start.
    static const char* const runningVersion;

    // Shows the overlay in a new modal dialog window, replacing any open one. The window owns
    // the overlay from here on.
    void showOverlayDialog (WindowOverlay* overlay);
    // Replaces the banner across the toolbar; a time-out of 0 keeps it until it is closed.
    void showInfoBanner (juce::Colour colour, const juce::String& text, const juce::String& actionId, int timeoutMs);
    void dialogClosed (HVNDialog* window) override;

protected:
    // Gives the help overlay, the banner and an open dialog the editor's scale.
    void rescaleOverlays();

private:
    void buildPresetBoxItems();
    void deleteDialog();
    void deleteInfoBanner();
    void applySliderScale();
    void refreshSliderDefaults();
    void refreshToolbar();
    void refreshUndoTooltips();
    void refreshPresetNames();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvornEditor)
};
