#include "MidiFileNames.h"

namespace
{
const char* const pitchClassNames[] = { "C", "Cs", "D", "Ds", "E", "F", "Fs", "G", "Gs", "A", "As", "B" };
const char* const noValidNoteName = "plavo-chord";

// Longest name in bytes. Linux file systems allow 255, and the MIDI file
// writer's temporary sibling adds "_temp", up to eight hex digits, perhaps
// " (2)" and ".mid" to it.
constexpr size_t maxNameBytes = 230;

// The file called name inside folder. Joined by hand because getChildFile
// reads a leading "~" as the start of an absolute path on POSIX systems,
// which would let a label place the file outside the folder.
juce::File childNamed (const juce::File& folder, const juce::String& name)
{
    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + name);
}
} // namespace

juce::File fileIn (const juce::File& folder, const juce::String& name, const juce::String& extension)
{
    return childNamed (folder, legalMidiFileName (name) + "." + extension);
}

juce::File midiFileIn (const juce::File& folder, const juce::String& name)
{
    return fileIn (folder, name, "mid");
}

juce::String chordFileName (const NoteList& notes)
{
    juce::StringArray names;

    for (const auto note : notes)
        if (note >= 0 && note <= 127)
            names.add (pitchClassNames[note % 12]);

    return names.isEmpty() ? juce::String (noValidNoteName) : names.joinIntoString ("-");
}

juce::String sequenceFileName (const ChordSequence& chords)
{
    if (chords.isEmpty())
        return noValidNoteName;

    juce::StringArray names;

    for (const auto& chord : chords)
        names.add (chordFileName (chord));

    return names.joinIntoString ("_");
}

juce::String legalMidiFileName (const juce::String& name)
{
    auto legal = juce::File::createLegalFileName (name).trim();

    // createLegalFileName counts characters, but file systems count bytes:
    // 128 characters of two bytes each would make a name Linux refuses.
    if (legal.getNumBytesAsUTF8() > maxNameBytes)
    {
        auto end = legal.getCharPointer();
        const auto start = end;

        for (auto next = end; ! next.isEmpty();)
        {
            next.getAndAdvance();

            if (static_cast<size_t> (next.getAddress() - start.getAddress()) > maxNameBytes)
                break;

            end = next;
        }

        legal = juce::String (start, end).trim();
    }

    return legal.isEmpty() ? juce::String ("Chord") : legal;
}

juce::File dragFileFolder()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Plavo");
}

juce::File dragTempFile (const juce::String& name)
{
    return midiFileIn (dragFileFolder(), name);
}
