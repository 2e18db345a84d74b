/*
 * Keeps undo history in a fixed ring of UndoEntry slots and moves it to and from XML. push()
 * writes at cursor, drops the redo side and advances, moving oldest on when the ring would fill.
 * The typed push helpers build an entry of one kind, stamped by the ring's clock. createXml()
 * writes every entry from oldest to end through entryToXml() and marks the newest undo step.
 * readFromXml() pushes each stored entry back through entryFromXml() and restores cursor from that
 * mark.
 */
#include "framework/core/UndoRing.h"

#include "framework/core/NumberText.h"

#include <algorithm>

namespace hvn
{
MillisecondClock systemMillisecondClock()
{
    // getMillisecondCounter is a 32-bit count, so stamps wrap around after about 49.7 days.
    return [] { return juce::Time::getMillisecondCounter(); };
}
} // namespace hvn

void UndoEntry::clear (uint32_t nowMs)
{
    name = {};
    parameterIndex = 0;
    normalisedValue = 0.0f;
    values.clear();
    presetIndex = 0;
    isB = false;
    linked = false;
    parameterValues.clear();
    strings.clear();
    kind = 0;
    // kind 0 marks the slot empty; only the time stamp comes from the caller.
    timeMs = nowMs;
}

// Capacity is raised to at least 1 and the parameter count to at least 0, and a null clock falls
// back to the system counter. With capacity 1 every position is 0, so each push moves oldest onto
// cursor and the ring stays empty.
UndoRing::UndoRing (int32_t count, int32_t numParameters, hvn::MillisecondClock clockToUse)
    : capacity (std::max (1, count)),
      parameterCount (std::max (0, numParameters)),
      clock (clockToUse ? std::move (clockToUse) : hvn::systemMillisecondClock())
{
    entries.resize (static_cast<size_t> (capacity));
    const auto now = nowMs();
    for (auto& e : entries)
        e.clear (now);
}

void UndoRing::push (const UndoEntry& entry)
{
    const auto s = cursor;
    // Writing at cursor first sets end to it, which discards every redo step.
    end = s;
    auto& slot = entries[static_cast<size_t> (s)];
    slot.clear (nowMs());
    slot = entry;
    end = nextPosition (end);
    cursor = end;
    // On a full ring cursor lands on oldest, and moving oldest on keeps cursor == oldest meaning
    // empty. With capacity 4, three pushes leave 3 undo steps; the fourth puts cursor on 0, oldest
    // moves to 1, and 3 steps remain.
    if (cursor == oldest)
        oldest = nextPosition (oldest);
}

void UndoRing::pop()
{
    // Nothing to drop when no entry lies between oldest and end.
    if (end == oldest)
        return;
    entries[static_cast<size_t> (end)].clear (nowMs());
    // Moving end back and putting cursor there takes the newest entry out of the range, and every
    // remaining entry becomes an undo step.
    end = previousPosition (end);
    cursor = end;
}

void UndoRing::pushParameterChange (int32_t index, float normalised)
{
    UndoEntry e;
    // Each helper starts from a cleared, freshly stamped entry, so the fields of other kinds stay
    // at their defaults.
    e.clear (nowMs());
    e.kind = 1;
    e.parameterIndex = index;
    e.normalisedValue = normalised;
    push (e);
}

void UndoRing::pushPresetChange (int32_t presetIndex)
{
    UndoEntry e;
    e.clear (nowMs());
    e.kind = 2;
    e.presetIndex = presetIndex;
    push (e);
}

void UndoRing::pushPresetValues (const juce::String& name, const std::vector<double>& values,
                                 const std::map<juce::String, juce::String>& strings)
{
    UndoEntry e;
    e.clear (nowMs());
    e.kind = 3;
    e.name = name;
    // Exactly one value per parameter, so that the stored form stays complete.
    e.values.assign (static_cast<size_t> (parameterCount), 0.0);
    // Extra values are cut off and missing ones stay 0: with 3 parameters, {0.2} becomes {0.2, 0,
    // 0}.
    std::copy_n (values.begin(), std::min (values.size(), e.values.size()), e.values.begin());
    e.strings = strings;
    // Unlinked, so entryToXml writes its values and strings.
    e.linked = false;
    push (e);
}

void UndoRing::pushABSwitch (bool isB)
{
    UndoEntry e;
    e.clear (nowMs());
    e.kind = 4;
    e.isB = isB;
    push (e);
}

int32_t UndoRing::undoCount() const noexcept
{
    // Adding capacity before the modulo keeps the result non-negative after a wrap: capacity 4,
    // oldest 3 and cursor 1 give (1 - 3 + 4) % 4 = 2.
    return (cursor - oldest + capacity) % capacity;
}

