#pragma once

#include <juce_core/juce_core.h>

#include <functional>

class HalvornAudioProcessor;

namespace hvn
{
// What the name editors of the dialogs accept: at most 32 characters from this set.
inline constexpr int maxTypedNameLength = 32;
extern const char* const typedNameCharacters;

// Instance name: the trimmed text must be non-empty and no live instance (this one included)
// may carry it exactly. A blanks-only text would otherwise empty the instance's name.
bool instanceNameAcceptable (const juce::String& text, const juce::StringArray& instanceNames);

// The names of all live instances, read under the registry lock.
juce::StringArray liveInstanceNames();

// New preset: the trimmed text must be non-empty and not name a preset of the bank in any
// letter case (`exists` is the bank's case-blind test).
bool newPresetNameAcceptable (const juce::String& text, const std::function<bool (const juce::String&)>& exists);

// Overwritten preset: as above, but the current preset's own name (same letter case) passes.
bool overwritePresetNameAcceptable (const juce::String& text, const juce::String& currentName,
                                    const std::function<bool (const juce::String&)>& exists);
} // namespace hvn
