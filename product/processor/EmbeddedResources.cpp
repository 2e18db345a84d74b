/*
 * Maps resource names to the blocks generated in QuilloBinaryData through a constant table whose
 * rows hold each name's hash, worked out at compile time, together with a pointer to the data
 * pointer and the size. findEmbeddedResource hashes the requested name and scans the rows. The
 * hvn::embedded functions return particular blocks without any name lookup, and
 * numEmbeddedResources and embeddedResourceEntry expose the rows for inspection. During static
 * initialisation the file registers a provider that builds the help text sources from the two help
 * XML blocks and from this lookup.
 */
#include "product/processor/EmbeddedResources.h"

#include "framework/overlays/HelpTexts.h"

#include <QuilloBinaryData.h>

#include <iterator>

namespace
{
namespace bd = QuilloBinaryData;

// One row of the name table, built entirely from constant expressions.
struct Row
{
    const char* name;
    // Worked out from the name by the constexpr embeddedResourceHash, so a lookup compares
    // integers only.
    std::int32_t hash;
    // The generated data pointers are variables; pointing at them keeps this table free of
    // dynamic initialisation.
    const char* const* data;
    int size;
};

// The name is given twice, once as a string to hash and once as the symbol, because the size is
// found by pasting the symbol with the suffix "Size".
#define QUILLO_RESOURCE_ROW(name, symbol) \
    Row { name, hvn::embeddedResourceHash (name), &bd::symbol, bd::symbol##Size }

// The fonts are never asked for by name; their names here only keep their hashes apart.
constexpr Row table[] = {
    QUILLO_RESOURCE_ROW ("QuilloLineShader_shader",   QuilloLineShader_shader),
    QUILLO_RESOURCE_ROW ("QuilloLineHQShader_shader", QuilloLineHQShader_shader),
    QUILLO_RESOURCE_ROW ("RulerShader_shader",        RulerShader_shader),
    QUILLO_RESOURCE_ROW ("help_json",                 help_json),
    QUILLO_RESOURCE_ROW ("defaultHelp_json",          defaultHelp_json),
    QUILLO_RESOURCE_ROW ("help_xml",                  help_xml),
    QUILLO_RESOURCE_ROW ("defaultHelp_xml",           defaultHelp_xml),
    QUILLO_RESOURCE_ROW ("presets_xml",               presets_xml),
    QUILLO_RESOURCE_ROW ("OpenSansRegular_ttf",       OpenSansRegular_ttf),
    QUILLO_RESOURCE_ROW ("OpenSansItalic_ttf",        OpenSansItalic_ttf),
    QUILLO_RESOURCE_ROW ("OpenSansLight_ttf",         OpenSansLight_ttf),
    QUILLO_RESOURCE_ROW ("OpenSansLightItalic_ttf",   OpenSansLightItalic_ttf),
    QUILLO_RESOURCE_ROW ("OpenSansSemibold_ttf",      OpenSansSemibold_ttf),
    QUILLO_RESOURCE_ROW ("OpenSansSemiboldItalic_ttf", OpenSansSemiboldItalic_ttf),
    QUILLO_RESOURCE_ROW ("OpenSansBold_ttf",          OpenSansBold_ttf),
    QUILLO_RESOURCE_ROW ("OpenSansBoldItalic_ttf",    OpenSansBoldItalic_ttf),
};

#undef QUILLO_RESOURCE_ROW

// Kept as an int so that embeddedResourceEntry can range-check signed indices against it.
constexpr int numRows = static_cast<int> (std::size (table));

// The data pointer is read here, at call time, not when the table is built.
hvn::EmbeddedData contentOf (const Row& row) noexcept
{
    return { *row.data, row.size };
}
} // namespace

const char* findEmbeddedResource (const char* name, std::int32_t& size)
{
    // Cleared first so that every path returning nullptr also reports a size of 0.
    size = 0;

    if (name == nullptr || *name == 0)
        return nullptr;

    const auto hash = hvn::embeddedResourceHash (name);

    // The 16 rows are scanned in table order, so the order of the table decides which row answers
    // when two names share a hash.
    for (const auto& row : table)
    {
        if (row.hash == hash)
        {
            size = row.size;
            return *row.data;
        }
    }

    return nullptr;
}

namespace hvn
{
namespace embedded
{
    // Each of the eight enumerators has its own case; a value outside the enum falls through to an
    // empty EmbeddedData with nullptr and size 0.
    EmbeddedData openSans (OpenSansStyle style) noexcept
    {
        switch (style)
        {
            case OpenSansStyle::light:          return { bd::OpenSansLight_ttf,          bd::OpenSansLight_ttfSize };
            case OpenSansStyle::lightItalic:    return { bd::OpenSansLightItalic_ttf,    bd::OpenSansLightItalic_ttfSize };
            case OpenSansStyle::regular:        return { bd::OpenSansRegular_ttf,        bd::OpenSansRegular_ttfSize };
            case OpenSansStyle::italic:         return { bd::OpenSansItalic_ttf,         bd::OpenSansItalic_ttfSize };
            case OpenSansStyle::semiBold:       return { bd::OpenSansSemibold_ttf,       bd::OpenSansSemibold_ttfSize };
            case OpenSansStyle::semiBoldItalic: return { bd::OpenSansSemiboldItalic_ttf, bd::OpenSansSemiboldItalic_ttfSize };
            case OpenSansStyle::bold:           return { bd::OpenSansBold_ttf,           bd::OpenSansBold_ttfSize };
            case OpenSansStyle::boldItalic:     return { bd::OpenSansBoldItalic_ttf,     bd::OpenSansBoldItalic_ttfSize };
        }

        return {};
    }

    EmbeddedData iconFont() noexcept        { return { bd::fontawesomewebfont_ttf, bd::fontawesomewebfont_ttfSize }; }
    EmbeddedData presetsXml() noexcept      { return { bd::presets_xml, bd::presets_xmlSize }; }
    EmbeddedData helpXml() noexcept         { return { bd::help_xml, bd::help_xmlSize }; }
    EmbeddedData defaultHelpXml() noexcept  { return { bd::defaultHelp_xml, bd::defaultHelp_xmlSize }; }
} // namespace embedded

int numEmbeddedResources() noexcept
{
    return numRows;
}

// An index outside 0 to numRows - 1 gives a null name, hash 0 and empty content, so the table is
// never read out of range.
EmbeddedResourceEntry embeddedResourceEntry (int index) noexcept
{
    if (index < 0 || index >= numRows)
        return { nullptr, 0, {} };

    const auto& row = table[index];
    return { row.name, row.hash, contentOf (row) };
}
} // namespace hvn

namespace
{
// The sources are built again on each call, so both help XML blocks are decoded from UTF-8 every
// time help opens.
hvn::HelpTextSources productHelpTextSources()
{
    hvn::HelpTextSources sources;
    sources.productXml = juce::String::fromUTF8 (QuilloBinaryData::help_xml, QuilloBinaryData::help_xmlSize);
    sources.frameworkXml = juce::String::fromUTF8 (QuilloBinaryData::defaultHelp_xml, QuilloBinaryData::defaultHelp_xmlSize);
    // Name lookups from the framework resolve through the same hash table.
    sources.findResource = findEmbeddedResource;
    sources.userFile = hvn::defaultUserHelpFile();
    return sources;
}

// The framework's help overlay knows nothing of this table; it asks the provider registered
// here whenever help opens.
[[maybe_unused]] const bool helpTextsRegistered = (hvn::setHelpTextSourceProvider (&productHelpTextSources), true);
} // namespace
