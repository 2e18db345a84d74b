// Any file imported as a local-data package: the import never breaks, leaves nothing outside
// the maker folder and its backup, never leaves the unpacking folder behind, and a refused
// package leaves the maker folder as it was.

#include "FuzzTarget.h"

#include "framework/overlays/LocalDataPackage.h"
#include "support/TestHome.h"

#include <map>

namespace
{
using Snapshot = std::map<juce::String, juce::String>;

// Every file below the folder with its content, by relative path.
Snapshot snapshot (const juce::File& folder)
{
    Snapshot files;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles))
        files[entry.getFile().getRelativePathFrom (folder)] = entry.isDirectory() ? juce::String ("<folder>") : entry.getFile().loadFileAsString();
    return files;
}

void resetMakerFolder()
{
    for (const auto& folder : { hvnlocal::makerFolder(), hvnlocal::temporaryFolder(), hvnlocal::backupFolder() })
        folder.deleteRecursively();
    const auto maker = hvnlocal::makerFolder();
    maker.createDirectory();
    maker.getChildFile ("global.conf").replaceWithText ("<Halvorn><sliderMode>linear</sliderMode></Halvorn>");
    maker.getChildFile ("HVN Quillo.conf").replaceWithText ("<Halvorn><presets><preset _No_=\"1000\" _Name_=\"Mine\"/></presets></Halvorn>");
}
} // namespace

fuzz::Target fuzz::makeTarget()
{
    Target target;
    target.tokens = { "global.conf", "HVN Quillo.conf", "../", "..\\", "/", "\\", "./", "...", "a/b/c", "PK\x03\x04",
                      "PK\x01\x02", "PK\x05\x06" };
    target.run = [] (const std::string& input)
    {
        resetMakerFolder();
        const auto before = snapshot (hvnlocal::makerFolder());
        const auto home = hvntest::testHome();
        const auto package = home.getChildFile ("package.zip");
        package.replaceWithData (input.data(), input.size());

        const auto result = hvnlocal::importPackage (package, hvnlocal::makerFolder(), hvnlocal::temporaryFolder(),
                                                     hvnlocal::backupFolder());

        if (hvnlocal::temporaryFolder().exists())
            fail ("the unpacking folder was left behind");
        if (result != hvnlocal::ImportResult::ok && snapshot (hvnlocal::makerFolder()) != before)
            fail ("a refused package changed the maker folder");

        // Nothing beside the package and the three folders.
        const auto config = hvnlocal::makerFolder().getParentDirectory();
        for (const auto& entry : juce::RangedDirectoryIterator (home, true, "*", juce::File::findFilesAndDirectories))
        {
            const auto file = entry.getFile();
            if (file == package || file == config || file.isAChildOf (hvnlocal::makerFolder())
                || file == hvnlocal::makerFolder() || file.isAChildOf (hvnlocal::backupFolder()) || file == hvnlocal::backupFolder()
                || config.isAChildOf (file))
                continue;
            fail ("the import wrote outside the maker folder: " + file.getFullPathName().toStdString());
        }
    };
    return target;
}
