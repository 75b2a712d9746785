#include "listen/OnsetSmoother.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace
{
using listen::OnsetSmoother;
using Change = OnsetSmoother::Change;

NoteSet notesOf (std::initializer_list<int> notes)
{
    NoteSet set;
    for (auto n : notes)
        set.add (n);
    return set;
}

/** One frame fed to the smoother: a strum or not, the notes heard, and
        whether a strum begins with it. */
struct Frame
{
    bool onset;
    NoteSet notes;
    bool strum = false;
};

/** Feeds the frames, each strum followed by the frames the smoother does
        not compare (holding the notes of a strum's attack, as a jumble);
        returns the index in frames of each frame that settled a chord or
        released one, as "s3" or "r9", and the notes held at the end. */
std::string run (const std::vector<Frame>& frames, NoteSet* heldAtEnd = nullptr)
{
    const auto attack = NoteSet { 0x0fff'f000'0000'0000u, 0x0fffu };
    OnsetSmoother smoother;
    std::string changes;
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        auto change = smoother.addFrame (frames[i].onset, frames[i].strum ? attack : frames[i].notes);
        for (int j = 1; frames[i].strum && j <= OnsetSmoother::ignoredFrames; ++j)
            change = smoother.addFrame (false, j < OnsetSmoother::ignoredFrames ? attack : frames[i].notes);
        if (change != Change::none)
            changes += (changes.empty() ? "" : " ") + std::string (change == Change::settled ? "s" : "r") + std::to_string (i);
    }
    if (heldAtEnd != nullptr)
        *heldAtEnd = smoother.heldNotes();
    return changes;
}

const auto cMajor = notesOf ({ 48, 52, 55, 60, 64 });
const auto cMajorHigher = notesOf ({ 48, 55, 64, 67 }); // the same chord, other octaves
const auto aMinor = notesOf ({ 45, 52, 57, 60, 64 });
const auto blend = notesOf ({ 45, 48, 52, 55, 57, 60, 64 }); // C ringing into A minor
const auto silence = NoteSet {};
} // namespace

TEST (OnsetSmoother, OneStrumGivesOneSettledChord)
{
    struct Case
    {
        const char* what;
        std::vector<Frame> frames;
        const char* changes;
    };
    const std::vector<Case> cases {
        { "two agreeing frames settle", { { true, cMajor, true }, { false, cMajor }, { false, cMajor }, { false, cMajor } }, "s1" },
        { "octaves do not matter to agreement", { { true, cMajor, true }, { false, cMajorHigher } }, "s1" },
        { "the blend after a change of chord waits", { { true, blend, true }, { false, aMinor }, { false, aMinor }, { false, aMinor } }, "s2" },
        { "changing notes without a strum are ignored once settled", { { true, cMajor, true }, { false, cMajor }, { false, aMinor }, { false, aMinor }, { false, aMinor } }, "s1" },
        { "a second strum settles again", { { true, cMajor, true }, { false, cMajor }, { true, blend, true }, { false, aMinor }, { false, aMinor } }, "s1 s4" },
        { "notes without a strum settle nothing", { { false, silence }, { false, cMajor }, { false, cMajor }, { false, cMajor } }, "" },
        { "four silent frames release", { { true, cMajor, true }, { false, cMajor }, { false, silence }, { false, silence }, { false, silence }, { false, silence } }, "s1 r5" },
        { "three silent frames do not", { { true, cMajor, true }, { false, cMajor }, { false, silence }, { false, silence }, { false, silence }, { false, cMajor } }, "s1" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (run (c.frames), c.changes) << c.what;
}

TEST (OnsetSmoother, AChordThatNeverAgreesSettlesAtTheEndOfTheWait)
{
    OnsetSmoother smoother;
    EXPECT_EQ (smoother.addFrame (true, aMinor), Change::none);
    for (int i = 1; i < OnsetSmoother::maximumWaitFrames; ++i)
        EXPECT_EQ (smoother.addFrame (false, i % 2 == 0 ? cMajor : aMinor), Change::none) << i;
    EXPECT_EQ (smoother.addFrame (false, cMajor), Change::settled);
    EXPECT_EQ (smoother.heldNotes(), cMajor);
}

TEST (OnsetSmoother, ChordKeyIsThePitchClassesAndTheBass)
{
    EXPECT_EQ (OnsetSmoother::chordKey (cMajor), OnsetSmoother::chordKey (cMajorHigher));
    EXPECT_NE (OnsetSmoother::chordKey (cMajor), OnsetSmoother::chordKey (notesOf ({ 52, 55, 60 }))); // first inversion
    EXPECT_EQ (OnsetSmoother::chordKey (silence), 0u);
}
