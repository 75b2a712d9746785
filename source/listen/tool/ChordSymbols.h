#pragma once

// plavo-listen: the chord engine's names for sets of notes.

#include "plugin/NoteSet.h"

#include <string>

namespace listen
{
/** The symbol the page's chord engine gives the notes (its first reading,
        default spelling), as "Am7" or "C/E"; empty when the engine names none. */
std::string chordSymbolOf (NoteSet notes);
} // namespace listen
