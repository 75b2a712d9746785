// The page's native functions, called the way the web view calls them, with
// the drag, the save dialog and the focus hand-back observed through hooks.

#include "../midifile/MidiFileTestHelpers.h"

#include "../plugin/ProcessorTestHelpers.h"

#include "midifile/MidiFileNames.h"
#include "bridge/NativeBridge.h"

#include <cmath>
#include <limits>

using namespace plavo_editor_test;
using namespace plavo_test;

namespace
{
juce::var list (std::initializer_list<juce::var> values) { return juce::Array<juce::var> (values); }

juce::var notesOf (const juce::var& payload)
{
    const auto* object = payload.getDynamicObject();
    EXPECT_NE (object, nullptr);
    if (object == nullptr)
        return {};
    EXPECT_EQ (object->getProperties().size(), 1);
    return object->getProperty ("notes");
}

struct OpenedDialog
{
    NativeBridge::SaveDialog dialog;
    std::function<void (const juce::File&)> close;
};

class NativeBridgeTest : public ::testing::Test
{
protected:
    explicit NativeBridgeTest (NativeBridge::DragRoute route = NativeBridge::DragRoute::nativeDrag)
        : bridge { processor,
                   [this] { ++focusRequests; },
                   [this] (const juce::File& f) { drags.push_back (f); },
                   [this] (juce::FileChooser&, const NativeBridge::SaveDialog& d, std::function<void (const juce::File&)> close) { dialogs.push_back ({ d, std::move (close) }); },
                   route }
    {
        processor.prepareToPlay (48000.0, 512);
        bridge.setFailureReporter ([this] (NativeBridge::FileFailure f) { failures.push_back (f); });
    }

    /** Calls the function registered under name and checks that it
            completed exactly once; returns the completion value. */
    juce::var call (const char* name, const juce::Array<juce::var>& args = {})
    {
        for (const auto& [registered, function] : NativeBridge::functions())
        {
            if (juce::String (registered) == name)
            {
                int completions = 0;
                juce::var result ("not completed");
                (bridge.*function) (args, [&] (juce::var v) { ++completions; result = v; });
                EXPECT_EQ (completions, 1) << name;
                return result;
            }
        }

        ADD_FAILURE() << "no function " << name;
        return {};
    }

    PlavoProcessor processor;
    int focusRequests = 0;
    std::vector<juce::File> drags;
    std::vector<OpenedDialog> dialogs;
    std::vector<NativeBridge::FileFailure> failures;

    NativeBridge bridge;
};

/** The route where the page runs the drag and arming prepares the file. */
class PageDragBridgeTest : public NativeBridgeTest
{
protected:
    PageDragBridgeTest() : NativeBridgeTest (NativeBridge::DragRoute::pageDrag) {}
};

juce::File dragFolder() { return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Plavo"); }

const juce::Array<juce::var> cegDfa { list ({ 2, 3, 60, 64, 67, 3, 62, 65, 69 }) };

juce::File documents() { return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory); }
}

//==============================================================================
TEST_F (NativeBridgeTest, FunctionsAreRegisteredInOrder)
{
    juce::StringArray names;
    for (const auto& [name, function] : NativeBridge::functions())
        names.add (name);

    EXPECT_EQ (names, juce::StringArray ({ "getState", "sendNotes", "clickedUI", "getUiState", "setUiState", "armDrag", "disarmDrag", "exportMidi", "armDragSeq", "exportMidiSeq", "beginDrag", "beginDragSeq" }));
}

TEST_F (NativeBridgeTest, EveryFunctionCompletesOnceWhateverTheArguments)
{
    auto object = juce::var (new juce::DynamicObject());
    const std::vector<juce::Array<juce::var>> argumentLists {
        {},
        { juce::var() },
        { juce::var ("text"), juce::var (42) },
        { object, object },
        { list ({ 60, "x", juce::var(), 64.5, list ({ 1 }) }), juce::var(), 1, 2, 3, 4, 5, 6 },
        { list ({ 1, 1, 200 }), "lbl" },
        { list ({ -1 }), list ({}) },
    };

    // Each list holds the arguments it shows (and no more).
    ASSERT_EQ (argumentLists[2].size(), 2);
    EXPECT_EQ (argumentLists[2][0], juce::var ("text"));

    for (const auto& args : argumentLists)
        for (const auto& [name, function] : NativeBridge::functions())
            call (name, args);
}

