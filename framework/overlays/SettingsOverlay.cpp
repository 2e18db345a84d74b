/*
 * A tabbed settings panel: eight pages are built once in the constructor, and showSettingsPage
 * puts one of them into pageHolder at a time. Most controls do not apply settings themselves; they
 * send "changeSettings_..." and similar action strings for a listener to handle. The AAX flags are
 * written straight into ParamController, while local data export, import, deletion and folder
 * access checks run here through hvnlocal and the hvnplatform hooks, and every link goes through
 * hvnlinks and hvnplatform::openLink. The owner fills in state afterwards with setInitialStates,
 * setProcessingInfo, setAboutText and refreshUpdateStatus; the last page shown is static, so it is
 * shared by all instances and survives reopening.
 */
#include "framework/overlays/SettingsOverlay.h"

#include "framework/core/ParamController.h"
#include "framework/core/TypefaceCache.h"
#include "framework/editor/HalvornEditor.h"
#include "framework/overlays/LocalDataPackage.h"
#include "framework/overlays/PlatformServices.h"

#ifndef HVN_SUPPORT_ADDRESS
 // Unless the build defines it, the support address is empty, and supportMail then returns an
 // empty URL.
 #define HVN_SUPPORT_ADDRESS ""
#endif

namespace
{
const char* const productDisplayName = "HVN Quillo";

// Truncates, unlike the scaledPixels helper used by the preset overlays; the half-pixel sizes
// below are chosen with this in mind. At scale 1.25 the panel is px(460.5) = 575 by px(360.5) =
// 450; at 1.0 it is 460 by 360.
int px (double n, float s)
{
    return (int) (n * (double) s);
}

// Uses the pageHost from the hooks in use at call time, so replacing the hooks changes where every
// link below points.
juce::URL linkOnHost (const char* path)
{
    return hvnlinks::onHost (hvnplatform::hooks().pageHost, path);
}
} // namespace

namespace hvnlinks
{
juce::URL onHost (const juce::String& host, const char* path)
{
    return host.isEmpty() ? juce::URL() : juce::URL ("https://" + host + path);
}

// The download button and the website icon both open this page.
juce::URL productPage()        { return linkOnHost (productPagePath); }
juce::URL manual()             { return linkOnHost ("/products/quillo/manual"); }
juce::URL videoTutorial()      { return {}; }
juce::URL bugReport()          { return linkOnHost ("/support/bug-report"); }
juce::URL facebook()           { return linkOnHost ("/social/facebook"); }
juce::URL twitter()            { return linkOnHost ("/social/twitter"); }
juce::String supportAddress()  { return HVN_SUPPORT_ADDRESS; }

// The subject is added with withParameter, as PlatformServices requires for links, so it is
// escaped rather than pasted in as text.
juce::URL supportMail (const juce::String& address)
{
    if (address.isEmpty())
        return {};
    return juce::URL ("mailto:" + address)
        .withParameter ("subject", "Technical support for " + juce::String (productDisplayName));
}
} // namespace hvnlinks

// Indexed by page number: tabButtons[i] shows settingsTabTitles[i] and opens pages[i], so this
// order has to match the page indices.
const juce::String SettingsOverlay::settingsTabTitles[SettingsOverlay::numPages] = {
    "Sliders", "Graphics", "Processing", "AAX Config", "Local Data", "Updates", "Help", "About"
};
// Static: a newly opened overlay starts on the page the previous one last showed.
int SettingsOverlay::lastSettingsPage = 0;
// When set, it replaces the location that hostCacheFile returns.
std::function<juce::File()> SettingsOverlay::hostCacheFileOverride;

juce::File SettingsOverlay::hostCacheFile()
{
    if (hostCacheFileOverride)
        return hostCacheFileOverride();
    // Under the user application data folder: Preferences/Avid/Pro Tools/InstalledAAXPlugIns.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Preferences").getChildFile ("Avid").getChildFile ("Pro Tools")
        .getChildFile ("InstalledAAXPlugIns");
}

juce::Path SettingsOverlay::makeLogoPath()
{
    // A bold "H" in a ring.
    juce::Path p;
    // A 100 by 100 shape: the outer circle, the inner circle 8 units in, and the three bars of the
    // H.
    p.addEllipse (0.0f, 0.0f, 100.0f, 100.0f);
    juce::Path inner;
    inner.addEllipse (8.0f, 8.0f, 84.0f, 84.0f);
    p.addPath (inner);
    // With even-odd filling, the space between the circles is covered once and filled, the inside
    // of the inner circle is covered twice and left empty, and the H bars, covered three times,
    // are filled again. The flag applies to the whole path when it is filled, so it may come after
    // the ellipses.
    p.setUsingNonZeroWinding (false);
    p.addRectangle (28.0f, 24.0f, 12.0f, 52.0f);
    p.addRectangle (60.0f, 24.0f, 12.0f, 52.0f);
    p.addRectangle (40.0f, 44.0f, 20.0f, 12.0f);
    return p;
}

