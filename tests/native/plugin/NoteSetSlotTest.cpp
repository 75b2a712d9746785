// NoteSet and the sequence-lock cell. Built into the native test executable
// and, on its own, under ThreadSanitizer (no framework code involved).

#include "plugin/NoteSet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace
{
std::vector<int> listOf (NoteSet set)
{
    std::vector<int> result;
    set.forEachAscending ([&] (int n) { result.push_back (n); });
    return result;
}

double secondsFromEnvironment (const char* name, double fallback)
{
    if (const char* text = std::getenv (name))
        if (const auto value = std::atof (text); value > 0.0)
            return value;

    return fallback;
}
}

TEST (NoteSet, NotesMapToBitsOfTheTwoWords)
{
    struct Case
    {
        int note;
        std::uint64_t low, high;
    };
    const Case cases[] {
        { 0, 1, 0 },
        { 5, std::uint64_t { 1 } << 5, 0 },
        { 63, std::uint64_t { 1 } << 63, 0 },
        { 64, 0, 1 },
        { 127, 0, std::uint64_t { 1 } << 63 },
    };

    for (const auto& c : cases)
    {
        NoteSet set;
        set.add (c.note);
        EXPECT_EQ (set.low, c.low) << c.note;
        EXPECT_EQ (set.high, c.high) << c.note;
        EXPECT_TRUE (set.contains (c.note));
        set.remove (c.note);
        EXPECT_TRUE (set.isEmpty()) << c.note;
    }
}

TEST (NoteSet, NumbersOutsideTheRangeAreNeverMembers)
{
    NoteSet set;
    for (int n : { -1, 128, 191, 255, -64 })
    {
        set.add (n);
        EXPECT_FALSE (set.contains (n)) << n;
    }
    EXPECT_TRUE (set.isEmpty());
}

TEST (NoteSet, IteratesAscendingAcrossBothWords)
{
    NoteSet set;
    for (int n : { 127, 64, 0, 63, 60, 67, 64 })
        set.add (n);

    EXPECT_EQ (listOf (set), (std::vector<int> { 0, 60, 63, 64, 67, 127 }));
    EXPECT_EQ (listOf (NoteSet {}), std::vector<int> {});

    NoteSet all { ~std::uint64_t { 0 }, ~std::uint64_t { 0 } };
    const auto everything = listOf (all);
    ASSERT_EQ (everything.size(), 128u);
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ (everything[size_t (i)], i);
}

TEST (NoteSet, UnionAndEquality)
{
    NoteSet a, b;
    a.add (1);
    a.add (100);
    b.add (2);
    b.add (100);
    const auto u = a | b;
    EXPECT_EQ (listOf (u), (std::vector<int> { 1, 2, 100 }));
    EXPECT_NE (a, b);
    b.remove (2);
    b.add (1);
    EXPECT_EQ (a, b);
}

TEST (NoteSetSlot, StartsEmptyAtVersionZeroAndEachWriteAddsTwo)
{
    NoteSetSlot slot;
    NoteSet result { 1, 1 };
    EXPECT_EQ (slot.read (result), 0);
    EXPECT_TRUE (result.isEmpty());

    NoteSet set;
    set.add (60);
    set.add (100);

    for (int i = 1; i <= 3; ++i)
    {
        slot.write (set);
        EXPECT_EQ (slot.loadSequence(), 2 * i);
        EXPECT_EQ (slot.read (result), 2 * i);
        EXPECT_EQ (result, set);
    }

    // Writing the same set again is still a new version.
    slot.write (set);
    EXPECT_EQ (slot.loadSequence(), 8);
}

// One thread keeps writing sets whose words are tied together (high == ~low,
// low counting up); the other reads for a while. A torn read would break the
// tie or go back in time. The x-th write after the first leaves the counter at
// 2 * (x + 1), wrapped to 32 bits (a fast writer wraps it within the test), so
// the version a read returns must match its words too.
TEST (NoteSetSlot, ReaderNeverSeesATornSetUnderAConcurrentWriter)
{
    const auto seconds = secondsFromEnvironment ("PLAVO_SLOT_TEST_SECONDS", 2.0);

    NoteSetSlot slot;
    slot.write ({ 0, ~std::uint64_t { 0 } });

    std::atomic<bool> stop { false };

    std::thread writer ([&] {
        for (std::uint64_t x = 1; ! stop.load (std::memory_order_relaxed); ++x)
            slot.write ({ x, ~x });
    });

    std::uint64_t reads = 0, torn = 0, wentBack = 0, wrongVersions = 0, changes = 0;
    std::uint64_t lastLow = 0;

    // At least the time asked for, and longer (up to ten times) until the reader
    // has seen the writer at work: a loaded machine may hold either back.
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double> (seconds);
    const auto latest = start + std::chrono::duration<double> (10 * seconds);

    for (auto now = start; now < end || (changes <= 100 && now < latest); now = std::chrono::steady_clock::now())
    {
        for (int i = 0; i < 256; ++i)
        {
            NoteSet set;
            const auto version = slot.read (set);
            ++reads;

            if (set.high != ~set.low) ++torn;
            if (set.low < lastLow) ++wentBack;
            if (set.low != lastLow) ++changes;

            if (static_cast<std::uint32_t> (version) != static_cast<std::uint32_t> (2 * (set.low + 1)))
                ++wrongVersions;

            lastLow = set.low;
        }
    }

    stop = true;
    writer.join();

    EXPECT_EQ (torn, 0u) << "of " << reads << " reads";
    EXPECT_EQ (wentBack, 0u);
    EXPECT_EQ (wrongVersions, 0u);
    // The reader really ran alongside the writer.
    EXPECT_GT (changes, 100u) << "of " << reads << " reads";
}
