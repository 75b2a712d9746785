// plavo-listen: names the chords strummed in a WAV file.
//
//   plavo-listen [--frames] [--salience] [--timing] FILE.wav
//
// prints one line per settled chord: its start in seconds, the chord
// engine's symbol ("?" when it names none) and the notes heard, lowest first:
//   1.52 Am7 45 52 55 60 64
// --frames also prints every analysis frame as "frame END-TIME NOTES...";
// --salience adds after each frame the notes' salience, as NOTE:PERCENT of the
// loudest, for those at 5% or more;
// --timing prints to standard error how long the analysis took.
#include "listen/ChordListener.h"
#include "listen/WavFile.h"
#include "listen/tool/ChordSymbols.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

namespace
{
/** The notes as " 45 52 55". */
std::string noteList (NoteSet notes)
{
    std::string text;
    notes.forEachAscending ([&text] (int note) { text += " " + std::to_string (note); });
    return text;
}

int usage()
{
    std::fputs ("usage: plavo-listen [--frames] [--salience] [--timing] FILE.wav\n", stderr);
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    bool frames = false, timing = false, salience = false;
    std::string path;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--frames")
            frames = true;
        else if (argument == "--salience")
            salience = frames = true;
        else if (argument == "--timing")
            timing = true;
        else if (argument.starts_with ("--") || ! path.empty())
            return usage();
        else
            path = argument;
    }
    if (path.empty())
        return usage();

    listen::MonoAudio audio;
    std::string error;
    if (! listen::readWavFile (path, audio, error))
    {
        std::fprintf (stderr, "plavo-listen: %s\n", error.c_str());
        return 1;
    }
    if (! listen::isSupportedSampleRate (audio.sampleRate))
    {
        std::fprintf (stderr, "plavo-listen: %s: a sample rate of %.0f Hz is not supported (%.0f to %.0f Hz)\n",
                      path.c_str(), audio.sampleRate, listen::lowestSampleRate, listen::highestSampleRate);
        return 1;
    }

    const auto started = std::clock();
    listen::ChordListener listener (audio.sampleRate);
    listener.onChord = [] (const listen::SettledChord& chord) {
        if (chord.notes.isEmpty())
            return;
        const auto symbol = listen::chordSymbolOf (chord.notes);
        std::printf ("%.2f %s%s\n", chord.startTime, symbol.empty() ? "?" : symbol.c_str(), noteList (chord.notes).c_str());
    };
    if (frames)
        listener.onFrame = [salience] (const listen::HeardFrame& frame) {
            std::printf ("frame %.3f%s%s\n", frame.endTime, frame.onset ? " onset" : "", noteList (frame.notes).c_str());
            if (! salience)
                return;
            const auto loudest = *std::max_element (frame.salience.begin(), frame.salience.end());
            std::string text;
            for (int i = 0; i < listen::noteCount; ++i)
                if (loudest > 0.0f && frame.salience[static_cast<std::size_t> (i)] >= 0.05f * loudest)
                    text += " " + std::to_string (listen::lowestNote + i) + ":" + std::to_string (static_cast<int> (100.0f * frame.salience[static_cast<std::size_t> (i)] / loudest));
            std::printf ("salience%s\n", text.c_str());
        };

    constexpr std::size_t piece = 512; // as an audio callback would hand it over
    for (std::size_t at = 0; at < audio.samples.size(); at += piece)
        listener.process (audio.samples.data() + at, std::min (piece, audio.samples.size() - at));

    if (timing)
    {
        const auto seconds = static_cast<double> (std::clock() - started) / CLOCKS_PER_SEC;
        const auto duration = static_cast<double> (audio.samples.size()) / audio.sampleRate;
        std::fprintf (stderr, "plavo-listen: %.1f s of audio analysed in %.3f s of processor time (%.2f%% of one core)\n",
                      duration, seconds, 100.0 * seconds / duration);
    }
    return 0;
}
