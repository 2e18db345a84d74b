/*
 * Tests the process-wide InstanceRegistry that names and tracks each TestProcessor. Construction
 * registers an instance under the default name with the smallest free number, and destruction or
 * leaveInstanceRegistry frees that number. setInstanceName and track-name updates apply the
 * uniqueness and digit rules. Lookups are made while holding the registry's lock, as isRegistered
 * does. The last test constructs instances on several threads at once to check that names stay
 * distinct.
 */
#include "ProcessorTestSupport.h"

#include "framework/core/InstanceRegistry.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <set>

using namespace proctest;

namespace
{
// Takes the registry lock for the lookup, as the tests below do before calling contains or
// findByName.
bool isRegistered (const HalvornAudioProcessor& p)
{
    auto& registry = InstanceRegistry::getInstance();
    const juce::ScopedLock sl (registry.getLock());
    return registry.contains (&p);
}

TEST (InstanceRegistryTest, InstancesAreNumberedWithTheSmallestFreeNumber)
{
    auto first = std::make_unique<TestProcessor>();
    auto second = std::make_unique<TestProcessor>();
    auto third = std::make_unique<TestProcessor>();
    EXPECT_EQ (first->getInstanceName(), "HVN Quillo (1)");
    EXPECT_EQ (second->getInstanceName(), "HVN Quillo (2)");
    EXPECT_EQ (third->getInstanceName(), "HVN Quillo (3)");
    EXPECT_TRUE (first->nameIsDefault);

    // Destroying the second instance frees number 2, and the next construction takes it rather
    // than 4.
    second.reset();
    TestProcessor fourth;
    EXPECT_EQ (fourth.getInstanceName(), "HVN Quillo (2)");

    // Naming itself again skips its own name and keeps it.
    first->setInstanceName ({}, true);
    EXPECT_EQ (first->getInstanceName(), "HVN Quillo (1)");
}

TEST (InstanceRegistryTest, RenameFollowsTheUniqueAndDigitRules)
{
    struct Case
    {
        const char* otherName;
        const char* thirdName; // "" for no third instance name
        const char* requested;
        bool makeUnique;
        const char* expected; // nullptr: the name stays as it was
    };
    // A clashing name ending in a blank and digits has those digits replaced by the smallest free
    // bracketed number: "Pad 3" becomes "Pad (1)", or "Pad (2)" when "Pad (1)" is taken. Any other
    // clash is refused and the old name kept. With makeUnique the name always gets a number above
    // any taken one, and an empty name is accepted as it is.
    const Case cases[] = {
        { "Pad 3", "", "Pad 3", false, "Pad (1)" },
        { "Pad 3", "Pad (1)", "Pad 3", false, "Pad (2)" },
        { "Pad", "", "Pad", false, nullptr },
        { "Kick (2)", "", "Kick (2)", false, nullptr },
        { "Kick2", "", "Kick2", false, nullptr }, // no blank: refused even though it ends in a digit
        { "Other", "", "Solo", false, "Solo" },
        { "Other", "", "", false, "" },
        { "Other", "", "solo", false, "solo" },
        { "Bass (1)", "", "Bass", true, "Bass (2)" },
        { "Other", "", "Bass", true, "Bass (1)" }, // always suffixed
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.requested) + " with " + c.otherName);
        TestProcessor self, other, third;
        other.setInstanceName (c.otherName, false);
        ASSERT_EQ (other.getInstanceName(), c.otherName);
        // An empty thirdName leaves the third instance on its default name.
        if (*c.thirdName != 0)
            third.setInstanceName (c.thirdName, false);

        const auto before = self.getInstanceName();
        self.setInstanceName (c.requested, c.makeUnique);
        EXPECT_EQ (self.getInstanceName(), c.expected != nullptr ? juce::String (c.expected) : before);
        // nameIsDefault is cleared only when the requested name was taken; a refused rename leaves
        // it set.
        EXPECT_EQ (self.nameIsDefault, c.expected == nullptr);
    }
}

TEST (InstanceRegistryTest, TrackNamesReplaceOnlyADefaultName)
{
    TestProcessor p;
    juce::AudioProcessor::TrackProperties track;

    // An empty track name leaves the default name in place.
    track.name = "";
    p.updateTrackProperties (track);
    EXPECT_EQ (p.getInstanceName(), "HVN Quillo (1)");

    // The first track name replaces the default and is numbered. The name is then no longer
    // default, so the later "Lead Vox" is ignored.
    track.name = "Vox";
    p.updateTrackProperties (track);
    EXPECT_EQ (p.getInstanceName(), "Vox (1)");
    EXPECT_FALSE (p.nameIsDefault);

    track.name = "Lead Vox";
    p.updateTrackProperties (track);
    EXPECT_EQ (p.getInstanceName(), "Vox (1)");

    // Without REAPER there is no take or track to ask.
    TestProcessor q;
    q.nameInstanceAfterReaperTrack();
    EXPECT_EQ (q.getInstanceName(), "HVN Quillo (1)");
}

TEST (InstanceRegistryTest, ListHoldsEveryRegisteredNameTheCallerIncluded)
{
    TestProcessor a, b;
    b.setInstanceName ("Drums", false);

    auto names = a.listInstanceNames();
    // Sorted because the order of the list is not part of the check. findByName matches exactly,
    // so "drums" finds nothing.
    names.sort (false);
    EXPECT_EQ (names, juce::StringArray ({ "Drums", "HVN Quillo (1)" }));

    auto& registry = InstanceRegistry::getInstance();
    const juce::ScopedLock sl (registry.getLock());
    EXPECT_EQ (registry.findByName ("Drums"), &b);
    EXPECT_EQ (registry.findByName ("drums"), nullptr);
}

TEST (InstanceRegistryTest, LeavingTheRegistryIsFinalAndMayBeRepeated)
{
    TestProcessor p;
    EXPECT_TRUE (isRegistered (p));
    // Leaving a second time is harmless, and the instance stays unregistered.
    p.leaveInstanceRegistry();
    EXPECT_FALSE (isRegistered (p));
    p.leaveInstanceRegistry();
    EXPECT_FALSE (isRegistered (p));

    // Its name is free for others once it has left.
    TestProcessor q;
    EXPECT_EQ (q.getInstanceName(), "HVN Quillo (1)");
}

TEST (InstanceRegistryTest, InstancesConstructedAtOnceGetDistinctNames)
{
    constexpr int numThreads = 8;
    std::vector<std::unique_ptr<TestProcessor>> processors (numThreads);
    std::mutex mutex;
    std::condition_variable cv;
    int ready = 0;

    {
        std::vector<std::thread> threads;
        // Each thread waits until all have arrived before constructing, so the constructions
        // overlap. A race in picking the smallest free number would show up as fewer distinct
        // names in the set.
        for (int t = 0; t < numThreads; ++t)
            threads.emplace_back ([&, t]
            {
                {
                    std::unique_lock<std::mutex> l (mutex);
                    ++ready;
                    cv.notify_all();
                    cv.wait (l, [&] { return ready == numThreads; });
                }
                processors[(size_t) t] = std::make_unique<TestProcessor>();
            });
        for (auto& t : threads)
            t.join();
    }

    std::set<juce::String> names;
    for (auto& p : processors)
    {
        EXPECT_TRUE (isRegistered (*p));
        names.insert (p->getInstanceName());
    }
    EXPECT_EQ (names.size(), (size_t) numThreads);
}

} // namespace
