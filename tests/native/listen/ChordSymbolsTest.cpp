#include "listen/tool/ChordSymbols.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace
{
NoteSet notesOf (std::initializer_list<int> notes)
{
    NoteSet set;
    for (auto n : notes)
        set.add (n);
    return set;
}
} // namespace

// The table written from the engine at build time gives the engine's names:
// the same symbols as the page shows for these notes.
TEST (ChordSymbols, AreTheEnginesNamesForTheNotes)
{
    struct Case
    {
        NoteSet notes;
        const char* symbol;
    };
    const Case cases[] {
        { notesOf ({ 45, 52, 55, 60, 64 }), "Am7" },
        { notesOf ({ 48, 52, 55, 60, 64 }), "C" },
        { notesOf ({ 52, 55, 60 }), "C/E" },
        { notesOf ({ 40, 47, 50, 56, 59, 64 }), "E7" },
        { notesOf ({ 43, 47, 50, 55, 59, 66 }), "Gmaj7" },
        { notesOf ({ 60 }), "" },
        { NoteSet {}, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (listen::chordSymbolOf (c.notes), c.symbol);
}
