/*
 * Turns each raw MIDI input event into the tracker's state: read sorts a three-byte event into a
 * key press, a key release or a controller change, and the helpers keep keys that are down and
 * pedal-sustained keys in separate sets, which getHeldNotes joins. The pedal flag decides whether
 * a release moves a key into sustainedNotes.
 */
#include "HeldNoteTracker.h"

#include "MidiBytes.h"

std::optional<int> HeldNoteTracker::read (const std::uint8_t* bytes, int numBytes) noexcept
{
    // Longer events (system exclusive and the like) are skipped before
    // anything is read; one- and two-byte events match no test below.
    if (numBytes != 3)
        return std::nullopt;

    const auto type = MidiBytes::typeOf (bytes[0]);
    const int key = bytes[1];
    const int value = bytes[2];

    // A velocity of 0 falls through to the release branch, so the bytes 0x90 60 0 release key 60.
    if (type == MidiBytes::noteOn && value != 0)
        pressKey (key);
    else if (type == MidiBytes::noteOff || type == MidiBytes::noteOn)
        releaseKey (key);
    else if (type == MidiBytes::controller)
        return readController (key, value, MidiBytes::channelOf (bytes[0]));

    return std::nullopt;
}

std::optional<int> HeldNoteTracker::readController (int number, int value, int channel) noexcept
{
    switch (number)
    {
        case MidiBytes::sustainPedal:
            setPedal (value >= MidiBytes::pedalDownFrom);
            return std::nullopt;

        case MidiBytes::resetAllControllers:
            setPedal (false);
            return std::nullopt;

        case MidiBytes::allNotesOff:
        case MidiBytes::allSoundOff:
            reset();
            // All channels feed one set, so every key is forgotten; the channel tells the caller
            // which one was silenced.
            return channel;

        default:
            return std::nullopt;
    }
}

void HeldNoteTracker::pressKey (int key) noexcept
{
    if (! NoteSet::isValidNote (key))
        return;

    heldNotes.add (key);
    sustainedNotes.remove (key);
}

void HeldNoteTracker::releaseKey (int key) noexcept
{
    if (! NoteSet::isValidNote (key))
        return;

    // Read before removal, so a key released without a press never becomes sustained.
    const bool wasDown = heldNotes.contains (key);
    heldNotes.remove (key);

    if (sustainDown && wasDown)
        sustainedNotes.add (key);
}

void HeldNoteTracker::setPedal (bool down) noexcept
{
    if (! down)
        sustainedNotes.clear();

    sustainDown = down;
}

void HeldNoteTracker::reset() noexcept
{
    heldNotes.clear();
    sustainedNotes.clear();
    sustainDown = false;
}

NoteSet HeldNoteTracker::getHeldNotes() const noexcept
{
    return heldNotes | sustainedNotes;
}
