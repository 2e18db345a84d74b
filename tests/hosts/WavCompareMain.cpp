// Compares a recording with the file that was played in, sample for sample, after finding
// where in the recording the played signal starts.
//   quillo_wav_compare PLAYED RECORDED CHANNEL...
// The n-th CHANNEL is the played channel that recorded channel n must equal. Everything the
// recording holds outside the aligned signal must be silence.
#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>
#include <vector>

namespace
{

struct Samples
{
    double sampleRate = 0.0;
    std::vector<std::vector<int>> channels; // integer PCM, left-justified to 32 bits
};

bool readWav (const juce::File& file, Samples& out)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
    {
        std::cerr << "cannot read " << file.getFullPathName() << "\n";
        return false;
    }
    // Integer samples keep the comparison exact whatever the two files' bit depths are.
    if (reader->usesFloatingPointData)
    {
        std::cerr << file.getFullPathName() << ": expected integer PCM\n";
        return false;
    }

    const auto length = (int) reader->lengthInSamples;
    out.sampleRate = reader->sampleRate;
    out.channels.assign (reader->numChannels, std::vector<int> ((size_t) length));
    std::vector<int*> pointers;
    for (auto& ch : out.channels)
        pointers.push_back (ch.data());
    return reader->read (pointers.data(), (int) pointers.size(), 0, length, false);
}

// First and last index where any of the channels is not zero; first > last when all are silent.
std::pair<long, long> signalSpan (const std::vector<const std::vector<int>*>& channels)
{
    long first = -1, last = -2;
    for (const auto* ch : channels)
        for (long i = 0; i < (long) ch->size(); ++i)
            if ((*ch)[(size_t) i] != 0)
            {
                first = first < 0 ? i : std::min (first, i);
                last = std::max (last, i);
            }
    return { first, last };
}

} // namespace

int main (int argc, char** argv)
{
    if (argc < 4)
    {
        std::cerr << "usage: " << argv[0] << " PLAYED RECORDED CHANNEL...\n";
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    Samples played, recorded;
    if (! readWav (cwd.getChildFile (argv[1]), played) || ! readWav (cwd.getChildFile (argv[2]), recorded))
        return 1;

    std::vector<int> source;
    for (int i = 3; i < argc; ++i)
        source.push_back (juce::String (argv[i]).getIntValue());

    if (played.sampleRate != recorded.sampleRate)
    {
        std::cerr << "sample rates differ: " << played.sampleRate << " and " << recorded.sampleRate << "\n";
        return 1;
    }
    if (recorded.channels.size() != source.size())
    {
        std::cerr << "the recording has " << recorded.channels.size() << " channels, expected " << source.size() << "\n";
        return 1;
    }

    std::vector<const std::vector<int>*> expected, actual;
    for (size_t c = 0; c < source.size(); ++c)
    {
        if (source[c] < 0 || source[c] >= (int) played.channels.size())
        {
            std::cerr << "no channel " << source[c] << " in the played file\n";
            return 2;
        }
        expected.push_back (&played.channels[(size_t) source[c]]);
        actual.push_back (&recorded.channels[c]);
    }

    const auto [playedFirst, playedLast] = signalSpan (expected);
    const auto [recordedFirst, recordedLast] = signalSpan (actual);
    if (playedFirst < 0)
    {
        std::cerr << "the played channels are silent\n";
        return 2;
    }
    if (recordedFirst < 0)
    {
        std::cerr << "the recording is silent\n";
        return 1;
    }

    const long offset = recordedFirst - playedFirst;
    const long length = playedLast - playedFirst + 1;
    std::cout << "signal of " << length << " samples found at offset " << offset << "\n";
    if (playedFirst + offset + length > (long) actual[0]->size())
    {
        std::cerr << "the recording ends before the signal does\n";
        return 1;
    }

    int mismatches = 0;
    for (size_t c = 0; c < actual.size(); ++c)
        for (long n = playedFirst; n <= playedLast; ++n)
        {
            const int want = (*expected[c])[(size_t) n];
            const int got = (*actual[c])[(size_t) (n + offset)];
            if (want != got && mismatches++ < 10)
                std::cerr << "channel " << c << ", sample " << n << ": played " << want << ", recorded " << got << "\n";
        }

    if (recordedLast > playedLast + offset)
    {
        std::cerr << "the recording holds sound after the signal (up to sample " << recordedLast << ")\n";
        ++mismatches;
    }

    if (mismatches > 0)
    {
        std::cerr << mismatches << " mismatches\n";
        return 1;
    }
    std::cout << "identical on " << actual.size() << " channels\n";
    return 0;
}
