#pragma once

#include "framework/lookandfeel/LookAndFeelContextMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The toolbar's preset selector. A left click opens the preset list; a popup-menu click (right
// button, or left with control) opens the preset context menu, whose result goes to the editor's
// menu callback. The editor sets the five item switches on every frame tick.
class PresetComboBox : public juce::ComboBox
{
public:
    enum MenuItem
    {
        resetItem = 1,
        saveAsNewItem = 2,
        overwriteItem = 3,
        deleteItem = 4,
        copyStateItem = 5,
        pasteStateItem = 6,
        shareStateItem = 7,
        saveAsDefaultItem = 8,
        revertDefaultItem = 9
    };

    PresetComboBox() = default;
    ~PresetComboBox() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void resized() override;
    virtual void setScale (float newScale);

    // The context menu as the switches make it now.
    juce::PopupMenu createContextMenu();

    LookAndFeelContextMenu contextMenuStyle;
    bool resetEnabled = false;
    bool overwriteEnabled = false;
    bool deleteEnabled = false;
    bool userPresetsShown = false;
    bool revertDefaultEnabled = false;
    float scale = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetComboBox)
};
