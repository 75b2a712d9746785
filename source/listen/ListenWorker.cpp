#include "ListenWorker.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#if defined(__linux__)
#include <pthread.h>
#endif

namespace listen
{
namespace
{
    /** How long the worker sleeps when the ring is empty: a quarter of a hop at 44.1 kHz. */
    constexpr auto idleSleep = std::chrono::milliseconds (5);
} // namespace

ListenWorker::ListenWorker (double sampleRate, HeardNotesListener onHeardToUse)
    : ring (static_cast<std::size_t> (sampleRate)), // one second of slack for a busy machine
      listener (sampleRate),
      onHeard (std::move (onHeardToUse))
{
    listener.onChord = [this] (const SettledChord& chord) {
        heard.write (chord.notes);
        if (onHeard)
            onHeard (chord.notes);
    };
    worker = std::thread ([this] { run(); });
}

ListenWorker::~ListenWorker()
{
    stopping.store (true, std::memory_order_relaxed);
    worker.join();
}

float ListenWorker::feed (const float* const* channels, int numChannels, int numSamples) noexcept
{
    std::array<float, feedPiece> mono;
    auto loudest = 0.0f;
    for (int start = 0; start < numSamples; start += feedPiece)
    {
        const auto n = std::min (feedPiece, numSamples - start);
        std::fill (mono.begin(), mono.begin() + n, 0.0f);
        for (int c = 0; c < numChannels; ++c)
        {
            for (int i = 0; i < n; ++i)
            {
                const auto sample = channels[c][start + i];
                mono[static_cast<std::size_t> (i)] += sample;
                loudest = std::max (loudest, std::abs (sample));
            }
        }
        const auto scale = numChannels > 0 ? 1.0f / static_cast<float> (numChannels) : 0.0f;
        for (int i = 0; i < n; ++i)
            mono[static_cast<std::size_t> (i)] *= scale;
        ring.push (mono.data(), static_cast<std::size_t> (n));
    }

    // A plain load and store: the audio thread is the only writer; the reader's exchange may lose
    // one block's peak, which a meter does not miss.
    if (loudest > peak.load (std::memory_order_relaxed))
        peak.store (loudest, std::memory_order_relaxed);

    return loudest;
}

NoteSet ListenWorker::heardNotes() const noexcept
{
    NoteSet notes;
    heard.read (notes);
    return notes;
}

float ListenWorker::takePeakLevel() noexcept
{
    return peak.exchange (0.0f, std::memory_order_relaxed);
}

void ListenWorker::run() noexcept
{
#if defined(__linux__)
    // Named, so that a per-thread reading of the app says who spends what.
    pthread_setname_np (pthread_self(), "plavo listen");
#endif
    std::array<float, feedPiece> block;
    while (! stopping.load (std::memory_order_relaxed))
    {
        const auto n = ring.pop (block.data(), block.size());
        if (n == 0)
        {
            std::this_thread::sleep_for (idleSleep);
            continue;
        }
        listener.process (block.data(), n);
    }
}
} // namespace listen
