#pragma once

// Listening: reading WAV files into plain buffers (see ListenFormat.h).

#include <string>
#include <vector>

namespace listen
{
/** A WAV file's samples mixed down to mono. */
struct MonoAudio
{
    /** The samples, -1 to 1. */
    std::vector<float> samples;

    /** Samples per second. */
    double sampleRate = 0.0;
};

/** Reads a RIFF WAVE file of 8, 16, 24 or 32-bit integer or 32-bit float
        samples (plain or extensible format), any number of channels, mixed down
        to mono. Returns false, with a message in error, for a file that is
        missing or not such a file. */
bool readWavFile (const std::string& path, MonoAudio& audio, std::string& error);
} // namespace listen
