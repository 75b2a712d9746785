// Dragging a chord or a sequence out of the editor as a MIDI file, driven
// by the page's calls: what is armed, the file written and the drag started,
// on both drag routes, and the failed writes reported.

#include "../bridge/BridgeTestFixture.h"

#include "midifile/MidiFileDrag.h"

using namespace plavo_bridge_test;
using namespace plavo_midifile_test;

// Each step calls one page function and then checks all three armed fields, so a step's
// expectations also cover what it must leave unchanged from the step before.
TEST_F (NativeBridgeTest, ArmingSetsTheDragState)
{
    struct Step
    {
        const char* function;
        juce::Array<juce::var> args;
        NoteList notes;
        std::optional<ChordSequence> sequence;
        juce::String label;
    };

    // The armDragSeq list reads as a chord count followed, for each chord, by its note count and
    // notes: { 2, 0, 1, 64 } is an empty chord followed by { 64 }. Armed notes keep out-of-range
    // values such as 200 and -1, and arming a sequence empties them. A list that does not decode,
    // or holds no chord, leaves every field as it was. A missing label becomes empty, and a number
    // label becomes its text.
    const std::vector<Step> steps {
        { "armDrag", { list ({ 60, 200, -1 }), 1, 2, 3, 4 }, { 60, 200, -1 }, std::nullopt, "" },
        { "armDragSeq", { list ({ 1, 2, 60, 64 }), "C", 0, 0, 10, 10 }, {}, chords ({ { 60, 64 } }), "C" },
        { "armDragSeq", { list ({ 1, 3, 60, 64 }), "bad" }, {}, chords ({ { 60, 64 } }), "C" }, // does not decode
        { "armDragSeq", { list ({ 0 }), "none" }, {}, chords ({ { 60, 64 } }), "C" }, // no chord
        { "armDrag", { list ({ 62 }) }, { 62 }, std::nullopt, "C" }, // label kept
        { "armDragSeq", { list ({ 1, 1, 200 }) }, {}, chords ({ { 200 } }), "" }, // missing label
        { "armDrag", {}, {}, std::nullopt, "" },
        { "armDragSeq", { list ({ 2, 0, 1, 64 }), 7 }, {}, chords ({ {}, { 64 } }), "7" },
        { "armDragSeq", { list ({ 1, 1, 60 }), "x" }, {}, chords ({ { 60 } }), "x" },
        { "disarmDrag", {}, {}, std::nullopt, "" },
    };

    for (size_t i = 0; i < steps.size(); ++i)
    {
        const auto& s = steps[i];
        SCOPED_TRACE ("step " + std::to_string (i) + " " + s.function);
        // Arming answers nothing on this bridge; only the page-drag bridge below answers a URI.
        EXPECT_EQ (call (s.function, s.args), juce::var());
        EXPECT_EQ (bridge.getDrag().getArmedNotes(), s.notes);
        EXPECT_EQ (bridge.getDrag().getArmedSequence(), s.sequence);
        EXPECT_EQ (bridge.getDrag().getArmedLabel(), s.label);
    }

    EXPECT_TRUE (drags.empty()) << "arming alone starts nothing";
    EXPECT_TRUE (dialogs.empty());
}

TEST_F (NativeBridgeTest, BeginDragWritesTheChordFileAndStartsACopyDrag)
{
    // The file goes into the Plavo folder under the temporary folder and is named after the notes;
    // exactly one drag of it is recorded.
    EXPECT_EQ (call ("beginDrag", { list ({ 60, 64, 67 }) }), juce::var());

    const auto expectedFile = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Plavo/C-E-G.mid");
    ASSERT_EQ (drags.size(), 1u);
    EXPECT_EQ (drags[0], expectedFile);

    const ScratchFolder scratch;
    ASSERT_TRUE (writeChordMidiFile ({ 60, 64, 67 }, scratch / "reference.mid"));
    // Byte equality with writeChordMidiFile's output shows that the drag file is that writer's
    // chord file.
    EXPECT_EQ (fileBytes (expectedFile), fileBytes (scratch / "reference.mid"));
}

