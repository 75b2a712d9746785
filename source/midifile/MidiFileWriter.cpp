/*
 * Builds one MIDI track from note-on and note-off pairs, one chord to each 3840-tick slot, and
 * hands it to writeWholeFile. addChord places the notes of one chord at a start tick.
 * writeSequenceToFile refuses a sequence with no events, pairs each note-on with its note-off and
 * writes the track through the temporary-file path.
 */
#include "MidiFileWriter.h"

#include "WholeFileWrite.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
constexpr int ticksPerQuarterNote = 960;
// 3840 ticks at 960 per quarter note make four quarter notes, one bar of 4/4.
constexpr double chordLengthTicks = 3840.0;
constexpr juce::uint8 noteOnVelocity = 63;

bool isWritableNote (int note) noexcept
{
    // The cast turns negative numbers into huge unsigned values, so one comparison rejects both
    // ends: -1 and 128 both fail, 0 and 127 pass.
    return static_cast<unsigned int> (note) <= 127u;
}

void addChord (juce::MidiMessageSequence& sequence, const NoteList& notes, double startTick)
{
    for (const auto note : notes)
    {
        if (! isWritableNote (note))
            continue;

        sequence.addEvent (juce::MidiMessage::noteOn (1, note, noteOnVelocity).withTimeStamp (startTick));
        sequence.addEvent (juce::MidiMessage::noteOff (1, note, (juce::uint8) 0).withTimeStamp (startTick + chordLengthTicks));
    }
}

bool writeSequenceToFile (juce::MidiMessageSequence& sequence, const juce::File& target)
{
    // A list without a valid note adds no events, so this returns before the folder or the file is
    // touched.
    if (sequence.getNumEvents() == 0)
        return false;

    // A note struck twice before its note-off gets a note-off of its own
    // right before the second note-on.
    sequence.updateMatchedPairs();

    juce::MidiFile midiFile;
    midiFile.setTicksPerQuarterNote (ticksPerQuarterNote);
    midiFile.addTrack (sequence);

    return writeWholeFile (target, [&midiFile] (juce::OutputStream& stream) { return midiFile.writeTo (stream, 1); });
}
} // namespace

bool writeChordMidiFile (const NoteList& notes, const juce::File& target)
{
    juce::MidiMessageSequence sequence;
    addChord (sequence, notes, 0.0);
    return writeSequenceToFile (sequence, target);
}

bool writeSequenceMidiFile (const ChordSequence& chords, const juce::File& target)
{
    juce::MidiMessageSequence sequence;

    // Chord k starts at k * 3840, so chord 2 starts at tick 7680; an empty chord adds nothing and
    // leaves its slot silent.
    for (int k = 0; k < chords.size(); ++k)
        addChord (sequence, chords.getReference (k), k * chordLengthTicks);

    return writeSequenceToFile (sequence, target);
}
