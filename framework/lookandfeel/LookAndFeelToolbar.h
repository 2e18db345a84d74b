#pragma once

#include "framework/lookandfeel/ScalableLookAndFeel.h"

// The toolbar palette (98 rows in the common id order), applied by the constructor.
extern const ColourTableEntry toolbarColours[98];

// The dark toolbar style: grey three-layer button bodies, white embossed texts, a dark popup
// menu and white tooltips below and right of the mouse. Draws the copy buttons, the preset box
// (and the label inside it) and the tooltip window; the variants in LookAndFeelToolbarSymbol.h
// and LookAndFeelToolbarAB.h draw the other toolbar buttons with the same body painter.
class LookAndFeelToolbar : public juce::ScalableLookAndFeel
{
public:
    LookAndFeelToolbar();

    // The six colours of a body's three layers (top and bottom of each gradient).
    struct BodyColours
    {
        juce::Colour outerTop, outerBottom, middleTop, middleBottom, innerTop, innerBottom;
    };

    // The layer colours for a base colour: derived by brightness, darkened when pressed, and
    // dimmed (the outer top only fading) when disabled.
    static BodyColours bodyColours (juce::Colour base, bool pressed, bool enabled) noexcept;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isHighlighted, bool isDown) override;
    void changeToggleButtonWidthToFitText (juce::ToggleButton&) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // Open Sans Regular at 14, not scaled.
    virtual juce::Font getDefaultFont();

    // Paints a button body of width x height: three stacked rounded rectangles with vertical
    // gradients. The first column, first row and last column stay unpainted.
    void paintToolbarButtonBody (juce::Graphics&, bool pressed, bool enabled, juce::Colour base,
                                 float width, float height) const;

    // The tooltip text, centred, in Regular at 13 x scale, lines balanced within int(360.5 x scale).
    juce::TextLayout layoutScaledTooltip (const juce::String& text, juce::Colour colour) const;

protected:
    // The embossed button text: a dark copy one pixel right and below, then the text in the
    // button's on or off colour (half alpha when disabled). The font is already set.
    static void drawEmbossedButtonText (juce::Graphics&, juce::Button&, juce::Colour shadow);

    // min(4, roundToInt(0.3 x height)): the vertical inset of button texts.
    static int textIndentFor (int height) noexcept;
};
