#pragma once

// Chord charts: the files of chord diagrams and chord charts that the page
// draws (SVG and PNG pictures, ChordPro texts) and hands over as bytes, and
// how the editor names and writes them. The export through a save dialog is
// MidiFileExport's, the drag MidiFileDrag's, so that one dialog and one drag
// source serve every file the editor writes.

#include <juce_core/juce_core.h>

#include <optional>

/** The kinds of chart file the page makes. */
enum class ChartFormat
{
    /** An SVG picture (".svg"). */
    svg,

    /** A PNG picture (".png"). */
    png,

    /** A ChordPro text (".cho"). */
    chordPro
};

/** A chart file as the page gave it. */
struct ChartFile
{
    /** The file's content. */
    juce::MemoryBlock bytes;

    /** What kind of file it is. */
    ChartFormat format = ChartFormat::svg;

    /** What the file is named after (the chord's or the recall's label). */
    juce::String label;
};

/** The format the page names "svg", "png" or "cho"; nothing for any other value. */
std::optional<ChartFormat> chartFormatNamed (const juce::String& name);

/** The file extension of a format, without the dot: "svg", "png", "cho". */
juce::String chartExtension (ChartFormat format);

/** The title of the save dialog for a format ("Save chord chart as SVG picture", ...). */
juce::String chartDialogTitle (ChartFormat format);

/** The chart file of a call's arguments: the content as base64 text, the
    label (any value, as its text) and the format's name. Nothing when the
    content is not base64 text of at least one byte or the format is unknown. */
std::optional<ChartFile> chartFileFrom (const juce::var& content, const juce::var& label, const juce::var& format);

/** Writes the chart's bytes to target, replacing it whole or not at all. */
bool writeChartFile (const ChartFile& chart, const juce::File& target);

/** Where the drag file of a chart lives: <temp folder>/Plavo/<legal label>.<extension> */
juce::File chartDragFile (const ChartFile& chart);
