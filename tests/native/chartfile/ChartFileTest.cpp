// Chord charts the page hands over as bytes: how the arguments are read, the
// save dialog proposed and the file written whole, the failed writes
// reported, and the drag of a chart's file on both drag routes.

#include "../bridge/BridgeTestFixture.h"

#include "chartfile/ChartFile.h"

using namespace plavo_bridge_test;
using namespace plavo_midifile_test;

namespace
{
// A minimal SVG document; its text doubles as chart bytes for every format, since the bytes are
// written as given.
const juce::String svgText = R"(<?xml version="1.0" encoding="UTF-8"?><svg xmlns="http://www.w3.org/2000/svg"/>)";

juce::String base64Of (const juce::String& text) { return juce::Base64::toBase64 (text); }

// The UTF-8 bytes without a terminating zero, to compare with a written file's contents.
Bytes bytesOf (const juce::String& text)
{
    const auto* data = reinterpret_cast<const std::uint8_t*> (text.toRawUTF8());
    return { data, data + text.getNumBytesAsUTF8() };
}
} // namespace

TEST (ChartFile, ArgumentsMakeAFileOnlyWhenTheyHoldBytesOfAKnownFormat)
{
    struct Case
    {
        juce::var content;
        juce::var label;
        juce::var format;
        std::optional<ChartFormat> made;
    };

    // Format names must match exactly in lower case, so "SVG", "pdf" and void are rejected.
    // Content must be non-empty, valid and complete base64 text, so "", "not base64!", the short
    // "QUJ" and a list are rejected. The label 7 becomes "7".
    const std::vector<Case> cases {
        { base64Of (svgText), "C", "svg", ChartFormat::svg },
        { base64Of ("PNG bytes"), "C", "png", ChartFormat::png },
        { base64Of ("{title: C}\n"), "C_Am", "cho", ChartFormat::chordPro },
        { base64Of ("x"), 7, "svg", ChartFormat::svg }, // a label is any value's text
        { base64Of ("x"), "C", "pdf", std::nullopt },
        { base64Of ("x"), "C", "SVG", std::nullopt },
        { base64Of ("x"), "C", juce::var(), std::nullopt },
        { "", "C", "svg", std::nullopt }, // no bytes
        { "not base64!", "C", "svg", std::nullopt },
        { "QUJD", "C", "svg", ChartFormat::svg }, // "ABC"
        { "QUJ", "C", "svg", std::nullopt }, // cut short
        { list ({ 1, 2 }), "C", "svg", std::nullopt },
    };

    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE ("case " + std::to_string (i));
        const auto chart = chartFileFrom (c.content, c.label, c.format);
        ASSERT_EQ (chart.has_value(), c.made.has_value());

        if (chart.has_value())
        {
            EXPECT_EQ (chart->format, *c.made);
            EXPECT_EQ (chart->label, c.label.toString());
        }
    }

    // Decoding "QUJD" gives the three bytes "ABC" with nothing appended.
    EXPECT_EQ (chartFileFrom ("QUJD", "C", "svg")->bytes, juce::MemoryBlock ("ABC", 3));
}

TEST_F (NativeBridgeTest, ExportFileOpensTheChartDialogAndWritesTheChosenFileWhole)
{
    struct Case
    {
        const char* format;
        const char* title;
        const char* proposed;
        const char* pattern;
        const char* chosen;
        const char* written;
    };

    // A chosen name gets the format's extension when its own differs: "mychart" becomes
    // mychart.svg and "song.txt" becomes song.cho. "Chart.PNG" is kept as chosen.
    const std::vector<Case> cases {
        { "svg", "Save chord chart as SVG picture", "C.svg", "*.svg", "mychart", "mychart.svg" },
        { "png", "Save chord chart as PNG picture", "C.png", "*.png", "Chart.PNG", "Chart.PNG" },
        { "cho", "Save chord chart as ChordPro file", "C.cho", "*.cho", "song.txt", "song.cho" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.format);
        dialogs.clear();

        EXPECT_EQ (call ("exportFile", { base64Of (svgText), "C", c.format }), juce::var());

        ASSERT_EQ (dialogs.size(), 1u);
        EXPECT_EQ (dialogs[0].dialog.title, c.title);
        EXPECT_EQ (dialogs[0].dialog.initialFile, documents().getChildFile (c.proposed));
        EXPECT_EQ (dialogs[0].dialog.filePatterns, c.pattern);
        EXPECT_EQ (dialogs[0].dialog.flags, 134);

        const ScratchFolder scratch;
        // Closing with a file acts as the user's choice and writes the chart there.
        dialogs[0].close (scratch / c.chosen);

        EXPECT_EQ (scratch.contents(), juce::StringArray { c.written });
        EXPECT_EQ (fileBytes (scratch / c.written), bytesOf (svgText));
        // Once the dialog has closed, the export no longer counts it as open.
        EXPECT_FALSE (bridge.getExport().isDialogOpen());
    }

    EXPECT_TRUE (failures.empty());
}

TEST_F (NativeBridgeTest, ExportFileProposesTheLabelAsALegalName)
{
    call ("exportFile", { base64Of (svgText), "a/b: C#", "svg" });
    ASSERT_EQ (dialogs.size(), 1u);
    // The label "a/b: C#" is proposed as "ab C.svg": the slash, colon and '#' are dropped.
    EXPECT_EQ (dialogs[0].dialog.initialFile, documents().getChildFile ("ab C.svg"));
}

