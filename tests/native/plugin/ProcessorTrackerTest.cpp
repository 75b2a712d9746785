// The held-note tracker, driven through processBlock with real MIDI buffers.

#include "ProcessorTestHelpers.h"

#include <cctype>
#include <string>

using namespace plavo_test;

namespace
{
// One block is one processBlock call. It holds the events fed in and the held keys that
// getHeldNotes must report once that call returns.
struct Block
{
    std::vector<Event> events;
    // The keys are written in ascending order. A key held on several channels appears only once,
    // as in the sixteen-channel case.
    std::vector<int> expectedHeld; // published after this block
};

// The blocks of a case run one after another against the same processor. The pedal and the held
// set carry over between blocks, so each expectation depends on every block before it.
struct TrackerCase
{
    const char* name;
    std::vector<Block> blocks;
};

// Controller 64 is the pedal. The cases treat values of 64 and above as down and values of 63 and
// below as up.
const Event sustainDown = controller (64, 127);
const Event sustainUp = controller (64, 0);

// The inner bytes have the shape of a note-on status and its data. The tracker must not read them
// as one, and passthrough must return the message unchanged.
const Event sysexLookingLikeANoteOn { { 0xf0, 0x90, 0x3c, 0x64, 0xf7 }, 0 };

// Each case starts from a freshly prepared processor, so the pedal is up and the set is empty. In
// the controller 121 case, key 60 is sustained and 64 is down. Controller 121 drops 60 and keeps
// 64, and the later note-off for 64 empties the set, showing that the pedal was lifted too.
const std::vector<TrackerCase> trackerCases {
    { "note-on adds and note-off removes",
      { { { noteOn (60), noteOn (64) }, { 60, 64 } },
        { { noteOff (60, 64) }, { 64 } },
        { {}, { 64 } } } },

    { "a note-on with velocity 0 removes the key",
      { { { noteOn (60), noteOn (64) }, { 60, 64 } },
        { { noteOn (60, 0) }, { 64 } } } },

    { "the pedal keeps released keys until it goes up",
      { { { sustainDown, noteOn (60) }, { 60 } },
        { { noteOff (60) }, { 60 } },
        { { sustainUp }, {} } } },

    { "with the pedal down a note-off for a key that is not down adds nothing",
      { { { sustainDown, noteOff (60) }, {} } } },

    { "a sustained key struck again is held, and sustained again when released",
      { { { noteOn (60), sustainDown, noteOff (60) }, { 60 } },
        { { noteOn (60), sustainUp }, { 60 } }, // held, not sustained: survives pedal up
        { { noteOff (60) }, {} } } },

    { "released twice under the pedal, the key is sustained until pedal up",
      { { { noteOn (60), sustainDown, noteOff (60), noteOn (60), noteOff (60) }, { 60 } },
        { { sustainUp }, {} } } },

    { "controller 64 value 64 is down and 63 is up",
      { { { controller (64, 64), noteOn (60), noteOff (60) }, { 60 } },
        { { controller (64, 63) }, {} },
        { { noteOn (62), noteOff (62) }, {} } } },

    { "controller 121 ends sustained keys and keeps the keys that are down",
      { { { sustainDown, noteOn (60), noteOn (64), noteOff (60) }, { 60, 64 } },
        { { controller (121, 0) }, { 64 } },
        { { noteOff (64) }, {} } } }, // pedal counts as up now

    { "controller 123 empties everything and lifts the pedal",
      { { { sustainDown, noteOn (60), noteOff (60), noteOn (64) }, { 60, 64 } },
        { { controller (123, 0) }, {} },
        { { noteOn (67), noteOff (67) }, {} } } },

    { "controller 120 empties everything and lifts the pedal",
      { { { sustainDown, noteOn (60), noteOff (60), noteOn (64) }, { 60, 64 } },
        { { controller (120, 0, 5) }, {} },
        { { noteOn (67), noteOff (67) }, {} } } },

    { "all sixteen channels feed one set",
      { { { noteOn (60, 100, 1), noteOn (60, 100, 2), noteOn (72, 100, 16) }, { 60, 72 } },
        { { noteOff (60, 0, 2) }, { 72 } },
        { { controller (64, 127, 9), noteOff (72, 0, 3) }, { 72 } },
        { { controller (64, 0, 4) }, {} } } },

    { "system exclusive changes nothing",
      { { { sysexLookingLikeANoteOn }, {} },
        { { noteOn (60), sysexLookingLikeANoteOn }, { 60 } } } },

    { "other channel messages change nothing",
      { { { noteOn (60) }, { 60 } },
        { { Event { { 0xa0, 60, 0 }, 0 }, // polyphonic pressure
            Event { { 0xe0, 60, 0 }, 0 }, // pitch bend
            Event { { 0xc0, 60 }, 0 }, // program change, 2 bytes
            Event { { 0xd0, 60 }, 0 }, // channel pressure, 2 bytes
            Event { { 0xf8 }, 0 }, // clock
            controller (1, 0), controller (122, 0), controller (124, 0) },
          { 60 } } } },

    { "note bytes above 127 are ignored",
      { { { noteOn (60), Event { { 0x90, 200, 100 }, 0 }, Event { { 0x80, 188, 0 }, 0 } }, { 60 } } } },

    { "a key down and up within one block never shows",
      { { { noteOn (60, 100, 1, 10), noteOff (60, 0, 1, 20) }, {} } } },

    { "the edges of the note range",
      { { { noteOn (0), noteOn (63), noteOn (64), noteOn (127) }, { 0, 63, 64, 127 } },
        { { noteOff (63), noteOff (64) }, { 0, 127 } } } },
};

// GoogleTest prints a parameter with this when a check fails. Argument-dependent lookup finds it
// beside TrackerCase, so a failure shows the case name rather than the raw event lists.
void PrintTo (const TrackerCase& c, std::ostream* os) { *os << c.name; }

// The fixture is empty. The test body reads its case through GetParam.
class TrackerTable : public testing::TestWithParam<TrackerCase>
{
};
}

