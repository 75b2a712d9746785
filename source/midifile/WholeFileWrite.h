#pragma once

// Files: writing a file so that it is either replaced whole or left as it
// was, for the MIDI files and the chord charts the editor writes.

#include <juce_core/juce_core.h>

#include <functional>

/** Writes the content into a temporary file next to target and then moves it
    over target, creating target's folder when it is missing. The temporary
    file never remains. Returns false, with target untouched, when the folder
    cannot be made, write returns false or any step of the write fails.
    Message thread only. */
bool writeWholeFile (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write);
