#pragma once

// JUCE's own windows as a user meets them beside the plug-in: the non-native file chooser, the
// Standalone's audio settings and a Standalone-like window with a button in its title bar. They
// are built off the desktop, so they paint into images without a display, and they take their
// look from whatever look-and-feel is the default.

#include "support/MessageLoop.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "framework/lookandfeel/LookAndFeelOverlay.h"

#include <memory>

namespace stockwindows
{

// The overlay style as the process-wide default at scale s, as the editor installs it, for as
// long as this lives.
struct DefaultOverlay
{
    explicit DefaultOverlay (float s)
    {
        look.scale = s;
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        // JUCE keeps the typeface it found for a font: fonts found under another default must go.
        juce::Typeface::clearTypefaceCache();
    }
    ~DefaultOverlay()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }
    LookAndFeelOverlay look;
};

// An audio device that needs no sound card: fixed names, rates and sizes, and no thread.
class FakeAudioDevice : public juce::AudioIODevice
{
public:
    FakeAudioDevice() : juce::AudioIODevice ("default", "Fake") {}

    juce::StringArray getOutputChannelNames() override { return { "Out 1", "Out 2" }; }
    juce::StringArray getInputChannelNames() override { return { "In 1", "In 2", "In 3", "In 4" }; }
    juce::Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { 256, 512 }; }
    int getDefaultBufferSize() override { return 512; }

    juce::String open (const juce::BigInteger& ins, const juce::BigInteger& outs, double rate, int size) override
    {
        inputs = ins;
        outputs = outs;
        sampleRate = rate > 0.0 ? rate : 44100.0;
        bufferSize = size > 0 ? size : 512;
        opened = true;
        return {};
    }
    void close() override { opened = false; }
    bool isOpen() override { return opened; }
    void start (juce::AudioIODeviceCallback*) override { playing = true; }
    void stop() override { playing = false; }
    bool isPlaying() override { return playing; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return bufferSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return outputs; }
    juce::BigInteger getActiveInputChannels() const override { return inputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    juce::BigInteger inputs, outputs;
    double sampleRate = 44100.0;
    int bufferSize = 512;
    bool opened = false, playing = false;
};

class FakeAudioDeviceType : public juce::AudioIODeviceType
{
public:
    FakeAudioDeviceType() : juce::AudioIODeviceType ("Fake") {}
    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool) const override { return { "default" }; }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool) const override { return device != nullptr ? 0 : -1; }
    bool hasSeparateInputsAndOutputs() const override { return false; }
    juce::AudioIODevice* createDevice (const juce::String&, const juce::String&) override { return new FakeAudioDevice(); }
};

// The Standalone's "Audio/MIDI Settings" content: its device selector (two inputs, two outputs,
// MIDI inputs, stereo pairs) under a "Mute audio input" toggle labelled "Feedback Loop:", on
// the window background of the look-and-feel, as JUCE's Standalone builds it. The first input
// pair is on, the second off.
struct DeviceSettings : public juce::Component
{
    DeviceSettings()
    {
        manager.addAudioDeviceType (std::make_unique<FakeAudioDeviceType>());
        manager.initialise (4, 2, nullptr, false);
        auto setup = manager.getAudioDeviceSetup();
        setup.inputChannels.clear();
        setup.inputChannels.setRange (0, 2, true);
        setup.useDefaultInputChannels = false;
        manager.setAudioDeviceSetup (setup, true);

        selector = std::make_unique<juce::AudioDeviceSelectorComponent> (manager, 0, 4, 0, 2, true, false, true, false);
        muteButton.setClickingTogglesState (true);
        addAndMakeVisible (*selector);
        addAndMakeVisible (muteButton);
        addAndMakeVisible (muteLabel);
        muteLabel.attachToComponent (&muteButton, true);
        setSize (500, 550);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
    }

