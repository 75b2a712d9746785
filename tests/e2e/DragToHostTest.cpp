// Dragging out of the plug-in into another application, as into a DAW's
// timeline: the built plavo.vst3 with its real web view, and a drop target in
// a process of its own (tests/e2e/drop_target.py, a GTK window that takes
// text/uri-list by XDND and records what it gets). A real pointer drives the
// drag through the X test extension (xdotool).

#include "HostedPlugin.h"
#include "PageFixtures.h"

#include <gtest/gtest.h>

namespace e2e
{
namespace
{
    const juce::Point<int> windowPosition { 40, 30 };
    constexpr int pageStartTimeoutMs = 60000;
    constexpr int pageReactionTimeoutMs = 15000;

    // Where the page lays out the grip in the 920 x 560 editor: the row under the
    // readout, centred. The tests check that the pointer really is on the
    // element before they press (its arming writes the drag file).
    const juce::Point<int> chordHandleCentre { 348, 495 };
    const juce::Point<int> diagramHandleCentre { 476, 495 };
    const juce::Point<int> sequenceButtonCentre { 514, 495 };

    /** C major as C3 E3 G3 on the board (x 3 2 0 x x). */
    juce::var cTriadEntry() { return makeEntry ("C", { "x", 3, 2, 0, "x", "x" }, { 48, 52, 55 }); }

    /** A project saved with A minor and the C triad in the recent chords and the
    triad on the board. */
    juce::String savedTwoChordState()
    {
        auto* strip = new juce::DynamicObject();
        strip->setProperty ("v", 1);
        strip->setProperty ("recall", juce::Array<juce::var> { aMinorEntry(), cTriadEntry() });
        strip->setProperty ("grip", cTriadEntry());

        auto* root = new juce::DynamicObject();
        root->setProperty ("recallStrip", juce::var (strip));
        return juce::JSON::toString (juce::var (root), true);
    }

    juce::File dragFolder() { return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Plavo"); }

    //==============================================================================
    /** A Standard MIDI File as the plug-in must write it: format 1, one track,
    960 ticks per quarter note, each chord a bar of 3840 ticks, velocity 63,
    true note-offs, running status. */
    juce::MemoryBlock expectedMidiFile (const std::vector<std::vector<int>>& chords)
    {
        struct Event
        {
            int tick;
            juce::uint8 status;
            int note;
            int velocity;
        };
        std::vector<Event> events;

        for (size_t k = 0; k < chords.size(); ++k)
        {
            const auto start = (int) k * 3840;

            // The previous chord's note-offs share this tick and come first.
            for (auto note : chords[k])
                events.push_back ({ start, 0x90, note, 63 });

            for (auto note : chords[k])
                events.push_back ({ start + 3840, 0x80, note, 0 });
        }

        std::stable_sort (events.begin(), events.end(), [] (const Event& a, const Event& b) { return a.tick < b.tick; });

        juce::MemoryOutputStream track;
        int previousTick = 0;
        int previousStatus = -1;

        for (const auto& e : events)
        {
            auto delta = e.tick - previousTick;
            std::vector<juce::uint8> quantity { (juce::uint8) (delta & 0x7f) };

            while ((delta >>= 7) > 0)
                quantity.insert (quantity.begin(), (juce::uint8) ((delta & 0x7f) | 0x80));

            for (auto b : quantity)
                track.writeByte ((char) b);

            if (e.status != previousStatus)
                track.writeByte ((char) e.status);

            track.writeByte ((char) e.note);
            track.writeByte ((char) e.velocity);
            previousTick = e.tick;
            previousStatus = e.status;
        }

        for (auto b : { 0x00, 0xff, 0x2f, 0x00 })
            track.writeByte ((char) b);

        juce::MemoryOutputStream file;
        file.write ("MThd", 4);
        for (auto b : { 0, 0, 0, 6, 0, 1, 0, 1, 0x03, 0xc0 })
            file.writeByte ((char) b);
        file.write ("MTrk", 4);
        file.writeIntBigEndian ((int) track.getDataSize());
        file << track.getMemoryBlock();
        return file.getMemoryBlock();
    }

    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    //==============================================================================
    /** The other application: a window at a fixed place that takes drops and
    records them, one JSON object a line. */
    class DropTarget
    {
    public:
        DropTarget (juce::Rectangle<int> area, bool refuse)
            : record (juce::File::createTempFile (".jsonl"))
        {
            juce::StringArray command { "/usr/bin/python3", PLAVO_E2E_DROP_TARGET, record.getFullPathName(),
                                        juce::String (area.getX()), juce::String (area.getY()),
                                        juce::String (area.getWidth()), juce::String (area.getHeight()) };
            if (refuse)
                command.add ("--refuse");

            started = process.start (command, 0) && pumpUntil ([this] { return ! lines().isEmpty(); }, 20000);
        }

        ~DropTarget()
        {
            process.kill();
            record.deleteFile();
        }

        bool isReady() const { return started; }

        /** Everything received after the ready line. */
        std::vector<juce::var> drops() const
        {
            std::vector<juce::var> result;

            for (const auto& line : lines())
                if (const auto entry = juce::JSON::parse (line); ! entry["ready"])
                    result.push_back (entry);

            return result;
        }

    private:
        juce::StringArray lines() const
        {
            juce::StringArray result;
            result.addLines (record.loadFileAsString());
            result.removeEmptyStrings();
            return result;
        }

        juce::File record;
        juce::ChildProcess process;
        bool started = false;
    };

    //==============================================================================
    class DragToHost : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (HostedPlugin::bundle().isDirectory()) << "no module at " << HostedPlugin::bundle().getFullPathName();
            ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();

            plugin.restoreUiState (savedTwoChordState());
            const auto openedAt = plugin.audio().getSampleTime();
            plugin.openEditor (windowPosition);

            // The page is up once it has played the restored grip.
            ASSERT_TRUE (pumpUntil ([&] { return plugin.audio().firstPreviewBurstSince (openedAt).has_value(); }, pageStartTimeoutMs))
                << "the page never started";
            pumpFor (500);
        }

