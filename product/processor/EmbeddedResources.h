#pragma once

#include <cstdint>

/** Looks a resource up by name in the table of embedded resources.

    The name is hashed (h = 31 * h + signed byte, wrapping 32-bit) and only the hash is
    compared, so the first entry with an equal hash answers. A null or empty name, or a hash
    that no entry has, gives nullptr with size 0. The data live as long as the program. */
const char* findEmbeddedResource (const char* name, std::int32_t& size);

namespace hvn
{
/** The hash findEmbeddedResource compares: h = 31 * h + b over the name's bytes, each byte
    taken as a signed 8-bit value, in wrapping 32-bit arithmetic. */
constexpr std::int32_t embeddedResourceHash (const char* name) noexcept
{
    std::uint32_t h = 0;

    for (; *name != 0; ++name)
        h = 31u * h + static_cast<std::uint32_t> (static_cast<std::int32_t> (static_cast<signed char> (*name)));

    return static_cast<std::int32_t> (h);
}

/** A block of embedded data; never freed. */
struct EmbeddedData
{
    const char* data = nullptr;
    std::int32_t size = 0;
};

/** The embedded Open Sans styles. */
enum class OpenSansStyle
{
    light,
    lightItalic,
    regular,
    italic,
    semiBold,
    semiBoldItalic,
    bold,
    boldItalic
};

/** Data that their users take directly, without the lookup by name. */
namespace embedded
{
    EmbeddedData openSans (OpenSansStyle style) noexcept;
    /** The icon font (FontAwesome 4 code points); deliberately not reachable by name. */
    EmbeddedData iconFont() noexcept;
    /** The factory preset bank. */
    EmbeddedData presetsXml() noexcept;
    /** The product's help XML (an empty helpResources document). */
    EmbeddedData helpXml() noexcept;
    /** The framework's help XML. */
    EmbeddedData defaultHelpXml() noexcept;
} // namespace embedded

/** One row of the name table, for inspection. */
struct EmbeddedResourceEntry
{
    const char* name;
    std::int32_t hash;
    EmbeddedData content;
};

/** Number of rows in the name table. */
int numEmbeddedResources() noexcept;
/** Row i of the name table (0 <= i < numEmbeddedResources()). */
EmbeddedResourceEntry embeddedResourceEntry (int index) noexcept;
} // namespace hvn
