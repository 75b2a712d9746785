#pragma once

// MIDI files: the drag of a chord or a sequence out of the editor as a MIDI
// file written into the drag folder, by the system's drag and drop or by the
// page's own drag; a chart file of the page's is dragged the same way.

#include "../chartfile/ChartFile.h"
#include "MidiFileFailure.h"
#include "MidiFileWriter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The armed chord, sequence or chart file (what the grip under the pointer
    would drag) and the drag of its file. Message thread only.

    Starting the system's drag goes through a replaceable hook, so that all
    of it can be exercised without a display. */
class MidiFileDrag
{
public:
    /** Starts a copy-only external drag of one file. */
    using DragStarter = std::function<void (const juce::File& file)>;

    /** How a drag of the page's grip reaches the system's drag and drop. */
    enum class Route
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
    static constexpr Route platformRoute =
#if JUCE_LINUX || JUCE_BSD
        Route::pageDrag;
#else
        Route::nativeDrag;
#endif

    /** A drag that starts drags through startDrag and takes the route. */
    explicit MidiFileDrag (DragStarter startDrag = platformDragStarter(), Route route = platformRoute);

    /** Receives the failed writes of drag files from now on. */
    void setFailureReporter (MidiFileFailureReporter reporter);

    /** Arms the chord (its notes unfiltered) and clears an armed sequence
        and chart file; the label stays. */
    void armChord (NoteList notes);

    /** Arms the sequence with its label and clears an armed chart file; an
        armed chord stays armed, but the sequence takes precedence over it. */
    void armSequence (ChordSequence chords, juce::String label);

    /** Arms a chart file; it takes precedence over an armed chord or
        sequence, which stay armed. */
    void armChartFile (ChartFile chart);

    /** Clears the chord, the sequence, the label and the chart file. */
    void disarm();

    /** With the page-drag route, writes the drag file of what is armed and
        gives it; otherwise, or when nothing could be written, nothing. A
        failure is not reported here: the pointer only passed over the grip. */
    std::optional<juce::File> prepareArmedDragFile() const;

    /** Writes the armed chart file, sequence or chord into its drag file and
        starts an external drag of it; does nothing when nothing is armed. A
        failed write starts no drag and is reported. */
    void startArmedDrag();

    /** The armed chord, as the page gave it. */
    const NoteList& getArmedNotes() const noexcept;

    /** The armed sequence, if any. */
    const std::optional<ChordSequence>& getArmedSequence() const noexcept;

    /** The armed sequence's label: its file's name when not empty. */
    const juce::String& getArmedLabel() const noexcept;

    /** The armed chart file, if any. */
    const std::optional<ChartFile>& getArmedChartFile() const noexcept;

    /** Runs the system's copy-only drag of the file, as the editor does. */
    static void externalFileDrag (const juce::File& file);

    /** externalFileDrag where the editor runs the drag; nothing where the
        page runs it. */
    static DragStarter platformDragStarter();

    /** The file: URI the page puts into its drag data for a drag file. */
    static juce::String fileUri (const juce::File& file);

private:
    /** Writes the armed chart file, else the armed sequence, else the armed
        chord, into its drag file; nothing when nothing is armed or the write
        failed. */
    std::optional<juce::File> writeArmedDragFile() const;

    /** Starts the system's drag of a written file. */
    DragStarter startDrag;

    /** The route this drag takes. */
    Route route;

    /** Where failed writes go; nowhere when empty. */
    MidiFileFailureReporter reportFailure;

    /** The armed chord; empty when none. */
    NoteList armedNotes;

    /** The armed sequence; nothing when none. */
    std::optional<ChordSequence> armedSequence;

    /** The label of the armed sequence. */
    juce::String armedLabel;

    /** The armed chart file; nothing when none. */
    std::optional<ChartFile> armedChartFile;

    JUCE_DECLARE_NON_COPYABLE (MidiFileDrag)
};
