// The page's arguments as the native functions read them: packed chord
// sequences, and numbers that are no usable note.

#include "BridgeTestFixture.h"

#include "bridge/BridgeArguments.h"

#include <cmath>
#include <limits>

using namespace plavo_bridge_test;
using namespace plavo_midifile_test;
using namespace plavo_test;

TEST (PackedSequence, Decoding)
{
    const std::vector<std::pair<NoteList, std::optional<ChordSequence>>> cases {
        { { 2, 3, 48, 52, 55, 4, 45, 48, 52, 57 }, chords ({ { 48, 52, 55 }, { 45, 48, 52, 57 } }) },
        { { 1, 0 }, chords ({ {} }) },
        { { 0 }, ChordSequence {} },
        { { 3, 0, 0, 1, -7 }, chords ({ {}, {}, { -7 } }) }, // notes are not range-checked here
        { {}, std::nullopt },
        { { -1 }, std::nullopt },
        { { 1, 3, 60, 64 }, std::nullopt }, // chord runs past the end
        { { 1, -2 }, std::nullopt },
        { { 1, 1, 60, 7 }, std::nullopt }, // numbers left over
        { { 2, 1, 60 }, std::nullopt }, // fewer chords than announced
        { { 0, 5 }, std::nullopt },
        { { 1, 2147483647, 60 }, std::nullopt },
        { { 2147483647, 0, 0 }, std::nullopt },
    };

    for (const auto& [packed, expected] : cases)
        EXPECT_EQ (decodePackedSequence (packed), expected) << juce::String (juce::JSON::toString (juce::var (juce::Array<juce::var> (packed.begin(), packed.size())), true));
}

TEST_F (NativeBridgeTest, NumbersThatAreNotFiniteOrDoNotFitAnIntAreInvalidNotes)
{
    // var's own conversion is undefined for these, or wraps a number beyond
    // an int round into the note range (2^32 + 60 into 60).
    const auto infinity = std::numeric_limits<double>::infinity();
    const juce::Array<juce::var> strange { juce::var (1.0e10), juce::var (-1.0e10), juce::var (infinity),
                                           juce::var (-infinity), juce::var (std::nan ("")),
                                           juce::var ((juce::int64) 4294967356LL), juce::var ((juce::int64) -4294967236LL) };

    for (const auto& value : strange)
    {
        call ("sendNotes", { list ({ value, 62 }) });
        EXPECT_EQ (runBlock (processor), std::vector<Event> { previewOn (62) }) << value.toString();
        call ("sendNotes", { list ({}) });
        runBlock (processor);

        call ("armDrag", { list ({ value, 62 }) });
        EXPECT_EQ (bridge.getDrag().getArmedNotes(), (NoteList { -1, 62 })) << value.toString();

        // In a packed sequence the strange number keeps its place (and, as a
        // count, makes the sequence undecodable).
        call ("armDragSeq", { list ({ 1, 2, value, 64 }), "label" });
        ASSERT_TRUE (bridge.getDrag().getArmedSequence().has_value());
        EXPECT_EQ (bridge.getDrag().getArmedSequence()->getReference (0), (NoteList { -1, 64 })) << value.toString();

        call ("disarmDrag");
        call ("armDragSeq", { list ({ value, 1, 60 }), "label" });
        EXPECT_FALSE (bridge.getDrag().getArmedSequence().has_value()) << value.toString();
    }

    // Numbers that do fit still truncate towards zero as before.
    call ("armDrag", { list ({ 64.9, -5.5, 2147483647.0, (juce::int64) 60 }) });
    EXPECT_EQ (bridge.getDrag().getArmedNotes(), (NoteList { 64, -5, 2147483647, 60 }));
}
