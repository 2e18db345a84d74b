// Runs JUCE's LV2 manifest helper with HOME inside the build tree: the helper instantiates
// the plug-in, whose constructor writes its configuration files under HOME.
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

int main (int argc, char** argv)
{
    ::mkdir (QUILLO_BUILD_HOME, 0755);
    ::setenv ("HOME", QUILLO_BUILD_HOME, 1);
    ::unsetenv ("XDG_CONFIG_HOME");
#ifdef QUILLO_PRELOAD
    ::setenv ("LD_PRELOAD", QUILLO_PRELOAD, 1);
    ::setenv ("ASAN_OPTIONS", "detect_leaks=0", 1);
#endif

    std::vector<char*> args;
    args.push_back (const_cast<char*> (QUILLO_JUCE_LV2_HELPER));
    for (int i = 1; i < argc; ++i)
        args.push_back (argv[i]);
    args.push_back (nullptr);

    ::execv (QUILLO_JUCE_LV2_HELPER, args.data());
    std::perror ("juce_lv2_helper");
    return 1;
}
