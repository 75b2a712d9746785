/*
 * Each native function reads its arguments with the BridgeArguments converters, passes them to the
 * processor, the drag or the exporter, and then completes the page's call. The arm functions
 * answer the prepared drag file's URI, or the empty value when no file was prepared; every other
 * function completes with the empty value or a payload. The drag and the exporter report failed
 * writes to the same reporter.
 */
#include "NativeBridge.h"

#include "AudioInputPush.h"
#include "BridgeArguments.h"
#include "HeldNotesPush.h"
#include "bridge/BridgeContract.h"

namespace
{
/** The packed sequence of the argument when it holds at least one chord. */
std::optional<ChordSequence> chordsOf (const juce::var& argument)
{
    // A list that does not decode gives nothing. The list [0] decodes to zero chords and also
    // gives nothing, so callers treat it like a malformed list. For example, [2, 1, 60, 2, 64, 67]
    // gives the chords {60} and {64, 67}.
    auto chords = decodePackedSequence (toNoteList (argument));

    if (chords.has_value() && chords->isEmpty())
        return std::nullopt;

    return chords;
}
} // namespace

NativeBridge::NativeBridge (PlavoProcessor& processorToUse,
                            FocusRequester requestFocusToUse,
                            MidiFileDrag::DragStarter startDrag,
                            MidiFileExport::DialogLauncher launchDialog,
                            MidiFileDrag::Route dragRoute)
    : processor (processorToUse),
      requestFocus (std::move (requestFocusToUse)),
      drag (std::move (startDrag), dragRoute),
      exporter (std::move (launchDialog))
{
}

void NativeBridge::setFailureReporter (const MidiFileFailureReporter& reporter)
{
    // The same reporter goes to the drag and to the export, so a failed write from either one
    // reaches it.
    drag.setFailureReporter (reporter);
    exporter.setFailureReporter (reporter);
}

const std::vector<std::pair<const char*, NativeBridge::Function>>& NativeBridge::functions()
{
    namespace names = BridgeContract::functions;

    // This table is a function-local static: it is built on the first call, and every call returns
    // the same vector.
    static const std::vector<std::pair<const char*, Function>> list {
        { names::getState, &NativeBridge::getState },
        { names::sendNotes, &NativeBridge::sendNotes },
        { names::clickedUI, &NativeBridge::clickedUI },
        { names::getUiState, &NativeBridge::getUiState },
        { names::setUiState, &NativeBridge::setUiState },
        { names::armDrag, &NativeBridge::armDrag },
        { names::disarmDrag, &NativeBridge::disarmDrag },
        { names::exportMidi, &NativeBridge::exportMidi },
        { names::armDragSeq, &NativeBridge::armDragSeq },
        { names::exportMidiSeq, &NativeBridge::exportMidiSeq },
        { names::beginDrag, &NativeBridge::beginDrag },
        { names::beginDragSeq, &NativeBridge::beginDragSeq },
        { names::exportFile, &NativeBridge::exportFile },
        { names::armDragFile, &NativeBridge::armDragFile },
        { names::beginDragFile, &NativeBridge::beginDragFile },
        { names::getAudioInput, &NativeBridge::getAudioInput },
        { names::setListening, &NativeBridge::setListening },
    };

    return list;
}

juce::var NativeBridge::failurePayload (MidiFileFailure failure)
{
    auto payload = std::make_unique<juce::DynamicObject>();
    // Any failure other than drag or exportFile is reported as "chart".
    const auto action = failure == MidiFileFailure::drag ? "drag" : failure == MidiFileFailure::exportFile ? "export"
                                                                                                           : "chart";
    payload->setProperty (BridgeContract::eventFields::action, action);
    return juce::var (payload.release());
}

const MidiFileDrag& NativeBridge::getDrag() const noexcept { return drag; }
const MidiFileExport& NativeBridge::getExport() const noexcept { return exporter; }

void NativeBridge::getState (const Args&, Completion complete)
{
    complete (heldNotesPayload (toNoteList (processor.getHeldNotes())));
}

void NativeBridge::sendNotes (const Args& args, Completion complete)
{
    // Array::operator[] returns a void var for a missing argument, which becomes an empty list.
    // Non-numbers become -1, and toNoteSet drops -1 along with every other number outside 0..127.
    processor.requestPreviewNotes (toNoteSet (toNoteList (args[0])));
    complete ({});
}

