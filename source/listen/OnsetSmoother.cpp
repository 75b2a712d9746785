/*
 * Follows one strum at a time: an onset with notes opens a wait, chordKey reduces later frames to
 * pitch classes and bass, and equal keys or the wait limit settle the chord; silent frames release
 * it.
 */
#include "OnsetSmoother.h"

namespace listen
{
std::uint32_t OnsetSmoother::chordKey (NoteSet notes) noexcept
{
    std::uint32_t mask = 0;
    int bass = -1;
    notes.forEachAscending ([&] (int note) {
        if (bass < 0)
            bass = note % 12;
        mask |= 1u << (note % 12);
    });
    // An empty set gives 0, which the wait counts as no agreement; notes 40, 47 and 52 give bass 4
    // and classes 4 and 11.
    return bass < 0 ? 0 : mask | (static_cast<std::uint32_t> (bass) << 12);
}

OnsetSmoother::Change OnsetSmoother::addFrame (bool onset, NoteSet notes) noexcept
{
    ++sinceStrum;
    silent = notes.isEmpty() ? silent + 1 : 0;

    if (onset && ! notes.isEmpty())
    {
        waiting = true;
        sinceStrum = 0;
        agreeing = 0;
        candidateKey = 0;
    }

    if (waiting)
    {
        // The first frames after a strum hold more of its attack than of its notes.
        const auto key = sinceStrum >= ignoredFrames ? chordKey (notes) : 0u;
        // The run grows only on a repeated non-zero key; a new non-zero key restarts it at 1.
        agreeing = key != 0 && key == candidateKey ? agreeing + 1 : (key != 0 ? 1 : 0);
        candidateKey = key;

        if (agreeing >= settleFrames || (sinceStrum >= maximumWaitFrames && key != 0))
        {
            waiting = false;
            held = notes;
            return Change::settled;
        }
        if (sinceStrum >= maximumWaitFrames)
            waiting = false;
    }

    if (silent >= releaseFrames && ! held.isEmpty())
    {
        held.clear();
        return Change::released;
    }
    return Change::none;
}

void OnsetSmoother::reset() noexcept
{
    *this = OnsetSmoother {};
}
} // namespace listen
