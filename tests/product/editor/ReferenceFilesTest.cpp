/*
 * Tests how the editor turns reference files into plot data. Audio files are analysed on a
 * background thread whose record is handed back to the recent list and to the plots, while
 * plot-data files are decoded directly. Helpers write tone files in several formats, build
 * synthetic records and forge malformed inputs; a gated reader holds an analysis inside its read,
 * and an immutable folder and a log recorder expose failures. The fixture gives each test an empty
 * folder and replaces the platform alert hook with one that collects messages, restoring both in
 * TearDown. Each test drives loadReferenceFile, rememberReferenceFile, savePlotData or the source
 * menu, then checks parameters, preset strings, stored UI state and the post-processors.
 */
#include "EditorTestFixture.h"

#include "framework/overlays/PlatformServices.h"
#include "product/processor/ZenthraParameters.h"
#include "support/MessageLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace editortest21;
using namespace hvn::zenthra;

namespace
{
// Selects which JUCE writer writeTone creates.
enum class Format { wav, flac, ogg };

// A sine of `frequency` (left), its half-level copy (right), or one channel for mono files.
// `badSample` >= 0 puts a NaN there (32-bit float WAV only).
juce::File writeTone (const juce::File& file, Format format, int channels, int samples, double frequency,
                      int badSample = -1, double sampleRate = 48000.0)
{
    // Deleted first because a juce::FileOutputStream writes at the end of an existing file, so a
    // leftover file would otherwise keep its old bytes ahead of the new ones.
    file.deleteFile();
    std::unique_ptr<juce::AudioFormat> audioFormat;
    int bits = 16;
    switch (format)
    {
        // Only the NaN case switches to 32 bits, because JUCE's WAV writer stores 32-bit data as
        // float, and a 16-bit integer sample cannot hold a NaN.
        case Format::wav:  audioFormat = std::make_unique<juce::WavAudioFormat>(); bits = badSample >= 0 ? 32 : 16; break;
        case Format::flac: audioFormat = std::make_unique<juce::FlacAudioFormat>(); break;
        case Format::ogg:  audioFormat = std::make_unique<juce::OggVorbisAudioFormat>(); break;
    }
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (! stream->openedOk())
        return {};
    // The last argument picks entry 5 of the Ogg quality options and entry 0 for the other
    // formats.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        audioFormat->createWriterFor (stream.get(), sampleRate, (unsigned int) channels, bits, {},
                                      format == Format::ogg ? 5 : 0));
    if (writer == nullptr)
        return {};
    // On success the writer owns the stream and deletes it along with itself, so the unique_ptr
    // lets go only once a writer exists. If creation fails, the unique_ptr still deletes the
    // stream on return.
    stream.release();

    // At least one frame long so the buffer is always valid. With zero samples nothing is written
    // from it, and the file holds only the header the writer produces when it is destroyed.
    juce::AudioBuffer<float> buffer (channels, juce::jmax (1, samples));
    for (int i = 0; i < samples; ++i)
    {
        // Amplitude 0.5 leaves headroom. At 1 kHz and a 48 kHz rate, each cycle spans 48 samples.
        const auto x = (float) (0.5 * std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate));
        buffer.setSample (0, i, x);
        if (channels > 1)
            buffer.setSample (1, i, 0.5f * x);
    }
    // An index outside the written range is ignored. An in-range badSample sets that frame to NaN
    // on every channel.
    if (badSample >= 0 && badSample < samples)
        for (int c = 0; c < channels; ++c)
            buffer.setSample (c, badSample, std::numeric_limits<float>::quiet_NaN());
    if (samples > 0)
        writer->writeFromAudioSampleBuffer (buffer, 0, samples);
    return file;
}

// A record with `bins` frequencies 10 Hz apart and one bump of power at `peakBin`.
PlotDataRecord makeRecord (int bins, int peakBin, double peakPower = 1.0)
{
    // vectors[0] holds frequencies 0, 10, 20 Hz and so on, so bin i sits at 10 * i Hz; for
    // example, bin 100 is 1000 Hz.
    PlotDataRecord record;
    for (int i = 0; i < bins; ++i)
        record.vectors[0].push_back (10.0 * i);
    for (int k = 1; k < PlotDataRecord::numVectors; ++k)
    {
        // Every data vector starts at a small floor, and only peakBin is raised. peakBin must lie
        // below bins, since it is used as an index unchecked.
        record.vectors[(size_t) k].assign ((size_t) bins, 1.0 / 1024.0); // exact in float32
        // Vectors 1 to 5 get twice peakPower and vectors 6 onward exactly peakPower. With the
        // default of 1.0, the tests therefore read 2.0 from vectors[1] and 1.0 from vectors[6] at
        // the bump.
        record.vectors[(size_t) k][(size_t) peakBin] = peakPower * (k < 6 ? 2.0 : 1.0);
    }
    return record;
}

// The text form of an arbitrary float blob.
juce::String blobText (std::initializer_list<float> values)
{
    // The floats are appended as raw bytes in host order. JUCE's toBase64Encoding then writes the
    // byte count, a dot and its own encoding: the same text form that the hostile cases build
    // their prefixes around.
    juce::MemoryBlock block;
    for (float v : values)
        block.append (&v, sizeof (float));
    return block.toBase64Encoding();
}

// Returns the frequency-column entry at the index of the vector's first maximum.
double peakFrequency (const PlotDataRecord& record, int vector)
{
    const auto& v = record.vectors[(size_t) vector];
    const auto at = (size_t) (std::max_element (v.begin(), v.end()) - v.begin());
    return record.vectors[0][at];
}

// Checks every vector, the frequency column included, for NaN or infinity.
bool allFinite (const PlotDataRecord& record)
{
    for (const auto& v : record.vectors)
        for (double x : v)
            if (! std::isfinite (x))
                return false;
    return true;
}

// Makes a folder refuse new entries even for the superuser; undone by the destructor.
struct ImmutableFolder
{
    // applied records whether setting the flag worked, so the destructor clears only a flag this
    // object set.
    explicit ImmutableFolder (const juce::File& f) : folder (f) { applied = setFlag (true); }
    ~ImmutableFolder()
    {
        if (applied)
            setFlag (false);
    }

    // Reads the inode flags, sets or clears FS_IMMUTABLE_FL and writes them back. This returns
    // false when the open or either ioctl fails, for example without the privilege to change the
    // flag or on a filesystem without these flags.
    bool setFlag (bool on)
    {
        // O_DIRECTORY makes the open fail unless the path is a folder.
        const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok)
        {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close (fd);
        return ok;
    }

    juce::File folder;
    bool applied = false;
};

// A reader whose first read stalls, as one from a stalled disk or network storage does, until
// the test opens the gate (or 30 s pass, a hang guard for an editor that would wait for it).
struct ReadGate
{
    // Each event is manual-reset, so once signalled it stays signalled. Later waits, including the
    // wait (0) probes, then all see it.
    juce::WaitableEvent entered { true }, open { true }, returned { true }, deleted { true };
};

