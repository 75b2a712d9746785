/*
 * Each export builds a DialogKind and passes its content and writer to openSaveDialog, which
 * creates the chooser, stores it as the only open one and shows it through the launchDialog hook.
 * The callback writes only when its chooser is still the current one, adds the extension when
 * needed, reports a failed write, and then clears fileChooser.
 */
#include "MidiFileExport.h"

#include "MidiFileNames.h"

MidiFileExport::MidiFileExport (DialogLauncher launchDialogToUse)
    : launchDialog (std::move (launchDialogToUse))
{
}

void MidiFileExport::setFailureReporter (MidiFileFailureReporter reporter)
{
    reportFailure = std::move (reporter);
}

void MidiFileExport::exportChord (const NoteList& notes, const juce::String& label)
{
    // An empty note list is not checked here; the dialog still opens.
    openSaveDialog ({ "Save chord as MIDI file", label.isNotEmpty() ? label : chordFileName (notes), "mid", MidiFileFailure::exportFile },
                    notes,
                    [] (const NoteList& content, const juce::File& file) { return writeChordMidiFile (content, file); });
}

void MidiFileExport::exportSequence (const ChordSequence& chords, const juce::String& label)
{
    if (chords.isEmpty())
        return;

    openSaveDialog ({ "Save chord progression as MIDI file", label.isNotEmpty() ? label : sequenceFileName (chords), "mid", MidiFileFailure::exportFile },
                    chords,
                    [] (const ChordSequence& content, const juce::File& file) { return writeSequenceMidiFile (content, file); });
}

void MidiFileExport::exportChart (ChartFile chart)
{
    // A chart's label is used as given, with no fallback name.
    const DialogKind kind { chartDialogTitle (chart.format), chart.label, chartExtension (chart.format), MidiFileFailure::chartFile };
    openSaveDialog (kind, std::move (chart), [] (const ChartFile& content, const juce::File& file) { return writeChartFile (content, file); });
}

bool MidiFileExport::isDialogOpen() const noexcept
{
    return fileChooser != nullptr;
}

template <typename Write, typename Content>
void MidiFileExport::openSaveDialog (const DialogKind& kind, Content content, Write write)
{
    const SaveDialog dialog { kind.title,
                              fileIn (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory), kind.name, kind.extension),
                              "*." + kind.extension,
                              saveDialogFlags };

    // Replacing the pointer destroys a chooser that is still open; its
    // choice is then never written.
    fileChooser = std::make_unique<juce::FileChooser> (dialog.title, dialog.initialFile, dialog.filePatterns);
    // The raw pointer identifies this dialog inside its callback after fileChooser may have been
    // replaced.
    auto* const chooser = fileChooser.get();

    // The content is moved into the callback, so what is written is what was exported, whatever
    // the caller changes later.
    launchDialog (*chooser, dialog, [this, chooser, content = std::move (content), write, extension = kind.extension, failure = kind.failure] (const juce::File& chosen) {
        // A callback from a chooser that has since been replaced is ignored.
        if (fileChooser.get() != chooser)
            return;

        // juce::File() means cancelled: no write and no report. Otherwise "song.txt" is written as
        // "song.mid".
        if (chosen != juce::File()
            && ! write (content, chosen.hasFileExtension (extension) ? chosen : chosen.withFileExtension (extension))
            && reportFailure != nullptr)
        {
            reportFailure (failure);
        }

        // Reached on cancel and on failure too, so isDialogOpen turns false whenever the dialog
        // closes.
        fileChooser.reset();
    });
}

void MidiFileExport::nativeSaveDialog (juce::FileChooser& chooser,
                                       const SaveDialog& dialog,
                                       std::function<void (const juce::File&)> onClosed)
{
    // onClosed is moved into the chooser's callback; getResult gives juce::File() when the user
    // cancelled.
    chooser.launchAsync (dialog.flags, [onClosed = std::move (onClosed)] (const juce::FileChooser& closed) {
        onClosed (closed.getResult());
    });
}
