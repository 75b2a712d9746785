// The MIDI file builder: exact bytes for chords and sequences, a second
// opinion from the framework's reader, and how the target is replaced.

#include "MidiFileTestHelpers.h"

#include "midifile/MidiFileWriter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <tuple>

using namespace plavo_midifile_test;

namespace
{
// The fixed file header that every expected file starts with; its last two bytes, 0x03 0xc0, make
// 960, the tick rate that readBack requires.
const Bytes header { 0x4d, 0x54, 0x68, 0x64, 0, 0, 0, 6, 0, 1, 0, 1, 0x03, 0xc0 };

/** A whole file around the given track data. */
Bytes midiFile (const Bytes& track)
{
    Bytes file = header;
    const auto n = track.size();
    // The track chunk tag, followed by the track length as four bytes, most significant first.
    file.insert (file.end(), { 0x4d, 0x54, 0x72, 0x6b, std::uint8_t (n >> 24), std::uint8_t (n >> 16), std::uint8_t (n >> 8), std::uint8_t (n) });
    file.insert (file.end(), track.begin(), track.end());
    return file;
}

/** (tick, status, note, velocity) of each note event, as a reader sees it. */
using NoteEvent = std::tuple<int, int, int, int>;

// Parses the file with juce::MidiFile as an independent check, expecting one track at 960 ticks
// that holds only note events and the end-of-track event.
std::vector<NoteEvent> readBack (const juce::File& file)
{
    juce::FileInputStream in (file);
    juce::MidiFile midi;
    EXPECT_TRUE (in.openedOk());
    EXPECT_TRUE (midi.readFrom (in, false));
    EXPECT_EQ (midi.getNumTracks(), 1);
    EXPECT_EQ (midi.getTimeFormat(), 960);

    std::vector<NoteEvent> events;
    if (const auto* track = midi.getTrack (0))
    {
        for (const auto* holder : *track)
        {
            const auto& m = holder->message;
            // Velocity is read from the raw third byte, so a note-off's 0 and a note-on's 63 are
            // compared exactly as written.
            if (m.isNoteOnOrOff())
                events.emplace_back (juce::roundToInt (m.getTimeStamp()), m.getRawData()[0], m.getNoteNumber(), (int) m.getRawData()[2]);
            else
                EXPECT_TRUE (m.isEndOfTrackMetaEvent()) << "unexpected event " << m.getDescription();
        }
    }
    return events;
}

// Note-ons carry velocity 63; note-offs use status 0x80 with velocity 0.
NoteEvent on (int tick, int note) { return { tick, 0x90, note, 63 }; }
NoteEvent off (int tick, int note) { return { tick, 0x80, note, 0 }; }

struct WriteCase
{
    const char* name;
    std::vector<std::vector<int>> chords; // one chord: written with writeChordMidiFile
    bool asSequence;
    Bytes track; // empty: nothing may be written
    std::vector<NoteEvent> events;
};

// Every written track ends with a zero delta and the end-of-track event.
const Bytes endOfTrack { 0, 0xff, 0x2f, 0 };

Bytes concat (std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& p : parts)
        all.insert (all.end(), p.begin(), p.end());
    return all;
}

