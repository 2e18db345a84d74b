/*
 * Exercises HalvornEditor's commands through TestEditor on a TestProcessor: state copy and paste
 * through the clipboard, Ctrl key handling, the preset box, toolbar and A/B buttons, slider
 * binding to parameters, default preset save and revert, the context menu and its results, the
 * about text, help areas and the update version check. The fixture builds fresh settings, installs
 * a counting clipboard, then the processor and the editor, and tears them down in reverse. Most
 * tests compare the undo step count before and after a command to prove it recorded exactly one
 * step or none.
 */
#include "EditorTestSupport.h"

#include "framework/editor/BetterSlider.h"
#include "framework/editor/StateClipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace editortest;
using namespace proctest;

namespace
{
// Installed through hvn::setClipboard, it keeps the copied text in memory and counts each write
// and read, so the key and menu tests can tell which direction a command used, or that it touched
// the clipboard not at all.
class FakeClipboard : public hvn::Clipboard
{
public:
    void copyText (const juce::String& t) override
    {
        text = t;
        ++copies;
    }
    juce::String getText() override
    {
        ++reads;
        return text;
    }

    juce::String text;
    int copies = 0;
    int reads = 0;
};

class EditorCommandsTest : public ::testing::Test
{
protected:
    FakeClipboard fake;
    std::unique_ptr<TestProcessor> processor;
    std::unique_ptr<TestEditor> editor;

    // Settings are cleared before the processor is built so it starts as on a first start, and the
    // clipboard is installed before any command can run.
    void SetUp() override
    {
        freshSettings();
        hvn::setClipboard (&fake);
        processor = std::make_unique<TestProcessor>();
        editor = std::make_unique<TestEditor> (*processor);
    }

    // The editor goes before the processor it was built on; clearing the clipboard and releasing
    // the settings document keeps one test's state out of the next.
    void TearDown() override
    {
        editor.reset();
        processor.reset();
        hvn::setClipboard (nullptr);
        GlobalSettingsStore::releaseDocument();
    }

    ParamController& controller() { return processor->controller; }
    double value (int i) { return processor->param (i).getValue(); }
    void setValue (int i, double v) { processor->param (i).setValue (true, v); }
    // Tests read this before and after a command: a difference of one means the command recorded
    // one undo step.
    int undoSteps() { return controller().undoRing.undoCount(); }

    // The state text with gain 6 and p3 4; the values go back to 0 afterwards.
    juce::String modifiedStateText()
    {
        setValue (gain, 6.0);
        setValue (firstPlain, 4.0);
        editor->copyStateToClipboard();
        // Resetting after the copy makes the returned text differ from the live state, so a paste
        // of it is visible as a change.
        setValue (gain, 0.0);
        setValue (firstPlain, 0.0);
        return fake.text;
    }
};

TEST_F (EditorCommandsTest, CopyWritesOneElementOnOneLine)
{
    editor->copyStateToClipboard();
    const auto text = fake.text;
    EXPECT_TRUE (text.startsWith ("<HVNQuillo ")) << text;
    EXPECT_TRUE (text.endsWith ("/>")) << text;
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_FALSE (text.contains ("<?xml"));

    const auto element = juce::parseXML (text);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getNumChildElements(), 0);
    // Six parameters and the one extra string.
    EXPECT_EQ (element->getNumAttributes(), 7);
    EXPECT_TRUE (element->hasAttribute ("gain"));
    EXPECT_TRUE (element->hasAttribute ("plotSourceInstance_0"));
}

