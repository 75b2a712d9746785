#pragma once

#include "../plugin/PlavoProcessor.h"
#include "../midifile/MidiFileWriter.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <optional>

//==============================================================================
// Conversions of the page's arguments.

/** Each element converted with var's integer conversion, order and repeats
    kept, no range filter; a number that is not finite or does not fit an int
    becomes -1, a note out of range like any other. Anything but an array
    gives the empty list. */
NoteList toNoteList (const juce::var& value);

/** The notes 0..127 of the list as a set; others are dropped. */
NoteSet toNoteSet (const NoteList& notes);

/** The notes of the set, ascending. */
NoteList toNoteList (NoteSet notes);

/** The object {"notes": [...]} sent to the page for a list of held notes. */
juce::var heldNotesPayload (const NoteList& notes);

/** Decodes the page's flat form of a chord list: the number of chords, then
    for each chord its note count followed by its notes. Gives nothing when
    the numbers do not make exactly that shape. */
std::optional<ChordSequence> decodePackedSequence (const NoteList& packed);

//==============================================================================
/** Runs one native function for the web view. Whatever the function does, the
    page's call completes exactly once: an exception thrown by the function is
    caught here (it must never unwind into the web view or the host), and a
    call that threw before completing completes with the empty value. */
void invokeNativeFunction (const std::function<void (juce::WebBrowserComponent::NativeFunctionCompletion)>& body,
                           juce::WebBrowserComponent::NativeFunctionCompletion complete);

//==============================================================================
/** Pushes the held notes to the page as "midiNotes" events: on a tick while
    the editor is showing, whenever they changed since the last push, and
    once after construction and after each time the editor became visible
    even when they did not. */
class HeldNotesPush
{
public:
    using Emit = std::function<void (const juce::var& payload)>;

    /** One timer tick. */
    void tick (bool editorIsShowing, const PlavoProcessor& processor, const Emit& emit);

    /** Makes the next tick on which the editor is showing push the notes. */
    void requestResend() noexcept { notesResendPending = true; }

    bool isResendPending() const noexcept { return notesResendPending; }
    const NoteList& getLastSentNotes() const noexcept { return lastSentNotes; }

private:
    NoteList lastSentNotes;
    bool notesResendPending = true;
};

//==============================================================================
/** The native functions the page calls, with the drag and export state they
    work on. Every function runs on the message thread and calls its
    completion exactly once before it returns.

    Starting the external drag, showing the save dialog and moving the focus
    go through replaceable hooks, so that all of it can be exercised without
    a display. */
class NativeBridge
{
public:
    using Args = juce::Array<juce::var>;
    using Completion = juce::WebBrowserComponent::NativeFunctionCompletion;
    using Function = void (NativeBridge::*) (const Args&, Completion);

    /** What a save dialog is asked to show. */
    struct SaveDialog
    {
        juce::String title;
        juce::File initialFile;
        juce::String filePatterns;
        int flags = 0;
    };

    /** Starts a copy-only external drag of one file. */
    using DragStarter = std::function<void (const juce::File& file)>;

    /** How a drag of the page's grip reaches the system's drag and drop. */
    enum class DragRoute
    {
        /** The page reports the gesture ("beginDrag", "beginDragSeq") and the
            editor runs the system's drag of the file it then writes (Windows). */
        nativeDrag,

        /** The page runs the drag itself as an HTML drag carrying the file's
            URI as text/uri-list. Arming writes the file at once and completes
            with that URI, so that it exists before the drag starts; the page
            still reports the gesture, which writes the file again and starts
            nothing more (Linux, where the web view's own process holds the
            pointer while the button is down). */
        pageDrag
    };

    /** The route this platform's web view needs. */
    static constexpr DragRoute platformDragRoute =
#if JUCE_LINUX || JUCE_BSD
        DragRoute::pageDrag;
#else
        DragRoute::nativeDrag;
#endif

    /** What could not be written, for the page's notice. */
    enum class FileFailure
    {
        drag, // the drag file of a chord or a sequence
        exportFile // the file chosen in a save dialog
    };

    /** Tells the page that a MIDI file could not be written. */
    using FailureReporter = std::function<void (FileFailure)>;

    /** The event that carries a failure to the page, and its payload:
        {"action": "drag"} or {"action": "export"}. */
    static constexpr const char* failureEventName = "midiFileFailed";
    static juce::var failurePayload (FileFailure failure);

