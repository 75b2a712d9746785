// The whole road inside the built plug-in: MIDI into processBlock, the held
// notes through the editor to the page in the real web view, the page's state
// back into the processor and out through the host's state call, a reload of
// that state into a new instance, and a click on the page that comes out of
// processBlock as preview notes.

#include "BoardLocator.h"
#include "HostedPlugin.h"
#include "PageFixtures.h"

#include <gtest/gtest.h>

namespace e2e
{
namespace
{
    const juce::Point<int> windowPosition { 40, 30 };

    // Generous limits for things that normally take a second or two: a web view
    // process started on a busy machine can take a while.
    constexpr int pageStartTimeoutMs = 60000;
    constexpr int pageReactionTimeoutMs = 15000;

    void saveScreen (HostedPlugin& plugin, const juce::String& name)
    {
        saveArtefact (x11::capture (plugin.editorScreenArea()), name);
    }

    /** Waits for the first preview burst at or after the sample time. */
    std::optional<PreviewBurst> waitForBurst (HostedPlugin& plugin, std::int64_t since, int timeoutMs)
    {
        std::optional<PreviewBurst> burst;
        pumpUntil ([&] { burst = plugin.audio().firstPreviewBurstSince (since); return burst.has_value(); }, timeoutMs);
        return burst;
    }