TEST_F (EditorCommandsTest, PasteFindsTheElementInAnyText)
{
    const auto copied = modifiedStateText();
    // Keeps only the gain attribute under the same tag, to check that attributes missing from a
    // paste go back to their defaults: p3 ends at 0, not at its previous 2.5.
    const auto onlyGain = [&copied]
    {
        auto element = juce::parseXML (copied);
        juce::XmlElement reduced (element->getTagName());
        reduced.setAttribute ("gain", element->getStringAttribute ("gain"));
        return reduced.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }();

    struct Case
    {
        const char* what;
        juce::String text;
        bool applied;
        double gainAfter;
        double p3After;
    };
    // Accepted texts add exactly one undo step; refused ones keep 1.5 and 2.5 and add none. The
    // root name matches regardless of case but must be the whole name, so HVNQuilloX and HVNOther
    // are refused while a Halvorn element is taken; the element is also found inside surrounding
    // text or after a DOCTYPE.
    const Case cases[] = {
        { "as copied", copied, true, 6.0, 4.0 },
        { "inside an e-mail body", "Hello,\r\nhere it is:\r\n\r\n" + copied + "\r\n\r\n-- \r\n<b>Sent</b> from somewhere", true, 6.0, 4.0 },
        { "lower-case root", copied.replace ("<HVNQuillo", "<hvnquillo"), true, 6.0, 4.0 },
        { "after a DOCTYPE", "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" + copied, true, 6.0, 4.0 },
        { "a factory preset's element", R"(<Halvorn gain="6.0" mode="High" enabled="On" p3="4"/>)", true, 6.0, 4.0 },
        { "a single attribute: the rest back to defaults", onlyGain, true, 6.0, 0.0 },
        { "another product's element", copied.replace ("<HVNQuillo", "<HVNOther"), false, 1.5, 2.5 },
        { "a name that only starts like ours", copied.replace ("<HVNQuillo", "<HVNQuilloX"), false, 1.5, 2.5 },
        { "broken XML", "<HVNQuillo gain=\"6", false, 1.5, 2.5 },
        { "no element at all", "just words", false, 1.5, 2.5 },
        { "empty", "", false, 1.5, 2.5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // These values differ from both the defaults and the pasted ones, so 1.5/2.5 means
        // untouched, 6/0 a partial paste and 6/4 a full one.
        setValue (gain, 1.5);
        setValue (firstPlain, 2.5);
        const auto stepsBefore = undoSteps();

        fake.text = c.text;
        editor->pasteStateFromClipboard();

        EXPECT_DOUBLE_EQ (value (gain), c.gainAfter);
        EXPECT_DOUBLE_EQ (value (firstPlain), c.p3After);
        EXPECT_EQ (undoSteps(), stepsBefore + (c.applied ? 1 : 0));
    }
}

TEST_F (EditorCommandsTest, PastedTextThatIsNotWellFormedUtf8IsNoState)
{
    const auto copied = modifiedStateText();
    // The clipboard's bytes as X11 hands them over: unchecked.
    const auto withBytes = [] (const juce::String& before, const char* bytes, const juce::String& after)
    {
        juce::MemoryOutputStream out;
        out << before;
        out.write (bytes, std::strlen (bytes));
        out << after;
        // The String is made from the whole byte range written to the stream, with the given bytes
        // placed between the two text parts.
        return juce::String (juce::CharPointer_UTF8 (static_cast<const char*> (out.getData())),
                             juce::CharPointer_UTF8 (static_cast<const char*> (out.getData()) + out.getDataSize()));
    };
    // The bytes sit inside an attribute value of an otherwise well-formed element, so refusal can
    // only come from the encoding, not from the XML.
    const auto inName = [&] (const char* bytes) { return withBytes ("<HVNQuillo gain=\"6.0\" _preset_nome=\"", bytes, "\"/>"); };

    struct Case
    {
        const char* what;
        juce::String text;
    };
    // Each case must leave gain at 1.5 with no undo step, including the two where the broken
    // sequence lies outside the element.
    const Case cases[] = {
        { "a lead byte without its continuation", inName ("\xc3\x28") },
        { "a lone continuation byte", inName ("\x80") },
        { "an overlong '/'", inName ("\xc0\xaf") },
        { "a surrogate", inName ("\xed\xa0\x80") },
        { "beyond U+10FFFF", inName ("\xf4\x90\x80\x80") },
        { "a five-byte form", inName ("\xf8\x88\x80\x80\x80") },
        { "a cut sequence at the end", withBytes (copied, "\xe2\x82", {}) },
        { "a cut sequence before the element", withBytes ("", "\xf0\x9f", copied) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setValue (gain, 1.5);
        const auto stepsBefore = undoSteps();

        fake.text = c.text;
        editor->pasteStateFromClipboard();

        EXPECT_DOUBLE_EQ (value (gain), 1.5);
        EXPECT_EQ (undoSteps(), stepsBefore);
    }
}

TEST_F (EditorCommandsTest, PastedFractionalChoicesLandOnTheChoiceShown)
{
    struct Case
    {
        const char* attribute;
        int index;
        double value;
        const char* shown;
    };
    // Fractional choice values round to the nearest index with halves going up: mode 1.4 gives 1
    // (Medium), 1.6 gives 2 (High), 0.5 gives 1; enabled 0.3 gives 0 (Off) and 0.5 gives 1 (On).
    const Case cases[] = {
        { R"(mode="1.4")", mode, 1.0, "Medium" },
        { R"(mode="1.6")", mode, 2.0, "High" },
        { R"(mode="0.5")", mode, 1.0, "Medium" },
        { R"(enabled="0.3")", enabled, 0.0, "Off" },
        { R"(enabled="0.5")", enabled, 1.0, "On" },
    };

    // Snapshot of every parameter, compared after copying and pasting again so the stored value is
    // shown to be exactly the displayed choice.
    const auto values = [this]
    {
        std::vector<double> v;
        for (int i = 0; i < controller().getNumParameters(); ++i)
            v.push_back (value (i));
        return v;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attribute);
        fake.text = juce::String ("<HVNQuillo _Partial_=\"1\" ") + c.attribute + "/>";
        editor->pasteStateFromClipboard();
        EXPECT_EQ (value (c.index), c.value);
        const auto pasted = values();

        // What a copy shows is what the paste stored: pasting the copy changes nothing.
        editor->copyStateToClipboard();
        // The copy writes the choice's name under the parameter's id, not the number that was
        // pasted.
        EXPECT_EQ (juce::parseXML (fake.text)->getStringAttribute (processor->param (c.index).getId()), c.shown);
        editor->pasteStateFromClipboard();
        EXPECT_EQ (values(), pasted);
    }
}

TEST_F (EditorCommandsTest, UndoAfterPasteRestoresValuesAndName)
{
    const auto copied = modifiedStateText();
    controller().selectPreset (1); // "Loud": gain 6, p3 4
    setValue (gain, -3.0);
    const auto steps = undoSteps();

    // The text differs from Loud only in gain 2, so the paste is one step, and undoing it must
    // bring back both the edited gain -3 and the preset name.
    editor->pasteStateText (copied.replace ("gain=\"6", "gain=\"2"));
    EXPECT_DOUBLE_EQ (value (gain), 2.0);
    EXPECT_EQ (undoSteps(), steps + 1);
    EXPECT_TRUE (controller().undoChanged.load());

    ASSERT_TRUE (controller().undo());
    EXPECT_DOUBLE_EQ (value (gain), -3.0);
    EXPECT_EQ (controller().getCurrentPresetName(), "Loud");
}

TEST_F (EditorCommandsTest, OnlyCtrlCAndCtrlVAreUsed)
{
    using MK = juce::ModifierKeys;
    struct Case
    {
        int keyCode;
        int modifiers;
        bool used;
        int copies;
        int reads;
    };
    // Ctrl with C or V in either case is used whatever Shift or Alt is added; without Ctrl, or
    // with another key, the press is declined and the clipboard is untouched. A copy writes once
    // and a paste reads once.
    const Case cases[] = {
        { 'C', MK::ctrlModifier, true, 1, 0 },
        { 'c', MK::ctrlModifier, true, 1, 0 },
        { 'C', MK::ctrlModifier | MK::shiftModifier, true, 1, 0 },
        { 'V', MK::ctrlModifier, true, 0, 1 },
        { 'v', MK::ctrlModifier | MK::altModifier, true, 0, 1 },
        { 'C', 0, false, 0, 0 },
        { 'V', MK::shiftModifier, false, 0, 0 },
        { 'C', MK::altModifier, false, 0, 0 },
        { 'X', MK::ctrlModifier, false, 0, 0 },
        { juce::KeyPress::returnKey, MK::ctrlModifier, false, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::charToString ((juce::juce_wchar) c.keyCode) + " " + juce::String (c.modifiers));
        fake.copies = fake.reads = 0;
        fake.text = {};
        // The text character is left at 0, so only the key code and modifiers decide.
        const juce::KeyPress key (c.keyCode, MK (c.modifiers), 0);
        EXPECT_EQ (editor->keyPressed (key, editor.get()), c.used);
        EXPECT_EQ (fake.copies, c.copies);
        EXPECT_EQ (fake.reads, c.reads);
    }
}

TEST_F (EditorCommandsTest, PresetBoxSelectionSelectsThePresetWithOneUndoStep)
{
    const auto steps = undoSteps();
    // Combo ids are the preset index plus one: id 3 selects index 2.
    editor->presetBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (processor->bank().currentPresetIndex, 2);
    EXPECT_EQ (undoSteps(), steps + 1);

    editor->presetBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (processor->bank().currentPresetIndex, 1);
    // Index 1 is Loud, whose gain is 6.
    EXPECT_DOUBLE_EQ (value (gain), 6.0);

    // No selection and another combo box change nothing.
    editor->presetBox.setSelectedId (0, juce::dontSendNotification);
    editor->comboBoxChanged (&editor->presetBox);
    juce::ComboBox other;
    other.addItem ("x", 1);
    other.setSelectedId (1, juce::dontSendNotification);
    editor->comboBoxChanged (&other);
    EXPECT_EQ (processor->bank().currentPresetIndex, 1);
    // The two counted steps are the two selections above; the ignored changes added none.
    EXPECT_EQ (undoSteps(), steps + 2);
}

TEST_F (EditorCommandsTest, ToolbarButtonsRunTheBankOperations)
{
    auto& bank = processor->bank();
    bank.presetSlots[3].stored = true; // user slot 1000: reachable with next

    struct Step
    {
        const char* what;
        juce::Button* button;
        int preset;
        bool bActive;
        int undoSteps;
    };
    auto& e = *editor;
    juce::ToggleButton stranger;
    // Steps run in order on one bank, each expecting what the previous left: previous at index 0
    // and next at the last reachable slot add no step, and next from 1 passes over slot 2 to the
    // stored slot 3. Undo and redo move the A/B flag back and forth without changing the preset
    // and lower or raise the step count by one; a button that is not on the toolbar is ignored.
    const Step steps[] = {
        { "previous at the first preset", &e.previousPresetButton, 0, false, 0 },
        { "next", &e.nextPresetButton, 1, false, 1 },
        { "next skips the empty user slot", &e.nextPresetButton, 3, false, 2 },
        { "next at the end", &e.nextPresetButton, 3, false, 2 },
        { "A switches to B", &e.aButton, 3, true, 3 },
        { "B switches to A", &e.bButton, 3, false, 4 },
        { "copy A to B", &e.copyAToBButton, 3, false, 5 },
        { "undo", &e.undoButton, 3, false, 4 },
        { "undo the switch back", &e.undoButton, 3, true, 3 },
        { "redo", &e.redoButton, 3, false, 4 },
        { "a button not on the toolbar", &stranger, 3, false, 4 },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.what);
        e.buttonClicked (s.button);
        EXPECT_EQ (bank.currentPresetIndex, s.preset);
        EXPECT_EQ (bank.bActive, s.bActive);
        EXPECT_EQ (undoSteps(), s.undoSteps);
    }
}

