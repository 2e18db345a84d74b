// The commands that the overlays send to the editor shell as action texts.
#include "framework/editor/HalvornEditor.h"

#include "framework/overlays/PresetOverlays.h"
#include "framework/overlays/SettingsOverlay.h"
#include "framework/overlays/ShareText.h"

namespace
{
// A "global.conf" item by position; a missing one is the list's invalid parameter.
void writeGlobalItem (GlobalParamList& list, int position, double plainValue)
{
    // The plain value is turned into the item's normalised value through its own mapping before it
    // is set.
    auto& item = list.getParameter (position);
    item.setNormalisedValue (true, 0xffff, item.valueToNormalised (plainValue));
}
} // namespace

void HalvornEditor::actionListenerCallback (const juce::String& action)
{
    auto& p = halvornProcessor;
    auto& c = p.controller;
    auto& globals = p.globalParamList;
    // Null unless the open dialog shows the settings overlay, so every changeSettings action below
    // does nothing without it.
    auto* settings = dynamic_cast<SettingsOverlay*> (shownOverlay);

    if (action == "changeSettings_scale")
    {
        // 1.25 wins when both toggles are on; with neither on, the scale is 1.0.
        if (settings != nullptr)
            setUIScale (settings->scale125Button.getToggleState()   ? 1.25f
                        : settings->scale150Button.getToggleState() ? 1.5f
                                                                     : 1.0f);
    }
    else if (action == "changeSettings_framerate")
    {
        if (settings != nullptr)
            setFrameRate (static_cast<int> (settings->frameRateSlider.getValue()));
    }
    else if (action == "changeSettings_sliderMode")
    {
        if (settings != nullptr)
        {
            // Position 0 holds the slider mode: 1 for linear, else 0; save writes the list out.
            writeGlobalItem (globals, 0, settings->linearButton.getToggleState() ? 1.0 : 0.0);
            globals.save();
        }
    }
    else if (action == "changeSettings_sliderIncrementMode")
    {
        if (settings != nullptr)
        {
            // The mapping is inverted: the mouse toggle on stores "0" and off stores "1";
            // sliderSettingsDirty marks the slider settings for reapplying.
            c.setSetting ("sliderIncrement", "mode", settings->mouseToggle.getToggleState() ? "0" : "1");
            sliderSettingsDirty = true;
        }
    }
    else if (action == "changeSettings_mouseSensitivity")
    {
        if (settings != nullptr)
        {
            // The sensitivity is cut to a whole number before it is stored at position 1.
            writeGlobalItem (globals, 1, static_cast<double> (static_cast<int> (settings->dragSensitivitySlider.getValue())));
            globals.save();
        }
    }
    else if (action == "changeSettings_checkForUpdate")
    {
        if (settings != nullptr)
        {
            const auto on = settings->dailyCheckToggle.getToggleState() ? 1.0 : 0.0;
            // One toggle drives positions 3 and 4 with the same value.
            writeGlobalItem (globals, 3, on);
            writeGlobalItem (globals, 4, on);
            globals.save();
        }
    }
    else if (action == "changeSettings_useHighestQualityRendering")
    {
        if (settings != nullptr)
        {
            const bool on = settings->highestQualityToggle.getToggleState();
            // The processor flag changes at once, and the setting stores it as "yes" or "no".
            p.alwaysHighestQuality = on;
            c.setSetting ("rendering", "always_highest_quality", on ? "yes" : "no");
        }
    }
    else if (action == "addUserPresetOverlay_add")
    {
        // The overwrite dialog is an add dialog too, but sends its own action.
        auto* add = dynamic_cast<AddUserPresetOverlay*> (shownOverlay);
        // The processor is notified only when the new user preset was stored.
        if (add != nullptr && c.storeAsNewUserPreset (add->presetName))
            p.notifyProcessorChanged();
    }
    else if (action == "overwriteUserPresetOverlay_add")
    {
        if (auto* overwrite = dynamic_cast<OverwriteUserPresetOverlay*> (shownOverlay))
        {
            const auto entered = overwrite->presetName;
            juce::String currentName;
            int currentIndex = 0;
            {
                // Name and index are read under the controller lock, so both describe the same
                // preset.
                const juce::ScopedLock sl (c.lock);
                currentName = c.getCurrentPresetName();
                currentIndex = c.paramManager->currentPresetIndex;
            }
            // A changed name renames the preset before saving and then notifies the processor; an
            // unchanged name only saves.
            if (currentName != entered)
            {
                c.renamePreset (currentIndex, entered);
                c.saveCurrentPreset();
                p.notifyProcessorChanged();
            }
            else
            {
                c.saveCurrentPreset();
            }
        }
    }
    else if (action == "deleteUserPresetOverlay_delete")
    {
        // Acts only while the delete dialog is the overlay shown.
        if (dynamic_cast<DeleteUserPresetOverlay*> (shownOverlay) != nullptr)
        {
            c.deleteCurrentUserPreset();
            p.publishParameterChanges();
            p.notifyProcessorChanged();
        }
    }
    else if (action == "revertDefaultPresetOverlay_revert")
    {
        // Reverting publishes the new values but does not notify the processor.
        c.revertDefaultPreset();
        p.publishParameterChanges();
    }
    else if (action == "overwriteDefaultPresetOverlay_overwrite")
    {
        c.overwriteDefaultPreset();
    }
    else if (action == "infoOverlay_checkForUpdate")
    {
        requestLatestVersion();
    }
    else if (action == "updateNotificationBanner_download")
    {
        hvn::openLink (hvnlinks::productPage());
    }
}
