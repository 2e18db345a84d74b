/*
 * Builds and tears down the editor shell. The constructor reconciles the stored version entries,
 * reads the stored UI scale and frame rate (writing defaults when they are absent), styles and
 * wires the toolbar buttons and the preset box, and adds the editor to a process-wide set guarded
 * by one critical section. The destructor undoes this in order: it stops the tick thread and waits
 * for running ticks, leaves the set, cancels any fetch, drops the overlays and detaches every
 * look-and-feel before they are destroyed. resized lays out the toolbar in pixels scaled by
 * uiScale, and popupMenuCallback hands a menu result back to the editor that asked for it.
 */
#include "framework/editor/HalvornEditor.h"

#include "framework/core/GlobalSettingsStore.h"
#include "framework/editor/ParamManagerComponent.h"
#include "framework/lookandfeel/IconTypeface.h"

#include <cmath>

const char* const HalvornEditor::runningVersion = "1.0.7";

namespace
{
// A function-local static, so the set is built on first use whatever the order of static
// initialisation; every access in this file holds editorRegistryLock.
std::set<const HalvornEditor*>& editorRegistry()
{
    static std::set<const HalvornEditor*> registry;
    return registry;
}

// n(x) of the toolbar layout: whole pixels of x at the scale, rounded.
int scaledRound (float x, float scale)
{
    // Rounds half up: at scale 1.25, 3 gives floor(4.25) = 4 and 22 gives floor(28.0) = 28.
    return (int) std::floor (x * scale + 0.5f);
}
} // namespace

juce::CriticalSection& HalvornEditor::editorRegistryLock()
{
    static juce::CriticalSection lock;
    return lock;
}

bool HalvornEditor::isRegistered (const HalvornEditor* editor)
{
    // The lock keeps the lookup consistent with inserts and erases made by other editors'
    // constructors and destructors.
    const juce::ScopedLock sl (editorRegistryLock());
    return editorRegistry().count (editor) != 0;
}

int HalvornEditor::getNumRegisteredEditors()
{
    const juce::ScopedLock sl (editorRegistryLock());
    return (int) editorRegistry().size();
}

