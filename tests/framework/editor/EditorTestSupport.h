#pragma once

#include "framework/core/GlobalSettingsStore.h"
#include "framework/core/ProcessorTestSupport.h"
#include "framework/editor/HalvornEditor.h"
#include "support/TestHome.h"

#include <memory>

// A small editor on the framework's base, standing in for the product editor.
namespace editortest
{

class TestEditor : public HalvornEditor
{
public:
    explicit TestEditor (HalvornAudioProcessor& p, bool keepTicking = false) : HalvornEditor (p)
    {
        // Tests drive the tick by hand; a running thread would only queue messages.
        if (! keepTicking)
            timerThread.stopThread (5000);
    }

    void onFrameTick() override { ++onFrameTickCalls; }

    void ticks (int count)
    {
        for (int i = 0; i < count; ++i)
            frameTick();
    }

    int onFrameTickCalls = 0;
};

// A first start: an empty maker folder and no settings document.
inline void freshSettings()
{
    hvntest::clearTestHome();
    GlobalSettingsStore::releaseDocument();
}

inline juce::String setting (ParamController& controller, const char* section, const char* key)
{
    juce::String out ("<absent>");
    controller.getSetting (section, key, {}, out);
    return out;
}

} // namespace editortest
