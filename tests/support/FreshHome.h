#pragma once

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace hvntest
{

// Points HOME at a new temporary folder made from `pattern` (a path ending in XXXXXX), so that
// what the plug-in writes into the maker folder stays out of the real home. Returns the folder,
// or an empty string when it cannot be made; removing it is the caller's.
inline std::string useFreshHome (const char* pattern)
{
    std::string home = pattern;
    if (::mkdtemp (home.data()) == nullptr)
        return {};
    ::setenv ("HOME", home.c_str(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");
    return home;
}

} // namespace hvntest
