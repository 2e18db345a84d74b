// The built LV2 in a bare lilv host that passes its block lengths in each form hosts use.

#include "hosts/Lv2Host.h"
#include "support/FreshHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>

using lv2host::blockLength;
using lv2host::BlockLength;
using lv2host::residentKiB;

namespace
{
constexpr double sampleRate = 48000.0;

std::vector<BlockLength> allThree (const char* type, int64_t maximum, int size)
{
    const auto one = [&] (const char* key, int64_t value)
    {
        BlockLength b { key, type, std::vector<unsigned char> ((std::size_t) size) };
        std::memcpy (b.bytes.data(), &value, (std::size_t) size); // little-endian: the low bytes
        return b;
    };
    return { one (LV2_BUF_SIZE__minBlockLength, 1), one (LV2_BUF_SIZE__maxBlockLength, maximum),
             one (LV2_BUF_SIZE__nominalBlockLength, std::min<int64_t> (maximum, 1024)) };
}

// A different signal on every input, none of them silent.
void fillInputs (lv2host::Instance& instance, int samples, int offset)
{
    for (int ch = 0; ch < lv2host::Instance::inputs; ++ch)
        for (int i = 0; i < samples; ++i)
            instance.input (ch)[i] = 0.5f * (float) std::sin (0.001 * (ch + 1) * (i + offset)) + 0.01f * (float) ch;
}

// The outputs must be the main inputs, sample for sample.
void expectMainInputAtTheOutputs (lv2host::Instance& instance, int samples)
{
    for (int ch = 0; ch < lv2host::Instance::outputs; ++ch)
        for (int i = 0; i < samples; ++i)
            ASSERT_EQ (instance.output (ch)[i], instance.input (ch)[i]) << "channel " << ch << " sample " << i;
}
} // namespace

class Lv2Options : public testing::Test
{
protected:
    lv2host::World world { QUILLO_LV2_BUNDLE, QUILLO_LV2_URI };
};

TEST_F (Lv2Options, BlockLengthsInEveryIntegerFormInstantiate)
{
    struct Case
    {
        const char* what;
        std::vector<BlockLength> lengths;
        bool accepted;
    };
    // Audacity 3.2.4 sends atom:Int with 8 bytes and a maximum of 1,048,576; blocks of the
    // maximum are run, far longer than the processor's own buffers.
    const Case cases[] = {
        { "4-byte atom:Int", allThree (LV2_ATOM__Int, 4096, 4), true },
        { "8-byte atom:Int", allThree (LV2_ATOM__Int, 1 << 20, 8), true },
        { "8-byte atom:Long", allThree (LV2_ATOM__Long, 20000, 8), true },
        { "4-byte atom:Long", allThree (LV2_ATOM__Long, 512, 4), true },
        { "2-byte atom:Int", allThree (LV2_ATOM__Int, 512, 2), false },
        { "3-byte atom:Int", allThree (LV2_ATOM__Int, 512, 3), false },
        // Cut to an int, it would read as 512.
        { "maximum beyond an int", allThree (LV2_ATOM__Long, ((int64_t) 1 << 32) + 512, 8), false },
        { "maximum of 0", allThree (LV2_ATOM__Int, 0, 4), false },
        { "no maximum", { blockLength<int64_t> (LV2_BUF_SIZE__minBlockLength, LV2_ATOM__Int, 1),
                          blockLength<int64_t> (LV2_BUF_SIZE__nominalBlockLength, LV2_ATOM__Int, 512) }, false },
        { "no block lengths at all", {}, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        lv2host::Instance instance (world, sampleRate, c.lengths);
        EXPECT_EQ (instance.valid(), c.accepted);
        if (! instance.valid() || ! c.accepted)
            continue;

        int64_t maximum = 0;
        std::memcpy (&maximum, c.lengths[1].bytes.data(), c.lengths[1].bytes.size());
        const int longest = (int) maximum;
        instance.connect (longest);
        // The longest block, then a short one of odd length.
        int offset = 0;
        for (const int samples : { longest, 333 })
        {
            fillInputs (instance, samples, offset);
            instance.run (samples);
            expectMainInputAtTheOutputs (instance, samples);
            offset += samples;
        }
    }
}

// What an instance keeps resident must not follow a host's huge maximum, beyond the wrapper's
// own buffer: JUCE's LV2 wrapper holds one float buffer of the maximum for its four inputs.
TEST_F (Lv2Options, ResidentMemoryHardlyFollowsTheMaximum)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's shadow makes every touched byte several times as resident";
#endif
    // atom:Long, which JUCE reads itself: this is about memory, not the options' form.
    const auto instantiate = [this] (int maximum)
    { return std::make_unique<lv2host::Instance> (world, sampleRate, allThree (LV2_ATOM__Long, maximum, 8)); };
    // The first instance in the process carries JUCE's and the plug-in's one-time costs.
    const auto first = instantiate (1024);
    ASSERT_TRUE (first->valid());

    // All kept alive, so that none reuses another's memory.
    const long beforeSmall = residentKiB();
    const auto small = instantiate (1024);
    const long afterSmall = residentKiB();
    const auto large = instantiate (1 << 20);
    const long afterLarge = residentKiB();
    ASSERT_TRUE (small->valid());
    ASSERT_TRUE (large->valid());

    const long smallKiB = afterSmall - beforeSmall;
    const long largeKiB = afterLarge - afterSmall;
    std::cout << "resident per instance: " << smallKiB << " KiB at a maximum of 1,024, " << largeKiB
              << " KiB at 1,048,576" << std::endl;

    constexpr long wrapperKiB = 4L * (1 << 20) * (long) sizeof (float) / 1024;
    EXPECT_LT (largeKiB - smallKiB, wrapperKiB + 4 * 1024);
}

int main (int argc, char** argv)
{
    // The plug-in writes its settings under HOME: a fresh folder for every run.
    const std::string home = hvntest::useFreshHome ("/tmp/quillo-test-XXXXXX");
    if (home.empty())
        return 2;

    testing::InitGoogleTest (&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return result;
}
