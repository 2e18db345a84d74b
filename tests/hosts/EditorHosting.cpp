// JUCE's display connection and its event loop's X callback: see dispatchQueuedXEvents().
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "hosts/EditorHosting.h"
#include "support/Slowdown.h"

#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>

namespace hvntest
{

//==============================================================================
AudioPlayer::AudioPlayer (juce::AudioProcessor& p, Signal s, double rate, int block, double frequency)
    : plugin (p), signal (s), sampleRate (rate), blockSize (block), sineFrequency (frequency)
{
}

// stop() joins the audio thread, so no block can still be running while the plug-in reference and
// the signal state are destroyed.
AudioPlayer::~AudioPlayer()
{
    stop();
}

void AudioPlayer::start()
{
    // exchange makes a second start() while running do nothing, so only one thread is ever created
    // per run.
    if (running.exchange (true))
        return;
    thread = std::thread ([this] { run(); });
}

void AudioPlayer::stop()
{
    // Clearing the flag that runPaced was given ends its loop; the join then waits for the block
    // in progress. On a player that was never started nothing is joinable, and the call just
    // returns.
    running = false;
    if (thread.joinable())
        thread.join();
}

// Only channel 0 is synthesised and copied to the other main channels. Every other channel, such
// as the sidechain, stays zero from clear(). position counts samples across all calls.
void AudioPlayer::fill (juce::AudioBuffer<float>& buffer, int numMainChannels)
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;
    buffer.clear();
    auto* left = buffer.getWritePointer (0);
    for (int i = 0; i < buffer.getNumSamples(); ++i, ++position)
    {
        double v = 0.0;
        if (signal == Signal::sine)
        {
            // An amplitude of 0.5 is -6 dBFS. Wrapping the phase with fmod keeps it within [0,
            // 2π), so precision does not drift over long runs.
            v = 0.5 * std::sin (phase);
            phase = std::fmod (phase + twoPi * sineFrequency / sampleRate, twoPi);
        }
        else if (signal == Signal::toneInNoise)
        {
            v = toneInNoise.next();
        }
        else
        {
            // White noise in [-1, 1) is fed to the pink filter.
            const float pinkSample = pink.next (random.nextFloat() * 2.0f - 1.0f);

            // A chord that changes every two seconds, each note with a few harmonics.
            static const double chords[4][3] = { { 110.0, 220.0 * 1.2599, 329.63 }, { 87.31, 261.63, 349.23 },
                                                 { 98.0, 246.94, 392.0 }, { 130.81, 311.13, 392.0 } };
            // The chord index is the number of two-second spans played so far, modulo 4. For
            // example, at 48 kHz sample 200000 gives 200000 / 96000 = 2, which selects the third
            // chord.
            const auto& chord = chords[(position / (juce::int64) (2.0 * sampleRate)) % 4];
            double notes = 0.0;
            for (int k = 0; k < 3; ++k)
            {
                for (int harmonic = 1; harmonic <= 4; ++harmonic)
                    notes += std::sin (chordPhase[k] * harmonic) / (harmonic * harmonic);
                chordPhase[k] = std::fmod (chordPhase[k] + twoPi * chord[k] / sampleRate, twoPi);
            }
            // The mix weights are small enough that the sum stays below full scale: 0.06 of noise,
            // 0.08 of the chord sum and 0.1 of the 1 kHz tone.
            v = 0.06 * pinkSample + 0.08 * notes + 0.1 * std::sin (phase);
            phase = std::fmod (phase + twoPi * 1000.0 / sampleRate, twoPi);
        }
        left[i] = (float) v;
    }
    // This copies channel 0 into channels 1 to numMainChannels - 1; with one main channel nothing
    // is copied.
    for (int ch = 1; ch < numMainChannels; ++ch)
        buffer.copyFrom (ch, 0, buffer, 0, 0, buffer.getNumSamples());
}

