/*
 * Renders gallery pages of the overlay dialogs and help tips at every gallery scale. Each page is
 * a sheet of components with captions, which writePage checks for content and saves as a PNG. Each
 * test installs the overlay look-and-feel for its whole run, builds the components in the states
 * to show, lets asynchronous text updates arrive, and then lays them out. Dialog captions read the
 * OK button's actual state. Help tips go through TipScene, which keeps the tip off the desktop and
 * paints it onto one canvas together with the editor it explains.
 */
#include "framework/core/ProcessorTestSupport.h"
#include "framework/lookandfeel/LookAndFeelOverlay.h"
#include "framework/overlays/DynamicHelpOverlay.h"
#include "framework/overlays/EditInstanceNameOverlay.h"
#include "framework/overlays/PresetOverlays.h"
#include "framework/overlays/SharePresetOverlay.h"

#include "support/Gallery.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The editor installs its overlay style as the default look-and-feel.
struct OverlayDefaults
{
    // The default is set in the constructor and cleared in the destructor, so it never outlives
    // the look-and-feel object it points at.
    OverlayDefaults() { juce::LookAndFeel::setDefaultLookAndFeel (&look); }
    ~OverlayDefaults() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
    LookAndFeelOverlay look;
};

// Lets the editors' asynchronous text updates arrive.
void settle()
{
    // Runs the message loop for 20 ms; callers use it after a text or scale change and before
    // reading the OK button's state.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

void writePage (const juce::String& page, float scale, const juce::Array<juce::Component*>& components,
                const juce::StringArray& captions, int columns)
{
    const auto sheet = hvntest::gallerySheet (components, captions, columns);
    // A sheet without content fails the test but is still written.
    EXPECT_TRUE (hvntest::imageHasContent (sheet));
    hvntest::writeGalleryPng (page, scale, sheet);
}

TEST (DialogsGallery, NameDialogs)
{
    OverlayDefaults defaults;
    proctest::TestProcessor processor;
    processor.setInstanceName ("Bus 2", false);

    for (auto s : hvntest::galleryScales)
    {
        std::vector<std::unique_ptr<WindowOverlay>> overlays;
        juce::StringArray captions;

        // Two passes per scale, each adding a rename, a create and an overwrite dialog; the text
        // each gets depends on the pass, and its caption reports whatever OK state results.
        for (bool enabled : { true, false })
        {
            auto rename = std::make_unique<EditInstanceNameOverlay> ("RENAME INSTANCE", &processor);
            rename->setScale (s);
            // The loop also runs after setScale, so any update the dialog posts on construction or
            // scaling is in before the caption reads the button.
            settle();
            if (enabled)
            {
                rename->nameEditor.setText ("Drums", true);
                settle();
            }
            captions.add (juce::String ("rename, OK ") + (rename->okButton.isEnabled() ? "enabled" : "disabled"));
            overlays.push_back (std::move (rename));

            auto add = std::make_unique<AddUserPresetOverlay> ("CREATE USER PRESET", &processor.controller);
            add->setScale (s);
            add->nameEditor.setText (enabled ? "Night Mix" : "loud", true);
            settle();
            captions.add (juce::String ("create, OK ") + (add->okButton.isEnabled() ? "enabled" : "disabled"));
            overlays.push_back (std::move (add));

            auto overwrite = std::make_unique<OverwriteUserPresetOverlay> ("OVERWRITE USER PRESET", &processor.controller);
            overwrite->setScale (s);
            if (! enabled)
            {
                overwrite->nameEditor.setText ("Loud", true);
                settle();
            }
            captions.add (juce::String ("overwrite, OK ") + (overwrite->okButton.isEnabled() ? "enabled" : "disabled"));
            overlays.push_back (std::move (overwrite));
        }

        juce::Array<juce::Component*> components;
        for (auto& o : overlays)
            components.add (o.get());

        writePage ("dialogs-names", s, components, captions, 3);
    }
}

TEST (DialogsGallery, PresetConfirmations)
{
    OverlayDefaults defaults;

    for (auto s : hvntest::galleryScales)
    {
        std::vector<std::unique_ptr<PresetConfirmOverlay>> overlays;
        juce::StringArray captions;

        for (bool enabled : { true, false })
        {
            overlays.push_back (std::make_unique<OverwriteDefaultPresetOverlay> ("OVERWRITE DEFAULT PRESET"));
            auto remove = std::make_unique<DeleteUserPresetOverlay> ("DELETE USER PRESET");
            // The second pass uses a 32-character name to show the dialog with long text.
            remove->presetName = enabled ? "Night Mix" : "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcde";
            overlays.push_back (std::move (remove));
            overlays.push_back (std::make_unique<RevertDefaultPresetOverlay> ("REVERT DEFAULT PRESET"));
            overlays.push_back (std::make_unique<CannotCreatePresetOverlay> ("ALL USER PRESET SLOTS IN USE"));

            for (auto* name : { "overwrite default", "delete user", "revert default", "cannot create" })
                captions.add (juce::String (name) + (enabled ? ", OK enabled" : ", OK disabled"));

            // Only the last four overlays, the ones added in this pass, get the scale and the
            // pass's OK state, and here that state is set directly rather than derived from input.
            for (auto i = overlays.size() - 4; i < overlays.size(); ++i)
            {
                overlays[i]->setScale (s);
                overlays[i]->okButton.setEnabled (enabled);
            }
        }

        juce::Array<juce::Component*> components;
        for (auto& o : overlays)
            components.add (o.get());

        writePage ("dialogs-confirm", s, components, captions, 4);
    }
}

TEST (DialogsGallery, ShareOverlay)
{
    OverlayDefaults defaults;
    const juce::String code = R"(<HVNQuillo plotVisible_0="On" plotSource_0="Input" plotColour_0="Blue" )"
                              R"(plotOffset_0="0.0 dB" fftPrecision="High" fftWindow="Blackman-Harris" )"
                              R"(fftWeighting="None" fftRange="120 dB" fftMax="0 dB" toneMode="Off"/>)";

    for (auto s : hvntest::galleryScales)
    {
        SharePresetOverlay empty, named;

        for (auto* overlay : { &empty, &named })
        {
            overlay->setScale (s);
            overlay->codeText = code;
            // The code shown is what applySharePresetName makes of codeText before the name field
            // is cleared; the clearing sends no notification, so no update follows it.
            overlay->codeEditor.setText (overlay->applySharePresetName(), true);
            overlay->nameEditor.setText ({}, false);
        }

        // Only this overlay gets a name, with notification, and settle lets its asynchronous
        // updates arrive before the page is drawn.
        named.nameEditor.setText ("Night Mix", true);
        settle();

        writePage ("dialogs-share", s, { &empty, &named }, { "share, no name", "share, named" }, 2);
    }
}

//==============================================================================
// The editor the tips explain: a dark panel with the area outlined, on a canvas large enough to
// show a bubble outside the editor too.
struct TipScene : juce::Component
{
    TipScene (float s, int placementCode, juce::Rectangle<int> area, const juce::String& key, bool screenIsEditor)
        : overlay (setup())
    {
        editor.setBounds (0, 0, (int) (720 * s), (int) (400 * s));
        editor.addAndMakeVisible (overlay);
        overlay.setBounds (editor.getLocalBounds());
        overlay.setScale (s);

        const auto editorBounds = editor.getLocalBounds();
        // The tip sees either only the editor's bounds, so its placement is held to the editor's
        // edges, or a 5000-pixel square large enough that no case here is limited by it.
        overlay.tip.displayAreas = [screenIsEditor, editorBounds]
        {
            return juce::Array<juce::Rectangle<int>> { screenIsEditor ? editorBounds : juce::Rectangle<int> (-2000, -2000, 5000, 5000) };
        };

        areaBounds = area;
        overlay.addHelpArea (area, key, placementCode);

        hvn::HelpTickInput input;
        input.mouse = area.getCentre();
        // One tick with the mouse at the centre of the area is what shows the tip for that area's
        // key.
        overlay.tick (input);

        // The canvas covers the editor and the tip window, wherever the tip went.
        const auto covered = editor.getBounds().getUnion (overlay.tip.getBounds()).expanded (16);
        // origin moves the top-left of the covered area to the canvas corner. For example, a union
        // starting at (-50, 0) expands to (-66, -16), which gives origin (66, 16).
        origin = -covered.getPosition();
        setSize (covered.getWidth(), covered.getHeight());
    }

    static DynamicHelpOverlay::Setup setup()
    {
        DynamicHelpOverlay::Setup setup;
        // Keeps the tip off the desktop so the scene paints it itself; with no timer, only the
        // single tick in TipScene's constructor places it.
        setup.tipOnDesktop = false;
        setup.startTimer = false;
        return setup;
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff5a5a5a));
        g.setColour (juce::Colour (0xff202020));
        g.fillRect (editor.getBounds() + origin);
        g.setColour (juce::Colour (0xffffcc00));
        g.drawRect (areaBounds + origin, 2);

        auto& tip = overlay.tip;
        if (tip.isVisible())
        {
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (tip.getPosition() + origin);
            tip.paintEntireComponent (g, true);
        }
    }

    juce::Point<int> origin;
    juce::Component editor;
    DynamicHelpOverlay overlay;
    juce::Rectangle<int> areaBounds;
};