// A holds gain 2 and B gain -4. Each copy button writes its source over its target, whichever
// state is heard, and what is heard changes only when the heard state was the target.
TEST_F (EditorCommandsTest, CopyButtonsCopyTheirWayWithEitherStateHeard)
{
    auto& bank = processor->bank();
    auto& c = controller();
    auto& e = *editor;
    struct Case
    {
        const char* what;
        bool heardB;
        juce::Button* button;
        double a, b, heard;
    };
    const Case cases[] = {
        { "A heard, A > B", false, &e.copyAToBButton, 2.0, 2.0, 2.0 },
        { "A heard, A < B", false, &e.copyBToAButton, -4.0, -4.0, -4.0 },
        { "B heard, A > B", true, &e.copyAToBButton, 2.0, 2.0, 2.0 },
        { "B heard, A < B", true, &e.copyBToAButton, -4.0, -4.0, -4.0 },
    };

    c.copyABState (true); // unlinks A and B
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.what);
        // Each case rebuilds A=2 and B=-4 by editing gain while each slot is heard, starting from
        // A so the first edit lands in A.
        if (bank.bActive)
            c.switchABState (false);
        setValue (gain, 2.0);
        c.switchABState (true);
        setValue (gain, -4.0);
        // Choose which slot is heard before the copy; since both slots end equal, the heard value
        // equals the copied one either way and the heard slot stays the same.
        c.switchABState (k.heardB);
        ASSERT_DOUBLE_EQ (bank.slotA.valueAt (gain), 2.0);
        ASSERT_DOUBLE_EQ (bank.slotB.valueAt (gain), -4.0);

        e.buttonClicked (k.button);
        EXPECT_DOUBLE_EQ (bank.slotA.valueAt (gain), k.a);
        EXPECT_DOUBLE_EQ (bank.slotB.valueAt (gain), k.b);
        EXPECT_DOUBLE_EQ (value (gain), k.heard);
        EXPECT_EQ (bank.bActive, k.heardB);
    }
}