int32_t UndoRing::redoCount() const noexcept
{
    return (end - cursor + capacity) % capacity;
}

UndoEntry* UndoRing::newestUndoable() noexcept
{
    return isEmpty() ? nullptr : &entries[static_cast<size_t> (previousPosition (cursor))];
}

const UndoEntry* UndoRing::newestUndoable() const noexcept
{
    return isEmpty() ? nullptr : &entries[static_cast<size_t> (previousPosition (cursor))];
}

const UndoEntry* UndoRing::nextRedo() const noexcept
{
    return canRedo() ? &entries[static_cast<size_t> (cursor)] : nullptr;
}

//==============================================================================
namespace
{
// Tag and attribute names of the stored form; entryFromXml and readFromXml look up exactly these.
const juce::String sxUndo ("undo"), sxEntry ("ui"), sxKind ("op"), sxIndex ("pi"), sxNormalised ("nv"),
    sxName ("pn"), sxLinked ("ab"), sxIsB ("is_b"), sxCount ("n"), sxStrings ("sp"), sxActive ("active");

// Value i of a values entry is stored as "pvl<i>", and pair c of a kind 8 entry as "p<c>" and
// "v<c>".
juce::String valueAttributeName (int i) { return "pvl" + juce::String (i); }
juce::String pairIndexName (int c) { return "p" + juce::String (c); }
juce::String pairValueName (int c) { return "v" + juce::String (c); }

double readExactDouble (const juce::XmlElement& e, const juce::String& attribute)
{
    double v = 0.0;
    // An absent or unparsable attribute reads as 0.
    if (! hvn::parseExactDouble (e.getStringAttribute (attribute), v))
        return 0.0;
    return v;
}

void writeStrings (const std::map<juce::String, juce::String>& strings, juce::XmlElement& parent)
{
    auto* sp = parent.createNewChildElement (sxStrings);
    // Empty keys are skipped, since an XML attribute needs a name.
    for (const auto& [key, value] : strings)
        if (key.isNotEmpty())
            sp->setAttribute (key, value);
}

void readStrings (const juce::XmlElement& parent, std::map<juce::String, juce::String>& out)
{
    for (auto* child : parent.getChildIterator())
    {
        // Only the first "sp" child, matched without case, is read; its attributes overwrite equal
        // keys in out.
        if (! child->getTagName().equalsIgnoreCase (sxStrings))
            continue;
        for (int i = 0; i < child->getNumAttributes(); ++i)
            out[child->getAttributeName (i)] = child->getAttributeValue (i);
        return;
    }
}

// Pairs of a stored kind 8 entry: one past the highest "p<c>" or "v<c>" attribute present.
int storedPairCount (const juce::XmlElement& ui)
{
    int count = 0;
    for (int i = 0; i < ui.getNumAttributes(); ++i)
    {
        const auto name = ui.getAttributeName (i);
        // Names such as "pi", "pn" or "pvl0" fail the digits test below. For example, attributes
        // "p0", "v0" and "p2" give 3.
        if (name.length() < 2 || (name[0] != 'p' && name[0] != 'v'))
            continue;
        const auto digits = name.substring (1);
        // At most nine digits keeps getIntValue() + 1 inside int.
        if (! digits.containsOnly ("0123456789") || digits.length() > 9)
            continue;
        count = std::max (count, digits.getIntValue() + 1);
    }
    return count;
}
} // namespace

void UndoRing::entryToXml (const UndoEntry& e, juce::XmlElement& ui, int32_t numParameters)
{
    ui.setAttribute (sxKind, e.kind);

    auto writeValuesAndStrings = [&]
    {
        ui.setAttribute (sxLinked, e.linked ? 1 : 0);
        // A linked entry stores only the flag, with no values or strings.
        if (e.linked)
            return;
        // At most one value per parameter is written; a longer vector is cut to numParameters.
        const auto n = std::min (e.values.size(), static_cast<size_t> (std::max (0, numParameters)));
        for (size_t i = 0; i < n; ++i)
            ui.setAttribute (valueAttributeName (static_cast<int> (i)), hvn::exactDoubleText (e.values[i]));
        if (! e.strings.empty())
            writeStrings (e.strings, ui);
    };

    switch (e.kind)
    {
        case 1:
            ui.setAttribute (sxIndex, e.parameterIndex);
            ui.setAttribute (sxNormalised, static_cast<double> (e.normalisedValue));
            break;
        case 2:
            ui.setAttribute (sxIndex, e.presetIndex);
            break;
        case 3:
            ui.setAttribute (sxName, e.name);
            writeValuesAndStrings();
            break;
        case 5:
        case 6:
            writeValuesAndStrings();
            break;
        case 4:
            ui.setAttribute (sxIsB, e.isB ? 1 : 0);
            break;
        case 7:
            ui.setAttribute (sxName, e.name);
            break;
        case 8:
        {
            // Pairs are numbered in the map's ascending index order, p0/v0 first.
            ui.setAttribute (sxCount, static_cast<int> (e.parameterValues.size()));
            int c = 0;
            for (const auto& [index, value] : e.parameterValues)
            {
                ui.setAttribute (pairIndexName (c), index);
                ui.setAttribute (pairValueName (c), hvn::exactDoubleText (static_cast<double> (value)));
                ++c;
            }
            break;
        }
        case 9:
            // Kind 9 always writes an "sp" child, even when it is empty.
            writeStrings (e.strings, ui);
            break;
        default:
            break;
    }
}

