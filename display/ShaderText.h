#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

enum class ShaderSection
{
    vertex,
    fragment
};

// The vertex or the fragment part of a shader text: the lines after a line holding "#vertex___"
// (or "#fragment___") up to a line holding the other marker. Marker lines are never copied;
// empty lines are kept. Lines are split at "\n" with the single quote as quote character, so a
// stray apostrophe joins lines: shader texts must not contain one.
juce::String extractShaderSection (const juce::String& text, ShaderSection section);

// How the plot finds its shader texts by name: the resource table's lookup, passed in by whoever
// builds the plot. Returns the zero-terminated text and writes its size, or null and 0.
using ShaderResourceLookup = const char* (*) (const char* name, std::int32_t& size);

// The text of a named shader resource; empty when the lookup is null or does not know the name.
juce::String loadShaderText (ShaderResourceLookup lookup, const char* name);
