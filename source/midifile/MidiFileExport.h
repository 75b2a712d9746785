#pragma once

// MIDI files: the export of a chord or a sequence into a file the user picks
// in a save dialog, and of the page's chord charts through the same dialog.

#include "../chartfile/ChartFile.h"
#include "MidiFileFailure.h"
#include "MidiFileWriter.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Opens the save dialog for a chord or a sequence and writes the chosen file
    when it closes. One dialog at a time: a new one replaces an open one,
    whose choice is then never written. Message thread only.

    Showing the dialog goes through a replaceable hook, so that all of it can
    be exercised without a display. */
class MidiFileExport
{
public:
    /** What a save dialog is asked to show. */
    struct SaveDialog
    {
        /** The dialog's title. */
        juce::String title;

        /** The file proposed, in the documents folder. */
        juce::File initialFile;

        /** The files shown: "*.mid", or a chart's "*.svg", "*.png", "*.cho". */
        juce::String filePatterns;

        /** The chooser's flags: saveDialogFlags. */
        int flags = 0;
    };

    /** Shows the chooser; calls onClosed with the chosen file, or with
        juce::File() when the user cancelled. A chooser that is destroyed
        before it closes never calls back. */
    using DialogLauncher = std::function<void (juce::FileChooser& chooser,
                                               const SaveDialog& dialog,
                                               std::function<void (const juce::File& chosen)> onClosed)>;

    /** A dialog that saves one file, warning before it overwrites one. */
    static constexpr int saveDialogFlags = juce::FileBrowserComponent::saveMode
        | juce::FileBrowserComponent::canSelectFiles
        | juce::FileBrowserComponent::warnAboutOverwriting;

    /** An export that shows its dialogs through launchDialog. */
    explicit MidiFileExport (DialogLauncher launchDialog = nativeSaveDialog);

    /** Receives the failed writes of exported files from now on. */
    void setFailureReporter (MidiFileFailureReporter reporter);

    /** Opens the dialog for the chord, proposing the label as the file's
        name, or the chord's note names when the label is empty. */
    void exportChord (const NoteList& notes, const juce::String& label);

    /** Opens the dialog for the sequence, proposing the label as the file's
        name, or the chords' note names when the label is empty; nothing for
        an empty sequence. */
    void exportSequence (const ChordSequence& chords, const juce::String& label);

    /** Opens the dialog for the chart, proposing its label as the file's
        name with its format's extension. */
    void exportChart (ChartFile chart);

    /** Whether a dialog is open. */
    bool isDialogOpen() const noexcept;

    /** Shows the system's save dialog, as the editor does. */
    static void nativeSaveDialog (juce::FileChooser& chooser,
                                  const SaveDialog& dialog,
                                  std::function<void (const juce::File&)> onClosed);

private:
    /** What a dialog proposes and writes: its title, the file's name and its
        extension (without the dot), and what a failed write reports. */
    struct DialogKind
    {
        juce::String title;
        juce::String name;
        juce::String extension;
        MidiFileFailure failure;
    };

    /** Opens a dialog proposing the name in the documents folder; write
        (content, file) writes the chosen file, with the extension added when
        it lacks it. */
    template <typename Write, typename Content>
    void openSaveDialog (const DialogKind& kind, Content content, Write write);

    /** Shows the dialogs. */
    DialogLauncher launchDialog;

    /** Where failed writes go; nowhere when empty. */
    MidiFileFailureReporter reportFailure;

    /** The open dialog's chooser; null when none is open. */
    std::unique_ptr<juce::FileChooser> fileChooser;

    JUCE_DECLARE_NON_COPYABLE (MidiFileExport)
};
