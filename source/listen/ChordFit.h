#pragma once

// Listening: which pitch classes of a frame belong to the chord (see
// ListenFormat.h).

#include <array>
#include <cstdint>

namespace listen
{
/** The pitch classes of the chord shape that best fits a chroma: every
        root with every interval set of chordShapes, scored by the cosine
        between the chroma and the shape's pitch classes, plus bassBonus when
        the shape's root is the bass. Overtones and the ring of open strings
        leave faint pitch classes in a chroma that no guitarist played; the
        fitted shape keeps only those of the chord. The chord's name is not
        decided here: the notes of the kept pitch classes are named by the
        page's chord engine like any held notes.

        For instance a chroma with C 1.0, E 0.9, G 0.6 and a faint B 0.2 (the
        third partial of E) fits C major ([0, 4, 7]) best: 0.95 against 0.88
        for Cmaj7. */
class ChordFit
{
public:
    /** The bonus for a shape whose root is the bass. */
    static constexpr float bassBonus = 0.05f;

    /** The interval sets tried, each as a 12-bit mask of intervals above the root. */
    static const std::array<std::uint16_t, 11> chordShapes;

    /** The best shape's pitch classes as a 12-bit mask (bit 0 = C); 0 for
            an empty chroma. bass is a pitch class, or -1 for none. */
    static std::uint16_t fit (const std::array<float, 12>& chroma, int bass) noexcept;
};
} // namespace listen
