/*
 * Gives the overlays user names, permission repair and tree removal through POSIX calls, and
 * routes dialogs, process launches and link opening through a replaceable table of hooks. hooks()
 * builds that table once from defaultHooks and hands out a mutable reference. A caller that swaps
 * an entry therefore changes what openLink, revealFolder and every other user of the table do from
 * then on. User names come from the password database, falling back to JUCE's logon name. The
 * permission helpers use lstat so that symbolic links are neither read nor changed.
 */
#include "framework/overlays/PlatformServices.h"

#include <cerrno>
#include <ftw.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hvnplatform
{

namespace
{

juce::MessageBoxIconType toJuce (AlertIcon icon)
{
    switch (icon)
    {
        case AlertIcon::info:    return juce::MessageBoxIconType::InfoIcon;
        case AlertIcon::warning: return juce::MessageBoxIconType::WarningIcon;
        case AlertIcon::none:    break;
    }
    return juce::MessageBoxIconType::NoIcon;
}

bool nameOfUid (uid_t uid, juce::String& name, bool full)
{
    struct passwd entry {};
    struct passwd* result = nullptr;
    char buffer[4096];

    // A failed lookup and a missing entry both return false and leave name untouched.
    if (getpwuid_r (uid, &entry, buffer, sizeof (buffer), &result) != 0 || result == nullptr)
        return false;

    name = juce::String::fromUTF8 (result->pw_name != nullptr ? result->pw_name : "");

    if (full && result->pw_gecos != nullptr)
    {
        // Only the part of the comment field before the first comma is taken, trimmed: "A B,room
        // 4,," gives "A B", and an empty result keeps the login name.
        const auto gecos = juce::String::fromUTF8 (result->pw_gecos).upToFirstOccurrenceOf (",", false, false).trim();
        if (gecos.isNotEmpty())
            name = gecos;
    }
    return true;
}

bool addOwnerWriteTo (const juce::File& item, uid_t me)
{
    struct stat info {};
    if (lstat (item.getFullPathName().toRawUTF8(), &info) != 0)
        return false;

    // Links are left alone: their target may lie anywhere.
    if (S_ISLNK (info.st_mode))
        return true;

    bool ok = true;

    // Only an item the user owns but cannot write is changed, and all its other bits are kept:
    // 0555 becomes 0755.
    if (info.st_uid == me && (info.st_mode & S_IWUSR) == 0)
        ok = chmod (item.getFullPathName().toRawUTF8(), (info.st_mode & 07777) | S_IWUSR) == 0;

    if (S_ISDIR (info.st_mode))
        for (const auto& entry : juce::RangedDirectoryIterator (item, false, "*",
                                                                juce::File::findFilesAndDirectories,
                                                                juce::File::FollowSymlinks::no))
            ok = addOwnerWriteTo (entry.getFile(), me) && ok;

    return ok;
}

} // namespace

Hooks defaultHooks()
{
    Hooks h;

    h.alert = [] (AlertIcon icon, const juce::String& title, const juce::String& message,
                  const juce::String& button, juce::Component* associated)
    {
        juce::AlertWindow::showMessageBoxAsync (toJuce (icon), title, message, button, associated);
    };

    h.ask = [] (const juce::String& title, const juce::String& message, const juce::String& yes,
                const juce::String& cancel, juce::Component* associated, std::function<void (bool)> answer)
    {
        juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, title, message, yes, cancel,
                                            associated,
                                            juce::ModalCallbackFunction::create ([answer] (int result)
                                                                                 {
                                                                                     // A non-zero result means the confirm button was
                                                                                     // pressed; an empty answer callback is skipped.
                                                                                     if (answer)
                                                                                         answer (result != 0);
                                                                                 }));
    };

    h.launch = [] (const juce::StringArray& arguments)
    {
        juce::ChildProcess process;
        return process.start (arguments, 0);
    };

    h.openLink = [] (const juce::URL& link) { link.launchInDefaultBrowser(); };

    return h;
}

Hooks& hooks()
{
    // Built on the first call and kept for the lifetime of the process.
    static Hooks h = defaultHooks();
    return h;
}

void openLink (const juce::URL& link)
{
    if (link.isEmpty())
        return;
    if (auto& open = hooks().openLink)
        open (link);
}

juce::String currentUserName()
{
    juce::String name;
    if (! nameOfUid (getuid(), name, false))
        name = juce::SystemStats::getLogonName();
    return name;
}

juce::String fullUserName()
{
    juce::String name;
    if (! nameOfUid (getuid(), name, true))
        name = juce::SystemStats::getLogonName();
    return name;
}

bool ownerName (const juce::File& file, juce::String& name)
{
    struct stat info {};
    if (stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return false;
    return nameOfUid (info.st_uid, name, false);
}

bool hasWriteAccess (const juce::File& item)
{
    struct stat info {};
    // An item the user owns without owner write counts as not writable whatever JUCE reports;
    // otherwise JUCE's check decides.
    if (stat (item.getFullPathName().toRawUTF8(), &info) == 0 && info.st_uid == getuid() && (info.st_mode & S_IWUSR) == 0)
        return false;
    return item.hasWriteAccess();
}

bool addOwnerWrite (const juce::File& item)
{
    return addOwnerWriteTo (item, getuid());
}

bool permissionBits (const juce::File& item, int& bits)
{
    struct stat info {};
    if (lstat (item.getFullPathName().toRawUTF8(), &info) != 0 || S_ISLNK (info.st_mode))
        return false;
    bits = (int) (info.st_mode & 0777);
    return true;
}

bool setPermissionBits (const juce::File& item, int bits)
{
    struct stat info {};
    if (lstat (item.getFullPathName().toRawUTF8(), &info) != 0 || S_ISLNK (info.st_mode))
        return false;
    // Only the nine permission bits are set, so setuid, setgid and sticky bits are cleared.
    return chmod (item.getFullPathName().toRawUTF8(), (mode_t) (bits & 0777)) == 0;
}

bool removeTree (const juce::File& item)
{
    const auto path = item.getFullPathName();
    struct stat info {};
    // A path that does not exist counts as already removed.
    if (path.isEmpty() || lstat (path.toRawUTF8(), &info) != 0)
        return errno == ENOENT;

    // Depth first, without following links: every entry is gone before its folder.
    const auto removeOne = [] (const char* name, const struct stat*, int, struct FTW*) { return remove (name); };
    // Up to 16 directory handles are open at once. The result of nftw is ignored, and success is
    // judged by whether the path is gone afterwards.
    nftw (path.toRawUTF8(), removeOne, 16, FTW_DEPTH | FTW_PHYS);
    return lstat (path.toRawUTF8(), &info) != 0;
}

bool revealFolder (const juce::File& folder)
{
    auto& launch = hooks().launch;
    // Without a launch hook the folder is not revealed and false is returned.
    return launch != nullptr && launch (juce::StringArray { "xdg-open", folder.getFullPathName() });
}

} // namespace hvnplatform