TEST_F (EditorCommandsTest, BoundSlidersReachTheParameterAndTheHistory)
{
    processor->settle();
    BetterSlider slider;
    // Binds the slider to parameter firstPlain by pointer and index; the editor routes the
    // slider's callbacks through that binding.
    slider.updateFromParameter (&processor->param (firstPlain), firstPlain);
    const auto steps = undoSteps();

    // The host hears the gesture open before the first value and close after the last.
    struct HostLog : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { events.add ("value"); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int i) override { events.add ("begin " + juce::String (i)); }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int i) override { events.add ("end " + juce::String (i)); }
        juce::StringArray events;
    } host;
    processor->addListener (&host);

    // The undo step opens as the drag starts; the value change and the drag end add nothing, so
    // the whole gesture is one step.
    editor->sliderDragStarted (&slider);
    EXPECT_EQ (undoSteps(), steps + 1);
    // 0.7 on the slider reads back as 7.0 on the parameter, so the editor converts the slider's
    // value to the parameter's scale rather than storing it as it is.
    slider.setValue (0.7, juce::dontSendNotification);
    editor->sliderValueChanged (&slider);
    editor->sliderDragEnded (&slider);
    EXPECT_NEAR (value (firstPlain), 7.0, 1e-6);
    EXPECT_EQ (undoSteps(), steps + 1);
    EXPECT_FALSE (controller().gestureActive[(size_t) firstPlain]);
    processor->removeListener (&host);
    ASSERT_GE (host.events.size(), 2);
    EXPECT_EQ (host.events[0], "begin " + juce::String (firstPlain));
    EXPECT_EQ (host.events[host.events.size() - 1], "end " + juce::String (firstPlain));

    // Unbound and foreign sliders are ignored.
    BetterSlider unbound;
    juce::Slider plain;
    // A BetterSlider never bound, a plain juce::Slider and null all go through the three callbacks
    // without changing the value or the history.
    for (auto* s : { static_cast<juce::Slider*> (&unbound), &plain, static_cast<juce::Slider*> (nullptr) })
    {
        if (s != nullptr)
            s->setValue (0.2, juce::dontSendNotification);
        editor->sliderDragStarted (s);
        editor->sliderValueChanged (s);
        editor->sliderDragEnded (s);
    }
    EXPECT_NEAR (value (firstPlain), 7.0, 1e-6);
    EXPECT_EQ (undoSteps(), steps + 1);
}

