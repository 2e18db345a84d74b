/*
 * Paints components into images, lays several out on a captioned sheet, saves them as PNGs named
 * by page and scale, and tells a drawn picture from a blank one. The folder is the build-time
 * gallery path when one is defined, otherwise "gallery" under the working directory.
 * paintComponent and gallerySheet produce the images that writeGalleryPng stores.
 */
#include "support/Gallery.h"

#include <algorithm>

namespace hvntest
{

juce::File galleryFolder()
{
#ifdef QUILLO_GALLERY_DIR
    return juce::File (QUILLO_GALLERY_DIR);
#else
    return juce::File::getCurrentWorkingDirectory().getChildFile ("gallery");
#endif
}

juce::File writeGalleryPng (const juce::String& page, float scale, const juce::Image& image)
{
    auto folder = galleryFolder();
    folder.createDirectory();
    auto file = folder.getChildFile (page + "@" + juce::String (scale, 2) + ".png");
    // FileOutputStream writes at the end of an existing file, so the old PNG is removed first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (out.openedOk())
    {
        juce::PNGImageFormat png;
        png.writeImageToStream (image, out);
    }
    return file;
}

juce::Image paintComponent (juce::Component& component, juce::Colour background)
{
    // At least 1×1, so a component not yet sized still gets a usable image.
    juce::Image image (juce::Image::ARGB, std::max (1, component.getWidth()), std::max (1, component.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (background);
    component.paintEntireComponent (g, true);
    return image;
}

juce::Image gallerySheet (const juce::Array<juce::Component*>& components,
                          const juce::StringArray& captions,
                          int columns,
                          juce::Colour background)
{
    const int pad = 10, captionHeight = 16;
    int cellW = 1, cellH = 1;
    for (auto* c : components)
    {
        cellW = std::max (cellW, c->getWidth());
        cellH = std::max (cellH, c->getHeight());
    }
    columns = std::max (1, columns);
    // Rows round up: 5 components in 2 columns take 3 rows; with 100-pixel cells the sheet is 10 +
    // 2 × 110 = 230 wide.
    const int rows = (components.size() + columns - 1) / columns;
    const int w = pad + columns * (cellW + pad);
    const int h = pad + std::max (1, rows) * (cellH + captionHeight + pad);

    juce::Image sheet (juce::Image::ARGB, w, h, true);
    juce::Graphics g (sheet);
    g.fillAll (background);
    for (int i = 0; i < components.size(); ++i)
    {
        const int x = pad + (i % columns) * (cellW + pad);
        const int y = pad + (i / columns) * (cellH + captionHeight + pad);
        {
            // Scopes this cell's origin and clip so the caption and later cells are not shifted or
            // clipped.
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (x, y);
            g.reduceClipRegion (0, 0, components[i]->getWidth(), components[i]->getHeight());
            components[i]->paintEntireComponent (g, true);
        }
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (11.0f));
        // A missing caption reads as an empty string.
        g.drawText (captions[i], x, y + cellH + 1, cellW, captionHeight - 2, juce::Justification::centredLeft, true);
    }
    return sheet;
}

bool imageHasContent (const juce::Image& image)
{
    if (! image.isValid())
        return false;
    // Any pixel differing from the corner counts as content; a single-colour image returns false.
    const auto first = image.getPixelAt (0, 0);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != first)
                return true;
    return false;
}

} // namespace hvntest
