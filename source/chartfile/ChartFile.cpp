/*
 * A table maps each ChartFormat to its page name, its extension and its dialog title, and lookups
 * in either direction scan that table. chartFileFrom turns a call's arguments into a ChartFile by
 * checking the format and decoding the base64 content. Writing and naming the drag file reuse the
 * shared whole-file writer and the drag folder naming.
 */
#include "ChartFile.h"

#include "../midifile/MidiFileNames.h"
#include "../midifile/WholeFileWrite.h"

namespace
{
struct FormatEntry
{
    ChartFormat format;
    const char* name;
    const char* extension;
    const char* dialogTitle;
};

const FormatEntry formats[] = {
    { ChartFormat::svg, "svg", "svg", "Save chord chart as SVG picture" },
    { ChartFormat::png, "png", "png", "Save chord chart as PNG picture" },
    { ChartFormat::chordPro, "cho", "cho", "Save chord chart as ChordPro file" },
};

const FormatEntry& entryOf (ChartFormat format)
{
    for (const auto& entry : formats)
        if (entry.format == format)
            return entry;

    // A format missing from the table asserts in debug builds and falls back to the first entry,
    // svg.
    jassertfalse;
    return formats[0];
}
} // namespace

std::optional<ChartFormat> chartFormatNamed (const juce::String& name)
{
    for (const auto& entry : formats)
        if (name == entry.name)
            return entry.format;

    return std::nullopt;
}

juce::String chartExtension (ChartFormat format) { return entryOf (format).extension; }

juce::String chartDialogTitle (ChartFormat format) { return entryOf (format).dialogTitle; }

std::optional<ChartFile> chartFileFrom (const juce::var& content, const juce::var& label, const juce::var& format)
{
    // The format value is compared by its text, and the comparison is case-sensitive, so "PNG"
    // matches no entry.
    const auto chartFormat = chartFormatNamed (format.toString());

    if (! chartFormat.has_value() || ! content.isString())
        return std::nullopt;

    juce::MemoryOutputStream bytes;

    // Both invalid base64 and text that decodes to zero bytes, such as an empty string, give
    // nothing.
    if (! juce::Base64::convertFromBase64 (bytes, content.toString()) || bytes.getDataSize() == 0)
        return std::nullopt;

    return ChartFile { bytes.getMemoryBlock(), *chartFormat, label.toString() };
}

bool writeChartFile (const ChartFile& chart, const juce::File& target)
{
    // The lambda returns whether the stream accepted every byte, and writeWholeFile receives that
    // result.
    return writeWholeFile (target, [&chart] (juce::OutputStream& stream) { return stream.write (chart.bytes.getData(), chart.bytes.getSize()); });
}

juce::File chartDragFile (const ChartFile& chart)
{
    return fileIn (dragFileFolder(), chart.label, chartExtension (chart.format));
}
