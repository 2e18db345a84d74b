// The update query, its replies and the update banner.
#include "framework/editor/HalvornEditor.h"

#include "framework/overlays/SettingsOverlay.h"

#ifndef QUILLO_UPDATE_HOST
 #define QUILLO_UPDATE_HOST ""
#endif

juce::URL HalvornEditor::makeVersionQueryUrl()
{
    return versionQueryUrlOn (QUILLO_UPDATE_HOST);
}

juce::URL HalvornEditor::versionQueryUrlOn (const juce::String& host)
{
    if (host.isEmpty())
        return {};
    return juce::URL ("https://" + host + "/api/version.php").withParameter ("p", hvn::productName);
}

void HalvornEditor::requestLatestVersion()
{
    ++latestVersionRequests;
    const auto query = makeVersionQueryUrl();

    // The running query answers.
    if (asyncUrl.isThreadRunning())
        return;

    asyncUrl.mode = AsyncUrl::textMode;
    asyncUrl.status = -1;
    asyncUrl.cancelled = false;
    asyncUrl.url = query;
    asyncUrl.startThread();
}

void HalvornEditor::urlTextReceived (AsyncUrl*, const juce::String& text)
{
    if (text.isEmpty() || text.startsWith ("Unknown"))
    {
        newerVersionAvailable = false;
        return;
    }

    paramController->setSetting ("last_update_check", "version", text);
    paramController->setSetting ("last_update_check", "time", juce::String (wallClock()));
    checkForNewerVersion();

    if (auto* settings = dynamic_cast<SettingsOverlay*> (shownOverlay))
        settings->refreshUpdateStatus ({});
}

void HalvornEditor::urlError (AsyncUrl* fetcher, const juce::String&)
{
    const int code = fetcher != nullptr ? fetcher->status.load() : 0;
    if (auto* settings = dynamic_cast<SettingsOverlay*> (shownOverlay))
        settings->refreshUpdateStatus ("http error status: " + juce::String (code));
}

void HalvornEditor::showUpdateBannerIfDue()
{
    if (helpOverlay != nullptr || infoBanner != nullptr || ! newerVersionAvailable
        || halvornProcessor.globalParamList.getParameter (4).getIntValue() != 1)
        return;

    juce::String lastPopup;
    paramController->getSetting ("last_update_check", "last_popup_time", {}, lastPopup);
    const juce::int64 t = lastPopup.getLargeIntValue();
    const juce::int64 now = wallClock();

    // now > t + one day, written so that no stored number can overflow it.
    if (! (now - 86400000 > t))
        return;

    paramController->setSetting ("last_update_check", "last_popup_time", juce::String (now));
    showInfoBanner (juce::Colours::yellowgreen,
                    "Version " + latestVersion + " now available! Click here to open the product page.",
                    "updateNotificationBanner_download", 0);
    newerVersionAvailable = false;
}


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
