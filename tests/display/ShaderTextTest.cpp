/*
 * Tests how shader text is split into vertex and fragment sections at the "#vertex___" and
 * "#fragment___" marker lines, and how loadShaderText fetches that text through a lookup function.
 * A table of cases pins down the splitting rules: markers after a comment sign, either order,
 * dropped leading text and empty input. Other tests show that an apostrophe disturbs the split,
 * and check that the embedded shaders contain none and split into valid sections.
 */
#include "display/ShaderText.h"
#include "product/processor/EmbeddedResources.h"

#include <gtest/gtest.h>

namespace
{

TEST (ShaderText, ExtractsSections)
{
    struct Case
    {
        const char* what;
        const char* text;
        const char* vertex;
        const char* fragment;
    };
    // Each case gives the expected vertex and fragment text, every kept line ending in "\n"; a
    // missing marker gives an empty section.
    const Case cases[] = {
        // A final "\n" ends in an empty line, which is copied too.
        { "plain", "#vertex___\nv1\nv2\n#fragment___\nf1\n", "v1\nv2\n", "f1\n\n" },
        { "marker behind a comment sign", "// #vertex___ here\nv\n//#fragment___\nf", "v\n", "f\n" },
        { "no fragment marker", "#vertex___\nv", "v\n", "" },
        { "empty lines kept", "#vertex___\n\nv\n\n#fragment___\n\nf", "\nv\n\n", "\nf\n" },
        { "text before the first marker is dropped", "header\n#fragment___\nf\n#vertex___\nv", "v\n", "f\n" },
        { "fragment first", "#fragment___\nf\n#vertex___\nv", "v\n", "f\n" },
        { "empty", "", "", "" },
    };

    for (const auto& c : cases)
    {
        // Labels any failure with the case name, since every case shares the same two assertions.
        SCOPED_TRACE (c.what);
        EXPECT_EQ (extractShaderSection (c.text, ShaderSection::vertex), juce::String (c.vertex));
        EXPECT_EQ (extractShaderSection (c.text, ShaderSection::fragment), juce::String (c.fragment));
    }
}

TEST (ShaderText, AnApostropheJoinsLines)
{
    // Why the shader texts must not hold one: the quoted stretch swallows the marker line.
    const auto fragment = extractShaderSection ("#vertex___\n// it's\nv\n#fragment___\nf'\n", ShaderSection::fragment);
    // Only a mismatch is required; the exact merged text is left open.
    EXPECT_NE (fragment, juce::String ("f'\n"));
}

TEST (ShaderText, UnknownNameOrNoLookupGivesEmptyText)
{
    // Both a null lookup and a name the embedded table lacks give empty text rather than failing.
    EXPECT_TRUE (loadShaderText (nullptr, "QuilloLineShader_shader").isEmpty());
    EXPECT_TRUE (loadShaderText (&findEmbeddedResource, "HandleShader_shader").isEmpty());
}

TEST (ShaderText, EmbeddedShadersAreWellFormed)
{
    for (const char* name : { "QuilloLineShader_shader", "QuilloLineHQShader_shader", "RulerShader_shader" })
    {
        SCOPED_TRACE (name);
        const auto text = loadShaderText (&findEmbeddedResource, name);
        ASSERT_TRUE (text.isNotEmpty());
        EXPECT_FALSE (text.containsChar ('\'')) << "an apostrophe makes the splitter drop lines";

        for (auto section : { ShaderSection::vertex, ShaderSection::fragment })
        {
            const auto part = extractShaderSection (text, section);
            // The marker line itself is not copied, so each section starts directly with its
            // version line.
            EXPECT_TRUE (part.startsWith ("#version 330"));
            EXPECT_TRUE (part.contains ("void main()"));
            EXPECT_FALSE (part.contains ("smoothstep (") || part.contains ("smoothstep("))
                << "use ramp(): smoothstep with equal or reversed edges is undefined";
        }
    }
}

} // namespace