//==============================================================================
SettingsOverlay::SettingsOverlay (const juce::String& titleText, int wrapper, ParamController* controller,
                                  HalvornEditor* owner)
    : WindowOverlay (titleText), editor (owner), wrapperType (wrapper), paramController (controller)
{
    // A replaceable time source, so refreshUpdateStatus can work out a stamp's age against any
    // clock.
    clock = [] { return juce::Time::currentTimeMillis(); };
    // Without an owning editor no check is set, and refreshUpdateMarker and refreshUpdateStatus
    // then treat the product as having no newer version.
    if (editor != nullptr)
        newerVersionCheck = [this]
        {
            editor->checkForNewerVersion();
            return editor->newerVersionAvailable;
        };

    // Sliders
    addLabel (continuousDragLabel, "Continuous Drag", sliders, overlayButtonLookAndFeel);
    // Linear and velocity share radio group 1, so selecting one deselects the other.
    linearButton.setRadioGroupId (1);
    linearButton.setTooltip ("Linear: Control movement proportional to mouse movement.");
    addButton (linearButton, sliders, overlayLookAndFeel);
    velocityButton.setRadioGroupId (1);
    velocityButton.setTooltip ("Velocity: Control movement depends on mouse speed.");
    addButton (velocityButton, sliders, overlayLookAndFeel);
    addLabel (dragSensitivityLabel, "Drag Sensitivity", sliders, overlayButtonLookAndFeel);
    // Drag sensitivity runs from 1 to 200 in steps of 1, and a double-click sets it back to 100.
    setUpBarSlider (dragSensitivitySlider, 200.0, 100.0, "%");
    dragSensitivitySlider.setTooltip ("Linear mode mouse sensivity.");
    pages[sliders].addAndMakeVisible (dragSensitivitySlider);
    addLabel (mouseConfigurationLabel, "Mouse Configuration", sliders, overlayButtonLookAndFeel);
    // These two toggles are kept opposite to each other in buttonClicked and in setInitialStates.
    invertButtonsToggle.setClickingTogglesState (true);
    addButton (invertButtonsToggle, sliders, checkboxLookAndFeel);
    mouseToggle.setClickingTogglesState (true);
    addButton (mouseToggle, sliders, overlayLookAndFeel);

    // Graphics
    addLabel (uiScaleLabel, "User Interface Scale", graphics, overlayButtonLookAndFeel);
    // The three scale buttons form radio group 22; which one is on comes from setInitialStates.
    for (auto* b : { &scale100Button, &scale125Button, &scale150Button })
    {
        b->setRadioGroupId (22);
        addButton (*b, graphics, overlayLookAndFeel);
    }
    addLabel (frameRateLabel, "Framerate", graphics, overlayButtonLookAndFeel);
    setUpBarSlider (frameRateSlider, 100.0, 25.0, " FPS");
    frameRateSlider.setValue (100.0, juce::dontSendNotification);
    // The frame rate slider is shown fixed at 100 FPS and cannot be moved; its double-click value
    // of 25 is never reachable.
    frameRateSlider.setEnabled (false);
    pages[graphics].addAndMakeVisible (frameRateSlider);

    // Processing
    addLabel (processingLabel, "Processing", processing, overlayButtonLookAndFeel);
    // Empty until setProcessingInfo fills it.
    addInfoText (processingInfoText, {}, processing, false);
    addButton (highestQualityToggle, processing, checkboxLookAndFeel);

    // AAX Config
    addLabel (aaxConfigLabel, "AAX Configuration", aaxConfig, overlayButtonLookAndFeel);
    addInfoText (aaxInfoText, "These settings are meant to troubleshoot AAX specific issues. Use only if advised to do so.",
                 aaxConfig, false);
    addInfoText (oldStepModeInfoText,
                 "Enable compatibility with automations created by early AAX versions of this plugin.", aaxConfig, false);
    addButton (oldStepModeToggle, aaxConfig, checkboxLookAndFeel);
    addInfoText (legacyPluginIdInfoText,
                 juce::String ("Fix an AAX Plugin ID issue preventing Protools from identifying ") + productDisplayName
                     + " on recall.",
                 aaxConfig, false);
    addButton (legacyPluginIdToggle, aaxConfig, checkboxLookAndFeel);

    // Local Data
    addLabel (localDataLabel, "Local Data Management", localData, overlayButtonLookAndFeel);
    addInfoText (localDataInfoText,
                 juce::String ("Your preferences and presets are saved on this computer as configuration files. "
                               "The local data manager lets you browse, export and import this data.\n\n"
                               "Important: These operations affect *all* HVN plugins, not just ")
                     + productDisplayName,
                 localData, true);
    addLabel (importLabel, "Local Data Import", localData, overlayButtonLookAndFeel);
    addButton (importButton, localData, checkboxLookAndFeel);
    addInfoText (importInfoText,
                 "Imports a zipped local data package. This operation overwrites any previously present local data.",
                 localData, true);
    addLabel (exportLabel, "Local Data Export", localData, overlayButtonLookAndFeel);
    addInfoText (exportInfoText, "Creates a zip file of your Halvorn specific local data: preferences and presets.",
                 localData, true);
    addButton (exportButton, localData, checkboxLookAndFeel);
    addIconButton (deleteButton, 0xf1f8,
                   "Deletes the local data of all Halvorn plugins, including preferences and user presets. All of it.",
                   localData);
    addIconButton (revealButton, 0xf07c, "View the local data directory in Finder/Explorer.", localData);

    // Updates
    addLabel (productUpdatesLabel, "Product Updates", updates, overlayButtonLookAndFeel);
    addInfoText (updateStatusText, {}, updates, true);
    addButton (checkNowButton, updates, checkboxLookAndFeel);
    addButton (downloadButton, updates, checkboxLookAndFeel);
    addLabel (automaticLookupsLabel, "Automatic Lookups", updates, overlayButtonLookAndFeel);
    addButton (dailyCheckToggle, updates, checkboxLookAndFeel);

    // Help
    addLabel (documentationLabel, "Documentation and Support", help, overlayButtonLookAndFeel);
    for (auto* b : { &manualButton, &videoTutorialButton, &bugReportButton, &supportButton })
        addButton (*b, help, checkboxLookAndFeel);

    // About
    addLabel (productTitleLabel, productDisplayName, about, bigLabelLookAndFeel);
    // The H logo from makeLogoPath, scaled to fit the button while keeping its proportions.
    logoButton.setShape (makeLogoPath(), true, true, false);
    pages[about].addAndMakeVisible (logoButton);
    addIconButton (websiteButton, 0xf0ac, "Halvorn website", about);
    addIconButton (facebookButton, 0xf09a, "Halvorn Facebook page", about);
    addIconButton (twitterButton, 0xf099, "Halvorn @ Twitter", about);
    addInfoText (aboutText, {}, about, false);
    // px truncates, so at scale 1.0 this border is 2 pixels, and at 1.5 it is 3.
    aboutText.setBorder (juce::BorderSize<int> (px (2.5, scale)));
    aboutText.setIndents (4, 4);
    aboutText.setScrollbarsShown (true);

    // The tabs are children of the overlay itself, not of a page, so they stay visible whichever
    // page is shown.
    for (int i = 0; i < numPages; ++i)
    {
        auto& tab = tabButtons[i];
        tab.setLookAndFeel (&overlayButtonLookAndFeel);
        tab.setButtonText (settingsTabTitles[i]);
        tab.setRepaintsOnMouseActivity (true);
        tab.addListener (this);
        addAndMakeVisible (tab);
    }
    // Only the first tab is marked here; showSettingsPage below moves the mark to the remembered
    // page.
    tabButtons[0].setToggleState (true, juce::dontSendNotification);

    // Hidden until refreshUpdateMarker finds a newer version.
    addChildComponent (updateMarker);
    refreshUpdateMarker();
    addAndMakeVisible (pageHolder);

    startTimer (500);
    setSize (px (460.5, scale), px (360.5, scale));
    // Called after setSize, so the remembered page is shown in a pageHolder that has already been
    // laid out; an out-of-range value is clamped there.
    showSettingsPage (lastSettingsPage);
    // Can raise warning boxes as soon as the overlay is built, if the local data folder is owned
    // by someone else or not writable.
    checkConfigFolderAccess();
}

