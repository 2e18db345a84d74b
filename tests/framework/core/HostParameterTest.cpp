/*
 * Checks the adapter that exposes the processor's parameter bank to a plugin host as
 * juce::AudioProcessorParameter objects. Each test builds and settles a fresh TestProcessor,
 * drives the adapter from the host side, then reads the underlying Parameter, the controller flags
 * and the processor's changed list. Together these show what was stored, what was dispatched and
 * when. Values set while audio runs, or while the controller lock is held on another thread, are
 * stored at once but dispatched only by a later processing step. Host scaling, adapters outside
 * the list and gesture forwarding to both listener kinds are covered as well.
 */
#include "ProcessorTestSupport.h"
#include "support/LockHeldElsewhere.h"

#include <gtest/gtest.h>

#include <thread>

using namespace proctest;

namespace
{
class HostParameterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        p = std::make_unique<TestProcessor>();
        // Settles the new processor before any host call, so each test's checks see only what that
        // test caused.
        p->settle();
    }

    // Returns the host-side adapter at this index of the processor's parameter list; the tests
    // compare it with p->param() at the same index.
    juce::AudioProcessorParameter& host (int index) { return *p->getParameters()[index]; }

    std::unique_ptr<TestProcessor> p;
};

TEST_F (HostParameterTest, ReportsWhatTheParameterIs)
{
    struct Case
    {
        int index;
        const char* name;
        const char* label;
        int steps;
        bool discrete, boolean, automatable, inverted;
    };
    // 0x7fffffff, the largest int, is the step count reported for continuous parameters. Mode
    // reports its three choices and enabled its two. Only mode is not automatable, and only
    // enabled is inverted.
    const Case cases[] = {
        { gain, "Gain Level", "dB", 0x7fffffff, false, false, true, false },
        { mode, "Mode", "", 3, true, false, false, false },
        { enabled, "Enabled", "", 2, true, true, true, true },
        { firstPlain, "P3", "", 0x7fffffff, false, false, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& h = host (c.index);
        EXPECT_EQ (h.getName (4), c.name); // the whole name, whatever the host allows
        EXPECT_EQ (h.getLabel(), c.label);
        EXPECT_EQ (h.getNumSteps(), c.steps);
        EXPECT_EQ (h.isDiscrete(), c.discrete);
        EXPECT_EQ (h.isBoolean(), c.boolean);
        EXPECT_EQ (h.isAutomatable(), c.automatable);
        EXPECT_EQ (h.isOrientationInverted(), c.inverted);
        EXPECT_FALSE (h.isMetaParameter());
        EXPECT_EQ (h.getCategory(), juce::AudioProcessorParameter::genericParameter);
        // The host reads exactly the normalised value the parameter holds, with no conversion.
        EXPECT_EQ (h.getValue(), p->param (c.index).getNormalisedValue());
        // LV2 names its parameters by this id.
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (&h);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->getParameterID(), p->param (c.index).getId());
    }
    // No parameter is offered to the host as a bypass parameter.
    EXPECT_EQ (p->getBypassParameter(), nullptr);
}

