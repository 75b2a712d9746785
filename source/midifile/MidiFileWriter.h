#pragma once

// MIDI files: a chord or a sequence of chords as a Standard MIDI File
// (MidiFileWriter.h), the files' names (MidiFileNames.h), the drag of a file
// out of the editor (MidiFileDrag.h) and the export through a save dialog
// (MidiFileExport.h), with what they report when a write fails
// (MidiFileFailure.h).

#include <juce_core/juce_core.h>

/** A chord: note numbers in the order they were given. Values outside 0..127
    may appear; they are skipped wherever notes are named or written. */
using NoteList = juce::Array<int>;

/** Chords in order; a chord may be empty (it then stands for a rest). */
using ChordSequence = juce::Array<NoteList>;

/** Writes the chord as a Standard MIDI File (format 1, one track, 960 ticks
    per quarter note): every valid note on at tick 0 with velocity 63 and off
    at tick 3840, in the order of the list.

    The file is written next to the target under a temporary name and then
    moved over the target, so the target is either replaced whole or left as
    it was; the temporary file never remains. Returns false, touching nothing,
    when the list holds no note in 0..127, and false when any step of the
    write fails. Message thread only. */
bool writeChordMidiFile (const NoteList& notes, const juce::File& target);

/** As writeChordMidiFile, with chord k occupying ticks k * 3840 to
    (k + 1) * 3840. A chord without valid notes becomes a rest. */
bool writeSequenceMidiFile (const ChordSequence& chords, const juce::File& target);
