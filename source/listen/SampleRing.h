#pragma once

// Listening: the lock-free ring that carries input samples from the audio
// callback to the analysis thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

/** A single-producer, single-consumer ring of float samples. The storage is
    allocated once, in the constructor; push and pop never allocate, lock or
    wait.

    The producer owns writeIndex and the consumer readIndex. Each index only
    grows (it wraps at 2^64, which never happens in practice); the slot of
    index i is i & mask. The producer stores the samples, then publishes the
    new writeIndex with release order; the consumer loads it with acquire
    order, so the samples it then reads are the ones stored. The same pairing
    in the other direction hands freed slots back to the producer. */
class SampleRing
{
public:
    /** A ring of at least minimumCapacity samples (rounded up to a power of two). */
    explicit SampleRing (std::size_t minimumCapacity);

    /** Copies up to count samples in; returns how many fitted. Producer only. */
    std::size_t push (const float* samples, std::size_t count) noexcept;

    /** Copies up to count samples out, oldest first; returns how many there
        were. Consumer only. */
    std::size_t pop (float* destination, std::size_t count) noexcept;

    /** Samples waiting to be popped (a snapshot). */
    std::size_t available() const noexcept;

    /** The number of samples the ring holds when full. */
    std::size_t capacity() const noexcept { return storage.size(); }

    /** Samples the producer could not push because the ring was full, since
        construction. */
    std::uint64_t droppedSamples() const noexcept { return dropped.load (std::memory_order_relaxed); }

private:
    /** The samples; its size is a power of two. */
    std::vector<float> storage;

    /** storage.size() - 1. */
    std::size_t mask;

    /** Samples pushed so far: written by the producer only. */
    alignas (64) std::atomic<std::uint64_t> writeIndex { 0 };

    /** Samples popped so far: written by the consumer only. */
    alignas (64) std::atomic<std::uint64_t> readIndex { 0 };

    /** Samples dropped on a full ring: written by the producer only. */
    std::atomic<std::uint64_t> dropped { 0 };
};
