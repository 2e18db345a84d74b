// The toolbar, slider, key and preset-box handlers of the editor shell, and the state text.
#include "framework/editor/HalvornEditor.h"

#include "framework/core/GlobalSettingsStore.h"
#include "framework/editor/BetterSlider.h"
#include "framework/editor/StateClipboard.h"
#include "framework/overlays/PresetOverlays.h"
#include "framework/overlays/SettingsOverlay.h"

namespace
{
// The bound parameter of a slider the editor listens to, or -1.
int boundParameterIndex (juce::Slider* slider)
{
    // Only BetterSlider controls carry a parameter index; any other slider gives -1, which the
    // handlers below ignore.
    auto* better = dynamic_cast<BetterSlider*> (slider);
    return better != nullptr ? better->getParameterIndex() : -1;
}

int hostIndexFor (const ParamController& controller, int ownIndex)
{
    // Without host ordering the own index is the host index; with it, an index past the end of
    // ownToHost maps to -1, so with 4 entries index 6 gives -1.
    if (! controller.hostOrderActive)
        return ownIndex;
    return ownIndex < static_cast<int> (controller.ownToHost.size()) ? controller.ownToHost[static_cast<size_t> (ownIndex)] : -1;
}

juce::String formatName (juce::AudioProcessor::WrapperType type)
{
    switch (type)
    {
        // Each name starts with a space; any other wrapper type gives an empty text.
        case juce::AudioProcessor::wrapperType_VST: return " VST2";
        case juce::AudioProcessor::wrapperType_VST3: return " VST3";
        case juce::AudioProcessor::wrapperType_AudioUnit: return " AU";
        case juce::AudioProcessor::wrapperType_AAX: return " AAX";
        default: return {};
    }
}
} // namespace

juce::String HalvornEditor::makeAboutText (int wrapperType)
{
    juce::String text;
    // __DATE__ and __TIME__ are fixed when this file is compiled.
    text << "Version: " << runningVersion << "\n"
         << "Build date: " << __DATE__ << ", " << __TIME__ << "\n"
         << "Format: " << formatName (static_cast<juce::AudioProcessor::WrapperType> (wrapperType)) << " 64bit (Intel)"
         << "\n\n"
         << "Designed and built by the Halvorn team."
         << "\n\n"
         << "Copyright (c) Halvorn. All rights reserved.\n";
    return text;
}

void HalvornEditor::openSettings()
{
    auto& p = halvornProcessor;
    auto& globals = p.globalParamList;

    auto* overlay = new SettingsOverlay ("SETTINGS", static_cast<int> (p.wrapperType), &p.controller, this);
    // Positions 0, 1 and 3 of the global list seed the slider mode, the drag sensitivity and the
    // update toggle, the same positions actionListenerCallback writes.
    overlay->setInitialStates (static_cast<int> (globals.getParameter (0).getValue()), globals.getParameter (1).getValue(),
                               globals.getParameter (3).getValue() != 0.0, uiScale, p.alwaysHighestQuality.load());
    // A latency change not yet announced to the host is the one that will apply.
    overlay->setProcessingInfo (p.latencyChanged ? p.pendingLatency : p.getLatencySamples(), p.sampleRate);
    overlay->setAboutText (makeAboutText (static_cast<int> (p.wrapperType)));
    overlay->refreshUpdateStatus ({});
    // From here the dialog window owns the overlay.
    showOverlayDialog (overlay);
}

//==============================================================================
void HalvornEditor::sliderValueChanged (juce::Slider* slider)
{
    const auto index = boundParameterIndex (slider);
    if (index < 0)
        return;
    halvornProcessor.setParameterFromEditor (index, static_cast<float> (slider->getValue()));
}