TEST_P (TrackerTable, PublishesTheHeldSetAfterEveryBlock)
{
    PlavoProcessor processor;
    // Every case gets its own processor, so no pedal or key state leaks between cases.
    processor.prepareToPlay (48000.0, 512);

    // The index only labels the failure message, so a failure names the block whose result was
    // wrong.
    int index = 0;
    for (const auto& block : GetParam().blocks)
    {
        runBlock (processor, block.events);
        // The check runs after every block, not just the last, so a wrong intermediate set fails
        // even if later blocks would hide it.
        EXPECT_EQ (toList (processor.getHeldNotes()), block.expectedHeld) << "after block " << index;
        ++index;
    }
}

// GoogleTest names may hold only letters, digits and underscores. Every other character becomes
// '_', so "note-on adds and note-off removes" becomes "note_on_adds_and_note_off_removes". Case
// names must stay distinct after this mapping.
INSTANTIATE_TEST_SUITE_P (Processor, TrackerTable, testing::ValuesIn (trackerCases),
                          [] (const auto& info) {
                              std::string name;
                              for (const char* c = info.param.name; *c != 0; ++c)
                                  name += std::isalnum ((unsigned char) *c) ? *c : '_';
                              return name;
                          });

TEST (ProcessorBlock, PassesEveryIncomingEventThroughUnchanged)
{
    PlavoProcessor processor;
    processor.prepareToPlay (44100.0, 256);

    // The events mix notes, a sysex, a two-byte program change, controllers and a one-byte status.
    // The comparison is by whole vector, so contents and order must match exactly.
    const std::vector<Event> in {
        noteOn (60, 90, 3, 0),
        sysexLookingLikeANoteOn,
        controller (64, 127, 1, 5),
        Event { { 0xc0, 7 }, 7 },
        noteOff (60, 12, 3, 9),
        controller (123, 0, 2, 100),
        Event { { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0xf7 }, 255 },
        Event { { 0xfa }, 255 },
    };

    EXPECT_EQ (runBlock (processor, in, 256), in);
    // An empty block must produce no output, so nothing from the previous block is repeated.
    EXPECT_EQ (runBlock (processor, {}, 256), std::vector<Event> {});
}

TEST (ProcessorBlock, ClearsEveryChannelOfTheAudioBuffer)
{
    PlavoProcessor processor;
    processor.prepareToPlay (44100.0, 300);

    for (int channels : { 1, 2 })
    {
        // Every sample starts non-zero (0.25 + i), so any sample the processor leaves untouched
        // fails. Both mono and stereo buffers are checked.
        juce::AudioBuffer<float> audio (channels, 300);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < 300; ++i)
                audio.setSample (ch, i, 0.25f + float (i));

        auto midi = toMidiBuffer ({ noteOn (60) });
        processor.processBlock (audio, midi);

        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < 300; ++i)
                ASSERT_EQ (audio.getSample (ch, i), 0.0f) << ch << ' ' << i;
    }
}

TEST (ProcessorBlock, PrepareForgetsHeldAndSustainedNotes)
{
    PlavoProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    runBlock (processor, { sustainDown, noteOn (60), noteOff (60), noteOn (62) });
    ASSERT_EQ (toList (processor.getHeldNotes()), (std::vector<int> { 60, 62 }));

    // Releasing resources keeps the set. Only the next prepareToPlay clears it.
    processor.releaseResources();
    EXPECT_EQ (toList (processor.getHeldNotes()), (std::vector<int> { 60, 62 }));

    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (toList (processor.getHeldNotes()), std::vector<int> {});

    // The pedal is up again: a released key is gone at once.
    runBlock (processor, { noteOn (64), noteOff (64) });
    EXPECT_EQ (toList (processor.getHeldNotes()), std::vector<int> {});
}

TEST (ProcessorBlock, PreviewNotesNeverEnterTheHeldSet)
{
    PlavoProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    // With no incoming events, all three output events come from the three preview notes. The held
    // set must stay empty, so previews never count as keys the player holds.
    processor.requestPreviewNotes (notes ({ 60, 64, 67 }));
    const auto out = runBlock (processor);
    ASSERT_EQ (out.size(), 3u);
    EXPECT_TRUE (processor.getHeldNotes().isEmpty());
}
