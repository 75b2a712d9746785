#pragma once

// Listening: from notes frame by frame to one settled chord per strum (see
// ListenFormat.h).

#include "plugin/NoteSet.h"

#include <cstdint>

namespace listen
{
/** Turns the notes heard in each frame into settled chords: one per strum.

        A strum (an onset with notes) opens a wait; notes without one, such as
        what steady noise puts into the frames, settle nothing. While it
        lasts, the frames' notes are compared by their pitch classes and bass:
        the frames just after a strum still hold the ring of the chord before
        it, and the strings of a strum start one after another, so the chord
        settles only when settleFrames frames in a row agree, or when the wait
        reaches maximumWaitFrames (then the last frame's notes are taken).
        The settled notes are held until the next strum, or until
        releaseFrames frames in a row are silent, when the chord is released. */
class OnsetSmoother
{
public:
    /** Frames in a row that must agree before a chord settles. */
    static constexpr int settleFrames = 2;

    /** Frames from the strum's own on that are not compared: their windows
            hold the strum's attack more than its notes. */
    static constexpr int ignoredFrames = 8;

    /** Frames after a strum after which the chord settles anyway. */
    static constexpr int maximumWaitFrames = 16;

    /** Silent frames in a row that release the held chord. */
    static constexpr int releaseFrames = 4;

    /** What one frame changed. */
    enum class Change
    {
        none,
        /** A chord settled: heldNotes() are its notes. */
        settled,
        /** The held chord was released: nothing is held. */
        released
    };

    /** Takes one frame: whether a strum began in it, and the notes heard
            (empty in a silent frame). */
    Change addFrame (bool onset, NoteSet notes) noexcept;

    /** The notes of the chord held now; empty when none is. */
    NoteSet heldNotes() const noexcept { return held; }

    /** Frames since the strum that opened the current wait or chord. */
    int framesSinceStrum() const noexcept { return sinceStrum; }

    /** Forgets everything: nothing held, nothing waited for. */
    void reset() noexcept;

    /** The pitch classes (bits 0 to 11) and the bass pitch class (bits 12
            to 15) of a set: what two frames must share to agree. */
    static std::uint32_t chordKey (NoteSet notes) noexcept;

private:
    /** Whether a strum is waiting to settle. */
    bool waiting = false;

    /** The key of the last frame in the wait, and how many frames in a row had it. */
    std::uint32_t candidateKey = 0;
    /** See candidateKey. */
    int agreeing = 0;

    /** Frames since the last strum. */
    int sinceStrum = 0;

    /** Silent frames in a row. */
    int silent = 0;

    /** The settled chord. */
    NoteSet held;
};
} // namespace listen
