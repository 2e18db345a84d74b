/*
 * Tests the overlays' naming rules and share-text helpers as plain functions, without building any
 * dialog. Instance names are checked against a list of live names, and preset names against a
 * callback that asks the bank whether a name exists. The share tests check that the preset-name
 * attribute is put in after the element name, replaced rather than repeated, and removed for an
 * empty name. They also check that the mail link percent-escapes its subject and body, and that
 * clipboard and link output go through replaceable functions the test can capture.
 */
#include "framework/overlays/NameRules.h"
#include "framework/overlays/ShareText.h"

#include <gtest/gtest.h>

namespace
{
TEST (NameRules, InstanceNamesAreTestedTrimmedAndExactly)
{
    // Both names count as taken, so the rules reject either one, whichever instance is being
    // renamed.
    const juce::StringArray live { "HVN Quillo", "Bus 2" };

    // Names are trimmed before comparing, so " Bus 2 " is refused like "Bus 2". The comparison
    // itself is case-sensitive, so "bus 2" is a new name.
    const struct { const char* text; bool ok; } cases[] = {
        { "", false },
        { "   ", false },          // would empty the instance's name
        { "Bus 2", false },
        { " Bus 2 ", false },      // the processor would refuse it after trimming
        { "HVN Quillo", false },
        { "bus 2", true },         // other letter case: another name
        { "Drums ", true },
        { "Bus 3", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (hvn::instanceNameAcceptable (c.text, live), c.ok) << "'" << c.text << "'";
}

TEST (NameRules, PresetNamesAgainstTheBank)
{
    const juce::StringArray bank { "Default", "Warm" };
    int asked = 0;
    // Each call to the lookup is counted in asked, so the test can tell whether the rules asked
    // the bank at all.
    const auto exists = [&] (const juce::String& name)
    {
        ++asked;
        // The bank's own test: case-blind, untrimmed.
        for (const auto& n : bank)
            if (n.toLowerCase() == name.toLowerCase())
                return true;
        return false;
    };

    // Overwrite accepts an existing name only when its trimmed form equals the current name
    // exactly. "Warm " trims to "Warm" and passes, while "warm" exists case-blind but differs in
    // case. New names pass both tests.
    const struct { const char* text; bool create, overwrite; } cases[] = {
        // text         create  overwrite (current preset "Warm")
        { "",           false,  false },
        { "  ",         false,  false },
        { "Warm",       false,  true },   // the current name: overwrite without renaming
        { "Warm ",      false,  true },
        { "warm",       false,  false },  // exists, and differs from the current name in case
        { "WARM",       false,  false },
        { "Default",    false,  false },
        { " default",   false,  false },
        { "Cold",       true,   true },
        { "Drums ",     true,   true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (hvn::newPresetNameAcceptable (c.text, exists), c.create);
        EXPECT_EQ (hvn::overwritePresetNameAcceptable (c.text, "Warm", exists), c.overwrite);
    }

    // An empty trimmed name never reaches the bank.
    asked = 0;
    // asked stays 0 only if the blanks-only name is refused on its trim alone, before the lambda
    // runs.
    hvn::newPresetNameAcceptable ("   ", exists);
    EXPECT_EQ (asked, 0);
}

TEST (NameRules, TypedCharacterSet)
{
    const juce::String allowed (hvn::typedNameCharacters);
    // 10 digits plus 26 lower-case and 26 upper-case letters plus six punctuation characters give
    // 68, so one extra character fails the count.
    EXPECT_EQ (allowed.length(), 10 + 26 + 26 + 6); // digits, letters, " ()-+,"
    for (auto c : { '"', '<', '>', '&', '\'', '=', '/', '.' })
        EXPECT_FALSE (allowed.containsChar (c)) << c;
}

//==============================================================================
const juce::String shellCode = R"(<HVNQuillo fftRange="120 dB" plotVisible_0="On"/>)";

TEST (ShareText, PresetNameAttributeGoesFirstAndIsReplacedNotRepeated)
{
    const auto named = [] (const char* name) { return juce::String (R"(<HVNQuillo _preset_name=")") + name + R"(" fftRange="120 dB" plotVisible_0="On"/>)"; };

    // An empty name removes any existing attribute. Any other name, blanks included, goes in as `
    // _preset_name="..."` at the first blank of the code, or in front of the code when it has no
    // blank.
    const struct { juce::String code; const char* name; juce::String expected; } cases[] = {
        { shellCode,         "",          shellCode },
        { shellCode,         "Night Mix", named ("Night Mix") },
        { shellCode,         "  ",        named ("  ") },        // blanks are a name, untrimmed
        { named ("Mix"),     "Mix 2",     named ("Mix 2") },
        { named ("Mix"),     "",          shellCode },
        { "<HVNQuillo/>",    "",          "<HVNQuillo/>" },
        // No blank after the element name: there is nothing to put the attribute after.
        { "<HVNQuillo/>",    "X",         R"( _preset_name="X"<HVNQuillo/>)" },
        { "",                "X",         R"( _preset_name="X")" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.code + " / " + c.name);
        EXPECT_EQ (hvn::applySharePresetName (c.code, c.name), c.expected);
    }
}

TEST (ShareText, TypingAndDeletingANameCharacterByCharacterEndsWithTheShellsCode)
{
    // The overlay rebuilds its code from the previous code on every edit.
    auto code = shellCode;
    const juce::String name ("Night Mix");

    // Each pass feeds the previous result back in, so a repeated attribute would pile up; the
    // index check below shows there is exactly one.
    for (int i = 1; i <= name.length(); ++i)
        code = hvn::applySharePresetName (code, name.substring (0, i));

    EXPECT_EQ (code, R"(<HVNQuillo _preset_name="Night Mix" fftRange="120 dB" plotVisible_0="On"/>)");
    EXPECT_EQ (code.indexOf ("_preset_name"), code.lastIndexOf ("_preset_name"));

    // The loop runs down to i == 0, the empty name, which must remove the attribute and give back
    // the starting code unchanged.
    for (int i = name.length() - 1; i >= 0; --i)
        code = hvn::applySharePresetName (code, name.substring (0, i));

    EXPECT_EQ (code, shellCode);
}

TEST (ShareText, MailLinkIsTheEscapedSubjectAndBody)
{
    // The subject is the given product name followed by " Preset", and the body wraps the code
    // between two dashed marker lines.
    const auto url = hvn::makeShareMailLink ("HVN Quillo", R"(<HVNQuillo _preset_name="Night Mix" fftRange="120 dB"/>)");

    // toString(true) includes the parameters. Spaces appear as %20, commas as %2C, newlines as
    // %0A, and the code's quotes, angle brackets, equals sign and slash as %22, %3C, %3E, %3D and
    // %2F.
    EXPECT_EQ (url.toString (true),
               "mailto:?subject=HVN%20Quillo%20Preset&body=This%20e-mail%20contains%20a%20HVN%20Quillo%20Preset."
               "%20To%20load%20it%2C%20just%20copy%20and%20paste%20the%20code%20below%20into%20a%20HVN%20Quillo"
               "%20instance.%0A%0A--------%20copy%20code%20below%20this%20line%20--------%0A%0A%3CHVNQuillo%20"
               "_preset_name%3D%22Night%20Mix%22%20fftRange%3D%22120%20dB%22%2F%3E%0A%0A--------%20copy%20code"
               "%20above%20this%20line%20--------%0A%0A%0A");

    // Nothing a shell reads inside double quotes survives unescaped.
    for (auto c : { '"', '$', '`', '\\', '\n', '<', '>', ' ' })
        EXPECT_FALSE (url.toString (true).containsChar (c)) << (int) c;

    // The assert on the names guards the params[1] index, which is the body, and the decoded
    // values give back the raw text with its blank lines.
    const auto params = url.getParameterValues();
    ASSERT_EQ (url.getParameterNames(), (juce::StringArray { "subject", "body" }));
    EXPECT_TRUE (params[1].contains ("\n\n-------- copy code below this line --------\n\n<HVNQuillo "));
    EXPECT_TRUE (params[1].endsWith ("/>\n\n-------- copy code above this line --------\n\n\n"));
}

TEST (ShareText, ClipboardAndLinksGoThroughTheirReplaceableFunctions)
{
    juce::StringArray copied, opened;
    // Both lambdas hold references to the local arrays. They are cleared to nullptr before the
    // checks so that nothing calls them after this test returns.
    hvn::setClipboardSink ([&] (const juce::String& t) { copied.add (t); });
    hvn::setLinkOpener ([&] (const juce::URL& u) { opened.add (u.toString (true)); });

    hvn::copyTextToClipboard ("abc");
    hvn::openLink (juce::URL ("mailto:").withParameter ("subject", "x y"));

    hvn::setClipboardSink (nullptr);
    hvn::setLinkOpener (nullptr);

    EXPECT_EQ (copied, juce::StringArray { "abc" });
    // The link reaches the opener with its parameter already escaped, so "x y" arrives as x%20y.
    EXPECT_EQ (opened, juce::StringArray { "mailto:?subject=x%20y" });
}
} // namespace
