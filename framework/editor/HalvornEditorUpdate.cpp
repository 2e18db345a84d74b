// The update query, its replies and the update banner.
#include "framework/editor/HalvornEditor.h"

#include "framework/overlays/SettingsOverlay.h"

#include <cstdlib>

#ifndef QUILLO_UPDATE_HOST
 // Without a build-time host the query URL is empty.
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
    // The query is /api/version.php on the given host, with the product name as parameter p.
    return juce::URL ("https://" + host + "/api/version.php").withParameter ("p", hvn::productName);
}

void HalvornEditor::requestLatestVersion()
{
    // Every call is counted, even one left to a query that is already running.
    ++latestVersionRequests;
    const auto query = makeVersionQueryUrl();

    // The running query answers.
    if (asyncUrl.isThreadRunning())
        return;

    // The fetcher is reused, so mode, status, cancel flag and URL are reset before each start.
    asyncUrl.mode = AsyncUrl::textMode;
    asyncUrl.status = -1;
    asyncUrl.cancelled = false;
    asyncUrl.url = query;
    asyncUrl.startThread();
}

void HalvornEditor::urlTextReceived (AsyncUrl*, const juce::String& text)
{
    // An empty reply or one starting with "Unknown" only clears the flag; nothing is stored.
    if (text.isEmpty() || text.startsWith ("Unknown"))
    {
        newerVersionAvailable = false;
        return;
    }

    // The version is stored first, since checkForNewerVersion reads it back from the settings.
    paramController->setSetting ("last_update_check", "version", text);
    paramController->setSetting ("last_update_check", "time", juce::String (wallClock()));
    checkForNewerVersion();

    // An open settings overlay is refreshed; the reply is stored even when none is shown.
    if (auto* settings = dynamic_cast<SettingsOverlay*> (shownOverlay))
        settings->refreshUpdateStatus ({});
}

void HalvornEditor::urlError (AsyncUrl* fetcher, const juce::String&)
{
    // A missing fetcher is reported as status 0.
    const int code = fetcher != nullptr ? fetcher->status.load() : 0;
    if (auto* settings = dynamic_cast<SettingsOverlay*> (shownOverlay))
        settings->refreshUpdateStatus ("http error status: " + juce::String (code));
}

// Returns now minus the stored stamp, e.g. stamp "1000" at now 5000 gives 4000; a negative stamp
// or an overflowing difference gives nullopt.
std::optional<juce::int64> HalvornEditor::stampAge (juce::int64 now, const juce::String& stamp)
{
    // strtoll, unlike atoll, is defined for numbers beyond the 64-bit range.
    const juce::int64 stored = std::strtoll (stamp.toRawUTF8(), nullptr, 10);
    juce::int64 age = 0;
    if (stored < 0 || __builtin_sub_overflow (now, stored, &age))
        return std::nullopt;
    return age;
}

void HalvornEditor::showUpdateBannerIfDue()
{
    // The banner needs no help overlay, no banner already shown, a newer version and global
    // parameter 4 set to 1.
    if (helpOverlay != nullptr || infoBanner != nullptr || ! newerVersionAvailable
        || halvornProcessor.globalParamList.getParameter (4).getIntValue() != 1)
        return;

    juce::String lastPopup;
    paramController->getSetting ("last_update_check", "last_popup_time", {}, lastPopup);
    const juce::int64 now = wallClock();

    // A stamp that cannot be a time counts as none: the banner was never shown.
    const auto age = stampAge (now, lastPopup);
    // A banner shown no more than 86400000 wallClock units ago suppresses this one.
    if (age.has_value() && *age <= 86400000)
        return;

    // The stamp is written before showing, and the flag is cleared so the next phase does not show
    // the banner again.
    paramController->setSetting ("last_update_check", "last_popup_time", juce::String (now));
    showInfoBanner (juce::Colours::yellowgreen,
                    "Version " + latestVersion + " now available! Click here to open the product page.",
                    "updateNotificationBanner_download", 0);
    newerVersionAvailable = false;
}


void HalvornEditor::checkForNewerVersion()
{
    juce::String last;
    // Without a controller or a stored version there are no parts to compare, so no newer version
    // is reported.
    if (paramController == nullptr || ! paramController->getSetting ("last_update_check", "version", {}, last))
        last = {};

    juce::StringArray lastParts, runningParts;
    if (last.isNotEmpty())
        lastParts.addTokens (last, ".", {});
    runningParts.addTokens (runningVersion, ".", {});

    latestVersion = runningVersion;
    newerVersionAvailable = false;

    // Parts are compared numerically, and the first difference decides: stored "1.10.0" against
    // running "1.9.3" is newer, since 10 > 9; stored "1.2.1" against "1.2" is newer, since the
    // missing part counts as 0. Equal versions keep latestVersion at the running one.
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
