#pragma once

// Finds things on a screenshot of the page by their look, so that the tests
// can click where a person would without any hook in the page.

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace e2e
{

/** The centre of the fretboard's bass token (the pressed or open cell of the
    lowest sounding string, drawn in the bass colour) in image coordinates. */
std::optional<juce::Point<int>> findBassToken (const juce::Image& screenshot);

} // namespace e2e
