// The LV2's entry point: JUCE's descriptor (its lv2_descriptor is compiled as
// juce_lv2_descriptor, see CMakeLists.txt) with an instantiate that first rewrites the host's
// block lengths into a form JUCE 7.0.5 reads. JUCE reads an atom:Int only at 4 bytes; some
// hosts (Audacity 3.2.4) send atom:Int with an 8-byte value, and JUCE then finds no maximum
// block length and refuses to instantiate.
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

extern "C" const LV2_Descriptor* juce_lv2_descriptor (uint32_t index);

namespace
{
template <typename T>
T findFeatureData (const LV2_Feature* const* features, const char* uri)
{
    for (auto* const* f = features; *f != nullptr; ++f)
        if (std::strcmp ((*f)->URI, uri) == 0)
            return static_cast<T> ((*f)->data);
    return nullptr;
}

// An integer option's value by its size, whichever of the two integer types it names: the
// size says what the value holds. Any other size fits no integer.
bool readInteger (const LV2_Options_Option& option, LV2_URID atomInt, LV2_URID atomLong, int64_t& value)
{
    if (option.type != atomInt && option.type != atomLong)
        return false;
    if (option.size == sizeof (int32_t))
    {
        int32_t v;
        std::memcpy (&v, option.value, sizeof v);
        value = v;
        return true;
    }
    if (option.size == sizeof (int64_t))
    {
        std::memcpy (&value, option.value, sizeof value);
        return true;
    }
    return false;
}

LV2_Handle instantiateWithReadableLengths (double sampleRate, const char* bundlePath, const LV2_Feature* const* features)
{
    const LV2_Descriptor& juceDescriptor = *juce_lv2_descriptor (0);
    const auto passOn = [&] (const LV2_Feature* const* f)
    { return juceDescriptor.instantiate (&juceDescriptor, sampleRate, bundlePath, f); };

    if (features == nullptr)
        return nullptr;
    const auto* map = findFeatureData<const LV2_URID_Map*> (features, LV2_URID__map);
    const auto* options = findFeatureData<const LV2_Options_Option*> (features, LV2_OPTIONS__options);
    // Without either, JUCE refuses on its own.
    if (map == nullptr || options == nullptr)
        return passOn (features);

    const auto urid = [map] (const char* uri) { return map->map (map->handle, uri); };
    const LV2_URID atomInt = urid (LV2_ATOM__Int);
    const LV2_URID atomLong = urid (LV2_ATOM__Long);
    const LV2_URID maxKey = urid (LV2_BUF_SIZE__maxBlockLength);
    const LV2_URID lengthKeys[] = { urid (LV2_BUF_SIZE__minBlockLength), maxKey,
                                    urid (LV2_BUF_SIZE__nominalBlockLength) };

    // JUCE ends the array at the first option without a value; so does the copy.
    std::size_t count = 0;
    while (options[count].value != nullptr)
        ++count;

    // Every block length that holds an integer becomes an 8-byte atom:Long, which JUCE reads.
    // JUCE reads the options only during its instantiate and keeps none of them, so the copies
    // need to live only as long as this call.
    std::vector<LV2_Options_Option> copied (options, options + count);
    std::vector<int64_t> values (count);
    for (std::size_t i = 0; i < count; ++i)
    {
        auto& option = copied[i];
        if (std::find (std::begin (lengthKeys), std::end (lengthKeys), option.key) == std::end (lengthKeys))
            continue;
        if (! readInteger (option, atomInt, atomLong, values[i]))
            continue; // JUCE reads it as it is, or finds no maximum and refuses
        // JUCE prepares with the maximum as an int.
        if (option.key == maxKey && (values[i] < 1 || values[i] > INT_MAX))
            return nullptr;
        option.type = atomLong;
        option.size = sizeof (int64_t);
        option.value = &values[i];
    }
    copied.push_back ({ LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr });

    const LV2_Feature optionsFeature { LV2_OPTIONS__options, copied.data() };
    std::vector<const LV2_Feature*> rewritten;
    for (auto* const* f = features; *f != nullptr; ++f)
        rewritten.push_back (std::strcmp ((*f)->URI, LV2_OPTIONS__options) == 0 ? &optionsFeature : *f);
    rewritten.push_back (nullptr);

    return passOn (rewritten.data());
}

LV2_Handle instantiate (const LV2_Descriptor*, double sampleRate, const char* bundlePath,
                        const LV2_Feature* const* features)
{
    // An exception must not reach the host through C; a maximum too large to allocate for
    // throws from JUCE's buffers.
    try
    {
        return instantiateWithReadableLengths (sampleRate, bundlePath, features);
    }
    catch (...)
    {
        return nullptr;
    }
}
} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    if (index != 0)
        return nullptr;
    static const LV2_Descriptor descriptor = []
    {
        auto d = *juce_lv2_descriptor (0);
        d.instantiate = instantiate;
        return d;
    }();
    return &descriptor;
}
