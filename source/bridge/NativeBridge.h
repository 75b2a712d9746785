#pragma once

// The bridge: what the page and the plug-in say to each other. The page calls
// the editor's native functions by name (NativeBridge); the editor pushes the
// held notes to it (HeldNotesPush.h) and the stand-alone app's audio input
// (AudioInputPush.h), and reports files it could not write.
// Arguments are read in BridgeArguments.h, and every call passes through one
// guard (NativeCallGuard.h).

#include "../midifile/MidiFileDrag.h"
#include "../midifile/MidiFileExport.h"
#include "../plugin/PlavoProcessor.h"

#include <juce_gui_extra/juce_gui_extra.h>

/** The native functions the page calls, with the drag and export they drive.
    Every function runs on the message thread and calls its completion
    exactly once before it returns.

    Starting the external drag, showing the save dialog and moving the focus
    go through replaceable hooks, so that all of it can be exercised without
    a display. */
class NativeBridge
{
public:
    /** A call's arguments, converted from the page's JSON. */
    using Args = juce::Array<juce::var>;

    /** Completes the page's call with a value. */
    using Completion = juce::WebBrowserComponent::NativeFunctionCompletion;

    /** A native function. */
    using Function = void (NativeBridge::*) (const Args&, Completion);

    /** Hands the keyboard focus back to the host, asynchronously. */
    using FocusRequester = std::function<void()>;

    /** A bridge to the processor whose drags and dialogs go through the hooks. */
    NativeBridge (PlavoProcessor& processor,
                  FocusRequester requestFocus,
                  MidiFileDrag::DragStarter startDrag = MidiFileDrag::platformDragStarter(),
                  MidiFileExport::DialogLauncher launchDialog = MidiFileExport::nativeSaveDialog,
                  MidiFileDrag::Route dragRoute = MidiFileDrag::platformRoute);

    /** Receives the failed writes of drag and export files from now on. */
    void setFailureReporter (const MidiFileFailureReporter& reporter);

    /** The functions by name (the bridge contract's), in the order the web
        view registers them. */
    static const std::vector<std::pair<const char*, Function>>& functions();

    /** The payload of the event that tells the page of a failed write
        (midiFileFailed): {"action": "drag"}, {"action": "export"} or
        {"action": "chart"}. */
    static juce::var failurePayload (MidiFileFailure failure);

    /** The armed chord or sequence and its drag. */
    const MidiFileDrag& getDrag() const noexcept;

    /** The export and its save dialog. */
    const MidiFileExport& getExport() const noexcept;

private:
    /** Answers the held-notes payload. */
    void getState (const Args&, Completion);

    /** Asks the processor to preview the valid notes of argument 0. */
    void sendNotes (const Args&, Completion);

    /** Hands the keyboard focus back to the host. */
    void clickedUI (const Args&, Completion);

    /** Answers the page's saved state. */
    void getUiState (const Args&, Completion);

    /** Stores argument 0's text as the page's state, when there is one. */
    void setUiState (const Args&, Completion);

    /** Arms the chord of argument 0; answers its drag file's URI on the
        page-drag route. */
    void armDrag (const Args&, Completion);

    /** Clears what is armed. */
    void disarmDrag (const Args&, Completion);

    /** Opens the chord's save dialog, unless argument 0 holds no number. */
    void exportMidi (const Args&, Completion);

    /** Arms the packed sequence of argument 0 with label 1 and nothing else;
        answers its drag file's URI on the page-drag route. */
    void armDragSeq (const Args&, Completion);

    /** Opens the sequence's save dialog, unless it decodes to no chord. */
    void exportMidiSeq (const Args&, Completion);

    /** Arms the chord of argument 0 and drags it. */
    void beginDrag (const Args&, Completion);

    /** Arms the packed sequence of argument 0 with label 1 and drags it. */
    void beginDragSeq (const Args&, Completion);

    /** Opens the save dialog of the chart file of arguments 0 to 2 (base64
        content, label, format), unless they make none. */
    void exportFile (const Args&, Completion);

    /** Arms the chart file of arguments 0 to 2 and nothing else; answers its
        drag file's URI on the page-drag route. */
    void armDragFile (const Args&, Completion);

    /** Arms the chart file of arguments 0 to 2 and drags it. */
    void beginDragFile (const Args&, Completion);

    /** Answers the audio input's payload (that of a plug-in, which cannot
        listen, where the processor has no input). */
    void getAudioInput (const Args&, Completion);

    /** Turns listening to the audio input on or off by argument 0 (a
        boolean), where the processor has an input. */
    void setListening (const Args&, Completion);

    /** The drag file's URI for the completion where one was prepared. */
    juce::var preparedDragFileUri() const;

    /** The processor the notes and the page's state go to. */
    PlavoProcessor& processor;

    /** Moves the keyboard focus. */
    FocusRequester requestFocus;

    /** The armed chord or sequence and its drag. */
    MidiFileDrag drag;

    /** The export; destroyed first, with its open dialog. */
    MidiFileExport exporter;

    JUCE_DECLARE_NON_COPYABLE (NativeBridge)
};
