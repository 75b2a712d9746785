/*
 * Picks the chord shape that best fits a chroma. Each of the interval masks is rotated to all
 * twelve roots and scored by the cosine between the chroma and the mask, plus a bonus when the
 * root is the bass. The winning pitch-class mask is returned.
 */
#include "ChordFit.h"

#include <bit>
#include <cmath>

namespace listen
{
namespace
{
    /** The mask of a list of semitone steps above the root. */
    constexpr std::uint16_t intervals (std::initializer_list<int> steps)
    {
        std::uint16_t mask = 0;
        for (auto step : steps)
            mask = static_cast<std::uint16_t> (mask | (1u << step));
        return mask;
    }

    /** The mask rotated up to a root. */
    constexpr std::uint16_t transposed (std::uint16_t mask, int root)
    {
        // Rotation within 12 bits: the major mask (bits 0, 4, 7) at root 9 gives bits 9, 13 and
        // 16, which wrap to 9, 1 and 4, that is A, C sharp and E.
        return static_cast<std::uint16_t> (((mask << root) | (mask >> (12 - root))) & 0xfff);
    }
} // namespace

const std::array<std::uint16_t, 11> ChordFit::chordShapes {
    intervals ({ 0, 4, 7 }), // major
    intervals ({ 0, 3, 7 }), // minor
    intervals ({ 0, 4, 7, 10 }), // dominant seventh
    intervals ({ 0, 3, 7, 10 }), // minor seventh
    intervals ({ 0, 4, 7, 11 }), // major seventh
    intervals ({ 0, 5, 7 }), // suspended fourth
    intervals ({ 0, 2, 7 }), // suspended second
    intervals ({ 0, 3, 6 }), // diminished
    intervals ({ 0, 4, 8 }), // augmented
    intervals ({ 0, 4, 7, 9 }), // sixth
    intervals ({ 0, 3, 7, 9 }), // minor sixth
};

std::uint16_t ChordFit::fit (const std::array<float, 12>& chroma, int bass) noexcept
{
    float length = 0.0f;
    for (auto c : chroma)
        length += c * c;
    if (length <= 0.0f)
        return 0;
    length = std::sqrt (length);

    std::uint16_t best = 0;
    float bestScore = -1.0f;
    for (const auto shape : chordShapes)
    {
        // The shape's vector length, so dot divided by it and by length is a cosine; a triad
        // divides by √3, a seventh chord by 2.
        const auto size = std::sqrt (static_cast<float> (std::popcount (shape)));
        for (int root = 0; root < 12; ++root)
        {
            const auto mask = transposed (shape, root);
            float dot = 0.0f;
            for (int pc = 0; pc < 12; ++pc)
                if ((mask >> pc) & 1u)
                    dot += chroma[static_cast<std::size_t> (pc)];
            const auto score = dot / (length * size) + (root == bass ? bassBonus : 0.0f);
            // Strict greater-than: on a tie the earlier shape and lower root win.
            if (score > bestScore)
            {
                bestScore = score;
                best = mask;
            }
        }
    }
    return best;
}
} // namespace listen
