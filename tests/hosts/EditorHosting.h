#pragma once

#include "hosts/BusyTimer.h"
#include "hosts/PacedLoop.h"
#include "hosts/PinkNoise.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace hvntest
{

// Test signals played into the plug-in's main input; the sidechain stays silent.
enum class Signal
{
    sine,        // a sine at -6 dBFS on both channels, 1 kHz unless the player is given another
    music,       // pink noise, a 1 kHz tone and a slowly changing chord: something like a real mix
    toneInNoise, // pink noise and a 1 kHz sine at -6 dBFS: a peak at the tone and nowhere else
};

// Plays a signal through a plug-in on a thread of its own, paced like a sound card: one block
// per block length of wall-clock time, so an editor sees audio arrive as it would in a host.
class AudioPlayer
{
public:
    AudioPlayer (juce::AudioProcessor& plugin, Signal signal, double sampleRate = 48000.0, int blockSize = 512,
                 double sineFrequency = 1000.0);
    ~AudioPlayer();

    void start();
    void stop();

    juce::int64 blocksPlayed() const noexcept { return blocks.load(); }
    // Blocks whose output held a NaN or an infinity.
    juce::int64 badBlocks() const noexcept { return notFinite.load(); }

private:
    void run();
    void fill (juce::AudioBuffer<float>& buffer, int numMainChannels);

    juce::AudioProcessor& plugin;
    const Signal signal;
    const double sampleRate;
    const int blockSize;
    const double sineFrequency;
    std::thread thread;
    std::atomic<bool> running { false };
    std::atomic<juce::int64> blocks { 0 }, notFinite { 0 };

    // Signal state, audio thread only.
    double phase = 0.0, chordPhase[3] {};
    PinkNoise pink;
    ToneInPinkNoise toneInNoise { sampleRate };
    juce::int64 position = 0;
    juce::Random random { 1234 };
};

// Runs the message loop until `condition` holds or `timeoutMs` pass; returns the condition.
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs);

// Creates the plug-in's editor the way a host does and puts it on the desktop at the screen's
// top left corner, without a title bar, so that its screen position is known.
std::unique_ptr<juce::AudioProcessorEditor> openEditorOnDesktop (juce::AudioProcessor& plugin);

// JUCE 7.0.5's LV2 host now and then leaves the X window that carries the plug-in's view at
// 1x1 (the view is then clipped away, the window stays black): its inner embedding component
// misses the plug-in window's arrival. Resizing the host's embedding components (the editor's
// children and the host's other desktop components) by a pixel and back makes them size their
// X windows again; the plug-in's own window keeps its size and sees nothing of it.
void nudgeEmbeddedViews (juce::Component& hostEditor);

// Lets go of the embedded windows of a host-side editor, so that it can be deleted safely in
// JUCE 7.0.5: its XEmbedComponent (which both its VST3 and its LV2 host embed the plug-in's
// window with) answers a configure event of the embedded window with a MessageManager::callAsync
// holding a raw pointer to itself, and an editor deleted before that call runs takes the host
// down. Every embedding in the editor is detached from its window first, so none posts another
// call; then the message loop runs until a call posted after all of theirs has run. No fixed
// wait: however late the X server's events come, none of them reaches a deleted embedding.
void releaseEmbedding (juce::Component& hostEditor);

// releaseEmbedding, then the editor is deleted.
void closeEditor (std::unique_ptr<juce::AudioProcessorEditor>& editor);

// Sends configure notifications to every window below a host-side editor's own, from an X
// connection and a thread of its own, until it is destroyed: the late events of a busy X server,
// made on purpose.
class ConfigureStorm
{
public:
    explicit ConfigureStorm (juce::Component& hostEditor);
    ~ConfigureStorm();

    int eventsSent() const noexcept { return sent.load(); }

private:
    std::thread thread;
    std::atomic<bool> running { true };
    std::atomic<int> sent { 0 };
};

// Reads a part of the X screen (the OpenGL content included, which a component snapshot lacks).
// An invalid image when there is no display.
juce::Image grabScreen (juce::Rectangle<int> area);

// The plot's column of a frequency: the plot spans the editor's full width on a log axis.
int columnForFrequency (double frequency, double minFrequency, double maxFrequency, int width);

// The analyser's default frequency axis for a sample rate ("Analyzer Bandwidth" System).
inline double defaultMinFrequency() { return 4.0; }
inline double defaultMaxFrequency (double sampleRate) { return sampleRate * 0.5 * 1.3; }

struct CurvePeak
{
    bool found = false;
    int column = -1; // in the image
    int row = -1;    // topmost curve pixel there
    int curvePixels = 0;
    juce::String describe() const;
};

// True when the picture's top rows (the toolbar) hold the buttons' light pixels, not only black.
bool toolbarDrawn (const juce::Image& editorPicture);

// Finds the highest coloured curve pixel in a picture of the editor (the middle of a flat top);
// the toolbar rows are left out.
CurvePeak findCurvePeak (const juce::Image& editorPicture, int toolbarHeight = 29);

// The screen area of the first visible X window of the given size (searched depth first), or an
// empty rectangle: the editor's own window inside another program's host window.
juce::Rectangle<int> findWindowOfSize (int width, int height);

// Resizes the deepest visible X window of `size` (the plug-in's own window inside the host's) to
// `newSize`, as a host's toolkit may; false when there is none.
bool resizeInnermostWindow (juce::Point<int> size, juce::Point<int> newSize);

// Pictures of a window taken until its curve's peak lies at the tone's column.
struct PeakWatch
{
    juce::Image picture; // the last one taken
    juce::Rectangle<int> area;
    CurvePeak peak;
    int expectedColumn = -1;
    bool toolbarDrawn = false; // its buttons show in the top rows (a window just resized may lag)
    bool passed = false;
    juce::String describe() const;
};

// Allowed distance between the peak and the 1 kHz column: the curve's spline peak and the
// column rounding each move it by a pixel or so.
constexpr int peakTolerance = 4;

// Pumps the message loop for `firstSeconds`, then reads `area()` from the screen every half
// second until the peak is in place or `timeoutSeconds` have passed since the start; with
// `check` false, one picture once the area has been there for a moment. An empty area (no
// window yet) is asked again. The peak is looked for at `toneFrequency` on the default axis of
// `sampleRate`.
PeakWatch watchCurvePeak (const std::function<juce::Rectangle<int>()>& area, double sampleRate,
                          double firstSeconds, double timeoutSeconds, bool check, double toneFrequency = 1000.0);

// Writes a PNG; false when the file cannot be written.
bool writePng (const juce::Image& image, const juce::File& file);

// Presses the left button at `from`, moves in steps to `to` and releases (X test extension).
// Before the release the message loop runs until `arrived` holds (at most five seconds), the
// pointer trembling by a pixel meanwhile: a plug-in that reads its X events late (an LV2 UI on
// the host's idle calls) would otherwise see the last moves only after the release.
bool dragMouse (juce::Point<int> from, juce::Point<int> to, const std::function<bool()>& arrived = {});

} // namespace hvntest
