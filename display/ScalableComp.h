#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The scalable base of the legend panel, its plot rows and the editor's logo. Unlike the panel
// classes these round their lengths: S(k) = int(k x scale + 0.5).
class ScalableComp : public juce::Component
{
public:
    ScalableComp() = default;
    ~ScalableComp() override = default;

    // Takes the new scale, passes it on to what the subclass owns, and lays out again.
    virtual void setScale (float newScale) = 0;

    // Stores the scale and lays out again when it changed or when forced.
    virtual void updateScale (float newScale, bool force)
    {
        if (newScale != scale || force)
        {
            scale = newScale;
            resized();
        }
    }

    int S (int k) const noexcept { return (int) ((float) k * scale + 0.5f); }

    float scale = 1.0f;
};