//==============================================================================
HalvornEditor::HalvornEditor (HalvornAudioProcessor& processor)
    : juce::AudioProcessorEditor (processor),
      halvornProcessor (processor),
      paramController (&processor.controller)
{
    // Version bookkeeping: a newly installed version forgets what an older one had learnt.
    latestVersion = runningVersion;
    // latestVersion below only ever becomes the running version or the stored last-checked
    // version.
    newerVersionAvailable = false;
    juce::String lastChecked, current;
    paramController->getSetting ("last_update_check", "version", {}, lastChecked);
    paramController->getSetting ("current_version", "version", {}, current);
    // Any stored current version other than the running one makes both entries the running
    // version, so a latest version learnt by another install is dropped.
    if (current != runningVersion)
    {
        paramController->setSetting ("current_version", "version", runningVersion);
        paramController->setSetting ("last_update_check", "version", runningVersion);
        lastChecked = runningVersion;
    }
    // latestVersion ends as the stored last-checked version, which equals runningVersion right
    // after a new install.
    if (lastChecked != latestVersion)
        latestVersion = lastChecked;

    sliderSettingsDirty = true;
    setOpaque (true);
    wallClock = [] { return juce::Time::currentTimeMillis(); };
    asyncUrl.addListener (this);
    baseWidth = 400;
    baseHeight = 300;
    // uiScale still holds its member default of 1 here, because the stored scale is read only
    // below, so the toolbar height comes out as 28.
    toolbarHeight = scaledRound (28.0f, uiScale);

    // The stored scale is clamped here, not snapped: setUIScale snaps it.
    juce::String scaleText;
    // Only a non-empty stored text is used; a missing entry writes "1.0" back. Commas read as
    // decimal points, so "1,25" gives 1.25; "2" clamps to 1.5, and a non-number reads as 0 and
    // clamps to 1.
    if (paramController->getSetting ("ui_scale", "scale", {}, scaleText) && scaleText.isNotEmpty())
    {
        juce::String again;
        float value = 1.0f;
        if (paramController->getSetting ("ui_scale", "scale", {}, again))
            value = juce::jlimit (1.0f, 1.5f, again.replaceCharacter (',', '.').getFloatValue());
        uiScale = value;
    }
    else
    {
        paramController->setSetting ("ui_scale", "scale", "1.0");
    }

    // The overlay style becomes JUCE's process-wide default, which the destructor hands on or
    // clears.
    juce::LookAndFeel::setDefaultLookAndFeel (&overlayLookAndFeel);
    tooltipWindow.setLookAndFeel (&toolbarLookAndFeel);
    tooltipWindow.setOpaque (false);

    // Shared setup for every toolbar button: style, label, an optional tooltip (an empty one sets
    // none), this editor as listener, and visibility.
    auto initButton = [this] (juce::ToggleButton& button, juce::LookAndFeel& style, const juce::String& text,
                              const juce::String& tooltip)
    {
        button.setLookAndFeel (&style);
        button.setButtonText (text);
        if (tooltip.isNotEmpty())
            button.setTooltip (tooltip);
        button.addListener (this);
        addAndMakeVisible (button);
    };
    initButton (undoButton, symbolLookAndFeel, iconText (IconGlyph::arrowLeft), {});
    initButton (redoButton, symbolLookAndFeel, iconText (IconGlyph::arrowRight), {});
    initButton (helpButton, symbolLookAndFeel, iconText (IconGlyph::question), {});
    helpButton.setRepaintsOnMouseActivity (true);
    helpButton.setColour (juce::TextButton::textColourOnId, juce::Colours::orange);
    initButton (settingsButton, symbolLookAndFeel, iconText (IconGlyph::gear), {});
    initButton (aButton, abLookAndFeel, {}, "State A");
    initButton (bButton, baLookAndFeel, {}, "State B");
    initButton (copyAToBButton, toolbarLookAndFeel, "A > B", "Copy A to B");
    initButton (copyBToAButton, toolbarLookAndFeel, "A < B", "Copy B to A");

    presetBox.setLookAndFeel (&toolbarLookAndFeel);
    presetBox.setEditableText (false);
    presetBox.setJustificationType (juce::Justification::centredLeft);
    // Items and the selection are set before any notification can arrive, and the selection uses
    // dontSendNotification, so building the box does not run comboBoxChanged and reselect a
    // preset.
    buildPresetBoxItems();
    presetBox.addListener (this);
    // Item IDs are preset indices plus one, because a ComboBox ID of 0 means nothing is selected.
    presetBox.setSelectedId (paramController->paramManager->currentPresetIndex + 1, juce::dontSendNotification);
    addAndMakeVisible (presetBox);
    initButton (previousPresetButton, symbolLookAndFeel, iconText (IconGlyph::caretUp), {});
    initButton (nextPresetButton, symbolLookAndFeel, iconText (IconGlyph::caretDown), {});

    // Always on top, so it covers every child added after it.
    curtain.setAlwaysOnTop (true);
    addAndMakeVisible (curtain);

    addKeyListener (this);

    auto& bank = *paramController->paramManager;
    // Each parameter is flagged guiChanged so that all of them count as changed for the new
    // editor.
    for (int i = 0; i < bank.getNumParameters(); ++i)
        bank.getParameter (i).setChanged (Parameter::guiChanged);

    frameCount = 0;
    bannerPhase = 0;
    busyCount = 0;

    {
        const juce::ScopedLock sl (editorRegistryLock());
        // From here isRegistered reports this editor; the destructor erases it before any member
        // goes away.
        editorRegistry().insert (this);
    }

    setOpaque (true);
    juce::Component::unfocusAllComponents();

    juce::String fpsText;
    int fps = 25;
    // A missing entry stores "25" and uses 25.
    if (paramController->getSetting ("refreshRate", "fps", {}, fpsText))
        fps = fpsText.getIntValue();
    else
        paramController->setSetting ("refreshRate", "fps", "25");
    // Named explicitly: while this constructor runs, a derived override cannot be reached, and the
    // qualification makes the base's version plain.
    HalvornEditor::setFrameRate (fps);
}

HalvornEditor::~HalvornEditor()
{
    // The thread stops first; then the loop waits until busyCount falls to 0, so no tick still
    // uses the editor while it is torn down. A tick that deleted its own editor would wait here
    // forever.
    timerThread.stopThread (5000);
    while (busyCount.load() > 0)
        juce::Thread::sleep (10);

    {
        const juce::ScopedLock sl (editorRegistryLock());
        // Erased before the members go, so a tick message still queued finds the editor
        // unregistered and does nothing.
        editorRegistry().erase (this);
    }

    juce::PopupMenu::dismissAllActiveMenus();

    // The fetch is cancelled first, so the thread ends by itself within the wait.
    if (asyncUrl.isThreadRunning())
        asyncUrl.cancelAndStop (2000);

    deleteDialog();

    // Removing the help overlay re-enables the tooltip window that setHelpVisible disabled.
    if (helpOverlay != nullptr)
    {
        removeChildComponent (helpOverlay.get());
        helpOverlay.reset();
        tooltipWindow.setEnabled (true);
    }

    deleteInfoBanner();

    removeKeyListener (this);

    // The look-and-feels outlive every component that uses them; JUCE's default must not point
    // at a style that is about to go.
    for (auto* button : { &undoButton, &redoButton, &copyAToBButton, &copyBToAButton, &helpButton, &settingsButton,
                          &aButton, &bButton, &previousPresetButton, &nextPresetButton })
        button->setLookAndFeel (nullptr);
    presetBox.setLookAndFeel (nullptr);
    tooltipWindow.setLookAndFeel (nullptr);
    // Only when this editor's style is still the default: with two editors open, the one built
    // second made its own style the default, and closing the first leaves that alone.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &overlayLookAndFeel)
    {
        // Another open editor's overlay style takes over, so its alerts keep their look.
        juce::LookAndFeel* next = nullptr;
        {
            const juce::ScopedLock sl (editorRegistryLock());
            if (! editorRegistry().empty())
                next = &const_cast<HalvornEditor*> (*editorRegistry().begin())->overlayLookAndFeel;
        }
        juce::LookAndFeel::setDefaultLookAndFeel (next);
    }
}

