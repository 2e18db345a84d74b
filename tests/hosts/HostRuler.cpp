// A host's own class that happens to share a name with one of the plug-in's, as Audacity's Ruler
// does. The program exports it, as such hosts do; a plug-in that exported its own Ruler would
// have its calls bound here, and its rulers scribbled over instead of built.
#include <cstring>

class Ruler
{
public:
    Ruler();
    unsigned char bytes[64];
};

Ruler::Ruler()
{
    std::memset (bytes, 0xa5, sizeof (bytes));
}
