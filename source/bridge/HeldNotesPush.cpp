/*
 * Converts the held notes to an ascending list and pushes {"notes": [...]} when a resend is
 * pending or the list differs from lastSentNotes.
 */
#include "HeldNotesPush.h"

#include "bridge/BridgeContract.h"

NoteList toNoteList (NoteSet notes)
{
    NoteList list;
    // Because the order is always ascending, equal sets give equal lists, so a push happens only
    // when the notes themselves change.
    notes.forEachAscending ([&list] (int note) { list.add (note); });
    return list;
}

juce::var heldNotesPayload (const NoteList& notes)
{
    juce::Array<juce::var> values;

    for (const auto note : notes)
        values.add (note);

    auto payload = std::make_unique<juce::DynamicObject>();
    payload->setProperty (BridgeContract::eventFields::notes, values);
    return juce::var (payload.release());
}

void HeldNotesPush::tick (bool editorIsShowing, const PlavoProcessor& processor, const Emit& emit)
{
    if (! editorIsShowing)
        return;

    auto notes = toNoteList (processor.getHeldNotes());

    if (! notesResendPending && notes == lastSentNotes)
        return;

    notesResendPending = false;
    // The list is stored before the emit, and the payload is built from the stored copy.
    lastSentNotes = std::move (notes);
    emit (heldNotesPayload (lastSentNotes));
}

void HeldNotesPush::requestResend() noexcept { notesResendPending = true; }
bool HeldNotesPush::isResendPending() const noexcept { return notesResendPending; }
const NoteList& HeldNotesPush::getLastSentNotes() const noexcept { return lastSentNotes; }
