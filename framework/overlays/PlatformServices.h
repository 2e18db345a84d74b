#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The few places where the settings reach the system: user names, folder owners and
// permissions, starting a program, opening a link, and the message boxes. The hooks default to
// the real thing; tests replace them to watch what would happen.
namespace hvnplatform
{

enum class AlertIcon { none, info, warning };

struct Hooks
{
    // An asynchronous message box; an empty button text means the window's default.
    std::function<void (AlertIcon, const juce::String& title, const juce::String& message,
                        const juce::String& button, juce::Component* associated)> alert;

    // An asynchronous yes/cancel question; the answer arrives later through the callback.
    std::function<void (const juce::String& title, const juce::String& message, const juce::String& yes,
                        const juce::String& cancel, juce::Component* associated, std::function<void (bool)>)> ask;

    // Starts a program with an argument list (argv[0] first); never through a shell.
    std::function<bool (const juce::StringArray& arguments)> launch;

    // Opens a link in the default browser or mail client. Reached only through openLink below,
    // which never passes an empty link.
    std::function<void (const juce::URL& link)> openLink;
};

// The hooks in use, process-wide, message thread only.
Hooks& hooks();
Hooks defaultHooks();

// Every link the framework opens goes through here: build it with juce::URL::withParameter,
// never as a command line. An empty link opens nothing.
void openLink (const juce::URL& link);

// Login name of the current user.
juce::String currentUserName();

// The first field of the password entry's GECOS text, else the login name.
juce::String fullUserName();

// The login name of the file's owner; false when the file cannot be examined or the owner has
// no password entry.
bool ownerName (const juce::File& file, juce::String& name);

// False when the process may not write into the item, or when the current user owns it without
// its owner write bit (the superuser passes every access test, but the bit still matters).
bool hasWriteAccess (const juce::File& item);

// Adds owner write permission to the item and, for a folder, to everything inside it that the
// current user owns. Never adds group or world write. True when every change succeeded.
bool addOwnerWrite (const juce::File& item);

// The item's permission bits (rwx for owner, group and others); false when it cannot be
// examined or is a symbolic link.
bool permissionBits (const juce::File& item, int& bits);

// Sets the item's permission bits; links are left alone.
bool setPermissionBits (const juce::File& item, int bits);

// Deletes a file or a folder with everything in it, symbolic links as links. Unlike
// juce::File::deleteRecursively it also removes names made only of dots ("..."), which JUCE's
// folder listing skips. True when nothing is left.
bool removeTree (const juce::File& item);

// Shows a folder in the desktop's file browser (xdg-open with the path as its one argument).
bool revealFolder (const juce::File& folder);

} // namespace hvnplatform
