/*
 * Checks, for four text dialogs at scales 1 and 1.5, that every expected text is drawn and at what
 * size. Each case builds a fresh overlay through its factory and sets the scale. It then records
 * the drawn glyphs with textprobe::record and searches them with textprobe::find. A text that is
 * not found fails the case and prints everything recorded, as returned by textprobe::text.
 */
#include "framework/overlays/EditInstanceNameOverlay.h"
#include "framework/overlays/PresetOverlays.h"
#include "framework/overlays/SharePresetOverlay.h"
#include "support/TextProbe.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// What a dialog draws, read glyph by glyph: its body text and labels at 14 x scale, and its
// button captions in the overlay style's font, which follows the dialog's scale.
TEST (DialogTexts, EachDialogDrawsItsTextsAndCaptionsAtItsScale)
{
    struct Case
    {
        const char* name;
        // A factory rather than an instance, so each scale gets a fresh overlay instead of one
        // already rescaled by the previous run.
        std::function<std::unique_ptr<WindowOverlay>()> make;
        std::vector<juce::String> texts;    // body and labels
        std::vector<juce::String> captions; // buttons and the empty name field's hint
    };
    // The share dialog is built without a title or argument, and its third caption is the hint of
    // its empty name field.
    const Case cases[] = {
        { "instance name", [] { return std::make_unique<EditInstanceNameOverlay> ("RENAME INSTANCE", nullptr); },
          { "Rename this specific plugin instance.", "Instance name:" },
          { "Rename Instance", "Cancel" } },
        { "new preset", [] { return std::make_unique<AddUserPresetOverlay> ("CREATE USER PRESET", nullptr); },
          { "You are about to create a new global user preset.", "New preset name:" },
          { "Create preset", "Cancel" } },
        { "overwrite", [] { return std::make_unique<OverwriteUserPresetOverlay> ("OVERWRITE USER PRESET", nullptr); },
          { "You are about to overwrite the user preset.", "New preset name:" },
          { "Overwrite preset", "Cancel" } },
        { "share", [] { return std::make_unique<SharePresetOverlay>(); },
          { "Copy & paste the following code to share or recall the current plug-in state.",
            "Optional: By specifying a preset name, this code will automatically try to create a user preset (when pasted)." },
          { "Copy to Clipboard", "Share via e-mail", "Preset Name (optional)" } },
    };

    for (const auto& c : cases)
        for (const float s : { 1.0f, 1.5f })
        {
            SCOPED_TRACE (juce::String (c.name) + " at " + juce::String (s));
            auto overlay = c.make();
            overlay->setScale (s);
            const auto glyphs = textprobe::record (*overlay);
            for (const auto& t : c.texts)
            {
                SCOPED_TRACE (t);
                const auto run = textprobe::find (glyphs, t);
                // ASSERT ends this text's check before run.front() is read on an empty run.
                ASSERT_FALSE (run.empty()) << textprobe::text (glyphs);
                // Body text and labels must match exactly: at scale 1.5 that is 21.
                EXPECT_FLOAT_EQ (run.front().font.getHeight(), 14.0f * s);
            }
            for (const auto& t : c.captions)
            {
                SCOPED_TRACE (t);
                const auto run = textprobe::find (glyphs, t);
                ASSERT_FALSE (run.empty()) << textprobe::text (glyphs);
                // Captions get a tolerance of half a point per scale unit: at scale 1.5 any height
                // within 21 ± 0.75 passes.
                EXPECT_NEAR (run.front().font.getHeight(), 14.0f * s, 0.5f * s);
            }
        }
}
} // namespace
