// A project whose UI state holds text beyond ASCII, in the built plug-in and
// its real web view: the page must read it, go on saving what it captures and
// keep the foreign text exactly as it found it.

#include "HostedPlugin.h"
#include "PageFixtures.h"

#include <gtest/gtest.h>

#include <atomic>

namespace e2e
{
namespace
{
    const juce::Point<int> windowPosition { 40, 30 };

    // The page starts (a web view process on a busy machine can take a while),
    // then names and captures the held chord.
    constexpr int pageStartAndCaptureTimeoutMs = 75000;

    /** Two-, three- and four-byte UTF-8 characters: ü ß ♯ – é 🎸. */
    const char* const foreignNote = "Gr\xc3\xbc\xc3\x9f"
                                    "e \xe2\x99\xaf \xe2\x80\x93 \xc3\xa9t\xc3\xa9 \xf0\x9f\x8e\xb8";
} // namespace

TEST (NonAsciiState, APageRestoredFromForeignTextGoesOnSavingAndKeepsTheTextByteForByte)
{
    HostedPlugin plugin;
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();

    const auto note = juce::String::fromUTF8 (foreignNote);
    const auto saved = "{\"note\":\"" + note + "\"}";
    plugin.restoreUiState (saved);
    ASSERT_EQ (plugin.readUiState(), saved);

    // The host's side of the plug-in's "state changed" signal (VST3 setDirty).
    struct DirtyFlag final : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.nonParameterStateChanged)
                ++signals;
        }

        std::atomic<int> signals { 0 };
    };

    DirtyFlag dirty;
    plugin.getInstance().addListener (&dirty);
    const juce::ScopeGuard stopListening { [&] { plugin.getInstance().removeListener (&dirty); } };

    plugin.openEditor (windowPosition);
    ASSERT_TRUE (plugin.hasEditorOpen());

    // C3 E3 G3 held: once the page has read the state and started, it
    // captures C major into the recent chords and writes its state back. The
    // chord is struck again every few seconds until then, as the page hears
    // only what changes after it has started listening.
    juce::var written;
    const auto hasCaptured = [&] {
        written = parseJson (plugin.readUiState());
        return stripIs (written, { cMajorEntry() }, cMajorEntry());
    };

    bool captured = false;
    const auto giveUpAt = juce::Time::getMillisecondCounter() + (juce::uint32) pageStartAndCaptureTimeoutMs;

    while (! captured && juce::Time::getMillisecondCounter() < giveUpAt)
    {
        plugin.audio().send (noteOns ({ 48, 52, 55 }, 100));
        captured = pumpUntil (hasCaptured, 5000);

        if (! captured)
        {
            plugin.audio().send (noteOffs ({ 48, 52, 55 }));
            pumpFor (300);
        }
    }

    saveArtefact (x11::capture (plugin.editorScreenArea()), "non-ascii-state");
    ASSERT_TRUE (captured) << "the page never saved C major in its recent chords; the UI state is "
                           << plugin.readUiState();

    // The foreign key comes back byte for byte, in the host's own state block.
    const auto keptNote = written["note"].toString();
    EXPECT_EQ (std::string (keptNote.toRawUTF8()), std::string (foreignNote));

    const auto bytes = componentBytesOf (plugin.saveState());
    const auto noteBytes = std::string (foreignNote);
    EXPECT_NE (std::string (static_cast<const char*> (bytes.getData()), bytes.getSize()).find (noteBytes), std::string::npos)
        << "the saved state lost the note's bytes";

    // The host heard that the project changed, so it will not close unsaved
    // without asking.
    EXPECT_TRUE (pumpUntil ([&] { return dirty.signals.load() >= 1; }, 5000))
        << "the host was never told that the state changed";

    plugin.audio().send (noteOffs ({ 48, 52, 55 }));
    pumpFor (100);
}

} // namespace e2e