// Reports 8 analyzer blocks of 48 kHz stereo float audio whatever the stream holds, and delivers
// silence.
class GatedReader : public juce::AudioFormatReader
{
public:
    GatedReader (juce::InputStream* in, std::shared_ptr<ReadGate> g)
        : juce::AudioFormatReader (in, "Gated"), gate (std::move (g))
    {
        sampleRate = 48000.0;
        bitsPerSample = 32;
        usesFloatingPointData = true;
        numChannels = 2;
        lengthInSamples = 8 * AnalyzerThread::blockSize;
    }
    // Signals deleted so the test can confirm that the processor eventually destroyed the reader.
    ~GatedReader() override { gate->deleted.signal(); }

    bool readSamples (int* const* dest, int numDest, int offset, juce::int64, int numSamples) override
    {
        // Only the first call reaches this branch, since entered stays set once signalled. That
        // call announces itself, blocks until open is signalled or 30 s pass, then signals
        // returned.
        if (! gate->entered.wait (0))
        {
            gate->entered.signal();
            gate->open.wait (30000);
            gate->returned.signal();
        }
        // Null destination channels are skipped. Each requested channel is zero-filled from
        // offset, so the analysis always reads silence.
        for (int c = 0; c < numDest; ++c)
            if (dest[c] != nullptr)
                std::fill_n (dest[c] + offset, numSamples, 0);
        return true;
    }

private:
    std::shared_ptr<ReadGate> gate;
};

// Claims the .gated extension. Registering it with a format manager therefore routes such files to
// a GatedReader that shares the test's gate.
class GatedFormat : public juce::AudioFormat
{
public:
    explicit GatedFormat (std::shared_ptr<ReadGate> g) : juce::AudioFormat ("Gated", ".gated"), gate (std::move (g)) {}
    juce::Array<int> getPossibleSampleRates() override { return { 48000 }; }
    juce::Array<int> getPossibleBitDepths() override { return { 32 }; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    juce::AudioFormatReader* createReaderFor (juce::InputStream* in, bool) override { return new GatedReader (in, gate); }
    using juce::AudioFormat::createWriterFor;
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                              const juce::StringPairArray&, int) override
    {
        // Writing is never offered; only reading is used.
        return nullptr;
    }

private:
    std::shared_ptr<ReadGate> gate;
};

// Records what JUCE logs; a thread that juce::Thread::stopThread kills says so here.
struct LogRecorder : juce::Logger
{
    // Installs itself as JUCE's current logger and restores the previous logger on destruction.
    LogRecorder() : previous (juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger (this); }
    ~LogRecorder() override { juce::Logger::setCurrentLogger (previous); }
    void logMessage (const juce::String& message) override
    {
        // Messages can arrive from any thread, so every access to lines takes the lock.
        const juce::ScopedLock sl (lock);
        lines.add (message);
    }
    juce::StringArray get()
    {
        const juce::ScopedLock sl (lock);
        return lines;
    }

    juce::Logger* previous;
    juce::CriticalSection lock;
    juce::StringArray lines;
};

class ReferenceFilesTest : public ProductEditorTest
{
protected:
    void SetUp() override
    {
        ProductEditorTest::SetUp();
        // Deleted and recreated so each test starts with an empty folder.
        folder = hvntest::testHome().getChildFile ("references");
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory().wasOk());
        // The hooks are copied whole and restored in TearDown, so the alert capture never outlives
        // the test.
        savedHooks = hvnplatform::hooks();
        // Each alert is stored as "title: message" instead of being shown; refusalOf builds the
        // matching text.
        hvnplatform::hooks().alert = [this] (hvnplatform::AlertIcon, const juce::String& title, const juce::String& message,
                                             const juce::String&, juce::Component*)
        { alerts.add (title + ": " + message); };
    }

    void TearDown() override
    {
        hvnplatform::hooks() = savedHooks;
        // Read-only flags set by a test would block deleteRecursively, so they are cleared
        // recursively first.
        folder.setReadOnly (false, true);
        folder.deleteRecursively();
        ProductEditorTest::TearDown();
    }

    // The one alert a refused reference file gives.
    static juce::StringArray refusalOf (const juce::File& file)
    {
        // The alert list a refused file must produce: exactly one entry, naming the file's full
        // path.
        return { "Load Reference: The reference could not be read from\n" + file.getFullPathName() };
    }

    // Lets the analysis of plot n run to its end, serving its message-manager lock requests.
    static void waitForAnalysis (HvnZenthraAudioProcessorEditor& editor, int n)
    {
        // pumpUntil keeps the message loop running, which the analysis needs for its hand-over.
        // The 30 s limit fails the test instead of letting it hang.
        ASSERT_TRUE (hvntest::pumpUntil ([&] { return ! editor.isAnalysingReference (n); }, 30000));
    }

    // The record that an audio file's analysis hands to the recent list.
    PlotDataRecord analyse (const juce::File& file)
    {
        // Uses a fresh editor per call and analyses into plot 0.
        auto editor = makeEditor (*processor);
        EXPECT_TRUE (editor->loadReferenceFile (0, file));
        waitForAnalysis (*editor, 0);
        PlotDataRecord record;
        // Copied out because recentReferences belongs to the editor, which is destroyed on return.
        record.assign (editor->recentReferences[0]);
        EXPECT_EQ (record.name, file.getFileName());
        return record;
    }

    // Reads the plot's source choice and preset strings from the processor, so they stay readable
    // whichever editor changed them.
    int source (int n) { return parameter (plotParamIndex (n, plotParamSource)).getIntValue(); }
    juce::String fileString (int n)
    {
        return processor->controller.paramManager->getPresetString ("plotSourceFile_" + juce::String (n));
    }
    juce::String instanceString (int n)
    {
        return processor->controller.paramManager->getPresetString ("plotSourceInstance_" + juce::String (n));
    }

    juce::File folder;
    hvnplatform::Hooks savedHooks;
    juce::StringArray alerts;
};
} // namespace

