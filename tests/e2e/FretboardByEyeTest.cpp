// A person at the plug-in's window: the pointer comes in over the page, the
// eye finds the fretboard's strings and frets in what the screen shows (not
// in the page's elements) and the hand clicks three frets and an open string
// with the real pointer. Each click must sound the notes of every string
// clicked so far, through processBlock, and the page must name the chord they
// make. At the editor's first size, its smallest and a large one.

#include "BoardLocator.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <limits>

namespace e2e
{
namespace
{
    const juce::Point<int> windowPosition { 40, 30 };
    constexpr int pageStartTimeoutMs = 60000;
    constexpr int pageReactionTimeoutMs = 15000;

    struct EditorSize
    {
        const char* name;
        int width, height;
    };

    void PrintTo (const EditorSize& size, std::ostream* out)
    {
        *out << size.width << " x " << size.height;
    }

    // The first size, the smallest the editor accepts and a large one.
    const EditorSize editorSizes[] = {
        { "First", 920, 560 },
        { "Smallest", 820, 540 },
        { "Large", 1600, 1000 },
    };

    /** Strings of standard tuning; the lowest is string 0. */
    constexpr int stringCount = 6;

    /** One click on the board and what sounds after it. */
    struct Click
    {
        int string; // the lowest string is 0
        int fret; // 0 is the open column
        std::set<int> sounding;
        const char* symbol; // the page's name for the sounding notes, "" for none
    };

    // A2 fret 3 is C3, D3 fret 2 is E3, B3 fret 1 is C4: no chord yet, a third
    // and an octave. The open G3 then makes C major.
    const Click clicks[] = {
        { 1, 3, { 48 }, "" },
        { 2, 2, { 48, 52 }, "" },
        { 4, 1, { 48, 52, 60 }, "" },
        { 3, 0, { 48, 52, 55, 60 }, "C" },
    };

    /** The board's display row of a string: the highest string is drawn on top. */
    int rowOf (int string) { return stringCount - 1 - string; }

    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
            return false;

        const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < a.getHeight(); ++y)
            if (std::memcmp (pa.getLinePointer (y), pb.getLinePointer (y), (size_t) (a.getWidth() * pa.pixelStride)) != 0)
                return false;

        return true;
    }

    /** What the screen shows of the area once it has stopped changing (or
        after a few seconds of change). */
    juce::Image settledScreenshot (juce::Rectangle<int> area)
    {
        auto previous = x11::capture (area);

        for (int attempt = 0; attempt < 30; ++attempt)
        {
            pumpFor (150);
            auto current = x11::capture (area);

            if (samePixels (previous, current))
                return current;

            previous = std::move (current);
        }

        return previous;
    }

    /** Moves the pointer as a hand does, in small steps from where it is,
        while the plug-in's message loop runs. */
    void moveHandTo (juce::Point<int> destination)
    {
        const auto start = juce::Desktop::getMousePosition();
        const auto steps = juce::jmax (1, juce::roundToInt (start.getDistanceFrom (destination) / 24.0f));

        for (int i = 1; i <= steps; ++i)
        {
            const auto p = start + (destination - start) * i / steps;
            x11::xdotool ({ "mousemove", "--sync", juce::String (p.x), juce::String (p.y) });
            pumpFor (10);
        }
    }

    /** The pointer comes in from above left, crosses the page to the
        opposite corner and leaves it again. */
    void sweepPointerAcross (juce::Rectangle<int> area)
    {
        moveHandTo (area.getTopLeft() - juce::Point<int> (20, 20));
        moveHandTo (area.getBottomRight() - juce::Point<int> (10, 10));
        moveHandTo (area.getTopRight() + juce::Point<int> (40, 20));
    }

    juce::String describe (const DrawnFretboard& board)
    {
        juce::StringArray lines;

        for (const auto& s : board.strings)
            lines.add ("rows " + juce::String (s.top) + "-" + juce::String (s.bottom) + " from x " + juce::String (s.left) + " to " + juce::String (s.right));

        juce::StringArray frets;

        for (auto x : board.frets)
            frets.add (juce::String (x));

        return "strings: " + lines.joinIntoString ("; ") + "\nnut at x " + juce::String (board.nutLeft) + "-" + juce::String (board.nutRight)
            + ", fret lines at x " + frets.joinIntoString (" ") + "\nboard panel " + board.frame.toString();
    }

    /** Every string of the tuning drawn evenly spaced inside the board's
        panel, and frets enough for the clicks, evenly spaced. */
    ::testing::AssertionResult showsTheWholeBoard (const DrawnFretboard& board)
    {
        auto failure = [&] (const juce::String& what) {
            return ::testing::AssertionFailure() << what << "\n"
                                                 << describe (board) << "\n(screenshots in " << artefactFolder().getFullPathName() << ")";
        };

        if ((int) board.strings.size() != stringCount)
            return failure ("drew " + juce::String ((int) board.strings.size()) + " strings, not " + juce::String (stringCount));

        if (board.frame.isEmpty())
            return failure ("no board panel beside the strings");

        for (const auto& s : board.strings)
            if (! board.frame.contains (juce::Rectangle<int> (s.left, s.top, s.right - s.left + 1, s.bottom - s.top + 1)))
                return failure ("a string lies outside the board's panel");

        if (board.frets.size() < 4)
            return failure ("too few fret lines");

        const auto evenlySpaced = [] (const std::vector<int>& positions) {
            int least = std::numeric_limits<int>::max(), most = 0;

            for (size_t i = 1; i < positions.size(); ++i)
            {
                least = std::min (least, positions[i] - positions[i - 1]);
                most = std::max (most, positions[i] - positions[i - 1]);
            }

            return most - least <= 2;
        };

        std::vector<int> rows;

        for (const auto& s : board.strings)
            rows.push_back (s.centre());

        if (! evenlySpaced (rows))
            return failure ("the strings are not evenly spaced");

        if (! evenlySpaced (board.frets))
            return failure ("the frets are not evenly spaced");

        return ::testing::AssertionSuccess();
    }
} // namespace

