/*
 * Declares the popup-menu style and the colour table it uses. It paints menus, section headers,
 * tooltips, and the texts of buttons and labels. Its empty overrides leave button backgrounds,
 * tick boxes, combo box bodies and label bodies unpainted.
 */
#pragma once

#include "framework/lookandfeel/ScalableLookAndFeel.h"

// Palette of the popup menus: white menus, black text, light grey highlight. Ids in the order of
// ColourIds::commonOrder.
extern const ColourTableEntry contextMenuColours[98];

// The style of the framework's popup menus (editor context menu, preset menu): Open Sans items at
// 14 x scale, bold section headers, two-tone separators and filled sub-menu triangles.
class LookAndFeelContextMenu : public juce::ScalableLookAndFeel
{
public:
    LookAndFeelContextMenu();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    // Empty body, so no background is painted behind any button that uses this style; only its
    // text shows.
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override {}
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isHighlighted, bool isDown) override;
    void changeToggleButtonWidthToFitText (juce::ToggleButton&) override;
    // Empty, so toggle buttons get no tick box from this style.
    void drawTickBox (juce::Graphics&, juce::Component&, float, float, float, float, bool, bool, bool, bool) override {}

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area, const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    // Empty, so a combo box's own body is never drawn; only the label from createComboBoxTextBox,
    // placed by positionComboBoxText, is visible.
    void drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) override {}
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    // Empty, so labels paint nothing through drawLabel here, though getLabelFont still supplies
    // their font.
    void drawLabel (juce::Graphics&, juce::Label&) override {}
    juce::Font getLabelFont (juce::Label&) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // Virtual but not an override of JUCE, so a subclass can replace the default font this style
    // hands out.
    virtual juce::Font getDefaultFont();

private:
    // Static, so it reads no member state; its result depends only on the text and colour passed
    // in.
    static juce::TextLayout layoutTooltip (const juce::String& text, juce::Colour colour);
};
