#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The process-wide Open Sans typefaces, made from the embedded fonts on the first request.

    Life cycle: empty until a font is first asked for; freed by freeInstance(), which the
    processor base calls when the last processor leaves the instance registry (under the
    registry lock); built again by the next request. Fonts and typeface pointers handed out
    before a free keep their typefaces alive through their own references. */
class TypefaceCache
{
public:
    /** Slots in the order the cache holds them. Slots 8 and 9 are second typefaces made from
        the Bold and Bold Italic data. */
    enum Slot
    {
        light = 0,
        lightItalic,
        regular,
        italic,
        semiBold,
        semiBoldItalic,
        bold,
        boldItalic,
        boldSecond,
        boldItalicSecond,
        numSlots
    };

    /** The cache, built on first use. Lock-free once built. Returns nullptr only to a call made
        on the building thread while the cache is being built. */
    static TypefaceCache* getInstance();

    /** Releases the typefaces (slot 9 down to 0) and deletes the cache. Call only when the last
        processor has gone; the next request builds a new cache. */
    static void freeInstance();

    juce::Typeface::Ptr getTypeface (Slot slot) const noexcept;
    juce::Typeface::Ptr getRegularTypeface() const noexcept   { return getTypeface (regular); }
    juce::Typeface::Ptr getSemiBoldTypeface() const noexcept  { return getTypeface (semiBold); }
    juce::Typeface::Ptr getBoldTypeface() const noexcept      { return getTypeface (bold); }

    /** The lock under which the cache is built and freed; recursive, priority-inheriting. */
    static juce::CriticalSection& getLock();

    TypefaceCache (const TypefaceCache&) = delete;
    TypefaceCache& operator= (const TypefaceCache&) = delete;

private:
    TypefaceCache();
    ~TypefaceCache();

    std::array<juce::Typeface::Ptr, numSlots> typefaces;
};

/** Fonts on the cache's Regular, SemiBold and Bold typefaces, the height limited to 0.1..10000.
    Callable from any thread; a new font per call. */
juce::Font getRegularFont (float height);
juce::Font getSemiBoldFont (float height);
juce::Font getBoldFont (float height);