TEST_F (NativeBridgeTest, DragsOfSequencesAndChords)
{
    struct Step
    {
        const char* function;
        juce::Array<juce::var> args;
        const char* draggedFileName; // nullptr: no drag
    };

    // Labels are cleaned for the file name: forbidden characters are dropped, and a label left
    // empty or all blanks becomes Chord. A list with no valid note, a single empty chord or a bad
    // encoding starts no drag. The last two steps show a sequence drag taking precedence over an
    // armed chord.
    const std::vector<Step> steps {
        { "beginDragSeq", cegDfa, "C-E-G_D-F-A.mid" },
        { "beginDragSeq", { cegDfa[0], "C_Dm" }, "C_Dm.mid" },
        { "beginDragSeq", { cegDfa[0], "a/b:c" }, "abc.mid" },
        { "beginDragSeq", { cegDfa[0], "<>|" }, "Chord.mid" },
        { "beginDragSeq", { cegDfa[0], "   " }, "Chord.mid" },
        { "beginDrag", { list ({ 62, 65, 69 }) }, "D-F-A.mid" },
        { "beginDrag", { list ({}) }, nullptr },
        { "beginDrag", { list ({ 200, -3 }) }, nullptr }, // nothing valid to write
        { "beginDragSeq", { list ({ 1, 0 }) }, nullptr }, // one empty chord: armed, nothing written
        { "beginDragSeq", { list ({ 1, 3, 60 }), "bad" }, nullptr },
        { "armDrag", { list ({ 48, 52, 55 }) }, nullptr },
        { "beginDragSeq", { list ({ 1, 1, 60 }) }, "C.mid" }, // the sequence wins over the armed chord
    };

    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Plavo");

    for (size_t i = 0; i < steps.size(); ++i)
    {
        const auto& s = steps[i];
        SCOPED_TRACE ("step " + std::to_string (i) + " " + s.function);
        // Cleared each step so that a drag left from an earlier step cannot satisfy the checks.
        drags.clear();

        call (s.function, s.args);

        if (s.draggedFileName == nullptr)
        {
            EXPECT_TRUE (drags.empty());
            continue;
        }

        ASSERT_EQ (drags.size(), 1u);
        EXPECT_EQ (drags[0], folder.getChildFile (s.draggedFileName));
        // The drag must point at a file that was actually written, not just at a path.
        EXPECT_TRUE (drags[0].existsAsFile());
    }

    // The last sequence drag left the chord armed.
    EXPECT_EQ (bridge.getDrag().getArmedNotes(), (NoteList { 48, 52, 55 }));
    // beginDragSeq replaced the armed sequence but left the notes armed by the armDrag step before
    // it.
    EXPECT_EQ (bridge.getDrag().getArmedSequence(), chords ({ { 60 } }));
}

TEST_F (NativeBridgeTest, BeginDragClearsAnArmedSequenceEvenWhenNothingIsDragged)
{
    // Arms a sequence labelled seq so the next call can show which of the three fields it resets.
    call ("armDragSeq", { cegDfa[0], "seq" });
    call ("beginDrag", { list ({}) });

    EXPECT_TRUE (drags.empty());
    EXPECT_FALSE (bridge.getDrag().getArmedSequence().has_value());
    // The empty beginDrag clears the armed sequence but keeps the label, even though it starts no
    // drag.
    EXPECT_EQ (bridge.getDrag().getArmedLabel(), "seq");
}

TEST_F (NativeBridgeTest, DragOfASequenceWritesTheSequence)
{
    call ("beginDragSeq", { cegDfa[0], "progression" });
    ASSERT_EQ (drags.size(), 1u);

    const ScratchFolder scratch;
    // C-E-G then D-F-A is the sequence behind cegDfa's file name C-E-G_D-F-A, so the dragged file
    // must equal the sequence writer's bytes for it.
    ASSERT_TRUE (writeSequenceMidiFile (chords ({ { 60, 64, 67 }, { 62, 65, 69 } }), scratch / "reference.mid"));
    EXPECT_EQ (fileBytes (drags[0]), fileBytes (scratch / "reference.mid"));
}

