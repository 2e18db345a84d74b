/*
 * Drives the editor's periodic UI refresh. A TimerThread sleeps for the period set by
 * setFrameRate, posts a TimerThreadMessage to the message thread and waits for that message to run
 * frameTick before starting the next period, so ticks do not pile up. The static lastTickEndMs is
 * shared by every editor in the process and spaces their ticks apart. frameTick polls shared state
 * such as the settings counter, parameter change flags, preset bank flags and the latency flag,
 * and refreshes the toolbar, preset box, sliders and banners from it.
 */
#include "framework/editor/HalvornEditor.h"

#include "framework/core/GlobalSettingsStore.h"

// Millisecond counter at the end of the most recent tick of any editor; 0 until one finishes.
std::atomic<uint32_t> HalvornEditor::lastTickEndMs { 0 };

//==============================================================================
void HalvornEditor::setFrameRate (int requested)
{
    // Unsigned on purpose: a negative rate turns into a huge one and so into the maximum.
    framesPerSecond = (int32_t) juce::jlimit (5u, 100u, (unsigned int) requested);
    // The thread is stopped, waiting up to 5 s, before editor and period change, so run never
    // reads them half-updated. The period is 1000 / rate: 60 fps gives 16 ms, 5 gives 200, 100
    // gives 10.
    timerThread.stopThread (5000);
    timerThread.editor = this;
    timerThread.periodMs = 1000 / framesPerSecond;
    timerThread.startThread();
}

// Returns 2 ms when this tick would start in the same or the next millisecond as the last one
// ended, else 0; with lastTickEnd 1000, now 1000 or 1001 give 2 and 1002 gives 0.
int HalvornEditor::TimerThread::gapBeforePostMs (uint32_t now, uint32_t lastTickEnd)
{
    // Unsigned: the counter's wrap-around still counts as a following millisecond.
    return now == lastTickEnd || now == lastTickEnd + 1 ? 2 : 0;
}

void HalvornEditor::TimerThread::run()
{
    while (! threadShouldExit())
    {
        // A stop request can end any wait early, so the exit flag is checked after each wait.
        wait (periodMs);
        if (threadShouldExit())
            return;

        // Two editors whose ticks would follow each other within a millisecond leave the message
        // thread a gap.
        if (const int gap = gapBeforePostMs (juce::Time::getMillisecondCounter(), lastTickEndMs.load()); gap > 0)
            wait (gap);
        if (threadShouldExit())
            return;

        // The thread keeps its own reference to the message, so the done event stays valid while
        // it waits, even after delivery.
        TimerThreadMessage::Ptr message (new TimerThreadMessage (editor));
        message->post();

        // The wait gets two callbacks: one waiting up to stepMs on the message's done event, one
        // reporting a stop request.
        waitForTick ([&message] (int stepMs) { return message->done.wait (stepMs); },
                     [this] { return threadShouldExit(); });

        if (threadShouldExit())
            return;
        // Recorded so the next tick of any editor can keep its gap from this one.
        lastTickEndMs.exchange (juce::Time::getMillisecondCounter());
    }
}

void HalvornEditor::TimerThreadMessage::messageCallback()
{
    {
        const juce::ScopedLock sl (editorRegistryLock());
        // The editor may be destroyed between posting and delivery; the registry is checked under
        // its lock, and done is signalled either way so the thread is not left waiting.
        if (! isRegistered (editor))
        {
            done.signal();
            return;
        }
        // busyCount stays raised while frameTick runs outside the lock.
        ++editor->busyCount;
    }

    editor->frameTick();

    {
        const juce::ScopedLock sl (editorRegistryLock());
        // The count is lowered only if the editor is still registered after the tick.
        if (isRegistered (editor))
            --editor->busyCount;
    }
    done.signal();
}

