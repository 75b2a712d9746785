#pragma once

// Listening: the recogniser on a thread of its own, fed from an audio
// callback (see ListenFormat.h).

#include "ChordListener.h"
#include "SampleRing.h"
#include "plugin/NoteSet.h"

#include <atomic>
#include <functional>
#include <thread>

namespace listen
{
/** Runs a ChordListener on a worker thread. The audio callback calls feed,
    which mixes the block's channels down and copies it into a lock-free ring;
    the worker drains the ring every few milliseconds and analyses it, and
    publishes the notes of the settled chord (empty after a release) in a
    note-set cell, the same kind that carries MIDI held notes. Everything is
    allocated in the constructor: neither feed nor the worker's loop
    allocates. feed takes no lock and never waits. */
class ListenWorker
{
public:
    /** Blocks of at most this many samples per channel are fed whole; longer ones in pieces. */
    static constexpr int feedPiece = 1024;

    /** Told on the worker thread the notes of each settled chord (empty after
        a release); it must not wait or allocate. */
    using HeardNotesListener = std::function<void (NoteSet)>;

    /** A worker for audio at the rate (a supported one); it starts listening
        at once, and tells onHeard, when given, what it hears. */
    explicit ListenWorker (double sampleRate, HeardNotesListener onHeard = {});

    /** Stops and joins the worker thread. */
    ~ListenWorker();

    ListenWorker (const ListenWorker&) = delete;
    ListenWorker& operator= (const ListenWorker&) = delete;

    /** Audio thread: takes a block (numChannels pointers to numSamples
        samples each), mixed to mono. Samples that find the ring full are
        dropped. Returns the block's loudest sample on any channel (its
        absolute value), which also raises the input level. */
    float feed (const float* const* channels, int numChannels, int numSamples) noexcept;

    /** The notes of the chord heard last; empty when none is held. Never waits on a lock. */
    NoteSet heardNotes() const noexcept;

    /** The highest absolute sample value fed on any channel since the last
        call (0 to 1 and more), for a level meter. Any thread; one reader. */
    float takePeakLevel() noexcept;

private:
    /** The worker thread's loop: drain, analyse, sleep, until stopped. */
    void run() noexcept;

    /** Samples from the audio thread. */
    SampleRing ring;

    /** The analysis; used by the worker thread only. */
    ChordListener listener;

    /** The settled notes: written by the worker, read by any one thread. */
    NoteSetSlot heard;

    /** Told the settled notes too; may be empty. */
    HeardNotesListener onHeard;

    /** The peak since the last takePeakLevel, as float bits: written by the
        audio thread, exchanged to 0 by the reader. */
    std::atomic<float> peak { 0.0f };

    /** Set to stop the worker. */
    std::atomic<bool> stopping { false };

    /** The worker; started last, in the constructor. */
    std::thread worker;
};
} // namespace listen