TEST_F (PageDragBridgeTest, ArmingWritesTheDragFileAndAnswersItsUri)
{
    struct Step
    {
        const char* function;
        juce::Array<juce::var> args;
        const char* preparedFileName; // nullptr: nothing written, empty answer
    };

    // On this bridge, arming itself writes the drag file and answers its file URI, and an empty
    // label falls back to the note-based name. A list that does not decode, one with no valid
    // note, and disarming all answer nothing.
    const std::vector<Step> steps {
        { "armDrag", { list ({ 60, 64, 67 }), 1, 2, 3, 4 }, "C-E-G.mid" },
        { "armDragSeq", { cegDfa[0], "C_Dm", 0, 0, 10, 10 }, "C_Dm.mid" },
        { "armDragSeq", { cegDfa[0], "" }, "C-E-G_D-F-A.mid" },
        { "armDragSeq", { list ({ 1, 3, 60 }), "bad" }, nullptr }, // does not decode: nothing changes
        { "armDrag", { list ({}) }, nullptr },
        { "armDrag", { list ({ 200, -3 }) }, nullptr }, // nothing valid to write
        { "disarmDrag", {}, nullptr },
    };

    for (size_t i = 0; i < steps.size(); ++i)
    {
        const auto& s = steps[i];
        SCOPED_TRACE ("step " + std::to_string (i) + " " + s.function);
        const auto answer = call (s.function, s.args);

        if (s.preparedFileName == nullptr)
        {
            EXPECT_EQ (answer, juce::var());
            continue;
        }

        const auto file = dragFolder().getChildFile (s.preparedFileName);
        // The answer is the file scheme prefix joined directly to the full path.
        EXPECT_EQ (answer.toString(), "file://" + file.getFullPathName());
        EXPECT_TRUE (file.existsAsFile());
    }

    EXPECT_TRUE (drags.empty()) << "arming starts no drag";
    EXPECT_TRUE (failures.empty()) << "a pointer passing over the grip reports nothing";
}

TEST_F (PageDragBridgeTest, ThePreparedFileHoldsTheArmedChord)
{
    const auto answer = call ("armDrag", { list ({ 48, 52, 55 }) });

    const ScratchFolder scratch;
    ASSERT_TRUE (writeChordMidiFile ({ 48, 52, 55 }, scratch / "reference.mid"));
    // The answer parses back through juce::URL to the local file, which must hold the same bytes
    // as a chord file written directly.
    EXPECT_EQ (fileBytes (juce::URL (answer.toString()).getLocalFile()), fileBytes (scratch / "reference.mid"));
}

TEST_F (PageDragBridgeTest, UrisEscapeWhatALabelMayHold)
{
    // The file name part is escaped in the URI: % becomes %25, the space becomes %20 and & becomes
    // %26.
    EXPECT_EQ (call ("armDragSeq", { list ({ 1, 1, 60 }), "50% C&D" }).toString(),
               "file://" + dragFolder().getFullPathName() + "/50%25%20C%26D.mid");
}

TEST_F (NativeBridgeTest, AFailedDragWriteIsReportedAndStartsNoDrag)
{
    struct Step
    {
        const char* function;
        juce::Array<juce::var> args;
        bool reported;
    };

    // Only a write that was asked for and then failed is reported: a chord with no valid note, or
    // a single empty chord. An empty list asks for nothing, a list that does not decode is dropped
    // before any write, and a valid chord succeeds.
    const std::vector<Step> steps {
        { "beginDrag", { list ({ 200, -3 }) }, true }, // no valid note
        { "beginDragSeq", { list ({ 1, 0 }) }, true }, // one empty chord
        { "beginDrag", { list ({}) }, false }, // nothing armed: no drag was asked for
        { "beginDragSeq", { list ({ 1, 3, 60 }) }, false }, // does not decode
        { "beginDrag", { list ({ 60 }) }, false },
    };

    for (size_t i = 0; i < steps.size(); ++i)
    {
        const auto& s = steps[i];
        SCOPED_TRACE ("step " + std::to_string (i) + " " + s.function);
        failures.clear();
        drags.clear();

        call (s.function, s.args);

        EXPECT_EQ (failures, s.reported ? std::vector { MidiFileFailure::drag } : std::vector<MidiFileFailure> {});

        if (s.reported)
            EXPECT_TRUE (drags.empty());
    }
}
