#include "framework/core/TypefaceCache.h"

// The generated resource table of the build; reached directly so that the framework does not
// depend on the product's resource lookup.
#include <QuilloBinaryData.h>

#include <atomic>

namespace
{
std::atomic<TypefaceCache*> cachePointer { nullptr };
// Guarded by the cache lock; tells a re-entrant request on the building thread to back off.
bool creationUnderWay = false;

juce::Font fontFromSlot (TypefaceCache::Slot slot, float height)
{
    if (auto* cache = TypefaceCache::getInstance())
    {
        juce::Font font (cache->getTypeface (slot));
        font.setHeight (height);
        return font;
    }

    // Only a request made while this thread builds the cache ends up here.
    juce::Font font;
    font.setHeight (height);
    return font;
}
} // namespace

juce::CriticalSection& TypefaceCache::getLock()
{
    // juce::CriticalSection is recursive and priority-inheriting on POSIX. It is never destroyed
    // before the program ends, while the cache itself is left to the last processor.
    static juce::CriticalSection typefaceCacheLock;
    return typefaceCacheLock;
}

TypefaceCache::TypefaceCache()
{
    namespace bd = QuilloBinaryData;

    const auto make = [this] (Slot slot, const char* data, int size)
    {
        typefaces[(size_t) slot] = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    };

    make (boldSecond,       bd::OpenSansBold_ttf, bd::OpenSansBold_ttfSize);
    make (boldItalicSecond, bd::OpenSansBoldItalic_ttf, bd::OpenSansBoldItalic_ttfSize);
    make (bold,             bd::OpenSansBold_ttf, bd::OpenSansBold_ttfSize);
    make (boldItalic,       bd::OpenSansBoldItalic_ttf, bd::OpenSansBoldItalic_ttfSize);
    make (semiBold,         bd::OpenSansSemibold_ttf, bd::OpenSansSemibold_ttfSize);
    make (semiBoldItalic,   bd::OpenSansSemiboldItalic_ttf, bd::OpenSansSemiboldItalic_ttfSize);
    make (regular,          bd::OpenSansRegular_ttf, bd::OpenSansRegular_ttfSize);
    make (italic,           bd::OpenSansItalic_ttf, bd::OpenSansItalic_ttfSize);
    make (light,            bd::OpenSansLight_ttf, bd::OpenSansLight_ttfSize);
    make (lightItalic,      bd::OpenSansLightItalic_ttf, bd::OpenSansLightItalic_ttfSize);
}

TypefaceCache::~TypefaceCache()
{
    for (auto i = (int) numSlots; --i >= 0;)
        typefaces[(size_t) i] = nullptr;
}

TypefaceCache* TypefaceCache::getInstance()
{
    if (auto* cache = cachePointer.load (std::memory_order_acquire))
        return cache;

    const juce::ScopedLock sl (getLock());

    auto* cache = cachePointer.load (std::memory_order_relaxed);

    if (cache == nullptr && ! creationUnderWay)
    {
        creationUnderWay = true;
        cache = new TypefaceCache();
        cachePointer.store (cache, std::memory_order_release);
        creationUnderWay = false;
    }

    return cache;
}

void TypefaceCache::freeInstance()
{
    const juce::ScopedLock sl (getLock());
    delete cachePointer.exchange (nullptr, std::memory_order_acq_rel);
}

juce::Typeface::Ptr TypefaceCache::getTypeface (Slot slot) const noexcept
{
    const auto index = (int) slot;

    if (index < 0 || index >= (int) numSlots)
        return {};

    return typefaces[(size_t) index];
}

juce::Font getRegularFont (float height)   { return fontFromSlot (TypefaceCache::regular, height); }
juce::Font getSemiBoldFont (float height)  { return fontFromSlot (TypefaceCache::semiBold, height); }
juce::Font getBoldFont (float height)      { return fontFromSlot (TypefaceCache::bold, height); }
