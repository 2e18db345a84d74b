// Any text in "global.conf" and in the product's configuration file: loading the maker-wide
// list and the user presets, the settings the product and its editor read and write, and the
// preset operations never break, and a file that does not parse is never written over.

#include "FuzzTarget.h"
#include "ProductHarness.h"

#include "framework/core/ConfigFiles.h"
#include "framework/core/GlobalSettingsStore.h"
#include "support/TestHome.h"

namespace
{
std::unique_ptr<fuzz::ProductHarness> product;

juce::File globalConf() { return hvntest::makerFolder().getChildFile ("global.conf"); }
juce::File productConf() { return juce::File (product->processor->controller.productConfigFilePath); }

void write (const juce::File& file, const std::string& bytes)
{
    file.replaceWithData (bytes.data(), bytes.size());
}

std::string read (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

void checkUntouched (const juce::File& file, const std::string& bytes, const char* after)
{
    if (hvn::parseConfigFile (file) == nullptr && read (file) != bytes)
        fuzz::fail (std::string ("a file that does not parse was written over by ") + after);
}
} // namespace

fuzz::Target fuzz::makeTarget()
{
    Target target;
    target.tokens = { "<Halvorn>", "</Halvorn>", "<presets active=\"", "<preset _No_=\"", " _Name_=\"", " _Deleted_=\"1\"",
                      "<custom_default_legend_pos x=\"", "<custom_default_editor_size w=\"", "<ui_scale scale=\"",
                      "<sliderMode>", "<mouseSensitivity>", "<graphics quality=\"", "<logical " };
    target.setUp = []
    {
        hvntest::makerFolder().createDirectory();
        product = std::make_unique<ProductHarness>();
    };
    target.tearDown = [] { product.reset(); };
    target.run = [] (const std::string& input)
    {
        auto& processor = *product->processor;
        auto& controller = processor.controller;
        auto& bank = *controller.paramManager;

        // The same text in both files: each reader meets every kind of content.
        write (globalConf(), input);
        write (productConf(), input);
        GlobalSettingsStore::releaseDocument();

        processor.globalParamList.load();
        {
            const juce::ScopedLock sl (controller.lock);
            bank.loadUserPresetsFromFile (controller.productConfigFilePath);
            bank.findFreePresetSlot (controller.productConfigFileName);
        }
        product->editor->resetSizeToDefault();
        product->editor->frameTick();

        // Writers: each must leave a file alone that it cannot parse.
        processor.globalParamList.save();
        checkUntouched (globalConf(), input, "the maker-wide list");
        controller.setSetting ("graphics", "quality", "1");
        checkUntouched (productConf(), input, "a setting");
        {
            const juce::ScopedLock fileLock (GlobalSettingsStore::settingsFileLock());
            const juce::ScopedLock sl (controller.lock);
            bank.currentPresetIndex = bank.numFactoryPresets;
            bank.savePresetToFile (controller.productConfigFileName);
            checkUntouched (productConf(), input, "saving a preset");
            bank.deletePresetInFile (controller.productConfigFileName, bank.numFactoryPresets);
            checkUntouched (productConf(), input, "deleting a preset");
            bank.revertPresetFromFile (controller.productConfigFileName);
            bank.currentPresetIndex = 0;
        }
    };
    return target;
}
