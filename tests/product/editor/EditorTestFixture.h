#pragma once

#include "framework/core/GlobalSettingsStore.h"
#include "product/editor/HvnZenthraAudioProcessorEditor.h"
#include "product/processor/HvnZenthraAudioProcessor.h"
#include "product/processor/ZenthraParameters.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace editortest21
{

// The product editor with its tick thread stopped: tests call frameTick by hand.
inline std::unique_ptr<HvnZenthraAudioProcessorEditor> makeEditor (HvnZenthraAudioProcessor& processor)
{
    auto editor = std::make_unique<HvnZenthraAudioProcessorEditor> (processor);
    editor->timerThread.stopThread (5000);
    return editor;
}

// A test's own analysis thread, made through whichever constructor the analysis thread offers.
template <typename Thread>
std::unique_ptr<AnalyzerThread> makeAnalyzerThread (const char* name)
{
    if constexpr (std::is_default_constructible_v<Thread>)
        return std::make_unique<Thread>();
    else
        return std::make_unique<Thread> (nullptr, nullptr, 0, name, 3, 5.0);
}

inline juce::String setting (ParamController& controller, const char* section, const char* key)
{
    juce::String out ("<absent>");
    controller.getSetting (section, key, {}, out);
    return out;
}

// Shows plot 0 alone, reading source, through the test's own parameter setter.
template <typename SetParameter>
void showOnlyPlotZero (SetParameter&& set, int source)
{
    for (int n = 0; n < 4; ++n)
        set (hvn::zenthra::plotParamIndex (n, plotParamVisible), n == 0 ? 1 : 0);
    set (hvn::zenthra::plotParamIndex (0, plotParamSource), source);
}

class ProductEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hvntest::clearTestHome();
        GlobalSettingsStore::releaseDocument();
        processor = std::make_unique<HvnZenthraAudioProcessor>();
    }

    void TearDown() override
    {
        processor.reset();
        GlobalSettingsStore::releaseDocument();
    }

    void set (const char* section, const char* key, const juce::String& value)
    {
        processor->controller.setSetting (section, key, value);
    }

    Parameter& parameter (int index) { return processor->controller.paramManager->getParameter (index); }

    void setParameter (int index, double value)
    {
        auto& p = parameter (index);
        processor->setParameterFromEditor (index, p.valueToNormalised (value));
    }

    // The audio thread takes the tone's controls at its next block: one short block, then the tone.
    const ToneGenerator& toneAfterABlock()
    {
        juce::AudioBuffer<float> block (processor->getTotalNumInputChannels(), 32);
        block.clear();
        juce::MidiBuffer midi;
        const juce::ScopedLock sl (processor->getCallbackLock());
        processor->processBlock (block, midi);
        return processor->getToneGenerator();
    }

    std::unique_ptr<HvnZenthraAudioProcessor> processor;
};

// An editor at one scale whose open legend is pushed in from where it was put: at its default
// place the open panel runs past the plot's bottom and is shown higher up. What happens to it
// next must start from `put`, never from `seen`.
class PushedInLegendTest : public ProductEditorTest
{
protected:
    static constexpr const char* scales[] = { "1.0", "1.25", "1.5" };

    void openAt (const char* scale)
    {
        TearDown();
        SetUp();
        set ("ui_scale", "scale", scale);
        editor = makeEditor (*processor);
        editor->frameTick();
        put = { editor->r (90), editor->r (300) };
        editor->setLegendPosition (put.x, put.y);
        ASSERT_EQ (editor->legendPanel.getPosition(), put);
        editor->legendPanel.expandButton.setToggleState (true, juce::sendNotificationSync);
        ASSERT_TRUE (editor->legendPanel.isExpanded());
        seen = editor->legendPanel.getBounds();
        ASSERT_LT (seen.getY(), put.y) << "the open legend is not pushed in";
    }

    void TearDown() override
    {
        editor.reset();
        ProductEditorTest::TearDown();
    }

    std::unique_ptr<HvnZenthraAudioProcessorEditor> editor;
    juce::Point<int> put;
    juce::Rectangle<int> seen;
};

} // namespace editortest21
