/*
 * Makes the ruler click-through and image-buffered, and on each resize recomputes the square its
 * scale is drawn in.
 */
#include "framework/editor/RotaryRuler.h"

RotaryRuler::RotaryRuler()
{
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
}

RotaryRuler::~RotaryRuler() = default;

void RotaryRuler::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int side = juce::jmin (w, h);
    const int x = w > h ? (int) std::floor (((double) w + 0.5 - (double) h) / 2.0) : 0;
    square = { x, 0, side, side };
}
