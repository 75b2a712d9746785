// Saving a chord or a sequence as a MIDI file through the save dialog,
// driven by the page's calls: the dialog proposed, the file written and the
// failed writes reported.

#include "../bridge/BridgeTestFixture.h"

#include "midifile/MidiFileExport.h"

using namespace plavo_bridge_test;
using namespace plavo_midifile_test;

TEST_F (NativeBridgeTest, ExportMidiOpensTheChordDialogAndWritesTheChoice)
{
    // An empty label counts as no label, so the proposed name comes from the notes.
    EXPECT_EQ (call ("exportMidi", { list ({ 60, 64, 67 }), "" }), juce::var());

    ASSERT_EQ (dialogs.size(), 1u);
    EXPECT_EQ (dialogs[0].dialog.title, "Save chord as MIDI file");
    // The proposal sits in the folder that the fixture's documents() returns.
    EXPECT_EQ (dialogs[0].dialog.initialFile, documents().getChildFile ("C-E-G.mid"));
    EXPECT_EQ (dialogs[0].dialog.filePatterns, "*.mid");
    EXPECT_EQ (dialogs[0].dialog.flags, 134);
    // The export counts as open from this call until the dialog reports back.
    EXPECT_TRUE (bridge.getExport().isDialogOpen());

    const ScratchFolder scratch;
    // A chosen name without an extension is written with .mid added.
    dialogs[0].close (scratch / "mychord");

    EXPECT_FALSE (bridge.getExport().isDialogOpen());
    EXPECT_EQ (scratch.contents(), juce::StringArray { "mychord.mid" });

    ASSERT_TRUE (writeChordMidiFile ({ 60, 64, 67 }, scratch / "reference.mid"));
    EXPECT_EQ (fileBytes (scratch / "mychord.mid"), fileBytes (scratch / "reference.mid"));
}

TEST_F (NativeBridgeTest, ExportedFileNamesGetTheMidExtension)
{
    // An extension other than .mid is replaced, .mid is kept in any letter case, and a name
    // without an extension gets .mid appended.
    const std::vector<std::pair<const char*, const char*>> cases {
        { "song.txt", "song.mid" },
        { "Song.MID", "Song.MID" },
        { "take.mid", "take.mid" },
        { "plain", "plain.mid" },
    };

    for (const auto& [chosen, written] : cases)
    {
        SCOPED_TRACE (chosen);
        dialogs.clear();
        // Each case gets a fresh folder, so contents() sees only that case's file.
        const ScratchFolder scratch;

        call ("exportMidi", { list ({ 60 }), "label" });
        ASSERT_EQ (dialogs.size(), 1u);
        dialogs[0].close (scratch / chosen);

        EXPECT_EQ (scratch.contents(), juce::StringArray { written });
    }
}

TEST_F (NativeBridgeTest, ExportDialogProposals)
{
    struct Case
    {
        const char* function;
        juce::Array<juce::var> args;
        const char* title; // nullptr: no dialog
        const char* proposed;
    };

    // A dialog opens for any non-empty chord, or any sequence with a chord, even when no note is
    // valid; the name then falls back to plavo-chord. A label is cleaned as for drags: the colon
    // is removed, the trailing blank is trimmed, and a label of only blanks becomes Chord. An
    // empty list, no arguments, a sequence without chords or a bad encoding opens nothing.
    const std::vector<Case> cases {
        { "exportMidi", { list ({ 60, 64, 67 }) }, "Save chord as MIDI file", "C-E-G.mid" },
        { "exportMidi", { list ({ 60 }), "My: chord " }, "Save chord as MIDI file", "My chord.mid" },
        { "exportMidi", { list ({ 60 }), "   " }, "Save chord as MIDI file", "Chord.mid" }, // a label of spaces still counts as given
        { "exportMidi", { list ({ 200 }) }, "Save chord as MIDI file", "plavo-chord.mid" },
        { "exportMidi", { list ({}) }, nullptr, nullptr },
        { "exportMidi", {}, nullptr, nullptr },
        { "exportMidiSeq", cegDfa, "Save chord progression as MIDI file", "C-E-G_D-F-A.mid" },
        { "exportMidiSeq", { cegDfa[0], "C_Dm" }, "Save chord progression as MIDI file", "C_Dm.mid" },
        { "exportMidiSeq", { list ({ 1, 1, 200 }) }, "Save chord progression as MIDI file", "plavo-chord.mid" },
        { "exportMidiSeq", { list ({ 0 }) }, nullptr, nullptr },
        { "exportMidiSeq", { list ({ 1, 3, 60 }) }, nullptr, nullptr },
        { "exportMidiSeq", {}, nullptr, nullptr },
    };

    for (const auto& c : cases)
    {
        // The trace shows the arguments as JSON because several cases share the same function.
        SCOPED_TRACE (juce::JSON::toString (juce::var (c.args), true).toStdString());
        dialogs.clear();

        call (c.function, c.args);

        if (c.title == nullptr)
        {
            EXPECT_TRUE (dialogs.empty());
            continue;
        }

        ASSERT_EQ (dialogs.size(), 1u);
        EXPECT_EQ (dialogs[0].dialog.title, c.title);
        EXPECT_EQ (dialogs[0].dialog.initialFile, documents().getChildFile (c.proposed));
        EXPECT_EQ (dialogs[0].dialog.filePatterns, "*.mid");
        EXPECT_EQ (dialogs[0].dialog.flags, 134);
    }
}

