/*
 * Checks Fft::forward against a direct discrete Fourier transform summed in double precision. The
 * sizes are 2, 16 and 256, and the input is a complex signal of a sine plus a stepped ramp, with a
 * cosine in the imaginary part. Every output bin must match within 1e-3.
 */
#include "listen/Fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

TEST (Fft, MatchesTheDirectTransformOfAMixedSignal)
{
    for (const std::size_t n : { std::size_t { 2 }, std::size_t { 16 }, std::size_t { 256 } })
    {
        std::vector<std::complex<float>> data (n);
        for (std::size_t t = 0; t < n; ++t)
            data[t] = { static_cast<float> (std::sin (0.3 * t) + 0.25 * (t % 3)), static_cast<float> (std::cos (1.7 * t)) };
        // Kept because forward transforms data in place.
        const auto input = data;

        Fft (n).forward (data.data());

        for (std::size_t k = 0; k < n; ++k)
        {
            std::complex<double> expected;
            // Each term is input[t] · e^(−2πi·k·t/n).
            for (std::size_t t = 0; t < n; ++t)
                expected += std::complex<double> (input[t]) * std::polar (1.0, -2.0 * std::numbers::pi * static_cast<double> (k * t) / static_cast<double> (n));
            EXPECT_NEAR (data[k].real(), expected.real(), 1e-3) << "n " << n << ", k " << k;
            EXPECT_NEAR (data[k].imag(), expected.imag(), 1e-3) << "n " << n << ", k " << k;
        }
    }
}
