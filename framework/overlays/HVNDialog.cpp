#include "framework/overlays/HVNDialog.h"

HVNDialog::HVNDialog (const juce::String& title)
    : juce::DocumentWindow (title, juce::Colour (0xffeeeeeeu), juce::DocumentWindow::closeButton, true)
{
    setResizable (false, false);
    // JUCE centres titles by default; the dialog's title sits at the left of its bar.
    setTitleBarTextCentred (false);
}

HVNDialog::~HVNDialog()
{
    // A combo box menu opened from the overlay must not outlive it.
    juce::PopupMenu::dismissAllActiveMenus();
    listeners.clear();
}

void HVNDialog::setScale (float s)
{
    if (scaleApplied && s == scale)
        return;
    scaleApplied = true;
    scale = s;
    overlayLookAndFeel.scale = s;
    setTitleBarHeight (scaledPixels (30, s));
    resized();
}

void HVNDialog::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void HVNDialog::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void HVNDialog::closeButtonPressed()
{
    juce::Component::SafePointer<HVNDialog> alive (this);
    int i = listeners.size();
    while (i > 0)
    {
        listeners.getUnchecked (i - 1)->dialogClosed (this);
        if (alive == nullptr)
            return;
        i = juce::jmin (i - 1, listeners.size());
    }
}

int HVNDialog::getDesktopWindowStyleFlags() const
{
    return juce::DocumentWindow::getDesktopWindowStyleFlags() & ~juce::ComponentPeer::windowAppearsOnTaskbar;
}
