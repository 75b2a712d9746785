#pragma once

// Finds things on a screenshot of the page by their look, so that the tests
// can click where a person would without any hook in the page.

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

namespace e2e
{

/** The centre of the fretboard's bass token (the pressed or open cell of the
    lowest sounding string, drawn in the bass colour) in image coordinates. */
std::optional<juce::Point<int>> findBassToken (const juce::Image& screenshot);

/** The fretboard as it is drawn, in image coordinates: its strings (2-pixel
    ink lines from the nut to the last fret), its nut (a 2-pixel ink line
    down the strings' left end, with the 32-pixel open column before it) and
    its fret lines (1-pixel lines in the border colour). */
struct DrawnFretboard
{
    struct StringLine
    {
        int top = 0, bottom = 0; // first and last row of the line
        int left = 0, right = 0; // where it starts and ends along x

        int centre() const noexcept { return (top + bottom + 1) / 2; }
    };

    /** Top row first. */
    std::vector<StringLine> strings;

    /** First and last column of the nut. */
    int nutLeft = 0, nutRight = 0;

    /** The column of each fret line, fret 1's first. */
    std::vector<int> frets;

    /** The board's panel: the area inside its border around the strings, or
        an empty rectangle when the strings have no panel beside them. */
    juce::Rectangle<int> frame;

    /** The middle of a cell: display row (0 is the top), fret (0 is the open
        column). Both must exist. */
    juce::Point<int> cellCentre (int row, int fret) const;

    /** The strings, nut, frets and panel drawn over a copy of the screenshot,
        for the reader of a failed run. */
    juce::Image annotate (const juce::Image& screenshot) const;
};

/** The fretboard's drawn lines, or nothing when the screenshot shows no
    string with a nut at its end. */
std::optional<DrawnFretboard> findDrawnFretboard (const juce::Image& screenshot);

} // namespace e2e
