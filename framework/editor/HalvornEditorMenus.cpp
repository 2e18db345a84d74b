// The context menu and what every framework menu result does.
#include "framework/editor/HalvornEditor.h"

#include "framework/core/GlobalSettingsStore.h"
#include "framework/editor/StateClipboard.h"
#include "framework/overlays/EditInstanceNameOverlay.h"
#include "framework/overlays/PresetOverlays.h"
#include "framework/overlays/SharePresetOverlay.h"

juce::PopupMenu HalvornEditor::makeContextMenu (const juce::PopupMenu& productItems)
{
    juce::PopupMenu menu (productItems);
    menu.setLookAndFeel (&contextMenuLookAndFeel);

    if (uiScaleMenuEnabled)
    {
        menu.addSectionHeader ("User Interface Scale");
        menu.addItem (20, "100%", true, uiScale == 1.0f);
        menu.addItem (21, "125%", true, uiScale == 1.25f);
        menu.addItem (22, "150%", true, uiScale == 1.5f);
        menu.addSeparator();
    }

    menu.addItem (99, "Instance: " + halvornProcessor.getInstanceName(), true, false);
    menu.addSeparator();
    menu.addItem (5, "Copy State (Cmd+C)", true, false);
    menu.addItem (6, "Paste State (Cmd+V)", true, false);
    menu.addItem (7, "Share State...", true, false);
    return menu;
}

void HalvornEditor::showContextMenu (const juce::MouseEvent& event, juce::PopupMenu& productItems)
{
    auto menu = makeContextMenu (productItems);
    const auto at = event.eventComponent != nullptr
                        ? event.eventComponent->localPointToGlobal (event.getMouseDownPosition())
                        : event.getMouseDownScreenPosition();
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ at.x, at.y, 0, 0 }),
                        juce::ModalCallbackFunction::forComponent (popupMenuCallback, static_cast<juce::Component*> (this)));
}

void HalvornEditor::handleMenuResult (int result, juce::Component*)
{
    auto& c = halvornProcessor.controller;

    switch (result)
    {
        case 1:
            c.revertPreset();
            halvornProcessor.publishParameterChanges();
            halvornProcessor.notifyProcessorChanged();
            break;
        case 2:
        {
            int freeSlot = -1;
            {
                const juce::ScopedLock fileLock (GlobalSettingsStore::settingsFileLock());
                freeSlot = c.paramManager->findFreePresetSlot (c.productConfigFileName);
            }
            if (freeSlot < 0)
                showOverlayDialog (new CannotCreatePresetOverlay ("ALL USER PRESET SLOTS IN USE"));
            else
                showOverlayDialog (new AddUserPresetOverlay ("CREATE USER PRESET", &c));
            break;
        }
        case 3:
        {
            auto* overlay = new OverwriteUserPresetOverlay ("OVERWRITE USER PRESET", &c);
            overlay->okButton.setEnabled (true);
            showOverlayDialog (overlay);
            break;
        }
        case 4:
        {
            auto* overlay = new DeleteUserPresetOverlay ("DELETE USER PRESET");
            overlay->presetName = c.getCurrentPresetName();
            showOverlayDialog (overlay);
            break;
        }
        case 5:
            copyStateToClipboard();
            break;
        case 6:
            pasteStateFromClipboard();
            break;
        case 7:
        {
            auto* overlay = new SharePresetOverlay();
            overlay->codeText = hvn::makeStateText (c, hvn::stateRootTag());
            overlay->codeEditor.setText (overlay->applySharePresetName(), true);
            showOverlayDialog (overlay);
            break;
        }
        case 8:
            showOverlayDialog (new OverwriteDefaultPresetOverlay ("OVERWRITE DEFAULT PRESET"));
            break;
        case 9:
            showOverlayDialog (new RevertDefaultPresetOverlay ("REVERT DEFAULT PRESET"));
            break;
        case 20:
            setUIScale (1.0f);
            break;
        case 21:
            setUIScale (1.25f);
            break;
        case 22:
            setUIScale (1.5f);
            break;
        case 99:
            showOverlayDialog (new EditInstanceNameOverlay ("RENAME INSTANCE", &halvornProcessor));
            break;
        default:
            break;
    }
}