TEST_F (NativeBridgeTest, ExportOfASequenceWritesTheSequence)
{
    call ("exportMidiSeq", cegDfa);
    ASSERT_EQ (dialogs.size(), 1u);

    const ScratchFolder scratch;
    dialogs[0].close (scratch / "progression.mid");

    ASSERT_TRUE (writeSequenceMidiFile (chords ({ { 60, 64, 67 }, { 62, 65, 69 } }), scratch / "reference.mid"));
    EXPECT_EQ (fileBytes (scratch / "progression.mid"), fileBytes (scratch / "reference.mid"));
    EXPECT_FALSE (bridge.getExport().isDialogOpen());
}

TEST_F (NativeBridgeTest, NothingIsWrittenWhenTheDialogIsCancelledOrTheNotesAreInvalid)
{
    const ScratchFolder scratch;

    call ("exportMidi", { list ({ 60 }) });
    // An empty file stands for a cancelled dialog.
    dialogs.back().close (juce::File());
    EXPECT_FALSE (bridge.getExport().isDialogOpen());

    call ("exportMidi", { list ({ 200 }) });
    // The dialog still opened for note 200, but closing it writes nothing because no note is
    // valid; the sequence below likewise holds only { 200 } and an empty chord.
    dialogs.back().close (scratch / "invalid.mid");
    EXPECT_FALSE (bridge.getExport().isDialogOpen());

    call ("exportMidiSeq", { list ({ 2, 1, 200, 0 }) });
    dialogs.back().close (scratch / "invalid-seq.mid");
    EXPECT_FALSE (bridge.getExport().isDialogOpen());

    // Three dialogs opened, yet the folder stays empty, and each close ended the open state
    // without any write.
    EXPECT_EQ (dialogs.size(), 3u);
    EXPECT_TRUE (scratch.contents().isEmpty());
}

TEST_F (NativeBridgeTest, ASecondDialogReplacesTheFirst)
{
    const ScratchFolder scratch;

    call ("exportMidi", { list ({ 60 }) });
    call ("exportMidiSeq", cegDfa);
    ASSERT_EQ (dialogs.size(), 2u);

    // The first chooser is gone; were its dialog to report back, nothing is written
    // and the second stays open.
    dialogs[0].close (scratch / "first.mid");
    EXPECT_TRUE (scratch.contents().isEmpty());
    EXPECT_TRUE (bridge.getExport().isDialogOpen());

    dialogs[1].close (scratch / "second.mid");
    EXPECT_EQ (scratch.contents(), juce::StringArray { "second.mid" });
    EXPECT_FALSE (bridge.getExport().isDialogOpen());
}

TEST_F (NativeBridgeTest, TheExportWritesTheNotesAsTheyWereWhenTheDialogOpened)
{
    const ScratchFolder scratch;

    // The armDrag calls on either side of the export show that an armed chord, before or after,
    // does not change what the dialog writes.
    call ("armDrag", { list ({ 60 }) });
    call ("exportMidi", { list ({ 62 }) });
    call ("armDrag", { list ({ 64 }) });
    dialogs[0].close (scratch / "d.mid");

    ASSERT_TRUE (writeChordMidiFile ({ 62 }, scratch / "reference.mid"));
    // Only the 62 given to exportMidi when the dialog opened reaches the file.
    EXPECT_EQ (fileBytes (scratch / "d.mid"), fileBytes (scratch / "reference.mid"));
}

TEST_F (NativeBridgeTest, AnExportThatCannotBeWrittenIsReported)
{
    const ScratchFolder scratch;
    // A plain file named a-file blocks every path below it, so any write into a-file/... fails.
    ASSERT_TRUE ((scratch / "a-file").replaceWithText ("not a folder"));

    struct Case
    {
        const char* name;
        const char* function;
        juce::Array<juce::var> args;
        juce::File chosen;
        bool reported;
    };

    // Failures come from an unwritable folder, for both a chord and a sequence, and from a chord
    // of no valid note whose dialog still opened. A successful write and a cancel report nothing.
    const std::vector<Case> cases {
        { "chord into a folder that cannot exist", "exportMidi", { list ({ 60 }) }, scratch / "a-file/chord.mid", true },
        { "sequence into a folder that cannot exist", "exportMidiSeq", cegDfa, scratch / "a-file/seq.mid", true },
        { "chord of no valid note", "exportMidi", { list ({ 200 }) }, scratch / "none.mid", true },
        { "written", "exportMidi", { list ({ 60 }) }, scratch / "ok.mid", false },
        { "cancelled", "exportMidiSeq", cegDfa, juce::File(), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        failures.clear();
        dialogs.clear();

        call (c.function, c.args);
        ASSERT_EQ (dialogs.size(), 1u);
        dialogs[0].close (c.chosen);

        EXPECT_EQ (failures, c.reported ? std::vector { MidiFileFailure::exportFile } : std::vector<MidiFileFailure> {});
        // The export closes whether the write succeeded, failed or was cancelled.
        EXPECT_FALSE (bridge.getExport().isDialogOpen());
    }
}
