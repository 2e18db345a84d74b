/*
 * Tests how the processor saves and restores its state. getStateInformation writes one XML line in
 * JUCE's binary XML framing, and setStateInformation reads such a blob back. The helpers build
 * blobs either through JUCE's writer or by hand, so that broken magic bytes, lengths and texts can
 * be fed in. Each test empties the test home before and after it runs, so user preset files cannot
 * leak between tests. The cases cover the element layout, a save-read-save round trip, the
 * fallback on unreadable blobs, preset number clamping, A/B restore, instance names, saving during
 * restores and host notification under LV2.
 */
#include "ProcessorTestSupport.h"

#include "framework/core/ConfigFiles.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <thread>

using namespace proctest;

namespace
{
// Saves into a fresh block, the way a host asks for the state.
juce::MemoryBlock stateOf (HalvornAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

juce::String xmlTextOf (const juce::MemoryBlock& block)
{
    // Skips the eight-byte header (four magic bytes and a four-byte length) and drops the trailing
    // zero byte, so a 109-byte blob yields its 100 characters of text.
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

std::unique_ptr<juce::XmlElement> xmlOf (HalvornAudioProcessor& p)
{
    // Returns null when the saved text does not parse, so callers assert on it before use.
    return juce::parseXML (xmlTextOf (stateOf (p)));
}

juce::MemoryBlock frame (const juce::String& xml)
{
    juce::MemoryBlock block;
    // Framing goes through JUCE's own writer, so the blob is laid out as a host would store it;
    // the text must parse, because the result is dereferenced unchecked.
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), block);
    return block;
}

// The framing written by hand, for texts JUCE's writer would never produce.
juce::MemoryBlock rawBlob (const char* text, int extraLength = 0)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.write ("VC2!", 4);
    const auto length = (int) std::strlen (text);
    // The declared length can exceed the text by extraLength, so a reader can be shown a length
    // that runs past the data.
    out.writeInt (length + extraLength);
    out.write (text, (size_t) length);
    // The terminating zero byte, matching the layout the JUCE writer produces.
    out.writeByte (0);
    return block;
}