TEST (DialogsGallery, HelpTips)
{
    using P = HelpTipPlacement;

    for (auto s : hvntest::galleryScales)
    {
        const auto r = [s] (int x, int y, int w, int h)
        {
            // Design coordinates are scaled and truncated: at scale 1.5, r (300, 40, 120, 28)
            // gives (450, 60, 180, 42).
            return juce::Rectangle<int> ((int) (x * s), (int) (y * s), (int) (w * s), (int) (h * s));
        };

        struct Case
        {
            int placement;
            juce::Rectangle<int> area;
            const char* key;
            bool screenIsEditor;
            const char* caption;
        };

        // The first six cases give the tip a screen larger than any scene; the last two make the
        // editor the screen, so its edges constrain where the tip can go.
        const Case cases[] = {
            { P::below,       r (300, 40, 120, 28),  "presetManagement", false, "below" },
            { P::left,        r (40, 180, 60, 30),   "settings",         false, "left" },
            { P::above,       r (300, 330, 120, 28), "plotSource",       false, "above" },
            { P::right,       r (620, 180, 60, 30),  "undoRedo",         false, "right" },
            { P::belowCentre, r (200, 60, 320, 200), "display",          false, "below the centre" },
            { P::automatic,   r (40, 300, 60, 30),   "abStates",         false, "automatic (left edge)" },
            { P::below,       r (300, 360, 120, 28), "plotSmoothing",    true,  "below, flipped above by the screen" },
            { P::above,       r (650, 300, 60, 28),  "help",             true,  "above, shifted left by the screen" },
        };

        std::vector<std::unique_ptr<TipScene>> scenes;
        juce::Array<juce::Component*> components;
        juce::StringArray captions;

        for (const auto& c : cases)
        {
            scenes.push_back (std::make_unique<TipScene> (s, c.placement, c.area, c.key, c.screenIsEditor));
            // Every case must show a tip, and the caption names the case that fails.
            EXPECT_TRUE (scenes.back()->overlay.tip.isVisible()) << c.caption;
            components.add (scenes.back().get());
            captions.add (c.caption);
        }

        writePage ("help-tips", s, components, captions, 2);
    }
}
} // namespace
