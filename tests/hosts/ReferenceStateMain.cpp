// Makes a plug-in state that shows a reference beside the live input, as a user's session would
// after loading a reference mix: it writes a music-like stereo WAV file (a "reference mix" with a
// fuller low end and a gentle top), analyses it offline exactly as the editor does, puts the
// result into the recent-reference slot 0 of the UI state and sets plot 1 to show that file.
// The host program opens the editor with this state (quillo_host_editor --state).
//
//   quillo_reference_state --wav FILE --state FILE [--seconds N]
//
// The file's name (with its extension) is the reference's name: the legend shows it.
#include "hosts/PinkNoise.h"
#include "hosts/ProgramMain.h"
#include "product/editor/AnalyzerThread.h"
#include "product/processor/HvnZenthraAudioProcessor.h"
#include "product/processor/ZenthraParameters.h"

#include <cmath>
#include <iostream>

namespace
{

int usage (const char* program)
{
    std::cerr << "usage: " << program << " --wav FILE --state FILE [--seconds N]\n";
    return 2;
}

// One-pole low-pass and high-pass stages, enough to tilt noise like a mastered mix.
struct OnePole
{
    double a = 0.0, y = 0.0;
    OnePole (double cutoff, double rate) : a (std::exp (-juce::MathConstants<double>::twoPi * cutoff / rate)) {}
    double lowPass (double x) noexcept { return y = (1.0 - a) * x + a * y; }
};

// A steady "finished mix": pink noise with a lifted low end and a softened top, a kick on every
// beat, a bass line and a sustained pad. Stereo through slightly different noise on each side.
bool writeReferenceMix (const juce::File& file, double sampleRate, double seconds)
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;
    const auto length = (int) (sampleRate * seconds);
    juce::AudioBuffer<float> buffer (2, length);

    juce::Random random (20260);
    hvntest::PinkNoise pink[2];
    OnePole lowShelf[2] { { 120.0, sampleRate }, { 120.0, sampleRate } };
    OnePole top[2] { { 9000.0, sampleRate }, { 9000.0, sampleRate } };
    double bassPhase = 0.0, padPhase[3] {}, kickPhase = 0.0;
    static const double bassNotes[4] = { 55.0, 43.65, 49.0, 65.41 };
    static const double pad[3] = { 220.0, 277.18, 329.63 };
    const auto beat = (int) (sampleRate * 0.5);

    for (int i = 0; i < length; ++i)
    {
        // Kick: a falling sine with a short decay on every beat.
        const int sinceBeat = i % beat;
        const double t = sinceBeat / sampleRate;
        const double kickFreq = 45.0 + 90.0 * std::exp (-t * 30.0);
        if (sinceBeat == 0)
            kickPhase = 0.0;
        kickPhase += twoPi * kickFreq / sampleRate;
        const double kick = 0.5 * std::sin (kickPhase) * std::exp (-t * 9.0);

        const double bassFreq = bassNotes[(i / (4 * beat)) % 4];
        bassPhase = std::fmod (bassPhase + twoPi * bassFreq / sampleRate, twoPi);
        const double bass = 0.18 * (std::sin (bassPhase) + 0.3 * std::sin (2.0 * bassPhase));

        double pads = 0.0;
        for (int k = 0; k < 3; ++k)
        {
            padPhase[k] = std::fmod (padPhase[k] + twoPi * pad[k] / sampleRate, twoPi);
            for (int h = 1; h <= 6; ++h)
                pads += std::sin (padPhase[k] * h) / (h * h * 1.5);
        }
        pads *= 0.03;

        for (int ch = 0; ch < 2; ++ch)
        {
            const double noise = pink[ch].next (random.nextFloat() * 2.0f - 1.0f);

            // Lifted lows (noise plus its own low-passed part), a softened top.
            const double shaped = noise + 1.5 * lowShelf[ch].lowPass (noise);
            const double mix = 0.12 * (0.6 * shaped + 0.4 * top[ch].lowPass (shaped)) + kick + bass + pads;
            buffer.setSample (ch, i, (float) (0.5 * mix));
        }
    }

    file.deleteFile();
    std::unique_ptr<juce::FileOutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, 2, 24, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (buffer, 0, length);
}

