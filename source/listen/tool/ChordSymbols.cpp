/*
 * Names a note set through the generated tables, indexed by its bass pitch class and its
 * pitch-class mask.
 */
#include "ChordSymbols.h"

#include <cstdint>

// Written at build time by frontend/scripts/chord-name-table.ts from the engine.
extern const char* const plavoChordSymbols[];
extern const std::uint16_t plavoChordSymbolIndex[12 * 4096];

namespace listen
{
std::string chordSymbolOf (NoteSet notes)
{
    int bass = -1;
    unsigned mask = 0;
    // The lowest note comes first, so bass is its pitch class; mask sets bit n for each pitch
    // class n.
    notes.forEachAscending ([&] (int note) {
        if (bass < 0)
            bass = note % 12;
        mask |= 1u << (note % 12);
    });
    if (bass < 0)
        return {};
    return plavoChordSymbols[plavoChordSymbolIndex[bass * 4096 + static_cast<int> (mask)]];
}
} // namespace listen