TEST_F (EditorCommandsTest, SaveAsDefaultStoresTheValuesAndRevertDefaultPublishesTheFactoryOnes)
{
    struct HostValues : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++told; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        int told = 0;
    } host;
    // The default preset's gain as the next instance reads it from the product's file.
    const auto nextDefaultGain = []
    {
        TestProcessor next;
        return next.bank().presetSlots[0].valueAt (gain);
    };
    const auto factoryGain = nextDefaultGain();
    processor->settle();

    setValue (gain, 3.0);
    // The action string names the overlay and its choice: overwrite stores the current values as
    // the default preset, which a new processor then loads, and selects index 0.
    editor->actionListenerCallback ("overwriteDefaultPresetOverlay_overwrite");
    EXPECT_EQ (processor->bank().currentPresetIndex, 0);
    EXPECT_NE (nextDefaultGain(), factoryGain);
    EXPECT_EQ (nextDefaultGain(), processor->bank().presetSlots[0].valueAt (gain));

    processor->settle();
    processor->addListener (&host);
    const auto steps = undoSteps();
    // Revert clears the stored default, puts the factory gain 0 back live as one undo step and
    // tells the host of the changed parameters; a new processor then reads the factory gain again.
    editor->actionListenerCallback ("revertDefaultPresetOverlay_revert");
    processor->removeListener (&host);
    EXPECT_FALSE (processor->bank().presetSlots[0].stored);
    EXPECT_DOUBLE_EQ (value (gain), 0.0);
    EXPECT_EQ (undoSteps(), steps + 1);
    EXPECT_GT (host.told, 0);
    EXPECT_EQ (nextDefaultGain(), factoryGain);
}