class FretboardByEye : public ::testing::TestWithParam<EditorSize>
{
};

TEST_P (FretboardByEye, ClicksOnTheDrawnStringsSoundTheirNotesAndTheChordIsNamed)
{
    const auto size = GetParam();
    const auto artefact = "fretboard-" + juce::String (size.name).toLowerCase();

    ASSERT_TRUE (HostedPlugin::bundle().isDirectory()) << "no module at " << HostedPlugin::bundle().getFullPathName();
    HostedPlugin plugin;
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();

    // A project whose settings draw the highest string on top.
    plugin.restoreUiState (R"({"settings":{"flipStrings":false}})");
    plugin.openEditor (windowPosition);
    ASSERT_TRUE (plugin.hasEditorOpen());
    plugin.resizeEditor (size.width, size.height);
    ASSERT_TRUE (pumpUntil ([&] { return plugin.editorScreenArea().getWidth() == size.width && plugin.editorScreenArea().getHeight() == size.height; }, pageReactionTimeoutMs))
        << "the editor is " << plugin.editorScreenArea().toString();

    ASSERT_TRUE (pumpUntil ([&] { return findDrawnFretboard (x11::capture (plugin.editorScreenArea())).has_value(); }, pageStartTimeoutMs))
        << "no fretboard was drawn";

    sweepPointerAcross (plugin.editorScreenArea());

    juce::Array<juce::var> shape;
    shape.resize (stringCount);

    for (size_t k = 0; k < std::size (clicks); ++k)
    {
        const auto& click = clicks[k];
        SCOPED_TRACE ("click " + std::to_string (k + 1) + ": string " + std::to_string (click.string) + ", fret " + std::to_string (click.fret));

        // Looked at again before each click, as the page may have moved.
        const auto area = plugin.editorScreenArea();
        const auto screenshot = settledScreenshot (area);
        const auto board = findDrawnFretboard (screenshot);
        saveArtefact (board.has_value() ? board->annotate (screenshot) : screenshot, artefact + "-" + juce::String ((int) k + 1));
        ASSERT_TRUE (board.has_value()) << "no fretboard in the screenshot";
        ASSERT_TRUE (showsTheWholeBoard (*board));

        const auto clickedAt = plugin.audio().getSampleTime();
        moveHandTo (area.getPosition() + board->cellCentre (rowOf (click.string), click.fret));
        ASSERT_TRUE (x11::xdotool ({ "click", "1" })) << "xdotool failed";

        std::optional<PreviewBurst> burst;
        pumpUntil ([&] { burst = plugin.audio().firstPreviewBurstSince (clickedAt); return burst.has_value(); }, pageReactionTimeoutMs);
        saveArtefact (x11::capture (area), artefact + "-" + juce::String ((int) k + 1) + "-clicked");

        // The page writes the board it now shows, with its name for the chord.
        shape.set (click.string, click.fret);
        juce::Array<juce::var> notes;

        for (auto n : click.sounding)
            notes.add (n);

        const auto expected = makeEntry (click.symbol, shape, notes);
        const auto shown = pumpUntil ([&] { return sameEntry (parseJson (plugin.readUiState())["recallStrip"]["grip"], expected); }, pageReactionTimeoutMs);

        EXPECT_TRUE (burst.has_value()) << "the click sounded nothing";

        if (burst.has_value())
            EXPECT_EQ (burst->notes, click.sounding) << describeNotes (burst->notes);

        EXPECT_LE (plugin.audio().previewBurstsSince (clickedAt).size(), (size_t) 1) << "one click, one preview";

        ASSERT_TRUE (shown) << "the page shows " << juce::JSON::toString (parseJson (plugin.readUiState())["recallStrip"]["grip"], true);
    }

    saveArtefact (settledScreenshot (plugin.editorScreenArea()), artefact + "-done");
}

INSTANTIATE_TEST_SUITE_P (, FretboardByEye, ::testing::ValuesIn (editorSizes), [] (const auto& info) { return std::string (info.param.name); });

} // namespace e2e
