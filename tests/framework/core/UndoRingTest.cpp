/*
 * Exercises the undo ring: 256 slots of undo entries for a given parameter count, each stamped by
 * an injected millisecond clock. Typed pushes and plain push add an entry at the cursor and drop
 * any redo steps. pop removes the newest step. The tests make redo steps by moving the cursor by
 * hand with previousPosition. The second group writes the ring to its stored XML form, an undo
 * element with ui children, and checks how readFromXml rebuilds entries and cursor from incomplete
 * or hostile input.
 */
#include "framework/core/UndoRing.h"

#include <gtest/gtest.h>

namespace
{
// Lets a test choose the time each entry is stamped with; the returned function reads now on every
// call, so changing now affects only later pushes.
struct FakeClock
{
    uint32_t now = 1000;
    // The lambda captures this, so the clock must outlive every ring built from it; each test
    // keeps both in the same scope.
    hvn::MillisecondClock function()
    {
        return [this] { return now; };
    }
};

// Capacity is 256 in every test; the parameter count limits how many values and parameter pairs an
// entry keeps, as the later tests show.
UndoRing makeRing (FakeClock& clock, int32_t parameters = 4)
{
    return UndoRing (256, parameters, clock.function());
}

std::unique_ptr<juce::XmlElement> parse (const char* text)
{
    return juce::parseXML (juce::String (text));
}

TEST (UndoRing, KeepsTheNewest255StepsOfAFullRing)
{
    FakeClock clock;
    auto ring = makeRing (clock);
    for (int i = 0; i < 300; ++i)
        ring.pushParameterChange (i, 0.0f);

    // Pushing 300 entries into 256 slots leaves one slot unused, so 255 remain. The oldest kept
    // entry is push 45 (300 - 255).
    EXPECT_EQ (ring.undoCount(), 255);
    EXPECT_EQ (ring.redoCount(), 0);
    EXPECT_EQ (ring.newestUndoable()->parameterIndex, 299);
    EXPECT_EQ (ring.entries[static_cast<size_t> (ring.oldest)].parameterIndex, 300 - 255);
}

TEST (UndoRing, PushDiscardsRedoStepsAndPopDropsTheNewest)
{
    FakeClock clock;
    auto ring = makeRing (clock);
    for (int i = 0; i < 5; ++i)
        ring.pushParameterChange (i, 0.0f);

    // Two steps undone by hand: the cursor moves back, end stays.
    ring.cursor = ring.previousPosition (ring.previousPosition (ring.cursor));
    EXPECT_EQ (ring.undoCount(), 3);
    EXPECT_EQ (ring.redoCount(), 2);

    // A new step made at the cursor drops both redo steps: 3 undo steps plus this one make 4.
    ring.pushPresetChange (7);
    EXPECT_EQ (ring.undoCount(), 4);
    EXPECT_EQ (ring.redoCount(), 0);
    EXPECT_EQ (ring.newestUndoable()->kind, 2);

    // pop removes the preset change and leaves parameter steps 0 to 2. The redo steps are already
    // gone, so the written form holds only those 3 entries.
    ring.pop();
    EXPECT_EQ (ring.undoCount(), 3);
    EXPECT_EQ (ring.redoCount(), 0);
    EXPECT_EQ (ring.newestUndoable()->parameterIndex, 2);
    EXPECT_EQ (ring.createXml()->getNumChildElements(), 3);
}

TEST (UndoRing, PopOnAnEmptyRingDoesNothing)
{
    FakeClock clock;
    auto ring = makeRing (clock);
    // There is nothing to remove: end and cursor must stay at slot 0 rather than wrap backwards.
    ring.pop();
    EXPECT_TRUE (ring.isEmpty());
    EXPECT_EQ (ring.end, 0);
    EXPECT_EQ (ring.cursor, 0);
}

TEST (UndoRing, TypedPushesFillTheirKindAndStampTheTime)
{
    FakeClock clock;
    clock.now = 4242;
    auto ring = makeRing (clock, 3);

    // Four values are given but the parameter count is 3, so only the first three are kept, as
    // checked below.
    ring.pushPresetValues ("Bright", { 1.0, 2.0, 3.0, 4.0 }, { { "k", "v" } });
    const auto* e = ring.newestUndoable();
    EXPECT_EQ (e->kind, 3);
    EXPECT_EQ (e->name, "Bright");
    EXPECT_EQ (e->values, (std::vector<double> { 1.0, 2.0, 3.0 }));
    EXPECT_EQ (e->strings.at ("k"), "v");
    EXPECT_FALSE (e->linked);
    EXPECT_EQ (e->timeMs, 4242u);

    ring.pushABSwitch (true);
    EXPECT_EQ (ring.newestUndoable()->kind, 4);
    EXPECT_TRUE (ring.newestUndoable()->isB);
}

//==============================================================================
UndoEntry entryOfKind (int kind)
{
    // Starting from a cleared entry keeps every unset field at its default. The field-by-field
    // comparison after read-back then reflects only what the stored form carries.
    UndoEntry e;
    e.clear (0);
    e.kind = kind;
    return e;
}

TEST (UndoRingStoredForm, EveryKindReadsBackAsWritten)
{
    FakeClock clock;
    auto ring = makeRing (clock, 3);

    auto one = entryOfKind (1);
    one.parameterIndex = 2;
    one.normalisedValue = 0.123456789f;
    auto two = entryOfKind (2);
    two.presetIndex = 9;
    auto three = entryOfKind (3);
    three.name = "My \"preset\" & co";
    // Exact equality after the text round trip requires the writer to keep enough digits for a
    // tiny negative value and for one third.
    three.values = { 0.1, -1.0e-300, 1.0 / 3.0 };
    // The quotes, ampersand, space and empty value exercise escaping in names and string
    // attributes.
    three.strings = { { "plotSourceFile_0", "/tmp/a b.wav" }, { "plotSourceInstance_1", "" } };
    auto four = entryOfKind (4);
    four.isB = true;
    auto fiveLinked = entryOfKind (5);
    fiveLinked.linked = true;
    auto six = entryOfKind (6);
    six.values = { 2.5, 3.5, 4.5 };
    auto seven = entryOfKind (7);
    seven.name = "Old name";
    auto eight = entryOfKind (8);
    eight.parameterValues = { { 0, 0.25f }, { 2, 0.1f } };
    auto nine = entryOfKind (9);
    nine.strings = { { "plotSourceFile_3", "x" } };
    // A kind 9 entry with no strings must also read back with none.
    auto nineEmpty = entryOfKind (9);

    const std::vector<UndoEntry> written { one, two, three, four, fiveLinked, six, seven, eight, nine, nineEmpty };
    for (const auto& e : written)
        ring.push (e);

    // Through text, as the state carries it.
    const auto text = ring.createXml()->toString();
    // The element is parsed back from its text rather than reused. This catches escaping or number
    // formatting faults that only show up once the element is written out.
    auto undo = juce::parseXML (text);
    ASSERT_NE (undo, nullptr);

    FakeClock readClock;
    auto readBack = makeRing (readClock, 3);
    readBack.readFromXml (*undo);
    // Both rings start at slot 0, so entry i of the read-back ring matches written entry i.
    ASSERT_EQ (readBack.undoCount(), static_cast<int32_t> (written.size()));

    for (size_t i = 0; i < written.size(); ++i)
    {
        SCOPED_TRACE (i);
        const auto& w = written[i];
        const auto& r = readBack.entries[i];
        EXPECT_EQ (r.kind, w.kind);
        EXPECT_EQ (r.name, w.name);
        EXPECT_EQ (r.parameterIndex, w.parameterIndex);
        EXPECT_EQ (r.normalisedValue, w.normalisedValue);
        EXPECT_EQ (r.values, w.values);
        EXPECT_EQ (r.presetIndex, w.presetIndex);
        EXPECT_EQ (r.isB, w.isB);
        EXPECT_EQ (r.linked, w.linked);
        EXPECT_EQ (r.parameterValues, w.parameterValues);
        EXPECT_EQ (r.strings, w.strings);
    }
}

TEST (UndoRingStoredForm, WritesTheAttributesInOrderAndMarksTheNewestUndoStep)
{
    FakeClock clock;
    auto ring = makeRing (clock, 2);
    ring.pushParameterChange (1, 0.5f);
    auto e = entryOfKind (3);
    e.name = "P";
    e.values = { 0.1, 2.0 };
    e.strings = { { "k", "v" } };
    ring.push (e);
    ring.pushPresetChange (4);
    // With the cursor one step back, the preset change is still written, but the entry before it
    // carries the active mark as the newest undo step.
    ring.cursor = ring.previousPosition (ring.cursor); // the preset change is a redo step

    // Each kind writes a fixed attribute order: kind 1 writes pi and nv, kind 2 writes pi, and
    // kind 3 writes pn, ab, one pvlN per value and then active. Kind 3 strings become sp children
    // keyed by name.
    EXPECT_EQ (ring.createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<undo><ui op=\"1\" pi=\"1\" nv=\"0.5\"/>"
               "<ui op=\"3\" pn=\"P\" ab=\"0\" pvl0=\"0.1\" pvl1=\"2\" active=\"1\"><sp k=\"v\"/></ui>"
               "<ui op=\"2\" pi=\"4\"/></undo>");
}

TEST (UndoRingStoredForm, AnEmptyRingWritesABareElement)
{
    FakeClock clock;
    auto ring = makeRing (clock);
    auto xml = ring.createXml();
    EXPECT_EQ (xml->getTagName(), "undo");
    EXPECT_EQ (xml->getNumChildElements(), 0);
    EXPECT_EQ (xml->getNumAttributes(), 0);

    // Redo steps only: entries are written, none is active.
    ring.pushABSwitch (false);
    // With the cursor at the oldest slot, the single entry is a redo step, so it is written
    // without an active mark.
    ring.cursor = ring.oldest;
    xml = ring.createXml();
    ASSERT_EQ (xml->getNumChildElements(), 1);
    EXPECT_FALSE (xml->getChildElement (0)->hasAttribute ("active"));
}

TEST (UndoRingStoredForm, ActiveMarkPlacesTheCursor)
{
    struct Case
    {
        const char* name;
        const char* xml;
        int undo;
        int redo;
    };
    // active marks the newest undo step: entries up to it are undoable and later ones are redo
    // steps. Any value except 0 counts as a mark and the last mark wins. Tags other than ui,
    // compared without case, are skipped.
    const Case cases[] = {
        { "no active: all undoable", "<undo><ui op='2' pi='1'/><ui op='2' pi='2'/><ui op='2' pi='3'/></undo>", 3, 0 },
        { "active on the first", "<undo><ui op='2' active='1'/><ui op='2'/><ui op='2'/></undo>", 1, 2 },
        { "last active wins", "<undo><ui op='2' active='1'/><ui op='2' active='yes'/><ui op='2'/></undo>", 2, 1 },
        { "false active ignored", "<undo><ui op='2' active='0'/><ui op='2'/></undo>", 2, 0 },
        { "other tags skipped, case ignored", "<undo><x op='2'/><UI op='2'/></undo>", 1, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FakeClock clock;
        auto ring = makeRing (clock);
        ring.readFromXml (*parse (c.xml));
        EXPECT_EQ (ring.undoCount(), c.undo);
        EXPECT_EQ (ring.redoCount(), c.redo);
    }
}

TEST (UndoRingStoredForm, ReadingAppendsAfterTheUndoStepsAlreadyThere)
{
    FakeClock clock;
    auto ring = makeRing (clock);
    ring.pushPresetChange (1);
    ring.pushPresetChange (2);
    ring.cursor = ring.previousPosition (ring.cursor);

    // Before reading there is one undo step and one redo step. The read entry goes at the cursor
    // and replaces the redo step, so the preset 1 entry stays in slot 0.
    ring.readFromXml (*parse ("<undo><ui op='4' is_b='1'/></undo>"));
    EXPECT_EQ (ring.undoCount(), 2);
    EXPECT_EQ (ring.redoCount(), 0);
    EXPECT_EQ (ring.entries[0].presetIndex, 1);
    EXPECT_EQ (ring.entries[1].kind, 4);
}

TEST (UndoRingStoredForm, UnknownOrMissingFieldsReadAsEmpty)
{
    FakeClock clock;
    clock.now = 777;
    auto ring = makeRing (clock, 3);
    // Unknown kinds keep their number but none of their fields, and a missing op reads as kind 0.
    // Missing or unparsable numbers read as 0, and pvl lists are sized to the parameter count.
    ring.readFromXml (*parse ("<undo>"
                              "<ui op='12' pi='3' pn='x'/>"
                              "<ui op='-1'/>"
                              "<ui/>"
                              "<ui op='1'/>"
                              "<ui op='6' pvl1='2.5' pvl2='junk'/>"
                              "<ui op='8' n='2' p1='3'/>"
                              "</undo>"));
    ASSERT_EQ (ring.undoCount(), 6);

    EXPECT_EQ (ring.entries[0].kind, 12);
    EXPECT_EQ (ring.entries[0].presetIndex, 0);
    EXPECT_TRUE (ring.entries[0].name.isEmpty());
    // Entries read from XML are stamped by the reading ring's clock, not by a stored time.
    EXPECT_EQ (ring.entries[0].timeMs, 777u);
    EXPECT_EQ (ring.entries[1].kind, -1);
    EXPECT_EQ (ring.entries[2].kind, 0);
    EXPECT_EQ (ring.entries[3].parameterIndex, 0);
    EXPECT_EQ (ring.entries[3].normalisedValue, 0.0f);
    EXPECT_EQ (ring.entries[4].values, (std::vector<double> { 0.0, 2.5, 0.0 }));
    // n is 2 but only p1 is given, so pair 0 reads as index 0 with value 0 and pair 1 as index 3
    // with value 0.
    EXPECT_EQ (ring.entries[5].parameterValues, (std::map<int32_t, float> { { 0, 0.0f }, { 3, 0.0f } }));
}

TEST (UndoRingStoredForm, AHugeKind8CountIsBoundedByThePairsPresent)
{
    // Would loop for billions of pairs if the count were trusted.
    FakeClock clock;
    // 49 parameters leave room for both pairs, so only the pairs actually present limit this read.
    auto ring = makeRing (clock, 49);
    ring.readFromXml (*parse ("<undo><ui op='8' n='2147483647' p0='4' v0='0.5' p1='7' v1='0.25'/></undo>"));
    ASSERT_EQ (ring.undoCount(), 1);
    EXPECT_EQ (ring.entries[0].parameterValues, (std::map<int32_t, float> { { 4, 0.5f }, { 7, 0.25f } }));

    // Pairs beyond the parameter count are not read either.
    auto small = makeRing (clock, 1);
    small.readFromXml (*parse ("<undo><ui op='8' n='2' p0='0' v0='0.5' p1='1' v1='0.25'/></undo>"));
    EXPECT_EQ (small.entries[0].parameterValues.size(), 1u);
}

} // namespace
