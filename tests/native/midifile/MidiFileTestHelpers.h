#pragma once

#include "midifile/MidiFileWriter.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace plavo_midifile_test
{
using Bytes = std::vector<std::uint8_t>;

/** A chord sequence from nested braces: chords ({ { 60, 64 }, {}, { 67 } }). */
inline ChordSequence chords (std::initializer_list<std::initializer_list<int>> list)
{
    ChordSequence result;
    for (const auto& chord : list)
        result.add (NoteList (chord));
    return result;
}

inline Bytes fileBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    if (! file.loadFileAsData (block))
        return {};
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    return { data, data + block.getSize() };
}

/** A fresh, empty folder under the temporary folder, removed again with
        everything in it when the object goes away. Its name is unique, not
        just unused at the moment: tests run in parallel processes, and two
        of them could otherwise pick the same free name and share (then
        delete) one folder. */
struct ScratchFolder
{
    ScratchFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("plavo-editor-test-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~ScratchFolder() { folder.deleteRecursively(); }

    juce::File operator/ (const juce::String& name) const { return folder.getChildFile (name); }

    /** Names of everything directly inside the folder, sorted. */
    juce::StringArray contents() const
    {
        juce::StringArray names;
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (f.getFileName());
        names.sort (false);
        return names;
    }

    juce::File folder;
};
}
