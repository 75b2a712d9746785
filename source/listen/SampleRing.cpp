/*
 * Passes samples from one producer thread to one consumer through a power-of-two ring: each side
 * advances its own free-running index, storing it with release after touching the slots, and loads
 * the other's with acquire, so a sample is read only after it is stored and a slot is reused only
 * after it is read.
 */
#include "SampleRing.h"

#include <algorithm>
#include <bit>

// Capacity rounds up to a power of two, at least 2, so mask replaces a modulo: 44100 becomes
// 65536.
SampleRing::SampleRing (std::size_t minimumCapacity)
    : storage (std::bit_ceil (std::max<std::size_t> (minimumCapacity, 2))),
      mask (storage.size() - 1)
{
}

std::size_t SampleRing::push (const float* samples, std::size_t count) noexcept
{
    const auto write = writeIndex.load (std::memory_order_relaxed);
    const auto read = readIndex.load (std::memory_order_acquire); // slots the consumer has freed
    // Both indices count without bound and wrap alike, so their unsigned difference stays the fill
    // level after overflow.
    const auto room = storage.size() - static_cast<std::size_t> (write - read);
    const auto n = std::min (count, room);

    for (std::size_t i = 0; i < n; ++i)
        storage[static_cast<std::size_t> (write + i) & mask] = samples[i];

    writeIndex.store (write + n, std::memory_order_release); // the samples before the index

    if (n < count)
        dropped.store (dropped.load (std::memory_order_relaxed) + (count - n), std::memory_order_relaxed);

    return n;
}

std::size_t SampleRing::pop (float* destination, std::size_t count) noexcept
{
    const auto read = readIndex.load (std::memory_order_relaxed);
    const auto write = writeIndex.load (std::memory_order_acquire); // samples the producer has stored
    const auto n = std::min (count, static_cast<std::size_t> (write - read));

    for (std::size_t i = 0; i < n; ++i)
        destination[i] = storage[static_cast<std::size_t> (read + i) & mask];

    readIndex.store (read + n, std::memory_order_release); // the slots are free once read
    return n;
}

std::size_t SampleRing::available() const noexcept
{
    return static_cast<std::size_t> (writeIndex.load (std::memory_order_acquire) - readIndex.load (std::memory_order_acquire));
}