    /** Each note of the burst ends with a note-off half a second (less one sample)
    after it began, and nothing ends it earlier. */
    void expectEndsHalfASecondLater (HostedPlugin& plugin, const PreviewBurst& burst)
    {
        const auto end = burst.time + previewLengthSamples;
        ASSERT_TRUE (pumpUntil ([&] { return plugin.audio().getSampleTime() > end + blockSize; }, 10000))
            << "the audio thread stopped";

        for (auto note : burst.notes)
        {
            const auto off = plugin.audio().noteOffAfter (note, burst.time);
            ASSERT_TRUE (off.has_value()) << "preview note " << note << " never ended";
            EXPECT_EQ (*off - burst.time, previewLengthSamples) << "preview note " << note;
        }
    }
} // namespace

TEST (PlugInRoad, HeldNotesReachThePageAndItsStateSurvivesAReloadAndAClickPlays)
{
    ASSERT_TRUE (HostedPlugin::bundle().isDirectory()) << "no module at " << HostedPlugin::bundle().getFullPathName();

    juce::MemoryBlock savedProject;
    juce::String savedUiState;

    {
        HostedPlugin plugin;
        ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();

        //======================================================================
        // 1. A project saved with A minor on the board: when the editor opens,
        //    the page, served from the archive, asks for its UI state through
        //    "getUiState" and plays the restored grip once.
        plugin.restoreUiState (savedAMinorState());
        ASSERT_EQ (plugin.readUiState(), savedAMinorState());

        const auto openedAt = plugin.audio().getSampleTime();
        plugin.openEditor (windowPosition);
        ASSERT_TRUE (plugin.hasEditorOpen());

        const auto restored = waitForBurst (plugin, openedAt, pageStartTimeoutMs);
        saveScreen (plugin, "road-1-restored");
        ASSERT_TRUE (restored.has_value()) << "the page never played the grip it was given through getUiState";
        EXPECT_EQ (restored->notes, aMinorNotes()) << describeNotes (restored->notes);
        expectEndsHalfASecondLater (plugin, *restored);

        //======================================================================
        // 2. C3, E3 and G3 held on the MIDI input: the page names the chord,
        //    captures it into the recent chords and writes its UI state back
        //    through "setUiState", keeping what it does not own.
        const auto playedAt = plugin.audio().getSampleTime();
        const auto playedAtMs = juce::Time::getMillisecondCounterHiRes();
        plugin.audio().send (noteOns ({ 48, 52, 55 }, 100));

        juce::var written;
        const auto captured = pumpUntil ([&] {
            written = parseJson (plugin.readUiState());
            return stripIs (written, { aMinorEntry(), cMajorEntry() }, cMajorEntry());
        },
                                         pageReactionTimeoutMs);

        const auto elapsedMs = juce::Time::getMillisecondCounterHiRes() - playedAtMs;
        saveScreen (plugin, "road-2-held-c-major");
        ASSERT_TRUE (captured) << "UI state after holding C3 E3 G3: " << plugin.readUiState();
        std::cout << "[ info     ] chord captured and written " << juce::roundToInt (elapsedMs) << " ms after the note-ons" << std::endl;
        EXPECT_LT (elapsedMs, 2000.0 + 3000.0) << "the capture should follow the chord by about 600 ms";
        EXPECT_EQ (written["hostNote"].toString(), "kept as found");

        // Held notes from the MIDI input are shown, not played back.
        EXPECT_TRUE (plugin.audio().previewBurstsSince (playedAt).empty());

        // The input passed through to the output unchanged.
        int passedThrough = 0;
        for (auto& e : plugin.audio().eventsSince (playedAt))
            if (e.message.isNoteOn() && e.message.getVelocity() == 100)
                ++passedThrough;
        EXPECT_EQ (passedThrough, 3);
        EXPECT_FALSE (plugin.audio().hasHeardSound());

        //======================================================================
        // 3. The host saves the project.
        savedProject = plugin.saveState();
        savedUiState = plugin.readUiState();

        const auto bytes = componentBytesOf (savedProject);
        ASSERT_GT (bytes.getSize(), (size_t) savedUiState.getNumBytesAsUTF8());
        EXPECT_EQ (std::memcmp (bytes.getData(), savedUiState.toRawUTF8(), savedUiState.getNumBytesAsUTF8()), 0);
        EXPECT_EQ (static_cast<const char*> (bytes.getData())[savedUiState.getNumBytesAsUTF8()], 0);

        plugin.audio().send (noteOffs ({ 48, 52, 55 }));
        pumpFor (100);
    }

    //==========================================================================
    // 3. The project is loaded again into a new instance: the page comes back
    //    with the same strip and plays the grip once.
    HostedPlugin reloaded;
    ASSERT_TRUE (reloaded.isLoaded()) << reloaded.getLoadError();
    reloaded.restoreState (savedProject);
    EXPECT_EQ (reloaded.readUiState(), savedUiState);

    const auto reopenedAt = reloaded.audio().getSampleTime();
    reloaded.openEditor (windowPosition);

    const auto replayed = waitForBurst (reloaded, reopenedAt, pageStartTimeoutMs);
    ASSERT_TRUE (replayed.has_value()) << "the reloaded page never played its grip";
    EXPECT_EQ (replayed->notes, cMajorNotes()) << describeNotes (replayed->notes);
    expectEndsHalfASecondLater (reloaded, *replayed);

    pumpFor (1500);
    saveScreen (reloaded, "road-3-reloaded");
    EXPECT_EQ (reloaded.audio().previewBurstsSince (reopenedAt).size(), (size_t) 1) << "the grip is played once";
    EXPECT_TRUE (stripIs (parseJson (reloaded.readUiState()), { aMinorEntry(), cMajorEntry() }, cMajorEntry()))
        << reloaded.readUiState();

    //==========================================================================
    // 4. A click on the pressed A-string fret (the bass of x 3 2 0 1 0) lifts
    //    it: the page plays x - 2 0 1 0 through "sendNotes", which comes out
    //    of processBlock as velocity-63 notes for half a second.
    const auto area = reloaded.editorScreenArea();
    const auto screen = x11::capture (area);
    const auto token = findBassToken (screen);
    ASSERT_TRUE (token.has_value()) << "no bass token on the board; see " << artefactFolder().getFullPathName();

    const auto clickedAt = reloaded.audio().getSampleTime();
    ASSERT_TRUE (x11::click (area.getPosition() + *token)) << "xdotool failed";

    const auto clicked = waitForBurst (reloaded, clickedAt, pageReactionTimeoutMs);
    saveScreen (reloaded, "road-4-clicked");
    ASSERT_TRUE (clicked.has_value()) << "the click played nothing";
    EXPECT_EQ (clicked->notes, (std::set<int> { 52, 55, 60, 64 })) << describeNotes (clicked->notes);
    expectEndsHalfASecondLater (reloaded, *clicked);

    // The page wrote the new board: the same shape with the A string no longer sounding.
    EXPECT_TRUE (pumpUntil ([&] {
        const auto grip = recallStripOf (parseJson (reloaded.readUiState()))["grip"];
        return sameEntry (grip, makeEntry (grip["symbol"].toString(), { "x", juce::var(), 2, 0, 1, 0 }, { 52, 55, 60, 64 }));
    },
                            pageReactionTimeoutMs))
        << reloaded.readUiState();
}

} // namespace e2e
