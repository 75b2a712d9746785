/*
 * Checks the WAV reader against files built byte by byte in the temporary folder. A 16-bit stereo
 * file must come back as mono samples at its own rate. An unopenable path, a non-WAV file and a
 * non-PCM format code must each fail with a matching error text. wav16 assembles the bytes with
 * put, writeFile stores them, and each test passes the returned path to readWavFile.
 */
#include "listen/WavFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{
// Overwrites any earlier file of the same name, so reruns reuse the same paths.
std::string writeFile (const std::string& name, const std::vector<unsigned char>& bytes)
{
    const auto path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream (path, std::ios::binary).write (reinterpret_cast<const char*> (bytes.data()), static_cast<std::streamsize> (bytes.size()));
    return path;
}

// Appends the low bytes of value, least significant first: put (out, 16, 2) adds 0x10 and then
// 0x00.
void put (std::vector<unsigned char>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back (static_cast<unsigned char> (value >> (8 * i)));
}

/** A 16-bit WAV file of the interleaved samples, with a chunk before fmt to skip. */
std::vector<unsigned char> wav16 (std::uint16_t channels, std::uint32_t rate, const std::vector<std::int16_t>& samples)
{
    // The LIST chunk declares 3 bytes and carries one pad byte after them, so fmt starts at byte
    // 24 and the reader must step over an odd-sized chunk to reach it.
    std::vector<unsigned char> out { 'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0 };
    out.insert (out.end(), { 'f', 'm', 't', ' ' });
    put (out, 16, 4);
    put (out, 1, 2);
    put (out, channels, 2);
    put (out, rate, 4);
    put (out, rate * channels * 2, 4);
    put (out, channels * 2u, 2);
    put (out, 16, 2);
    out.insert (out.end(), { 'd', 'a', 't', 'a' });
    put (out, static_cast<std::uint32_t> (samples.size() * 2), 4);
    for (auto s : samples)
        put (out, static_cast<std::uint16_t> (s), 2);
    return out;
}
} // namespace

TEST (WavFile, ReadsSixteenBitStereoMixedToMono)
{
    listen::MonoAudio audio;
    std::string error;
    // Each stereo pair becomes its average over 32768. For example, (16384 + 0) / 2 / 32768 =
    // 0.25, the two -32768 give -1, and 100 with -100 cancel to 0.
    ASSERT_TRUE (listen::readWavFile (writeFile ("plavo-wav-stereo.wav", wav16 (2, 48000, { 16384, 0, -32768, -32768, 100, -100 })), audio, error)) << error;
    EXPECT_EQ (audio.sampleRate, 48000.0);
    ASSERT_EQ (audio.samples.size(), 3u);
    EXPECT_FLOAT_EQ (audio.samples[0], 0.25f);
    EXPECT_FLOAT_EQ (audio.samples[1], -1.0f);
    EXPECT_FLOAT_EQ (audio.samples[2], 0.0f);
}

TEST (WavFile, RefusesWhatItCannotRead)
{
    listen::MonoAudio audio;
    std::string error;
    EXPECT_FALSE (listen::readWavFile ("/nonexistent/plavo.wav", audio, error));
    EXPECT_NE (error.find ("cannot open"), std::string::npos);

    EXPECT_FALSE (listen::readWavFile (writeFile ("plavo-wav-text.wav", { 'h', 'e', 'l', 'l', 'o' }), audio, error));
    EXPECT_NE (error.find ("not a WAV file"), std::string::npos);

    auto adpcm = wav16 (1, 44100, { 1, 2 });
    adpcm[32] = 2; // the format code: past the 12-byte header, the 12-byte LIST chunk and the fmt chunk's 8-byte head
    EXPECT_FALSE (listen::readWavFile (writeFile ("plavo-wav-adpcm.wav", adpcm), audio, error));
    EXPECT_NE (error.find ("only PCM"), std::string::npos);
}
