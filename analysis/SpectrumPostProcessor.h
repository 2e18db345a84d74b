#pragma once

#include "analysis/PlotDataRecord.h"
#include "analysis/WeightingSections.h"
#include "framework/core/AlignedBuffer.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Turns analyser frames into the curve a plot shows: decode, band grid, time ballistics,
// smoothing across bands and frequency weighting. The product editor owns one per plot and
// reaches its fields directly, so they are public and kept in this order.
class SpectrumPostProcessor
{
public:
    SpectrumPostProcessor();

    // Band grid
    std::vector<double> bandCentres;
    std::vector<std::pair<double, double>> bandEdges;
    double gridBinWidth = 0.0;
    std::vector<double> binPowers;
    std::vector<double> bandPowers;
    std::vector<double> bandLevels;

    // Detection
    std::vector<FirstOrderSection> powerSections;
    std::vector<FirstOrderSection> levelSections;
    FirstOrderSection timingTemplate;
    bool passThrough = false;
    bool peakDetection = false;
    bool infiniteTiming = false;
    std::vector<double> peakHold;
    std::vector<double> powerSums;
    std::uint64_t sumCount = 0;
    std::int32_t decode = 0;

    // DC level
    std::vector<double> dcRing;
    std::uint32_t dcRingPosition = 0;
    double dcReciprocal = 1.0;
    double dcPeriodSum = 0.0;
    double dcRemainder = 0.0;
    std::uint32_t dcPeriodCounter = 0;
    double dcTotal = 0.0;
    std::uint32_t dcFrameCount = 0;
    FirstOrderSection dcFilter;

    // Weighting
    bool weightingOn = false;
    std::int32_t weightingKind = 0;
    double slope = 0.0;
    double referenceFrequency = 1000.0;
    std::vector<double> weightingCurve;

    // Smoothing
    std::int32_t smoothingKind = 0;
    std::vector<double> bandLogWidths;
    std::vector<double> auditoryWidths;
    bool auditoryWidthsStale = true;

    // Reference data
    bool referenceDataShown = false;
    PlotDataRecord referenceData;

    // Frame rate tracking
    std::int64_t tickCount = 0;
    std::int64_t tickCountAtLastFrame = 0;
    std::vector<double> frameIntervalRing;
    std::uint32_t frameIntervalPosition = 0;
    double frameIntervalReciprocal = 0.1;
    double frameIntervalPeriodSum = 0.0;
    double frameIntervalRemainder = 10.0;
    std::uint32_t frameIntervalPeriodCounter = 0;
    FirstOrderSection attackSection;

    // --- weighting ---
    void setWeighting (std::int32_t kind, double slopeDbPerOctave);
    void updateWeightingCurve();

    // --- frequency side ---
    void setBandGrid (double binWidth, double sampleRate);
    void setSmoothing (std::int32_t kind);
    void setDecode (std::int32_t newDecode);
    void loadReferenceData (const PlotDataRecord& record);
    // A frame in the analyser's layout: frequencies, optional 0.0 DC marker, four values per bin,
    // optional DC entry.
    void pushFrame (const std::vector<double>& frame);
    void pushFrame (const double* frame, std::size_t size);

    // Writes band powers from values given at bin frequencies; only the common length of the two
    // vectors is used.
    void resampleToBands (const std::vector<double>& binFrequencies, const std::vector<double>& binValues, bool mean);
    void resampleToBands (const double* binFrequencies, const double* binValues, std::size_t count, bool mean);
    // The editor's form: values of one of the record's vectors, at the record's frequencies.
    static void resampleToBands (SpectrumPostProcessor& target, const PlotDataRecord& record,
                                 const std::vector<double>& values, bool mean);

    void smoothBands (std::vector<double>& powers);

    // --- time side ---
    void setTiming (bool peak, std::int32_t timing, double refreshRate);
    void tick();
    void renderCurve (std::vector<double>& out);
    void reset();
    double dcLevelDb() const;

    std::size_t numBands() const noexcept { return bandCentres.size(); }

private:
    void computeAuditoryWidths();
    void resampleReference();
    void updateFrameInterval();

    std::vector<double> smoothScratch;
};

// One spreading kernel of the masking display: weights over a contiguous range of inputs,
// zero-padded to a multiple of 8 on a 64-byte aligned block.
struct BankKernel
{
    std::int32_t firstInputIndex = 0;
    std::int32_t lastInputIndex = -1;
    double* weights = nullptr;
    std::uint64_t weightsCapacity = 0;
    std::int32_t paddedLength = 0;
    double minimumOffset = 0.0; // the editor's per-band masking offset

    BankKernel() = default;
    ~BankKernel();
    BankKernel (BankKernel&& other) noexcept;
    BankKernel& operator= (BankKernel&& other) noexcept;
    BankKernel (const BankKernel&) = delete;
    BankKernel& operator= (const BankKernel&) = delete;

    // Makes room for `count` zeroed weights, keeping the block when the size is unchanged.
    bool allocateWeights (std::size_t count);
};

using MaskingKernel = BankKernel;

struct KernelBank
{
    std::vector<double> points;
    std::vector<double> pointValues; // the editor's per-point data (threshold in quiet)
    std::vector<BankKernel> kernels;

    mutable hvn::AlignedBuffer<double> scratch;
};

// Spreads `values` in place through the bank; does nothing unless there is one value per point.
void applyKernelBank (const KernelBank& bank, std::vector<double>& values);

namespace hvn
{

// Bark value of a frequency in Hz.
double barkValue (double frequency);

// Builds the auditory spreading kernels for the band centres. Returns false, changing nothing,
// when the bank was already built for exactly these centres.
bool buildBarkKernelBank (KernelBank& bank, const std::vector<double>& centres);

} // namespace hvn