// Track bytes run delta, status, note, velocity, and the status is left out when it repeats, as in
// 0, 0x40, 0x3f after the first note-on. Each chord lasts the two-byte delta 0x9e 0x00, which
// reads back as 3840 ticks, four times the 960 tick rate. An empty or all-invalid chord inside a
// sequence is a rest of that length, a trailing one adds nothing, and input with no valid note at
// all writes no file.
const std::vector<WriteCase> writeCases {
    { "chord 67 60 keeps its order", { { 67, 60 } }, false, concat ({ { 0, 0x90, 0x43, 0x3f, 0, 0x3c, 0x3f, 0x9e, 0, 0x80, 0x43, 0, 0, 0x3c, 0 }, endOfTrack }), { on (0, 67), on (0, 60), off (3840, 67), off (3840, 60) } },

    { "a repeated note is ended before it is struck again", { { 60, 60 } }, false, concat ({ { 0, 0x90, 0x3c, 0x3f, 0, 0x80, 0x3c, 0, 0, 0x90, 0x3c, 0x3f, 0x9e, 0, 0x80, 0x3c, 0, 0, 0x3c, 0 }, endOfTrack }), { on (0, 60), off (0, 60), on (0, 60), off (3840, 60), off (3840, 60) } },

    { "notes outside 0..127 are left out", { { -1, 60, 128, 1000 } }, false, concat ({ { 0, 0x90, 0x3c, 0x3f, 0x9e, 0, 0x80, 0x3c, 0 }, endOfTrack }), { on (0, 60), off (3840, 60) } },

    { "the extreme notes 0 and 127", { { 0, 127 } }, false, concat ({ { 0, 0x90, 0, 0x3f, 0, 0x7f, 0x3f, 0x9e, 0, 0x80, 0, 0, 0, 0x7f, 0 }, endOfTrack }), { on (0, 0), on (0, 127), off (3840, 0), off (3840, 127) } },

    { "a chord of invalid notes writes nothing", { { -1, 128 } }, false, {}, {} },
    { "an empty chord writes nothing", { {} }, false, {}, {} },

    { "two chords follow each other", { { 60, 64, 67 }, { 62, 65, 69 } }, true, concat ({ { 0, 0x90, 0x3c, 0x3f, 0, 0x40, 0x3f, 0, 0x43, 0x3f, 0x9e, 0, 0x80, 0x3c, 0, 0, 0x40, 0, 0, 0x43, 0, 0, 0x90, 0x3e, 0x3f, 0, 0x41, 0x3f, 0, 0x45, 0x3f, 0x9e, 0, 0x80, 0x3e, 0, 0, 0x41, 0, 0, 0x45, 0 }, endOfTrack }), { on (0, 60), on (0, 64), on (0, 67), off (3840, 60), off (3840, 64), off (3840, 67), on (3840, 62), on (3840, 65), on (3840, 69), off (7680, 62), off (7680, 65), off (7680, 69) } },

    { "an empty chord in the middle is a rest", { { 60 }, {}, { 64 } }, true, concat ({ { 0, 0x90, 0x3c, 0x3f, 0x9e, 0, 0x80, 0x3c, 0, 0x9e, 0, 0x90, 0x40, 0x3f, 0x9e, 0, 0x80, 0x40, 0 }, endOfTrack }), { on (0, 60), off (3840, 60), on (7680, 64), off (11520, 64) } },

    { "a rest at the end leaves no trace", { { 60 }, {} }, true, concat ({ { 0, 0x90, 0x3c, 0x3f, 0x9e, 0, 0x80, 0x3c, 0 }, endOfTrack }), { on (0, 60), off (3840, 60) } },

    { "a chord of invalid notes in a sequence is a rest", { { 200 }, { 60 } }, true, concat ({ { 0x9e, 0, 0x90, 0x3c, 0x3f, 0x9e, 0, 0x80, 0x3c, 0 }, endOfTrack }), { on (3840, 60), off (7680, 60) } },

    { "a note shared by two chords is ended, then struck", { { 60 }, { 60 } }, true, concat ({ { 0, 0x90, 0x3c, 0x3f, 0x9e, 0, 0x80, 0x3c, 0, 0, 0x90, 0x3c, 0x3f, 0x9e, 0, 0x80, 0x3c, 0 }, endOfTrack }), { on (0, 60), off (3840, 60), on (3840, 60), off (7680, 60) } },

    { "an empty sequence writes nothing", {}, true, {}, {} },
    { "a sequence of empty chords writes nothing", { {}, {} }, true, {}, {} },
    { "a sequence of invalid notes writes nothing", { { -5 }, { 128, 300 } }, true, {}, {} },
};

// Builds the ChordSequence from the case's nested vectors, then writes either the whole sequence
// or only its first chord.
bool write (const WriteCase& c, const juce::File& target)
{
    ChordSequence sequence;
    for (const auto& chord : c.chords)
        sequence.add (NoteList (chord.data(), (int) chord.size()));

    // With no chords at all, the chord writer is handed an empty NoteList, so the empty-list case
    // still exercises its refusal.
    return c.asSequence ? writeSequenceMidiFile (sequence, target)
                        : writeChordMidiFile (sequence.isEmpty() ? NoteList {} : sequence.getFirst(), target);
}
}

TEST (MidiFileWriter, ChordOfCEGIsTheWorkedExample)
{
    const ScratchFolder scratch;
    const auto target = scratch / "C-E-G.mid";

    ASSERT_TRUE (writeChordMidiFile ({ 60, 64, 67 }, target));

    // The 47 bytes are 14 of header, 8 of track head and 0x19 = 25 track bytes: three note-ons (4
    // + 3 + 3), three note-offs (5 + 3 + 3) and 4 for the end of track.
    const Bytes expected { 0x4d, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00, 0x01, 0x00, 0x01, 0x03, 0xc0,
                           0x4d, 0x54, 0x72, 0x6b, 0x00, 0x00, 0x00, 0x19,
                           0x00, 0x90, 0x3c, 0x3f,
                           0x00, 0x40, 0x3f,
                           0x00, 0x43, 0x3f,
                           0x9e, 0x00, 0x80, 0x3c, 0x00,
                           0x00, 0x40, 0x00,
                           0x00, 0x43, 0x00,
                           0x00, 0xff, 0x2f, 0x00 };
    EXPECT_EQ (expected.size(), 47u);
    EXPECT_EQ (fileBytes (target), expected);
    EXPECT_EQ (readBack (target), (std::vector<NoteEvent> { on (0, 60), on (0, 64), on (0, 67), off (3840, 60), off (3840, 64), off (3840, 67) }));
    // Only the target exists afterwards, so no temporary file is left beside it.
    EXPECT_EQ (scratch.contents(), juce::StringArray { "C-E-G.mid" });
}

