/*
 * Keeps up to three armed payloads, a chart file, a sequence with its label and a chord, and
 * writes the one that takes precedence (chart, then sequence, then chord) into a drag file.
 * startArmedDrag writes it and hands it to the startDrag hook or reports a failure.
 * prepareArmedDragFile writes it ahead of time for the page-drag route only.
 */
#include "MidiFileDrag.h"

#include "MidiFileNames.h"

MidiFileDrag::MidiFileDrag (DragStarter startDragToUse, Route routeToUse)
    : startDrag (std::move (startDragToUse)),
      route (routeToUse)
{
}

void MidiFileDrag::setFailureReporter (MidiFileFailureReporter reporter)
{
    reportFailure = std::move (reporter);
}

void MidiFileDrag::armChord (NoteList notes)
{
    armedNotes = std::move (notes);
    // Clearing the sequence and chart makes the chord the one written; armedLabel is kept.
    armedSequence.reset();
    armedChartFile.reset();
}

void MidiFileDrag::armSequence (ChordSequence chords, juce::String label)
{
    armedSequence = std::move (chords);
    armedLabel = std::move (label);
    // The armed chord is not cleared: writeArmedDragFile checks the sequence first.
    armedChartFile.reset();
}

void MidiFileDrag::armChartFile (ChartFile chart)
{
    armedChartFile = std::move (chart);
}

void MidiFileDrag::disarm()
{
    armedNotes.clear();
    armedSequence.reset();
    armedLabel.clear();
    armedChartFile.reset();
}

std::optional<juce::File> MidiFileDrag::prepareArmedDragFile() const
{
    if (route != Route::pageDrag)
        return std::nullopt;

    // The page starts no drag without a file and reports the gesture, whose
    // write then fails again and is reported.
    return writeArmedDragFile();
}

void MidiFileDrag::startArmedDrag()
{
    // With nothing armed, nothing is written and nothing is reported.
    if (! armedChartFile.has_value() && ! armedSequence.has_value() && armedNotes.isEmpty())
        return;

    const auto file = writeArmedDragFile();

    if (! file.has_value())
    {
        if (reportFailure != nullptr)
            reportFailure (MidiFileFailure::drag);
    }
    else if (startDrag != nullptr)
    {
        startDrag (*file);
    }
}

std::optional<juce::File> MidiFileDrag::writeArmedDragFile() const
{
    if (armedChartFile.has_value())
    {
        const auto file = chartDragFile (*armedChartFile);
        return writeChartFile (*armedChartFile, file) ? std::optional (file) : std::nullopt;
    }

    if (armedSequence.has_value())
    {
        // An empty label falls back to a name built from the sequence.
        const auto file = dragTempFile (armedLabel.isNotEmpty() ? armedLabel : sequenceFileName (*armedSequence));
        return writeSequenceMidiFile (*armedSequence, file) ? std::optional (file) : std::nullopt;
    }

    // Reached with no chart or sequence armed, an empty chord writes nothing.
    if (armedNotes.isEmpty())
        return std::nullopt;

    // A dragged chord is always named after its notes, never a label.
    const auto file = dragTempFile (chordFileName (armedNotes));
    return writeChordMidiFile (armedNotes, file) ? std::optional (file) : std::nullopt;
}

const NoteList& MidiFileDrag::getArmedNotes() const noexcept { return armedNotes; }
const std::optional<ChordSequence>& MidiFileDrag::getArmedSequence() const noexcept { return armedSequence; }
const juce::String& MidiFileDrag::getArmedLabel() const noexcept { return armedLabel; }
const std::optional<ChartFile>& MidiFileDrag::getArmedChartFile() const noexcept { return armedChartFile; }

void MidiFileDrag::externalFileDrag (const juce::File& file)
{
    // Passing false for canMoveFiles makes the drag copy-only; no source component or completion
    // callback is given.
    juce::DragAndDropContainer::performExternalDragDropOfFiles ({ file.getFullPathName() }, false, nullptr, nullptr);
}

MidiFileDrag::DragStarter MidiFileDrag::platformDragStarter()
{
    if (platformRoute == Route::pageDrag)
        return [] (const juce::File&) {};

    return externalFileDrag;
}

juce::String MidiFileDrag::fileUri (const juce::File& file)
{
    // false leaves any GET parameters out of the URI.
    return juce::URL (file).toString (false);
}
