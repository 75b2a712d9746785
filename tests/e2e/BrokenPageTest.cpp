// The plug-in with a page that cannot load: this build carries an archive
// without index.html. The editor opens with its real web view, which finds
// nothing to show; the processor under it must go on exactly as before.

#include "E2ESupport.h"
#include "PageFixtures.h"

#include "editor/PlavoEditor.h"
#include "plugin/PlavoProcessor.h"

#include <gtest/gtest.h>

namespace e2e
{
namespace
{
    std::set<int> toSet (NoteSet notes)
    {
        std::set<int> result;
        notes.forEachAscending ([&] (int n) { result.insert (n); });
        return result;
    }

    juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    juce::MemoryBlock textAndZero (const juce::String& text)
    {
        juce::MemoryBlock block (text.toRawUTF8(), text.getNumBytesAsUTF8());
        block.append ("", 1);
        return block;
    }
} // namespace

TEST (BrokenPage, ProcessorKeepsWorkingUnderAnEditorWhosePageCannotLoad)
{
    // This build's archive serves everything but the page itself.
    ASSERT_FALSE (PlavoEditor::getResource ("/").has_value());
    ASSERT_TRUE (PlavoEditor::getResource ("/juce/index.js").has_value());

    PlavoProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    const auto saved = textAndZero (savedAMinorState());
    processor.setStateInformation (saved.getData(), (int) saved.getSize());

    AudioDriver audio (processor);
    audio.start();

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    auto window = std::make_unique<EditorWindow> (*editor, juce::Point<int> { 40, 30 });

    // The web view is up (its processes run) and has had ample time to fail.
    ASSERT_TRUE (pumpUntil ([] { return ! proc::othersOnThisDisplay().empty(); }, 30000)) << "the web view never started";
    pumpFor (5000);
    saveArtefact (x11::capture (editor->getScreenBounds()), "broken-page");

    // No page ran: the saved grip was never played.
    EXPECT_TRUE (audio.previewBurstsSince (0).empty());

    // The editor stays up, empty, at its size.
    EXPECT_TRUE (editor->isShowing());
    EXPECT_EQ (editor->getWidth(), 920);
    EXPECT_EQ (editor->getHeight(), 560);

    // Blocks still process and pass their MIDI through, silently.
    const auto blocksBefore = audio.getBlocksProcessed();
    const auto playedAt = audio.getSampleTime();
    audio.send (noteOns ({ 48, 52, 55 }, 100));

    ASSERT_TRUE (pumpUntil ([&] { return audio.getBlocksProcessed() > blocksBefore + 50; }, 10000))
        << "blocks stopped";

    int passedThrough = 0;
    for (auto& e : audio.eventsSince (playedAt))
        if (e.message.isNoteOn() && e.message.getVelocity() == 100)
            ++passedThrough;
    EXPECT_EQ (passedThrough, 3);
    EXPECT_FALSE (audio.hasHeardSound());

    // Held notes still publish for the message thread.
    EXPECT_TRUE (pumpUntil ([&] { return toSet (processor.getHeldNotes()) == std::set<int> { 48, 52, 55 }; }, 5000))
        << describeNotes (toSet (processor.getHeldNotes()));

    audio.send (noteOffs ({ 52 }));
    EXPECT_TRUE (pumpUntil ([&] { return toSet (processor.getHeldNotes()) == std::set<int> { 48, 55 }; }, 5000))
        << describeNotes (toSet (processor.getHeldNotes()));

    // Previews asked for on the message thread still play.
    NoteSet preview;
    preview.add (60);
    const auto requestedAt = audio.getSampleTime();
    processor.requestPreviewNotes (preview);
    ASSERT_TRUE (pumpUntil ([&] { return audio.firstPreviewBurstSince (requestedAt).has_value(); }, 5000));
    EXPECT_EQ (audio.firstPreviewBurstSince (requestedAt)->notes, std::set<int> { 60 });

    // State still saves, byte for byte, and restores.
    EXPECT_EQ (stateOf (processor), saved);

    const auto other = textAndZero ("{\"recallStrip\":null}");
    processor.setStateInformation (other.getData(), (int) other.getSize());
    EXPECT_EQ (stateOf (processor), other);

    // Closing the window leaves no web view process behind.
    window = nullptr;
    editor = nullptr;
    EXPECT_TRUE (pumpUntil ([] { return proc::othersOnThisDisplay().empty(); }, 15000));

    audio.stop();
    processor.releaseResources();
}

} // namespace e2e
