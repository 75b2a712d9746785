#pragma once

// The plug-in: note sets and the lock-free cell that carries one between two
// threads.
// Deliberately free of framework headers so it can be built and checked on
// its own (the thread-sanitizer test compiles nothing else).

#include <atomic>
#include <bit>
#include <cstdint>

/** A set of MIDI note numbers 0..127 as two 64-bit words:
    bit n of low is note n, bit n - 64 of high is note n. */
struct NoteSet
{
    /** Notes 0 to 63. */
    std::uint64_t low = 0;

    /** Notes 64 to 127. */
    std::uint64_t high = 0;

    /** Whether the number is a MIDI note, 0 to 127. */
    static constexpr bool isValidNote (int note) noexcept { return note >= 0 && note <= 127; }

    /** Whether the note is in the set; false for any number outside 0..127. */
    constexpr bool contains (int note) const noexcept
    {
        if (! isValidNote (note))
            return false;

        return ((note < 64 ? low : high) >> (note & 63)) & 1u;
    }

    /** Adds the note; a number outside 0..127 is ignored. */
    constexpr void add (int note) noexcept
    {
        if (isValidNote (note))
            (note < 64 ? low : high) |= std::uint64_t { 1 } << (note & 63);
    }

    /** Removes the note; a number outside 0..127 is ignored. */
    constexpr void remove (int note) noexcept
    {
        if (isValidNote (note))
            (note < 64 ? low : high) &= ~(std::uint64_t { 1 } << (note & 63));
    }

    /** Removes every note. */
    constexpr void clear() noexcept
    {
        low = 0;
        high = 0;
    }

    /** Whether the set holds no note. */
    constexpr bool isEmpty() const noexcept { return (low | high) == 0; }

    /** Calls fn (int note) for every note in the set, lowest first. */
    template <typename Fn>
    constexpr void forEachAscending (Fn&& fn) const
    {
        forEachInWord (low, 0, fn);
        forEachInWord (high, 64, fn);
    }

    /** The notes in either set. */
    friend constexpr NoteSet operator| (NoteSet a, NoteSet b) noexcept { return { a.low | b.low, a.high | b.high }; }
    /** Whether the sets hold the same notes. */
    friend constexpr bool operator== (NoteSet a, NoteSet b) noexcept { return a.low == b.low && a.high == b.high; }
    /** Whether the sets differ. */
    friend constexpr bool operator!= (NoteSet a, NoteSet b) noexcept { return ! (a == b); }

private:
    /** Calls fn (offset + bit) for every set bit of the word, lowest first. */
    template <typename Fn>
    static constexpr void forEachInWord (std::uint64_t word, int offset, Fn& fn)
    {
        while (word != 0)
        {
            fn (offset + std::countr_zero (word));
            word &= word - 1; // drop the lowest set bit
        }
    }
};

/** A single-writer, single-reader sequence lock holding one NoteSet.

    The writer makes the counter odd, stores the two words and makes it even
    again; the reader retries until it sees the same even counter before and
    after loading the words. Everything is an atomic, so there is no data race
    in the language's sense; the orderings below are those of a sequence lock:

      writer: seq = s+1 (relaxed), words (release), seq = s+2 (release)
      reader: seq (acquire), words (acquire), seq again (relaxed)

    A reader that loads a word of a newer write synchronises with that word's
    release store, which comes after the odd counter store, so its second
    counter load cannot see the old even value. On x86-64 all of these are
    plain moves. Neither side takes a lock or performs a read-modify-write. */
class NoteSetSlot
{
public:
    /** Publishes a new set. Only one thread may write a given slot. */
    void write (NoteSet set) noexcept
    {
        const auto s = static_cast<std::uint32_t> (sequence.load (std::memory_order_relaxed));
        sequence.store (static_cast<std::int32_t> (s + 1u), std::memory_order_relaxed);
        low.store (set.low, std::memory_order_release);
        high.store (set.high, std::memory_order_release);
        sequence.store (static_cast<std::int32_t> (s + 2u), std::memory_order_release);
    }

    /** Reads a consistent set, spinning while a write is in progress.
        Returns the (even) counter value that goes with the set. */
    std::int32_t read (NoteSet& result) const noexcept
    {
        for (;;)
        {
            const auto s1 = sequence.load (std::memory_order_acquire);
            const auto l = low.load (std::memory_order_acquire);
            const auto h = high.load (std::memory_order_acquire);
            const auto s2 = sequence.load (std::memory_order_relaxed);

            if ((s1 & 1) == 0 && s1 == s2)
            {
                result = NoteSet { l, h };
                return s1;
            }
        }
    }

    /** Reads a consistent set, spinning while a write is in progress. */
    NoteSet read() const noexcept
    {
        NoteSet result;
        read (result);
        return result;
    }

    /** The counter as it is now; a cheap check for "was anything written". */
    std::int32_t loadSequence() const noexcept { return sequence.load (std::memory_order_acquire); }

private:
    /** Even while the words are stable, odd while a write is in progress;
        each write raises it by 2 (wrapping round harmlessly). */
    std::atomic<std::int32_t> sequence { 0 };

    /** The set's notes 0 to 63. */
    std::atomic<std::uint64_t> low { 0 };

    /** The set's notes 64 to 127. */
    std::atomic<std::uint64_t> high { 0 };
};