//==============================================================================
TEST_F (ReferenceFilesTest, OfflineAnalysisOfAToneFilePeaksAtItsFrequency)
{
    const struct
    {
        Format format;
        const char* name;
    } cases[] = { { Format::wav, "tone.wav" }, { Format::flac, "tone.flac" }, { Format::ogg, "tone.ogg" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // One second of a stereo 1 kHz tone at 48 kHz, written in each format.
        const auto file = writeTone (folder.getChildFile (c.name), c.format, 2, 48000, 1000.0);
        ASSERT_TRUE (file.existsAsFile());

        auto editor = makeEditor (*processor);
        ASSERT_TRUE (editor->loadReferenceFile (1, file));
        // The plot switches to the file at once; the analysis follows.
        EXPECT_EQ (source (1), sourceFile);
        EXPECT_EQ (fileString (1), c.name);
        EXPECT_EQ (editor->legendPanel.rows[1].sourceButton.getButtonText(), "tone");
        // The analyzer thread exists as soon as the call returns, before any analysis has
        // finished.
        ASSERT_NE (editor->analyzerThreads[1], nullptr);
        EXPECT_EQ (editor->analyzerThreads[1]->getThreadName(), "analyzer");
        waitForAnalysis (*editor, 1);

        const auto& record = editor->recentReferences[0];
        EXPECT_EQ (record.name, c.name);
        ASSERT_GT (record.vectors[0].size(), 100u);
        // Vectors 5 and 10 are skipped; the mono test shows them as zero when both channels match.
        for (int vector : { 1, 2, 3, 4, 6, 7, 8, 9 })
            EXPECT_NEAR (peakFrequency (record, vector), 1000.0, 5.0) << vector;
        // The right channel is the left at half level: a quarter of the power.
        const auto at = (size_t) (std::max_element (record.vectors[7].begin(), record.vectors[7].end())
                                  - record.vectors[7].begin());
        EXPECT_NEAR (record.vectors[8][at] / record.vectors[7][at], 0.25, 0.02);

        // The record lands in recent slot 0 and is mirrored into the UI state as a file name and
        // an encoded record under index 0.
        EXPECT_EQ (processor->uiState.get().getStringAttribute ("plotSourceFileName_0"), c.name);
        EXPECT_EQ (processor->uiState.get().getStringAttribute ("plotSourceFileData_0"), encodePlotData (record));
        EXPECT_TRUE (editor->postProcessors[1].referenceDataShown);
        EXPECT_EQ (editor->postProcessors[1].referenceData.vectors[0], record.vectors[0]);

        // The editor is destroyed and the UI state emptied, so each format starts from an empty
        // recent list.
        editor.reset();
        processor->uiState.set (juce::XmlElement ("param"));
    }
}

TEST_F (ReferenceFilesTest, OneFileInTwoPlotsEndsInBothAndOnceInTheList)
{
    const auto file = writeTone (folder.getChildFile ("both.wav"), Format::wav, 2, 24000, 1000.0);
    auto editor = makeEditor (*processor);
    ASSERT_TRUE (editor->loadReferenceFile (0, file));
    ASSERT_TRUE (editor->loadReferenceFile (3, file));
    // Each plot runs its own analysis, and both must end before the list is checked.
    waitForAnalysis (*editor, 0);
    waitForAnalysis (*editor, 3);

    EXPECT_EQ (editor->recentReferences[0].name, "both.wav");
    // The second hand-over of the same name reuses slot 0 instead of filling slot 1.
    EXPECT_EQ (editor->recentReferences[1].name, "");
    for (int n : { 0, 3 })
    {
        EXPECT_TRUE (editor->postProcessors[n].referenceDataShown) << n;
        EXPECT_EQ (editor->postProcessors[n].referenceData.vectors[6], editor->recentReferences[0].vectors[6]) << n;
    }
}

TEST_F (ReferenceFilesTest, AnalysisFollowsWindowAndPrecision)
{
    const auto file = writeTone (folder.getChildFile ("short.wav"), Format::wav, 2, 4800, 1000.0);
    const struct
    {
        int window, precision;
        std::int32_t kind;
        double resolution;
    } cases[] = { { 0, 0, 0, 10.0 }, { 1, 1, 3, 5.0 }, { 2, 2, 1, 2.5 }, { 3, 1, 2, 5.0 } };

    for (const auto& c : cases)
    {
        // Set before the editor is made; the thread's windowKind and resolution are checked
        // straight after the load.
        setParameter (paramFftWindowType, c.window);
        setParameter (paramFftPrecision, c.precision);
        auto editor = makeEditor (*processor);
        ASSERT_TRUE (editor->loadReferenceFile (0, file));
        EXPECT_EQ (editor->analyzerThreads[0]->windowKind, c.kind) << c.window;
        EXPECT_EQ (editor->analyzerThreads[0]->resolution, c.resolution) << c.precision;
        waitForAnalysis (*editor, 0);
        // Bin spacing = sample rate / FFT size, the FFT size being at least rate / resolution.
        const auto& f = editor->recentReferences[0].vectors[0];
        ASSERT_GE (f.size(), 2u);
        // At the 2.5 Hz setting, the FFT needs at least 48000 / 2.5 = 19200 samples, far more than
        // the file's 4800. Even so, the spacing still follows the setting.
        EXPECT_LE (f[1] - f[0], c.resolution);
    }
}

TEST_F (ReferenceFilesTest, MonoFileGivesEqualLeftAndRightAndNoDifference)
{
    const auto record = analyse (writeTone (folder.getChildFile ("mono.wav"), Format::wav, 1, 24000, 1000.0));
    ASSERT_FALSE (record.vectors[7].empty());
    // A single channel is analysed as both left and right, so the per-channel vectors match
    // exactly.
    EXPECT_EQ (record.vectors[2], record.vectors[3]);
    EXPECT_EQ (record.vectors[7], record.vectors[8]);
    for (int vector : { 5, 10 })
        for (double x : record.vectors[(size_t) vector])
            ASSERT_EQ (x, 0.0) << vector;
    EXPECT_NEAR (peakFrequency (record, 6), 1000.0, 5.0);
}

TEST_F (ReferenceFilesTest, EmptyFileGivesAZeroRecordAndBadSamplesGiveNoNaN)
{
    {
        // A zero-length file still yields a full frequency grid, with every data vector at zero.
        const auto record = analyse (writeTone (folder.getChildFile ("empty.wav"), Format::wav, 2, 0, 1000.0));
        ASSERT_GT (record.vectors[0].size(), 100u);
        for (int k = 1; k < PlotDataRecord::numVectors; ++k)
        {
            ASSERT_EQ (record.vectors[(size_t) k].size(), record.vectors[0].size());
            for (double x : record.vectors[(size_t) k])
                ASSERT_EQ (x, 0.0) << k;
        }
    }
    // Emptied so the second analysis starts without the first record in the stored state.
    processor->uiState.set (juce::XmlElement ("param"));
    {
        // Sample 20000 of 48000 is NaN on both channels.
        const auto record = analyse (writeTone (folder.getChildFile ("nan.wav"), Format::wav, 2, 48000, 1000.0, 20000));
        EXPECT_TRUE (allFinite (record));
        // The rest of the file still counts.
        EXPECT_NEAR (peakFrequency (record, 6), 1000.0, 5.0);
    }
}

TEST_F (ReferenceFilesTest, AHeaderClaimingMoreDataThanTheFileHoldsEndsWithTheData)
{
    // 16-bit mono, a data chunk that claims 2 GB and holds one second of a 1 kHz tone.
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    // The RIFF size field claims far more bytes than follow.
    out.writeInt (0x7ffffff0);
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    // The fmt chunk describes PCM with one channel at 48000 Hz, 96000 bytes per second, 2-byte
    // frames and 16 bits.
    out.writeShort (1);
    out.writeShort (1);
    out.writeInt (48000);
    out.writeInt (96000);
    out.writeShort (2);
    out.writeShort (16);
    out.write ("data", 4);
    // The data chunk claims close to 2 GB, while only 96000 bytes follow.
    out.writeInt (0x7fffffd0);
    for (int i = 0; i < 48000; ++i)
        out.writeShort ((short) (10000.0 * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / 48000.0)));
    const auto file = folder.getChildFile ("forged.wav");
    ASSERT_TRUE (file.replaceWithData (out.getData(), out.getDataSize()));

    const auto record = analyse (file);
    EXPECT_NEAR (peakFrequency (record, 6), 1000.0, 5.0);
    EXPECT_TRUE (allFinite (record));
}

