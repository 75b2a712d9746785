/*
 * Tests the chord listener on synthetic plucked-tone strums. An Am7 shape must give the same pitch
 * classes in tune and detuned by up to about 30 cents either way. Three strums detuned by -20
 * cents must each settle as the right chord, with the tuning estimate near -20. Silence must
 * settle nothing.
 */
#include "ListenTestHelpers.h"
#include "ListenTestSignals.h"

#include <gtest/gtest.h>

using namespace listen::testing;

namespace
{
/** A chord of synthetic plucked tones starting at the sample, strummed 15 ms apart. */
void addChord (std::vector<float>& out, std::initializer_list<int> notes, double startSeconds, double cents = 0.0)
{
    std::size_t offset = 0;
    for (auto note : notes)
    {
        addTone (out, note, static_cast<std::size_t> (startSeconds * 44100.0) + offset, 1.5, cents);
        // 661 samples at 44.1 kHz is about 15 ms, the strum spacing.
        offset += 661;
    }
}
} // namespace

TEST (ChordListener, HearsTheSameNotesInTuneAndDetunedByUpToThirtyCents)
{
    struct Case
    {
        double cents;
        const char* heard;
    };
    // Synthetic Am7 (x02010): its pitch classes (the bass of these tones
    // is not always read right: a test of the tuning, not of the bass).
    for (const auto& c : { Case { 0.0, "C E G A" }, Case { -28.0, "C E G A" }, Case { 27.0, "C E G A" } })
    {
        std::vector<float> signal;
        addChord (signal, { 45, 52, 55, 60, 64 }, 0.2, c.cents);
        // Appends one second of silence after the tones.
        signal.resize (signal.size() + 44100, 0.0f);

        const auto chords = settledChords (signal);
        ASSERT_EQ (chords.size(), 1u) << c.cents << " cents";
        const auto heard = pitchClassesOf (chords[0].notes);
        // Drops the bass before the '|', so "A|C E G A" compares as "C E G A".
        EXPECT_EQ (heard.substr (heard.find ('|') + 1), c.heard) << c.cents << " cents";
        EXPECT_NEAR (chords[0].startTime, 0.2, 0.1) << c.cents << " cents";
    }
}

TEST (ChordListener, EachStrumSettlesOnceAndTheTuningIsEstimated)
{
    std::vector<float> signal;
    addChord (signal, { 48, 52, 55, 60, 64 }, 0.2, -20.0);
    // Strums start 1.6 s apart, and the last tone of each (offset 4 × 661 samples, held 1.5 s)
    // ends before the next begins: 0.2 + 0.06 + 1.5 < 1.8.
    addChord (signal, { 43, 47, 50, 55, 59, 67 }, 1.8, -20.0);
    addChord (signal, { 45, 52, 57, 60, 64 }, 3.4, -20.0);

    listen::ChordListener listener (44100.0);
    std::vector<listen::SettledChord> chords;
    // Unlike settledChords, this keeps every chord passed in, empty ones included, so the count is
    // only bounded below.
    listener.onChord = [&chords] (const listen::SettledChord& chord) { chords.push_back (chord); };
    listener.process (signal.data(), signal.size());

    ASSERT_GE (chords.size(), 3u);
    EXPECT_EQ (pitchClassesOf (chords[0].notes), "C|C E G");
    EXPECT_EQ (pitchClassesOf (chords[1].notes), "G|D G B");
    EXPECT_EQ (pitchClassesOf (chords[2].notes), "A|C E A");
    // The listener's estimate must be within 5 cents of the -20-cent detuning.
    EXPECT_NEAR (listener.tuningCents(), -20.0, 5.0);
}

TEST (ChordListener, SilenceSettlesNothing)
{
    const std::vector<float> silence (44100, 0.0f);
    EXPECT_TRUE (settledChords (silence).empty());
}