//==============================================================================
void HalvornEditor::buildPresetBoxItems()
{
    // Factory presets take IDs 1 to numFactoryPresets; user presets follow after a separator, and
    // a user slot with no stored preset is listed but disabled.
    auto& bank = *paramController->paramManager;
    for (int i = 0; i < bank.numFactoryPresets; ++i)
        presetBox.addItem (paramController->getPresetName (i), i + 1);

    int numUser = 0;
    {
        const juce::ScopedLock sl (GlobalSettingsStore::settingsFileLock());
        // Only the count is read under the settings-file lock; the loop below works from this
        // copy.
        numUser = bank.numUserPresets;
    }
    if (numUser > 0)
    {
        presetBox.addSeparator();
        // With 5 factory presets and 3 user slots, the user items take IDs 6 to 8 and indices 5 to
        // 7 into presetSlots.
        for (int i = bank.numFactoryPresets; i < bank.numFactoryPresets + numUser; ++i)
        {
            presetBox.addItem (paramController->getPresetName (i), i + 1);
            presetBox.setItemEnabled (i + 1, bank.presetSlots[(size_t) i].stored);
        }
    }
}

//==============================================================================
void HalvornEditor::paint (juce::Graphics& g)
{
    // Fills every pixel, as setOpaque(true) tells JUCE it will.
    g.fillAll (juce::Colour (0xff000000));
}

void HalvornEditor::resized()
{
    const float s = uiScale;
    const int W = getWidth(), H = getHeight();
    auto n = [s] (float x) { return scaledRound (x, s); };
    // At scale 1.5 the buttons are n(24) = 36 wide and n(22) = 33 high, and the margin is n(3) =
    // 5.
    const int m = n (3), h = n (22), hh = n (11), w = n (24), wab = n (36), g = n (1), gap = n (14);

    curtain.setBounds (0, 0, W, H);
    // Settings and help are placed from the right edge, undo and redo from the left, and the
    // preset box takes the room between them.
    settingsButton.setBounds (W - g - m - w, m, w, h);
    helpButton.setBounds (settingsButton.getX() - w - g, m, w, h);
    undoButton.setBounds (m, m, w, h);
    redoButton.setBounds (undoButton.getRight() + g, m, w, h);

    // At scale 1 in a 400-pixel window, settings sits at 372, help ends at 371, and redo ends at
    // 52, so available = 372 - 52 - 24 - 72 - 70 = 154 and the box is 154 wide, below the n(214)
    // cap.
    const int available = (helpButton.getRight() + g) - redoButton.getRight() - w - 2 * wab - 5 * gap;
    const int boxWidth = juce::jmin (n (214), available);
    // setScale runs only when the box's scale differs from the editor's.
    if (presetBox.scale != s)
        presetBox.setScale (s);
    presetBox.setBounds (redoButton.getRight() + gap, m, boxWidth, h);

    previousPresetButton.setBounds (presetBox.getRight() + g, m, w, hh);
    // Previous and next share one column, stacked, each half a button high.
    nextPresetButton.setBounds (previousPresetButton.getX(), previousPresetButton.getBottom(), w, hh);
    aButton.setBounds (previousPresetButton.getRight() + gap, m, wab, h);
    // B lies on A's rectangle and B>A on A>B's, so each pair fills a single slot.
    bButton.setBounds (aButton.getBounds());
    copyAToBButton.setBounds (aButton.getRight() + g, m, wab, h);
    copyBToAButton.setBounds (copyAToBButton.getBounds());

    if (helpOverlay != nullptr)
    {
        helpOverlay->setBounds (0, 0, W, H);
        helpOverlay->repaint();
    }
    if (infoBanner != nullptr)
        infoBanner->setBounds (0, 0, W, toolbarHeight);
}

void HalvornEditor::mouseDown (const juce::MouseEvent& event)
{
    // A click does nothing while the editor or any of its parents is disabled.
    for (juce::Component* c = this; c != nullptr; c = c->getParentComponent())
        if (! c->isEnabled())
            return;

    // On Linux JUCE counts only the right button as a popup-menu click.
    if (event.mods.isRightButtonDown() || (event.mods.isLeftButtonDown() && event.mods.isCtrlDown()))
    {
        juce::PopupMenu menu;
        showContextMenu (event, menu);
    }
}

int HalvornEditor::getControlParameterIndex (juce::Component& component)
{
    // Only controls derived from ParamManagerComponent report a parameter; any other component
    // gives -1.
    if (auto* bound = dynamic_cast<ParamManagerComponent*> (&component))
        return bound->getParameterIndex();
    return -1;
}

//==============================================================================
void HalvornEditor::popupMenuCallback (int result, juce::Component* component)
{
    // The callback is static, so the editor is recovered from the component; any other component,
    // or null, drops the result, and no source is passed on.
    if (auto* editor = dynamic_cast<HalvornEditor*> (component))
        editor->handleMenuResult (result, nullptr);
}
