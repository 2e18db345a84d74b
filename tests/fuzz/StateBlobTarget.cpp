// A host restores any blob while the editor is open: nothing breaks, and the state then saved
// reads back into the same state.

#include "FuzzTarget.h"
#include "ProductHarness.h"

#include "framework/core/XmlInput.h"

namespace
{
std::unique_ptr<fuzz::ProductHarness> product;

juce::MemoryBlock saved()
{
    juce::MemoryBlock block;
    product->processor->getStateInformation (block);
    return block;
}

// A saved state's XML without its undo history, which a restore appends to the history there
// is (so a second restore holds it twice).
std::string withoutUndo (const juce::MemoryBlock& state)
{
    auto root = hvn::parseUntrustedXml (static_cast<const char*> (state.getData()) + 8, state.getSize() - 8);
    if (root == nullptr)
        fuzz::fail ("a saved state does not read back");
    root->deleteAllChildElementsWithTagName ("undo");
    return root->toString (juce::XmlElement::TextFormat().singleLine()).toStdString();
}
} // namespace

fuzz::Target fuzz::makeTarget()
{
    Target target;
    target.tokens = { "<HVNQuillo ", "<presets active=\"", "<preset _No_=\"", "<logical ", "<undo>", "<ui ",
                      "<param ", " legendLeft=\"", " width=\"", " hide_legend=\"", " plotSourceFileData_0=\"",
                      " instance=\"", "<info version=\"" };
    target.setUp = [] { product = std::make_unique<ProductHarness>(); };
    target.tearDown = [] { product.reset(); };
    target.run = [] (const std::string& input)
    {
        auto& processor = *product->processor;
        auto& editor = *product->editor;
        processor.setStateInformation (input.data(), (int) input.size());
        editor.frameTick();
        editor.resized();

        const auto first = saved();
        processor.setStateInformation (first.getData(), (int) first.getSize());
        const auto firstText = withoutUndo (first), secondText = withoutUndo (saved());
        if (firstText != secondText)
            fail ("a saved state read back differently:\n" + firstText + "\n" + secondText);
    };
    return target;
}
