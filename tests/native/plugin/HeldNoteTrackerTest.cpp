// The held-note tracker on its own, fed raw event bytes: what it tells the
// processor about the events that silence a channel.

#include "plugin/HeldNoteTracker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace
{
std::optional<int> readEvent (HeldNoteTracker& tracker, std::initializer_list<std::uint8_t> bytes)
{
    const std::vector<std::uint8_t> event (bytes);
    return tracker.read (event.data(), (int) event.size());
}
} // namespace

TEST (HeldNoteTracker, AllNotesOffAndAllSoundOffReportTheirChannelAndEmptyTheSet)
{
    for (std::uint8_t number : { 123, 120 })
    {
        for (int channel = 1; channel <= 16; ++channel)
        {
            HeldNoteTracker tracker;
            const auto channelBits = (std::uint8_t) (channel - 1);
            readEvent (tracker, { (std::uint8_t) (0xb0 | channelBits), 64, 127 });
            readEvent (tracker, { 0x90, 60, 100 });
            readEvent (tracker, { 0x80, 60, 0 });
            readEvent (tracker, { 0x95, 72, 100 });
            ASSERT_FALSE (tracker.getHeldNotes().isEmpty());

            EXPECT_EQ (readEvent (tracker, { (std::uint8_t) (0xb0 | channelBits), number, 0 }), channel) << int (number);
            EXPECT_TRUE (tracker.getHeldNotes().isEmpty()) << int (number) << " on channel " << channel;

            // The pedal is up again: a released key is gone at once.
            readEvent (tracker, { 0x90, 64, 100 });
            readEvent (tracker, { 0x80, 64, 0 });
            EXPECT_TRUE (tracker.getHeldNotes().isEmpty());
        }
    }
}

TEST (HeldNoteTracker, NoOtherEventReportsAChannel)
{
    HeldNoteTracker tracker;
    const std::vector<std::vector<std::uint8_t>> events {
        { 0x90, 60, 100 },
        { 0x80, 60, 0 },
        { 0x90, 61, 0 },
        { 0xb0, 64, 127 },
        { 0xb3, 121, 0 },
        { 0xb0, 122, 0 },
        { 0xb0, 124, 0 },
        { 0xb0, 119, 0 },
        { 0xa0, 123, 0 },
        { 0xe0, 123, 0 },
        { 0xf0, 0xb0, 123, 0xf7 },
        { 0xb0, 123 },
        { 0xb0 },
    };

    for (const auto& event : events)
        EXPECT_EQ (tracker.read (event.data(), (int) event.size()), std::nullopt) << std::hex << int (event[0]) << ' ' << int (event.size() > 1 ? event[1] : 0);
}