TEST_F (NativeBridgeTest, ExportFileWithoutAChartOpensNoDialog)
{
    // Empty content, the unknown format "mid" and no arguments at all each open no dialog.
    call ("exportFile", { "", "C", "svg" });
    call ("exportFile", { base64Of (svgText), "C", "mid" });
    call ("exportFile", {});
    EXPECT_TRUE (dialogs.empty());
}

TEST_F (NativeBridgeTest, AChartThatCannotBeWrittenIsReportedAndLeavesNothingBehind)
{
    const ScratchFolder scratch;
    const auto blocker = scratch / "blocker";
    // A plain file named "blocker" stands where the chosen path needs a folder, so the write
    // cannot succeed.
    ASSERT_TRUE (blocker.replaceWithText ("a file where a folder should be"));

    call ("exportFile", { base64Of (svgText), "C", "svg" });
    ASSERT_EQ (dialogs.size(), 1u);
    dialogs[0].close (blocker.getChildFile ("chart.svg"));

    // The failure is reported as chartFile, and the scratch folder holds only the blocker, with no
    // partial chart left behind.
    EXPECT_EQ (failures, std::vector { MidiFileFailure::chartFile });
    EXPECT_EQ (scratch.contents(), juce::StringArray { "blocker" });

    // A cancelled dialog writes nothing and reports nothing.
    failures.clear();
    call ("exportFile", { base64Of (svgText), "C", "svg" });
    // Closing with an empty File is a cancel.
    dialogs.back().close (juce::File());
    EXPECT_TRUE (failures.empty());
}

TEST_F (NativeBridgeTest, AChartDialogReplacesAMidiDialog)
{
    const ScratchFolder scratch;
    call ("exportMidi", { list ({ 60 }), "C" });
    call ("exportFile", { base64Of (svgText), "C", "svg" });
    ASSERT_EQ (dialogs.size(), 2u);

    // The MIDI dialog was replaced by the chart one, so choosing a file in it writes nothing.
    dialogs[0].close (scratch / "first.mid");
    EXPECT_TRUE (scratch.contents().isEmpty()) << "the replaced dialog's choice is never written";
    dialogs[1].close (scratch / "second.svg");
    EXPECT_EQ (scratch.contents(), juce::StringArray { "second.svg" });
}

TEST_F (NativeBridgeTest, BeginDragFileWritesTheChartIntoTheDragFolderAndDragsIt)
{
    // On the native route the chart is written into the drag folder as label plus extension and
    // handed to the drag hook.
    EXPECT_EQ (call ("beginDragFile", { base64Of (svgText), "Am7", "svg" }), juce::var());

    const auto file = dragFolder().getChildFile ("Am7.svg");
    ASSERT_EQ (drags, std::vector { file });
    EXPECT_EQ (fileBytes (file), bytesOf (svgText));

    // Empty content starts no drag and reports no failure.
    call ("beginDragFile", { "", "Am7", "svg" });
    EXPECT_EQ (drags.size(), 1u) << "no chart, no drag";
    EXPECT_TRUE (failures.empty());
}

TEST_F (PageDragBridgeTest, ArmingAChartWritesItsDragFileAndAnswersItsUri)
{
    // On the page route, arming writes the file and answers its file URI. The four extra arguments
    // are ignored, and no native drag starts.
    const auto answer = call ("armDragFile", { base64Of (svgText), "C", "svg", 1, 2, 3, 4 });

    const auto file = dragFolder().getChildFile ("C.svg");
    EXPECT_EQ (answer.toString(), "file://" + file.getFullPathName());
    EXPECT_EQ (fileBytes (file), bytesOf (svgText));
    EXPECT_TRUE (bridge.getDrag().getArmedChartFile().has_value());
    EXPECT_TRUE (drags.empty());

    // A chord armed afterwards is what a drag takes; a disarm clears the chart.
    EXPECT_EQ (call ("armDrag", { list ({ 60, 64, 67 }) }).toString(), "file://" + dragFolder().getChildFile ("C-E-G.mid").getFullPathName());
    EXPECT_FALSE (bridge.getDrag().getArmedChartFile().has_value());
    call ("armDragFile", { base64Of (svgText), "C", "svg" });
    call ("disarmDrag");
    EXPECT_FALSE (bridge.getDrag().getArmedChartFile().has_value());

    // Without content, arming answers a void var.
    EXPECT_EQ (call ("armDragFile", { "", "C", "svg" }), juce::var());
}

TEST_F (PageDragBridgeTest, AChartDragFileThatCannotBeWrittenIsReportedWhenTheDragBegins)
{
    // Arming with a label no file can have beside a folder of that name:
    // the drag folder holds a folder "Blocked.svg".
    const auto blocked = dragFolder().getChildFile ("Blocked.svg");
    // The blocking folder is cleared first in case an earlier run left it, and a child is made so
    // it exists as a folder.
    blocked.deleteRecursively();
    ASSERT_TRUE (blocked.getChildFile ("inside").create().wasOk());

    EXPECT_EQ (call ("armDragFile", { base64Of (svgText), "Blocked", "svg" }), juce::var());
    // A failed write while arming stays silent; it is reported only once the drag begins, as a
    // drag failure with no drag started.
    EXPECT_TRUE (failures.empty()) << "a pointer passing over the grip reports nothing";

    call ("beginDragFile", { base64Of (svgText), "Blocked", "svg" });
    EXPECT_EQ (failures, std::vector { MidiFileFailure::drag });
    EXPECT_TRUE (drags.empty());

    // Removes the blocking folder so the shared drag folder does not break later tests.
    blocked.deleteRecursively();
}
