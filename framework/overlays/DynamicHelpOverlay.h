#pragma once

#include "framework/overlays/AbstractOverlay.h"
#include "framework/overlays/DynamicHelpTip.h"
#include "framework/overlays/HelpTexts.h"
#include "framework/overlays/HelpTick.h"

// The context-help mode: an invisible, click-through overlay over the whole editor that holds
// help areas and, every 100 ms, shows a help tip beside the area under a resting mouse.
class DynamicHelpOverlay : public AbstractOverlay,
                           public juce::Timer,
                           private hvn::HelpTickActions
{
public:
    struct Setup
    {
        hvn::HelpTextSources sources = hvn::installedHelpTextSources();
        // How a user help file that does not parse is reported; null: the alert window.
        hvn::HelpAlertSink alert;
        // Without a display there is no desktop to put the tip on.
        bool tipOnDesktop = true;
        bool startTimer = true;
    };

    // Loads the help sources, puts the tip on the desktop and starts the 100 ms tick.
    DynamicHelpOverlay();
    explicit DynamicHelpOverlay (Setup setup);
    ~DynamicHelpOverlay() override;

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override {}
    void resized() override;
    void setScale (float s) override;
    void timerCallback() override;

    // Appends an area (bounds in editor coordinates); no duplicate check.
    void addHelpArea (juce::Rectangle<int> bounds, const juce::String& helpKey, int placement);
    // Empties the list, releasing its storage; whoever registers areas calls it first.
    void clearHelpAreas();
    const juce::Array<HelpArea>& getHelpAreas() const noexcept { return helpAreas; }

    // Fills, places and shows the tip for the current area, when a source knows its key.
    void showHelpForCurrentArea() override;

    // One tick on the given input (the timer feeds it from the desktop).
    void tick (const hvn::HelpTickInput& input);

    // Whether the editor's window is the focused one; the tip hides while it is not.
    bool editorWindowFocused() const;

    DynamicHelpTip tip;
    hvn::HelpLibrary help;
    hvn::HelpTickState state;

private:
    bool isTipVisible() override;
    void hideTip() override;
    void resetTipShift() override;
    void followEditor() override;

    juce::Rectangle<int> tipWindowOnScreen();

    juce::Array<HelpArea> helpAreas;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicHelpOverlay)
};
