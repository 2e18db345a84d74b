#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace hvntest
{

// The three UI scales every gallery page is drawn at.
inline constexpr float galleryScales[] = { 1.0f, 1.25f, 1.5f };

// The folder the gallery writes into (inside the build tree).
juce::File galleryFolder();

// Writes `image` as "<page>@<scale>.png" (scale as "1.00", "1.25", "1.50") and returns the file.
juce::File writeGalleryPng (const juce::String& page, float scale, const juce::Image& image);

// Paints a component (not on the desktop) into an ARGB image of its own size.
juce::Image paintComponent (juce::Component& component, juce::Colour background = juce::Colours::transparentBlack);

// Lays components out in a grid on a sheet with a plain background, one cell per component,
// with a caption under each cell; returns the sheet. Cells are as large as the largest component.
juce::Image gallerySheet (const juce::Array<juce::Component*>& components,
                          const juce::StringArray& captions,
                          int columns,
                          juce::Colour background = juce::Colour (0xff808080));

// True when an image holds more than one colour (a drawn picture, not a blank one).
bool imageHasContent (const juce::Image& image);

} // namespace hvntest