void setState (HalvornAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

void writeUserPreset()
{
    // Writes a user preset numbered 1003 with gain -12 and mode Medium; a processor built
    // afterwards finds it in slot 5, program numFactory + 3.
    hvntest::makerFolder().createDirectory();
    hvntest::makerFolder().getChildFile ("HVN Quillo.conf").replaceWithText (
        R"(<?xml version="1.0" encoding="UTF-8"?>
<Halvorn><presets><preset _No_="1003" _Name_="Mine"><Halvorn gain="-12.0" mode="Medium" enabled="On"/></preset></presets></Halvorn>)");
}

class PluginStateTest : public testing::Test
{
protected:
    // Clearing on both ends means a preset file written by one test cannot change the bank that
    // the next test builds.
    void SetUp() override { hvntest::clearTestHome(); }
    void TearDown() override { hvntest::clearTestHome(); }
};

//==============================================================================
TEST_F (PluginStateTest, BlobIsTheBinaryXmlFramingOfOneLine)
{
    TestProcessor p;
    const auto block = stateOf (p);
    const auto* bytes = static_cast<const uint8_t*> (block.getData());

    // The eight header bytes and the terminator must exist before they are indexed below.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
    // The length is stored little-endian and counts the text without its terminator: a 109-byte
    // blob declares 100.
    const auto length = (int32_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    EXPECT_EQ (length, (int32_t) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = xmlTextOf (block);
    // The declaration and the root are separated by a single space, and no carriage return or line
    // feed may appear anywhere.
    EXPECT_TRUE (text.startsWith (R"(<?xml version="1.0" encoding="UTF-8"?> <HVNQuillo )")) << text;
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
}

TEST_F (PluginStateTest, StateHoldsValuesPresetsABUndoVersionAndUiState)
{
    TestProcessor p;
    p.setParameterFromEditor (gain, 0.5f); // -10 dB exactly
    p.uiState.with ([&] (juce::XmlElement& s) { s.setAttribute ("width", 800); });

    const auto xml = xmlOf (p);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "HVNQuillo");
    EXPECT_EQ (xml->getStringAttribute ("gain"), "-10.0");
    EXPECT_EQ (xml->getStringAttribute ("mode"), "Low");
    EXPECT_TRUE (xml->hasAttribute ("plotSourceInstance_0"));
    ASSERT_NE (xml->getChildByName ("logical"), nullptr);
    // The logical child holds the plain number without the value text's decimals, so the same -10
    // dB reads "-10" here and "-10.0" on the root.
    EXPECT_EQ (xml->getChildByName ("logical")->getStringAttribute ("gain"), "-10");

    // The current slot changed: it is listed, without values of its own.
    const auto* presets = xml->getChildByName ("presets");
    ASSERT_NE (presets, nullptr);
    // active holds the slot number, not the index: program 0 is number 1.
    EXPECT_EQ (presets->getIntAttribute ("active"), 1);
    ASSERT_EQ (presets->getNumChildElements(), 1);
    EXPECT_EQ (presets->getChildElement (0)->getIntAttribute ("_No_"), 1);
    EXPECT_EQ (presets->getChildElement (0)->getStringAttribute ("_Name_"), "Default");
    EXPECT_FALSE (presets->getChildElement (0)->hasAttribute ("gain"));

    const auto* a = xml->getChildByName ("A");
    const auto* b = xml->getChildByName ("B");
    ASSERT_TRUE (a != nullptr && b != nullptr);
    // A is active and, while A and B are linked, it carries only its flag and no values.
    EXPECT_EQ (a->getStringAttribute ("_Active_"), "1");
    EXPECT_EQ (a->getNumAttributes(), 1);
    EXPECT_EQ (b->getStringAttribute ("_Active_"), "0");
    EXPECT_EQ (b->getStringAttribute ("_Linked_"), "1");

    ASSERT_NE (xml->getChildByName ("undo"), nullptr);
    EXPECT_EQ (xml->getChildByName ("undo")->getNumChildElements(), 1);
    EXPECT_EQ (xml->getChildByName ("info")->getStringAttribute ("version"), "1.0.7");

    const auto* ui = xml->getChildByName ("param");
    ASSERT_NE (ui, nullptr);
    EXPECT_EQ (ui->getIntAttribute ("width"), 800);
    EXPECT_EQ (ui->getStringAttribute ("instance"), "HVN Quillo (1)");
    // The instance name goes onto the copy only.
    EXPECT_FALSE (p.uiState.get().hasAttribute ("instance"));

    // Children are compared by position, so the writer must keep this exact order.
    const juce::StringArray order { "logical", "presets", "A", "B", "undo", "info", "param" };
    ASSERT_EQ (xml->getNumChildElements(), order.size());
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ (xml->getChildElement (i)->getTagName(), order[i]);
}

TEST_F (PluginStateTest, ReadingAStateAndWritingItBackGivesTheSameXml)
{
    juce::String written;
    // Filled inside the inner scope, so the first processor is destroyed before the second one
    // reads; only the text and the undo count pass across.
    int undoSteps = 0;
    {
        TestProcessor p;
        // Program 1 is selected, so the round trip also covers an active number other than the
        // default.
        p.setCurrentProgram (1);
        // Positions whose values are exact, so that the value texts read back to the same numbers.
        p.setParameterFromEditor (gain, 0.5f);
        p.setParameterFromEditor (firstPlain, 0.5f);
        p.controller.renamePreset (3, "Kept");
        p.uiState.with ([&] (juce::XmlElement& s)
        {
            s.setAttribute ("width", 640);
            s.createNewChildElement ("plot")->setAttribute ("legend", "top");
        });
        p.setInstanceName ("Desk", false);
        written = xmlTextOf (stateOf (p));
        undoSteps = p.controller.undoRing.undoCount();
    }

    TestProcessor q;
    q.settle();
    // The text is framed again by JUCE's writer; saving must then return the identical text, so
    // reading loses and reorders nothing.
    setState (q, frame (written));
    EXPECT_EQ (xmlTextOf (stateOf (q)), written);
    EXPECT_EQ (q.getInstanceName(), "Desk");
    EXPECT_EQ (q.getCurrentProgram(), 1);
    EXPECT_EQ (q.param (gain).getValue(), -10.0);
    // The undo history is restored step for step, and the flag that marks it changed is raised.
    EXPECT_EQ (q.controller.undoRing.undoCount(), undoSteps);
    EXPECT_TRUE (q.controller.undoChanged.load());
    // Reading ends with a dispatch under the callback lock.
    EXPECT_FALSE (q.changed.empty());
}

TEST_F (PluginStateTest, UnreadableBlobsFallBackToTheFactoryBank)
{
    // A valid blob from a fresh processor is the base that withBytes corrupts at chosen offsets.
    const auto valid = [] { TestProcessor donor; return stateOf (donor); }();
    const auto withBytes = [&valid] (std::initializer_list<std::pair<int, uint8_t>> patches)
    {
        auto block = valid;
        for (const auto& patch : patches)
            static_cast<uint8_t*> (block.getData())[patch.first] = patch.second;
        return block;
    };

    struct Case { const char* what; juce::MemoryBlock blob; };
    // Each case breaks one layer: the framing (size, magic, length; four 0xff bytes read
    // little-endian as -1), the text (no parse, malformed UTF-8), XML features refused here (a
    // DTD, an entity) or the root tag.
    const Case cases[] = {
        { "empty", juce::MemoryBlock() },
        { "eight bytes", juce::MemoryBlock (valid.getData(), 8) },
        { "magic bytes reversed", withBytes ({ { 0, '!' }, { 1, '2' }, { 2, 'C' }, { 3, 'V' } }) },
        { "length 0", withBytes ({ { 4, 0 }, { 5, 0 }, { 6, 0 }, { 7, 0 } }) },
        { "negative length", withBytes ({ { 4, 0xff }, { 5, 0xff }, { 6, 0xff }, { 7, 0xff } }) },
        { "text that does not parse", rawBlob ("<HVNQuillo a") },
        { "malformed UTF-8", rawBlob ("<HVNQuillo gain=\"5.0\" note=\"\xc3\x28\"/>") },
        { "a DTD", rawBlob ("<!DOCTYPE HVNQuillo [<!ENTITY g \"5.0\">]><HVNQuillo gain=\"&g;\"/>") },
        { "an entity without a DTD", rawBlob ("<HVNQuillo gain=\"5.0\" note=\"&g;\"/>") },
        { "another root", frame (R"(<Other gain="5.0"/>)") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Every round starts from the same files, so the outcome of one case cannot feed into the
        // next.
        hvntest::clearTestHome();
        writeUserPreset();

        // Program, gain, A/B flags, instance name, UI state and version are all moved off their
        // defaults first, so the checks can tell what a failed read resets and what it leaves.
        TestProcessor p;
        ASSERT_TRUE (p.bank().presetSlots[5].stored);
        p.setCurrentProgram (5);
        p.setParameterFromEditor (gain, p.param (gain).valueToNormalised (4.0));
        {
            const juce::ScopedLock sl (p.controller.lock);
            p.bank().abLinked = false;
            p.bank().bActive = true;
        }
        p.setInstanceName ("Mine", false);
        p.uiState.with ([&] (juce::XmlElement& s) { s.setAttribute ("width", 500); });
        p.version.set ("0.9");
        const auto undoSteps = p.controller.undoRing.undoCount();
        p.settle();

        setState (p, c.blob);

        const auto& bank = p.bank();
        // The bank returns to the factory state: program 0, slot 5 (the fourth user slot) unstored
        // under its numbered name, gain and mode at their construction values, and A/B linked with
        // A active.
        EXPECT_EQ (bank.currentPresetIndex, 0);
        EXPECT_FALSE (bank.presetSlots[5].stored);
        EXPECT_EQ (bank.presetSlots[5].name, "USER004");
        EXPECT_EQ (p.param (gain).getValue(), 0.0);
        EXPECT_EQ (p.param (mode).getIntValue(), 0);
        EXPECT_EQ (p.param (gain).getDefault(), 0.0);
        EXPECT_FALSE (bank.bActive);
        EXPECT_TRUE (bank.abLinked);
        EXPECT_EQ (bank.slotB.valueAt (gain), 0.0);
        EXPECT_TRUE (p.controller.abEqual.load());
        EXPECT_FALSE (p.controller.presetModified.load());

        // Kept as they were, and nothing dispatched.
        EXPECT_EQ (p.controller.undoRing.undoCount(), undoSteps);
        EXPECT_EQ (p.getInstanceName(), "Mine");
        EXPECT_EQ (p.uiState.get().getIntAttribute ("width"), 500);
        EXPECT_EQ (p.version.get(), "0.9");
        EXPECT_TRUE (p.changed.empty());
    }
}

TEST_F (PluginStateTest, ReadableFramingsAndRootsAreAccepted)
{
    // gain is set to -9, so a successful read stands out against the default of 0.
    const auto original = [] {
        TestProcessor donor;
        donor.setParameterFromEditor (gain, donor.param (gain).valueToNormalised (-9.0));
        return xmlTextOf (stateOf (donor));
    }();

    struct Case { const char* what; juce::MemoryBlock blob; };
    // The root tag is matched ignoring case, and a declared length 100 bytes past the text still
    // reads.
    const Case cases[] = {
        { "lower-case root", frame (original.replace ("HVNQuillo", "hvnquillo")) },
        { "upper-case root", frame (original.replace ("HVNQuillo", "HVNQUILLO")) },
        { "length beyond the data", rawBlob (original.toRawUTF8(), 100) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestProcessor p;
        setState (p, c.blob);
        EXPECT_EQ (p.param (gain).getValue(), -9.0);
    }
}

TEST_F (PluginStateTest, ActiveUserPresetNumberSelectsItsSlotAndDefaults)
{
    writeUserPreset();
    TestProcessor p;
    // The user file was read at construction, so slot 5 already holds the preset's gain of -12 as
    // its default.
    ASSERT_EQ (p.bank().presetSlots[5].defaultAt (gain), -12.0);

    setState (p, frame (R"(<HVNQuillo gain="3.0" mode="High" enabled="Off"><presets active="1003"/></HVNQuillo>)"));
    EXPECT_EQ (p.getCurrentProgram(), numFactory + 3);
    EXPECT_TRUE (p.bank().presetIndexChanged);
    // The values come from the root, the defaults from the slot.
    EXPECT_EQ (p.param (gain).getValue(), 3.0);
    EXPECT_EQ (p.param (gain).getDefault(), -12.0);
    // The default of 1 comes from the slot's Medium; the root's High only sets the value.
    EXPECT_EQ (p.param (mode).getDefault(), 1.0);

    // Numbers outside the bank are clamped into it, also those beyond the int range, which
    // JUCE's own reading wraps round ("4294967298" to 2) or overflows on.
    struct Case { const char* active; int program; };
    const Case cases[] = {
        { "5000", numFactory + numUser - 1 },
        { "-4", 0 },
        { "2147483647", numFactory + numUser - 1 },
        { "2147483648", numFactory + numUser - 1 },
        { "4294967298", numFactory + numUser - 1 },
        { "-2147483648", 0 },
        { "-2147483649", 0 },
    };
    // The same processor reads every case, so only the active number differs from one read to the
    // next.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.active);
        setState (p, frame (R"(<HVNQuillo gain="3.0"><presets active=")" + juce::String (c.active) + R"("/></HVNQuillo>)"));
        EXPECT_EQ (p.getCurrentProgram(), c.program);
    }
}

TEST_F (PluginStateTest, BActiveAndUnlinkedRestoresSlotAAndKeepsBFromTheRoot)
{
    juce::MemoryBlock blob;
    {
        TestProcessor p;
        {
            // The bank is changed under the controller lock, as every direct bank edit in these
            // tests is.
            const juce::ScopedLock sl (p.controller.lock);
            auto& bank = p.bank();
            p.param (gain).setValue (true, -5.0);
            bank.abLinked = false;
            bank.captureCurrentValues(); // A holds -5
            bank.bActive = true;
            // The 2.0 sits only in the live parameter, not captured into slot B, so the save
            // carries it on the root alone.
            p.param (gain).setValue (true, 2.0);
        }
        blob = stateOf (p);
        const auto xml = juce::parseXML (xmlTextOf (blob));
        // Unlinked, A is written with its own values, unlike the linked layout where it carries
        // only its flag.
        EXPECT_EQ (xml->getChildByName ("A")->getStringAttribute ("gain"), "-5.0");
        EXPECT_EQ (xml->getChildByName ("B")->getStringAttribute ("_Active_"), "1");
    }

    TestProcessor q;
    setState (q, blob);
    const auto& bank = q.bank();
    EXPECT_TRUE (bank.bActive);
    EXPECT_FALSE (bank.abLinked);
    EXPECT_EQ (bank.slotA.valueAt (gain), -5.0);
    EXPECT_EQ (q.param (gain).getValue(), 2.0);
    // B's value comes from the root and slot B is filled from it, while A comes from its own
    // element; -5 against 2 makes the two differ.
    EXPECT_EQ (bank.slotB.valueAt (gain), 2.0);
    EXPECT_FALSE (q.controller.abEqual.load());
}

TEST_F (PluginStateTest, VersionFollowsTheStateLastRead)
{
    TestProcessor p;
    setState (p, frame (R"(<HVNQuillo gain="1.0"><info version="1.0.3"/></HVNQuillo>)"));
    EXPECT_EQ (p.version.get(), "1.0.3");

    // A state without an info element clears the version instead of keeping the previous one, and
    // the next save writes the attribute empty rather than leaving it out.
    setState (p, frame (R"(<HVNQuillo gain="1.0"><presets/></HVNQuillo>)"));
    EXPECT_EQ (p.version.get(), "");
    const auto xml = xmlOf (p);
    ASSERT_TRUE (xml->getChildByName ("info")->hasAttribute ("version"));
    EXPECT_EQ (xml->getChildByName ("info")->getStringAttribute ("version"), "");
}

TEST_F (PluginStateTest, NonFiniteValuesAreRefusedLikeOtherBadTexts)
{
    TestProcessor p;
    // inf, nan, -inf and 1e999 (which overflows a double) appear on the root, in its logical child
    // and in slot A, so each place where a value is read gets a non-finite text.
    setState (p, frame (R"(<HVNQuillo gain="inf" mode="High" enabled="On" p3="nan">
                             <logical gain="nan" p3="inf"/>
                             <A _Active_="0" _Linked_="0" gain="-inf"><logical gain="1e999"/></A>
                             <B _Active_="1"/>
                           </HVNQuillo>)"));

    // A full element falls back to the construction default for what it cannot read.
    EXPECT_EQ (p.param (gain).getValue(), 0.0);
    EXPECT_EQ (p.param (firstPlain).getValue(), 0.0);
    // mode reads as High despite the bad gain, so values are refused one by one, not the whole
    // state.
    EXPECT_EQ (p.param (mode).getIntValue(), 2);
    EXPECT_TRUE (std::isfinite (p.bank().slotA.valueAt (gain)));
}

TEST_F (PluginStateTest, StoredInstanceNameIsAppliedLikeARename)
{
    // Two other live instances hold the names Keys and Bass 2, so a restored name can clash with
    // them.
    TestProcessor bass, keys;
    bass.setInstanceName ("Bass 2", false);
    keys.setInstanceName ("Keys", false);
    TestProcessor p;

    struct Case { const char* stored; const char* expected; };
    const Case cases[] = {
        { "Guitar", "Guitar" },
        { "Keys", "Guitar" },     // taken, no digit rule: kept
        { "Bass 2", "Bass (1)" }, // taken, digit rule
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        // The same processor reads each case in turn, so in the Keys case it still holds Guitar
        // from the round before and keeps it.
        setState (p, frame (juce::String (R"(<HVNQuillo gain="0.0"><param instance=")") + c.stored + R"(" zoom="2"/></HVNQuillo>)"));
        EXPECT_EQ (p.getInstanceName(), c.expected);
        // The other attributes of the param element are restored whatever happens to the name.
        EXPECT_EQ (p.uiState.get().getIntAttribute ("zoom"), 2);
    }
}

TEST_F (PluginStateTest, SavingOnAnotherThreadWhileStatesAreRestoredAndTheEditorWrites)
{
    // Two states whose UI elements differ in size, so that a restore frees what a save copies.
    const auto stateWithUi = [] (int attributes)
    {
        TestProcessor donor;
        donor.uiState.with ([attributes] (juce::XmlElement& ui)
        {
            for (int i = 0; i < attributes; ++i)
                ui.setAttribute ("a" + juce::String (i), juce::String::repeatedString ("x", 64));
        });
        return stateOf (donor);
    };
    // 40 attributes of 64 characters against 3, so alternating restores swap a large UI element
    // for a small one and back.
    const juce::MemoryBlock states[] = { stateWithUi (40), stateWithUi (3) };

    TestProcessor p;
    constexpr int rounds = 400;
    // The saver calls getStateInformation on its own thread while the main thread restores states
    // and edits uiState.
    std::thread saver ([&p]
    {
        juce::MemoryBlock block;
        for (int i = 0; i < rounds; ++i)
            p.getStateInformation (block);
    });
    for (int i = 0; i < rounds; ++i)
    {
        setState (p, states[i % 2]);
        p.uiState.with ([i] (juce::XmlElement& ui) { ui.setAttribute ("width", i); });
    }
    saver.join();

    const auto xml = xmlOf (p);
    ASSERT_NE (xml, nullptr);
    const auto* ui = xml->getChildByName ("param");
    ASSERT_NE (ui, nullptr);
    // The editor write comes after each restore, so the last width, 399, wins; that round restores
    // states[1], which has three attributes, so a0 to a2 are present.
    EXPECT_EQ (ui->getIntAttribute ("width"), rounds - 1);
    EXPECT_TRUE (ui->hasAttribute ("a2"));
}

TEST_F (PluginStateTest, UnderLv2TheHostIsToldTheLoadedValues)
{
    struct HostListener : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { told.add (index); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        juce::Array<int> told;
    };
    const auto blob = frame (R"(<HVNQuillo gain="-10.0" mode="High" enabled="On"/>)");

    struct Case { juce::AudioProcessor::WrapperType wrapper; bool told; };
    for (const auto& c : { Case { juce::AudioProcessor::wrapperType_LV2, true },
                           Case { juce::AudioProcessor::wrapperType_VST3, false } })
    {
        SCOPED_TRACE (c.wrapper);
        // The wrapper type is taken from a static setting at construction, so it is reset at once
        // to leave later processors unaffected.
        juce::AudioProcessor::setTypeOfNextNewPlugin (c.wrapper);
        TestProcessor p;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        ASSERT_EQ (p.wrapperType, c.wrapper);
        p.settle();
        HostListener host;
        p.addListener (&host);
        setState (p, blob);
        p.removeListener (&host);

        // Under LV2 the loaded gain and mode are reported to the host by index; under VST3 neither
        // is.
        EXPECT_EQ (host.told.contains (gain), c.told);
        EXPECT_EQ (host.told.contains (mode), c.told);
        // What the host was told is not told again.
        EXPECT_EQ (p.param (gain).isChanged (Parameter::hostChanged), ! c.told);
    }
}

} // namespace