SettingsOverlay::~SettingsOverlay()
{
    // The timer and the tooltip window go first, so neither one touches the overlay while it is
    // being taken apart.
    stopTimer();
    tooltipWindow.reset();
    // Nothing may draw with our look-and-feels after they are gone.
    std::function<void (juce::Component&)> clear = [&clear] (juce::Component& c)
    {
        // Walks each page's whole subtree, so every control added through addLabel, addButton,
        // addInfoText and the slider set-up loses its look-and-feel before the look-and-feel
        // members are destroyed.
        c.setLookAndFeel (nullptr);
        for (auto* child : c.getChildren())
            clear (*child);
    };
    for (auto& page : pages)
        clear (page);
    for (auto& tab : tabButtons)
        tab.setLookAndFeel (nullptr);
}

// Labels get no border, so their text lines up with the left edge of the page.
void SettingsOverlay::addLabel (juce::Label& label, const juce::String& text, int page, juce::LookAndFeel& style)
{
    label.setLookAndFeel (&style);
    label.setBorderSize (juce::BorderSize<int> (0));
    label.setText (text, juce::dontSendNotification);
    pages[page].addAndMakeVisible (label);
}

// A read-only, word-wrapped text box with no caret, border or indents, used as a paragraph of
// text; with hiddenScrollBars its scroll bars are never shown, even for long text.
void SettingsOverlay::addInfoText (juce::TextEditor& box, const juce::String& text, int page, bool hiddenScrollBars)
{
    box.setLookAndFeel (&textEditorLookAndFeel);
    box.setMultiLine (true, true);
    box.setReadOnly (true);
    box.setSelectAllWhenFocused (false);
    box.setBorder (juce::BorderSize<int> (0));
    box.setCaretVisible (false);
    box.setIndents (0, 0);
    if (hiddenScrollBars)
        box.setScrollbarsShown (false);
    box.setText (text, true);
    pages[page].addAndMakeVisible (box);
}

// Every button added here reports to buttonClicked.
void SettingsOverlay::addButton (juce::Button& button, int page, juce::LookAndFeel& style)
{
    button.setLookAndFeel (&style);
    button.addListener (this);
    pages[page].addAndMakeVisible (button);
}

// The glyph code becomes a one-character label, drawn by symbolLookAndFeel.
void SettingsOverlay::addIconButton (juce::TextButton& button, juce::juce_wchar glyph, const juce::String& tooltip,
                                     int page)
{
    button.setButtonText (juce::String::charToString (glyph));
    button.setTooltip (tooltip);
    addButton (button, page, symbolLookAndFeel);
}

