#pragma once

#include "framework/lookandfeel/ScalableLookAndFeel.h"

// True for the invisible label that JUCE's alert window keeps over its text for screen readers.
// The alert box draws that text itself, so label painters draw nothing for it (a framed label
// would otherwise show as a black box inside every alert).
bool isAlertScreenReaderLabel (const juce::Label& label);

// Palette of the overlays and dialogs. Ids in the order of ColourIds::commonOrder.
extern const ColourTableEntry overlayColours[98];

// The style of overlays, dialogs and (installed as the default look-and-feel) alert windows:
// raised grey panels, embossed Open Sans text at 14 x scale, rounded alert boxes with a title
// band, and a dialog title bar with a close cross.
class LookAndFeelOverlay : public juce::ScalableLookAndFeel
{
public:
    LookAndFeelOverlay();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    std::unique_ptr<juce::DropShadower> createDropShadowerForComponent (juce::Component&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isHighlighted, bool isDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isHighlighted, bool isDown) override;
    void changeToggleButtonWidthToFitText (juce::ToggleButton&) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;

    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea, juce::TextLayout&) override;
    int getAlertBoxWindowFlags() override { return 0; }
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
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

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h,
                                     int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                     bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow&, int x, int y, int w, int h,
                                        juce::Button* minimiseButton, juce::Button* maximiseButton,
                                        juce::Button* closeButton, bool positionOnLeft) override;

    // JUCE's rectangle-based item painter stays in use; the overload below is an extra one.
    using juce::LookAndFeel_V4::drawPopupMenuItem;

    virtual juce::Font getDefaultFont();

    // The raised panel of buttons and check boxes: shadow, white rim and a vertical gradient
    // (lighter when highlighted, darker when pressed). A pressed panel is one pixel taller.
    virtual void drawOverlayPanel (juce::Graphics&, bool isHighlighted, bool isDown, bool isEnabled,
                                   juce::Rectangle<float> area);

    // A menu item painter with the classic width/height arguments, for callers painting an item
    // outside a popup menu.
    virtual void drawPopupMenuItem (juce::Graphics&, int width, int height,
                                    bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                    bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                                    const juce::Image* image, const juce::Colour* textColour);

    // A tip's text at 14 x scale, balanced lines up to int(300.5 x scale) wide.
    juce::TextLayout layoutScaledTooltip (const juce::String& text, juce::Colour colour) const;

protected:
    // drawLabel with the fitted text's minimum horizontal scale as a parameter (1.0: never squeeze).
    void drawFramedLabel (juce::Graphics&, juce::Label&, float minimumHorizontalScale);

    // True for a component that reaches this style only as the default look-and-feel: a part of
    // JUCE's own windows (the file chooser, the Standalone's window and its settings), since the
    // plug-in gives its own components style objects of their own. Such parts are laid out in
    // JUCE's sizes and repainted in parts, so they are drawn at scale 1.0, in their own label
    // fonts and without the label frame. Alert windows, which this style builds, are excluded.
    bool isStockComponent (const juce::Component&) const;

private:
    float scaleFor (const juce::Component& c) const { return isStockComponent (c) ? 1.0f : scale; }
    void paintPanel (juce::Graphics&, bool isHighlighted, bool isDown, juce::Rectangle<float> area, float s);
};
