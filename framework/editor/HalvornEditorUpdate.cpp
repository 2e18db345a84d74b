// Whether the version last reported by the update query is newer than the running one.
#include "framework/editor/HalvornEditor.h"

void HalvornEditor::checkForNewerVersion()
{
    juce::String last;
    if (paramController == nullptr || ! paramController->getSetting ("last_update_check", "version", {}, last))
        last = {};

    juce::StringArray lastParts, runningParts;
    if (last.isNotEmpty())
        lastParts.addTokens (last, ".", {});
    runningParts.addTokens (runningVersion, ".", {});

    latestVersion = runningVersion;
    newerVersionAvailable = false;

    for (int j = 0; j < lastParts.size(); ++j)
    {
        // Non-numeric parts count as 0.
        const auto a = lastParts[j].getLargeIntValue();
        const auto b = j < runningParts.size() ? runningParts[j].getLargeIntValue() : 0;
        if (a > b)
        {
            newerVersionAvailable = true;
            latestVersion = last;
            return;
        }
        if (a < b)
        {
            latestVersion = last;
            return;
        }
    }
}
