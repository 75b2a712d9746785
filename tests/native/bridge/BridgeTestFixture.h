#pragma once

// The page's native functions called the way the web view calls them, with
// the drag, the save dialog and the focus hand-back observed through hooks:
// the fixture shared by the bridge's tests and the drag's and export's.

#include "../midifile/MidiFileTestHelpers.h"
#include "../plugin/ProcessorTestHelpers.h"

#include "bridge/NativeBridge.h"

#include <vector>

namespace plavo_bridge_test
{
inline juce::var list (std::initializer_list<juce::var> values) { return juce::Array<juce::var> (values); }

inline juce::var notesOf (const juce::var& payload)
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
    MidiFileExport::SaveDialog dialog;
    std::function<void (const juce::File&)> close;
};

class NativeBridgeTest : public ::testing::Test
{
protected:
    explicit NativeBridgeTest (MidiFileDrag::Route route = MidiFileDrag::Route::nativeDrag)
        : bridge { processor,
                   [this] { ++focusRequests; },
                   [this] (const juce::File& f) { drags.push_back (f); },
                   [this] (juce::FileChooser&, const MidiFileExport::SaveDialog& d, std::function<void (const juce::File&)> close) { dialogs.push_back ({ d, std::move (close) }); },
                   route }
    {
        processor.prepareToPlay (48000.0, 512);
        bridge.setFailureReporter ([this] (MidiFileFailure f) { failures.push_back (f); });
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
    std::vector<MidiFileFailure> failures;

    NativeBridge bridge;
};

/** The route where the page runs the drag and arming prepares the file. */
class PageDragBridgeTest : public NativeBridgeTest
{
protected:
    PageDragBridgeTest() : NativeBridgeTest (MidiFileDrag::Route::pageDrag) {}
};

inline juce::File dragFolder() { return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Plavo"); }

inline const juce::Array<juce::var> cegDfa { list ({ 2, 3, 60, 64, 67, 3, 62, 65, 69 }) };

inline juce::File documents() { return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory); }
} // namespace plavo_bridge_test
