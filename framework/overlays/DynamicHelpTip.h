#pragma once

#include "framework/lookandfeel/LookAndFeelOverlayVariants.h"
#include "framework/overlays/HelpTipGeometry.h"

#include <functional>

// The help tip: a speech bubble in a borderless desktop window of its own, with a bold title,
// the description in a word-wrapped editor and an arrow pointing at the explained area. The
// help overlay fills, places, shows and hides it.
class DynamicHelpTip : public juce::Component
{
public:
    DynamicHelpTip();
    ~DynamicHelpTip() override;

    void paint (juce::Graphics&) override;
    void resized() override {}

    // The bubble in the owner's coordinates, without the window margin. Also places the
    // description editor and sets shiftX and shiftY.
    juce::Rectangle<int> computeBounds();

    // The user areas of the displays with a non-empty size. JUCE knows none without an X
    // display, so tests and headless pictures put their own screen here.
    std::function<juce::Array<juce::Rectangle<int>>()> displayAreas;

    int shiftX = 0, shiftY = 0;
    LfBubbleTextEditor bubbleLookAndFeel;
    juce::TextEditor descriptionEditor;
    juce::String title;
    juce::String text;   // unused
    int placement = HelpTipPlacement::automatic;
    juce::Rectangle<int> areaBounds;
    int maxWidth = 300;
    juce::Component* owner = nullptr;
    float scale = 1.0f;

private:
    juce::Point<int> ownerToScreen() const;
    juce::Rectangle<int> ownerTopLevel() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicHelpTip)
};

// The screen as JUCE's displays describe it: every user area with a non-empty size.
juce::Array<juce::Rectangle<int>> desktopDisplayAreas();
