#include "NativeBridge.h"

#include "../midifile/MidiFileNames.h"

#include <cmath>
#include <limits>

//==============================================================================
namespace
{
/** Stands for an element that is no usable number: outside 0..127 like any
    other note out of range, so it is dropped wherever those are. */
constexpr int invalidNote = -1;

/** var's integer conversion, except that a number that is not finite or
    does not fit an int (which that conversion would make undefined or wrap
    round) gives invalidNote. */
int toNote (const juce::var& element)
{
    constexpr auto lowest = static_cast<double> (std::numeric_limits<int>::min());
    constexpr auto highest = static_cast<double> (std::numeric_limits<int>::max());

    if (element.isDouble() || element.isInt64())
    {
        const auto number = static_cast<double> (element);

        if (! std::isfinite (number) || number <= lowest - 1.0 || number >= highest + 1.0)
            return invalidNote;

        if (element.isInt64())
            return static_cast<int> (static_cast<juce::int64> (element));
    }

    return static_cast<int> (element);
}
} // namespace

NoteList toNoteList (const juce::var& value)
{
    NoteList notes;

    if (const auto* elements = value.getArray())
        for (const auto& element : *elements)
            notes.add (toNote (element));

    return notes;
}

NoteSet toNoteSet (const NoteList& notes)
{
    NoteSet set;

    for (const auto note : notes)
        set.add (note); // ignores numbers outside 0..127

    return set;
}

NoteList toNoteList (NoteSet notes)
{
    NoteList list;
    notes.forEachAscending ([&list] (int note) { list.add (note); });
    return list;
}

juce::var heldNotesPayload (const NoteList& notes)
{
    juce::Array<juce::var> values;

    for (const auto note : notes)
        values.add (note);

    auto payload = std::make_unique<juce::DynamicObject>();
    payload->setProperty ("notes", values);
    return juce::var (payload.release());
}

std::optional<ChordSequence> decodePackedSequence (const NoteList& packed)
{
    const auto length = (juce::int64) packed.size();

    if (length == 0)
        return std::nullopt;

    const auto count = packed[0];

    if (count < 0)
        return std::nullopt;

    ChordSequence chords;
    juce::int64 index = 1;

    // Each chord consumes at least one number, so the loop ends after at
    // most length rounds however large count is.
    for (int k = 0; k < count; ++k)
    {
        if (index >= length)
            return std::nullopt;

        const auto noteCount = (juce::int64) packed[(int) index];

        if (noteCount < 0 || index + noteCount + 1 > length)
            return std::nullopt;

        NoteList chord;

        for (auto i = index + 1; i <= index + noteCount; ++i)
            chord.add (packed[(int) i]);

        chords.add (std::move (chord));
        index += noteCount + 1;
    }

    if (index != length)
        return std::nullopt;

    return chords;
}

//==============================================================================
void invokeNativeFunction (const std::function<void (juce::WebBrowserComponent::NativeFunctionCompletion)>& body,
                           juce::WebBrowserComponent::NativeFunctionCompletion complete)
{
    auto completed = std::make_shared<bool> (false);

    auto completeOnce = [completed, complete] (const juce::var& value) {
        if (std::exchange (*completed, true))
            return;

        complete (value);
    };

    try
    {
        body (completeOnce);
    }
    catch (...)
    {
        completeOnce (juce::var());
    }
}

//==============================================================================
void HeldNotesPush::tick (bool editorIsShowing, const PlavoProcessor& processor, const Emit& emit)
{
    if (! editorIsShowing)
        return;

    auto notes = toNoteList (processor.getHeldNotes());

    if (! notesResendPending && notes == lastSentNotes)
        return;

    notesResendPending = false;
    lastSentNotes = std::move (notes);
    emit (heldNotesPayload (lastSentNotes));
}