TEST (MidiFileWriter, WritesExactBytesAndReadsBack)
{
    for (const auto& c : writeCases)
    {
        SCOPED_TRACE (c.name);
        const ScratchFolder scratch;
        // The target lies in a subfolder that does not exist yet, so each case also checks whether
        // the writer creates folders.
        const auto target = (scratch / "out").getChildFile ("file.mid");

        const auto written = write (c, target);

        if (c.track.empty())
        {
            EXPECT_FALSE (written);
            EXPECT_FALSE (target.getParentDirectory().exists()) << "no folder may be created for nothing";
            continue;
        }

        ASSERT_TRUE (written);
        EXPECT_EQ (fileBytes (target), midiFile (c.track));
        // The reader puts note-offs before note-ons of the same tick, so the
        // second opinion compares the events without their order; the bytes
        // above fix the order.
        auto read = readBack (target);
        auto expected = c.events;
        std::sort (read.begin(), read.end());
        std::sort (expected.begin(), expected.end());
        EXPECT_EQ (read, expected);
        // The scratch folder holds only out, and out holds a single entry, so the write left no
        // temporary file behind.
        EXPECT_EQ (scratch.contents(), juce::StringArray { "out" });
        EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    }
}

TEST (MidiFileWriter, ReplacesAnExistingTargetWhole)
{
    const ScratchFolder scratch;
    const auto target = scratch / "chord.mid";

    // A long text file, then a longer three-chord file, then a one-note file: the final bytes
    // equal only the last write, so no tail of the longer earlier contents survives.
    ASSERT_TRUE (target.replaceWithText (juce::String::repeatedString ("old content ", 100)));
    ASSERT_TRUE (writeSequenceMidiFile (chords ({ { 60, 64, 67 }, { 62, 65, 69 }, { 64, 67, 71 } }), target));
    ASSERT_TRUE (writeChordMidiFile ({ 60 }, target));

    EXPECT_EQ (fileBytes (target), midiFile (concat ({ { 0, 0x90, 0x3c, 0x3f, 0x9e, 0, 0x80, 0x3c, 0 }, endOfTrack })));
    EXPECT_EQ (scratch.contents(), juce::StringArray { "chord.mid" });
}

TEST (MidiFileWriter, NothingToWriteLeavesAnExistingTargetAlone)
{
    const ScratchFolder scratch;
    const auto target = scratch / "chord.mid";
    ASSERT_TRUE (target.replaceWithText ("keep me"));

    // Both calls have no valid note and return false without touching the file.
    EXPECT_FALSE (writeChordMidiFile ({ -1, 128 }, target));
    EXPECT_FALSE (writeSequenceMidiFile (chords ({ {}, { 999 } }), target));

    EXPECT_EQ (target.loadFileAsString(), "keep me");
}

TEST (MidiFileWriter, FolderThatCannotBeCreatedFailsWithoutAFile)
{
    const ScratchFolder scratch;
    const auto blocker = scratch / "blocker";
    ASSERT_TRUE (blocker.replaceWithText ("a file where a folder should be"));

    // sub cannot be created under the file blocker, so the write fails without creating anything
    // and leaves blocker's text unchanged.
    EXPECT_FALSE (writeChordMidiFile ({ 60 }, blocker.getChildFile ("sub").getChildFile ("chord.mid")));
    EXPECT_EQ (scratch.contents(), juce::StringArray { "blocker" });
    EXPECT_EQ (blocker.loadFileAsString(), "a file where a folder should be");
}

TEST (MidiFileWriter, FailedReplacementKeepsTheTargetAndLeavesNoTemporaryFile)
{
    // A non-empty folder standing where the file should go cannot be replaced.
    const ScratchFolder scratch;
    const auto target = scratch / "chord.mid";
    // The directory holds a file, so it is not empty, and the written file cannot replace it.
    ASSERT_TRUE (target.createDirectory().wasOk());
    ASSERT_TRUE (target.getChildFile ("inside.txt").replaceWithText ("x"));

    EXPECT_FALSE (writeChordMidiFile ({ 60, 64, 67 }, target));

    // The folder still lists only chord.mid, so the failed write left no temporary file next to
    // it, and the directory and its content survive.
    EXPECT_EQ (scratch.contents(), juce::StringArray { "chord.mid" });
    EXPECT_TRUE (target.isDirectory());
    EXPECT_EQ (target.getChildFile ("inside.txt").loadFileAsString(), "x");
}

TEST (MidiFileWriter, CreatesMissingFolders)
{
    const ScratchFolder scratch;
    // The folders a, b and c are all missing and must be created for the write to succeed.
    const auto target = (scratch / "a").getChildFile ("b/c/chord.mid");

    ASSERT_TRUE (writeChordMidiFile ({ 60 }, target));
    EXPECT_TRUE (target.existsAsFile());
}
