// Names of drag and export files.

#include "editor/MidiFileNames.h"

#include "EditorTestHelpers.h"

using plavo_editor_test::chords;

TEST (MidiFileNames, ChordFileName)
{
    // Each case pairs MIDI note numbers with the expected name. The note name depends only on the
    // pitch class, so 48, 60 and 0 all give C and 127 gives G. A sharp is spelled with "s".
    // Numbers outside 0 to 127, such as -1, 128 and -12, are dropped. When no note survives, the
    // name falls back to "plavo-chord".
    const std::vector<std::pair<NoteList, const char*>> cases {
        { { 60, 64, 67 }, "C-E-G" },
        { { 64, 60, 48 }, "E-C-C" },           // order and repeats stay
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
    // An empty sequence gets the same fallback name as an empty chord.
    EXPECT_EQ (sequenceFileName ({}), "plavo-chord");
    // Chord names are joined with "_" in sequence order.
    EXPECT_EQ (sequenceFileName (chords ({ { 60, 64, 67 }, { 62, 65, 69 } })), "C-E-G_D-F-A");
    // An empty chord, or one whose only note is out of range, still adds its own fallback name.
    // This keeps one part of the name for each chord.
    EXPECT_EQ (sequenceFileName (chords ({ { 60 }, {}, { 200 } })), "C_plavo-chord_plavo-chord");
}

TEST (MidiFileNames, LegalMidiFileName)
{
    // At 200 characters, this name is longer than the 128-character limit that the last three
    // cases check.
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
        { longName + ".mid", juce::String::repeatedString ("a", 124) + ".mid" },    // a late "." keeps its extension
        { juce::String::repeatedString ("b", 127) + " x", juce::String::repeatedString ("b", 127) },  // cut to 128, then trimmed
    };

    for (const auto& [name, expected] : cases)
        EXPECT_EQ (legalMidiFileName (name), expected) << name;
}

TEST (MidiFileNames, DragFilesLiveInThePlavoTemporaryFolder)
{
    // The expected parent for every drag file is a "Plavo" folder directly inside the system
    // temporary directory.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Plavo");

    // Each name goes through the same cleaning as legalMidiFileName, and then ".mid" is appended.
    // So ".." becomes "..." + "mid", and "?*" becomes "Chord.mid". A leading "~" is kept as a
    // literal character, not expanded to a home folder.
    const std::vector<std::pair<juce::String, const char*>> cases {
        { "C-E-G", "C-E-G.mid" },
        { "C-E-G_D-F-A", "C-E-G_D-F-A.mid" },
        { "a/b:c", "abc.mid" },
        { "?*", "Chord.mid" },
        { " ", "Chord.mid" },
        { "~root", "~root.mid" },       // stays inside the folder
        { "..", "...mid" },
    };

    for (const auto& [name, fileName] : cases)
    {
        const auto file = dragTempFile (name);
        // Checking the parent shows that no cleaned name can point outside the Plavo folder.
        EXPECT_EQ (file.getParentDirectory(), folder) << name;
        EXPECT_EQ (file.getFileName(), fileName) << name;
    }
}
