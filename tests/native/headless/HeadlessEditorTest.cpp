// A host without a display opens the plug-in's editor. The web view's helper
// process cannot start its toolkit and goes away; the host must carry on
// (processing, saving state, closing the editor) instead of being killed by
// the broken pipe to that helper.

#include "editor/MissingWebKitNotice.h"
#include "editor/PlavoEditor.h"
#include "plugin/PlavoProcessor.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
void runMessageLoopFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}
}

TEST (HeadlessEditor, HostSurvivesEditorWithoutDisplay)
{
    PlavoProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    for (int round = 0; round < 2; ++round)
    {
        auto editor = std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        // WebKitGTK is installed here: no notice covers the web view.
        for (auto* child : editor->getChildren())
            EXPECT_EQ (dynamic_cast<MissingWebKitNotice*> (child), nullptr);

        runMessageLoopFor (1500);

        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        processor.processBlock (audio, midi);
        EXPECT_EQ (processor.getHeldNotes().low, std::uint64_t { 1 } << 60);

        processor.editorBeingDeleted (editor.get());
        editor.reset();
        runMessageLoopFor (300);
    }

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    EXPECT_EQ (state.getSize(), 1u);
}

int main (int argc, char** argv)
{
    // No display for this process or anything it starts.
    unsetenv ("DISPLAY");
    unsetenv ("WAYLAND_DISPLAY");
    testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
