/*
 * Checks the legend row's source-menu results for loading a reference file (10000) and saving plot
 * data (20000). Each must put up its file dialog without blocking, a newer dialog must replace an
 * older one, and the dialog must go with the editor. A second test checks that a save confirmed in
 * the dialog writes a file that decodes and records its folder. Dialogs are found by scanning the
 * desktop's top-level components, and the save is driven by finding the dialog's file browser and
 * "Save" button in its component tree.
 */
#include "product/editor/EditorTestFixture.h"
#include "product/processor/ZenthraParameters.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace editortest21;

namespace
{
using hvntest::pumpUntil;

// Collects every top-level desktop component that is a FileChooserDialogBox; the array is empty
// when no dialog is up.
juce::Array<juce::FileChooserDialogBox*> fileDialogsOnDesktop()
{
    juce::Array<juce::FileChooserDialogBox*> dialogs;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i)))
            dialogs.add (box);
    return dialogs;
}
} // namespace

// "Load..." and "Save Plot..." put their dialogs up and return at once (no modal loop runs in the
// handler); a later dialog replaces the earlier one; closing the editor takes its dialog away and
// changes nothing.
TEST_F (ProductEditorTest, ReferenceFileDialogsOpenAsynchronouslyAndGoWithTheEditor)
{
    using namespace hvn::zenthra;
    auto editor = makeEditor (*processor);
    auto& row = editor->legendPanel.rows[0];

    const struct
    {
        int result;
        const char* title;
    } cases[] = { { 10000, "Load Reference from File" }, { 20000, "Save Plot Data as File" } };

    for (const auto& c : cases)
    {
        // The handler is static and only gets the row; it returns before the dialog is on the
        // desktop, so the dialog is awaited by pumping.
        HvnZenthraAudioProcessorEditor::handleSourceMenuResult (c.result, &row);
        ASSERT_NE (editor->fileChooser, nullptr);
        // On the second pass a count of one shows that the save dialog replaced the load dialog
        // instead of stacking on it.
        EXPECT_TRUE (pumpUntil ([&] { return fileDialogsOnDesktop().size() == 1; })) << c.title;
        const auto dialogs = fileDialogsOnDesktop();
        ASSERT_EQ (dialogs.size(), 1) << c.title;
        EXPECT_EQ (dialogs[0]->getName(), c.title);
        // The dialog is modal even though the handler has already returned.
        EXPECT_TRUE (dialogs[0]->isCurrentlyModal());
    }

    // Destroying the editor must take its dialog off the desktop.
    editor.reset();
    EXPECT_TRUE (pumpUntil ([] { return fileDialogsOnDesktop().isEmpty(); }));
    // The plot source is still the input and no file name is stored, so nothing from either dialog
    // was applied.
    auto& source = processor->controller.paramManager->getParameter (plotParamIndex (0, plotParamSource));
    EXPECT_EQ (source.getIntValue(), sourceInput);
    EXPECT_FALSE (processor->uiState.get().hasAttribute ("plotSourceFileName_0"));
}

// A file named in the save dialog and confirmed with its button is written when the dialog's
// result arrives, and its folder becomes the next dialog's starting folder.
TEST_F (ProductEditorTest, SavePlotThroughTheDialog)
{
    auto editor = makeEditor (*processor);
    editor->frameTick();
    const auto folder = hvntest::testHome().getChildFile ("dialog-save");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    HvnZenthraAudioProcessorEditor::handleSourceMenuResult (20000, &editor->legendPanel.rows[0]);
    ASSERT_TRUE (pumpUntil ([] { return fileDialogsOnDesktop().size() == 1; }));
    auto* dialog = fileDialogsOnDesktop()[0];

    // A std::function, so the lambda can call itself. It searches depth first and returns the
    // first child in pre-order that matches, or nullptr.
    std::function<juce::Component* (juce::Component&, std::function<bool (juce::Component&)>)> find;
    find = [&find] (juce::Component& parent, std::function<bool (juce::Component&)> match) -> juce::Component*
    {
        for (auto* child : parent.getChildren())
        {
            if (match (*child))
                return child;
            if (auto* found = find (*child, match))
                return found;
        }
        return nullptr;
    };
    auto* browser = dynamic_cast<juce::FileBrowserComponent*> (
        find (*dialog, [] (juce::Component& c) { return dynamic_cast<juce::FileBrowserComponent*> (&c) != nullptr; }));
    ASSERT_NE (browser, nullptr);
    // Points the browser at the test folder and fills in the name, as a user typing in the dialog
    // would.
    browser->setRoot (folder);
    browser->setFileName ("from dialog.quillo");
    auto* save = dynamic_cast<juce::Button*> (find (*dialog, [] (juce::Component& c)
    {
        auto* b = dynamic_cast<juce::TextButton*> (&c);
        return b != nullptr && b->getButtonText() == "Save";
    }));
    ASSERT_NE (save, nullptr);
    // The click only confirms the dialog; the file is written when its result arrives, hence the
    // pump below.
    save->triggerClick();

    const auto file = folder.getChildFile ("from dialog.quillo");
    EXPECT_TRUE (pumpUntil ([&] { return file.existsAsFile(); }));
    PlotDataRecord record;
    // The written content must decode as a plot data record.
    EXPECT_TRUE (decodePlotData (record, file.loadFileAsString()));
    juce::String last;
    // The chosen folder is stored as "lastDirectory" and is also what the next dialog starts in.
    ASSERT_TRUE (processor->globalParamList.readFileAttribute ("file_selection", "lastDirectory", last));
    EXPECT_EQ (last, folder.getFullPathName());
    EXPECT_EQ (editor->initialFileFolder(), folder);
}