//==============================================================================
TEST_F (NativeBridgeTest, GetStateReportsTheHeldNotesAscending)
{
    EXPECT_EQ (notesOf (call ("getState")), list ({}));

    runBlock (processor, { noteOn (64), noteOn (60) });
    EXPECT_EQ (notesOf (call ("getState", { "ignored" })), list ({ 60, 64 }));

    runBlock (processor, { noteOff (60), noteOff (64) });
    EXPECT_EQ (notesOf (call ("getState")), list ({}));
}

TEST_F (NativeBridgeTest, SendNotesRequestsTheValidNotesAsASet)
{
    struct Case
    {
        const char* name;
        juce::Array<juce::var> args;
        std::vector<int> requested;
    };

    const std::vector<Case> cases {
        { "repeats collapse, out-of-range dropped, fractions truncated", { list ({ 60, 60, 200, -5, 64.9 }) }, { 60, 64 } },
        { "no argument", {}, {} },
        { "empty list", { list ({}) }, {} },
        { "not a list", { 60 }, {} },
        { "numeric strings convert, extra arguments ignored", { list ({ "62", 61.99 }), list ({ 70 }) }, { 61, 62 } },
        { "the same set again is a new request", { list ({ 50 }) }, { 50 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // Something is sounding; every request ends it and plays its own notes.
        call ("sendNotes", { list ({ 50 }) });
        runBlock (processor);

        EXPECT_EQ (call ("sendNotes", c.args), juce::var());

        std::vector<Event> expected { previewOff (50) };
        for (auto n : c.requested)
            expected.push_back (previewOn (n));

        EXPECT_EQ (runBlock (processor), expected);
    }
}

TEST_F (NativeBridgeTest, ClickedUIRequestsTheFocusOnce)
{
    EXPECT_EQ (call ("clickedUI"), juce::var());
    EXPECT_EQ (focusRequests, 1);
}

TEST_F (NativeBridgeTest, UiStateIsStoredAndReturned)
{
    EXPECT_EQ (call ("getUiState"), juce::var (juce::String()));

    const std::vector<std::pair<juce::Array<juce::var>, juce::String>> steps {
        { { "{\"settings\":{}}" }, "{\"settings\":{}}" },
        { {}, "{\"settings\":{}}" }, // no argument: unchanged
        { { 42 }, "42" },
        { { "é ünïcode", "extra" }, "é ünïcode" },
        { { "" }, "" },
    };

    for (const auto& [args, stored] : steps)
    {
        EXPECT_EQ (call ("setUiState", args), juce::var());
        EXPECT_EQ (processor.uiState, stored);
        EXPECT_EQ (call ("getUiState"), juce::var (stored));
    }
}

//==============================================================================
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
        EXPECT_EQ (call (s.function, s.args), juce::var());
        EXPECT_EQ (bridge.getArmedNotes(), s.notes);
        EXPECT_EQ (bridge.getArmedSequence(), s.sequence);
        EXPECT_EQ (bridge.getArmedLabel(), s.label);
    }

    EXPECT_TRUE (drags.empty()) << "arming alone starts nothing";
    EXPECT_TRUE (dialogs.empty());
}

TEST (PackedSequence, Decoding)
{
    const std::vector<std::pair<NoteList, std::optional<ChordSequence>>> cases {
        { { 2, 3, 48, 52, 55, 4, 45, 48, 52, 57 }, chords ({ { 48, 52, 55 }, { 45, 48, 52, 57 } }) },
        { { 1, 0 }, chords ({ {} }) },
        { { 0 }, ChordSequence {} },
        { { 3, 0, 0, 1, -7 }, chords ({ {}, {}, { -7 } }) }, // notes are not range-checked here
        { {}, std::nullopt },
        { { -1 }, std::nullopt },
        { { 1, 3, 60, 64 }, std::nullopt }, // chord runs past the end
        { { 1, -2 }, std::nullopt },
        { { 1, 1, 60, 7 }, std::nullopt }, // numbers left over
        { { 2, 1, 60 }, std::nullopt }, // fewer chords than announced
        { { 0, 5 }, std::nullopt },
        { { 1, 2147483647, 60 }, std::nullopt },
        { { 2147483647, 0, 0 }, std::nullopt },
    };

    for (const auto& [packed, expected] : cases)
        EXPECT_EQ (decodePackedSequence (packed), expected) << juce::String (juce::JSON::toString (juce::var (juce::Array<juce::var> (packed.begin(), packed.size())), true));
}