// Every bar slider runs from 1 to its maximum in whole steps, reports to sliderValueChanged and
// has a dark grey text outline.
void SettingsOverlay::setUpBarSlider (juce::Slider& slider, double maximum, double doubleClickValue,
                                      const juce::String& suffix)
{
    slider.setLookAndFeel (&overlayLookAndFeel);
    slider.addListener (this);
    slider.setSliderStyle (juce::Slider::LinearBarVertical);
    slider.setRange (1.0, maximum, 1.0);
    slider.setDoubleClickReturnValue (true, doubleClickValue);
    slider.setTextValueSuffix (suffix);
    slider.setColour (juce::Label::outlineColourId, juce::Colour (0xff444444));
}

//==============================================================================
void SettingsOverlay::showSettingsPage (int index)
{
    // Clamps the page number: -1 shows page 0, and 99 shows the last page.
    index = juce::jlimit (0, numPages - 1, index);

    for (int i = 0; i < numPages; ++i)
        tabButtons[i].setToggleState (i == index, juce::dontSendNotification);

    // The page is only detached from pageHolder; pages are members and live as long as the
    // overlay, so nothing is deleted here.
    while (pageHolder.getNumChildComponents() > 0)
        pageHolder.removeChildComponent (pageHolder.getNumChildComponents() - 1);

    pageHolder.addAndMakeVisible (pages[index]);
    lastSettingsPage = index;
}

void SettingsOverlay::parentHierarchyChanged()
{
    WindowOverlay::parentHierarchyChanged();
    // A tooltip window needs an on-screen peer, so it is created on the first hierarchy change
    // after which the overlay has one, and only once; tooltips appear after 700 ms.
    if (tooltipWindow == nullptr && getPeer() != nullptr)
        tooltipWindow = std::make_unique<juce::TooltipWindow> (this, 700);
}

void SettingsOverlay::paint (juce::Graphics& g)
{
    paintPanel (g);
}

void SettingsOverlay::resized()
{
    WindowOverlay::resized();
    const float s = scale;
    // L is the height of a row, R the distance from one label to the next, and B a smaller step.
    // At scale 1.0 they are 22, 34 and 24.
    const int L = px (22.5, s), R = px (34.5, s), B = px (24.5, s);

    dragSensitivitySlider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, px (50.5, s), px (18.5, s));

    // No room is kept for the AAX tab, which is never shown.
    int tabY = px (15.5, s);
    // At scale 1.0 the tabs sit at y 15, 38, 61, 84, 107, 130 and 153: the AAX tab gets empty
    // bounds and does not advance tabY, so the Local Data tab moves up into its place.
    for (int i = 0; i < numPages; ++i)
    {
        if (i == aaxConfig)
        {
            tabButtons[i].setBounds ({});
            continue;
        }
        tabButtons[i].setBounds (px (15.5, s), tabY, px (100.5, s), L);
        tabY += px (23.5, s);
    }

    // The marker sits inside the Updates tab, 6 scaled pixels below its top, so it follows that
    // tab when the rows move; at scale 1.0 it is at y 113.
    updateMarker.setBounds (px (66.5, s), tabButtons[updates].getY() + px (6.5, s), px (10.5, s), px (10.5, s));

    // At scale 1.0 the page area is 325 by 340, starting at (120, 15); all page children below are
    // placed relative to it.
    pageHolder.setBounds (px (120.5, s), px (15.5, s), getWidth() - px (135.5, s), getHeight() - px (20.5, s));
    const int W = pageHolder.getWidth(), H = pageHolder.getHeight();

    continuousDragLabel.setBounds (0, 0, W, L);
    velocityButton.setBounds (0, R, px (110.5, s), L);
    linearButton.setBounds (velocityButton.getRight(), R, px (64.5, s), L);
    dragSensitivityLabel.setBounds (0, 2 * R, W, L);
    dragSensitivitySlider.setBounds (0, 3 * R, px (60.5, s), px (18.5, s));
    mouseConfigurationLabel.setBounds (0, 4 * R, W, L);
    invertButtonsToggle.setBounds (0, 5 * R, W, L);
    // The mouse toggle is taller than one row, 56 scaled pixels.
    mouseToggle.setBounds (0, 6 * R, W / 2 + px (30.5, s), px (56.5, s));

    // S is the step between scale buttons, and F puts the frame rate section below them: at scale
    // 1.0, S is 28 and F is 68 + 56 + 10 = 134.
    const int S = px (28.5, s), F = 2 * R + 2 * S + px (10.5, s);
    uiScaleLabel.setBounds (0, 0, W, L);
    scale100Button.setBounds (0, R, W, L);
    scale125Button.setBounds (0, R + S, W, L);
    scale150Button.setBounds (0, R + 2 * S, W, L);
    frameRateLabel.setBounds (0, F, W, L);
    frameRateSlider.setBounds (0, F + R, px (60.5, s), L);

    processingLabel.setBounds (0, 0, W, L);
    processingInfoText.setBounds (0, R, W, px (45.5, s));
    highestQualityToggle.setBounds (0, R + px (55.5, s), W, L);

    const auto font = getRegularFont (14.0f * s);
    // The AAX page is laid out, and its boxes get the scaled font, only under the AAX wrapper;
    // other wrappers never show that page.
    const bool aax = wrapperType == (int) juce::AudioProcessor::wrapperType_AAX;
    if (aax)
    {
        aaxConfigLabel.setBounds (0, 0, W, L);
        aaxInfoText.setBounds (0, R, W, px (35.5, s));
        for (auto* box : { &aaxInfoText, &oldStepModeInfoText, &legacyPluginIdInfoText })
            box->applyFontToAllText (font, true);
    }

    // At scale 1.0 the export section starts at Y = 134 - 2 = 132 and the import section at X =
    // 132 + 24 + 35 = 191.
    const int Y = R + px (98.5, s), X = Y + B + px (35.5, s);
    deleteButton.setBounds (W - px (56.5, s), 0, px (26.5, s), L);
    revealButton.setBounds (W - px (28.5, s), 0, px (26.5, s), L);
    localDataLabel.setBounds (0, 0, W, L);
    localDataInfoText.setBounds (0, R, W, px (85.5, s));
    exportLabel.setBounds (0, Y, px (240.5, s), L);
    exportInfoText.setBounds (0, Y + B, W, px (30.5, s));
    exportButton.setBounds (0, X, W - px (100.5, s), L);
    importLabel.setBounds (0, X + R, W, L);
    importInfoText.setBounds (0, X + R + B, W, px (30.5, s));
    importButton.setBounds (0, X + R + B + px (35.5, s), W, L);

    const int M = px (45.5, s);
    productUpdatesLabel.setBounds (0, 0, W, L);
    updateStatusText.setBounds (0, R, W, px (35.5, s));
    checkNowButton.setBounds (0, R + M, W, L);
    downloadButton.setBounds (0, R + M + B, W, L);
    automaticLookupsLabel.setBounds (0, 2 * R + M + B, W, L);
    dailyCheckToggle.setBounds (0, 2 * R + M + 2 * B, W, L);

    documentationLabel.setBounds (0, 0, W, L);
    manualButton.setBounds (0, R, W, L);
    videoTutorialButton.setBounds (0, R + B, W, L);
    bugReportButton.setBounds (0, 2 * R + B, W, L);
    supportButton.setBounds (0, 2 * R + 2 * B, W, L);

    const int T = B + px (10.5, s);
    logoButton.setBounds (0, 0, px (26.5, s), px (25.5, s));
    productTitleLabel.setBounds (px (32.5, s), 1, W - px (84.5, s), L);
    websiteButton.setBounds (W - px (84.5, s), 0, px (26.5, s), L);
    facebookButton.setBounds (W - px (56.5, s), 0, px (26.5, s), L);
    twitterButton.setBounds (W - px (28.5, s), 0, px (26.5, s), L);
    // The about text fills the rest of the page below the header row, 5 pixels beyond its bottom;
    // at scale 1.0 it starts at 34 and is 340 - 34 + 5 = 311 tall.
    aboutText.setBounds (0, T, W, H - T + 5);

    overlayLookAndFeel.scale = s;
    aboutText.setScrollBarThickness (px (8.5, s));

    // applyFontToAllText with true also sets the font for text added later, so text set after this
    // layout pass takes the scaled font too.
    for (auto* box : { &processingInfoText, &localDataInfoText, &exportInfoText, &importInfoText, &updateStatusText,
                       &aboutText })
        box->applyFontToAllText (font, true);

    // All pages get the same bounds, so a page moved into pageHolder later is already laid out.
    for (auto& page : pages)
        page.setBounds (0, 0, W, H);
}

