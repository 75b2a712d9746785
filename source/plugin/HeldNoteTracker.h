#pragma once

// The held-note tracker: which notes are held on the plug-in's MIDI input,
// read event by event on the audio thread. Free of framework headers, like
// NoteSet.h: it reads the events' raw bytes.

#include "NoteSet.h"

#include <optional>

/** The keys that are down on the MIDI input plus the keys released while the
    sustain pedal was down and not struck again since. All sixteen channels
    feed one set. Takes no lock and allocates nothing. */
class HeldNoteTracker
{
public:
    /** Reads one event of the input. Only three-byte events count: note-on,
        note-off (a note-on of velocity 0 too), the sustain pedal, reset all
        controllers, and all notes off or all sound off, which empty both
        sets and lift the pedal; anything else changes nothing.

        Returns the channel (1 to 16) of an all-notes-off or all-sound-off,
        and nothing for any other event. */
    std::optional<int> read (const std::uint8_t* bytes, int numBytes) noexcept;

    /** Forgets every key and lifts the pedal. */
    void reset() noexcept;

    /** The keys that are down and the sustained keys. */
    NoteSet getHeldNotes() const noexcept;

private:
    /** A key went down: held, and no longer merely sustained. */
    void pressKey (int key) noexcept;

    /** A key went up: sustained if the pedal is down and the key was down. */
    void releaseKey (int key) noexcept;

    /** The pedal went down or up; lifting it ends the sustained keys. */
    void setPedal (bool down) noexcept;

    /** Reads a controller change; see read(). */
    std::optional<int> readController (int number, int value, int channel) noexcept;

    /** Keys that are down now. */
    NoteSet heldNotes;

    /** Keys released while the pedal was down and not struck again since;
        empty whenever the pedal is up. */
    NoteSet sustainedNotes;

    /** The sustain pedal's state, up at first. */
    bool sustainDown = false;
};
