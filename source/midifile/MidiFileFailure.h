#pragma once

// MIDI files: what could not be written, as the drag and the export report
// it to whoever tells the user (the bridge passes it on to the page). The
// chord charts they also write are reported here too.

#include <functional>

/** Which file could not be written. */
enum class MidiFileFailure
{
    /** The drag file of a chord, a sequence or a chart. */
    drag,

    /** The MIDI file chosen in a save dialog. */
    exportFile,

    /** The chart file chosen in a save dialog. */
    chartFile
};

/** Receives each failed write. */
using MidiFileFailureReporter = std::function<void (MidiFileFailure)>;
