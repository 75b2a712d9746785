#pragma once

// Listening: how strongly each note sounds in one frame (see ListenFormat.h).

#include "ListenFormat.h"
#include "LogSpectrum.h"

#include <array>
#include <vector>

namespace listen
{
/** The salience of the notes A1 to C7 in a log-frequency spectrum of
        square-root magnitudes: the non-negative weights of the notes' harmonic
        templates whose sum comes closest (least squares) to the spectrum.

        A note's template has partials at 1, 2, 3 ... times its frequency up to
        the last log bin, the h-th partial 0.9^(h-1) as strong as the first,
        each drawn as the window's main lobe would put it into the linear
        spectrum and then mapped like the spectrum itself; templates are
        scaled to unit length. Because a note's overtones are explained by
        its own template, the E above a low A (its third partial) does not
        count as a note unless the spectrum holds more of it than the A
        accounts for.

        The least squares problem is solved on its normal equations by
        coordinate descent, which keeps every weight at zero or above and
        converges to the one solution; the templates' Gram matrix is built in
        the constructor, so solve allocates nothing. */
class NoteSalience
{
public:
    /** Templates for spectra of windowSize points at the rate. */
    NoteSalience (double sampleRate, std::size_t windowSize, const LogSpectrum& spectrum);

    /** Weights of the notes (salience[i] is note lowestNote + i) for one
            spectrum of logBinCount values. */
    void solve (const float* logBins, std::array<float, noteCount>& salience) noexcept;

    /** The template of a note (logBinCount values). */
    const float* templateOf (int note) const noexcept;

private:
    /** logBinCount values per note, note after note. */
    std::vector<float> templates;

    /** templates' Gram matrix, noteCount by noteCount, row after row. */
    std::vector<float> gram;

    /** The gradient of the least squares error during solve. */
    std::array<float, noteCount> gradient {};
};
} // namespace listen