void AudioPlayer::run()
{
    // At least one main channel is assumed. The buffer is sized to the larger of the input and
    // output totals, so processBlock sees every bus channel.
    const int numMainIn = std::max (1, plugin.getMainBusNumInputChannels());
    juce::AudioBuffer<float> buffer (std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;
    // Each block takes blockSize / sampleRate of wall-clock time, for example 512 / 48000 ≈ 10.7
    // ms.
    runPaced (running, (double) blockSize / sampleRate, [&]
    {
        fill (buffer, numMainIn);
        plugin.processBlock (buffer, midi);
        // MIDI is cleared each block, so events the plug-in may have written are not fed back in.
        midi.clear();
        bool finite = true;
        // Only the output channels are checked, over the whole block; any number of bad samples
        // counts the block once.
        for (int ch = 0; ch < plugin.getTotalNumOutputChannels(); ++ch)
            for (int i = 0; i < blockSize; ++i)
                finite = finite && std::isfinite (buffer.getSample (ch, i));
        if (! finite)
            ++notFinite;
        ++blocks;
    });
}

//==============================================================================
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
    // The condition is tested before each 5 ms slice of the dispatch loop, and once more when time
    // runs out. A condition that is always false therefore pumps messages for the whole timeout.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

std::unique_ptr<juce::AudioProcessorEditor> openEditorOnDesktop (juce::AudioProcessor& plugin)
{
    // The returned pointer owns the editor; null when the plug-in has none.
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    if (editor == nullptr)
        return nullptr;
    editor->setTopLeftPosition (0, 0);
    // No style flags means no title bar, so the window's content starts at the screen position (0,
    // 0) set above.
    editor->addToDesktop (0);
    editor->setVisible (true);
    return editor;
}

namespace
{
// Shrinking by one pixel and restoring gives each component two resizes while leaving its final
// bounds unchanged; every descendant is treated the same way, depth first.
void nudgeTree (juce::Component& component)
{
    const auto bounds = component.getBounds();
    component.setBounds (bounds.withWidth (bounds.getWidth() - 1));
    component.setBounds (bounds);
    for (auto* child : component.getChildren())
        nudgeTree (*child);
}
} // namespace

void nudgeEmbeddedViews (juce::Component& hostEditor)
{
    // The editor's own bounds are left alone: only its children, and every other desktop
    // component, are nudged.
    for (auto* child : hostEditor.getChildren())
        nudgeTree (*child);
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c != &hostEditor)
            nudgeTree (*c);
}

namespace
{
void detachEmbeddings (juce::Component& component)
{
    // Every XEmbedComponent anywhere in the tree is detached, not only direct children.
    if (auto* embedding = dynamic_cast<juce::XEmbedComponent*> (&component))
        embedding->removeClient();
    for (auto* child : component.getChildren())
        detachEmbeddings (*child);
}

// Hands every event the X server has sent JUCE's connection so far to JUCE's own dispatch. Xlib
// reads events off the socket in any round trip; those then wait in its queue, which wakes no
// poll, until the next X traffic comes.
void dispatchQueuedXEvents()
{
    // This is JUCE's own connection; there is nothing to do when it has none.
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return;
    // XSync does a round trip, which moves every pending event into Xlib's queue. JUCE's callback
    // for the connection's file descriptor is then called directly to drain that queue, because no
    // poll would wake for it.
    XSync (display, False);
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (ConnectionNumber (display));
}
} // namespace

void releaseEmbedding (juce::Component& hostEditor)
{
    // Among the queued events may be the one that told the embedding its window arrived. Handled
    // after the detach, it would embed the window again, and the window's next configure event
    // would post a call (JUCE's, holding a bare pointer) to an embedding about to be deleted.
    dispatchQueuedXEvents();
    // Detached, an embedding stops listening to its window: nothing it posts comes after this.
    detachEmbeddings (hostEditor);
    // A second pass takes the events that arrived while the embeddings were being detached.
    dispatchQueuedXEvents();

    // The message queue runs in order: once this call has run, so have all posted before it.
    auto done = std::make_shared<std::atomic<bool>> (false);
    // The flag is shared-owned, so the lambda still has valid storage if the wait below gives up
    // and this function returns first.
    juce::MessageManager::callAsync ([done] { *done = true; });
    // After a minute it gives up with only a message; the caller goes on regardless.
    if (! pumpUntil ([&done] { return done->load(); }, 60000))
        std::cerr << "the message loop did not come round within a minute\n";
}

void closeEditor (std::unique_ptr<juce::AudioProcessorEditor>& editor)
{
    if (editor == nullptr)
        return;
    // The embeddings must be released before the reset deletes the editor.
    releaseEmbedding (*editor);
    editor.reset();
}

