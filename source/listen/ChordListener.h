#pragma once

// Listening: the whole analysis of a mono signal (see ListenFormat.h).

#include "Fft.h"
#include "ListenFormat.h"
#include "LogSpectrum.h"
#include "NoteSalience.h"
#include "OnsetSmoother.h"
#include "TuningEstimator.h"
#include "plugin/NoteSet.h"

#include <array>
#include <complex>
#include <cstdint>
#include <functional>
#include <vector>

namespace listen
{
/** What one analysis frame heard. */
struct HeardFrame
{
    /** The time of the frame's last sample, in seconds from the first sample fed. */
    double endTime = 0.0;

    /** The sounding notes: the salient notes with their octaves; the lowest is the bass. */
    NoteSet notes;

    /** Whether a strum began in this frame. */
    bool onset = false;

    /** Every note's salience (salience[i] is note lowestNote + i); zeros in a silent frame. */
    std::array<float, noteCount> salience {};

    /** The level of the frame's newest hop, RMS in dB relative to full scale. */
    float levelDb = -120.0f;
};

/** A chord settled after a strum, or the release of the held chord. */
struct SettledChord
{
    /** When the strum began (estimated), in seconds from the first sample fed. */
    double startTime = 0.0;

    /** The chord's notes; empty for a release. */
    NoteSet notes;
};

/** Hears the chords in a mono signal fed to it in pieces of any length.

        Every hop it takes the last window of samples, Hann-windowed; its
        spectrum's magnitudes feed the tuning estimate, and their square roots,
        mapped to the log bins at that tuning, give the notes' salience. The
        notes whose salience reaches noteThreshold of the loudest are the
        frame's sounding notes, unless the frame is quieter than silenceDb. A
        strum is the frame whose log spectrum rose, over the one before, by
        more than onsetRise of that one's total (not before the first window
        is full, so a strum in the first 93 ms is not heard). OnsetSmoother
        settles the chords.

        Everything is allocated in the constructor; process allocates nothing
        and calls the handlers on the caller's thread. */
class ChordListener
{
public:
    /** Salience, relative to the loudest note of the frame, that a note needs to sound. */
    static constexpr float noteThreshold = 0.06f;

    /** Salience, relative to the loudest note, that the lowest note needs to be the bass. */
    static constexpr float bassThreshold = 0.35f;

    /** The range of notes heard as sounding (E2, the low string of a guitar in standard tuning, to E6); the templates above
            and below it are there to take up what would otherwise be read into
            the notes at its edges. */
    static constexpr int lowestSoundingNote = 40;
    /** See lowestSoundingNote. */
    static constexpr int highestSoundingNote = 88;

    /** A note sounds only where the spectrum at its fundamental reaches this
            share of the spectrum's peak: the templates of low notes, whose
            partials are those of a chord an octave or a fifth above, would
            otherwise put a bass under chords that have none there. */
    static constexpr float fundamentalFloor = 0.25f;

    /** Frames quieter than this are silent (dB relative to full scale). */
    static constexpr float silenceDb = -60.0f;

    /** The rise of the log spectrum, relative to the frame before, that marks a strum. */
    static constexpr float onsetRise = 0.25f;

    /** Frames after a strum in which no other strum is marked. */
    static constexpr int onsetGapFrames = 8;

    /** A listener at a supported rate (see isSupportedSampleRate). */
    explicit ChordListener (double sampleRate);

    /** Called after every frame; set before the first process. */
    std::function<void (const HeardFrame&)> onFrame;

    /** Called when a chord settles or is released; set before the first process. */
    std::function<void (const SettledChord&)> onChord;

    /** Analyses count more samples. */
    void process (const float* samples, std::size_t count) noexcept;

    /** Forgets the signal so far (the tuning estimate too); time starts again at 0. */
    void reset() noexcept;

    /** The current tuning estimate, in cents from A4 = 440 Hz. */
    double tuningCents() const noexcept { return tuning.cents(); }

    /** The rate. */
    double sampleRate() const noexcept { return rate; }

    /** The samples between frames. */
    std::size_t hopSize() const noexcept { return sizes.hop; }

private:
    /** Analyses the window that ends with the newest sample. */
    void analyseFrame() noexcept;

    /** The sounding notes of the current salience. */
    NoteSet soundingNotes() const noexcept;

    /** The rate, in Hz. */
    double rate;
    /** The window and hop at that rate. */
    FrameSizes sizes;
    /** The transform of one window. */
    Fft fft;
    /** The map to log-frequency bins. */
    LogSpectrum logSpectrum;
    /** The tuning heard so far. */
    TuningEstimator tuning;
    /** The notes' salience in a frame. */
    NoteSalience salienceSolver;
    /** From frames to settled chords. */
    OnsetSmoother smoother;

    /** The Hann window. */
    std::vector<float> window;

    /** The last window of samples, oldest first. */
    std::vector<float> recent;

    /** Samples of the newest hop gathered so far. */
    std::size_t pending = 0;

    /** Samples fed since the start. */
    std::uint64_t fed = 0;

    /** The windowed samples, then their transform. */
    std::vector<std::complex<float>> spectrum;
    /** The spectrum's magnitudes, a full-scale sine peaking at 1. */
    std::vector<float> magnitudes;
    /** Their square roots. */
    std::vector<float> rootMagnitudes;
    /** This frame's log-frequency spectrum (of the square roots). */
    std::vector<float> logBins;
    /** The last frame's, for the onsets. */
    std::vector<float> previousLogBins;
    /** This frame's note salience. */
    std::array<float, noteCount> salience {};

    /** Frames since the last strum was marked. */
    int sinceOnset = onsetGapFrames;

    /** The time of the strum the smoother waits on. */
    double strumTime = 0.0;
};
} // namespace listen