//==============================================================================
void HalvornEditor::frameTick()
{
    auto& controller = *paramController;
    auto& bank = *controller.paramManager;

    // frameCount stops at 50, so the steps tied to ticks 3, 4 and 30 each happen once per editor.
    if (frameCount < 50)
        ++frameCount;

    // The curtain: black for three ticks, half for one, then gone.
    if (frameCount == 3 && curtain.getAlpha() != 0.5f)
        curtain.setAlpha (0.5f);
    if (frameCount == 4)
        removeChildComponent (&curtain);

    // Once per editor: the update query.
    if (frameCount == 30 && halvornProcessor.globalParamList.getParameter (3).getIntValue() == 1)
        requestLatestVersion();

    // A scale chosen in another instance arrives through the shared settings.
    const int32_t counter = GlobalSettingsStore::settingsChangeCounter.load();
    // Any change to the shared counter re-reads the scale. A stored "1,25" becomes 1.25; a missing
    // setting gives 1.0; values are limited to 1–2 and setUIScale then snaps them, so 2.0 ends up
    // as 1.0.
    if (counter != controller.seenSettingsChangeCounter)
    {
        controller.seenSettingsChangeCounter = counter;
        juce::String scaleText;
        float requested = 1.0f;
        if (controller.getSetting ("ui_scale", "scale", {}, scaleText))
            requested = juce::jlimit (1.0f, 2.0f, scaleText.replaceCharacter (',', '.').getFloatValue());
        setUIScale (requested);
    }

    // Changes the host made while the audio thread was not running: dispatch them if the
    // callback lock is free, else leave them to the next tick or the audio thread.
    for (int i = 0; i < bank.getNumParameters(); ++i)
    {
        // One changed parameter is enough: the dispatch handles them all and the scan stops. A
        // try-lock keeps the message thread from blocking on the audio callback.
        if (bank.getParameter (i).isChanged (Parameter::dspChanged))
        {
            const juce::ScopedTryLock tryLock (halvornProcessor.getCallbackLock());
            if (tryLock.isLocked())
                halvornProcessor.dispatchParameterChanges();
            break;
        }
    }

    // Settings changed by any of the maker's plug-ins, at most once a second.
    halvornProcessor.globalParamList.reloadIfChanged (juce::Time::currentTimeMillis());

    // Slider settings.
    auto& globals = halvornProcessor.globalParamList;
    // When parameter 0's flag is set, parameter 1's flag is not tested, so it stays set and
    // triggers one more apply on the next tick.
    bool sliderSettingsChanged = globals.getParameter (0).testAndClearChanged (Parameter::guiChanged);
    if (! sliderSettingsChanged)
        sliderSettingsChanged = globals.getParameter (1).testAndClearChanged (Parameter::guiChanged);
    // sliderSettingsDirty forces a re-apply without a flag; a missing increment setting reads as
    // 0.
    if (sliderSettingsChanged || sliderSettingsDirty)
    {
        juce::String incrementText;
        controller.getSetting ("sliderIncrement", "mode", {}, incrementText);
        applySliderSettings (globals.getParameter (0).getIntValue(), globals.getParameter (1).getIntValue(),
                             incrementText.getIntValue());
        sliderSettingsDirty = false;
    }

    refreshToolbar();
    refreshUndoTooltips();
    refreshPresetNames();

    {
        // The flag is read and cleared under the controller lock so a change made in between is
        // not lost; combo ids are preset index + 1.
        const juce::ScopedLock sl (controller.lock);
        const bool indexChanged = bank.presetIndexChanged;
        bank.presetIndexChanged = false;
        if (indexChanged)
            presetBox.setSelectedId (bank.currentPresetIndex + 1, juce::dontSendNotification);
    }

    onFrameTick();

    // exchange clears the flag, so each latency change shows one banner.
    if (halvornProcessor.latencyChanged.exchange (false))
    {
        const auto colour = juce::Colours::greenyellow.withSaturation (0.5f);
        const auto text = "Plugin latency changed to " + juce::String (halvornProcessor.pendingLatency) + " samples.";
        showInfoBanner (colour, text, {}, 1000);
    }

    // bannerPhase runs 0–199, so the update banner is considered once every 200 ticks, every 4 s
    // at 50 fps.
    bannerPhase = (bannerPhase + 1) % 200;
    if (bannerPhase == 100)
        showUpdateBannerIfDue();

    // The help areas follow the layout while help is open.
    if (helpOverlay != nullptr)
        addHelpAreas (helpOverlay.get());

    refreshSliderDefaults();

    halvornProcessor.sendPendingRequests();
}

