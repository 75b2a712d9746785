#pragma once

// The bridge: the held notes as the page receives them, in the "midiNotes"
// event that the editor pushes on its timer and in the answer to "getState".

#include "../midifile/MidiFileWriter.h"
#include "../plugin/PlavoProcessor.h"

#include <juce_core/juce_core.h>

/** The notes of the set, ascending. */
NoteList toNoteList (NoteSet notes);

/** The object {"notes": [...]} sent to the page for a list of held notes. */
juce::var heldNotesPayload (const NoteList& notes);

/** Pushes the held notes to the page: on a tick while the editor is showing,
    whenever they changed since the last push, and once after construction
    and after each time the editor became visible even when they did not. */
class HeldNotesPush
{
public:
    /** Sends one payload to the page. */
    using Emit = std::function<void (const juce::var& payload)>;

    /** One timer tick. */
    void tick (bool editorIsShowing, const PlavoProcessor& processor, const Emit& emit);

    /** Makes the next tick on which the editor is showing push the notes. */
    void requestResend() noexcept;

    /** Whether the next tick on which the editor is showing pushes the notes
        even when they did not change. */
    bool isResendPending() const noexcept;

    /** The notes of the last push. */
    const NoteList& getLastSentNotes() const noexcept;

private:
    /** The notes of the last push; empty before the first. */
    NoteList lastSentNotes;

    /** True from construction and after each requestResend until a push. */
    bool notesResendPending = true;
};