void SettingsOverlay::setScale (float s)
{
    // A relayout is needed only when the scale really changes; the setSize below may trigger one
    // more through resized.
    if (s != scale)
    {
        scale = s;
        resized();
        repaint();
    }

    overlayLookAndFeel.scale = s;
    overlayButtonLookAndFeel.scale = s;
    bigLabelLookAndFeel.scale = s;
    overlaySymbolLookAndFeel.scale = s;
    checkboxLookAndFeel.scale = s;
    symbolLookAndFeel.scale = s;

    // The size is set even when the scale did not change, which restores the panel size if
    // anything else resized the overlay.
    setSize (px (460.5, s), px (360.5, s));
}

//==============================================================================
void SettingsOverlay::buttonClicked (juce::Button* button)
{
    // Tabs are checked first; a tab click only switches pages and sends no message.
    for (int i = 0; i < numPages; ++i)
        if (button == &tabButtons[i])
        {
            showSettingsPage (i);
            return;
        }

    // Every link opens through openLink, which PlatformServices describes as the single path for
    // links and which opens nothing for an empty URL.
    const auto open = [] (const juce::URL& link) { hvnplatform::openLink (link); };

    if (button == &linearButton || button == &velocityButton)
    {
        sendActionMessage ("changeSettings_sliderMode");
        repaint();
    }
    else if (button == &mouseToggle)
    {
        // Turning one toggle on turns the other off without a notification, so this handler is not
        // entered again for the second button.
        invertButtonsToggle.setToggleState (! mouseToggle.getToggleState(), juce::dontSendNotification);
        sendActionMessage ("changeSettings_sliderIncrementMode");
        repaint();
    }
    else if (button == &invertButtonsToggle)
    {
        mouseToggle.setToggleState (! invertButtonsToggle.getToggleState(), juce::dontSendNotification);
        sendActionMessage ("changeSettings_sliderIncrementMode");
        repaint();
    }
    else if (button == &scale100Button || button == &scale125Button || button == &scale150Button)
        sendActionMessage ("changeSettings_scale");
    else if (button == &highestQualityToggle)
        sendActionMessage ("changeSettings_useHighestQualityRendering");
    else if (button == &oldStepModeToggle)
        aaxSwitchChanged (oldStepModeToggle, "AAX_stepped_force_old_behavior");
    else if (button == &legacyPluginIdToggle)
        aaxSwitchChanged (legacyPluginIdToggle, "AAX_useLegacyPluginID");
    else if (button == &importButton)
        importLocalData();
    else if (button == &exportButton)
        exportLocalData();
    else if (button == &deleteButton)
        deleteLocalData();
    else if (button == &revealButton)
        revealLocalData();
    else if (button == &checkNowButton)
    {
        updateStatusText.setText ("Searching...", false);
        sendActionMessage ("infoOverlay_checkForUpdate");
    }
    else if (button == &downloadButton)
        open (hvnlinks::productPage());
    else if (button == &dailyCheckToggle)
    {
        sendActionMessage ("changeSettings_checkForUpdate");
        repaint();
    }
    else if (button == &manualButton)
        open (hvnlinks::manual());
    else if (button == &videoTutorialButton)
        open (hvnlinks::videoTutorial());
    else if (button == &bugReportButton)
        open (hvnlinks::bugReport());
    else if (button == &supportButton)
        open (hvnlinks::supportMail (hvnlinks::supportAddress()));
    else if (button == &websiteButton)
        open (hvnlinks::productPage());
    else if (button == &facebookButton)
        open (hvnlinks::facebook());
    else if (button == &twitterButton)
        open (hvnlinks::twitter());
}

