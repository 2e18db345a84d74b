/*
 * A preset selector that also opens a context menu on a right-click or control-click, offering
 * preset and state commands. Its enabled flags and userPresetsShown are set from outside and read
 * only when the menu is built. The chosen item goes to HalvornEditor::popupMenuCallback together
 * with this box's parent component. The box's scale is copied into the menu's look-and-feel on
 * each layout.
 */
#include "framework/editor/PresetComboBox.h"

#include "framework/editor/HalvornEditor.h"

PresetComboBox::~PresetComboBox() = default;

static bool isPopupMenuClick (const juce::MouseEvent& event)
{
    // On Linux JUCE counts only the right button as a popup-menu click; control with the left
    // button asks for the menu too.
    return event.mods.isRightButtonDown() || event.mods.isCtrlDown();
}

void PresetComboBox::mouseDown (const juce::MouseEvent& event)
{
    const bool menuClick = isPopupMenuClick (event);

    // Control with the left button would otherwise open the preset list under the menu.
    if (! (menuClick && event.mods.isLeftButtonDown()))
        juce::ComboBox::mouseDown (event);

    // No menu opens when this box or any of its ancestors is disabled.
    if (! isEnabled())
        return;
    for (auto* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        if (! parent->isEnabled())
            return;

    if (! menuClick)
        return;

    createContextMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                                       juce::ModalCallbackFunction::forComponent (HalvornEditor::popupMenuCallback,
                                                                                  getParentComponent()));
}

juce::PopupMenu PresetComboBox::createContextMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&contextMenuStyle);
    menu.addItem (resetItem, "Reset to Original State", resetEnabled);
    // Without user presets the menu holds only the reset item.
    if (userPresetsShown)
    {
        menu.addSeparator();
        menu.addItem (saveAsNewItem, "Save As New Global User Preset...", true);
        menu.addItem (overwriteItem, "Overwrite/Rename Selected User Preset...", overwriteEnabled);
        menu.addItem (deleteItem, "Delete Selected User Preset", deleteEnabled);
        menu.addSeparator();
        menu.addItem (saveAsDefaultItem, "Save As Default State", true);
        menu.addItem (revertDefaultItem, "Revert Default State To Factory Setting", revertDefaultEnabled);
        menu.addSeparator();
        menu.addItem (copyStateItem, "Copy State (Cmd+C)", true);
        menu.addItem (pasteStateItem, "Paste State (Cmd+V)", true);
        menu.addItem (shareStateItem, "Share State...", true);
    }
    return menu;
}

void PresetComboBox::resized()
{
    juce::ComboBox::resized();
    contextMenuStyle.scale = scale;
}

void PresetComboBox::setScale (float newScale)
{
    // An unchanged scale returns early and skips the layout pass.
    if (newScale == scale)
        return;
    scale = newScale;
    resized();
}
