#include "listen/SampleRing.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST (SampleRing, CapacityIsRoundedUpToAPowerOfTwo)
{
    EXPECT_EQ (SampleRing (1000).capacity(), 1024u);
    EXPECT_EQ (SampleRing (1024).capacity(), 1024u);
}

TEST (SampleRing, KeepsOrderAcrossTheWrapAndDropsWhatDoesNotFit)
{
    SampleRing ring (8);
    std::vector<float> out (8);
    const float first[] = { 1, 2, 3, 4, 5, 6 };
    EXPECT_EQ (ring.push (first, 6), 6u);
    EXPECT_EQ (ring.pop (out.data(), 4), 4u);

    const float second[] = { 7, 8, 9, 10, 11, 12, 13 };
    EXPECT_EQ (ring.push (second, 7), 6u); // two waiting + six = full
    EXPECT_EQ (ring.droppedSamples(), 1u);
    EXPECT_EQ (ring.available(), 8u);

    EXPECT_EQ (ring.pop (out.data(), 8), 8u);
    EXPECT_EQ (out, (std::vector<float> { 5, 6, 7, 8, 9, 10, 11, 12 }));
    EXPECT_EQ (ring.pop (out.data(), 8), 0u);
}

TEST (SampleRing, AConcurrentReaderGetsEverySampleInOrder)
{
    // The writer pushes a counting sequence in uneven blocks while the reader
    // pops in other uneven blocks; whatever the writer could push arrives
    // exactly once and in order. Run under ThreadSanitizer too.
    constexpr std::size_t total = 400000;
    SampleRing ring (256);

    std::thread writer ([&ring] {
        std::vector<float> block (97);
        std::size_t next = 0;
        while (next < total)
        {
            const auto n = std::min (block.size(), total - next);
            for (std::size_t i = 0; i < n; ++i)
                block[i] = static_cast<float> ((next + i) % 65536);
            next += ring.push (block.data(), n); // retry whatever did not fit
        }
    });

    std::vector<float> block (61);
    std::size_t received = 0;
    bool inOrder = true;
    while (received < total)
    {
        const auto n = ring.pop (block.data(), block.size());
        for (std::size_t i = 0; i < n; ++i)
            inOrder = inOrder && block[i] == static_cast<float> ((received + i) % 65536);
        received += n;
    }
    writer.join();

    EXPECT_TRUE (inOrder);
    EXPECT_EQ (received, total);
    EXPECT_EQ (ring.available(), 0u);
}
