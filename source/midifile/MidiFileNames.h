#pragma once

// MIDI files: the names of the files written for chords and sequences, and
// the folders they go to.

#include "MidiFileWriter.h"

/** The notes' pitch-class names ("C", "Cs", ... "B") joined with "-", in the
    given order and with repeats; numbers outside 0..127 are skipped. Gives
    "plavo-chord" when no number qualifies. */
juce::String chordFileName (const NoteList& notes);

/** chordFileName of each chord joined with "_"; "plavo-chord" for an empty
    sequence. */
juce::String sequenceFileName (const ChordSequence& chords);

/** The name with the characters that file systems refuse removed, shortened
    to 128 characters and then to at most 230 bytes of UTF-8 (on a character
    boundary, so that the file and the writer's temporary file beside it
    still have names the file system takes), trimmed; "Chord" when nothing
    is left. */
juce::String legalMidiFileName (const juce::String& name);

/** The file <legal name>.<extension> inside folder. */
juce::File fileIn (const juce::File& folder, const juce::String& name, const juce::String& extension);

/** The file <legal name>.mid inside folder. */
juce::File midiFileIn (const juce::File& folder, const juce::String& name);

/** The folder drag files are written to: <temp folder>/Plavo */
juce::File dragFileFolder();

/** Where a drag file of that name lives: <temp folder>/Plavo/<legal name>.mid */
juce::File dragTempFile (const juce::String& name);