//==============================================================================
TEST_F (NativeBridgeTest, BeginDragWritesTheChordFileAndStartsACopyDrag)
{
    EXPECT_EQ (call ("beginDrag", { list ({ 60, 64, 67 }) }), juce::var());

    const auto expectedFile = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Plavo/C-E-G.mid");
    ASSERT_EQ (drags.size(), 1u);
    EXPECT_EQ (drags[0], expectedFile);

    const ScratchFolder scratch;
    ASSERT_TRUE (writeChordMidiFile ({ 60, 64, 67 }, scratch / "reference.mid"));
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
        drags.clear();

        call (s.function, s.args);

        if (s.draggedFileName == nullptr)
        {
            EXPECT_TRUE (drags.empty());
            continue;
        }

        ASSERT_EQ (drags.size(), 1u);
        EXPECT_EQ (drags[0], folder.getChildFile (s.draggedFileName));
        EXPECT_TRUE (drags[0].existsAsFile());
    }

    // The last sequence drag left the chord armed.
    EXPECT_EQ (bridge.getArmedNotes(), (NoteList { 48, 52, 55 }));
    EXPECT_EQ (bridge.getArmedSequence(), chords ({ { 60 } }));
}

TEST_F (NativeBridgeTest, BeginDragClearsAnArmedSequenceEvenWhenNothingIsDragged)
{
    call ("armDragSeq", { cegDfa[0], "seq" });
    call ("beginDrag", { list ({}) });

    EXPECT_TRUE (drags.empty());
    EXPECT_FALSE (bridge.getArmedSequence().has_value());
    EXPECT_EQ (bridge.getArmedLabel(), "seq");
}

TEST_F (NativeBridgeTest, DragOfASequenceWritesTheSequence)
{
    call ("beginDragSeq", { cegDfa[0], "progression" });
    ASSERT_EQ (drags.size(), 1u);

    const ScratchFolder scratch;
    ASSERT_TRUE (writeSequenceMidiFile (chords ({ { 60, 64, 67 }, { 62, 65, 69 } }), scratch / "reference.mid"));
    EXPECT_EQ (fileBytes (drags[0]), fileBytes (scratch / "reference.mid"));
}

//==============================================================================
TEST_F (NativeBridgeTest, ExportMidiOpensTheChordDialogAndWritesTheChoice)
{
    EXPECT_EQ (call ("exportMidi", { list ({ 60, 64, 67 }), "" }), juce::var());

    ASSERT_EQ (dialogs.size(), 1u);
    EXPECT_EQ (dialogs[0].dialog.title, "Save chord as MIDI file");
    EXPECT_EQ (dialogs[0].dialog.initialFile, documents().getChildFile ("C-E-G.mid"));
    EXPECT_EQ (dialogs[0].dialog.filePatterns, "*.mid");
    EXPECT_EQ (dialogs[0].dialog.flags, 134);
    EXPECT_TRUE (bridge.isDialogOpen());

    const ScratchFolder scratch;
    dialogs[0].close (scratch / "mychord");

    EXPECT_FALSE (bridge.isDialogOpen());
    EXPECT_EQ (scratch.contents(), juce::StringArray { "mychord.mid" });

    ASSERT_TRUE (writeChordMidiFile ({ 60, 64, 67 }, scratch / "reference.mid"));
    EXPECT_EQ (fileBytes (scratch / "mychord.mid"), fileBytes (scratch / "reference.mid"));
}

TEST_F (NativeBridgeTest, ExportedFileNamesGetTheMidExtension)
{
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
    EXPECT_FALSE (bridge.isDialogOpen());
}

TEST_F (NativeBridgeTest, NothingIsWrittenWhenTheDialogIsCancelledOrTheNotesAreInvalid)
{
    const ScratchFolder scratch;

    call ("exportMidi", { list ({ 60 }) });
    dialogs.back().close (juce::File());
    EXPECT_FALSE (bridge.isDialogOpen());

    call ("exportMidi", { list ({ 200 }) });
    dialogs.back().close (scratch / "invalid.mid");
    EXPECT_FALSE (bridge.isDialogOpen());

    call ("exportMidiSeq", { list ({ 2, 1, 200, 0 }) });
    dialogs.back().close (scratch / "invalid-seq.mid");
    EXPECT_FALSE (bridge.isDialogOpen());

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
    EXPECT_TRUE (bridge.isDialogOpen());

    dialogs[1].close (scratch / "second.mid");
    EXPECT_EQ (scratch.contents(), juce::StringArray { "second.mid" });
    EXPECT_FALSE (bridge.isDialogOpen());
}

