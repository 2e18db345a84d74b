/*
 * Splits a combined shader text into its vertex or fragment part, and reads named shader texts
 * through a lookup function given by the caller; each gives an empty string when nothing is found.
 */
#include "display/ShaderText.h"

#include <cstring>

juce::String extractShaderSection (const juce::String& text, ShaderSection section)
{
    const juce::String wanted = section == ShaderSection::vertex ? "#vertex___" : "#fragment___";
    const juce::String other = section == ShaderSection::vertex ? "#fragment___" : "#vertex___";

    juce::StringArray lines;
    lines.addTokens (text, "\n", "'");

    juce::String result;
    bool copying = false;
    for (auto& line : lines)
    {
        if (line.contains (wanted))
            copying = true;
        else if (line.contains (other))
            copying = false;
        else if (copying)
            result << line << "\n";
    }
    return result;
}

juce::String loadShaderText (ShaderResourceLookup lookup, const char* name)
{
    if (lookup == nullptr)
        return {};

    std::int32_t size = 0;
    const char* data = lookup (name, size);
    if (data == nullptr || size <= 0)
        return {};

    // strnlen stops at the first zero byte or after size bytes, so a size that counts the
    // terminator does not add it to the string.
    return juce::String::fromUTF8 (data, (int) ::strnlen (data, (size_t) size));
}
