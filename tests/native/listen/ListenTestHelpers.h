#pragma once

// What the recogniser's tests read from a listener: the settled chords.

#include "listen/ChordListener.h"

#include <string>
#include <vector>

namespace listen::testing
{
/** The chords a listener settled (releases left out), in order. */
inline std::vector<SettledChord> settledChords (const std::vector<float>& samples, double sampleRate = 44100.0, std::size_t piece = 512)
{
    ChordListener listener (sampleRate);
    std::vector<SettledChord> chords;
    listener.onChord = [&chords] (const SettledChord& chord) {
        if (! chord.notes.isEmpty())
            chords.push_back (chord);
    };
    for (std::size_t at = 0; at < samples.size(); at += piece)
        listener.process (samples.data() + at, std::min (piece, samples.size() - at));
    return chords;
}

/** The pitch classes of a set with the bass first, as "C|C E G" (names in sharps). */
inline std::string pitchClassesOf (NoteSet notes)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    std::string bass;
    unsigned mask = 0;
    notes.forEachAscending ([&] (int note) {
        if (bass.empty())
            bass = names[note % 12];
        mask |= 1u << (note % 12);
    });
    std::string text = bass + "|";
    for (int pc = 0; pc < 12; ++pc)
        if ((mask >> pc) & 1u)
            text += std::string (text.back() == '|' ? "" : " ") + names[pc];
    return text;
}
} // namespace listen::testing
