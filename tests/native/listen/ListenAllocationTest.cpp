// The recogniser allocates everything when it is made: analysing a signal
// and feeding the worker allocate nothing. This executable replaces the
// global operator new and counts the calls made on the current thread while
// counting is switched on.

#include "ListenTestSignals.h"
#include "listen/ChordListener.h"
#include "listen/ListenWorker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace
{
thread_local bool counting = false;
thread_local long operatorNewCalls = 0;

void* allocate (std::size_t size)
{
    if (counting)
        ++operatorNewCalls;
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

/** Calls made to operator new on this thread while fn runs. */
template <typename Fn>
long countAllocations (Fn&& fn)
{
    operatorNewCalls = 0;
    counting = true;
    fn();
    counting = false;
    return operatorNewCalls;
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

TEST (ListenAllocation, AnalysingChordsAndFeedingTheWorkerAllocateNothing)
{
    // Three synthetic strums, so that frames, onsets, settled chords and a release all happen.
    std::vector<float> signal;
    for (const auto start : { 0.2, 1.8, 3.4 })
        for (int i = 0; i < 5; ++i)
            listen::testing::addTone (signal, 45 + 5 * i, static_cast<std::size_t> (start * 44100.0) + 661 * static_cast<std::size_t> (i), 1.5);
    signal.resize (signal.size() + 44100, 0.0f);

    // The count sees the allocations of making a listener, so zero below means none.
    EXPECT_GT (countAllocations ([] { listen::ChordListener made (44100.0); }), 0);

    listen::ChordListener listener (44100.0);
    int chords = 0;
    listener.onChord = [&chords] (const listen::SettledChord&) { ++chords; };
    listener.onFrame = [] (const listen::HeardFrame&) {};
    const auto analysing = countAllocations ([&] {
        for (std::size_t at = 0; at + 512 <= signal.size(); at += 512)
            listener.process (signal.data() + at, 512);
    });
    EXPECT_EQ (analysing, 0);
    EXPECT_GE (chords, 3);

    listen::ListenWorker worker (44100.0);
    const auto feeding = countAllocations ([&] {
        for (std::size_t at = 0; at + 4096 <= signal.size(); at += 4096)
        {
            const float* channels[] = { signal.data() + at };
            worker.feed (channels, 1, 4096);
        }
    });
    EXPECT_EQ (feeding, 0);
}
