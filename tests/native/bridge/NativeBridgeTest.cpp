// The page's native functions that reach the processor and the host: the
// held notes, the previews, the focus and the page's saved state; and the
// order in which the web view registers them.

#include "BridgeTestFixture.h"

#include "bridge/NativeBridge.h"

using namespace plavo_bridge_test;
using namespace plavo_test;

// The names are written out here, so any reordering or renaming of a registered function shows up
// as a failure.
TEST_F (NativeBridgeTest, FunctionsAreRegisteredInOrder)
{
    juce::StringArray names;
    for (const auto& [name, function] : NativeBridge::functions())
        names.add (name);

    EXPECT_EQ (names, juce::StringArray ({ "getState", "sendNotes", "clickedUI", "getUiState", "setUiState", "armDrag", "disarmDrag", "exportMidi", "armDragSeq", "exportMidiSeq", "beginDrag", "beginDragSeq", "exportFile", "armDragFile", "beginDragFile", "getAudioInput", "setListening" }));
}

TEST_F (NativeBridgeTest, GetStateReportsTheHeldNotesAscending)
{
    EXPECT_EQ (notesOf (call ("getState")), list ({}));

    runBlock (processor, { noteOn (64), noteOn (60) });
    // Held 64 and 60 come back as 60, 64 whatever order they were played in; an unexpected
    // argument is ignored.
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

    // In the first case the two 60s collapse into one, 200 and -5 are out of range and dropped,
    // and 64.9 truncates to 64, which leaves 60 and 64. In the fifth, "62" converts to 62 and
    // 61.99 to 61, and the second list is ignored.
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
    // One click gives exactly one focus request, and it completes with a void var.
    EXPECT_EQ (call ("clickedUI"), juce::var());
    EXPECT_EQ (focusRequests, 1);
}

TEST_F (NativeBridgeTest, UiStateIsStoredAndReturned)
{
    // Before anything is stored, the UI state is the empty string.
    EXPECT_EQ (call ("getUiState"), juce::var (juce::String()));

    // A call with no argument leaves the text alone, 42 is stored as its text "42", extra
    // arguments are ignored, and an empty string is stored as given.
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
        EXPECT_EQ (processor.getUiState(), stored);
        EXPECT_EQ (call ("getUiState"), juce::var (stored));
    }
}

TEST_F (NativeBridgeTest, SetUiStateTellsTheHostWhenTheTextChangesAndOnlyThen)
{
    // Without the signal a host does not mark its project as modified, and
    // closing it unsaved loses the chords just captured.
    struct Recorder final : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        // Counts only notifications that flag non-parameter state, the kind that makes a host mark
        // its project modified.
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
    EXPECT_EQ (processor.getUiState(), "{\"recallStrip\":1}");
    EXPECT_EQ (recorder.stateChanges, 1);

    call ("setUiState", { juce::var ("{\"recallStrip\":1}") });
    EXPECT_EQ (recorder.stateChanges, 1) << "the same text again is no change";

    call ("setUiState");
    EXPECT_EQ (recorder.stateChanges, 1) << "no argument changes nothing";

    // The number 12 is stored as "12", which differs from the stored text, so it signals a second
    // time.
    call ("setUiState", { juce::var (12) });
    EXPECT_EQ (processor.getUiState(), "12");
    EXPECT_EQ (recorder.stateChanges, 2);

    // The listener is removed before the recorder is destroyed at the end of the scope.
    processor.removeListener (&recorder);
}

TEST (NativeBridgeFailures, PayloadNamesTheAction)
{
    // The payload has the single key "action": exportFile is named "export" and chartFile "chart",
    // not by their enumerator names.
    EXPECT_EQ (juce::JSON::toString (NativeBridge::failurePayload (MidiFileFailure::drag), true), R"({"action": "drag"})");
    EXPECT_EQ (juce::JSON::toString (NativeBridge::failurePayload (MidiFileFailure::exportFile), true), R"({"action": "export"})");
    EXPECT_EQ (juce::JSON::toString (NativeBridge::failurePayload (MidiFileFailure::chartFile), true), R"({"action": "chart"})");
}
