#pragma once

// Signals for the recogniser's tests: synthetic harmonic tones, pink noise,
// and strums rendered by fluidsynth from the FluidR3_GM soundfont.

#include "listen/WavFile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace listen::testing
{
/** The soundfont the tests render with (the benchmark's figures use another). */
inline const std::string renderFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

/** A note held for seconds with partials 1..8 falling off like a plucked
        string's, added into out from sample start on, at 44.1 kHz. */
inline void addTone (std::vector<float>& out, int note, std::size_t start, double seconds, double cents = 0.0)
{
    const auto rate = 44100.0;
    const auto hz = 440.0 * std::exp2 ((note - 69 + cents / 100.0) / 12.0);
    const auto length = static_cast<std::size_t> (seconds * rate);
    if (out.size() < start + length)
        out.resize (start + length, 0.0f);
    for (std::size_t i = 0; i < length; ++i)
    {
        const auto t = static_cast<double> (i) / rate;
        double value = 0.0;
        for (int h = 1; h <= 8 && h * hz < rate / 2; ++h)
            value += std::pow (0.6, h - 1) * std::sin (2.0 * std::numbers::pi * h * hz * t);
        out[start + i] += static_cast<float> (0.05 * value * std::exp (-2.0 * t));
    }
}

/** Adds pink noise (Paul Kellet's filter on seeded white noise) at the
        given ratio, in dB, of the signal's RMS to the noise's. */
inline void addPinkNoise (std::vector<float>& signal, double snrDb, unsigned seed = 1)
{
    std::mt19937 random (seed);
    std::normal_distribution<double> white (0.0, 1.0);
    std::vector<double> noise (signal.size());
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    double signalPower = 0, noisePower = 0;
    for (std::size_t i = 0; i < signal.size(); ++i)
    {
        const auto w = white (random);
        b0 = 0.99886 * b0 + w * 0.0555179;
        b1 = 0.99332 * b1 + w * 0.0750759;
        b2 = 0.96900 * b2 + w * 0.1538520;
        b3 = 0.86650 * b3 + w * 0.3104856;
        b4 = 0.55000 * b4 + w * 0.5329522;
        b5 = -0.7616 * b5 - w * 0.0168980;
        noise[i] = b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362;
        b6 = w * 0.115926;
        signalPower += static_cast<double> (signal[i]) * signal[i];
        noisePower += noise[i] * noise[i];
    }
    const auto gain = std::sqrt (signalPower / noisePower) * std::pow (10.0, -snrDb / 20.0);
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] += static_cast<float> (gain * noise[i]);
}

/** One strum: the notes (lowest string first) struck 15 ms apart on a
        General MIDI program, held for two seconds. */
struct Strum
{
    int program;
    std::vector<int> notes;
};

/** Writes a one-track standard MIDI file with the strums one after
        another, every two and a half seconds from 0.5 s on. */
inline void writeStrumsMidi (const std::string& path, const std::vector<Strum>& strums)
{
    // 480 ticks per quarter note at 120 bpm: 960 ticks per second.
    std::vector<unsigned char> track;
    std::uint32_t lastTick = 0;
    auto event = [&] (std::uint32_t tick, std::vector<unsigned char> bytes) {
        auto delta = tick - lastTick;
        lastTick = tick;
        unsigned char buffer[4];
        int n = 0;
        buffer[n++] = delta & 0x7f;
        while ((delta >>= 7) > 0)
            buffer[n++] = static_cast<unsigned char> (0x80 | (delta & 0x7f));
        while (n > 0)
            track.push_back (buffer[--n]);
        track.insert (track.end(), bytes.begin(), bytes.end());
    };

    for (std::size_t s = 0; s < strums.size(); ++s)
    {
        const auto start = static_cast<std::uint32_t> (480 + 2400 * s);
        event (start, { 0xc0, static_cast<unsigned char> (strums[s].program) });
        for (std::size_t i = 0; i < strums[s].notes.size(); ++i)
            event (start + static_cast<std::uint32_t> (14 * i), { 0x90, static_cast<unsigned char> (strums[s].notes[i]), 96 });
        for (auto note : strums[s].notes)
            event (start + 1920, { 0x80, static_cast<unsigned char> (note), 0 });
    }
    event (lastTick + 480, { 0xff, 0x2f, 0x00 });

    std::ofstream out (path, std::ios::binary);
    const unsigned char header[] = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xe0, 'M', 'T', 'r', 'k' };
    out.write (reinterpret_cast<const char*> (header), sizeof header);
    const auto size = static_cast<std::uint32_t> (track.size());
    const unsigned char length[] = { static_cast<unsigned char> (size >> 24), static_cast<unsigned char> (size >> 16),
                                     static_cast<unsigned char> (size >> 8), static_cast<unsigned char> (size) };
    out.write (reinterpret_cast<const char*> (length), 4);
    out.write (reinterpret_cast<const char*> (track.data()), static_cast<std::streamsize> (track.size()));
}

/** The strums rendered by fluidsynth at 44.1 kHz, reverb and chorus off,
        mixed to mono; empty when fluidsynth fails. */
inline std::vector<float> renderStrums (const std::vector<Strum>& strums, const std::string& name)
{
    const auto folder = std::filesystem::temp_directory_path() / "plavo-listen-tests";
    std::filesystem::create_directories (folder);
    const auto midi = (folder / (name + ".mid")).string();
    const auto wav = (folder / (name + ".wav")).string();
    writeStrumsMidi (midi, strums);

    const auto command = "fluidsynth -ni -q -R 0 -C 0 -g 0.5 -r 44100 -T wav -F '" + wav + "' '" + renderFont + "' '" + midi + "' >/dev/null 2>&1";
    if (std::system (command.c_str()) != 0)
        return {};

    MonoAudio audio;
    std::string error;
    if (! readWavFile (wav, audio, error))
        return {};
    return audio.samples;
}
} // namespace listen::testing