TEST_F (ReferenceFilesTest, FilesNoFormatOpensChangeNothing)
{
    // A WAV header: RIFF, "fmt " with the given channels and rate, an empty data chunk.
    // A WAV file: RIFF, "fmt " with the given channels, rate and sample width, then `dataBytes`
    // zero bytes of data.
    auto wavHeader = [] (std::uint16_t channels, std::uint32_t rate, int bits = 16, int dataBytes = 0)
    {
        juce::MemoryOutputStream out;
        out.write ("RIFF", 4);
        out.writeInt (36 + dataBytes);
        out.write ("WAVEfmt ", 8);
        out.writeInt (16);
        out.writeShort (1);
        out.writeShort ((short) channels);
        out.writeInt ((int) rate);
        // Byte rate and block align follow from the arguments. For example, 2 channels at 48000 Hz
        // and 16 bits give 192000 bytes per second and 4-byte frames.
        out.writeInt ((int) (rate * channels * (std::uint32_t) bits / 8));
        out.writeShort ((short) (channels * bits / 8));
        out.writeShort ((short) bits);
        out.write ("data", 4);
        out.writeInt (dataBytes);
        out.writeRepeatedByte (0, (size_t) dataBytes);
        return out.getMemoryBlock();
    };

    // In widechannels, each frame is 2000 channels times 3 bytes, or 6000 bytes, and the data
    // holds four such frames.
    const struct
    {
        const char* name;
        juce::MemoryBlock content;
    } cases[] = {
        { "text.wav", juce::MemoryBlock ("not audio at all", 16) },
        { "norate.wav", wavHeader (2, 0) },
        { "nochannels.wav", wavHeader (0, 48000) },
        // JUCE's WAV reader makes no progress on a frame wider than its read buffer.
        { "widechannels.wav", wavHeader (2000, 48000, 24, 4 * 6000) },
        { "plot.quilloo", juce::MemoryBlock ("44.", 3) },
        { "noextension", juce::MemoryBlock ("44.", 3) },
    };

    // One editor serves every case. Each refusal must leave plot 2 on its input source, with no
    // file name, no analyzer thread and exactly one alert.
    auto editor = makeEditor (*processor);
    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile (c.name);
        ASSERT_TRUE (file.replaceWithData (c.content.getData(), c.content.getSize()));
        EXPECT_FALSE (editor->loadReferenceFile (2, file)) << c.name;
        EXPECT_EQ (source (2), sourceInput) << c.name;
        EXPECT_EQ (fileString (2), "") << c.name;
        EXPECT_EQ (editor->analyzerThreads[2], nullptr) << c.name;
        EXPECT_EQ (alerts, refusalOf (file)) << c.name;
        alerts.clear();
    }
    // No refused file reaches the recent list.
    EXPECT_EQ (editor->recentReferences[0].name, "");
    const auto missing = folder.getChildFile ("missing.wav");
    // A file that does not exist is refused with the same alert.
    EXPECT_FALSE (editor->loadReferenceFile (2, missing));
    EXPECT_EQ (alerts, refusalOf (missing));
}

TEST_F (ReferenceFilesTest, RecentSlotsAreChosenByNameThenByFreeSlotsOfFilePlots)
{
    auto editor = makeEditor (*processor);
    // Each record has its bump at peakBin, so the bin where vectors[6] reads 1.0 identifies which
    // data a slot or plot holds.
    auto remember = [&] (const char* name, int peakBin)
    { HvnZenthraAudioProcessorEditor::rememberReferenceFile (*editor, name, makeRecord (64, peakBin)); };
    auto names = [&]
    {
        juce::StringArray list;
        for (auto& r : editor->recentReferences)
            list.add (r.name);
        return list.joinIntoString ("|");
    };
    // Sets plot n to the File source naming `name`, which is the plot state that slot choice and
    // data delivery depend on.
    auto showFile = [&] (int n, const char* name)
    {
        setParameter (plotParamIndex (n, plotParamSource), sourceFile);
        processor->controller.setPresetStrings ("plotSourceFile_" + juce::String (n), name);
    };

    remember ("a.wav", 1);
    remember ("a.wav", 2); // the same name keeps its slot and takes the new data
    EXPECT_EQ (names(), "a.wav|||");
    // Slot 0 now carries the second call's bump, at bin 2.
    EXPECT_EQ (editor->recentReferences[0].vectors[6][2], 1.0);
    remember ("b.wav", 3);
    remember ("c.wav", 4);
    remember ("d.wav", 5);
    EXPECT_EQ (names(), "a.wav|b.wav|c.wav|d.wav");
    // Every slot is mirrored into the UI state under its own index, as a name and an encoded
    // record.
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (processor->uiState.get().getStringAttribute ("plotSourceFileName_" + juce::String (k)),
                   editor->recentReferences[k].name);
        PlotDataRecord stored;
        ASSERT_TRUE (decodePlotData (stored, processor->uiState.get().getStringAttribute ("plotSourceFileData_" + juce::String (k))));
        EXPECT_EQ (stored.vectors[6], editor->recentReferences[k].vectors[6]);
    }

    // Full list: plot 0 already names the new file, so slot 0 ("a") is shown by no File plot.
    showFile (0, "e.wav");
    showFile (1, "b.wav");
    showFile (2, "c.wav");
    showFile (3, "d.wav");
    remember ("e.wav", 6);
    EXPECT_EQ (names(), "e.wav|b.wav|c.wav|d.wav");
    EXPECT_TRUE (editor->postProcessors[0].referenceDataShown);
    EXPECT_EQ (editor->postProcessors[0].referenceData.vectors[6][6], 1.0);
    // Only plots naming the remembered file receive its record. Plot 1 names b.wav, whose slot was
    // not rewritten, so it gets nothing here.
    EXPECT_FALSE (editor->postProcessors[1].referenceDataShown);

    // Every slot shown by a File plot: the list, the state and the plots stay.
    const auto stateBefore = processor->uiState.get().toString();
    remember ("f.wav", 7);
    EXPECT_EQ (names(), "e.wav|b.wav|c.wav|d.wav");
    // Compared as text, so a change to any attribute counts.
    EXPECT_TRUE (processor->uiState.get().toString() == stateBefore);
    EXPECT_EQ (editor->postProcessors[0].referenceData.vectors[6][6], 1.0);

    // Two plots on one file both take it.
    showFile (1, "b.wav");
    showFile (2, "b.wav");
    // Remembering b.wav again updates its existing slot and delivers the new bump at bin 8 to both
    // plots that name it.
    remember ("b.wav", 8);
    EXPECT_EQ (editor->postProcessors[1].referenceData.vectors[6][8], 1.0);
    EXPECT_EQ (editor->postProcessors[2].referenceData.vectors[6][8], 1.0);
    EXPECT_EQ (names(), "e.wav|b.wav|c.wav|d.wav");
}