//==============================================================================
namespace
{
// A window's children, bottom to top; none when the window is gone.
std::vector<::Window> childrenOf (::Display* display, ::Window window)
{
    ::Window rootReturn {}, parent {};
    ::Window* children = nullptr;
    // XQueryTree returns 0 for a window that no longer exists, which leaves the result empty. The
    // list Xlib allocates is freed once it has been copied.
    unsigned count = 0;
    std::vector<::Window> result;
    if (XQueryTree (display, window, &rootReturn, &parent, &children, &count) != 0 && children != nullptr)
    {
        result.assign (children, children + count);
        XFree (children);
    }
    return result;
}

// The walk is depth first, each window listed before its own children.
void collectWindowsBelow (::Display* display, ::Window window, std::vector<::Window>& found)
{
    for (const auto child : childrenOf (display, window))
    {
        found.push_back (child);
        collectWindowsBelow (display, child, found);
    }
}
} // namespace

ConfigureStorm::ConfigureStorm (juce::Component& hostEditor)
{
    auto* peer = hostEditor.getPeer();
    // The peer's native handle is the top-level X window. Without a peer it stays 0, and the
    // thread returns at once without opening a display.
    const auto top = peer != nullptr ? (::Window) (juce::pointer_sized_uint) peer->getNativeHandle() : (::Window) 0;
    thread = std::thread ([this, top]
    {
        // The thread opens an X connection of its own, separate from the one JUCE's event loop
        // reads.
        auto* display = top != 0 ? XOpenDisplay (nullptr) : nullptr;
        if (display == nullptr)
            return;
        std::vector<::Window> windows;
        // The window list is taken once. Windows created later are not stormed, and ones destroyed
        // later fail the attribute query and are skipped.
        collectWindowsBelow (display, top, windows);
        while (running.load())
        {
            for (const auto window : windows)
            {
                // Errors for windows destroyed meanwhile go to JUCE's X error handler, which
                // ignores them.
                XWindowAttributes attributes {};
                // The current geometry is read so that each synthetic event reports the window's
                // real position and size; the window itself is never changed.
                if (XGetWindowAttributes (display, window, &attributes) == 0)
                    continue;
                XEvent event {};
                event.xconfigure.type = ConfigureNotify;
                event.xconfigure.display = display;
                event.xconfigure.event = window;
                event.xconfigure.window = window;
                event.xconfigure.x = attributes.x;
                event.xconfigure.y = attributes.y;
                event.xconfigure.width = attributes.width;
                event.xconfigure.height = attributes.height;
                // Sent with StructureNotifyMask, the synthetic event reaches every client that
                // selected structure notifications on that window.
                XSendEvent (display, window, False, StructureNotifyMask, &event);
                ++sent;
            }
            XFlush (display);
#if defined(__SANITIZE_THREAD__)
            // Instrumented, the host handles an event (a round trip each) slower than this sends
            // them at full speed, and its event loop, which reads until the queue is empty, would
            // never come back.
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
#else
            // Each round's events are flushed together, with a 200 µs pause between rounds.
            std::this_thread::sleep_for (std::chrono::microseconds (200));
#endif
        }
        XCloseDisplay (display);
    });
}

ConfigureStorm::~ConfigureStorm()
{
    // The destructor blocks until the thread's current round has finished and its display is
    // closed.
    running = false;
    if (thread.joinable())
        thread.join();
}

//==============================================================================
juce::Image grabScreen (juce::Rectangle<int> area)
{
    // A connection of its own is opened and closed for each grab. The area is clipped to the root
    // window, and an empty result leaves the image invalid.
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};

    juce::Image result;
    const auto root = DefaultRootWindow (display);
    XWindowAttributes attributes {};
    XGetWindowAttributes (display, root, &attributes);
    area = area.getIntersection ({ 0, 0, attributes.width, attributes.height });
    if (! area.isEmpty())
    {
        if (auto* x = XGetImage (display, root, area.getX(), area.getY(), (unsigned) area.getWidth(),
                                 (unsigned) area.getHeight(), AllPlanes, ZPixmap))
        {
            result = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
            juce::Image::BitmapData pixels (result, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < area.getHeight(); ++y)
                for (int px = 0; px < area.getWidth(); ++px)
                {
                    // Each channel is masked and shifted by 16, 8 and 0 bits, which matches a
                    // visual whose red, green and blue each fill one byte in that order.
                    const auto v = XGetPixel (x, px, y);
                    pixels.setPixelColour (px, y, juce::Colour ((juce::uint8) ((v & x->red_mask) >> 16),
                                                                (juce::uint8) ((v & x->green_mask) >> 8),
                                                                (juce::uint8) (v & x->blue_mask)));
                }
            XDestroyImage (x);
        }
    }
    XCloseDisplay (display);
    return result;
}

