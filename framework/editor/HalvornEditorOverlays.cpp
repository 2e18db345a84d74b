/*
 * Manages the editor's one modal dialog, its info banner and how both follow the UI scale.
 * showOverlayDialog wraps an overlay in an HVNDialog that owns it, while shownOverlay keeps a
 * second, non-owning pointer to the same overlay; deleteDialog clears that pointer and then
 * destroys the window. Overlays, the banner and the help overlay ask to be closed by sending a
 * change message, which changeListenerCallback turns into removing whichever one sent it.
 * rescaleOverlays pushes the current uiScale into each of them that exists.
 */
#include "framework/editor/HalvornEditor.h"

#include "framework/overlays/AbstractOverlay.h"

void HalvornEditor::showOverlayDialog (WindowOverlay* overlay)
{
    jassert (overlay != nullptr);
    // Any earlier dialog is destroyed first, so at most one dialog and one shownOverlay exist at a
    // time.
    deleteDialog();
    shownOverlay = overlay;

    auto window = std::make_unique<HVNDialog> (overlay->getTitle());
    window->setResizable (false, false);
    // The first scale always applies, so a new window gets its title-bar height.
    window->setScale (uiScale);

    overlay->setScale (uiScale);
    // An overlay that already has a cached image keeps it; only one without a cache is switched to
    // image buffering.
    if (overlay->getCachedComponentImage() == nullptr)
        overlay->setBufferedToImage (true);

    window->setTitleBarTextCentred (false);
    window->setUsingNativeTitleBar (false);
    // The window takes ownership of the overlay here, and because it resizes to fit the content,
    // centreWithSize below uses the window's own size.
    window->setContentOwned (overlay, true);
    window->setResizable (false, false);
    window->setDropShadowEnabled (true);
    window->setOpaque (true);
    window->setRepaintsOnMouseActivity (false);
    window->setAlwaysOnTop (true);

    window->centreWithSize (window->getWidth(), window->getHeight());
    window->setVisible (true);
    window->enterModalState (false);

    dialog = std::move (window);
    // The window is centred first on the screen and then, once stored in dialog, around the editor
    // itself.
    dialog->centreAroundComponent (this, dialog->getWidth(), dialog->getHeight());

    // Listeners are attached only after the window is stored, so a close request can find it
    // through dialog and shownOverlay.
    overlay->addChangeListener (this);
    overlay->addActionListener (this);
    dialog->addListener (this);
}

void HalvornEditor::dialogClosed (HVNDialog* window)
{
    // A close from any window other than the current dialog is ignored, so a stale window cannot
    // tear down a newer one.
    if (window == dialog.get())
        deleteDialog();
}

void HalvornEditor::deleteDialog()
{
    // Forget the overlay first: nothing may look at it while the window goes.
    shownOverlay = nullptr;
    dialog.reset();
}

void HalvornEditor::showInfoBanner (juce::Colour colour, const juce::String& text, const juce::String& actionId,
                                    int timeoutMs)
{
    // The new banner spans the editor's width at toolbar height and is built before the old one is
    // removed.
    auto banner = std::make_unique<InfoBanner> (colour, text, actionId, timeoutMs);
    banner->setBounds (0, 0, getWidth(), toolbarHeight);

    deleteInfoBanner();
    infoBanner = std::move (banner);
    infoBanner->addChangeListener (this);
    infoBanner->addActionListener (this);

    infoBanner->setScale (uiScale);
    infoBanner->resized();
    addAndMakeVisible (*infoBanner);
}

void HalvornEditor::deleteInfoBanner()
{
    if (infoBanner == nullptr)
        return;
    removeChildComponent (infoBanner.get());
    // The look-and-feel is detached before deletion so the banner no longer refers to one while it
    // is destroyed.
    infoBanner->setLookAndFeel (nullptr);
    infoBanner.reset();
}

void HalvornEditor::rescaleOverlays()
{
    if (helpOverlay != nullptr)
        helpOverlay->setScale (uiScale);
    if (infoBanner != nullptr)
        infoBanner->setScale (uiScale);

    if (dialog != nullptr)
    {
        // The title bar is repainted and laid out again only when the scale actually changed; the
        // overlay's scale is set on every call.
        if (dialog->getScale() != uiScale)
        {
            dialog->setScale (uiScale);
            dialog->repaint (dialog->getTitleBarArea());
            dialog->resized();
        }
        if (shownOverlay != nullptr)
            shownOverlay->setScale (uiScale);
    }
}

// A change message asks the editor to close what sent it. Only the dialog's own overlay closes
// the dialog: a banner timing out must not throw away what the user is typing in it.
void HalvornEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (infoBanner != nullptr && source == static_cast<juce::ChangeBroadcaster*> (infoBanner.get()))
        deleteInfoBanner();

    // Closing the help overlay removes it from the editor and turns tooltips back on.
    if (helpOverlay != nullptr && source == static_cast<juce::ChangeBroadcaster*> (helpOverlay.get()))
    {
        removeChildComponent (helpOverlay.get());
        helpOverlay.reset();
        tooltipWindow.setEnabled (true);
    }

    if (shownOverlay != nullptr && source == static_cast<juce::ChangeBroadcaster*> (shownOverlay))
        deleteDialog();
}