TEST_F (EditorCommandsTest, PastingRandomTextNeverBreaks)
{
    const auto copied = modifiedStateText();
    // Seed 17 makes the 3000 rounds repeat exactly; even rounds mutate the real copy so many
    // inputs stay near valid, odd rounds are up to 119 random alphabet characters.
    juce::Random random (17);
    const juce::String alphabet ("<>/=\"' &;!-?HVNQuilloHalvorngain_preset_name0123456789\r\n\t");
    for (int round = 0; round < 3000; ++round)
    {
        juce::String text;
        if (round % 2 == 0)
        {
            text = copied;
            for (int m = random.nextInt (8); m >= 0; --m)
            {
                // Each mutation replaces 0 to 3 characters at a random position with one alphabet
                // character or with nothing.
                const auto at = random.nextInt (text.length() + 1);
                const auto len = random.nextInt (4);
                const auto with = juce::String::charToString (alphabet[random.nextInt (alphabet.length())]);
                text = text.replaceSection (at, len, random.nextBool() ? with : juce::String());
            }
        }
        else
        {
            for (int n = random.nextInt (120); n > 0; --n)
                text << alphabet[random.nextInt (alphabet.length())];
        }
        // "_preset_name" opens a window; this run stays headless.
        text = text.replace ("_preset_name", "_preset_nome");
        editor->pasteStateText (text);
    }
    // Passing means no crash or assertion in any round; the resulting values are not checked.
    SUCCEED();
}

TEST_F (EditorCommandsTest, NameFilterKeepsWhatTheNameFieldAccepts)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    // Angle brackets, & and ; are removed, other characters kept, and the result is cut to 32
    // characters; empty input stays empty.
    const Case cases[] = {
        { "My Preset (2)", "My Preset (2)" },
        { "a<b>&c;d", "abcd" },
        { "0123456789012345678901234567890123456789", "01234567890123456789012345678901" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (hvn::filterTypedName (c.in), c.out) << c.in;
}
} // namespace

