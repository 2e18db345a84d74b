#pragma once

// Every text a window shows through JUCE's stock components (labels, combo boxes, text editors,
// buttons, list rows), with where it lies in the window and whether it reads: its contrast from
// the pixels, whether it carries a frame, and whether all its glyphs are drawn inside its place.

#include "support/ContrastProbe.h"
#include "support/TextProbe.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace stocktexts
{

struct Item
{
    juce::Component* component = nullptr;
    juce::String text;
    juce::String kind;
    juce::Rectangle<int> area; // in the window's coordinates
};

inline bool visibleIn (const juce::Component& c, const juce::Component& root)
{
    for (auto* p = &c; p != nullptr && p != &root; p = p->getParentComponent())
        if (! p->isVisible())
            return false;
    return true;
}

inline juce::Rectangle<int> areaIn (const juce::Component& c, const juce::Component& root)
{
    return root.getLocalArea (&c, c.getLocalBounds()).getIntersection (root.getLocalBounds());
}

// The texts of labels, combo boxes, text editors, buttons and list rows under `root`.
inline std::vector<Item> collect (juce::Component& root)
{
    std::vector<Item> items;
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (! visibleIn (*child, root))
                continue;
            const auto area = areaIn (*child, root);
            if (auto* combo = dynamic_cast<juce::ComboBox*> (child))
            {
                if (combo->getText().isNotEmpty())
                    items.push_back ({ combo, combo->getText(), "combo box", area });
                continue; // its label is the box's text
            }
            if (auto* label = dynamic_cast<juce::Label*> (child))
            {
                if (label->getText().isNotEmpty())
                    items.push_back ({ label, label->getText(), "label", area });
            }
            else if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
            {
                if (editor->getText().isNotEmpty())
                    items.push_back ({ editor, editor->getText(), "text editor", area });
                continue;
            }
            else if (auto* button = dynamic_cast<juce::Button*> (child))
            {
                if (button->getButtonText().isNotEmpty() && dynamic_cast<juce::ShapeButton*> (button) == nullptr
                    && dynamic_cast<juce::DrawableButton*> (button) == nullptr)
                    items.push_back ({ button, button->getButtonText(), "button", area });
            }
            visit (*child);
        }
    };
    visit (root);
    return items;
}

// The rows of a list box shown in `root`, as areas right of `textLeft` (the tick or the icon).
inline std::vector<Item> listRows (juce::ListBox& list, juce::Component& root, int textLeft)
{
    std::vector<Item> rows;
    auto* model = list.getModel();
    const int n = model != nullptr ? model->getNumRows() : 0;
    for (int row = 0; row < n; ++row)
    {
        auto r = list.getRowPosition (row, true);
        if (r.getBottom() > list.getViewport()->getBottom())
            break;
        r = r.withTrimmedLeft (textLeft);
        rows.push_back ({ &list, "row " + juce::String (row), "list row", root.getLocalArea (&list, r) });
    }
    return rows;
}

// Whether every glyph of `text` that `component` draws lies inside the component, and inside
// the part of it that its parent shows.
inline juce::String glyphsOutside (juce::Component& component, const juce::String& text)
{
    const auto glyphs = textprobe::record (component);
    const auto run = textprobe::find (glyphs, text);
    if (run.empty())
        return "drawn as \"" + textprobe::text (glyphs) + "\"";

    auto visible = component.getLocalBounds();
    if (auto* parent = component.getParentComponent())
        visible = visible.getIntersection (component.getLocalArea (parent, parent->getLocalBounds()));
    const auto inside = visible.toFloat().expanded (0.5f);
    for (const auto& g : run)
    {
        const auto w = g.font.getStringWidthFloat (juce::String::charToString (g.character));
        const juce::Rectangle<float> box (g.position.x, g.position.y - g.font.getAscent(), w, g.font.getHeight());
        if (! inside.contains (box))
            return "glyph '" + juce::String::charToString (g.character) + "' at " + box.toString()
                   + " outside " + visible.toString();
    }
    return {};
}

} // namespace stocktexts