void SettingsOverlay::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &dragSensitivitySlider)
        sendActionMessage ("changeSettings_mouseSensitivity");
}

void SettingsOverlay::aaxSwitchChanged (juce::ToggleButton& toggle, const juce::String& key)
{
    // The flag is stored as "1" or "0" in the "on_load" section; setInitialStates reads it back
    // and counts only an exact "1" as on.
    const bool on = toggle.getToggleState();
    if (paramController != nullptr)
        paramController->setSetting ("on_load", key, on ? "1" : "0");

    // Only the legacy plug-in ID switch deletes the host's plug-in cache file, and only when the
    // file exists.
    const bool legacy = key == "AAX_useLegacyPluginID";
    if (legacy)
    {
        const auto cache = hostCacheFile();
        if (cache.existsAsFile())
            cache.deleteFile();
    }

    const juce::String state = on ? "active" : "inactive";
    // For example, turning the legacy ID switch on gives "Legacy Plugin ID support is now active.
    // Please restart Pro Tools and reload the affected session."
    const auto message = legacy ? "Legacy Plugin ID support is now " + state
                                      + ". Please restart Pro Tools and reload the affected session."
                                : "Old step mode is now " + state + ". Please reload the affected session.";

    // With no alert hook installed the flag is still stored, but nothing is shown.
    if (auto& alertHook = hvnplatform::hooks().alert)
        alertHook (hvnplatform::AlertIcon::none, "Flag updated", message, {}, nullptr);
}

void SettingsOverlay::refreshUpdateMarker()
{
    // Each call runs the editor's check again, rather than reading a stored answer.
    updateMarker.setVisible (newerVersionCheck != nullptr && newerVersionCheck());
}

void SettingsOverlay::urlTextReceived (AsyncUrl*, const juce::String&)
{
    // Called from the asynchronous URL callbacks; an error refreshes the marker just as a
    // successful reply does.
    refreshUpdateMarker();
}

void SettingsOverlay::urlError (AsyncUrl*, const juce::String&)
{
    refreshUpdateMarker();
}

//==============================================================================
void SettingsOverlay::setInitialStates (int sliderMode, double mouseSensitivity, bool checkForUpdate, float uiScale,
                                        bool highestQuality)
{
    const auto n = juce::dontSendNotification;
    // 1 selects linear and 0 velocity; any other value leaves both radio buttons off.
    linearButton.setToggleState (sliderMode == 1, n);
    velocityButton.setToggleState (sliderMode == 0, n);
    dragSensitivitySlider.setValue (mouseSensitivity, n);

    juce::String incrementMode;
    if (paramController != nullptr)
        paramController->getSetting ("sliderIncrement", "mode", {}, incrementMode);
    // Text that is not a number counts as 0.
    const bool inverted = incrementMode.trim().getIntValue() != 0;
    invertButtonsToggle.setToggleState (inverted, n);
    mouseToggle.setToggleState (! inverted, n);

    // Exact float comparison: 1.0, 1.25 and 1.5 are all exactly representable, and any other scale
    // leaves all three buttons off.
    scale100Button.setToggleState (uiScale == 1.0f, n);
    scale125Button.setToggleState (uiScale == 1.25f, n);
    scale150Button.setToggleState (uiScale == 1.5f, n);

    highestQualityToggle.setToggleState (highestQuality, n);

    // Only the exact text "1" turns a flag on; "true", " 1" or a missing setting all leave the
    // toggle off.
    const auto exactlyOne = [this] (const juce::String& key)
    {
        juce::String value;
        return paramController != nullptr && paramController->getSetting ("on_load", key, {}, value) && value == "1";
    };
    oldStepModeToggle.setToggleState (exactlyOne ("AAX_stepped_force_old_behavior"), n);
    legacyPluginIdToggle.setToggleState (exactlyOne ("AAX_useLegacyPluginID"), n);

    dailyCheckToggle.setToggleState (checkForUpdate, n);
}

