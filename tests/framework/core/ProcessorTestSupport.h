#pragma once

#include "framework/core/HalvornAudioProcessor.h"
#include "framework/core/HostParameter.h"
#include "framework/core/TypedParameters.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A product on the processor base for the tests, and a stand-in for the host's audio thread.
namespace proctest
{

enum Index
{
    gain,    // dB, -30..10, 1 decimal, continuous
    mode,    // Low|Medium|High, sample-rate dependent
    enabled, // Off|On
    firstPlain // p3, p4, ...: plain 0..10 values
};

constexpr int numFactory = 2;
constexpr int numUser = 4;

inline const char* const factoryBankXml = R"(<presets>
  <preset _Name_="Default"><Halvorn gain="0.0" mode="Low" enabled="Off"/></preset>
  <preset _Name_="Loud"><Halvorn gain="6.0" mode="High" enabled="On" p3="4"/></preset>
</presets>)";

// gain, mode, enabled, then plain parameters up to numParams; two factory and four user slots.
inline std::unique_ptr<ParamManager> makeBank (int numParams = 6, int extraFlagsOfPlain = 0)
{
    auto bank = std::make_unique<ParamManager> (numParams, numFactory, numUser);
    bank->setParameter (gain, new DecibelParameter ("gain", "Gain Level", "dB", 1, {}, -30.0, 10.0, 0.0, 0));
    bank->setParameter (mode, new DiscreteParameter ("mode", "Mode", {}, 0, 2, 0, "Low|Medium|High",
                                                     Parameter::sampleRateDependent | Parameter::notAutomatable));
    bank->setParameter (enabled, new BooleanParameter ("enabled", "Enabled", {}, "Off|On", 0.0, Parameter::inverted));
    for (int i = firstPlain; i < numParams; ++i)
        bank->setParameter (i, new Parameter ("p" + juce::String (i), "P" + juce::String (i), {}, 0, {}, 0.0, 10.0,
                                              0.0, extraFlagsOfPlain));
    bank->addExtraString ("plotSourceInstance_0", {});
    bank->finishBank (juce::parseXML (juce::String (factoryBankXml)).get());
    return bank;
}

class TestProcessor : public HalvornAudioProcessor
{
public:
    static BusesProperties stereoBuses()
    {
        return BusesProperties()
            .withInput ("Input", juce::AudioChannelSet::stereo(), true)
            .withInput ("Sidechain", juce::AudioChannelSet::stereo(), true)
            .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
    }

    // More output than input channels.
    static BusesProperties monoInStereoOut()
    {
        return BusesProperties()
            .withInput ("Input", juce::AudioChannelSet::mono(), true)
            .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
    }

    explicit TestProcessor (std::unique_ptr<ParamManager> bank = makeBank(), const BusesProperties& buses = stereoBuses())
        : HalvornAudioProcessor (std::move (bank), buses)
    {
    }

    ~TestProcessor() override { leaveInstanceRegistry(); }

    void parameterChanged (int32_t index) override
    {
        changed.push_back (index);
        changedOnThread.push_back (std::this_thread::get_id());
        if (onChanged)
            onChanged (index);
    }

    void processDoubleBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&, bool bypassed) override
    {
        lastBypassed = bypassed;
        // Appended: a float block longer than a slice arrives in several calls.
        const int n = buffer.getNumSamples();
        const int seen = seenBlock.getNumSamples();
        seenBlock.setSize (buffer.getNumChannels(), seen + n, true, true);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            seenBlock.copyFrom (ch, seen, buffer, ch, 0, n);
        seenSlices.push_back (n);
        // Something the float path has to bring back: every sample doubled.
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.applyGain (ch, 0, buffer.getNumSamples(), 2.0);
    }

    Parameter& param (int index) { return controller.paramManager->getParameter (index); }
    ParamManager& bank() { return *controller.paramManager; }

    // Dispatches everything construction left pending, drops the other change bits and
    // forgets the calls.
    void settle()
    {
        {
            const juce::ScopedLock sl (getCallbackLock());
            dispatchParameterChanges();
        }
        for (int i = 0; i < bank().getNumParameters(); ++i)
            param (i).testAndClearChanged (-1);
        changed.clear();
        changedOnThread.clear();
    }

    std::vector<int> changed;
    std::vector<std::thread::id> changedOnThread;
    std::function<void (int)> onChanged;
    // Every sample the hook saw, and the length of each call.
    juce::AudioBuffer<double> seenBlock;
    std::vector<int> seenSlices;
    bool lastBypassed = false;
};

// Plays the host's audio thread: holds the processor's callback lock from construction to
// destruction and runs per-chunk steps only when asked, so a test decides exactly when a chunk
// boundary happens.
class AudioThreadStandIn
{
public:
    explicit AudioThreadStandIn (HalvornAudioProcessor& p) : processor (p)
    {
        thread = std::thread ([this] { run(); });
        std::unique_lock<std::mutex> l (mutex);
        cv.wait (l, [this] { return holding; });
    }

    ~AudioThreadStandIn()
    {
        {
            const std::lock_guard<std::mutex> l (mutex);
            quit = true;
        }
        cv.notify_all();
        thread.join();
    }

    // Runs `count` chunks of `samples` on the audio thread and waits until they are done.
    void runChunks (int count, int samples = 32)
    {
        std::unique_lock<std::mutex> l (mutex);
        chunkSamples = samples;
        chunksToRun += count;
        cv.notify_all();
        cv.wait (l, [this] { return chunksToRun == 0; });
    }

    // Asks for chunks without waiting for them.
    void startChunks (int count, int samples = 32)
    {
        const std::lock_guard<std::mutex> l (mutex);
        chunkSamples = samples;
        chunksToRun += count;
        cv.notify_all();
    }

    std::thread::id id() const { return thread.get_id(); }

private:
    void run()
    {
        const juce::ScopedLock sl (processor.getCallbackLock());
        std::unique_lock<std::mutex> l (mutex);
        holding = true;
        cv.notify_all();
        for (;;)
        {
            cv.wait (l, [this] { return quit || chunksToRun > 0; });
            if (quit)
                return;
            while (chunksToRun > 0)
            {
                const int samples = chunkSamples;
                l.unlock();
                processor.processBlockChunk (samples);
                l.lock();
                --chunksToRun;
            }
            cv.notify_all();
        }
    }

    HalvornAudioProcessor& processor;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable cv;
    bool holding = false;
    bool quit = false;
    int chunksToRun = 0;
    int chunkSamples = 32;
};

// One block the way a host sends it: under the callback lock.
template <typename Sample>
void processLikeAHost (juce::AudioProcessor& p, juce::AudioBuffer<Sample>& buffer)
{
    juce::MidiBuffer midi;
    const juce::ScopedLock sl (p.getCallbackLock());
    p.processBlock (buffer, midi);
}

} // namespace proctest