void HalvornEditor::sliderDragStarted (juce::Slider* slider)
{
    const auto index = boundParameterIndex (slider);
    if (index < 0)
        return;
    auto& c = halvornProcessor.controller;
    // Host gesture begins before the controller's; sliderDragEnded closes them in reverse order.
    halvornProcessor.beginHostGesture (hostIndexFor (c, index));
    c.beginParameterGesture (index);
}

void HalvornEditor::sliderDragEnded (juce::Slider* slider)
{
    const auto index = boundParameterIndex (slider);
    if (index < 0)
        return;
    auto& c = halvornProcessor.controller;
    c.endParameterGesture (index);
    // Reverse of sliderDragStarted: the controller's gesture ends first, then the host's.
    halvornProcessor.endHostGesture (hostIndexFor (c, index));
}

//==============================================================================
void HalvornEditor::buttonClicked (juce::Button* button)
{
    auto& c = halvornProcessor.controller;
    auto& p = halvornProcessor;

    // Every bank operation has released the controller lock before anything is published.
    const auto publishAndNotify = [&p] (bool changed)
    {
        // Nothing is published or notified when the bank operation reports no change.
        if (! changed)
            return;
        p.publishParameterChanges();
        p.notifyProcessorChanged();
    };

    if (button == &undoButton)
        publishAndNotify (c.undo());
    else if (button == &redoButton)
        publishAndNotify (c.redo());
    else if (button == &previousPresetButton)
        publishAndNotify (c.selectAdjacentPreset (-1));
    else if (button == &nextPresetButton)
        publishAndNotify (c.selectAdjacentPreset (1));
    else if (button == &aButton)
    {
        // A/B switches and copies always publish but never notify the processor.
        c.switchABState (true);
        p.publishParameterChanges();
    }
    else if (button == &bButton)
    {
        c.switchABState (false);
        p.publishParameterChanges();
    }
    else if (button == &copyAToBButton)
    {
        c.copyABState (true);
        p.publishParameterChanges();
    }
    else if (button == &copyBToAButton)
    {
        c.copyABState (false);
        p.publishParameterChanges();
    }
    else if (button == &helpButton)
        setHelpVisible (helpButton.getToggleState());
    else if (button == &settingsButton)
        openSettings();
}

//==============================================================================
void HalvornEditor::setHelpVisible (bool on)
{
    const auto removeHelp = [this]
    {
        if (helpOverlay == nullptr)
            return;
        removeChildComponent (helpOverlay.get());
        helpOverlay.reset();
        tooltipWindow.setEnabled (true);
    };

    if (! on)
    {
        removeHelp();
        return;
    }

    // The new overlay is filled and scaled before the old one is removed and it takes its place;
    // removeHelp re-enables tooltips, which are disabled again below while help shows.
    auto overlay = std::make_unique<DynamicHelpOverlay>();
    addHelpAreas (overlay.get());
    overlay->setScale (uiScale);
    removeHelp();
    helpOverlay = std::move (overlay);
    helpOverlay->addChangeListener (this);
    helpOverlay->addActionListener (this);
    helpOverlay->setScale (uiScale);
    helpOverlay->setBounds (0, 0, getWidth(), getHeight());
    addAndMakeVisible (*helpOverlay);
    // Raised above the toolbar without taking keyboard focus.
    helpOverlay->toFront (false);
    tooltipWindow.setEnabled (false);
}

void HalvornEditor::addHelpAreas (DynamicHelpOverlay* overlay)
{
    if (overlay == nullptr)
        return;
    overlay->clearHelpAreas();
    // Areas come from the buttons' bounds at this moment; the A/B area is A united with A>B, which
    // also cover B and B>A.
    overlay->addHelpArea (undoButton.getBounds().getUnion (redoButton.getBounds()), "undoRedo", 0);
    overlay->addHelpArea (nextPresetButton.getBounds().getUnion (previousPresetButton.getBounds()).getUnion (presetBox.getBounds()),
                          "presetManagement", 0);
    overlay->addHelpArea (copyAToBButton.getBounds().getUnion (aButton.getBounds()), "abStates", 0);
    overlay->addHelpArea (settingsButton.getBounds(), "settings", 0);
    overlay->addHelpArea (helpButton.getBounds(), "help", 0);
}

