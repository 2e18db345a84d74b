#pragma once

#include "framework/lookandfeel/ScalableLookAndFeel.h"

#include <array>

// The palette every product control look-and-feel starts from: 98 (colour id, ARGB) pairs, built
// once per process from the product palette on the first call and constant afterwards.
const std::array<ColourTableEntry, 98>& customColours();

// The angles of a knob drawn by LookAndFeelCustom::drawRotaryWithStyle, in radians (0 at
// 12 o'clock, clockwise). The marker spans [markerFrom, markerTo]; the value arc spans
// [arcFrom, arcTo] and is drawn only when the two differ.
struct RotaryAngles
{
    float markerFrom = 0.0f, markerTo = 0.0f;
    float arcFrom = 0.0f, arcTo = 0.0f;

    bool hasArc() const noexcept { return arcFrom != arcTo; }
};

// Value 0 puts the marker at -140 degrees and 1 at +140 degrees, whatever the slider's range;
// the marker's half-width is (80 x scale / knobWidth) x 4 degrees. Style 0 fills from the start
// of the track, style 2 from 12 o'clock (nothing while the marker covers 12 o'clock).
RotaryAngles rotaryAngles (double value, float knobWidth, float scale, int style) noexcept;

// Offset of the knob name's baseline from the knob's centre (negative: above). A name with a
// line feed is raised further.
int rotaryNameBaselineOffset (float scale, bool nameHasLineFeed) noexcept;

// The look of the analyser's own controls: text and toggle buttons, combo boxes, labels, popup
// menus, linear and rotary sliders with their text boxes, and tab texts, in Open Sans at the UI
// scale. The naked, combo, swatch, small and symbol styles derive from it.
class LookAndFeelCustom : public juce::ScalableLookAndFeel
{
public:
    LookAndFeelCustom();
    ~LookAndFeelCustom() override = default;

    // JUCE's default shadow; kept for owners that want it, applied by no operation here.
    juce::DropShadowEffect shadowEffect;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    std::unique_ptr<juce::DropShadower> createDropShadowerForComponent (juce::Component&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isHighlighted, bool isDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool isHighlighted, bool isDown) override;

    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar,
                                juce::MenuBarComponent&) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    void drawTabButtonText (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;

    // The knob painter. The angle comes from the slider's value alone (0 -> -140 degrees,
    // 1 -> +140 degrees); the three float arguments are not used. Style 0 fills the value arc from
    // the start of the track, style 2 from 12 o'clock.
    void drawRotaryWithStyle (juce::Graphics&, int x, int y, int width, int height,
                              float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                              juce::Slider&, int style);

    // The icon font at a height (limited to 0.1..10000 as every font).
    static juce::Font iconFont (float height);

    // The rounded field of the combo styles: the bounds less 1.5 px at top and bottom, corner 3 x scale.
    void fillComboField (juce::Graphics&, juce::Component&, float width, float height) const;
    // The small filled down arrow near the right end, in the text colour at half alpha.
    void fillComboArrow (juce::Graphics&, juce::Component&, float width, float height) const;

protected:
    // The button body and its border ring; the corner sizes differ between the plain and the pill style.
    void drawButtonPlate (juce::Graphics&, juce::Button&, bool isHighlighted, bool isDown,
                          float bodyCorner, float outerCorner, float innerCorner) const;
};

// The gain-reduction knob: the value arc runs from 12 o'clock towards the marker.
class LookAndFeelGRSlider : public LookAndFeelCustom
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
};