juce::String SettingsOverlay::makeProcessingText (int latency, double rate)
{
    // A zero or negative latency or rate gives 0 ms instead of dividing by zero. 512 samples at
    // 48000 Hz gives 512 × (1000 / 48000) = 10.667 ms, printed with 3 decimals.
    const double ms = latency > 0 && rate > 0.0 ? latency * (1000.0 / rate) : 0.0;
    return "Plugin Latency: " + juce::String (latency) + " samples (" + juce::String (ms, 3) + " ms)\n\n"
           + "I/O Sample-Rate: " + juce::String (rate) + " Hz";
}

void SettingsOverlay::setProcessingInfo (int latency, double rate)
{
    // The raw values are kept alongside the text built from them.
    latencySamples = latency;
    sampleRate = rate;
    processingInfoText.setText (makeProcessingText (latency, rate), false);
}

void SettingsOverlay::setAboutText (const juce::String& text)
{
    aboutText.setText (text, true);
}

juce::String SettingsOverlay::elapsedPhrase (juce::int64 elapsedMs)
{
    // 64-bit counts hold every quotient of a 64-bit time, so any age stays in days.
    const auto e = (float) elapsedMs;
    // Each unit is a separate truncated quotient, and the largest unit that reaches 1 wins:
    // 90,000,000 ms gives 1.04 days, so "1 day(s) ago".
    const auto days = (juce::int64) (e / 86400000.0f);
    const auto hours = (juce::int64) (e / 3600000.0f);
    const auto minutes = (juce::int64) (e / 60000.0f);
    // Seconds are rounded rather than truncated: 1,499 ms gives 1.999, so "1 second(s)", while 400
    // ms gives 0.9, which falls through to "just a moment ago".
    const auto seconds = (juce::int64) (e / 1000.0f + 0.5f);

    if (days >= 1)
        return "Searched for updates " + juce::String (days) + " day(s) ago.";
    if (hours >= 1)
        return "Searched for updates " + juce::String (hours) + " hour(s) ago.";
    if (minutes >= 1)
        return "Searched for updates " + juce::String (minutes) + " minute(s) ago.";
    if (seconds >= 1)
        return "Searched for updates " + juce::String (seconds) + " second(s) ago.";
    return "Searched for updates just a moment ago.";
}

void SettingsOverlay::refreshUpdateStatus (const juce::String& errorText)
{
    juce::String text;

    // An error message always re-enables both buttons, so the user can retry or download by hand.
    if (errorText.isNotEmpty())
    {
        text = "Can't check update, " + errorText + "\n";
        checkNowButton.setEnabled (true);
        downloadButton.setEnabled (true);
    }
    else
    {
        juce::String version, time;
        if (paramController != nullptr)
        {
            paramController->getSetting ("last_update_check", "version", {}, version);
            paramController->getSetting ("last_update_check", "time", {}, time);
        }

        // A stamp that cannot be a time (before 1970, or beyond reach of the clock) is no stamp.
        const auto age = HalvornEditor::stampAge (clock(), time);

        // With no stored version the status text is cleared, and both buttons keep their current
        // enabled state.
        if (version.isEmpty())
        {
        }
        else if (time.isEmpty() || ! age.has_value())
        {
            // A version with no usable time stamp counts as never having searched.
            text = "Haven't searched for updates yet";
            checkNowButton.setEnabled (true);
            downloadButton.setEnabled (false);
        }
        else if (newerVersionCheck != nullptr && newerVersionCheck())
        {
            // The stored version is shown as the one to download.
            text = "A product update is available!\nPlease download version " + version;
            checkNowButton.setEnabled (true);
            downloadButton.setEnabled (true);
        }
        else
        {
            // age holds a value on this path, because the case without one was handled above.
            text = "Product is up to date.\n" + elapsedPhrase (*age);
            checkNowButton.setEnabled (true);
            downloadButton.setEnabled (false);
        }
    }

    updateStatusText.setText (text, false);
}

//==============================================================================
void SettingsOverlay::alert (const juce::String& titleText, const juce::String& message, bool withOverlay)
{
    // withOverlay ties the box to this overlay and gives it an "Ok" button; otherwise the empty
    // button text leaves the button to the window's default.
    if (auto& alertHook = hvnplatform::hooks().alert)
        alertHook (hvnplatform::AlertIcon::none, titleText, message, withOverlay ? "Ok" : juce::String(),
                   withOverlay ? this : nullptr);
}

void SettingsOverlay::checkConfigFolderAccess()
{
    const auto folder = hvnlocal::makerFolder();
    // The report covers both warnings shown below: the folder's owner compared with the current
    // user, and whether the folder is writable.
    const auto report = hvnlocal::checkFolderAccess (folder);
    auto& alertHook = hvnplatform::hooks().alert;

    // The owner is not changed from here: that needs administrator rights, which a plug-in
    // does not ask for. The user is told who owns the folder instead.
    if (report.ownedByAnother && alertHook != nullptr)
        alertHook (hvnplatform::AlertIcon::warning, productDisplayName,
                   "Warning: The config directory is currently owned by '" + report.owner
                       + "'. To function properly, the owner should be '" + report.user + "'.",
                   {}, nullptr);

    // Each warning is shown on its own terms, so a folder owned by another user and not writable
    // gets two boxes.
    if (! report.writable)
    {
        if (alertHook != nullptr)
            alertHook (hvnplatform::AlertIcon::warning, productDisplayName,
                       "Can't get write access to config directory: " + folder.getFullPathName() + "\n"
                           + "Please verify the access rights for your computer user.",
                       "OK", nullptr);
        // The folder is revealed even without an alert hook, so the user can still fix its
        // permissions.
        hvnplatform::revealFolder (folder);
    }
}

