#include "BridgeArguments.h"

#include <cmath>
#include <limits>

namespace
{
/** Stands for an element that is no usable number: outside 0..127 like any
    other note out of range, so it is dropped wherever those are. */
constexpr int invalidNote = -1;

/** var's integer conversion, except that a number that is not finite or
    does not fit an int (which that conversion would make undefined or wrap
    round) gives invalidNote. */
int toNote (const juce::var& element)
{
    constexpr auto lowest = static_cast<double> (std::numeric_limits<int>::min());
    constexpr auto highest = static_cast<double> (std::numeric_limits<int>::max());

    if (element.isDouble() || element.isInt64())
    {
        const auto number = static_cast<double> (element);

        if (! std::isfinite (number) || number <= lowest - 1.0 || number >= highest + 1.0)
            return invalidNote;

        if (element.isInt64())
            return static_cast<int> (static_cast<juce::int64> (element));
    }

    return static_cast<int> (element);
}
} // namespace

NoteList toNoteList (const juce::var& value)
{
    NoteList notes;

    if (const auto* elements = value.getArray())
        for (const auto& element : *elements)
            notes.add (toNote (element));

    return notes;
}

NoteSet toNoteSet (const NoteList& notes)
{
    NoteSet set;

    for (const auto note : notes)
        set.add (note); // ignores numbers outside 0..127

    return set;
}

std::optional<ChordSequence> decodePackedSequence (const NoteList& packed)
{
    const auto length = (juce::int64) packed.size();

    if (length == 0)
        return std::nullopt;

    const auto count = packed[0];

    if (count < 0)
        return std::nullopt;

    ChordSequence chords;
    juce::int64 index = 1;

    // Each chord consumes at least one number, so the loop ends after at
    // most length rounds however large count is.
    for (int k = 0; k < count; ++k)
    {
        if (index >= length)
            return std::nullopt;

        const auto noteCount = (juce::int64) packed[(int) index];

        if (noteCount < 0 || index + noteCount + 1 > length)
            return std::nullopt;

        NoteList chord;

        for (auto i = index + 1; i <= index + noteCount; ++i)
            chord.add (packed[(int) i]);

        chords.add (std::move (chord));
        index += noteCount + 1;
    }

    if (index != length)
        return std::nullopt;

    return chords;
}

std::optional<bool> toSwitch (const juce::var& value)
{
    if (! value.isBool())
        return std::nullopt;

    return static_cast<bool> (value);
}
