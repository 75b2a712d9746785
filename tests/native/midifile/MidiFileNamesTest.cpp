// Names of drag and export files.

#include "midifile/MidiFileNames.h"

#include "MidiFileTestHelpers.h"

using plavo_midifile_test::chords;

TEST (MidiFileNames, ChordFileName)
{
    const std::vector<std::pair<NoteList, const char*>> cases {
        { { 60, 64, 67 }, "C-E-G" },
        { { 64, 60, 48 }, "E-C-C" }, // order and repeats stay
        { { 61, 63 }, "Cs-Ds" },
        { { 0, 127, 66, 68, 70 }, "C-G-Fs-Gs-As" },
        { { -1, 60, 128, 71 }, "C-B" },
        { { -12, 128 }, "plavo-chord" },
        { {}, "plavo-chord" },
    };

    for (const auto& [notes, expected] : cases)
        EXPECT_EQ (chordFileName (notes), expected);
}

TEST (MidiFileNames, SequenceFileName)
{
    EXPECT_EQ (sequenceFileName ({}), "plavo-chord");
    EXPECT_EQ (sequenceFileName (chords ({ { 60, 64, 67 }, { 62, 65, 69 } })), "C-E-G_D-F-A");
    EXPECT_EQ (sequenceFileName (chords ({ { 60 }, {}, { 200 } })), "C_plavo-chord_plavo-chord");
}

TEST (MidiFileNames, LegalMidiFileName)
{
    const auto longName = juce::String::repeatedString ("a", 200);

    const std::vector<std::pair<juce::String, juce::String>> cases {
        { "C_Dm", "C_Dm" },
        { "a/b:c", "abc" },
        { "\"#@,;:<>*^|?\\/", "Chord" },
        { "   ", "Chord" },
        { "", "Chord" },
        { "  Am7 / G  ", "Am7  G" },
        { "~home", "~home" },
        { longName, juce::String::repeatedString ("a", 128) },
        { longName + ".mid", juce::String::repeatedString ("a", 124) + ".mid" }, // a late "." keeps its extension
        { juce::String::repeatedString ("b", 127) + " x", juce::String::repeatedString ("b", 127) }, // cut to 128, then trimmed
    };

    for (const auto& [name, expected] : cases)
        EXPECT_EQ (legalMidiFileName (name), expected) << name;
}

TEST (MidiFileNames, DragFilesLiveInThePlavoTemporaryFolder)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Plavo");

    const std::vector<std::pair<juce::String, const char*>> cases {
        { "C-E-G", "C-E-G.mid" },
        { "C-E-G_D-F-A", "C-E-G_D-F-A.mid" },
        { "a/b:c", "abc.mid" },
        { "?*", "Chord.mid" },
        { " ", "Chord.mid" },
        { "~root", "~root.mid" }, // stays inside the folder
        { "..", "...mid" },
    };

    for (const auto& [name, fileName] : cases)
    {
        const auto file = dragTempFile (name);
        EXPECT_EQ (file.getParentDirectory(), folder) << name;
        EXPECT_EQ (file.getFileName(), fileName) << name;
    }
}

TEST (MidiFileNames, ALabelOfManyBytesIsCutOnACharacterBoundarySoTheFileCanBeWritten)
{
    // Linux refuses names over 255 bytes; 128 characters of two or more bytes
    // each go over that (the writer's temporary file adds up to 21 more), and
    // the drag or export would silently do nothing.
    struct Case
    {
        const char* character;
        int expectedCharacters;
    };
    const Case cases[] {
        { "\xc3\xa9", 115 }, // é, two bytes: 230 bytes
        { "\xe2\x99\xaf", 76 }, // ♯, three bytes: 228 bytes
        { "\xf0\x9f\x8e\xb8", 57 }, // 🎸, four bytes: 228 bytes
    };

    for (const auto& c : cases)
    {
        const auto character = juce::String::fromUTF8 (c.character);
        const auto label = juce::String::repeatedString (character, 128);
        const auto legal = legalMidiFileName (label);

        EXPECT_EQ (legal, juce::String::repeatedString (character, c.expectedCharacters)) << c.character;
        EXPECT_LE (legal.getNumBytesAsUTF8(), (size_t) 230);

        const auto file = dragTempFile (label);
        EXPECT_TRUE (writeChordMidiFile ({ 60, 64, 67 }, file)) << file.getFileName();
        EXPECT_TRUE (file.existsAsFile()) << file.getFileName();
        file.deleteFile();
    }

    // A cut that lands before a blank leaves no blank at the end.
    const auto accents = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 114);
    EXPECT_EQ (legalMidiFileName (accents + "x yyy"), accents + "x");
}
