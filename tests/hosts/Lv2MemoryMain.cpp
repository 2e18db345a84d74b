// quillo_lv2_memory BUNDLE URI MAXIMUM: what one instance of the LV2 keeps resident, as a host
// with that maximum block length sees it (as 8-byte atom:Long, which JUCE reads itself): the process's
// resident memory before the instance, after instantiate, and after one block of the maximum.
// The host's own port buffers are made before the first figure.

#include "hosts/Lv2Host.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using lv2host::residentKiB;

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf (stderr, "usage: %s BUNDLE URI MAXIMUM\n", argv[0]);
        return 2;
    }
    const int64_t maximum = std::atoll (argv[3]);
    if (maximum < 1 || maximum > (1 << 24))
        return 2;

    lv2host::World world (argv[1], argv[2]);
    // Instance::connect makes its buffers; touch the same amount first so that the figures
    // after instantiate leave the host's share out.
    std::vector<float> hostBuffers ((std::size_t) (lv2host::Instance::inputs + lv2host::Instance::outputs) * (std::size_t) maximum, 1.0f);

    const long before = residentKiB();
    lv2host::Instance instance (world, 48000.0,
                                { lv2host::blockLength (LV2_BUF_SIZE__minBlockLength, LV2_ATOM__Long, (int64_t) 1),
                                  lv2host::blockLength (LV2_BUF_SIZE__maxBlockLength, LV2_ATOM__Long, maximum),
                                  lv2host::blockLength (LV2_BUF_SIZE__nominalBlockLength, LV2_ATOM__Long, maximum) });
    if (! instance.valid())
    {
        std::fprintf (stderr, "the plug-in refused the options\n");
        return 1;
    }
    const long instantiated = residentKiB();
    hostBuffers = {};
    hostBuffers.shrink_to_fit();
    instance.connect ((int) maximum);
    const long connected = residentKiB();
    instance.run ((int) maximum);
    const long ran = residentKiB();

    std::printf ("maximum %lld: resident %ld KiB before; after instantiate +%ld KiB; the host's buffers swapped in %+ld KiB;"
                 " after a block of the maximum +%ld KiB\n",
                 (long long) maximum, before, instantiated - before, connected - instantiated, ran - before);
    return 0;
}
