/*
 * Loads one LV2 bundle into a lilv world, instantiates its plug-in with a URID map, the
 * bounded-block-length feature and an options list built from BlockLength entries, and runs it
 * block by block. An Instance keeps a reference to its World, so the World must outlive it.
 * Instance::connect must come before Instance::run: it makes the port buffers, connects every port
 * by symbol and activates. residentKiB reads the process's resident size.
 */
#pragma once

// A bare LV2 host on the system's lilv, without JUCE: it hands the plug-in its block lengths in
// whatever atom type and size a test chooses, which JUCE's own LV2 host never does.

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace lv2host
{

class UridMap
{
public:
    // Linear search over the URIs seen so far; an ID is the index plus one, so the first new URI
    // gets 1, a repeated URI gets its earlier ID, and 0 is never handed out.
    LV2_URID map (const char* uri)
    {
        for (std::size_t i = 0; i < uris.size(); ++i)
            if (uris[i] == uri)
                return (LV2_URID) (i + 1);
        uris.emplace_back (uri);
        return (LV2_URID) uris.size();
    }

    // The handle is this object, so the map must stay where it is while the plug-in holds the
    // feature; a copy would carry a handle to the original.
    LV2_URID_Map feature { this, [] (LV2_URID_Map_Handle h, const char* uri) { return static_cast<UridMap*> (h)->map (uri); } };

private:
    std::vector<std::string> uris;
};

// One block-length option as the host sends it: a type URI and the value's bytes.
struct BlockLength
{
    const char* key;
    const char* type;
    std::vector<unsigned char> bytes;
};

template <typename T>
BlockLength blockLength (const char* key, const char* type, T value)
{
    // Copies the value's raw bytes in host order, sizeof (T) of them: an int64_t gives eight.
    BlockLength b { key, type, std::vector<unsigned char> (sizeof (T)) };
    std::memcpy (b.bytes.data(), &value, sizeof (T));
    return b;
}

// The world holds only the bundle that the test names.
class World
{
public:
    World (const std::string& bundleFolder, const char* pluginUri)
    {
        // A bundle URI names a folder and so ends with a slash.
        auto* bundle = lilv_new_file_uri (world, nullptr, (bundleFolder + "/").c_str());
        lilv_world_load_bundle (world, bundle);
        lilv_node_free (bundle);
        auto* uri = lilv_new_uri (world, pluginUri);
        plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
        lilv_node_free (uri);
        // Throws rather than keeping a null plug-in, so portIndex and Instance use it unchecked.
        if (plugin == nullptr)
            throw std::runtime_error ("no plug-in " + std::string (pluginUri) + " in " + bundleFolder);
    }
    ~World() { lilv_world_free (world); }
    World (const World&) = delete;
    World& operator= (const World&) = delete;

    uint32_t portIndex (const char* symbol) const
    {
        auto* node = lilv_new_string (world, symbol);
        const auto* port = lilv_plugin_get_port_by_symbol (plugin, node);
        lilv_node_free (node);
        if (port == nullptr)
            throw std::runtime_error ("no port " + std::string (symbol));
        return lilv_port_get_index (plugin, port);
    }

    LilvWorld* world = lilv_world_new();
    const LilvPlugin* plugin = nullptr;
};

// One instance with every port connected: four audio inputs (main and sidechain), two outputs.
class Instance
{
public:
    static constexpr int inputs = 4;
    static constexpr int outputs = 2;

    // Null instance when the plug-in refused the options.
    Instance (World& w, double sampleRate, const std::vector<BlockLength>& lengths) : world (w)
    {
        // Each option is instance-wide with subject 0; its size is the byte count the test chose
        // and its value points at those bytes, so a 3-byte atom:Int reaches the plug-in as three
        // bytes.
        for (const auto& l : lengths)
            options.push_back ({ LV2_OPTIONS_INSTANCE, 0, urids.map (l.key), (uint32_t) l.bytes.size(),
                                 urids.map (l.type), l.bytes.data() });
        // An all-zero option ends the list.
        options.push_back ({ LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr });

        mapFeature = { LV2_URID__map, &urids.feature };
        // Carries no data: its presence tells the plug-in that every block lies within the given
        // minimum and maximum.
        boundedFeature = { LV2_BUF_SIZE__boundedBlockLength, nullptr };
        optionsFeature = { LV2_OPTIONS__options, options.data() };
        const LV2_Feature* features[] = { &mapFeature, &boundedFeature, &optionsFeature, nullptr };
        // Null when the plug-in refuses; valid() reports it, and connect and run must then not be
        // called.
        instance = lilv_plugin_instantiate (world.plugin, sampleRate, features);
    }

    ~Instance()
    {
        if (instance != nullptr)
        {
            if (active)
                lilv_instance_deactivate (instance);
            lilv_instance_free (instance);
        }
    }
    Instance (const Instance&) = delete;
    Instance& operator= (const Instance&) = delete;

    bool valid() const { return instance != nullptr; }

    // Port buffers for blocks of up to maxSamples, connected once, then activates.
    void connect (int maxSamples)
    {
        // Six buffers of maxSamples floats: indices 0 to 3 are the inputs, 4 and 5 the outputs.
        audio.assign (inputs + outputs, std::vector<float> ((std::size_t) maxSamples));
        for (int i = 0; i < inputs; ++i)
            lilv_instance_connect_port (instance, world.portIndex (("audio_in_" + std::to_string (i + 1)).c_str()), audio[(std::size_t) i].data());
        for (int o = 0; o < outputs; ++o)
            lilv_instance_connect_port (instance, world.portIndex (("audio_out_" + std::to_string (o + 1)).c_str()),
                                        audio[(std::size_t) (inputs + o)].data());

        // An empty input sequence: its atom size covers only the body header.
        inEvents.atom = { sizeof (LV2_Atom_Sequence_Body), urids.map (LV2_ATOM__Sequence) };
        inEvents.body = { 0, 0 };
        lilv_instance_connect_port (instance, world.portIndex ("in"), &inEvents);
        // Held as 64-bit words so the atom header sits on an eight-byte boundary; 65536 bytes make
        // 8192 words.
        outEvents.assign (outEventBytes / sizeof (uint64_t), 0);
        lilv_instance_connect_port (instance, world.portIndex ("out"), outEvents.data());
        lilv_instance_connect_port (instance, world.portIndex ("latency"), &latency);
        lilv_instance_connect_port (instance, world.portIndex ("freeWheeling"), &freeWheeling);
        lilv_instance_connect_port (instance, world.portIndex ("enabled"), &enabled);

        lilv_instance_activate (instance);
        active = true;
    }

    float* input (int i) { return audio[(std::size_t) i].data(); }
    const float* output (int o) const { return audio[(std::size_t) (inputs + o)].data(); }

    void run (int samples)
    {
        // The host hands the output port its capacity before every run.
        auto* out = reinterpret_cast<LV2_Atom*> (outEvents.data());
        // Capacity is 65536 bytes minus the 8-byte atom header, 65528; the plug-in writes its
        // output over this header, so it is reset every block.
        out->size = (uint32_t) (outEventBytes - sizeof (LV2_Atom));
        out->type = urids.map (LV2_ATOM__Chunk);
        // samples must not exceed the maxSamples given to connect.
        lilv_instance_run (instance, (uint32_t) samples);
    }

private:
    static constexpr std::size_t outEventBytes = 1 << 16;

    World& world;
    UridMap urids;
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature {}, boundedFeature {}, optionsFeature {};
    LilvInstance* instance = nullptr;
    bool active = false;
    std::vector<std::vector<float>> audio;
    LV2_Atom_Sequence inEvents {};
    std::vector<uint64_t> outEvents;
    float latency = 0.0f, freeWheeling = 0.0f, enabled = 1.0f;
};

// The process's resident memory, from the kernel's own count.
inline long residentKiB()
{
    std::ifstream status ("/proc/self/status");
    std::string line;
    // A line reads like "VmRSS:  1234 kB"; stol skips the spaces and stops at " kB". The result is
    // -1 when no such line is found.
    while (std::getline (status, line))
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::stol (line.substr (6));
    return -1;
}

} // namespace lv2host
