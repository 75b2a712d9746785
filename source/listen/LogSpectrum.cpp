/*
 * Turns a linear magnitude spectrum into log-frequency bins through tables built once per tuning
 * offset. Each log bin keeps a centre position for interpolation and a run of triangle-weighted
 * taps between its neighbours' centres. All tunings share one taps vector and sit tuning after
 * tuning in bins, so map only offsets by the tuning index.
 */
#include "LogSpectrum.h"

#include <algorithm>
#include <cmath>

namespace listen
{
namespace
{
    /** The frequency in Hz of a (fractional) MIDI pitch with A4 = 440 Hz. */
    double frequencyOf (double pitch) noexcept { return 440.0 * std::exp2 ((pitch - 69.0) / 12.0); }

    /** The pitch of log bin k at a tuning offset in cents. */
    double pitchOfBin (int k, double cents) noexcept
    {
        return lowestBinPitch + static_cast<double> (k) / binsPerSemitone + cents / 100.0;
    }
} // namespace

LogSpectrum::LogSpectrum (double sampleRate, std::size_t windowSize)
    : binsPerHz (static_cast<double> (windowSize) / sampleRate),
      lastBin (static_cast<std::uint32_t> (windowSize / 2))
{
    bins.reserve (static_cast<std::size_t> (tuningCount * logBinCount));

    for (int t = 0; t < tuningCount; ++t)
    {
        const auto cents = centsOfTuning (t);
        for (int k = 0; k < logBinCount; ++k)
        {
            const auto centre = linearBinOf (pitchOfBin (k, 0.0), cents);
            const auto below = linearBinOf (pitchOfBin (k - 1, 0.0), cents);
            const auto above = linearBinOf (pitchOfBin (k + 1, 0.0), cents);

            LogBin bin {};
            bin.firstTap = static_cast<std::uint32_t> (taps.size());
            // The upper bound stops at lastBin so no tap reads past the magnitudes; where
            // neighbouring centres lie within one linear bin the run may be empty, leaving the
            // centre value alone.
            for (auto j = static_cast<std::uint32_t> (std::ceil (below)); j <= std::min<double> (above, lastBin); ++j)
            {
                const auto jd = static_cast<double> (j);
                // The weight falls from 1 at the centre to 0 at each neighbour's centre: with
                // below 10, centre 12 and above 14, bins 11 and 13 both get 0.5.
                const auto weight = jd < centre ? (jd - below) / (centre - below) : (above - jd) / (above - centre);
                if (weight > 0.0)
                    taps.push_back ({ j, static_cast<float> (weight) });
            }
            bin.endTap = static_cast<std::uint32_t> (taps.size());

            // Kept below lastBin because map also reads centreBin + 1.
            const auto clamped = std::clamp (centre, 0.0, static_cast<double> (lastBin - 1));
            bin.centreBin = static_cast<std::uint32_t> (clamped);
            bin.centreFraction = static_cast<float> (clamped - std::floor (clamped));
            bins.push_back (bin);
        }
    }
}

int LogSpectrum::tuningIndexFor (double cents) noexcept
{
    const auto clamped = std::clamp (cents, -static_cast<double> (tuningRangeCents), static_cast<double> (tuningRangeCents));
    // With a range of 30 and a step of 5, -30 cents gives index 0 and +30 gives 12; 7 cents gives
    // 37 / 5 = 7.4, rounded to 7, which is 5 cents.
    return static_cast<int> (std::lround ((clamped + tuningRangeCents) / tuningStepCents));
}

double LogSpectrum::centsOfTuning (int index) noexcept
{
    return static_cast<double> (index * tuningStepCents - tuningRangeCents);
}

double LogSpectrum::linearBinOf (double pitch, double cents) const noexcept
{
    return frequencyOf (pitch + cents / 100.0) * binsPerHz;
}

void LogSpectrum::map (const float* magnitudes, int tuningIndex, float* logBins) const noexcept
{
    const auto* bin = bins.data() + static_cast<std::size_t> (tuningIndex * logBinCount);
    for (int k = 0; k < logBinCount; ++k, ++bin)
    {
        const auto a = magnitudes[bin->centreBin];
        const auto b = magnitudes[bin->centreBin + 1];
        auto value = a + (b - a) * bin->centreFraction;

        for (auto t = bin->firstTap; t < bin->endTap; ++t)
            value = std::max (value, taps[t].weight * magnitudes[taps[t].bin]);

        logBins[k] = value;
    }
}
} // namespace listen