void NativeBridge::clickedUI (const Args&, Completion complete)
{
    if (requestFocus != nullptr)
        requestFocus();

    complete ({});
}

void NativeBridge::getUiState (const Args&, Completion complete)
{
    complete (processor.getUiState());
}

void NativeBridge::setUiState (const Args& args, Completion complete)
{
    // getReference is not bounds-checked, unlike operator[], so a call without arguments must be
    // skipped here.
    if (! args.isEmpty())
        processor.setUiStateFromPage (args.getReference (0).toString());

    complete ({});
}

void NativeBridge::armDrag (const Args& args, Completion complete)
{
    drag.armChord (toNoteList (args[0]));
    complete (preparedDragFileUri());
}

void NativeBridge::disarmDrag (const Args&, Completion complete)
{
    drag.disarm();
    complete ({});
}

void NativeBridge::exportMidi (const Args& args, Completion complete)
{
    // The test is on the list, not on its range: a list holding only out-of-range numbers is not
    // empty and still reaches the exporter.
    if (const auto notes = toNoteList (args[0]); ! notes.isEmpty())
        exporter.exportChord (notes, args[1].toString());

    complete ({});
}

void NativeBridge::armDragSeq (const Args& args, Completion complete)
{
    if (auto chords = chordsOf (args[0]))
    {
        // Whatever was armed before is cleared first, so only this sequence is armed.
        drag.disarm();
        drag.armSequence (std::move (*chords), args[1].toString());
        complete (preparedDragFileUri());
        return;
    }

    // When the argument does not decode or holds no chord, nothing is cleared or armed, and the
    // page gets the empty value.
    complete ({});
}

void NativeBridge::exportMidiSeq (const Args& args, Completion complete)
{
    if (const auto chords = chordsOf (args[0]))
        exporter.exportSequence (*chords, args[1].toString());

    complete ({});
}

void NativeBridge::beginDrag (const Args& args, Completion complete)
{
    drag.armChord (toNoteList (args[0]));
    // The chord is armed and its drag started within one call, and the page gets no URI.
    drag.startArmedDrag();
    complete ({});
}

void NativeBridge::beginDragSeq (const Args& args, Completion complete)
{
    // When the argument does not decode, nothing is armed and no drag starts, but the call still
    // completes.
    if (auto chords = chordsOf (args[0]))
    {
        drag.armSequence (std::move (*chords), args[1].toString());
        drag.startArmedDrag();
    }

    complete ({});
}

void NativeBridge::exportFile (const Args& args, Completion complete)
{
    // chartFileFrom gives nothing for an unknown format, for content that is not a string, or for
    // content that decodes to no bytes.
    if (auto chart = chartFileFrom (args[0], args[1], args[2]))
        exporter.exportChart (std::move (*chart));

    complete ({});
}

void NativeBridge::armDragFile (const Args& args, Completion complete)
{
    if (auto chart = chartFileFrom (args[0], args[1], args[2]))
    {
        drag.disarm();
        drag.armChartFile (std::move (*chart));
        complete (preparedDragFileUri());
        return;
    }

    complete ({});
}

void NativeBridge::beginDragFile (const Args& args, Completion complete)
{
    if (auto chart = chartFileFrom (args[0], args[1], args[2]))
    {
        drag.armChartFile (std::move (*chart));
        drag.startArmedDrag();
    }

    complete ({});
}

juce::var NativeBridge::preparedDragFileUri() const
{
    // Without a prepared file, the page receives the empty value instead of a URI.
    if (const auto file = drag.prepareArmedDragFile())
        return MidiFileDrag::fileUri (*file);

    return {};
}

void NativeBridge::getAudioInput (const Args&, Completion complete)
{
    if (auto* input = processor.getAudioInput())
    {
        const auto status = input->takeStatus();
        // The status is passed by address, so the payload reports available as true.
        complete (audioInputPayload (&status));
        return;
    }

    complete (audioInputPayload (nullptr));
}

void NativeBridge::setListening (const Args& args, Completion complete)
{
    const auto on = toSwitch (args[0]);

    // A non-boolean argument, such as 1 or "true", leaves listening unchanged, and the call still
    // completes.
    if (auto* input = processor.getAudioInput(); input != nullptr && on.has_value())
        input->setListening (*on);

    complete ({});
}