TEST_F (ReferenceFilesTest, MaskingIsMarkedOnlyWhileOn)
{
    auto editor = makeEditor (*processor);
    auto& masking = parameter (paramFftMasking);
    for (bool on : { false, true })
    {
        setParameter (paramFftMasking, on ? 1 : 0);
        // Cleared first, so only the effect of rememberReferenceFile is measured.
        masking.testAndClearChanged (Parameter::guiChanged);
        HvnZenthraAudioProcessorEditor::rememberReferenceFile (*editor, "m.wav", makeRecord (8, 1));
        // A new reference raises the masking parameter's GUI-changed flag only while masking is
        // on.
        EXPECT_EQ (masking.testAndClearChanged (Parameter::guiChanged), on);
    }
}

TEST_F (ReferenceFilesTest, RecentItemShowsTheSlotInThePlot)
{
    auto editor = makeEditor (*processor);
    HvnZenthraAudioProcessorEditor::rememberReferenceFile (*editor, "drums.wav", makeRecord (64, 9));
    // Points plot 3 at recent slot 0.
    editor->useRecentReference (3, 0);
    EXPECT_EQ (source (3), sourceFile);
    EXPECT_EQ (fileString (3), "drums.wav");
    EXPECT_EQ (editor->legendPanel.rows[3].sourceButton.getButtonText(), "drums.wav");
    EXPECT_TRUE (editor->postProcessors[3].referenceDataShown);
    EXPECT_EQ (editor->postProcessors[3].referenceData.vectors[6][9], 1.0);

    // An empty slot is no reference.
    editor->useRecentReference (2, 1);
    EXPECT_EQ (source (2), sourceInput);
    EXPECT_FALSE (editor->postProcessors[2].referenceDataShown);
}

//==============================================================================
TEST_F (ReferenceFilesTest, LivePlotDataFollowsTimingAndDetection)
{
    auto editor = makeEditor (*processor);
    editor->frameTick();
    auto& post = editor->postProcessors[0];
    const size_t bands = post.numBands();
    ASSERT_GT (bands, 4u);

    // Each source is hand-filled so its value sits in a different band. Reading the wrong source
    // therefore shows up as a zero in the checked band.
    post.referenceDataShown = false;
    post.peakHold.assign (bands, 0.0);
    post.peakHold[1] = 4.0;
    post.powerSums.assign (bands, 0.0);
    post.powerSums[2] = 6.0;
    for (auto& s : post.levelSections)
        s.y1 = -210.0;
    // -10 dB as power is 10^(-10 / 10) = 0.1. Every other level section sits at the -210 floor,
    // which is expected to read as 0.
    post.levelSections[3].y1 = -10.0;
    for (auto& s : post.powerSections)
        s.y1 = 0.0;
    post.powerSections[4].y1 = 0.5;

    const struct
    {
        bool infinite, peak;
        std::uint64_t count;
        size_t band;
        double value;
    } cases[] = {
        { true, true, 1, 1, 4.0 },   // max hold
        { true, false, 3, 2, 2.0 },  // long-term sum / count
        { true, false, 0, 2, 0.0 },  // no frames yet
        { false, true, 1, 3, 0.1 },  // peak section dB as power, the floor as 0
        { false, false, 1, 4, 0.5 }, // RMS section power
    };
    // For each timing and detection pair, every data vector carries the chosen source, band 0
    // reads 0 and powersDiffer stays false.
    for (const auto& c : cases)
    {
        post.infiniteTiming = c.infinite;
        post.peakDetection = c.peak;
        post.sumCount = c.count;
        const auto record = editor->plotDataForSaving (0);
        EXPECT_FALSE (record.powersDiffer);
        EXPECT_EQ (record.vectors[0], post.bandCentres);
        for (int k = 1; k < PlotDataRecord::numVectors; ++k)
        {
            ASSERT_EQ (record.vectors[(size_t) k].size(), bands);
            EXPECT_NEAR (record.vectors[(size_t) k][c.band], c.value, 1e-12) << k;
            EXPECT_EQ (record.vectors[(size_t) k][0], 0.0) << k;
        }
    }

    // A plot showing reference data saves that record.
    post.loadReferenceData (makeRecord (16, 5));
    const auto saved = editor->plotDataForSaving (0);
    // Reference data has vectors 1 to 5 at twice vectors 6 to 10, so powersDiffer is set and both
    // levels survive the save.
    EXPECT_TRUE (saved.powersDiffer);
    EXPECT_EQ (saved.vectors[6][5], 1.0);
    EXPECT_EQ (saved.vectors[1][5], 2.0);
}