TEST_F (NativeBridgeTest, TheExportWritesTheNotesAsTheyWereWhenTheDialogOpened)
{
    const ScratchFolder scratch;

    call ("armDrag", { list ({ 60 }) });
    call ("exportMidi", { list ({ 62 }) });
    call ("armDrag", { list ({ 64 }) });
    dialogs[0].close (scratch / "d.mid");

    ASSERT_TRUE (writeChordMidiFile ({ 62 }, scratch / "reference.mid"));
    EXPECT_EQ (fileBytes (scratch / "d.mid"), fileBytes (scratch / "reference.mid"));
}

//==============================================================================
namespace
{
struct PushRecorder
{
    std::vector<juce::var> pushed;
    HeldNotesPush::Emit emit()
    {
        return [this] (const juce::var& payload) { pushed.push_back (notesOf (payload)); };
    }
};
}

TEST (HeldNotesPush, FirstTickPushesOnceEvenWithoutNotes)
{
    PlavoProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    HeldNotesPush push;
    PushRecorder recorder;

    EXPECT_TRUE (push.isResendPending());
    push.tick (true, processor, recorder.emit());
    push.tick (true, processor, recorder.emit());
    push.tick (true, processor, recorder.emit());

    EXPECT_EQ (recorder.pushed, (std::vector<juce::var> { list ({}) }));
    EXPECT_FALSE (push.isResendPending());
}

TEST (HeldNotesPush, PushesChangesOnlyWhileShowing)
{
    PlavoProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    HeldNotesPush push;
    PushRecorder recorder;

    struct Step
    {
        std::vector<Event> midi;
        bool showing;
        bool resend;
        std::optional<juce::var> pushed;
    };

    const std::vector<Step> steps {
        { {}, false, false, std::nullopt }, // hidden: nothing, stays pending
        { {}, true, false, list ({}) }, // first tick on screen
        { { noteOn (64) }, true, false, list ({ 64 }) },
        { { noteOn (60) }, true, false, list ({ 60, 64 }) }, // ascending, not in playing order
        { {}, true, false, std::nullopt }, // unchanged
        { {}, true, true, list ({ 60, 64 }) }, // became visible again
        { { noteOff (60) }, false, true, std::nullopt }, // hidden: change waits
        { {}, true, false, list ({ 64 }) },
        { { noteOff (64) }, true, false, list ({}) },
        { {}, true, false, std::nullopt },
    };

    for (size_t i = 0; i < steps.size(); ++i)
    {
        const auto& s = steps[i];
        SCOPED_TRACE ("step " + std::to_string (i));
        recorder.pushed.clear();

        runBlock (processor, s.midi);
        if (s.resend)
            push.requestResend();
        push.tick (s.showing, processor, recorder.emit());

        if (s.pushed.has_value())
        {
            EXPECT_EQ (recorder.pushed, std::vector<juce::var> { *s.pushed });
            EXPECT_EQ (juce::var (juce::Array<juce::var> (push.getLastSentNotes().begin(), push.getLastSentNotes().size())), *s.pushed);
        }
        else
        {
            EXPECT_TRUE (recorder.pushed.empty());
        }
    }
}

TEST (NativeFunctionGuard, CompletesExactlyOnceAndNeverThrows)
{
    struct Case
    {
        const char* name;
        std::function<void (NativeBridge::Completion)> body;
        juce::var expected;
    };

    const std::vector<Case> cases {
        { "completes normally", [] (auto done) { done (juce::var (7)); }, juce::var (7) },
        { "throws before completing", [] (auto) { throw std::runtime_error ("broken"); }, juce::var() },
        { "throws after completing", [] (auto done) { done (juce::var ("ok")); throw 42; }, juce::var ("ok") },
        { "completes twice", [] (auto done) { done (juce::var (1)); done (juce::var (2)); }, juce::var (1) },
    };

    for (const auto& c : cases)
    {
        int completions = 0;
        juce::var result ("not completed");

        EXPECT_NO_THROW (invokeNativeFunction (c.body, [&] (juce::var v) { ++completions; result = v; })) << c.name;
        EXPECT_EQ (completions, 1) << c.name;
        EXPECT_EQ (result, c.expected) << c.name;
    }
}

