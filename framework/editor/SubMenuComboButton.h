#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A text button whose owner opens a menu with sub-menus on click. Wheel notches are reported
// to its listeners as steps of +1 or -1; a press dragged off the button still clicks.
class SubMenuComboButton : public juce::TextButton
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // delta is +1 (wheel down) or -1 (wheel up).
        virtual void subMenuComboButtonStepped (SubMenuComboButton* button, int delta) = 0;
    };

    SubMenuComboButton();
    ~SubMenuComboButton() override;

    // Appends unless already present. Listeners are not owned; the owner removes them.
    void addListener (Listener* listener);
    void removeListener (Listener* listener);
    int getNumListeners() const noexcept { return listeners.size(); }

    // Keep the button's own listener interface reachable beside ours.
    using juce::Button::addListener;
    using juce::Button::removeListener;

    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    juce::Point<int> getLastDragPosition() const noexcept { return lastDragPosition; }

private:
    juce::Array<Listener*> listeners;
    juce::Point<int> lastDragPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubMenuComboButton)
};