void setChoice (HvnZenthraAudioProcessor& processor, int32_t index, double value)
{
    auto& parameter = processor.controller.paramManager->getParameter (index);
    processor.setParameterFromEditor (index, parameter.valueToNormalised (value));
}

int run (int argc, char** argv)
{
    juce::String wavPath, statePath;
    double seconds = 20.0;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        const auto next = [&]() -> juce::String { return i + 1 < argc ? juce::String (argv[++i]) : juce::String(); };
        if (arg == "--wav")
            wavPath = next();
        else if (arg == "--state")
            statePath = next();
        else if (arg == "--seconds")
            seconds = next().getDoubleValue();
        else
            return usage (argv[0]);
    }
    if (wavPath.isEmpty() || statePath.isEmpty() || ! (seconds >= 1.0 && seconds <= 600.0))
        return usage (argv[0]);

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto wavFile = cwd.getChildFile (wavPath);
    const auto stateFile = cwd.getChildFile (statePath);
    constexpr double sampleRate = 48000.0;
    if (! wavFile.getParentDirectory().createDirectory() || ! writeReferenceMix (wavFile, sampleRate, seconds))
    {
        std::cerr << "cannot write " << wavFile.getFullPathName() << "\n";
        return 1;
    }

    HvnZenthraAudioProcessor processor;
    processor.prepareToPlay (sampleRate, 512);

    // The offline analysis as the editor runs it for the plug-in's current window and precision.
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (wavFile));
    if (reader == nullptr || ! AnalyzerThread::isUsable (*reader))
    {
        std::cerr << "cannot read " << wavFile.getFullPathName() << " back\n";
        return 1;
    }
    auto& bank = *processor.controller.paramManager;
    constexpr std::int32_t windowKindForType[] = { 0, 3, 1, 2 };
    constexpr double resolutionForPrecision[] = { 10.0, 5.0, 2.5 };
    const int window = juce::jlimit (0, 3, bank.getParameter (paramFftWindowType).getIntValue());
    const int precision = juce::jlimit (0, 2, bank.getParameter (paramFftPrecision).getIntValue());

    auto averager = std::make_unique<FileSpectrumAverager>();
    if (! averager->configure (windowKindForType[window], reader->sampleRate, resolutionForPrecision[precision]))
    {
        std::cerr << "the analyser cannot be configured\n";
        return 1;
    }
    AnalyzerThread::analyse (*reader, *averager, nullptr, {});
    PlotDataRecord record;
    averager->getAverage (record);
    std::cout << "analysed " << wavFile.getFileName() << ": " << (juce::int64) averager->getFrameCount() << " frames, "
              << record.vectors[PlotDataRecord::frequencyVector].size() << " bins\n";

    // Plot 1 shows the file: a smoothed line in a colour of its own beside the live plot 0.
    using namespace hvn::zenthra;
    const auto name = wavFile.getFileName();
    setChoice (processor, plotParamIndex (1, plotParamVisible), 1.0);
    setChoice (processor, plotParamIndex (1, plotParamSource), sourceFile);
    setChoice (processor, plotParamIndex (1, plotParamSmoothing), 3);  // 1/6 oct
    setChoice (processor, plotParamIndex (1, plotParamDetection), 1);  // RMS: the mean of the file
    setChoice (processor, plotParamIndex (1, plotParamStyle), 0);      // Line
    setChoice (processor, plotParamIndex (1, plotParamColour), 1);     // Orange
    processor.controller.setPresetStrings ("plotSourceFile_1", name);
    processor.uiState.with ([&] (juce::XmlElement& s)
    {
        s.setAttribute ("plotSourceFileData_0", encodePlotData (record));
        s.setAttribute ("plotSourceFileName_0", name);
    });

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    processor.releaseResources();
    if (! stateFile.getParentDirectory().createDirectory() || ! stateFile.replaceWithData (state.getData(), state.getSize()))
    {
        std::cerr << "cannot write " << stateFile.getFullPathName() << "\n";
        return 1;
    }
    std::cout << "state: " << stateFile.getFullPathName() << " (" << (juce::int64) state.getSize() << " bytes)\n";
    return 0;
}

} // namespace

int main (int argc, char** argv)
{
    // The plug-in reads and writes its settings under HOME: a temporary one.
    return hvntest::programMain (argc, argv, run, "/tmp/quillo-reference-state-XXXXXX");
}
