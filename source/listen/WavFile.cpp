/*
 * Reads a whole WAV file into memory and walks its RIFF chunks, taking the format fields from the
 * fmt chunk and the sample bytes from the data chunk. It then checks that the encoding is one of
 * those supported, decodes each frame's channels with decodeSample and stores their average as one
 * mono sample. A later fmt or data chunk replaces an earlier one.
 */
#include "WavFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace listen
{
namespace
{
    /** The WAVE format codes this reader knows. */
    constexpr std::uint16_t integerFormat = 1, floatFormat = 3, extensibleFormat = 0xfffe;

    /** The little-endian unsigned value of 1 to 4 bytes. */
    std::uint32_t readLittle (const unsigned char* p, int bytes) noexcept
    {
        std::uint32_t value = 0;
        // The highest byte is shifted in first, so the bytes 0x34, 0x12 give 0x1234.
        for (int i = bytes - 1; i >= 0; --i)
            value = (value << 8) | p[i];
        return value;
    }

    /** One sample, -1 to 1. */
    float decodeSample (const unsigned char* p, int bytes, bool isFloat) noexcept
    {
        // Float samples ignore bytes and always read four.
        if (isFloat)
        {
            float value;
            const auto bits = readLittle (p, 4);
            std::memcpy (&value, &bits, sizeof value);
            return value;
        }
        // 8-bit WAV samples are unsigned around 128: 0 gives -1 and 255 gives 0.992.
        if (bytes == 1)
            return (static_cast<float> (p[0]) - 128.0f) / 128.0f;

        const auto raw = readLittle (p, bytes);
        const auto shift = 32 - 8 * bytes; // sign-extend through the top bits
        // Example for 24 bits: shift is 8, and raw 0xffffff becomes -1 after the arithmetic shift
        // back; it is then divided by 2^23.
        const auto value = static_cast<std::int32_t> (raw << shift) >> shift;
        return static_cast<float> (value) / static_cast<float> (1u << (8 * bytes - 1));
    }
} // namespace

bool readWavFile (const std::string& path, MonoAudio& audio, std::string& error)
{
    std::ifstream in (path, std::ios::binary);
    if (! in)
    {
        error = "cannot open " + path;
        return false;
    }
    const std::vector<unsigned char> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    // Fewer than 12 bytes cannot hold the RIFF and WAVE tags.
    if (bytes.size() < 12 || std::memcmp (bytes.data(), "RIFF", 4) != 0 || std::memcmp (bytes.data() + 8, "WAVE", 4) != 0)
    {
        error = path + " is not a WAV file";
        return false;
    }

    std::uint16_t format = 0, channels = 0, bitsPerSample = 0;
    std::uint32_t rate = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;

    for (std::size_t at = 12; at + 8 <= bytes.size();)
    {
        const auto* chunk = bytes.data() + at;
        const auto size = static_cast<std::size_t> (readLittle (chunk + 4, 4));
        // The body is clamped to the bytes that remain, so a truncated data chunk yields the
        // samples actually present.
        const auto body = std::min (size, bytes.size() - at - 8);
        if (std::memcmp (chunk, "fmt ", 4) == 0 && body >= 16)
        {
            // The offsets count from the chunk's start, including its 8-byte header.
            format = static_cast<std::uint16_t> (readLittle (chunk + 8, 2));
            channels = static_cast<std::uint16_t> (readLittle (chunk + 10, 2));
            rate = readLittle (chunk + 12, 4);
            bitsPerSample = static_cast<std::uint16_t> (readLittle (chunk + 22, 2));
            if (format == extensibleFormat && body >= 26)
                format = static_cast<std::uint16_t> (readLittle (chunk + 32, 2)); // the sub-format's first two bytes
        }
        else if (std::memcmp (chunk, "data", 4) == 0)
        {
            data = chunk + 8;
            dataSize = body;
        }
        // Chunks are padded to even sizes. The step uses the declared size, not body, so a chunk
        // that runs past the end also ends the loop.
        at += 8 + size + (size & 1u);
    }

    const auto bytesPerSample = bitsPerSample / 8;
    const auto isFloat = format == floatFormat && bitsPerSample == 32;
    // Integer widths must be whole bytes from 1 to 4; 12-bit samples, for instance, are rejected.
    const auto isInteger = format == integerFormat && bytesPerSample >= 1 && bytesPerSample <= 4 && bitsPerSample % 8 == 0;
    if (data == nullptr || channels == 0 || rate == 0 || ! (isFloat || isInteger))
    {
        error = path + ": only PCM or 32-bit float WAV files can be read";
        return false;
    }

    const auto frameBytes = static_cast<std::size_t> (bytesPerSample) * channels;
    // A trailing partial frame is dropped: 10 bytes of 16-bit stereo (4 bytes per frame) give 2
    // frames.
    const auto frames = dataSize / frameBytes;
    audio.sampleRate = rate;
    audio.samples.assign (frames, 0.0f);
    for (std::size_t f = 0; f < frames; ++f)
    {
        float sum = 0.0f;
        for (std::size_t c = 0; c < channels; ++c)
            sum += decodeSample (data + f * frameBytes + c * static_cast<std::size_t> (bytesPerSample), bytesPerSample, isFloat);
        // Averaging rather than summing keeps integer inputs within -1 to 1.
        audio.samples[f] = sum / static_cast<float> (channels);
    }
    return true;
}
} // namespace listen