//==============================================================================
TEST_F (NativeBridgeTest, SetUiStateTellsTheHostWhenTheTextChangesAndOnlyThen)
{
    // Without the signal a host does not mark its project as modified, and
    // closing it unsaved loses the chords just captured.
    struct Recorder final : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.nonParameterStateChanged)
                ++stateChanges;
        }

        int stateChanges = 0;
    };

    Recorder recorder;
    processor.addListener (&recorder);

    call ("setUiState", { juce::var ("{\"recallStrip\":1}") });
    EXPECT_EQ (processor.uiState, "{\"recallStrip\":1}");
    EXPECT_EQ (recorder.stateChanges, 1);

    call ("setUiState", { juce::var ("{\"recallStrip\":1}") });
    EXPECT_EQ (recorder.stateChanges, 1) << "the same text again is no change";

    call ("setUiState");
    EXPECT_EQ (recorder.stateChanges, 1) << "no argument changes nothing";

    call ("setUiState", { juce::var (12) });
    EXPECT_EQ (processor.uiState, "12");
    EXPECT_EQ (recorder.stateChanges, 2);

    processor.removeListener (&recorder);
}

TEST_F (NativeBridgeTest, NumbersThatAreNotFiniteOrDoNotFitAnIntAreInvalidNotes)
{
    // var's own conversion is undefined for these, or wraps a number beyond
    // an int round into the note range (2^32 + 60 into 60).
    const auto infinity = std::numeric_limits<double>::infinity();
    const juce::Array<juce::var> strange { juce::var (1.0e10), juce::var (-1.0e10), juce::var (infinity),
                                           juce::var (-infinity), juce::var (std::nan ("")),
                                           juce::var ((juce::int64) 4294967356LL), juce::var ((juce::int64) -4294967236LL) };

    for (const auto& value : strange)
    {
        call ("sendNotes", { list ({ value, 62 }) });
        EXPECT_EQ (runBlock (processor), std::vector<Event> { previewOn (62) }) << value.toString();
        call ("sendNotes", { list ({}) });
        runBlock (processor);

        call ("armDrag", { list ({ value, 62 }) });
        EXPECT_EQ (bridge.getArmedNotes(), (NoteList { -1, 62 })) << value.toString();

        // In a packed sequence the strange number keeps its place (and, as a
        // count, makes the sequence undecodable).
        call ("armDragSeq", { list ({ 1, 2, value, 64 }), "label" });
        ASSERT_TRUE (bridge.getArmedSequence().has_value());
        EXPECT_EQ (bridge.getArmedSequence()->getReference (0), (NoteList { -1, 64 })) << value.toString();

        call ("disarmDrag");
        call ("armDragSeq", { list ({ value, 1, 60 }), "label" });
        EXPECT_FALSE (bridge.getArmedSequence().has_value()) << value.toString();
    }

    // Numbers that do fit still truncate towards zero as before.
    call ("armDrag", { list ({ 64.9, -5.5, 2147483647.0, (juce::int64) 60 }) });
    EXPECT_EQ (bridge.getArmedNotes(), (NoteList { 64, -5, 2147483647, 60 }));
}

TEST_F (PageDragBridgeTest, ArmingWritesTheDragFileAndAnswersItsUri)
{
    struct Step
    {
        const char* function;
        juce::Array<juce::var> args;
        const char* preparedFileName; // nullptr: nothing written, empty answer
    };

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
    EXPECT_EQ (fileBytes (juce::URL (answer.toString()).getLocalFile()), fileBytes (scratch / "reference.mid"));
}

TEST_F (PageDragBridgeTest, UrisEscapeWhatALabelMayHold)
{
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

        EXPECT_EQ (failures, s.reported ? std::vector { NativeBridge::FileFailure::drag } : std::vector<NativeBridge::FileFailure> {});

        if (s.reported)
            EXPECT_TRUE (drags.empty());
    }
}

TEST_F (NativeBridgeTest, AnExportThatCannotBeWrittenIsReported)
{
    const ScratchFolder scratch;
    ASSERT_TRUE ((scratch / "a-file").replaceWithText ("not a folder"));

    struct Case
    {
        const char* name;
        const char* function;
        juce::Array<juce::var> args;
        juce::File chosen;
        bool reported;
    };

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

        EXPECT_EQ (failures, c.reported ? std::vector { NativeBridge::FileFailure::exportFile } : std::vector<NativeBridge::FileFailure> {});
        EXPECT_FALSE (bridge.isDialogOpen());
    }
}

TEST (NativeBridgeFailures, PayloadNamesTheAction)
{
    EXPECT_EQ (juce::JSON::toString (NativeBridge::failurePayload (NativeBridge::FileFailure::drag), true), R"({"action": "drag"})");
    EXPECT_EQ (juce::JSON::toString (NativeBridge::failurePayload (NativeBridge::FileFailure::exportFile), true), R"({"action": "export"})");
}
