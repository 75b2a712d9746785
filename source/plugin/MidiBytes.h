#pragma once

// MIDI's status bytes and controller numbers by name, for the code that
// reads raw event bytes on the audio thread, where building a
// juce::MidiMessage for every event would copy it (and allocate for a long
// one). Free of framework headers, like NoteSet.h.

#include <cstdint>

namespace MidiBytes
{
/** The message type of a note-off: the high nibble of its status byte. */
inline constexpr std::uint8_t noteOff = 0x80;

/** The message type of a note-on; with velocity 0 it ends the note. */
inline constexpr std::uint8_t noteOn = 0x90;

/** The message type of a controller change. */
inline constexpr std::uint8_t controller = 0xb0;

/** The sustain pedal's controller number. */
inline constexpr int sustainPedal = 64;

/** The value from which a pedal counts as down: 0 to 63 is up, 64 to 127 down. */
inline constexpr int pedalDownFrom = 64;

/** The channel mode controller that silences every sound of its channel at once. */
inline constexpr int allSoundOff = 120;

/** The channel mode controller that returns every controller to its default (the pedal up). */
inline constexpr int resetAllControllers = 121;

/** The channel mode controller that ends every note of its channel. */
inline constexpr int allNotesOff = 123;

/** The message type of a channel message's status byte (its high nibble). */
constexpr std::uint8_t typeOf (std::uint8_t status) noexcept { return static_cast<std::uint8_t> (status & 0xf0); }

/** The channel, 1 to 16, of a channel message's status byte (its low nibble). */
constexpr int channelOf (std::uint8_t status) noexcept { return (status & 0x0f) + 1; }
} // namespace MidiBytes
