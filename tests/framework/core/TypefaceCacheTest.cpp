/*
 * Checks TypefaceCache, a process-wide holder of Open Sans typefaces in numbered slots, and the
 * getRegularFont, getSemiBoldFont and getBoldFont helpers that build fonts on its typefaces. The
 * fixture frees the instance before and after each test, so each test builds its own cache. The
 * tests cover slot styles, height limits, one shared instance under concurrent first use, and
 * fonts that keep their typefaces after the cache is freed.
 */
#include "framework/core/TypefaceCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
class TypefaceCacheTest : public testing::Test
{
protected:
    void SetUp() override     { TypefaceCache::freeInstance(); }
    void TearDown() override  { TypefaceCache::freeInstance(); }
};

TEST_F (TypefaceCacheTest, SlotsHoldTheOpenSansStylesInOrder)
{
    struct Case { TypefaceCache::Slot slot; const char* style; };
    // Slot order with the expected style; the two Second slots repeat the Bold and Bold Italic
    // styles.
    const Case cases[] = {
        { TypefaceCache::light,            "Light" },
        { TypefaceCache::lightItalic,      "Light Italic" },
        { TypefaceCache::regular,          "Regular" },
        { TypefaceCache::italic,           "Italic" },
        { TypefaceCache::semiBold,         "Semibold" },
        { TypefaceCache::semiBoldItalic,   "Semibold Italic" },
        { TypefaceCache::bold,             "Bold" },
        { TypefaceCache::boldItalic,       "Bold Italic" },
        { TypefaceCache::boldSecond,       "Bold" },
        { TypefaceCache::boldItalicSecond, "Bold Italic" },
    };

    auto* cache = TypefaceCache::getInstance();
    ASSERT_NE (cache, nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.style);
        auto typeface = cache->getTypeface (c.slot);
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), "Open Sans");
        EXPECT_EQ (typeface->getStyle(), c.style);
    }

    // The second Bold typefaces are objects of their own.
    EXPECT_NE (cache->getTypeface (TypefaceCache::bold), cache->getTypeface (TypefaceCache::boldSecond));
    // numSlots lies past the last slot and yields nullptr.
    EXPECT_EQ (cache->getTypeface (TypefaceCache::numSlots), nullptr);
}

TEST_F (TypefaceCacheTest, GettersUseTheirTypefaceAndLimitTheHeight)
{
    struct Getter { juce::Font (*get) (float); TypefaceCache::Slot slot; };
    const Getter getters[] = {
        { getRegularFont,  TypefaceCache::regular },
        { getSemiBoldFont, TypefaceCache::semiBold },
        { getBoldFont,     TypefaceCache::bold },
    };
    // Heights are clamped to 0.1..10000: 0 and -3 become 0.1, and 20000 becomes 10000.
    const struct { float asked, expected; } heights[] = {
        { 0.0f, 0.1f }, { -3.0f, 0.1f }, { 0.1f, 0.1f }, { 14.0f, 14.0f }, { 10000.0f, 10000.0f }, { 20000.0f, 10000.0f },
    };

    for (const auto& g : getters)
    {
        for (const auto& h : heights)
        {
            SCOPED_TRACE (testing::Message() << "slot " << (int) g.slot << ", height " << h.asked);
            const auto font = g.get (h.asked);
            EXPECT_FLOAT_EQ (font.getHeight(), h.expected);
            // The font carries the very typeface object held in the slot.
            EXPECT_EQ (font.getTypefacePtr(), TypefaceCache::getInstance()->getTypeface (g.slot));
        }
    }

    EXPECT_EQ (TypefaceCache::getInstance()->getRegularTypeface(), getRegularFont (14.0f).getTypefacePtr());
    EXPECT_EQ (TypefaceCache::getInstance()->getBoldTypeface(), getBoldFont (14.0f).getTypefacePtr());
}

TEST_F (TypefaceCacheTest, ConcurrentFirstRequestsShareOneCache)
{
    constexpr int numThreads = 8;
    std::atomic<bool> go { false };
    std::vector<TypefaceCache*> seen (numThreads, nullptr);
    std::vector<juce::Typeface::Ptr> regular (numThreads);
    std::vector<std::thread> threads;

    for (int i = 0; i < numThreads; ++i)
    {
        // Each thread's first act is to ask for a font, so the cache is created inside the getter
        // while the other threads race for it.
        threads.emplace_back ([&, i]
        {
            while (! go.load())
                std::this_thread::yield();

            regular[(size_t) i] = getRegularFont (12.0f).getTypefacePtr();
            seen[(size_t) i] = TypefaceCache::getInstance();
        });
    }

    go = true;

    for (auto& t : threads)
        t.join();

    ASSERT_NE (seen[0], nullptr);

    for (int i = 0; i < numThreads; ++i)
    {
        EXPECT_EQ (seen[(size_t) i], seen[0]);
        EXPECT_EQ (regular[(size_t) i], seen[0]->getRegularTypeface());
    }
}

TEST_F (TypefaceCacheTest, FontsOutliveTheCacheAndTheNextRequestRebuildsIt)
{
    auto font = getSemiBoldFont (20.0f);
    const auto held = font.getTypefacePtr();
    // Measured while the cache still exists, to compare after it is freed.
    const auto widthBefore = font.getStringWidthFloat ("Quillo 1/12 oct");

    TypefaceCache::freeInstance();

    // The font's reference-counted pointer keeps the typeface alive after the cache is gone, so
    // width and outlines still work.
    EXPECT_EQ (font.getTypefacePtr(), held);
    EXPECT_EQ (held->getName(), "Open Sans");
    EXPECT_GT (widthBefore, 0.0f);
    EXPECT_FLOAT_EQ (font.getStringWidthFloat ("Quillo 1/12 oct"), widthBefore);

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, "Quillo", 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath (outline);
    EXPECT_FALSE (outline.isEmpty());

    // A new cache with new typefaces; the old one is still held by the font.
    auto* rebuilt = TypefaceCache::getInstance();
    ASSERT_NE (rebuilt, nullptr);
    // The rebuilt cache loads fresh typeface objects rather than reusing the one the font holds.
    EXPECT_NE (rebuilt->getSemiBoldTypeface(), held);
    EXPECT_EQ (getSemiBoldFont (20.0f).getTypefaceStyle(), "Semibold");
}

TEST_F (TypefaceCacheTest, FreeingWithoutACacheIsHarmless)
{
    // Freeing twice in a row, on top of the fixture's free, has no effect; the next getInstance
    // builds a cache again.
    TypefaceCache::freeInstance();
    TypefaceCache::freeInstance();
    EXPECT_NE (TypefaceCache::getInstance(), nullptr);
}
} // namespace
