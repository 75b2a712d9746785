// The MIDI file writer and the file names, with any note numbers and any
// label. The label always gives a name that the file system takes, inside the
// folder; the written file holds, for chord k, note-ons at tick k * 3840 for
// its valid notes, each ended by the chord's end; nothing but the target is
// left in the folder.

#include "FuzzSupport.h"

#include "midifile/MidiFileNames.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <deque>
#include <map>

using namespace plavo_fuzz;

namespace
{
constexpr int ticksPerChord = 3840;
constexpr int maxNameBytes = 255;

ChordSequence consumeChords (FuzzedDataProvider& input)
{
    ChordSequence chords;
    const auto count = input.ConsumeIntegralInRange (0, 6);

    for (int k = 0; k < count; ++k)
    {
        NoteList chord;
        const auto size = input.ConsumeIntegralInRange (0, 8);
        for (int i = 0; i < size; ++i)
            chord.add (consumeNoteNumber (input));
        chords.add (chord);
    }

    return chords;
}

bool isValidNote (int note) { return note >= 0 && note <= 127; }

bool hasValidNote (const ChordSequence& chords)
{
    for (const auto& chord : chords)
        for (const auto note : chord)
            if (isValidNote (note))
                return true;
    return false;
}

void checkName (const juce::File& folder, const juce::String& label)
{
    const auto legal = legalMidiFileName (label);
    check (legal.isNotEmpty() && legal == legal.trim(), "a file name that is empty or untrimmed");
    check (! legal.containsChar ('/'), "a file name with a path separator");

    const auto file = midiFileIn (folder, label);
    check (file.getParentDirectory() == folder, "a file outside its folder");
    check (file.getFileName() == legal + ".mid", "a file not named after its label");
    check (file.getFileName().getNumBytesAsUTF8() <= maxNameBytes, "a file name longer than the system takes");
}

void checkFile (const juce::File& file, const ChordSequence& chords)
{
    juce::FileInputStream stream (file);
    juce::MidiFile midiFile;
    int format = 0;
    check (stream.openedOk() && midiFile.readFrom (stream, false, &format), "the written file does not read back");
    check (format == 1 && midiFile.getNumTracks() == 1 && midiFile.getTimeFormat() == 960,
           "the written file is not format 1 with one track at 960 ticks per quarter note");

    // The reader puts a note-off before a note-on at the same tick, so a
    // note struck twice in one chord reads back as a stray note-off, then
    // both note-ons: note-offs end the earliest open note-on of their note.
    std::map<int, juce::Array<int>> struckAtTick;
    std::map<int, std::deque<double>> openStarts;

    for (const auto* holder : *midiFile.getTrack (0))
    {
        const auto& message = holder->message;
        const auto tick = message.getTimeStamp();

        if (message.isNoteOn())
        {
            check (message.getChannel() == 1 && message.getVelocity() == 63, "a note-on off channel 1 or velocity 63");
            openStarts[message.getNoteNumber()].push_back (tick);
            struckAtTick[(int) tick].add (message.getNoteNumber());
        }
        else if (message.isNoteOff())
        {
            auto& open = openStarts[message.getNoteNumber()];
            if (open.empty())
                continue;

            check (tick <= std::floor (open.front() / ticksPerChord) * ticksPerChord + ticksPerChord,
                   "a note that outlasts its chord");
            open.pop_front();
        }
    }

    for (const auto& [note, open] : openStarts)
        check (open.empty(), "a note that never ends");

    for (int k = 0; k < chords.size(); ++k)
    {
        juce::Array<int> expected;
        for (const auto note : chords.getReference (k))
            if (isValidNote (note))
                expected.add (note);

        // The reader may reorder events of one tick: compare as multisets.
        auto struck = struckAtTick[k * ticksPerChord];
        struck.sort();
        expected.sort();
        check (struck == expected, "a chord's notes are not all struck at its start");
        struckAtTick.erase (k * ticksPerChord);
    }

    check (struckAtTick.empty(), "a note struck off a chord's start");
}
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input (data, size);
    const auto folder = scratchFolder().getChildFile ("midi");
    folder.createDirectory();

    const auto label = consumeString (input, 300);
    const auto asSequence = input.ConsumeBool();
    auto chords = consumeChords (input);

    checkName (folder, label);
    checkName (folder, asSequence ? sequenceFileName (chords) : chordFileName (chords.isEmpty() ? NoteList() : chords[0]));

    if (! asSequence)
        chords = chords.isEmpty() ? ChordSequence { NoteList() } : ChordSequence { chords[0] };

    const auto target = midiFileIn (folder, label);
    const auto written = asSequence ? writeSequenceMidiFile (chords, target) : writeChordMidiFile (chords[0], target);

    check (written == hasValidNote (chords), "a file with valid notes was not written, or one without was");

    if (written)
        checkFile (target, chords);

    const auto left = filesBelow (folder);
    check (left.size() == (written ? 1 : 0) && (! written || left[0] == target), "something besides the target is left in the folder");

    emptyFolder (folder);
    return 0;
}