namespace
{
// Flattened view of one menu item, comparable and printable so a failed comparison shows every
// differing line.
struct MenuLine
{
    int id;
    juce::String text;
    bool ticked;
    bool header;
    bool separator;

    bool operator== (const MenuLine& o) const
    {
        return id == o.id && text == o.text && ticked == o.ticked && header == o.header && separator == o.separator;
    }
};

std::ostream& operator<< (std::ostream& os, const MenuLine& l)
{
    return os << l.id << " '" << l.text << "'" << (l.ticked ? " ticked" : "") << (l.header ? " header" : "")
              << (l.separator ? " separator" : "");
}

std::vector<MenuLine> linesOf (const juce::PopupMenu& menu)
{
    std::vector<MenuLine> lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        lines.push_back ({ item.itemID, item.text, item.isTicked, item.isSectionHeader, item.isSeparator });
    }
    return lines;
}

TEST_F (EditorCommandsTest, ContextMenuHoldsScaleInstanceAndStateItems)
{
    processor->setInstanceName ("Quillo 2", false);
    editor->uiScale = 1.25f;
    juce::PopupMenu productItems;
    productItems.addItem (300, "Product item");

    // Product items come first, then the scale header with 100, 125 and 150% as ids 20 to 22
    // ticking the current uiScale 1.25, the instance line as id 99 and the state commands 5 to 7,
    // with a separator between groups.
    const std::vector<MenuLine> expected = {
        { 300, "Product item", false, false, false },
        { 0, "User Interface Scale", false, true, false },
        { 20, "100%", false, false, false },
        { 21, "125%", true, false, false },
        { 22, "150%", false, false, false },
        { 0, "", false, false, true },
        { 99, "Instance: Quillo 2", false, false, false },
        { 0, "", false, false, true },
        { 5, "Copy State (Cmd+C)", false, false, false },
        { 6, "Paste State (Cmd+V)", false, false, false },
        { 7, "Share State...", false, false, false },
    };
    EXPECT_EQ (linesOf (editor->makeContextMenu (productItems)), expected);
    EXPECT_EQ (productItems.getNumItems(), 1); // the caller's menu stays as it was

    editor->uiScaleMenuEnabled = false;
    auto without = expected;
    // Disabling the scale menu drops the header, its three items and the separator after them:
    // entries 1 to 5.
    without.erase (without.begin() + 1, without.begin() + 6);
    EXPECT_EQ (linesOf (editor->makeContextMenu (productItems)), without);
}

TEST_F (EditorCommandsTest, MenuResultsWithoutADialog)
{
    struct Case
    {
        int id;
        float scaleAfter;
        int copies;
        int reads;
    };
    // Ids 0 and 12345 do nothing; 5 copies and 6 reads the clipboard; 22, 21 and 20 set the scale
    // to 1.5, 1.25 and 1.0, and repeating 22 keeps 1.5. No case opens a dialog.
    const Case cases[] = {
        { 0, 1.0f, 0, 0 },    { 12345, 1.0f, 0, 0 }, { 5, 1.0f, 1, 0 }, { 6, 1.0f, 0, 1 },
        { 22, 1.5f, 0, 0 },   { 22, 1.5f, 0, 0 },    { 21, 1.25f, 0, 0 }, { 20, 1.0f, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        fake.copies = fake.reads = 0;
        editor->handleMenuResult (c.id, nullptr);
        EXPECT_EQ (editor->uiScale, c.scaleAfter);
        EXPECT_EQ (fake.copies, c.copies);
        EXPECT_EQ (fake.reads, c.reads);
        EXPECT_EQ (editor->dialog, nullptr);
    }

    // 1 reverts the current preset and records its step.
    processor->param (gain).setValue (true, 3.0);
    const auto steps = undoSteps();
    editor->handleMenuResult (1, nullptr);
    EXPECT_DOUBLE_EQ (value (gain), 0.0);
    EXPECT_EQ (undoSteps(), steps + 1);
}
} // namespace

