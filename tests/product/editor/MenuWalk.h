#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <ostream>
#include <vector>

namespace menuwalk
{

// One menu entry as a test sees it; `path` is the sub-menu names above it joined by " / ".
struct Entry
{
    juce::String path, text;
    int id = 0;
    bool enabled = false, ticked = false, separator = false, header = false, subMenu = false;
    juce::Colour colour;
};

inline void walk (const juce::PopupMenu& menu, const juce::String& path, std::vector<Entry>& out)
{
    juce::PopupMenu::MenuItemIterator it (menu, false);
    while (it.next())
    {
        const auto& item = it.getItem();
        Entry e;
        e.path = path;
        e.text = item.text;
        e.id = item.itemID;
        e.enabled = item.isEnabled;
        e.ticked = item.isTicked;
        e.separator = item.isSeparator;
        e.header = item.isSectionHeader;
        e.subMenu = item.subMenu != nullptr;
        e.colour = item.colour;
        out.push_back (e);
        if (item.subMenu != nullptr)
            walk (*item.subMenu, path.isEmpty() ? item.text : path + " / " + item.text, out);
    }
}

// Every entry, sub-menus right after the item that opens them.
inline std::vector<Entry> flatten (const juce::PopupMenu& menu)
{
    std::vector<Entry> out;
    walk (menu, {}, out);
    return out;
}

// The entries directly in `path` ("" for the top level).
inline std::vector<Entry> level (const std::vector<Entry>& all, const juce::String& path)
{
    std::vector<Entry> out;
    for (const auto& e : all)
        if (e.path == path)
            out.push_back (e);
    return out;
}

inline const Entry* findId (const std::vector<Entry>& all, int id)
{
    for (const auto& e : all)
        if (e.id == id && ! e.subMenu)
            return &e;
    return nullptr;
}

inline const Entry* findText (const std::vector<Entry>& all, const juce::String& text)
{
    for (const auto& e : all)
        if (e.text == text)
            return &e;
    return nullptr;
}

inline juce::StringArray texts (const std::vector<Entry>& entries)
{
    juce::StringArray out;
    for (const auto& e : entries)
        out.add (e.separator ? juce::String ("---") : e.text);
    return out;
}

} // namespace menuwalk

namespace juce
{
// Readable failures for lists of menu texts.
inline void PrintTo (const StringArray& list, std::ostream* os)
{
    *os << "{ \"" << list.joinIntoString ("\", \"") << "\" }";
}
} // namespace juce
