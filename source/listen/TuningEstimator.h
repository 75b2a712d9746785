#pragma once

// Listening: the estimate of the instrument's tuning (see ListenFormat.h).

#include <cstddef>

namespace listen
{
/** Estimates how far the instrument is tuned from A4 = 440 Hz, in cents.

        Every clear spectral peak between 80 Hz and 2 kHz has its frequency
        refined by a parabola through the log magnitudes of its bin and the
        two beside it; its distance from the nearest equal-tempered pitch, a
        fraction of a semitone, is an angle on a circle (so +49 and -49 cents
        lie close together). The angles, weighted by the peaks' magnitudes,
        are summed into a vector that decays by a factor each frame; its
        direction is the estimate. A guitar 20 cents flat therefore reads -20
        after a strum or two, and a single chord of any kind moves it little
        once many frames have been heard. */
class TuningEstimator
{
public:
    /** An estimator for spectra of windowSize points at the rate. */
    TuningEstimator (double sampleRate, std::size_t windowSize);

    /** Takes one frame's magnitudes (windowSize / 2 + 1 values). */
    void addFrame (const float* magnitudes) noexcept;

    /** The estimate in cents, -50 to 50; 0 before any peak was heard. */
    double cents() const noexcept;

    /** Forgets what was heard. */
    void reset() noexcept;

private:
    /** Linear bins per Hz. */
    double binsPerHz;

    /** The first and last linear bins searched for peaks. */
    std::size_t firstBin, lastBin;

    /** The summed vector. */
    double sumCos = 0.0, sumSin = 0.0;
};
} // namespace listen