namespace
{
TEST (AboutText, FormatLineFollowsTheWrapper)
{
    struct Case
    {
        juce::AudioProcessor::WrapperType type;
        const char* line;
    };
    // Only VST3 names the format in the line; LV2 and Standalone show just the bitness and
    // architecture.
    const Case cases[] = {
        { juce::AudioProcessor::wrapperType_VST3, "Format:  VST3 64bit (Intel)" },
        { juce::AudioProcessor::wrapperType_LV2, "Format:  64bit (Intel)" },
        { juce::AudioProcessor::wrapperType_Standalone, "Format:  64bit (Intel)" },
    };
    for (const auto& c : cases)
    {
        const auto lines = juce::StringArray::fromLines (HalvornEditor::makeAboutText ((int) c.type));
        ASSERT_GE (lines.size(), 3);
        EXPECT_EQ (lines[0], "Version: 1.0.7");
        EXPECT_TRUE (lines[1].startsWith ("Build date: "));
        EXPECT_EQ (lines[2], c.line);
    }
}
} // namespace

namespace
{
TEST_F (EditorCommandsTest, HelpAreasCoverTheToolbarInOrder)
{
    editor->setSize (680, 328);
    DynamicHelpOverlay::Setup setup;
    setup.tipOnDesktop = false;
    setup.startTimer = false;
    DynamicHelpOverlay overlay (setup);
    // This stale area must be gone after addHelpAreas, which the count of five below shows.
    overlay.addHelpArea ({ 1, 1, 1, 1 }, "stale", 0);

    editor->redoButton.setBounds ({}); // a zero-size member adds nothing to its union
    editor->addHelpAreas (&overlay);

    const auto& e = *editor;
    struct Expected
    {
        const char* key;
        juce::Rectangle<int> bounds;
    };
    // Areas come in toolbar order; each group's bounds are the union of its members' bounds.
    const Expected expected[] = {
        { "undoRedo", e.undoButton.getBounds() },
        { "presetManagement", e.nextPresetButton.getBounds().getUnion (e.previousPresetButton.getBounds()).getUnion (e.presetBox.getBounds()) },
        { "abStates", e.copyAToBButton.getBounds().getUnion (e.aButton.getBounds()) },
        { "settings", e.settingsButton.getBounds() },
        { "help", e.helpButton.getBounds() },
    };
    const auto& areas = overlay.getHelpAreas();
    ASSERT_EQ (areas.size(), 5);
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (expected[i].key);
        EXPECT_EQ (areas[i].helpKey, expected[i].key);
        EXPECT_EQ (areas[i].bounds, expected[i].bounds);
        EXPECT_FALSE (areas[i].bounds.isEmpty());
    }
}
} // namespace

namespace
{
TEST_F (EditorCommandsTest, StoredVersionAgainstTheRunningOne)
{
    struct Case
    {
        const char* stored;
        bool newer;
        const char* latest;
    };
    const Case cases[] = {
        { "1.0.8", true, "1.0.8" },   { "1.1", true, "1.1" },       { "2", true, "2" },
        { "1.0.7.1", true, "1.0.7.1" }, { "1.0.07", false, "1.0.7" }, { "1.0.7", false, "1.0.7" },
        { "1.0.6", false, "1.0.6" },  { "", false, "1.0.7" },        { "1.x.9", true, "1.x.9" }, { "1.0.x", false, "1.0.x" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        controller().setSetting ("last_update_check", "version", c.stored);
        // The flag starts opposite to the expectation, so each case proves checkForNewerVersion
        // wrote it.
        editor->newerVersionAvailable = ! c.newer;
        editor->checkForNewerVersion();
        EXPECT_EQ (editor->newerVersionAvailable, c.newer);
        EXPECT_EQ (editor->latestVersion, c.latest);
    }
}
} // namespace
