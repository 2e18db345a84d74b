#pragma once

#include "framework/core/GlobalSettingsStore.h"
#include "product/editor/HvnZenthraAudioProcessorEditor.h"
#include "product/processor/HvnZenthraAudioProcessor.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace editortest21
{

// The product editor with its tick thread stopped: tests call frameTick by hand.
inline std::unique_ptr<HvnZenthraAudioProcessorEditor> makeEditor (HvnZenthraAudioProcessor& processor)
{
    auto editor = std::make_unique<HvnZenthraAudioProcessorEditor> (processor);
    editor->timerThread.stopThread (5000);
    return editor;
}

inline juce::String setting (ParamController& controller, const char* section, const char* key)
{
    juce::String out ("<absent>");
    controller.getSetting (section, key, {}, out);
    return out;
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

    std::unique_ptr<HvnZenthraAudioProcessor> processor;
};

} // namespace editortest21