    /** The page's initialisation data entry that tells it to run drags itself
        (the page-drag route): window.__JUCE__.initialisationData.fileDrag
        holds "page". */
    static constexpr const char* dragRouteDataName = "fileDrag";
    static constexpr const char* pageDragRouteValue = "page";

    /** Shows the chooser; calls onClosed with the chosen file, or with
        juce::File() when the user cancelled. A chooser that is destroyed
        before it closes never calls back. */
    using DialogLauncher = std::function<void (juce::FileChooser& chooser,
                                               const SaveDialog& dialog,
                                               std::function<void (const juce::File& chosen)> onClosed)>;

    /** Hands the keyboard focus back to the host, asynchronously. */
    using FocusRequester = std::function<void()>;

    static constexpr int saveDialogFlags = juce::FileBrowserComponent::saveMode
        | juce::FileBrowserComponent::canSelectFiles
        | juce::FileBrowserComponent::warnAboutOverwriting;

    NativeBridge (PlavoProcessor& processor,
                  FocusRequester requestFocus,
                  DragStarter startDrag = platformDragStarter(),
                  DialogLauncher launchDialog = nativeSaveDialog,
                  DragRoute dragRoute = platformDragRoute);

    /** Receives the failed writes of drag and export files from now on. */
    void setFailureReporter (FailureReporter reporter) { reportFailure = std::move (reporter); }

    /** The functions by name, in the order the web view registers them. */
    static const std::vector<std::pair<const char*, Function>>& functions();

    void getState (const Args&, Completion);
    void sendNotes (const Args&, Completion);
    void clickedUI (const Args&, Completion);
    void getUiState (const Args&, Completion);
    void setUiState (const Args&, Completion);
    void armDrag (const Args&, Completion);
    void disarmDrag (const Args&, Completion);
    void exportMidi (const Args&, Completion);
    void armDragSeq (const Args&, Completion);
    void exportMidiSeq (const Args&, Completion);
    void beginDrag (const Args&, Completion);
    void beginDragSeq (const Args&, Completion);

    /** Writes the armed chord or sequence into its drag file and starts an
        external drag of it; does nothing when nothing is armed. A failed
        write starts no drag and is reported. */
    void startArmedDrag();

    /** Opens the save dialog for a chord / a sequence and writes the chosen
        file when it closes. One dialog at a time: a new one replaces an open
        one, whose choice is then never written. */
    void exportMidi (const NoteList& notes, const juce::String& label);
    void exportMidiSeq (const ChordSequence& chords, const juce::String& label);

    const NoteList& getArmedNotes() const noexcept { return armedNotes; }
    const std::optional<ChordSequence>& getArmedSequence() const noexcept { return armedSequence; }
    const juce::String& getArmedLabel() const noexcept { return armedLabel; }
    bool isDialogOpen() const noexcept { return fileChooser != nullptr; }

    static void externalFileDrag (const juce::File& file);

    /** externalFileDrag where the editor runs the drag; nothing where the
        page runs it. */
    static DragStarter platformDragStarter();

    /** The file: URI the page puts into its drag data for a drag file. */
    static juce::String fileUri (const juce::File& file);
    static void nativeSaveDialog (juce::FileChooser& chooser,
                                  const SaveDialog& dialog,
                                  std::function<void (const juce::File&)> onClosed);

private:
    /** Writes the armed chord or sequence into its drag file; nothing when
        nothing is armed or the write failed. */
    std::optional<juce::File> writeArmedDragFile() const;

    /** With the page-drag route, writes the drag file of what was just armed
        and gives its URI for the completion; otherwise the empty value. */
    juce::var prepareArmedDragFile() const;

    void report (FileFailure failure) const;

    template <typename Write, typename Content>
    void openSaveDialog (const juce::String& title, const juce::String& name, Content content, Write write);

    PlavoProcessor& processor;
    FocusRequester requestFocus;
    DragStarter startDrag;
    DialogLauncher launchDialog;
    DragRoute dragRoute;
    FailureReporter reportFailure;

    // Drag source and the open save dialog; destroyed in reverse order, the
    // dialog first.
    NoteList armedNotes;
    std::optional<ChordSequence> armedSequence;
    juce::String armedLabel;
    std::unique_ptr<juce::FileChooser> fileChooser;

    JUCE_DECLARE_NON_COPYABLE (NativeBridge)
};
