#include "ListenTestHelpers.h"
#include "ListenTestSignals.h"

#include <gtest/gtest.h>

using namespace listen::testing;

// Chords rendered by fluidsynth from FluidR3_GM, one strum each: the
// recogniser must hear every pitch class of the shape and its bass, once.
TEST (RenderedChord, ACleanTriadASeventhDistortedBarresAndChordsInNoise)
{
    struct Case
    {
        const char* name;
        Strum strum;
        double noiseDb; // 0 for none
        const char* heard;
    };
    const Case cases[] {
        // Open C (x32010) on a nylon guitar.
        { "clean-triad", { 24, { 48, 52, 55, 60, 64 } }, 0.0, "C|C E G" },
        // G as an E-form barre at the third fret on the distortion guitar.
        { "distorted-barre", { 30, { 43, 50, 55, 59, 62, 67 } }, 0.0, "G|D G B" },
        // D as an A-form barre at the fifth fret (x57775) on the overdriven guitar.
        { "distorted-barre-a", { 29, { 50, 57, 62, 66, 69 } }, 0.0, "D|D F# A" },
        // Open Am7 (x02010) on a clean electric guitar in pink noise at 20 dB.
        { "m7-in-noise", { 27, { 45, 52, 55, 60, 64 } }, 20.0, "A|C E G A" },
        // Open A7 (x02020) on a steel guitar.
        { "seventh", { 25, { 45, 52, 55, 61, 64 } }, 0.0, "A|C# E G A" },
        // The open C on the nylon guitar in pink noise at 20 dB.
        { "triad-in-noise", { 24, { 48, 52, 55, 60, 64 } }, 20.0, "C|C E G" },
    };

    for (const auto& c : cases)
    {
        auto signal = renderStrums ({ c.strum }, c.name);
        ASSERT_FALSE (signal.empty()) << "fluidsynth could not render " << c.name << " with " << renderFont;
        if (c.noiseDb > 0.0)
            addPinkNoise (signal, c.noiseDb);

        const auto chords = settledChords (signal);
        EXPECT_EQ (chords.size(), 1u) << c.name;
        if (chords.empty())
            continue;
        EXPECT_EQ (pitchClassesOf (chords[0].notes), c.heard) << c.name;
        EXPECT_NEAR (chords[0].startTime, 0.5, 0.1) << c.name;
    }
}