//==============================================================================
NativeBridge::NativeBridge (PlavoProcessor& processorToUse,
                            FocusRequester requestFocusToUse,
                            DragStarter startDragToUse,
                            DialogLauncher launchDialogToUse,
                            DragRoute dragRouteToUse)
    : processor (processorToUse),
      requestFocus (std::move (requestFocusToUse)),
      startDrag (std::move (startDragToUse)),
      launchDialog (std::move (launchDialogToUse)),
      dragRoute (dragRouteToUse)
{
}

const std::vector<std::pair<const char*, NativeBridge::Function>>& NativeBridge::functions()
{
    static const std::vector<std::pair<const char*, Function>> list {
        { "getState", &NativeBridge::getState },
        { "sendNotes", &NativeBridge::sendNotes },
        { "clickedUI", &NativeBridge::clickedUI },
        { "getUiState", &NativeBridge::getUiState },
        { "setUiState", &NativeBridge::setUiState },
        { "armDrag", &NativeBridge::armDrag },
        { "disarmDrag", &NativeBridge::disarmDrag },
        { "exportMidi", &NativeBridge::exportMidi },
        { "armDragSeq", &NativeBridge::armDragSeq },
        { "exportMidiSeq", &NativeBridge::exportMidiSeq },
        { "beginDrag", &NativeBridge::beginDrag },
        { "beginDragSeq", &NativeBridge::beginDragSeq },
    };

    return list;
}

void NativeBridge::getState (const Args&, Completion complete)
{
    complete (heldNotesPayload (toNoteList (processor.getHeldNotes())));
}

void NativeBridge::sendNotes (const Args& args, Completion complete)
{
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
    complete (processor.uiState);
}

void NativeBridge::setUiState (const Args& args, Completion complete)
{
    if (! args.isEmpty())
        processor.setUiStateFromPage (args.getReference (0).toString());

    complete ({});
}

void NativeBridge::armDrag (const Args& args, Completion complete)
{
    armedNotes = toNoteList (args[0]);
    armedSequence.reset();
    complete (prepareArmedDragFile());
}

void NativeBridge::disarmDrag (const Args&, Completion complete)
{
    armedNotes.clear();
    armedSequence.reset();
    armedLabel.clear();
    complete ({});
}

void NativeBridge::exportMidi (const Args& args, Completion complete)
{
    const auto notes = toNoteList (args[0]);

    if (! notes.isEmpty())
        exportMidi (notes, args[1].toString());

    complete ({});
}

void NativeBridge::armDragSeq (const Args& args, Completion complete)
{
    if (auto chords = decodePackedSequence (toNoteList (args[0])); chords.has_value() && ! chords->isEmpty())
    {
        armedNotes.clear();
        armedSequence = std::move (chords);
        armedLabel = args[1].toString();
        complete (prepareArmedDragFile());
        return;
    }

    complete ({});
}

void NativeBridge::exportMidiSeq (const Args& args, Completion complete)
{
    if (const auto chords = decodePackedSequence (toNoteList (args[0])); chords.has_value() && ! chords->isEmpty())
        exportMidiSeq (*chords, args[1].toString());

    complete ({});
}

void NativeBridge::beginDrag (const Args& args, Completion complete)
{
    armedNotes = toNoteList (args[0]);
    armedSequence.reset();
    startArmedDrag();
    complete ({});
}

void NativeBridge::beginDragSeq (const Args& args, Completion complete)
{
    if (auto chords = decodePackedSequence (toNoteList (args[0])); chords.has_value() && ! chords->isEmpty())
    {
        armedSequence = std::move (chords);
        armedLabel = args[1].toString();
        startArmedDrag();
    }

    complete ({});
}

//==============================================================================
void NativeBridge::startArmedDrag()
{
    if (! armedSequence.has_value() && armedNotes.isEmpty())
        return;

    const auto file = writeArmedDragFile();

    if (! file.has_value())
        report (FileFailure::drag);
    else if (startDrag != nullptr)
        startDrag (*file);
}