void HalvornEditor::refreshToolbar()
{
    auto& controller = *paramController;
    auto& bank = *controller.paramManager;
    auto& ring = controller.undoRing;

    // Undo is possible while the cursor is past the oldest entry, redo while it is short of the
    // end.
    undoButton.setEnabled (ring.cursor != ring.oldest);
    redoButton.setEnabled (ring.cursor != ring.end);

    // Copying is disabled only when A and B are equal and not linked.
    const bool copyEnabled = ! (controller.abEqual.load() && ! bank.abLinked);
    copyAToBButton.setEnabled (copyEnabled);
    copyBToAButton.setEnabled (copyEnabled);
    aButton.setEnabled (! bank.abLinked);
    bButton.setEnabled (! bank.abLinked);

    const bool bActive = bank.bActive;
    aButton.setVisible (! bActive);
    copyAToBButton.setVisible (! bActive);
    bButton.setVisible (bActive);
    copyBToAButton.setVisible (bActive);

    const int current = bank.currentPresetIndex;
    // Indexes from numFactoryPresets up are user slots: with 10 factory presets, index 12 may be
    // overwritten and is deletable only once stored.
    const bool currentIsUser = current >= bank.numFactoryPresets;
    const bool currentStored = current >= 0 && current < (int) bank.presetSlots.size()
                               && bank.presetSlots[(size_t) current].stored;
    presetBox.deleteEnabled = currentIsUser && currentStored;
    presetBox.overwriteEnabled = currentIsUser;
    presetBox.resetEnabled = controller.presetModified.load();
    {
        const juce::ScopedLock sl (GlobalSettingsStore::settingsFileLock());
        presetBox.userPresetsShown = bank.numUserPresets > 0;
    }
    presetBox.revertDefaultEnabled = ! bank.presetSlots.empty() && bank.presetSlots[0].stored;

    // Factory presets and stored user slots are selectable; with current -1 nothing lies below, so
    // only next can be enabled.
    auto selectable = [&bank] (int i) { return i < bank.numFactoryPresets || bank.presetSlots[(size_t) i].stored; };
    bool below = false, above = false;
    for (int i = 0; i < (int) bank.presetSlots.size(); ++i)
    {
        if (i < current && selectable (i))
            below = true;
        if (i > current && selectable (i))
            above = true;
    }
    previousPresetButton.setEnabled (below);
    nextPresetButton.setEnabled (above);
}

void HalvornEditor::refreshUndoTooltips()
{
    auto& controller = *paramController;
    // exchange clears the flag, so tooltips are rebuilt only after the undo ring changed.
    if (! controller.undoChanged.exchange (false))
        return;

    const juce::ScopedLock sl (controller.lock);
    const auto& ring = controller.undoRing;
    const auto* undoEntry = ring.undoCount() > 0 ? ring.newestUndoable() : nullptr;
    const auto* redoEntry = ring.redoCount() > 0 ? ring.nextRedo() : nullptr;
    undoButton.setTooltip (undoEntry != nullptr ? controller.describeUndoEntry (*undoEntry) : juce::String());
    redoButton.setTooltip (redoEntry != nullptr ? controller.describeUndoEntry (*redoEntry) : juce::String());
}

void HalvornEditor::refreshPresetNames()
{
    auto& controller = *paramController;
    auto& bank = *controller.paramManager;
    if (! bank.presetNamesChanged)
        return;
    bank.presetNamesChanged = false;

    for (int i = 0; i < (int) bank.presetSlots.size(); ++i)
    {
        // Item ids are slot index + 1; user slots without a stored preset are shown disabled.
        presetBox.changeItemText (i + 1, controller.getPresetName (i));
        presetBox.setItemEnabled (i + 1, i < bank.numFactoryPresets || bank.presetSlots[(size_t) i].stored);
    }

    juce::String currentName;
    {
        // The current index is read under the controller lock.
        const juce::ScopedLock sl (controller.lock);
        currentName = controller.getPresetName (bank.currentPresetIndex);
    }
    presetBox.setText (currentName, juce::dontSendNotification);
}
