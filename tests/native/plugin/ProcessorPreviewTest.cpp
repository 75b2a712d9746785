// Preview notes: what the MIDI output carries after requestPreviewNotes.

#include "ProcessorTestHelpers.h"

#include <limits>

using namespace plavo_test;

namespace
{
std::vector<Event> ons (std::initializer_list<int> list, int position = 0)
{
    std::vector<Event> result;
    for (auto n : list)
        result.push_back (previewOn (n, position));
    return result;
}

std::vector<Event> offs (std::initializer_list<int> list, int position = 0)
{
    std::vector<Event> result;
    for (auto n : list)
        result.push_back (previewOff (n, position));
    return result;
}

std::vector<Event> concat (std::vector<Event> a, const std::vector<Event>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

struct TimingCase
{
    double sampleRate;
    int blockSize;
    int offBlock; // 1-based block that carries the note-offs
    int offPosition;
};

void PrintTo (const TimingCase& c, std::ostream* os) { *os << c.sampleRate << " Hz, " << c.blockSize << " samples"; }

class PreviewTiming : public testing::TestWithParam<TimingCase>
{
};
}

// With a rate of R the preview lasts R/2 samples, truncated, and its note-offs sit on the last of
// those samples, counted from the first block's start. Worked through: at 48000 Hz that is 24000
// samples, so the last is sample 23999, which falls in block 47 at position 447. At 1 Hz the
// length truncates to 0, and the note-offs come at position 0 right after the note-ons.
TEST_P (PreviewTiming, NotesStartAtZeroAndEndOneSampleShortOfHalfASecond)
{
    const auto c = GetParam();

    PlavoProcessor processor;
    processor.prepareToPlay (c.sampleRate, c.blockSize);
    processor.requestPreviewNotes (notes ({ 67, 60, 64 }));

    // The request is given as 67, 60, 64, yet both note-ons and note-offs are expected in
    // ascending order.
    const auto expectedOns = ons ({ 60, 64, 67 });
    const auto expectedOffs = offs ({ 60, 64, 67 }, c.offPosition);

    // Three blocks past the one with the note-offs are run to check that no second round of
    // note-offs follows.
    for (int block = 1; block <= c.offBlock + 3; ++block)
    {
        const auto out = runBlock (processor, {}, c.blockSize);

        std::vector<Event> expected;
        // Block 1 carries the note-ons. When offBlock is also 1, the note-offs are appended after
        // them in that same block, never before.
        if (block == 1)
            expected = expectedOns;
        if (block == c.offBlock)
            expected = concat (expected, expectedOffs);

        ASSERT_EQ (out, expected) << "block " << block;
    }
}

// A negative rate is expected to behave like the zero rate, with the same 44.1 kHz figures. At
// 96000 Hz with 64-sample blocks, the last sample is 47999 = 749 * 64 + 63, so the note-offs fall
// in block 750 at position 63.
INSTANTIATE_TEST_SUITE_P (Processor, PreviewTiming, testing::Values (TimingCase { 48000.0, 512, 47, 447 }, // 24000 samples: 46 * 512 + 447 = 23999
                                                                     TimingCase { 44100.0, 512, 44, 33 }, // 22050 samples: 43 * 512 + 33 = 22049
                                                                     TimingCase { 0.0, 512, 44, 33 }, // no sample rate: 44.1 kHz
                                                                     TimingCase { -48000.0, 512, 44, 33 }, TimingCase { 96000.0, 64, 750, 63 }, // 48000 samples end exactly on a block boundary
                                                                     TimingCase { 48000.0, 24000, 1, 23999 }, // the whole preview inside the first block
                                                                     TimingCase { 44101.0, 128, 173, 33 }, // 22050.5 truncated to 22050: 172 * 128 + 33 = 22049
                                                                     TimingCase { 1.0, 16, 1, 0 })); // no time at all: ends where it starts

TEST (Preview, AHeldAndSoundingRequestIsStruckAgainAndRestartsTheHalfSecond)
{
    PlavoProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    processor.requestPreviewNotes (notes ({ 60, 64, 67 }));
    // Eleven blocks of 512 samples (5632 samples) stay well short of the 24000-sample preview, so
    // the notes are still sounding when the same request comes again.
    ASSERT_EQ (runBlock (processor), ons ({ 60, 64, 67 }));
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ (runBlock (processor), std::vector<Event> {});

    processor.requestPreviewNotes (notes ({ 60, 64, 67 }));
    // The sounding notes get their note-offs first and are then struck again, all at position 0,
    // so no note-on lands on a note that is still held.
    EXPECT_EQ (runBlock (processor), concat (offs ({ 60, 64, 67 }), ons ({ 60, 64, 67 })));

    // Blocks are now counted from the re-strike block as block 1, so the half second ends in block
    // 47 at 447, as in a fresh preview.
    for (int block = 2; block < 47; ++block)
        ASSERT_EQ (runBlock (processor), std::vector<Event> {}) << block;

    EXPECT_EQ (runBlock (processor), offs ({ 60, 64, 67 }, 447));
}

TEST (Preview, ANewRequestEndsTheOldNotesBeforeStartingTheNewOnes)
{
    PlavoProcessor processor;
    processor.prepareToPlay (44100.0, 512);

    processor.requestPreviewNotes (notes ({ 48, 100 }));
    runBlock (processor);

    processor.requestPreviewNotes (notes ({ 100, 52, 127, 0 }));
    // The old notes end in ascending order before any new note-on. Note 100, which is in both
    // requests, is ended and struck again. The new notes, including the extremes 0 and 127, start
    // in ascending order whatever order they were requested in.
    EXPECT_EQ (runBlock (processor), concat (offs ({ 48, 100 }), ons ({ 0, 52, 100, 127 })));
}

TEST (Preview, AtPositionZeroIncomingEventsComeFirstThenNoteOffsThenNoteOns)
{
    PlavoProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.requestPreviewNotes (notes ({ 60 }));
    runBlock (processor);

    processor.requestPreviewNotes (notes ({ 62 }));
    const std::vector<Event> in { noteOn (40, 100, 2, 0), controller (7, 100, 1, 0), noteOn (41, 100, 2, 10) };

    // At position 0, incoming events keep their own order and come first, then the preview's
    // note-off, then its note-on. The incoming event at position 10 follows them all.
    EXPECT_EQ (runBlock (processor, in),
               (std::vector<Event> { in[0], in[1], previewOff (60), previewOn (62), in[2] }));
}

TEST (Preview, EndingNoteOffsGoBeforeLaterIncomingEvents)
{
    PlavoProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.requestPreviewNotes (notes ({ 60, 64 }));

    // Blocks 1 to 46 are run, so the next block is block 47, where the note-offs are due at
    // position 447.
    for (int block = 1; block < 47; ++block)
        runBlock (processor);

    const std::vector<Event> in { noteOn (30, 100, 1, 100), noteOn (31, 100, 1, 447), noteOn (32, 100, 1, 511) };
    // An incoming event at 447, the same position as the note-offs, still comes before them. Only
    // the event at 511 comes after them.
    EXPECT_EQ (runBlock (processor, in),
               (std::vector<Event> { in[0], in[1], previewOff (60, 447), previewOff (64, 447), in[2] }));
}

TEST (Preview, AnEmptyRequestEndsWhatIsSoundingAndStartsNothing)
{
    PlavoProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.requestPreviewNotes (notes ({ 60, 64, 67 }));
    runBlock (processor);

    processor.requestPreviewNotes ({});
    // The empty request ends the sounding notes at position 0, in the very next block.
    EXPECT_EQ (runBlock (processor), offs ({ 60, 64, 67 }));

    // Sixty blocks (30720 samples) run past the 24000 samples at which the old preview would have
    // ended, showing that its timed note-offs were dropped.
    for (int block = 0; block < 60; ++block)
        ASSERT_EQ (runBlock (processor), std::vector<Event> {}) << block;

    // With nothing sounding an empty request has nothing to end.
    processor.requestPreviewNotes ({});
    EXPECT_EQ (runBlock (processor), std::vector<Event> {});
}

TEST (Preview, OfTwoRequestsBetweenBlocksOnlyTheSecondIsHeard)
{
    PlavoProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    // Only the last request made before a block is taken. The first request's notes are never
    // struck.
    processor.requestPreviewNotes (notes ({ 60, 64, 67 }));
    processor.requestPreviewNotes (notes ({ 62, 65 }));
    EXPECT_EQ (runBlock (processor), ons ({ 62, 65 }));

    // Here the last request is empty, so note 70 never sounds and only the sounding 62 and 65 are
    // ended.
    processor.requestPreviewNotes (notes ({ 70 }));
    processor.requestPreviewNotes ({});
    EXPECT_EQ (runBlock (processor), offs ({ 62, 65 }));
}

TEST (Preview, ARequestMadeBeforePrepareIsNeverPlayed)
{
    PlavoProcessor processor;
    processor.requestPreviewNotes (notes ({ 60, 64, 67 }));
    processor.prepareToPlay (48000.0, 512);

    // Fifty blocks (25600 samples) reach past a full half second, so neither a late note-on nor a
    // note-off from the early request shows up.
    for (int block = 0; block < 50; ++block)
        ASSERT_EQ (runBlock (processor), std::vector<Event> {}) << block;

    // Requests after the prepare play as usual.
    processor.requestPreviewNotes (notes ({ 72 }));
    EXPECT_EQ (runBlock (processor), ons ({ 72 }));
}

TEST (Preview, PrepareDropsASoundingPreviewSilently)
{
    PlavoProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.requestPreviewNotes (notes ({ 60 }));
    ASSERT_EQ (runBlock (processor), ons ({ 60 }));

    // Preparing again with a note still sounding sends no note-off, neither now nor when its half
    // second would have run out.
    processor.prepareToPlay (44100.0, 512);
    for (int block = 0; block < 50; ++block)
        ASSERT_EQ (runBlock (processor), std::vector<Event> {}) << block;
}

TEST (Preview, AllNotesOffAndAllSoundOffDropTheSoundingPreviewWithoutNoteOffs)
{
    // Controllers 123 and 120 on channel 1, the preview's own channel, pass through unchanged at
    // position 30. The processor adds no note-offs and later sends none on a timer.
    for (int number : { 123, 120 })
    {
        PlavoProcessor processor;
        processor.prepareToPlay (48000.0, 512);
        processor.requestPreviewNotes (notes ({ 60, 64 }));
        runBlock (processor);

        const std::vector<Event> in { controller (number, 0, 1, 30) };
        EXPECT_EQ (runBlock (processor, in), in) << number;

        for (int block = 0; block < 50; ++block)
            ASSERT_EQ (runBlock (processor), std::vector<Event> {}) << number << ' ' << block;
    }
}

TEST (Preview, AllNotesOffInTheBlockOfARequestStillLetsTheRequestPlay)
{
    // The controller is read before the request is taken, so the new notes start.
    PlavoProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.requestPreviewNotes (notes ({ 60 }));
    runBlock (processor);

    processor.requestPreviewNotes (notes ({ 62 }));
    const std::vector<Event> in { controller (123, 0) };
    // Because the controller is handled first, note 60 gets no note-off of its own. The controller
    // at 0 comes out first, then the new note-on.
    EXPECT_EQ (runBlock (processor, in), (std::vector<Event> { in[0], previewOn (62) }));
}

TEST (Preview, AllNotesOffOrAllSoundOffOnAnotherChannelEndsTheSoundingPreviewAtItsPosition)
{
    // Downstream such a controller ends only its own channel's notes, so the
    // preview's note-offs are sent where it came; the controller passes through.
    for (int number : { 123, 120 })
    {
        for (int channel : { 2, 16 })
        {
            PlavoProcessor processor;
            processor.prepareToPlay (48000.0, 512);
            processor.requestPreviewNotes (notes ({ 60, 64 }));
            runBlock (processor);

            const std::vector<Event> in { controller (number, 0, channel, 30) };
            // The preview's note-offs are placed at the controller's position, 30, and come after
            // the controller.
            EXPECT_EQ (runBlock (processor, in), (std::vector<Event> { in[0], previewOff (60, 30), previewOff (64, 30) }))
                << number << " on channel " << channel;

            for (int block = 0; block < 50; ++block)
                ASSERT_EQ (runBlock (processor), std::vector<Event> {}) << number << ' ' << block;

            // A later preview of the same note starts afresh: one note-on, one note-off.
            processor.requestPreviewNotes (notes ({ 60 }));
            // A single note-on with nothing else in the block shows that no note-off for 60
            // remains pending from the first preview.
            EXPECT_EQ (runBlock (processor), std::vector<Event> { previewOn (60) });
        }
    }
}

TEST (Preview, AllNotesOffOnAnotherChannelAtTheBlocksEndEndsThePreviewInsideTheBlock)
{
    // Some hosts put an event at the block's length, just past its last
    // sample. The processor's own note-offs still go inside the block, on its
    // last sample, before that event.
    for (int number : { 123, 120 })
    {
        // Positions 8, 9 and 1000 all lie at or past the end of an 8-sample block.
        for (int position : { 8, 9, 1000 })
        {
            PlavoProcessor processor;
            processor.prepareToPlay (48000.0, 8);
            processor.requestPreviewNotes (notes ({ 60, 64 }));
            ASSERT_EQ (runBlock (processor, {}, 8), ons ({ 60, 64 }));

            const std::vector<Event> in { controller (number, 0, 2, position) };
            // The note-offs are moved to sample 7, the block's last, and precede the controller.
            // The controller itself keeps its out-of-range position.
            EXPECT_EQ (runBlock (processor, in, 8), (std::vector<Event> { previewOff (60, 7), previewOff (64, 7), in[0] }))
                << number << " at " << position;

            for (int block = 0; block < 10; ++block)
                ASSERT_EQ (runBlock (processor, {}, 8), std::vector<Event> {}) << number << ' ' << block;
        }
    }
}

TEST (Preview, AllNotesOffOnAnotherChannelInTheBlockOfARequestEndsTheOldNotesAtZero)
{
    // The new request ends the old notes before it starts its own, so no
    // note-off later in the block cuts a new note short.
    PlavoProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.requestPreviewNotes (notes ({ 60 }));
    runBlock (processor);

    processor.requestPreviewNotes (notes ({ 60, 62 }));
    const std::vector<Event> in { controller (123, 0, 3, 100) };
    // Note 60 is ended and struck again at 0. The controller at position 100 then adds no
    // note-offs, so both new notes keep sounding.
    EXPECT_EQ (runBlock (processor, in), (std::vector<Event> { previewOff (60), previewOn (60), previewOn (62), in[0] }));
}

TEST (Preview, AnEnormousOrInfiniteSampleRateGivesAPreviewThatOutlastsTheBlock)
{
    // Half a second at these rates does not fit an int: it is held at the
    // longest an int allows instead of wrapping round into a note-off at once.
    for (double rate : { 4294967296.0, 1.0e300, std::numeric_limits<double>::infinity() })
    {
        PlavoProcessor processor;
        processor.prepareToPlay (rate, 512);
        processor.requestPreviewNotes (notes ({ 60 }));
        // 4294967296 / 2 = 2147483648, which is one more than the largest int, 2147483647. The
        // test expects this to be held rather than wrapped round.
        EXPECT_EQ (runBlock (processor), std::vector<Event> { previewOn (60) }) << rate;
        EXPECT_EQ (runBlock (processor), std::vector<Event> {}) << rate;

        processor.requestPreviewNotes ({});
        // The held-length note still ends at once when an empty request comes.
        EXPECT_EQ (runBlock (processor), std::vector<Event> { previewOff (60) }) << rate;
    }
}