        juce::Point<int> onScreen (juce::Point<int> inEditor) const { return plugin.editorScreenArea().getPosition() + inEditor; }

        /** The drop target's area: right of the editor, clear of it. */
        juce::Rectangle<int> targetArea() const { return { plugin.editorScreenArea().getRight() + 20, 40, 260, 300 }; }

        /** Puts the pointer on an element of the grip and waits until its arming
        has written the drag file. */
        ::testing::AssertionResult hover (juce::Point<int> inEditor, const juce::File& preparedFile)
        {
            preparedFile.deleteFile();
            const auto at = onScreen (inEditor);

            // Enter from just beside, so that the element sees the pointer arrive.
            x11::xdotool ({ "mousemove", "--sync", juce::String (at.x - 40), juce::String (at.y - 40) });
            pumpFor (200);
            x11::xdotool ({ "mousemove", "--sync", juce::String (at.x), juce::String (at.y) });

            if (pumpUntil ([&] { return preparedFile.existsAsFile(); }, pageReactionTimeoutMs))
                return ::testing::AssertionSuccess();

            saveArtefact (x11::capture (plugin.editorScreenArea()), "drag-hover-missed");
            return ::testing::AssertionFailure() << "hovering " << inEditor.toString() << " prepared no "
                                                 << preparedFile.getFullPathName();
        }

        /** Presses the left button where the pointer is, moves in small steps to the
        destination, keeping the plug-in's message loop running, and releases. */
        void dragTo (juce::Point<int> destination, const juce::String& screenshotName = {})
        {
            x11::xdotool ({ "mousedown", "1" });
            pumpFor (150);

            const auto start = juce::Desktop::getMousePosition();
            std::vector<juce::Point<int>> path;

            // A hand first leaves the element slowly: a pixel at a time past the
            // drag threshold, then on to the destination.
            for (int dx = 1; dx <= 6; ++dx)
                path.push_back (start + juce::Point<int> (dx, 0));

            constexpr int steps = 30;
            const auto from = path.back();

            for (int i = 1; i <= steps; ++i)
                path.push_back (from + (destination - from) * i / steps);

            for (const auto p : path)
            {
                x11::xdotool ({ "mousemove", juce::String (p.x), juce::String (p.y) });
                pumpFor (30);
            }

            pumpFor (300);

            if (screenshotName.isNotEmpty())
                saveArtefact (x11::capture ({ 0, 0, 1280, 800 }), screenshotName);

            x11::xdotool ({ "mouseup", "1" });
            pumpFor (300);
        }

        /** Drags the grip element into an accepting target and checks that the
        target got the file, as a copy. */
        void dragOutAndExpectDrop (juce::Point<int> element, const juce::File& file, const juce::String& screenshotName)
        {
            DropTarget target (targetArea(), false);
            ASSERT_TRUE (target.isReady()) << "the drop target did not start";

            ASSERT_TRUE (hover (element, file));
            dragTo (targetArea().getCentre(), screenshotName);

            ASSERT_TRUE (pumpUntil ([&] { return ! target.drops().empty(); }, pageReactionTimeoutMs)) << "nothing was dropped";
            pumpFor (300);
            const auto drops = target.drops();
            ASSERT_EQ (drops.size(), 1u);
            EXPECT_EQ (drops[0]["uris"], juce::var (juce::Array<juce::var> { juce::URL (file).toString (false) }));
            EXPECT_EQ (drops[0]["offered"], juce::var (juce::Array<juce::var> { "copy" })) << "the receiver may only copy";
        }

