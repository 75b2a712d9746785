#pragma once

// MIDI files: what could not be written, as the drag and the export report
// it to whoever tells the user (the bridge passes it on to the page).

#include <functional>

/** Which MIDI file could not be written. */
enum class MidiFileFailure
{
    /** The drag file of a chord or a sequence. */
    drag,

    /** The file chosen in a save dialog. */
    exportFile
};

/** Receives each failed write. */
using MidiFileFailureReporter = std::function<void (MidiFileFailure)>;
