#pragma once

#include "display/AnimatedValue.h"
#include "display/OpenGLPlot.h"

#include <atomic>
#include <vector>

// The product's plot: packs the layers into the data image, draws the grid with the ruler program
// and all curves in one full-window pass of the line program, animates fades, style morphs, the
// cursor cross and the zoom, and builds the log-frequency / dB grid.
class MagnitudePlot : public OpenGLPlot
{
public:
    static constexpr double lineRate = 219.31568569324492;  // 20 log2 (2000)
    static constexpr double crossRate = 159.31568569324173; // 20 log2 (250)
    static constexpr double fastRate = 66.43856189774725;   // 20 log2 (10)

    explicit MagnitudePlot (ShaderResourceLookup lookup = nullptr);
    ~MagnitudePlot() override;

    void paint (juce::Graphics&) override {}
    void render() override;
    void compileShaders() override;
    void layerChanged (PlotLayer* layer) override;
    void buildGrid() override;

    // The display loop's switch between normal and fast animations.
    void setAnimationRates (bool fast);
    // Selects the high-quality line shader at 1; a change between that and anything else rebuilds
    // the line program at the next frame.
    void setQuality (int newQuality);

    // Grid line sets as the last buildGrid made them (message-thread copy, for inspection).
    std::vector<PlotVertexBuffer::Segment> getGridLines (int set) const;

    // The style value the line shader receives for a layer's lineStyle.
    static float styleTarget (int lineStyle, bool maskingOn) noexcept;

    AnimatedValue lineAlphaAnimations[4] { AnimatedValue (lineRate), AnimatedValue (lineRate), AnimatedValue (lineRate), AnimatedValue (lineRate) };
    AnimatedValue lineStyleAnimations[4] { AnimatedValue (lineRate), AnimatedValue (lineRate), AnimatedValue (lineRate), AnimatedValue (lineRate) };
    AnimatedValue crossAnimation { crossRate };
    AnimatedValue zoomAnimation { crossRate };
    std::atomic<bool> zoomRequested { false };
    // The zoom fade's value as the last frame drew it, for the message thread's ruler.
    std::atomic<float> zoomShown { 0.0f };
    // The cursor cross's fade as the last frame drew it; the read-out's alpha follows it.
    std::atomic<float> crossShown { 0.0f };
    // The zoom fade was still moving after the last frame; the flag is raised by the frame in
    // which it came to rest, so the rulers get one repaint at the final value, and the message
    // thread clears it.
    std::atomic<bool> zoomMoving { false };
    std::atomic<bool> zoomSettled { false };
    std::atomic<bool> maskingOn { false };
    std::atomic<bool> maskingInverted { false };
    std::atomic<bool> fastAnimations { false };
    std::atomic<bool> highContrast { false };
    std::atomic<bool> recompileRequested { false };
    std::atomic<int> quality { 8 };
    std::atomic<float> uiScale { 1.0f };

private:
    std::vector<PlotVertexBuffer::Segment> gridLines[2];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MagnitudePlot)
};
