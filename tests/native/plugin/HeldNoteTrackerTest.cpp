// The held-note tracker on its own, fed the raw bytes of MIDI messages: what
// it tells the processor about the events that silence a channel.

#include "plugin/HeldNoteTracker.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{
// Both overloads hand the tracker raw bytes and a length; the vector form can give messages
// shorter than their status byte implies.
std::optional<int> read (HeldNoteTracker& tracker, const juce::MidiMessage& message)
{
    return tracker.read (message.getRawData(), message.getRawDataSize());
}

std::optional<int> read (HeldNoteTracker& tracker, const std::vector<juce::uint8>& bytes)
{
    return tracker.read (bytes.data(), (int) bytes.size());
}

using juce::MidiMessage;
} // namespace

TEST (HeldNoteTracker, AllNotesOffAndAllSoundOffReportTheirChannelAndEmptyTheSet)
{
    // silence points to a static MidiMessage factory taking a channel, so each pass runs all 16
    // channels for All Notes Off and then All Sound Off.
    for (const auto silence : { &MidiMessage::allNotesOff, &MidiMessage::allSoundOff })
    {
        for (int channel = 1; channel <= 16; ++channel)
        {
            HeldNoteTracker tracker;
            // The pedal goes down on the channel under test; only on channel 1 does it sustain
            // note 60, but note 72 on channel 6 is held either way, so the set is never empty
            // before the silence.
            read (tracker, MidiMessage::controllerEvent (channel, 64, 127));
            read (tracker, MidiMessage::noteOn (1, 60, (juce::uint8) 100));
            read (tracker, MidiMessage::noteOff (1, 60));
            read (tracker, MidiMessage::noteOn (6, 72, (juce::uint8) 100));
            ASSERT_FALSE (tracker.getHeldNotes().isEmpty());

            const auto message = silence (channel);
            // A silence on channel 3 still clears note 72 held on channel 6: the whole set
            // empties, whatever channel is reported.
            EXPECT_EQ (read (tracker, message), channel) << message.getDescription();
            EXPECT_TRUE (tracker.getHeldNotes().isEmpty()) << message.getDescription();

            // The pedal is up again: a released key is gone at once.
            read (tracker, MidiMessage::noteOn (1, 64, (juce::uint8) 100));
            read (tracker, MidiMessage::noteOff (1, 64));
            EXPECT_TRUE (tracker.getHeldNotes().isEmpty()) << message.getDescription();
        }
    }
}

TEST (HeldNoteTracker, NoOtherEventReportsAChannel)
{
    HeldNoteTracker tracker;
    // The controller numbers sit next to 120 and 123, and the other messages carry 123 only as
    // data, so a channel is reported just for those two controllers under a controller status.
    const std::vector<MidiMessage> messages {
        MidiMessage::noteOn (1, 60, (juce::uint8) 100),
        MidiMessage::noteOff (1, 60),
        MidiMessage::noteOn (1, 61, (juce::uint8) 0),
        MidiMessage::controllerEvent (1, 64, 127),
        MidiMessage::controllerEvent (4, 121, 0),
        MidiMessage::controllerEvent (1, 122, 0),
        MidiMessage::controllerEvent (1, 124, 0),
        MidiMessage::controllerEvent (1, 119, 0),
        MidiMessage::aftertouchChange (1, 123, 0),
        MidiMessage::pitchWheel (1, 123),
        MidiMessage::programChange (1, 123),
        MidiMessage::createSysExMessage ("\xb0\x7b\x00", 3),
    };

    for (const auto& message : messages)
        EXPECT_EQ (read (tracker, message), std::nullopt) << message.getDescription();

    // A controller change cut short names no controller.
    EXPECT_EQ (read (tracker, std::vector<juce::uint8> { 0xb0, 123 }), std::nullopt);
    EXPECT_EQ (read (tracker, std::vector<juce::uint8> { 0xb0 }), std::nullopt);
}