namespace
{
// Windows that are not viewable, and their whole subtrees, are skipped. A window is tested before
// its children, so the outermost match in depth-first order wins, given in root coordinates.
juce::Rectangle<int> searchWindows (::Display* display, ::Window window, ::Window root, int width, int height)
{
    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return {};
    if (attributes.width == width && attributes.height == height)
    {
        int x = 0, y = 0;
        ::Window child {};
        XTranslateCoordinates (display, window, root, 0, 0, &x, &y, &child);
        return { x, y, width, height };
    }

    juce::Rectangle<int> found;
    for (const auto child : childrenOf (display, window))
        if (found.isEmpty())
            found = searchWindows (display, child, root, width, height);
    return found;
}
} // namespace

namespace
{
// The deepest viewable window of the given size below `window`, or 0.
::Window deepestWindowOfSize (::Display* display, ::Window window, int width, int height)
{
    // Children are searched before the window itself, so an inner window of the same size wins.
    // For example, an 800x600 plug-in window inside an 800x600 host window returns the inner one.
    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return 0;

    ::Window found = 0;
    for (const auto child : childrenOf (display, window))
        if (found == 0)
            found = deepestWindowOfSize (display, child, width, height);
    if (found == 0 && attributes.width == width && attributes.height == height)
        found = window;
    return found;
}
} // namespace

bool resizeInnermostWindow (juce::Point<int> size, juce::Point<int> newSize)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;
    const auto window = deepestWindowOfSize (display, DefaultRootWindow (display), size.x, size.y);
    if (window != 0)
    {
        XResizeWindow (display, window, (unsigned) newSize.x, (unsigned) newSize.y);
        // XSync waits until the server has handled the resize before the connection is closed.
        XSync (display, False);
    }
    XCloseDisplay (display);
    return window != 0;
}

juce::Rectangle<int> findWindowOfSize (int width, int height)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};
    const auto root = DefaultRootWindow (display);
    const auto found = searchWindows (display, root, root, width, height);
    XCloseDisplay (display);
    return found;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // JUCE's FileOutputStream writes at the end of an existing file, so any old file is deleted
    // first.
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

bool dragMouse (juce::Point<int> from, juce::Point<int> to, const std::function<bool()>& arrived)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;
    int event = 0, error = 0, major = 0, minor = 0;
    // Without the XTest extension nothing is sent and false is returned.
    const bool ok = XTestQueryExtension (display, &event, &error, &major, &minor);
    if (ok)
    {
        // Each step is flushed to the server with XSync, then the message loop runs for the given
        // time so the target can react.
        const auto settle = [display] (int ms)
        {
            XSync (display, False);
            pumpUntil ([] { return false; }, ms);
        };
        XTestFakeMotionEvent (display, -1, from.x, from.y, CurrentTime);
        settle (30);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        settle (30);
        constexpr int steps = 10;
        for (int i = 1; i <= steps; ++i)
        {
            // Steps are linear with integer division. For example, from (0, 0) to (100, 50), step
            // 3 lands at (30, 15).
            const auto p = from + (to - from) * i / steps;
            XTestFakeMotionEvent (display, -1, p.x, p.y, CurrentTime);
            settle (30);
        }
        // A user's hand rests until the window has followed, trembling a little: a plug-in
        // whose X events wait in its queue until the next one arrives (JUCE's LV2 UI pumped by
        // the host's idle calls) gets the rest of the drag delivered.
        settle (100);
        // There are at most 50 rounds of about 100 ms; with no `arrived` predicate the button is
        // released at once.
        for (int wait = 0; arrived && ! arrived() && wait < 50; ++wait)
        {
            XTestFakeMotionEvent (display, -1, to.x + 1, to.y, CurrentTime);
            settle (20);
            XTestFakeMotionEvent (display, -1, to.x, to.y, CurrentTime);
            settle (80);
        }
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        settle (30);
    }
    XCloseDisplay (display);
    return ok;
}

//==============================================================================
int columnForFrequency (double frequency, double minFrequency, double maxFrequency, int width)
{
    // The column is the log position of the frequency times the width. For example, min 4, max
    // 48000 * 0.65 = 31200, width 800 and 1 kHz give ln 250 / ln 7800 * 800 ≈ 492.9, which rounds
    // to 493.
    return (int) std::lround (std::log (frequency / minFrequency) / std::log (maxFrequency / minFrequency) * width);
}

