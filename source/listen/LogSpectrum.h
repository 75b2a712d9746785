#pragma once

// Listening: the log-frequency spectrum (see ListenFormat.h).

#include "ListenFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace listen
{
/** Maps a linear magnitude spectrum to logBinCount bins, three per
        semitone, with the middle bin of each semitone at the tuning's pitch.

        A bin's value is the larger of the spectrum interpolated at the bin's
        centre (which is all there is below about 300 Hz, where the linear
        bins are wider than a third of a semitone) and the largest linear bin
        between the neighbouring centres weighted by a triangle that peaks at
        the centre. The tables for every tuning from -30 to +30 cents in steps
        of tuningStepCents are built in the constructor; map allocates nothing. */
class LogSpectrum
{
public:
    /** Tuning offsets apart, in cents. */
    static constexpr int tuningStepCents = 5;

    /** The widest tuning offset either way, in cents. */
    static constexpr int tuningRangeCents = 30;

    /** The number of tunings with a table. */
    static constexpr int tuningCount = 2 * tuningRangeCents / tuningStepCents + 1;

    /** Tables for a spectrum of windowSize points at the rate. */
    LogSpectrum (double sampleRate, std::size_t windowSize);

    /** The table index of the tuning nearest the offset, clamped to the range. */
    static int tuningIndexFor (double cents) noexcept;

    /** The offset in cents of a table index. */
    static double centsOfTuning (int index) noexcept;

    /** Fills logBins (logBinCount values) from magnitudes (windowSize / 2 + 1
            values) at the tuning with the given table index. */
    void map (const float* magnitudes, int tuningIndex, float* logBins) const noexcept;

    /** The linear bin (fractional) of a pitch at a tuning offset in cents. */
    double linearBinOf (double pitch, double cents) const noexcept;

private:
    /** One linear bin's share of a log bin. */
    struct Tap
    {
        /** The linear bin. */
        std::uint32_t bin;

        /** Its triangular weight. */
        float weight;
    };

    /** Where a log bin's taps lie in taps, and its centre. */
    struct LogBin
    {
        /** First tap. */
        std::uint32_t firstTap;

        /** One past the last tap. */
        std::uint32_t endTap;

        /** The linear bin below the centre. */
        std::uint32_t centreBin;

        /** How far the centre lies past centreBin, 0 to 1. */
        float centreFraction;
    };

    /** Linear bins per Hz. */
    double binsPerHz;

    /** The last linear bin. */
    std::uint32_t lastBin;

    /** logBinCount entries per tuning, tuning after tuning. */
    std::vector<LogBin> bins;

    /** Every log bin's taps, in bin order. */
    std::vector<Tap> taps;
};
} // namespace listen
