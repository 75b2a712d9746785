/*
 * Estimates the tuning offset from a stream of magnitude spectra. addFrame finds clear peaks,
 * turns each one's distance from the nearest semitone into an angle and adds it to a decaying
 * vector in sumCos and sumSin; cents reads that vector's direction, and reset zeroes it.
 */
#include "TuningEstimator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace listen
{
namespace
{
    /** How much of the summed vector a frame keeps: about two seconds' memory. */
    constexpr double decayPerFrame = 0.99;

    /** A peak counts when it is this much above both neighbours' neighbours. */
    constexpr float peakProminence = 2.0f;
} // namespace

// Example: a 4096-point window at 48000 Hz gives 0.0853 bins per Hz, so firstBin = 6 + 2 = 8 and
// lastBin = 170; the +2 keeps the j - 2 read in range at the bottom.
TuningEstimator::TuningEstimator (double sampleRate, std::size_t windowSize)
    : binsPerHz (static_cast<double> (windowSize) / sampleRate),
      firstBin (static_cast<std::size_t> (80.0 * binsPerHz) + 2),
      lastBin (static_cast<std::size_t> (2000.0 * binsPerHz))
{
}

void TuningEstimator::addFrame (const float* magnitudes) noexcept
{
    float loudest = 0.0f;
    for (auto j = firstBin; j <= lastBin; ++j)
        loudest = std::max (loudest, magnitudes[j]);
    // A silent frame returns before the decay, so silence does not wear the estimate away.
    if (loudest <= 0.0f)
        return;

    // Only frames with sound decay the vector: after 100 of them, old peaks keep 0.99^100, about
    // 37% of their weight.
    sumCos *= decayPerFrame;
    sumSin *= decayPerFrame;

    const auto floor = loudest * 0.05f;
    for (auto j = firstBin; j <= lastBin; ++j)
    {
        const auto m = magnitudes[j];
        // A tie on the right is let through, so of two equal top bins only the left one counts.
        if (m < floor || m <= magnitudes[j - 1] || m < magnitudes[j + 1])
            continue;
        if (m < peakProminence * magnitudes[j - 2] || m < peakProminence * magnitudes[j + 2])
            continue;

        const auto a = std::log (static_cast<double> (magnitudes[j - 1]) + 1e-12);
        const auto b = std::log (static_cast<double> (m) + 1e-12);
        const auto c = std::log (static_cast<double> (magnitudes[j + 1]) + 1e-12);
        const auto denominator = a - 2.0 * b + c;
        // This is the vertex of a parabola through the three log magnitudes, an offset in bins
        // between -0.5 and 0.5; equal neighbours (a == c) give 0.
        const auto offset = denominator < 0.0 ? 0.5 * (a - c) / denominator : 0.0;

        const auto hz = (static_cast<double> (j) + offset) / binsPerHz;
        const auto pitch = 69.0 + 12.0 * std::log2 (hz / 440.0);
        // Example: a 435 Hz peak gives pitch 68.802, which is -0.198 semitones from 69 and becomes
        // an angle near -19.8 cents.
        const auto angle = 2.0 * std::numbers::pi * (pitch - std::round (pitch));
        const auto weight = static_cast<double> (m / loudest);
        sumCos += weight * std::cos (angle);
        sumSin += weight * std::sin (angle);
    }
}

double TuningEstimator::cents() const noexcept
{
    if (sumCos == 0.0 && sumSin == 0.0)
        return 0.0;
    // atan2 lies between -pi and pi, which maps to -50 to 50 cents.
    return 100.0 * std::atan2 (sumSin, sumCos) / (2.0 * std::numbers::pi);
}

void TuningEstimator::reset() noexcept
{
    sumCos = 0.0;
    sumSin = 0.0;
}
} // namespace listen
