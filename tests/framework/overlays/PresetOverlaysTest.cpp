/*
 * Tests the preset and instance-name dialogs as built components. It pins exact bounds at scales
 * 1, 1.25 and 1.5, button captions and body texts, the messages each button posts, the name
 * editor's typing filter and when OK is enabled, and what is drawn. Drawing is checked by scanning
 * snapshots for dark pixels. The dialogs post their messages asynchronously, so every message
 * check goes through MessageRecorder::take, which runs the loop before reading. The name tests use
 * TestProcessor instances whose preset bank and instance names give the rules something to collide
 * with.
 */
#include "OverlayTestSupport.h"

#include "framework/core/ProcessorTestSupport.h"
#include "framework/overlays/EditInstanceNameOverlay.h"
#include "framework/overlays/PresetOverlays.h"

#include <gtest/gtest.h>

namespace
{
using R = juce::Rectangle<int>;

// Returns the scale of the component's ScalableLookAndFeel, or -1 when it uses any other
// look-and-feel, so a wrong look-and-feel fails the comparison instead of crashing.
float lookAndFeelScale (juce::Component& c)
{
    auto* laf = dynamic_cast<juce::ScalableLookAndFeel*> (&c.getLookAndFeel());
    return laf != nullptr ? laf->scale : -1.0f;
}

//==============================================================================
// The four confirmations: sizes and buttons after setScale, at the three scales.
struct ConfirmCase
{
    const char* name;
    // make builds a fresh overlay for each row, so a scale set by one row never carries into the
    // next.
    std::function<std::unique_ptr<PresetConfirmOverlay>()> make;
    float scale;
    // Button bounds are relative to the overlay. cancel is an empty rectangle for the one dialog
    // that has no cancel button.
    R size, ok, cancel;
    // baseline and maxWidth are what bodyBaseline() and bodyMaxWidth() report for the body text's
    // first line and its wrap width.
    int baseline, maxWidth;
};

std::unique_ptr<PresetConfirmOverlay> overwriteDefault() { return std::make_unique<OverwriteDefaultPresetOverlay> ("OVERWRITE DEFAULT PRESET"); }
std::unique_ptr<PresetConfirmOverlay> deleteUser() { return std::make_unique<DeleteUserPresetOverlay> ("DELETE USER PRESET"); }
std::unique_ptr<PresetConfirmOverlay> revertDefault() { return std::make_unique<RevertDefaultPresetOverlay> ("REVERT DEFAULT PRESET"); }
std::unique_ptr<PresetConfirmOverlay> cannotCreate() { return std::make_unique<CannotCreatePresetOverlay> ("ALL USER PRESET SLOTS IN USE"); }

TEST (PresetConfirmOverlays, GeometryAtTheThreeScales)
{
    // For example, the overwrite dialog's width 330 becomes 413 at 1.25 (412.5) and 495 at 1.5,
    // and its OK width 120 becomes 150 and 180.
    const ConfirmCase cases[] = {
        // name                  make              scale  size                 ok                      cancel                 baseline maxWidth
        { "overwriteDefault", overwriteDefault, 1.0f,  R (0, 0, 330, 140), R (196, 102, 120, 26), R (114, 102, 80, 26),  30, 392 },
        { "overwriteDefault", overwriteDefault, 1.25f, R (0, 0, 413, 175), R (245, 128, 150, 33), R (142, 128, 100, 33), 38, 489 },
        { "overwriteDefault", overwriteDefault, 1.5f,  R (0, 0, 495, 210), R (294, 152, 180, 39), R (171, 152, 120, 39), 45, 588 },
        { "deleteUser",       deleteUser,       1.0f,  R (0, 0, 320, 110), R (201, 73, 110, 26),  R (119, 73, 80, 26),   30, 290 },
        { "deleteUser",       deleteUser,       1.25f, R (0, 0, 400, 138), R (251, 91, 138, 33),  R (148, 91, 100, 33),  30, 362 },
        { "deleteUser",       deleteUser,       1.5f,  R (0, 0, 480, 165), R (301, 109, 165, 39), R (178, 109, 120, 39), 30, 435 },
        { "revertDefault",    revertDefault,    1.0f,  R (0, 0, 360, 140), R (241, 103, 110, 26), R (159, 103, 80, 26),  30, 330 },
        { "revertDefault",    revertDefault,    1.25f, R (0, 0, 450, 175), R (301, 128, 138, 33), R (198, 128, 100, 33), 38, 412 },
        { "revertDefault",    revertDefault,    1.5f,  R (0, 0, 540, 210), R (361, 154, 165, 39), R (238, 154, 120, 39), 45, 495 },
        { "cannotCreate",     cannotCreate,     1.0f,  R (0, 0, 320, 110), R (226, 74, 80, 22),   R(),                   30, 290 },
        { "cannotCreate",     cannotCreate,     1.25f, R (0, 0, 400, 138), R (282, 92, 100, 28),  R(),                   38, 362 },
        { "cannotCreate",     cannotCreate,     1.5f,  R (0, 0, 480, 165), R (339, 111, 120, 33), R(),                   45, 435 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SCOPED_TRACE (c.scale);
        auto overlay = c.make();
        overlay->setScale (c.scale);

        EXPECT_EQ (overlay->getLocalBounds(), c.size);
        EXPECT_EQ (overlay->okButton.getBounds(), c.ok);
        // A null cancelButton is compared as an empty rectangle, which matches the R() in the
        // cannotCreate rows.
        EXPECT_EQ (overlay->cancelButton != nullptr ? overlay->cancelButton->getBounds() : R(), c.cancel);
        EXPECT_EQ (overlay->bodyBaseline(), c.baseline);
        EXPECT_EQ (overlay->bodyMaxWidth(), c.maxWidth);
        // Captions are drawn at the dialog's scale.
        EXPECT_EQ (lookAndFeelScale (overlay->okButton), c.scale);
    }
}

TEST (PresetConfirmOverlays, OverwriteDefaultIsWiderBeforeItsFirstScale)
{
    OverwriteDefaultPresetOverlay overlay ("OVERWRITE DEFAULT PRESET");
    // The constructor alone leaves this dialog 360 wide. Only setScale gives it its 330 width, so
    // the geometry checks must call setScale first.
    EXPECT_EQ (overlay.getLocalBounds(), R (0, 0, 360, 140));
    overlay.setScale (1.0f);
    EXPECT_EQ (overlay.getLocalBounds(), R (0, 0, 330, 140));
}

TEST (PresetConfirmOverlays, CaptionsTextsAndMessages)
{
    const struct
    {
        std::function<std::unique_ptr<PresetConfirmOverlay>()> make;
        const char* ok;
        const char* action;
        // body is the full text. The delete question quotes presetName, which is empty here, hence
        // the empty quotes.
        const char* body;
    } cases[] = {
        { overwriteDefault, "Yes, overwrite", "overwriteDefaultPresetOverlay_overwrite",
          "You are about to overwrite the default preset. Are you sure?\n(the default present can be reset to factory any time)." },
        { deleteUser, "Yes, Delete", "deleteUserPresetOverlay_delete", "You are about to delete \"\", are you sure?" },
        { revertDefault, "Yes, Delete", "revertDefaultPresetOverlay_revert",
          "You are about to revert your default preset back to the factory setting, are you sure?" },
        { cannotCreate, "Ok", nullptr,
          "All available preset slots are already in use. You'll have to delete at least one preset before creating a new one." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ok);
        auto overlay = c.make();
        MessageRecorder recorder (*overlay);
        EXPECT_EQ (overlay->okButton.getButtonText(), c.ok);
        EXPECT_EQ (overlay->getBodyText(), c.body);

        // The click is sent straight to buttonClicked. OK posts its action, when the dialog has
        // one, ahead of the change message, and the recorder keeps that order.
        overlay->buttonClicked (&overlay->okButton);
        juce::StringArray expected;
        if (c.action != nullptr)
            expected.add (juce::String ("action:") + c.action);
        expected.add ("change");
        EXPECT_EQ (recorder.take(), expected);

        if (overlay->cancelButton != nullptr)
        {
            EXPECT_EQ (overlay->cancelButton->getButtonText(), "Cancel");
            overlay->buttonClicked (overlay->cancelButton.get());
            EXPECT_EQ (recorder.take(), juce::StringArray { "change" });
        }

        // A press on the panel itself does nothing.
        juce::TextButton stranger;
        // stranger is not one of the overlay's buttons, so the click must post nothing.
        overlay->buttonClicked (&stranger);
        EXPECT_TRUE (recorder.take().isEmpty());
    }
}

TEST (PresetConfirmOverlays, DeleteQuestionWrapsInsideTheDialog)
{
    for (float s : { 1.0f, 1.5f })
    {
        DeleteUserPresetOverlay overlay ("DELETE USER PRESET");
        overlay.presetName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcde";   // 32 characters
        overlay.setScale (s);

        // A snapshot scale of 1.0 makes image pixels match component coordinates, so the overlay's
        // bounds can be used on the image directly.
        const auto image = overlay.createComponentSnapshot (overlay.getLocalBounds(), true, 1.0f);
        // right is where wrapped text must stop, so any dark pixel right of it above the buttons
        // means a line ran past the wrap width.
        const auto right = overlay.getContentX() + overlay.bodyMaxWidth();
        // The line height is 14 × s × 1.4, which is 19 at 1.0 (19.6) and 29 at 1.5 (29.4).
        const auto lineHeight = (int) (14.0f * s * 1.4f);

        // Nothing is drawn right of the wrap width above the buttons; the text goes on below
        // the first line.
        EXPECT_FALSE (hasDarkPixels (image, R (right + 1, 0, image.getWidth(), overlay.okButton.getY()))) << s;
        // Dark pixels in the band starting 2 pixels below the first baseline show that the
        // question went on to a second line.
        EXPECT_TRUE (hasDarkPixels (image, R (0, overlay.bodyBaseline() + 2, right, lineHeight))) << s;
    }
}

//==============================================================================
class PresetNameOverlayTest : public ::testing::Test
{
protected:
    proctest::TestProcessor processor;   // factory presets "Default" and "Loud", "Default" selected
    // This refers to the processor's own controller, which is what the preset dialogs are given.
    ParamController& controller = processor.controller;
};

TEST_F (PresetNameOverlayTest, GeometryAtTheThreeScales)
{
    // All three name dialogs share one geometry table. For example, the editor's width 230 becomes
    // 288 at 1.25 (287.5) and 345 at 1.5.
    const struct { float s; R size, editor, ok, cancel; } cases[] = {
        { 1.0f,  R (0, 0, 360, 140), R (114, 66, 230, 20), R (226, 102, 120, 26), R (144, 102, 80, 26) },
        { 1.25f, R (0, 0, 450, 175), R (142, 83, 288, 25), R (282, 128, 150, 33), R (179, 128, 100, 33) },
        { 1.5f,  R (0, 0, 540, 210), R (171, 99, 345, 30), R (339, 152, 180, 39), R (216, 152, 120, 39) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.s);
        AddUserPresetOverlay add ("CREATE USER PRESET", &controller);
        OverwriteUserPresetOverlay overwrite ("OVERWRITE USER PRESET", &controller);
        EditInstanceNameOverlay rename ("RENAME INSTANCE", &processor);

        // Each check calls setScale before it measures. The editor font must be 14 × scale high,
        // for example 17.5 at 1.25, compared as floats.
        const auto check = [&] (WindowOverlay& overlay, juce::TextEditor& editor, juce::Button& ok, juce::Button& cancel)
        {
            overlay.setScale (c.s);
            EXPECT_EQ (overlay.getLocalBounds(), c.size);
            EXPECT_EQ (editor.getBounds(), c.editor);
            EXPECT_EQ (ok.getBounds(), c.ok);
            EXPECT_EQ (cancel.getBounds(), c.cancel);
            EXPECT_EQ (lookAndFeelScale (ok), c.s);
            EXPECT_FLOAT_EQ (editor.getFont().getHeight(), 14.0f * c.s);
        };

        check (add, add.nameEditor, add.okButton, add.cancelButton);
        check (overwrite, overwrite.nameEditor, overwrite.okButton, overwrite.cancelButton);
        check (rename, rename.nameEditor, rename.okButton, rename.cancelButton);
    }
}

TEST_F (PresetNameOverlayTest, NameEditorFiltersTypedTextButNotTheShellsText)
{
    AddUserPresetOverlay overlay ("CREATE USER PRESET", &controller);
    EXPECT_EQ (overlay.nameEditor.getName(), "presetNameEditor");

    // Typed text passes the input filter, which drops the quotes, angle brackets, slash and dot
    // and leaves "Mix A bcd".
    typeInto (overlay.nameEditor, "Mix \"A\" <b>/c.d");
    EXPECT_EQ (overlay.nameEditor.getText(), "Mix A bcd");

    // Forty typed characters are cut to 32 by the filter's length limit.
    typeInto (overlay.nameEditor, juce::String::repeatedString ("x", 40));
    EXPECT_EQ (overlay.nameEditor.getText().length(), 32);

    // setText skips the input filter, so text set by code keeps characters that typing would drop.
    overlay.nameEditor.setText ("Pasted <name>", false);
    EXPECT_EQ (overlay.nameEditor.getText(), "Pasted <name>");
}

TEST_F (PresetNameOverlayTest, CreateDialogTestsTheTrimmedNameAndReportsActionBeforeChange)
{
    AddUserPresetOverlay overlay ("CREATE USER PRESET", &controller);
    MessageRecorder recorder (overlay);

    // Fresh dialog: OK enabled but an empty name is never accepted, by OK or by Return.
    EXPECT_TRUE (overlay.okButton.isEnabled());
    // The name is still empty, so neither path posts anything or sets presetName, even though OK
    // starts enabled.
    overlay.buttonClicked (&overlay.okButton);
    overlay.textEditorReturnKeyPressed (overlay.nameEditor);
    EXPECT_TRUE (recorder.take().isEmpty());
    EXPECT_EQ (overlay.presetName, "");

    // Factory names are matched case-blind after trimming, so "loud" and " DEFAULT" both disable
    // OK.
    const struct { const char* typed; bool enabled; } cases[] = {
        { "",         false },
        { "   ",      false },
        { "loud",     false },   // a factory name in another case
        { " DEFAULT", false },
        { "Drums ",   true },
    };

    for (const auto& c : cases)
    {
        typeInto (overlay.nameEditor, c.typed);
        EXPECT_EQ (overlay.okButton.isEnabled(), c.enabled) << "'" << c.typed << "'";
    }

    // Blanks only: Return does nothing either.
    typeInto (overlay.nameEditor, "   ");
    overlay.textEditorReturnKeyPressed (overlay.nameEditor);
    EXPECT_TRUE (recorder.take().isEmpty());

    typeInto (overlay.nameEditor, "  Drums ");
    overlay.buttonClicked (&overlay.okButton);
    // The stored name is the trimmed text, and the action is posted before the change message.
    EXPECT_EQ (overlay.presetName, "Drums");
    EXPECT_EQ (recorder.take(), (juce::StringArray { "action:addUserPresetOverlay_add", "change" }));

    // Return lets a duplicate through; the shell decides.
    typeInto (overlay.nameEditor, "Loud");
    EXPECT_FALSE (overlay.okButton.isEnabled());
    overlay.textEditorReturnKeyPressed (overlay.nameEditor);
    // presetName takes the duplicate as typed, and the same two messages follow as for an accepted
    // name.
    EXPECT_EQ (overlay.presetName, "Loud");
    EXPECT_EQ (recorder.take(), (juce::StringArray { "action:addUserPresetOverlay_add", "change" }));

    overlay.buttonClicked (&overlay.cancelButton);
    EXPECT_EQ (recorder.take(), juce::StringArray { "change" });
}

TEST_F (PresetNameOverlayTest, OverwriteDialogStartsWithTheCurrentNameAndAcceptsIt)
{
    const auto current = controller.getCurrentPresetName();
    ASSERT_EQ (current, "Default");

    OverwriteUserPresetOverlay overlay ("OVERWRITE USER PRESET", &controller);
    MessageRecorder recorder (overlay);
    // The pump lets the pre-filled name's asynchronous change notification arrive before OK's
    // state is read.
    MessageRecorder::pump();

    EXPECT_EQ (overlay.okButton.getButtonText(), "Overwrite preset");
    EXPECT_EQ (overlay.nameEditor.getText(), current);
    EXPECT_EQ (overlay.presetName, current);
    EXPECT_TRUE (overlay.okButton.isEnabled());

    // "Default " trims to the current name and is accepted for overwriting. "default" and "Loud"
    // exist and are not the current name, so they are refused.
    const struct { const char* typed; bool enabled; } cases[] = {
        { "Default",  true },
        { "Default ", true },
        { "default",  false },   // exists, and is not the current name in this case
        { "Loud",     false },
        { "Warm",     true },
        { "",         false },
    };

    for (const auto& c : cases)
    {
        typeInto (overlay.nameEditor, c.typed);
        EXPECT_EQ (overlay.okButton.isEnabled(), c.enabled) << "'" << c.typed << "'";
    }

    typeInto (overlay.nameEditor, "Warm");
    overlay.buttonClicked (&overlay.okButton);
    EXPECT_EQ (overlay.presetName, "Warm");
    EXPECT_EQ (recorder.take(), (juce::StringArray { "action:overwriteUserPresetOverlay_add", "change" }));
}

TEST_F (PresetNameOverlayTest, BodyTextAndLabelAreDrawn)
{
    AddUserPresetOverlay overlay ("CREATE USER PRESET", &controller);
    overlay.setScale (1.25f);
    const auto image = overlay.createComponentSnapshot (overlay.getLocalBounds(), true, 1.0f);

    const auto s = 1.25f;
    // Body line above the editor, label left of it.
    EXPECT_TRUE (hasDarkPixels (image, R (overlay.getContentX(), scaledPixels (30, s) - 14, 200, 16)));
    EXPECT_TRUE (hasDarkPixels (image, R (overlay.getContentX(), scaledPixels (67, s), scaledPixels (110, s), scaledPixels (21, s))));
}

//==============================================================================
class InstanceNameOverlayTest : public ::testing::Test
{
protected:
    InstanceNameOverlayTest()
    {
        // Each fixture processor gets a different name, so the two give the overlays two live
        // names to collide with.
        first.setInstanceName ("HVN Quillo", false);
        second.setInstanceName ("Bus 2", false);
    }

    proctest::TestProcessor first, second;
};

TEST_F (InstanceNameOverlayTest, NameTestAgainstEveryLiveInstance)
{
    EditInstanceNameOverlay overlay ("RENAME INSTANCE", &first);
    MessageRecorder::pump();

    // Opens with the current name, which disables OK.
    EXPECT_EQ (overlay.nameEditor.getText(), "HVN Quillo");
    // The pre-filled name is one of the live names, so the rule refuses it and OK starts disabled.
    EXPECT_FALSE (overlay.okButton.isEnabled());

    const struct { const char* typed; bool enabled; } cases[] = {
        { "",            false },
        { "   ",         false },
        { "Bus 2",       false },
        { "Bus 2 ",      false },
        { "bus 2",       true },
        { "Drums ",      true },
        { "HVN Quillo",  false },
    };

    for (const auto& c : cases)
    {
        typeInto (overlay.nameEditor, c.typed);
        EXPECT_EQ (overlay.okButton.isEnabled(), c.enabled) << "'" << c.typed << "'";
    }
}

TEST_F (InstanceNameOverlayTest, OkRenamesTrimmedThenReports)
{
    EditInstanceNameOverlay overlay ("RENAME INSTANCE", &first);
    MessageRecorder recorder (overlay);
    MessageRecorder::pump();   // the pre-filled name settles before the user types

    typeInto (overlay.nameEditor, "Drums ");
    ASSERT_TRUE (overlay.okButton.isEnabled());
    // The rename happens inside buttonClicked itself, so the name is already changed when the
    // queued messages are delivered.
    overlay.buttonClicked (&overlay.okButton);

    // Renamed before the messages go out.
    EXPECT_EQ (first.getInstanceName(), "Drums");
    // The name is stored trimmed, and nameIsDefault is false once a name has been set this way.
    EXPECT_FALSE (first.nameIsDefault);
    EXPECT_EQ (recorder.take(), (juce::StringArray { "action:editInstanceNamerOverlay_rename", "change" }));
}

TEST_F (InstanceNameOverlayTest, BlankNamesNeverEmptyTheInstanceName)
{
    EditInstanceNameOverlay overlay ("RENAME INSTANCE", &first);
    MessageRecorder recorder (overlay);
    MessageRecorder::pump();   // the pre-filled name settles before the user types

    typeInto (overlay.nameEditor, "    ");
    overlay.textEditorReturnKeyPressed (overlay.nameEditor);
    // Both Return and OK must post nothing when only blanks are typed, and the instance keeps its
    // old name.
    overlay.buttonClicked (&overlay.okButton);
    EXPECT_TRUE (recorder.take().isEmpty());
    EXPECT_EQ (first.getInstanceName(), "HVN Quillo");
}

TEST_F (InstanceNameOverlayTest, ReturnCommitsWithoutTheTestAndTheProcessorDecides)
{
    EditInstanceNameOverlay overlay ("RENAME INSTANCE", &first);
    MessageRecorder recorder (overlay);
    MessageRecorder::pump();   // the pre-filled name settles before the user types

    typeInto (overlay.nameEditor, "Bus 2");
    overlay.textEditorReturnKeyPressed (overlay.nameEditor);
    // Return posts both messages even for a taken name. The processor then refuses the duplicate,
    // so first keeps its name and second keeps "Bus 2".
    EXPECT_EQ (recorder.take(), (juce::StringArray { "action:editInstanceNamerOverlay_rename", "change" }));
    EXPECT_EQ (second.getInstanceName(), "Bus 2");
    EXPECT_NE (first.getInstanceName(), "Bus 2");
}

TEST_F (InstanceNameOverlayTest, CancelLeavesTheNameAlone)
{
    EditInstanceNameOverlay overlay ("RENAME INSTANCE", &first);
    MessageRecorder recorder (overlay);
    MessageRecorder::pump();   // the pre-filled name settles before the user types

    typeInto (overlay.nameEditor, "Other");
    // Cancel posts only the change message and never passes the typed text to the processor.
    overlay.buttonClicked (&overlay.cancelButton);
    EXPECT_EQ (recorder.take(), juce::StringArray { "change" });
    EXPECT_EQ (first.getInstanceName(), "HVN Quillo");
}
} // namespace

namespace
{
// Dark pixel rows inside a component's bounds of a snapshot.
juce::Range<int> darkRows (const juce::Image& image, juce::Rectangle<int> area)
{
    // If no row is dark, first and last stay -1 and the result is the empty range {-1, 0}.
    int first = -1, last = -1;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        if (hasDarkPixels (image, { area.getX() + 3, y, area.getWidth() - 6, 1 }))
        {
            if (first < 0)
                first = y;
            last = y;
        }

    // The range is half-open, so dark rows 70 to 84 give {70, 85}.
    return { first, last + 1 };
}

TEST_F (PresetNameOverlayTest, PrefilledNameIsDrawnWholeAtEveryScale)
{
    for (float s : { 1.0f, 1.25f, 1.5f })
    {
        OverwriteUserPresetOverlay overlay ("OVERWRITE USER PRESET", &controller);
        overlay.setScale (s);
        // The pump lets the pre-filled name arrive in the editor before the snapshot is taken.
        MessageRecorder::pump();

        const auto image = overlay.createComponentSnapshot (overlay.getLocalBounds(), true, 1.0f);
        const auto box = overlay.nameEditor.getBounds();
        // The area drops 2 rows at the top and bottom of the field before the scan.
        const auto rows = darkRows (image, box.reduced (0, 2));

        // The name's glyphs sit inside the field, not cut by its lower edge, and are as tall as
        // the scaled font makes them.
        SCOPED_TRACE (s);
        ASSERT_FALSE (rows.isEmpty());
        // The glyphs must end above the field's last two rows, so text cut off by its lower edge
        // fails.
        EXPECT_LT (rows.getEnd(), box.getBottom() - 2);
        // The glyphs must be at least half the font height tall: 7 rows at 1.0, 8 at 1.25 (8.75)
        // and 10 at 1.5 (10.5).
        EXPECT_GE (rows.getLength(), (int) (14.0f * s * 0.5f));
    }
}
} // namespace