TEST_F (ReferenceFilesTest, SavedPlotDataLoadsBackIntoAnotherPlot)
{
    auto editor = makeEditor (*processor);
    editor->frameTick();
    auto& post = editor->postProcessors[0];
    post.infiniteTiming = true;
    post.peakDetection = true;
    post.peakHold.assign (post.numBands(), 0.0);
    for (size_t j = 0; j < post.numBands(); ++j)
        post.peakHold[j] = 0.1 * (double) (j % 7);

    const auto file = folder.getChildFile ("sub/live.quillo");
    ASSERT_TRUE (editor->savePlotData (0, file)); // the missing folder is made
    EXPECT_TRUE (alerts.isEmpty());

    const auto text = file.loadFileAsString();
    // The file holds exactly the encoded record and no line breaks.
    EXPECT_EQ (text, encodePlotData (editor->plotDataForSaving (0)));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    // Only the saved file is in the new folder, so nothing else is left behind.
    EXPECT_EQ (folder.getChildFile ("sub").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    // A .quillo file is decoded directly, so no wait for an analysis is needed before checking.
    ASSERT_TRUE (editor->loadReferenceFile (2, file));
    EXPECT_EQ (source (2), sourceFile);
    EXPECT_EQ (fileString (2), "live.quillo");
    EXPECT_EQ (editor->legendPanel.rows[2].sourceButton.getButtonText(), "live");
    EXPECT_EQ (editor->recentReferences[0].name, "live.quillo");

    const auto& shown = editor->postProcessors[2].referenceData;
    EXPECT_TRUE (editor->postProcessors[2].referenceDataShown);
    EXPECT_FALSE (shown.powersDiffer); // all ten vectors agree
    ASSERT_EQ (shown.vectors[0].size(), post.numBands());
    for (size_t j = 0; j < post.numBands(); ++j)
    {
        // Compared at float precision, matching the 32-bit floats of the encoded blob.
        EXPECT_FLOAT_EQ ((float) shown.vectors[0][j], (float) post.bandCentres[j]);
        EXPECT_FLOAT_EQ ((float) shown.vectors[3][j], (float) post.peakHold[j]);
    }

    // Overwriting an existing file replaces it.
    post.peakHold.assign (post.numBands(), 1.0);
    ASSERT_TRUE (editor->savePlotData (0, file));
    EXPECT_EQ (file.loadFileAsString(), encodePlotData (editor->plotDataForSaving (0)));
}

TEST_F (ReferenceFilesTest, AFailedSaveKeepsTheOldFileAndTellsTheUser)
{
    auto editor = makeEditor (*processor);
    editor->frameTick();

    // A parent that is a file: no folder can be made there, even by the superuser.
    const auto blocker = folder.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    // The parent path is a regular file, so the folder cannot be created and the save fails with a
    // single alert.
    EXPECT_FALSE (editor->savePlotData (0, blocker.getChildFile ("a.quillo")));
    ASSERT_EQ (alerts.size(), 1);
    EXPECT_TRUE (alerts[0].startsWith ("Save Plot Data: ")) << alerts[0];
    EXPECT_TRUE (alerts[0].contains ("a.quillo"));

    // A folder that takes no new files: the old file survives.
    const auto locked = folder.getChildFile ("locked");
    ASSERT_TRUE (locked.createDirectory().wasOk());
    const auto old = locked.getChildFile ("old.quillo");
    ASSERT_TRUE (old.replaceWithText ("OLD"));
    // Both read-only permissions and the immutable flag are applied to the folder.
    locked.setReadOnly (true);
    ImmutableFolder immutable (locked);
    // If a probe file can still be created, this process gets past both locks, so the test is
    // skipped instead of giving a false result.
    if (locked.getChildFile ("probe").create().wasOk())
    {
        locked.getChildFile ("probe").deleteFile();
        GTEST_SKIP() << "this process may write into any folder";
    }
    // Saving over the old file fails, leaves its contents intact and raises a second alert.
    EXPECT_FALSE (editor->savePlotData (0, old));
    EXPECT_EQ (old.loadFileAsString(), "OLD");
    EXPECT_EQ (alerts.size(), 2);
}

//==============================================================================
TEST_F (ReferenceFilesTest, StateRestoresRecentListAndFilePlotOnTheFirstTick)
{
    juce::MemoryBlock state;
    {
        auto editor = makeEditor (*processor);
        const auto file = folder.getChildFile ("ref.quillo");
        // 2000 bins 10 Hz apart put bin 100 at 1000 Hz.
        auto record = makeRecord (2000, 100, 1.0);
        ASSERT_TRUE (file.replaceWithText (encodePlotData (record)));
        ASSERT_TRUE (editor->loadReferenceFile (2, file));
        HvnZenthraAudioProcessorEditor::rememberReferenceFile (*editor, "other.wav", makeRecord (2000, 50));
        // The state is captured while the editor is alive, with both records in the UI state.
        processor->getStateInformation (state);
    }

    HvnZenthraAudioProcessor fresh;
    fresh.setStateInformation (state.getData(), (int) state.getSize());
    // A fresh processor already has the plot's source and file name. The recent list and plot data
    // are checked only after the new editor's first tick.
    EXPECT_EQ (fresh.controller.paramManager->getParameter (plotParamIndex (2, plotParamSource)).getIntValue(), sourceFile);
    EXPECT_EQ (fresh.controller.paramManager->getPresetString ("plotSourceFile_2"), "ref.quillo");

    auto editor = makeEditor (fresh);
    editor->frameTick();
    EXPECT_EQ (editor->recentReferences[0].name, "ref.quillo");
    EXPECT_EQ (editor->recentReferences[1].name, "other.wav");
    EXPECT_EQ (editor->recentReferences[2].name, "");
    EXPECT_EQ (editor->recentReferences[1].vectors[6][50], 1.0);

    auto& post = editor->postProcessors[2];
    ASSERT_TRUE (post.referenceDataShown);
    EXPECT_EQ (post.referenceData.vectors[6][100], 1.0);
    // The band nearest 1 kHz carries the reference's bump.
    ASSERT_GT (post.numBands(), 0u);
    // Searches linearly for the band centre closest to 1000 Hz.
    size_t nearest = 0;
    for (size_t j = 0; j < post.numBands(); ++j)
        if (std::abs (post.bandCentres[j] - 1000.0) < std::abs (post.bandCentres[nearest] - 1000.0))
            nearest = j;
    EXPECT_GT (post.peakHold[nearest], 0.5);
    EXPECT_EQ (editor->legendPanel.rows[2].sourceButton.getButtonText(), "ref");
}

TEST_F (ReferenceFilesTest, ClosingTheEditorDuringAnAnalysisStoresNothing)
{
    // Long enough that the analysis is still reading when the editor goes.
    const auto file = writeTone (folder.getChildFile ("long.wav"), Format::wav, 2, 48000 * 30, 440.0);
    {
        auto editor = makeEditor (*processor);
        ASSERT_TRUE (editor->loadReferenceFile (0, file));
        // The message thread is not served here, so no hand-over can complete.
        juce::Thread::sleep (50);
        EXPECT_TRUE (editor->isAnalysingReference (0));
    }
    // Let any hand-over request that was still queued reach the message thread.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    // Nothing from the abandoned analysis reaches the UI state.
    EXPECT_FALSE (processor->uiState.get().hasAttribute ("plotSourceFileName_0"));
    EXPECT_FALSE (processor->uiState.get().hasAttribute ("plotSourceFileData_0"));

    // A second load into a plot whose analysis runs replaces it.
    auto editor = makeEditor (*processor);
    ASSERT_TRUE (editor->loadReferenceFile (0, file));
    const auto shortFile = writeTone (folder.getChildFile ("short.wav"), Format::wav, 2, 4800, 1000.0);
    // The second load replaces the running analysis, so only short.wav finishes and enters the
    // list.
    ASSERT_TRUE (editor->loadReferenceFile (0, shortFile));
    EXPECT_EQ (editor->analyzerThreads[0]->fileName, "short.wav");
    waitForAnalysis (*editor, 0);
    EXPECT_EQ (editor->recentReferences[0].name, "short.wav");
    EXPECT_EQ (editor->recentReferences[1].name, "");
}

// A read that stalls for longer than any wait the window could afford: closing the window
// neither waits for it nor kills the thread. The read returns later, the analysis ends on its
// own without touching the gone editor, and the processor deletes its reader.
TEST_F (ReferenceFilesTest, ClosingTheWindowDuringAStalledReadNeitherWaitsNorKills)
{
    auto gate = std::make_shared<ReadGate>();
    const auto file = folder.getChildFile ("stalled.gated");
    ASSERT_TRUE (file.replaceWithText ("x"));
    LogRecorder log;
    // Opened at the end whatever happens, so that the processor's wait ends.
    const struct OpenAtEnd { ReadGate& g; ~OpenAtEnd() { g.open.signal(); } } openAtEnd { *gate };

    {
        auto editor = makeEditor (*processor);
        // Registered only on this editor's format manager, so the .gated file opens through a
        // GatedReader.
        editor->formatManager.registerFormat (new GatedFormat (gate), false);
        ASSERT_TRUE (editor->loadReferenceFile (0, file));
        // Waits until the analysis thread is stalled inside its read before the editor is closed.
        ASSERT_TRUE (gate->entered.wait (10000));
    }
    // returned is still unset, which shows the editor's destruction did not wait for the read to
    // end.
    EXPECT_FALSE (gate->returned.wait (0)) << "the window waited for the stalled read";
    // The stalled analysis now belongs to the processor's retiredAnalyses, which counts it as
    // running.
    EXPECT_EQ (processor->retiredAnalyses.running(), 1);

    gate->open.signal();
    EXPECT_TRUE (gate->returned.wait (10000)) << "the analysis was killed inside its read";
    // Serves any hand-over the analysis might still ask for.
    EXPECT_TRUE (hvntest::pumpUntil ([&] { return processor->retiredAnalyses.running() == 0; }, 30000));
    // Once the count reaches zero, waitForAll returns, after which the reader must already have
    // been deleted.
    processor->retiredAnalyses.waitForAll();
    EXPECT_TRUE (gate->deleted.wait (0));
    // The log stays empty, so no thread was stopped by force.
    EXPECT_EQ (log.get().joinIntoString ("\n"), "");
    EXPECT_FALSE (processor->uiState.get().hasAttribute ("plotSourceFileName_0"));
}

//==============================================================================
TEST_F (ReferenceFilesTest, HostilePlotDataFilesChangeNothing)
{
    const auto valid = encodePlotData (makeRecord (4, 1));
    const struct
    {
        const char* name;
        juce::String text;
    } cases[] = {
        { "empty", "" },
        { "not base64", "hello world" },
        { "no digits", ".ABCD" },
        { "truncated", valid.dropLastCharacters (8) },
        { "huge size prefix", "99999999999999." + valid.fromFirstOccurrenceOf (".", false, false) },
        { "size past 2^40", "2000000000000." + valid.fromFirstOccurrenceOf (".", false, false) },
        { "negative size", "-44." + juce::String::repeatedString (".", 59) },
        { "odd size", "45." + juce::String::repeatedString (".", 60) },
        { "NaN count", blobText ({ std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }) },
        { "negative count", blobText ({ -1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }) },
        { "count past the end", blobText ({ 1.0e9f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }) },
        { "fractional count", blobText ({ 0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }) },
        { "extra bytes", blobText ({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7.0f }) },
    };

    auto editor = makeEditor (*processor);
    const auto stateBefore = processor->uiState.get().toString();
    const auto file = folder.getChildFile ("hostile.quillo");
    for (const auto& c : cases)
    {
        // Written with no byte-order mark and no line-ending conversion, so the file holds exactly
        // the given text.
        ASSERT_TRUE (file.replaceWithText (c.text, false, false, nullptr));
        EXPECT_FALSE (editor->loadReferenceFile (1, file)) << c.name;
        EXPECT_EQ (source (1), sourceInput) << c.name;
        EXPECT_EQ (fileString (1), "") << c.name;
        EXPECT_FALSE (editor->postProcessors[1].referenceDataShown) << c.name;
        EXPECT_EQ (editor->recentReferences[0].name, "") << c.name;
        // UI state is compared as text, so even a partial write would fail the check.
        EXPECT_TRUE (processor->uiState.get().toString() == stateBefore) << c.name;
        EXPECT_EQ (alerts, refusalOf (file)) << c.name;
        alerts.clear();
    }

    // A file far larger than any record is not read at all (sparse: it takes no disk space).
    ASSERT_TRUE (file.replaceWithText ("44."));
    // truncate extends the file to 2^32 bytes without writing data. The loader must refuse it by
    // size.
    ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), (off_t) 1 << 32), 0);
    EXPECT_FALSE (editor->loadReferenceFile (1, file));
    EXPECT_EQ (source (1), sourceInput);
    EXPECT_EQ (alerts, refusalOf (file));
    alerts.clear();

    // An audio file named like plot data fails to decode.
    const auto audio = writeTone (folder.getChildFile ("audio.quillo"), Format::wav, 2, 4800, 1000.0);
    // The .quillo extension sends the file to the plot-data decoder, so no analyzer is started for
    // it.
    EXPECT_FALSE (editor->loadReferenceFile (1, audio));
    EXPECT_EQ (editor->analyzerThreads[1], nullptr);
    EXPECT_EQ (alerts, refusalOf (audio));
}