namespace
{
// Curves are drawn in colour (the default preset's first plot in the level-coloured spectrum
// palette); grid, rulers, text and background are grey.
bool isCurvePixel (juce::Colour c)
{
    const int r = c.getRed(), g = c.getGreen(), b = c.getBlue();
    const int high = std::max ({ r, g, b }), low = std::min ({ r, g, b });
    // A pixel counts as curve when its brightest channel is at least 100 and the channels spread
    // by at least 40: (200, 120, 40) qualifies, while grey (150, 150, 150) does not.
    return high >= 100 && high - low >= 40;
}
} // namespace

juce::String CurvePeak::describe() const
{
    if (! found)
        return "no curve pixels";
    return "peak at column " + juce::String (column) + ", row " + juce::String (row) + " (" + juce::String (curvePixels)
         + " curve pixels)";
}

// The scan runs column by column, top to bottom below the toolbar. A strictly higher pixel
// restarts the run. A pixel on the peak row in the very next column extends it, so the first flat
// run on the top row is kept. For example, a top at row 50 across columns 300 to 304 gives column
// 302.
CurvePeak findCurvePeak (const juce::Image& picture, int toolbarHeight)
{
    CurvePeak peak;
    if (! picture.isValid())
        return peak;
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    int firstColumn = -1, lastColumn = -1;
    for (int x = 0; x < picture.getWidth(); ++x)
        for (int y = toolbarHeight; y < picture.getHeight(); ++y)
            if (isCurvePixel (pixels.getPixelColour (x, y)))
            {
                ++peak.curvePixels;
                if (! peak.found || y < peak.row)
                {
                    peak.found = true;
                    peak.row = y;
                    firstColumn = lastColumn = x;
                }
                else if (y == peak.row && x == lastColumn + 1)
                {
                    lastColumn = x; // a flat top: its middle
                }
            }
    peak.column = peak.found ? (firstColumn + lastColumn) / 2 : -1;
    return peak;
}

bool toolbarDrawn (const juce::Image& picture)
{
    if (! picture.isValid())
        return false;
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    // The toolbar is taken as the top 20 rows, or the whole picture if it is shorter.
    const int rows = std::min (20, picture.getHeight());
    int light = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            light += std::max ({ c.getRed(), c.getGreen(), c.getBlue() }) > 40 ? 1 : 0;
        }
    // At least one pixel in 50 must be light. For an 800-pixel-wide picture, that is 320 of 16000.
    return light * 50 >= rows * picture.getWidth(); // 2 %
}

juce::String PeakWatch::describe() const
{
    return "window " + area.toString() + ", tone's column " + juce::String (expectedColumn) + ", " + peak.describe()
         + (toolbarDrawn ? "" : ", toolbar not drawn");
}

PeakWatch watchCurvePeak (const std::function<juce::Rectangle<int>()>& area, double sampleRate,
                          double firstSeconds, double timeoutSeconds, bool check, double toneFrequency)
{
    // The timeout is scaled by the slowdown factor; firstSeconds is not.
    timeoutSeconds *= slowdown;
    PeakWatch watch;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto elapsed = [&] { return (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0; };
    // pumpUntil gets one extra second over firstSeconds, so its own timeout does not end the wait
    // early.
    pumpUntil ([&] { return elapsed() >= firstSeconds; }, (int) (firstSeconds * 1000.0) + 1000);
    // When checking, this extra settling wait is skipped; only a single unchecked picture gets it.
    bool settled = check;
    for (;;)
    {
        // The area is asked for again every round, since the window may appear late, move or
        // change size.
        watch.area = area();
        if (! watch.area.isEmpty() && ! settled)
        {
            // A window that has just appeared gets a moment to draw before its only picture.
            pumpUntil ([] { return false; }, 1500);
            settled = true;
            watch.area = area();
        }
        if (! watch.area.isEmpty())
        {
            watch.picture = grabScreen (watch.area);
            watch.peak = findCurvePeak (watch.picture);
            watch.expectedColumn = columnForFrequency (toneFrequency, defaultMinFrequency(), defaultMaxFrequency (sampleRate),
                                                       watch.area.getWidth());
            watch.toolbarDrawn = toolbarDrawn (watch.picture);
            watch.passed = watch.toolbarDrawn && watch.peak.found
                        && std::abs (watch.peak.column - watch.expectedColumn) <= peakTolerance;
        }
        // The loop ends on a pass, on any valid picture when not checking, or on timeout. The
        // timeout is counted from the start, so firstSeconds is part of it.
        if (watch.passed || (! check && watch.picture.isValid()) || elapsed() >= timeoutSeconds)
            return watch;
        // It waits half a second, while pumping messages, before the next picture.
        pumpUntil ([] { return false; }, 500);
    }
}

} // namespace hvntest
