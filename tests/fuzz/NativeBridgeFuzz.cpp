// The page's native functions called in any order with any argument values,
// the way the web view calls them. Save dialogs are answered at once (with
// the proposed file, or cancelled), later, or never.
//
// Checked: every call completes exactly once before it returns; drag files
// (MIDI files and chord charts) are written only directly inside the drag
// folder and exports only as the file the dialog proposed inside the
// documents folder; nothing else (no temporary file, no sub-folder) appears
// anywhere.

#include "FuzzSupport.h"

#include "midifile/MidiFileNames.h"
#include "bridge/NativeBridge.h"
#include "bridge/NativeCallGuard.h"

#include <juce_events/juce_events.h>

using namespace plavo_fuzz;

namespace
{
juce::File documentsFolder() { return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory); }
juce::File dragFolder() { return dragTempFile ("x").getParentDirectory(); }

/** A MIDI file or a chord chart, the only files the editor writes. */
bool isWrittenFileDirectlyIn (const juce::File& file, const juce::File& folder)
{
    return file.getParentDirectory() == folder && file.hasFileExtension ("mid;svg;png;cho");
}

struct Harness
{
    void answerDialog (int choice)
    {
        if (pendingClose == nullptr)
            return;

        const auto close = std::exchange (pendingClose, nullptr);
        close (choice == 0 ? juce::File() : pendingProposal);
    }

    PlavoProcessor processor;

    // The open dialog. Opening another destroys its chooser, which then
    // never calls back: only the last one is kept.
    juce::File pendingProposal;
    std::function<void (const juce::File&)> pendingClose;
    bool answerAtOnce = false;

    NativeBridge bridge { processor,
                          [] {},
                          [] (const juce::File& file) {
                              check (isWrittenFileDirectlyIn (file, dragFolder()), "a drag file outside the drag folder");
                              check (file.getSize() > 0, "a drag started without its file");
                          },
                          [this] (juce::FileChooser&, const MidiFileExport::SaveDialog& dialog, std::function<void (const juce::File&)> close) {
                              check (isWrittenFileDirectlyIn (dialog.initialFile, documentsFolder()),
                                     "a proposed export file outside the documents folder");
                              pendingClose = nullptr;
                              if (answerAtOnce)
                              {
                                  close (dialog.initialFile);
                                  return;
                              }
                              pendingProposal = dialog.initialFile;
                              pendingClose = std::move (close);
                          } };
};
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input (data, size);
    const auto& functions = NativeBridge::functions();

    {
        Harness harness;
        harness.processor.prepareToPlay (48000.0, 512);

        while (input.remaining_bytes() > 0)
        {
            const auto index = input.ConsumeIntegralInRange<size_t> (0, functions.size() + 1);

            if (index >= functions.size())
            {
                harness.answerDialog (input.ConsumeIntegralInRange (0, 1));
                continue;
            }

            harness.answerAtOnce = input.ConsumeBool();

            juce::Array<juce::var> args;
            const auto numArgs = input.ConsumeIntegralInRange (0, 3);
            for (int i = 0; i < numArgs; ++i)
                args.add (consumeVar (input, 3));

            int completions = 0;
            const auto function = functions[index].second;
            invokeNativeFunction ([&] (auto complete) { (harness.bridge.*function) (args, std::move (complete)); },
                                  [&completions] (const juce::var&) { ++completions; });

            if (completions != 1)
                fail (juce::String (functions[index].first) + " completed " + juce::String (completions) + " times");
        }
    }

    for (const auto& file : filesBelow (scratchFolder()))
    {
        if (file.isDirectory())
            check (file == documentsFolder() || file == dragFolder() || file == dragFolder().getParentDirectory(),
                   "a folder was made outside the drag and documents folders");
        else
            check (isWrittenFileDirectlyIn (file, documentsFolder()) || isWrittenFileDirectlyIn (file, dragFolder()),
                   "a file was written outside the drag and documents folders");
    }

    emptyFolder (documentsFolder());
    emptyFolder (dragFolder());
    return 0;
}
