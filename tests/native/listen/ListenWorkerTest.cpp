/*
 * Feeds a rendered open C strum to a ListenWorker from its own thread, as stereo blocks. Meanwhile
 * the test thread polls heardNotes and takePeakLevel until notes appear or 20 s pass. The result
 * must be C major with C in the bass and a peak level above 0.05.
 */
#include "ListenTestHelpers.h"
#include "ListenTestSignals.h"
#include "listen/ListenWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace listen::testing;

TEST (ListenWorker, AChordFedFromAnotherThreadIsPublishedAsHeldNotes)
{
    // Stereo blocks of 256 samples, as an audio callback hands them over,
    // at twice real time; the open C of the rendered tests.
    const auto signal = renderStrums ({ { 24, { 48, 52, 55, 60, 64 } } }, "worker-triad");
    // renderStrums returns an empty signal when fluidsynth fails.
    ASSERT_FALSE (signal.empty());

    listen::ListenWorker worker (44100.0);
    EXPECT_TRUE (worker.heardNotes().isEmpty());

    constexpr int block = 256;
    float level = 0.0f;
    NoteSet heard;
    std::thread audio ([&] {
        for (std::size_t at = 0; at + block <= signal.size(); at += block)
        {
            const float* channels[] = { signal.data() + at, signal.data() + at };
            worker.feed (channels, 2, block);
            // A 256-sample block lasts about 5.8 ms at 44.1 kHz, so sleeping 2.9 ms feeds at about
            // twice real time.
            std::this_thread::sleep_for (std::chrono::microseconds (2900));
        }
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    while (heard.isEmpty() && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
        heard = worker.heardNotes();
        // Keeps the largest level seen across all polls.
        level = std::max (level, worker.takePeakLevel());
    }
    audio.join();

    EXPECT_EQ (pitchClassesOf (heard), "C|C E G");
    EXPECT_GT (level, 0.05f);
}