std::optional<juce::File> NativeBridge::writeArmedDragFile() const
{
    if (armedSequence.has_value())
    {
        const auto file = dragTempFile (armedLabel.isNotEmpty() ? armedLabel : sequenceFileName (*armedSequence));
        return writeSequenceMidiFile (*armedSequence, file) ? std::optional (file) : std::nullopt;
    }

    if (armedNotes.isEmpty())
        return std::nullopt;

    // A dragged chord is always named after its notes, never a label.
    const auto file = dragTempFile (chordFileName (armedNotes));
    return writeChordMidiFile (armedNotes, file) ? std::optional (file) : std::nullopt;
}

juce::var NativeBridge::prepareArmedDragFile() const
{
    if (dragRoute != DragRoute::pageDrag)
        return {};

    // A failure is not reported here: the pointer only passed over the grip.
    // The page starts no drag without a URI and reports the gesture, whose
    // write then fails again and is reported.
    if (const auto file = writeArmedDragFile())
        return fileUri (*file);

    return {};
}

juce::var NativeBridge::failurePayload (FileFailure failure)
{
    auto payload = std::make_unique<juce::DynamicObject>();
    payload->setProperty ("action", failure == FileFailure::drag ? "drag" : "export");
    return juce::var (payload.release());
}

void NativeBridge::report (FileFailure failure) const
{
    if (reportFailure != nullptr)
        reportFailure (failure);
}

void NativeBridge::exportMidi (const NoteList& notes, const juce::String& label)
{
    openSaveDialog ("Save chord as MIDI file",
                    label.isNotEmpty() ? label : chordFileName (notes),
                    notes,
                    [] (const NoteList& content, const juce::File& file) { return writeChordMidiFile (content, file); });
}

void NativeBridge::exportMidiSeq (const ChordSequence& chords, const juce::String& label)
{
    if (chords.isEmpty())
        return;

    openSaveDialog ("Save chord progression as MIDI file",
                    label.isNotEmpty() ? label : sequenceFileName (chords),
                    chords,
                    [] (const ChordSequence& content, const juce::File& file) { return writeSequenceMidiFile (content, file); });
}

template <typename Write, typename Content>
void NativeBridge::openSaveDialog (const juce::String& title, const juce::String& name, Content content, Write write)
{
    const SaveDialog dialog { title,
                              midiFileIn (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory), name),
                              "*.mid",
                              saveDialogFlags };

    // Replacing the pointer destroys a chooser that is still open; its
    // choice is then never written.
    fileChooser = std::make_unique<juce::FileChooser> (dialog.title, dialog.initialFile, dialog.filePatterns);
    auto* const chooser = fileChooser.get();

    launchDialog (*chooser, dialog, [this, chooser, content = std::move (content), write] (const juce::File& chosen) {
        if (fileChooser.get() != chooser)
            return;

        if (chosen != juce::File()
            && ! write (content, chosen.hasFileExtension ("mid") ? chosen : chosen.withFileExtension ("mid")))
        {
            report (FileFailure::exportFile);
        }

        fileChooser.reset();
    });
}

void NativeBridge::externalFileDrag (const juce::File& file)
{
    juce::DragAndDropContainer::performExternalDragDropOfFiles ({ file.getFullPathName() }, false, nullptr, nullptr);
}

NativeBridge::DragStarter NativeBridge::platformDragStarter()
{
    if (platformDragRoute == DragRoute::pageDrag)
        return [] (const juce::File&) {};

    return externalFileDrag;
}

juce::String NativeBridge::fileUri (const juce::File& file)
{
    return juce::URL (file).toString (false);
}

void NativeBridge::nativeSaveDialog (juce::FileChooser& chooser,
                                     const SaveDialog& dialog,
                                     std::function<void (const juce::File&)> onClosed)
{
    chooser.launchAsync (dialog.flags, [onClosed = std::move (onClosed)] (const juce::FileChooser& closed) {
        onClosed (closed.getResult());
    });
}