UndoEntry UndoRing::entryFromXml (const juce::XmlElement& ui, int32_t numParameters, uint32_t nowMs)
{
    UndoEntry e;
    e.clear (nowMs);
    // A missing kind reads as 0, the empty entry.
    e.kind = ui.getIntAttribute (sxKind, 0);

    auto readValuesAndStrings = [&]
    {
        e.linked = ui.getBoolAttribute (sxLinked, false);
        if (e.linked)
            return;
        // Values always come back as exactly numParameters entries, and any missing attribute
        // reads as 0.
        e.values.resize (static_cast<size_t> (std::max (0, numParameters)));
        for (size_t i = 0; i < e.values.size(); ++i)
            e.values[i] = readExactDouble (ui, valueAttributeName (static_cast<int> (i)));
        readStrings (ui, e.strings);
    };

    switch (e.kind)
    {
        case 1:
            e.parameterIndex = ui.getIntAttribute (sxIndex, 0);
            e.normalisedValue = static_cast<float> (ui.getDoubleAttribute (sxNormalised, 0.0));
            break;
        case 2:
            e.presetIndex = ui.getIntAttribute (sxIndex, 0);
            break;
        case 3:
            e.name = ui.getStringAttribute (sxName);
            readValuesAndStrings();
            break;
        case 5:
        case 6:
            readValuesAndStrings();
            break;
        case 4:
            e.isB = ui.getBoolAttribute (sxIsB, false);
            break;
        case 7:
            e.name = ui.getStringAttribute (sxName);
            break;
        case 8:
        {
            // A stored count is outside input: never loop beyond the pairs the element holds,
            // nor beyond one pair per parameter.
            const auto n = std::min ({ ui.getIntAttribute (sxCount, 0), storedPairCount (ui), numParameters });
            // For example, a count of 100 with pairs up to p1/v1 and 50 parameters gives n = 2. A
            // repeated index overwrites the earlier pair, and a missing index reads as 0.
            for (int c = 0; c < n; ++c)
            {
                const auto value = static_cast<float> (readExactDouble (ui, pairValueName (c)));
                const auto index = ui.getIntAttribute (pairIndexName (c), 0);
                e.parameterValues[index] = value;
            }
            break;
        }
        case 9:
            readStrings (ui, e.strings);
            break;
        // Kind 0 and unknown kinds come back with only the kind set.
        default:
            break;
    }
    return e;
}

std::unique_ptr<juce::XmlElement> UndoRing::createXml() const
{
    auto undo = std::make_unique<juce::XmlElement> (sxUndo);
    // -1 never matches a position, so an empty history marks no entry active.
    const auto activePosition = isEmpty() ? -1 : previousPosition (cursor);
    // Redo steps past cursor are written too, in order up to end.
    for (auto p = oldest; p != end; p = nextPosition (p))
    {
        auto* ui = undo->createNewChildElement (sxEntry);
        entryToXml (entries[static_cast<size_t> (p)], *ui, parameterCount);
        if (p == activePosition)
            ui->setAttribute (sxActive, 1);
    }
    return undo;
}

void UndoRing::readFromXml (const juce::XmlElement& undoElement)
{
    int32_t rememberedCursor = -1;
    for (auto* ui : undoElement.getChildIterator())
    {
        if (! ui->getTagName().equalsIgnoreCase (sxEntry))
            continue;
        // Each stored entry lands after what the ring already holds, moving oldest on when the
        // ring fills. It is stamped with the current clock.
        push (entryFromXml (*ui, parameterCount, nowMs()));
        // The cursor just after the active entry's push is where undo stood, so the entries read
        // after it become redo steps.
        if (ui->getBoolAttribute (sxActive, false))
            rememberedCursor = cursor;
    }
    // Without an active mark, cursor stays at end and every read entry is an undo step.
    if (rememberedCursor >= 0)
        cursor = rememberedCursor;
}