TEST_F (HostParameterTest, TextsAndValueStrings)
{
    // Only discrete parameters list value strings, so continuous gain gives an empty list.
    EXPECT_EQ (host (mode).getAllValueStrings(), juce::StringArray ({ "Low", "Medium", "High" }));
    EXPECT_EQ (host (enabled).getAllValueStrings(), juce::StringArray ({ "Off", "On" }));
    EXPECT_TRUE (host (gain).getAllValueStrings().isEmpty());

    EXPECT_EQ (host (mode).getText (0.5f, 2), "Medium");
    // Text follows the dB value, not the normalised one. On gain each 0.25 of normalised range is
    // 10 dB here: 0.25 shows -20.0, the 0.75 default shows 0.0, and 0.5 becomes -10 in the next
    // test.
    EXPECT_EQ (host (gain).getText (0.25f, 2), "-20.0");
    EXPECT_EQ (host (gain).getCurrentValueAsText(), "0.0");
    EXPECT_EQ (host (gain).getDefaultValue(), 0.75f);

    struct Case { int index; const char* text; float expected; };
    // -1 comes back for text that does not parse or names no choice. Choice names match without
    // regard to case ("high" finds High), and "nan" is refused rather than turned into a value.
    const Case cases[] = {
        { gain, "-10", 0.5f },
        { gain, "abc", -1.0f },
        { mode, "high", 1.0f },
        { mode, "Loud", -1.0f },
        { firstPlain, "nan", -1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (host (c.index).getValueForText (c.text), c.expected);
    }
}

TEST_F (HostParameterTest, HostValueIsStoredWithoutEchoAndDispatched)
{
    // Normalised 0.5 becomes -10 dB on gain. The change is dispatched once and flagged as GUI-side
    // rather than host-side, so the host is not sent its own value back. It also marks the preset
    // modified and A/B unequal, and records no undo step.
    host (gain).setValue (0.5f);
    EXPECT_EQ (p->param (gain).getValue(), -10.0);
    EXPECT_EQ (p->changed, std::vector<int> { gain });
    EXPECT_TRUE (p->param (gain).isChanged (Parameter::guiChanged));
    EXPECT_FALSE (p->param (gain).isChanged (Parameter::hostChanged));
    EXPECT_TRUE (p->controller.presetModified.load());
    EXPECT_FALSE (p->controller.abEqual.load());
    EXPECT_EQ (p->controller.undoRing.undoCount(), 0);
}

TEST_F (HostParameterTest, HostValueWithinOneStepIsStoredSilently)
{
    // Mode sits at 0 (Low); 0.2 still rounds to Low.
    host (mode).setValue (0.2f);
    // Mode has three choices, so 0.2 times two gives 0.4, which rounds to Low. The raw 0.2 is
    // kept, but no change bits are set and nothing is dispatched.
    EXPECT_EQ (p->param (mode).getNormalisedValue(), 0.2f);
    EXPECT_EQ (p->param (mode).getIntValue(), 0);
    EXPECT_EQ (p->param (mode).getChangeBits(), 0u);
    EXPECT_TRUE (p->changed.empty());

    // 0.6 times two gives 1.2, which rounds to Medium, so this value is dispatched.
    host (mode).setValue (0.6f);
    EXPECT_EQ (p->changed, std::vector<int> { mode });
}

TEST_F (HostParameterTest, UnchangedHostValueStillTriesTheDispatch)
{
    // Leaves a pending change on another parameter. A same-value setValue on gain still runs the
    // dispatch, which picks up firstPlain, while gain itself is neither dispatched nor marks the
    // preset modified.
    p->param (firstPlain).setChanged (Parameter::dspChanged);
    host (gain).setValue (host (gain).getValue());
    EXPECT_FALSE (p->controller.presetModified.load());
    EXPECT_EQ (p->changed, std::vector<int> { firstPlain });
}

TEST_F (HostParameterTest, HostValueWhileAudioRunsWaitsForTheChunkStep)
{
    {
        // While this object lives, setValue stores the value but dispatches nothing. Once it is
        // gone, settle() performs the dispatch and clears the DSP change bit.
        AudioThreadStandIn audio (*p);
        host (firstPlain).setValue (0.3f);
        EXPECT_EQ (p->param (firstPlain).getNormalisedValue(), 0.3f);
        EXPECT_TRUE (p->changed.empty());
    }
    p->settle();
    EXPECT_FALSE (p->param (firstPlain).isChanged (Parameter::dspChanged));
}

// While audio runs, the host's audio thread hands automation over before the block: it never
// waits for a preset operation holding the controller lock (file I/O), and dispatches nothing.
// The value waits, reads back as the host set it, and the next block applies it.
TEST_F (HostParameterTest, HostValueOnTheAudioThreadNeverWaitsForTheControllerLock)
{
    p->prepareToPlay (48000.0, 64);
    p->settle();
    // Cleared so the emptiness check at the end sees only dispatches made by this test.
    p->changed.clear();
    auto& h = host (firstPlain);
    const float before = p->param (firstPlain).getNormalisedValue();
    {
        // Holds the controller lock on another thread for this scope, so a setValue that waited
        // for the lock would block until the scope ends.
        const hvntest::LockHeldElsewhere presetOperation (p->controller.lock);
        std::thread audio ([&]
        {
            h.setValue (0.25f);
            h.setValue (0.3f); // the newest wins
        });
        audio.join();
        EXPECT_TRUE (presetOperation.stillHeld()) << "the host's thread waited for the controller lock";
        // The parameter is untouched while the lock is held, yet getValue returns the newest host
        // value, 0.3.
        EXPECT_EQ (p->param (firstPlain).getNormalisedValue(), before);
        EXPECT_EQ (h.getValue(), 0.3f);
    }

    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    // The next processed block applies the waiting 0.3 and marks the preset modified.
    processLikeAHost (*p, block);
    EXPECT_EQ (p->param (firstPlain).getNormalisedValue(), 0.3f);
    EXPECT_EQ (h.getValue(), 0.3f);
    EXPECT_TRUE (p->controller.presetModified.load());

    // A free lock: applied at once, dispatched by the block's per-chunk step, not on that thread.
    p->changed.clear();
    std::thread audio ([&] { h.setValue (0.6f); });
    audio.join();
    EXPECT_EQ (p->param (firstPlain).getNormalisedValue(), 0.6f);
    EXPECT_TRUE (p->changed.empty());
}

TEST_F (HostParameterTest, HostScaleAppliesToIncomingValuesAndTexts)
{
    // A host scale of 0.5 multiplies incoming values: 0.8 is stored as 0.4, and getText(1.0) shows
    // the value at 0.5, which is 5. getValueForText divides by the scale instead: "2" is 0.2 of
    // the range and 0.2 / 0.5 = 0.4, while "8" gives 1.6, clamped to 1.0.
    p->controller.hostScale[firstPlain] = 0.5f;
    auto& h = host (firstPlain);

    h.setValue (0.8f);
    EXPECT_EQ (p->param (firstPlain).getNormalisedValue(), 0.4f);
    EXPECT_EQ (h.getValue(), 0.4f); // reads are never scaled
    EXPECT_EQ (h.getText (1.0f, 8), "5");
    EXPECT_EQ (h.getValueForText ("2"), 0.4f);
    EXPECT_EQ (h.getValueForText ("8"), 1.0f); // clamped
}

TEST_F (HostParameterTest, AdapterOutsideTheListForwardsToThePlaceholder)
{
    // An adapter for index 99, beyond the bank, reads and writes the invalidParameter()
    // placeholder, so setValue leaves every real parameter's change bits at zero.
    HalvornAudioProcessor::HalvornAudioProcessorParameter stray (*p, 99);
    stray.setValue (0.9f);
    EXPECT_EQ (stray.getValue(), invalidParameter().getNormalisedValue());
    for (int i = 0; i < p->bank().getNumParameters(); ++i)
        EXPECT_EQ (p->param (i).getChangeBits(), 0u);
}

TEST_F (HostParameterTest, GesturesReachParameterAndProcessorListeners)
{
    // Records both listener kinds into one list so the order of their calls can be checked.
    struct Listener : juce::AudioProcessorListener, juce::AudioProcessorParameter::Listener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int i) override { events.add ("begin " + juce::String (i)); }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int i) override { events.add ("end " + juce::String (i)); }
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int i, bool starting) override
        {
            events.add ((starting ? "gesture on " : "gesture off ") + juce::String (i));
        }
        juce::StringArray events;
    } listener;

    p->addListener (&listener);
    host (mode).addListener (&listener);
    // A host gesture reaches the parameter listener before the processor listener, for begin and
    // end alike, with the bank index. Index 99 reaches neither.
    p->beginHostGesture (mode);
    p->endHostGesture (mode);
    p->beginHostGesture (99); // outside: ignored
    host (mode).removeListener (&listener);
    p->removeListener (&listener);

    EXPECT_EQ (listener.events, juce::StringArray ({ "gesture on 1", "begin 1", "gesture off 1", "end 1" }));
}

} // namespace