        /** As dragOutAndExpectDrop, with the file holding these chords. */
        void dragOutAndExpect (juce::Point<int> element, const juce::File& file,
                               const std::vector<std::vector<int>>& chords, const juce::String& screenshotName)
        {
            dragOutAndExpectDrop (element, file, screenshotName);
            EXPECT_EQ (bytesOf (file), expectedMidiFile (chords));
        }

        HostedPlugin plugin;
    };

    constexpr auto saveDialogTitle = "Save chord progression as MIDI file";
} // namespace

//==============================================================================
TEST_F (DragToHost, TheChordHandleDropsACopyOfTheChordFile)
{
    dragOutAndExpect (chordHandleCentre, dragFolder().getChildFile ("C-E-G.mid"), { { 48, 52, 55 } }, "drag-chord-in-progress");
    EXPECT_FALSE (x11::hasWindowNamed ("Save chord")) << "a drag opens no save dialog";
}

TEST_F (DragToHost, TheDiagramHandleDropsTheChordsDiagramAsAnSvgFile)
{
    // The board's C triad, x 3 2 0 x x, named after its symbol.
    const auto file = dragFolder().getChildFile ("C.svg");
    dragOutAndExpectDrop (diagramHandleCentre, file, "drag-diagram-in-progress");

    const auto svg = file.loadFileAsString();
    EXPECT_TRUE (svg.startsWith (R"(<?xml version="1.0" encoding="UTF-8"?>)")) << svg;
    EXPECT_TRUE (svg.contains ("<title>C</title>")) << svg;
    EXPECT_NE (juce::parseXML (svg), nullptr) << "the diagram is well-formed XML";
}

TEST_F (DragToHost, AChordPlayedOnTheMidiInputDropsTheVoicingOnTheBoard)
{
    // Held C3 E3 G3 are shown as the first voicing found for them, x 3 2 0 1 0,
    // which takes the place of the restored C triad (the same chord in another
    // voicing); the handle drags the chord on the board.
    plugin.audio().send (noteOns ({ 48, 52, 55 }, 100));
    ASSERT_TRUE (pumpUntil ([&] { return stripIs (parseJson (plugin.readUiState()), { aMinorEntry(), cMajorEntry() }, cMajorEntry()); },
                            pageReactionTimeoutMs))
        << "the page did not take up the played chord: " << plugin.readUiState();

    dragOutAndExpect (chordHandleCentre, dragFolder().getChildFile ("C-E-G-C-E.mid"), { { 48, 52, 55, 60, 64 } }, "drag-played-chord");
    plugin.audio().send (noteOffs ({ 48, 52, 55 }));
}

TEST_F (DragToHost, TheSequenceButtonDropsTheRecentChordsAndItsClickStillSaves)
{
    // The file is named by the sequence's label, made of the chords' symbols.
    const auto file = dragFolder().getChildFile ("Am_C.mid");
    dragOutAndExpect (sequenceButtonCentre, file, { { 45, 52, 57, 60, 64 }, { 48, 52, 55 } }, "drag-sequence-in-progress");

    pumpFor (500);
    EXPECT_FALSE (x11::hasWindowNamed (saveDialogTitle)) << "the release of a drag saves nothing";

    // A press and release without movement is a click: the save dialog opens.
    ASSERT_TRUE (hover (sequenceButtonCentre, file));
    x11::xdotool ({ "click", "1" });
    EXPECT_TRUE (pumpUntil ([] { return x11::hasWindowNamed (saveDialogTitle); }, pageReactionTimeoutMs))
        << "a click on the sequence button opened no save dialog";
    saveArtefact (x11::capture ({ 0, 0, 1280, 800 }), "drag-sequence-click-saves");
}

TEST_F (DragToHost, ARefusedDropLeavesEverythingAsItWas)
{
    DropTarget target (targetArea(), true);
    ASSERT_TRUE (target.isReady()) << "the drop target did not start";

    const auto file = dragFolder().getChildFile ("C-E-G.mid");
    ASSERT_TRUE (hover (chordHandleCentre, file));
    const auto uiStateBefore = plugin.readUiState();
    dragTo (targetArea().getCentre());

    ASSERT_TRUE (pumpUntil ([&] { return ! target.drops().empty(); }, pageReactionTimeoutMs)) << "the drag never reached the target";
    const auto seen = target.drops();
    ASSERT_EQ (seen.size(), 1u);
    EXPECT_TRUE ((bool) seen[0]["refused"]) << juce::JSON::toString (seen[0], true);

    // The drag is over: the file stays, nothing else happened, and the grip
    // drags again.
    pumpFor (1000);
    EXPECT_EQ (bytesOf (file), expectedMidiFile ({ { 48, 52, 55 } }));
    EXPECT_FALSE (x11::hasWindowNamed ("Save chord"));
    EXPECT_EQ (plugin.readUiState(), uiStateBefore);
    ASSERT_TRUE (hover (chordHandleCentre, file)) << "the grip no longer arms after a refused drop";
}

} // namespace e2e
