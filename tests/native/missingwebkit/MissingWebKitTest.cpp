// The editor opened on a machine without WebKitGTK. ctest runs this program
// with every name of the library hidden from dlopen (tests/support/
// HideLibraries.c), as if it were not installed: instead of a blank window the
// editor shows a notice naming the missing library, and the processor works
// on underneath.

#include "editor/MissingWebKitNotice.h"
#include "editor/PlavoEditor.h"
#include "plugin/PlavoProcessor.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
MissingWebKitNotice* findNotice (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* notice = dynamic_cast<MissingWebKitNotice*> (child))
            return notice;

    return nullptr;
}

/** Pixels of the component's own rendering that are brighter than its background. */
int countBrightPixels (juce::Component& component)
{
    const auto image = component.createComponentSnapshot (component.getLocalBounds(), false);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    int bright = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (pixels.getPixelColour (x, y).getBrightness() > 0.6f)
                ++bright;

    return bright;
}
} // namespace

TEST (MissingWebKit, TheEditorNamesTheMissingLibraryAndTheProcessorKeepsWorking)
{
    ASSERT_NE (std::getenv ("PLAVO_HIDDEN_LIBRARIES"), nullptr) << "run through ctest, which hides WebKitGTK";

    PlavoProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    auto editor = std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);

    auto* notice = findNotice (*editor);
    ASSERT_NE (notice, nullptr) << "no notice in an editor whose web view has no engine";
    EXPECT_TRUE (notice->isVisible());
    EXPECT_EQ (notice->getBounds(), editor->getLocalBounds());

    int webViewIndex = -1;
    for (int i = 0; i < editor->getNumChildComponents(); ++i)
        if (dynamic_cast<juce::WebBrowserComponent*> (editor->getChildComponent (i)) != nullptr)
            webViewIndex = i;

    ASSERT_GE (webViewIndex, 0);
    EXPECT_GT (editor->getIndexOfChildComponent (notice), webViewIndex) << "the notice is in front of the web view";

    const auto message = MissingWebKitNotice::getMessage();
    EXPECT_TRUE (message.contains ("libwebkit2gtk-4.1.so.0")) << message;
    EXPECT_TRUE (message.contains ("libwebkit2gtk-4.1-0")) << message;
    EXPECT_GT (countBrightPixels (*notice), 500) << "the notice draws no text";

    editor->setSize (1200, 800);
    EXPECT_EQ (notice->getBounds(), editor->getLocalBounds());

    // The processor underneath: held notes tracked, MIDI passed through, state kept.
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    processor.processBlock (audio, midi);
    EXPECT_EQ (processor.getHeldNotes().low, std::uint64_t { 1 } << 60);
    EXPECT_EQ (midi.getNumEvents(), 1);

    processor.editorBeingDeleted (editor.get());
    editor.reset();

    const juce::String uiState ("{\"settings\":{}}");
    processor.setStateInformation (uiState.toRawUTF8(), (int) uiState.getNumBytesAsUTF8() + 1);
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (state.getData())), uiState);
}