//==============================================================================
bool HalvornEditor::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Only command-modified keys are handled; any other key returns false and goes on to other
    // listeners.
    if (! key.getModifiers().isCommandDown())
        return false;

    // Upper-casing makes c and C, v and V act the same.
    const auto letter = juce::CharacterFunctions::toUpperCase (static_cast<juce::juce_wchar> (key.getKeyCode()));
    if (letter == 'V')
    {
        pasteStateFromClipboard();
        return true;
    }
    if (letter == 'C')
    {
        copyStateToClipboard();
        return true;
    }
    return false;
}

void HalvornEditor::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &presetBox)
        return;
    const auto id = presetBox.getSelectedId();
    // ID 0 means no selection and is ignored; otherwise ID 7 selects preset index 6.
    if (id == 0)
        return;
    halvornProcessor.controller.selectPreset (id - 1);
    halvornProcessor.publishParameterChanges();
    halvornProcessor.notifyProcessorChanged();
}

//==============================================================================
void HalvornEditor::copyStateToClipboard()
{
    // Uses the same root tag that pasteStateText requires when reading the text back.
    hvn::clipboard().copyText (hvn::makeStateText (halvornProcessor.controller, hvn::stateRootTag()));
}

void HalvornEditor::pasteStateFromClipboard()
{
    pasteStateText (hvn::clipboard().getText());
}

void HalvornEditor::pasteStateText (const juce::String& text)
{
    const auto root = hvn::parseStateText (text, hvn::stateRootTag());
    // Text that does not parse under the state root tag changes nothing.
    if (root == nullptr)
        return;

    auto& c = halvornProcessor.controller;
    {
        // Under the controller lock, the current name, values and extra strings go onto the undo
        // ring before the pasted values replace them, so undo brings the old state back.
        const juce::ScopedLock sl (c.lock);
        auto& bank = *c.paramManager;
        std::vector<double> values (static_cast<size_t> (c.getNumParameters()));
        for (int i = 0; i < c.getNumParameters(); ++i)
            values[static_cast<size_t> (i)] = bank.getParameter (i).getValue();
        c.undoRing.pushPresetValues (c.getCurrentPresetName(), values, bank.extraStrings);
        c.undoChanged = true;
        bank.loadValuesFromXml (*root);
        c.refreshPresetFlags();
    }

    // Publishing happens after the controller lock is released; dispatch runs only if the audio
    // callback lock is free at once, so the editor never waits on it.
    halvornProcessor.publishParameterChanges();
    {
        const juce::ScopedTryLock tl (halvornProcessor.getCallbackLock());
        if (tl.isLocked())
            halvornProcessor.dispatchParameterChanges();
    }

    // Without a _preset_name attribute, the paste only changes values.
    if (! root->hasAttribute ("_preset_name"))
        return;

    int freeSlot = -1;
    {
        const juce::ScopedLock fileLock (GlobalSettingsStore::settingsFileLock());
        // A negative slot means every user slot is in use.
        freeSlot = c.paramManager->findFreePresetSlot (c.productConfigFileName);
    }

    if (freeSlot < 0)
    {
        showOverlayDialog (new CannotCreatePresetOverlay ("ALL USER PRESET SLOTS IN USE"));
        return;
    }

    auto* overlay = new AddUserPresetOverlay ("CREATE USER PRESET", &c);
    // shownOverlay is checked afterwards, so the name field is filled only when this overlay is
    // the one shown.
    showOverlayDialog (overlay);
    // setText bypasses the field's own filter: apply it first.
    if (shownOverlay == overlay)
        overlay->nameEditor.setText (hvn::filterTypedName (root->getStringAttribute ("_preset_name")), false);
}