TEST_F (ReferenceFilesTest, HostileStateAttributesChangeNothing)
{
    const auto valid = encodePlotData (makeRecord (64, 10));
    const struct
    {
        const char* name;
        juce::String fileName, data;
        bool restored;
    } cases[] = {
        { "valid", "x.wav", valid, true },
        { "no name", "", valid, false },
        { "no data", "x.wav", "", false },
        { "not base64", "x.wav", "%%%%", false },
        { "huge size prefix", "x.wav", "99999999999999." + valid.fromFirstOccurrenceOf (".", false, false), false },
        { "truncated", "x.wav", valid.dropLastCharacters (10), false },
        { "NaN count", "x.wav", blobText ({ std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }), false },
        { "negative count", "x.wav", blobText ({ -3.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HvnZenthraAudioProcessor fresh;
        // Recent slot 1 is seeded straight into the UI state. Plot 0 names x.wav, so a slot that
        // is restored also fills plot 0.
        fresh.uiState.with ([&] (juce::XmlElement& s)
        {
            s.setAttribute ("plotSourceFileName_1", c.fileName);
            s.setAttribute ("plotSourceFileData_1", c.data);
        });
        auto& source = fresh.controller.paramManager->getParameter (plotParamIndex (0, plotParamSource));
        fresh.setParameterFromEditor (plotParamIndex (0, plotParamSource), source.valueToNormalised (sourceFile));
        fresh.controller.setPresetStrings ("plotSourceFile_0", "x.wav");

        auto editor = makeEditor (fresh);
        editor->frameTick();
        editor->frameTick();
        EXPECT_EQ (editor->recentReferences[1].name, c.restored ? "x.wav" : "");
        EXPECT_EQ (editor->postProcessors[0].referenceDataShown, c.restored);
        for (int k : { 0, 2, 3 })
            EXPECT_EQ (editor->recentReferences[k].name, "");
        // Whatever the attribute holds, plot 0's curve must contain only finite values.
        for (double x : editor->curves[0])
            ASSERT_TRUE (std::isfinite (x));
    }
}

//==============================================================================
TEST_F (ReferenceFilesTest, SourceMenuResults)
{
    HvnZenthraAudioProcessor other;
    other.setInstanceName ("Bass", false);
    processor->setInstanceName ("Drums", false);

    auto editor = makeEditor (*processor);
    auto& row = editor->legendPanel.rows[1];
    // Result codes used below: 1 is input, 2 sidechain, 9 the calibration toggle, 10 onward other
    // instances, 10000 the load dialog, 10001 + k recent slot k and 20000 the save dialog.
    auto handle = [&] (int result, PlotConfigPanelRow* r = nullptr)
    { HvnZenthraAudioProcessorEditor::handleSourceMenuResult (result, r != nullptr ? r : &row); };

    // Another instance: own name filtered out, the caption follows.
    handle (10);
    EXPECT_EQ (source (1), sourcePlugin);
    EXPECT_EQ (instanceString (1), "Bass");
    EXPECT_EQ (row.sourceButton.getButtonText(), "Bass");
    handle (11); // past the end of the list
    EXPECT_EQ (instanceString (1), "");

    processor->controller.setPresetStrings ("plotSourceFile_1", "f.wav");
    processor->controller.setPresetStrings ("plotSourceInstance_1", "Bass");
    // Switching to sidechain also clears the stored file and instance names.
    handle (2);
    EXPECT_EQ (source (1), sourceSidechain);
    EXPECT_EQ (fileString (1), "");
    EXPECT_EQ (instanceString (1), "");
    handle (1);
    EXPECT_EQ (source (1), sourceInput);

    // Calibration toggles from the row's cached state.
    auto& offsetActive = parameter (plotParamIndex (1, plotParamOffsetActive));
    row.offsetActive = false;
    // The toggle inverts row.offsetActive, the row's cached value, instead of reading the
    // parameter.
    handle (9);
    EXPECT_TRUE (offsetActive.getBoolValue());
    row.offsetActive = true;
    handle (9);
    EXPECT_FALSE (offsetActive.getBoolValue());

    // Results that do nothing, and callers that are not a row of an editor.
    setParameter (plotParamIndex (1, plotParamSource), sourceSidechain);
    PlotConfigPanelRow loose;
    // Unused codes change nothing. A row not held by an editor and a null row are both ignored.
    for (int result : { 0, -1, 3, 8, 10005, 19999, 20001 })
        handle (result);
    handle (1, &loose);
    HvnZenthraAudioProcessorEditor::handleSourceMenuResult (1, nullptr);
    EXPECT_EQ (source (1), sourceSidechain);
    EXPECT_EQ (offsetActive.getBoolValue(), false);

    // Recent slot k is result 10001 + k.
    HvnZenthraAudioProcessorEditor::rememberReferenceFile (*editor, "a.wav", makeRecord (8, 1));
    HvnZenthraAudioProcessorEditor::rememberReferenceFile (*editor, "b.wav", makeRecord (8, 2));
    // 10002 selects slot 1, which holds b.wav.
    handle (10002);
    EXPECT_EQ (source (1), sourceFile);
    EXPECT_EQ (fileString (1), "b.wav");
}

TEST_F (ReferenceFilesTest, LoadAndSaveGoThroughTheFileDialog)
{
    auto editor = makeEditor (*processor);
    editor->frameTick();
    struct Request
    {
        bool saving = false;
        juce::String title, patterns;
        juce::File folder;
        std::function<void (const juce::File&)> chosen;
    } request;
    int requests = 0;
    // The hook replaces the real dialog and keeps its callback, so the test answers by calling
    // request.chosen, or cancels by never calling it.
    editor->fileChooserHook = [&] (bool saving, const juce::String& title, const juce::File& f,
                                   const juce::String& patterns, std::function<void (const juce::File&)> chosen)
    {
        ++requests;
        request = { saving, title, patterns, f, std::move (chosen) };
    };
    auto& row = editor->legendPanel.rows[0];

    // First time: the home folder, JUCE's formats and plot data.
    HvnZenthraAudioProcessorEditor::handleSourceMenuResult (10000, &row);
    ASSERT_EQ (requests, 1);
    EXPECT_FALSE (request.saving);
    EXPECT_EQ (request.title, "Load Reference from File");
    EXPECT_EQ (request.folder, juce::File::getSpecialLocation (juce::File::userHomeDirectory));
    EXPECT_TRUE (request.patterns.endsWith (";*.quillo"));
    for (const char* pattern : { "*.wav", "*.flac", "*.ogg", "*.aiff" })
        EXPECT_TRUE (request.patterns.contains (pattern)) << pattern;
    // Cancel: the dialog never calls back, and nothing changed.
    EXPECT_EQ (source (0), sourceInput);

    // A choice: the folder is remembered and the file loaded.
    auto plotFile = folder.getChildFile ("chosen.quillo");
    ASSERT_TRUE (plotFile.replaceWithText (encodePlotData (makeRecord (16, 3))));
    HvnZenthraAudioProcessorEditor::handleSourceMenuResult (10000, &row);
    // Answering loads the file and stores its folder in the global file_selection attribute.
    request.chosen (plotFile);
    EXPECT_EQ (source (0), sourceFile);
    EXPECT_EQ (fileString (0), "chosen.quillo");
    juce::String last;
    ASSERT_TRUE (processor->globalParamList.readFileAttribute ("file_selection", "lastDirectory", last));
    EXPECT_EQ (last, folder.getFullPathName());

    // Saving starts in that folder.
    HvnZenthraAudioProcessorEditor::handleSourceMenuResult (20000, &row);
    EXPECT_TRUE (request.saving);
    EXPECT_EQ (request.title, "Save Plot Data as File");
    EXPECT_EQ (request.patterns, "*.quillo");
    EXPECT_EQ (request.folder, folder);
    const auto target = folder.getChildFile ("out/saved.quillo");
    // Saving into a missing subfolder creates it and records it as the last directory.
    request.chosen (target);
    EXPECT_TRUE (target.existsAsFile());
    ASSERT_TRUE (processor->globalParamList.readFileAttribute ("file_selection", "lastDirectory", last));
    EXPECT_EQ (last, target.getParentDirectory().getFullPathName());

    // A dialog answered after its editor went away does nothing.
    HvnZenthraAudioProcessorEditor::handleSourceMenuResult (10000, &row);
    // The callback is kept past the editor's destruction; calling it then must leave plot 0's file
    // unchanged.
    auto late = request.chosen;
    editor.reset();
    const auto otherFile = folder.getChildFile ("other.quillo");
    ASSERT_TRUE (otherFile.replaceWithText (encodePlotData (makeRecord (16, 4))));
    late (otherFile);
    EXPECT_EQ (fileString (0), "chosen.quillo");
}
