#pragma once

#include "framework/editor/StateClipboard.h"
#include "product/editor/HvnZenthraAudioProcessorEditor.h"
#include "product/processor/HvnZenthraAudioProcessor.h"

#include <memory>

// The product with its editor open, as a host shows it; the editor's tick thread is stopped so
// that the targets tick it themselves.
namespace fuzz
{
class ClipboardStandIn final : public hvn::Clipboard
{
public:
    void copyText (const juce::String& t) override { text = t; }
    juce::String getText() override { return text; }
    juce::String text;
};

struct ProductHarness
{
    ProductHarness()
    {
        editor->timerThread.stopThread (5000);
        editor->setSize (900, 700);
    }

    std::unique_ptr<HvnZenthraAudioProcessor> processor = std::make_unique<HvnZenthraAudioProcessor>();
    std::unique_ptr<HvnZenthraAudioProcessorEditor> editor = std::make_unique<HvnZenthraAudioProcessorEditor> (*processor);
};

// The bytes as a juce::String, unchecked, the way X11's clipboard and JUCE's file reading hand
// text over.
inline juce::String uncheckedText (const std::string& bytes)
{
    return juce::String (juce::CharPointer_UTF8 (bytes.data()), juce::CharPointer_UTF8 (bytes.data() + bytes.size()));
}
} // namespace fuzz
