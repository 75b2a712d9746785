#pragma once

// Listening: the recogniser reads audio and hears the notes of a strummed
// chord. The audio callback copies samples into a lock-free ring
// (SampleRing.h); a worker thread (ListenWorker.h) runs the analysis
// (ChordListener.h): a short-time spectrum (Fft.h), mapped to three bins per
// semitone at the estimated tuning (LogSpectrum.h, TuningEstimator.h), the
// salience of every note from A1 to C7 by non-negative least squares against
// harmonic templates (NoteSalience.h), and onsets with a short smoother so
// that one strum gives one settled chord (OnsetSmoother.h). WAV files are
// read by WavFile.h. Nothing here uses the framework, so all of it is built
// and tested on plain buffers.
//
// This header holds the sizes the parts share.

#include <cstddef>

namespace listen
{
/** The lowest note given a template: A1. */
inline constexpr int lowestNote = 33;

/** The highest note given a template: C7. */
inline constexpr int highestNote = 96;

/** Notes with a template. */
inline constexpr int noteCount = highestNote - lowestNote + 1;

/** Log-frequency bins per semitone; the middle one of each three is in tune. */
inline constexpr int binsPerSemitone = 3;

/** The pitch (MIDI note, fractional) of log bin 0: a semitone below A1. */
inline constexpr int lowestBinPitch = lowestNote - 1;

/** The pitch of the last log bin, about 8.4 kHz: templates' partials stop here. */
inline constexpr int highestBinPitch = 120;

/** Log-frequency bins. */
inline constexpr int logBinCount = (highestBinPitch - lowestBinPitch) * binsPerSemitone + 1;

/** The log bin of a note's fundamental, in tune. */
constexpr int binOfNote (int note) noexcept { return (note - lowestBinPitch) * binsPerSemitone; }

/** Rates the recogniser works at; others get a notice from the app. */
inline constexpr double lowestSampleRate = 32000.0;
/** See lowestSampleRate. */
inline constexpr double highestSampleRate = 192000.0;

/** Whether the recogniser can listen at this rate. */
constexpr bool isSupportedSampleRate (double sampleRate) noexcept
{
    return sampleRate >= lowestSampleRate && sampleRate <= highestSampleRate;
}

/** The analysis window and hop at a rate: about 93 ms and 23 ms, that is
        4096 and 1024 samples at 44.1 and 48 kHz, twice that at 88.2 and 96 kHz.
        A window of 8192 hears the low strings no better through the harmonic
        templates and answers about 40 ms later. */
struct FrameSizes
{
    /** Samples per window (a power of two). */
    std::size_t window;

    /** Samples between windows. */
    std::size_t hop;
};

/** The frame sizes for a supported rate. */
constexpr FrameSizes frameSizesFor (double sampleRate) noexcept
{
    std::size_t window = 4096;
    while (static_cast<double> (window) / sampleRate < 0.065)
        window *= 2;
    while (static_cast<double> (window) / sampleRate > 0.13)
        window /= 2;
    return { window, window / 4 };
}
} // namespace listen