    void resized() override
    {
        auto r = getLocalBounds();
        const int itemHeight = selector->getItemHeight();
        auto extra = r.removeFromTop (itemHeight);
        muteButton.setBounds (extra.proportionOfWidth (0.35f), itemHeight >> 1, extra.proportionOfWidth (0.60f), itemHeight);
        r.removeFromTop (itemHeight >> 1);
        selector->setBounds (r);
    }

    juce::AudioDeviceManager manager;
    std::unique_ptr<juce::AudioDeviceSelectorComponent> selector;
    juce::ToggleButton muteButton { "Mute audio input" };
    juce::Label muteLabel { "Feedback Loop:", "Feedback Loop:" };
};

// The settings in the dialog window that the Standalone opens for them ("Audio/MIDI Settings"),
// kept off the desktop with JUCE's own title bar.
struct DeviceSettingsWindow : public juce::DialogWindow
{
    DeviceSettingsWindow() : juce::DialogWindow ("Audio/MIDI Settings", juce::Colours::black, true, false)
    {
        setBackgroundColour (settings.getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
        setContentNonOwned (&settings, true);
        hvntest::pumpUntil ([this] { return settings.selector->getHeight() > 200; });
    }
    ~DeviceSettingsWindow() override { clearContentComponent(); }

    DeviceSettings settings;
};

// JUCE's non-native "save" file chooser on a folder with two files and a subfolder, as the
// plug-in shows it where no desktop chooser is installed. The dialog box sits in this holder
// instead of on the desktop.
struct FileChooserWindow : public juce::Component
{
    explicit FileChooserWindow (const juce::File& folder)
        : filter ("*.quillo;*.wav", "*", {}),
          browser (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::warnAboutOverwriting,
                   folder.getChildFile ("spectrum.quillo"), &filter, nullptr),
          box ("Save Plot Data", {}, browser, true, browser.findColour (juce::AlertWindow::backgroundColourId), this)
    {
        setSize (600, 500);
        box.setBounds (getLocalBounds());
        // The folder is read on a thread of its own.
        hvntest::pumpUntil ([this] { return listRows() >= 3; });
    }

    int listRows() const
    {
        if (auto* list = dynamic_cast<juce::ListBox*> (browser.getDisplayComponent()))
            return list->getModel() != nullptr ? list->getModel()->getNumRows() : 0;
        return 0;
    }

    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent browser;
    juce::FileChooserDialogBox box;
};

// A folder the file chooser lists: "Takes/", "alpha.wav", "beta.quillo".
struct ChooserFolder
{
    explicit ChooserFolder (juce::File where = juce::File::createTempFile ("chooser")) : folder (where)
    {
        folder.deleteRecursively();
        folder.createDirectory();
        folder.getChildFile ("Takes").createDirectory();
        folder.getChildFile ("alpha.wav").replaceWithText ("x");
        folder.getChildFile ("beta.quillo").replaceWithText ("x");
        // The list shows the dates: fixed ones keep its picture the same on every run.
        for (auto name : { "Takes", "alpha.wav", "beta.quillo" })
            folder.getChildFile (name).setLastModificationTime (juce::Time (2026, 0, 5, 9, 30));
    }
    ~ChooserFolder() { folder.deleteRecursively(); }

    juce::File folder;
};

// A document window like the Standalone's: minimise and close buttons, its title centred (JUCE's
// default), an "Options" button placed over the left of its title bar.
struct TitleBarWindow : public juce::DocumentWindow
{
    explicit TitleBarWindow (const juce::String& title = "HVN Quillo", int width = 680)
        : juce::DocumentWindow (title, juce::Colours::darkgrey,
                                juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false)
    {
        juce::Component::addAndMakeVisible (optionsButton);
        setSize (width, 120);
    }

    void resized() override
    {
        juce::DocumentWindow::resized();
        optionsButton.setBounds (8, 6, 60, getTitleBarHeight() - 8);
    }

    juce::TextButton optionsButton { "Options" };
};

} // namespace stockwindows