void SettingsOverlay::exportLocalData()
{
    const auto folder = hvnlocal::makerFolder();
    // Without global.conf the folder is not treated as local data, and no file chooser is opened.
    if (! folder.getChildFile ("global.conf").existsAsFile())
    {
        alert ("Can't find local data", "Error: Invalid local data structure.");
        return;
    }

    // The chooser is a member because launchAsync returns at once, and the chooser has to stay
    // alive until the callback runs.
    chooser = std::make_unique<juce::FileChooser> ("File to be exported",
                                                   juce::File::getSpecialLocation (juce::File::userDesktopDirectory),
                                                   "*.zip");
    // The SafePointer turns null if the overlay is deleted while the chooser is open, and a
    // cancelled choice yields an empty File; both cases do nothing.
    juce::Component::SafePointer<SettingsOverlay> safe (this);
    chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::warnAboutOverwriting,
                          [safe] (const juce::FileChooser& fc)
                          {
                              const auto target = fc.getResult();
                              if (safe != nullptr && target != juce::File())
                                  safe->exportLocalDataTo (target);
                          });
}

void SettingsOverlay::exportLocalDataTo (const juce::File& target)
{
    const auto result = hvnlocal::exportFolder (hvnlocal::makerFolder(), target);
    // The temporary folder is removed whatever the export result, including after a failure.
    hvnplatform::removeTree (hvnlocal::temporaryFolder());

    if (result == hvnlocal::ExportResult::ok)
        alert ("Local data export complete", "The local data package has been exported.");
    else if (result == hvnlocal::ExportResult::noLocalData)
        alert ("Can't find local data", "Error: Invalid local data structure.");
    else
        alert ("Local data export failed", "The local data package could not be written to " + target.getFullPathName() + ".");
}

void SettingsOverlay::importLocalData()
{
    chooser = std::make_unique<juce::FileChooser> ("Select local data package to be imported",
                                                   juce::File::getSpecialLocation (juce::File::userDesktopDirectory),
                                                   "*.zip");
    juce::Component::SafePointer<SettingsOverlay> safe (this);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [safe] (const juce::FileChooser& fc)
                          {
                              const auto package = fc.getResult();
                              if (safe != nullptr && package != juce::File())
                                  safe->importLocalDataFrom (package);
                          });
}

void SettingsOverlay::importLocalDataFrom (const juce::File& package)
{
    using R = hvnlocal::ImportResult;
    // Each result has its own message; on an ok result the previous data has been moved to the
    // backup folder, as the text about reverting says.
    switch (hvnlocal::importPackage (package, hvnlocal::makerFolder(), hvnlocal::temporaryFolder(),
                                     hvnlocal::backupFolder()))
    {
        case R::ok:
            alert ("Local data import complete",
                   "The local data package has been imported. Note that the previous local data can be recovered "
                   "by clicking the \"revert\" button.");
            break;
        case R::unzipFailed:
            alert ("Opening file failed", "Failed to unzip the provided file.");
            break;
        case R::invalidPackage:
            alert ("Invalid local data package",
                   "The file doesn't appear to be a valid local data package. Only packages created via the export "
                   "function can be imported.");
            break;
        case R::backupFailed:
            alert ("Local data import failed",
                   "The previous local data could not be kept, so nothing was imported.");
            break;
        case R::copyFailed:
            alert ("Local data import failed",
                   "The local data package could not be copied in. The previous local data is still in place.");
            break;
    }
}

void SettingsOverlay::deleteLocalData()
{
    auto& ask = hvnplatform::hooks().ask;
    // With no ask hook installed, deletion cannot be confirmed, so nothing happens.
    if (ask == nullptr)
        return;

    juce::Component::SafePointer<SettingsOverlay> safe (this);
    // The question names the user by fullUserName: the GECOS name when there is one, else the
    // login name.
    const auto message = "You are about to delete all settings, presets and other local data associated with \""
                         + hvnplatform::fullUserName() + "\".\n\nDo you really want to proceed?";

    ask ("Deletion of local data", message, "Yes", "Cancel", this, [safe] (bool yes)
    {
        // The hooks are read again here, because they may have been replaced while the first
        // question was open.
        auto& askAgain = hvnplatform::hooks().ask;
        if (! yes || safe == nullptr || askAgain == nullptr)
            return;

        // Deletion needs two separate yes answers; safe was checked above, so the second box is
        // tied to a live overlay.
        askAgain ("Confirm deletion of local data", "You are absolutely sure?", "Yes, totally!", "Cancel", safe.getComponent(),
                  [safe] (bool sure)
                  {
                      if (! sure || safe == nullptr)
                          return;
                      // Deletes the whole maker folder, which holds the data of every HVN plugin,
                      // and reports the result without tying the box to the overlay.
                      hvnlocal::makerFolder().deleteRecursively();
                      safe->alert ("Local data deleted", "Local data has been deleted.", false);
                  });
    });
}

void SettingsOverlay::revealLocalData()
{
    const auto folder = hvnlocal::makerFolder();
    // A folder that does not exist, for example after deletion, is not revealed.
    if (folder.isDirectory())
        hvnplatform::revealFolder (folder);
}
