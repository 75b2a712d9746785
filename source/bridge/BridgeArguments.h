#pragma once

// The bridge: how the page's arguments are read. The framework hands each
// native function its arguments as juce::var values converted from JSON;
// these turn them into note lists, note sets, chord sequences and switches.

#include "../midifile/MidiFileWriter.h"
#include "../plugin/NoteSet.h"

#include <juce_core/juce_core.h>

#include <optional>

/** Each element converted with var's integer conversion, order and repeats
    kept, no range filter; a number that is not finite or does not fit an int
    becomes -1, a note out of range like any other. Anything but an array
    gives the empty list. */
NoteList toNoteList (const juce::var& value);

/** The notes 0..127 of the list as a set; others are dropped. */
NoteSet toNoteSet (const NoteList& notes);

/** Decodes the page's flat form of a chord list: the number of chords, then
    for each chord its note count followed by its notes. Gives nothing when
    the numbers do not make exactly that shape. */
std::optional<ChordSequence> decodePackedSequence (const NoteList& packed);

/** The value when it is a JSON boolean; nothing for anything else (a number
    or a string is no switch). */
std::optional<bool> toSwitch (const juce::var& value);
