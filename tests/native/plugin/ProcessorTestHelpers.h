/*
 * Shared helpers for the processor tests: they describe MIDI as Event values, raw bytes plus a
 * sample position, that compare with == and print readably. They also build input and expected
 * messages and run one block through PlavoProcessor. In runBlock, Event vectors become a
 * juce::MidiBuffer, processBlock rewrites that buffer in place, and the buffer is read back as
 * Events in its own order. Tests therefore check the order of the output as well as its content.
 */
#pragma once

#include "plugin/PlavoProcessor.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <vector>

namespace plavo_test
{
/** One MIDI event as it left (or entered) a block. */
struct Event
{
    std::vector<std::uint8_t> bytes;
    int position = 0;

    /* Two events are equal only when their bytes and their position both match. */
    friend bool operator== (const Event& a, const Event& b) { return a.bytes == b.bytes && a.position == b.position; }

    friend std::ostream& operator<< (std::ostream& os, const Event& e)
    {
        os << "{@" << e.position << ":";
        for (auto b : e.bytes)
            os << ' ' << std::hex << int (b) << std::dec;
        return os << '}';
    }
};

/** The message's bytes at the position. */
inline Event eventOf (const juce::MidiMessage& message, int position)
{
    const auto* data = message.getRawData();
    return { { data, data + message.getRawDataSize() }, position };
}

inline Event noteOn (int note, int velocity = 100, int channel = 1, int position = 0)
{
    return eventOf (juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity), position);
}

inline Event noteOff (int note, int velocity = 0, int channel = 1, int position = 0)
{
    return eventOf (juce::MidiMessage::noteOff (channel, note, (juce::uint8) velocity), position);
}

inline Event controller (int number, int value, int channel = 1, int position = 0)
{
    return eventOf (juce::MidiMessage::controllerEvent (channel, number, value), position);
}

/** A preview event as the processor writes it: channel 1, fixed velocities. */
inline Event previewOn (int note, int position = 0) { return noteOn (note, 63, 1, position); }
inline Event previewOff (int note, int position = 0) { return noteOff (note, 0, 1, position); }

inline NoteSet notes (std::initializer_list<int> list)
{
    NoteSet set;
    for (auto n : list)
        set.add (n);
    return set;
}

inline std::vector<int> toList (NoteSet set)
{
    std::vector<int> result;
    /* Gives the notes in ascending order, whatever order they were added in. */
    set.forEachAscending ([&] (int n) { result.push_back (n); });
    return result;
}

inline juce::MidiBuffer toMidiBuffer (const std::vector<Event>& events)
{
    juce::MidiBuffer buffer;
    for (const auto& e : events)
        buffer.addEvent (e.bytes.data(), int (e.bytes.size()), e.position);
    return buffer;
}

inline std::vector<Event> toEvents (const juce::MidiBuffer& buffer)
{
    std::vector<Event> result;
    for (const auto meta : buffer)
        result.push_back ({ { meta.data, meta.data + meta.numBytes }, meta.samplePosition });
    return result;
}

/** Runs one block of numSamples stereo samples through the processor and
        returns the MIDI that came out. */
inline std::vector<Event> runBlock (PlavoProcessor& processor, const std::vector<Event>& in = {}, int numSamples = 512)
{
    /* The audio itself is never checked. Only the MIDI buffer, passed by reference to
       processBlock, is read back. */
    juce::AudioBuffer<float> audio (2, numSamples);
    auto midi = toMidiBuffer (in);
    processor.processBlock (audio, midi);
    return toEvents (midi);
}
}
