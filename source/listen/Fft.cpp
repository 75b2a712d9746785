/*
 * Performs an in-place iterative radix-2 FFT: the constructor precomputes twiddle factors for half
 * the circle and the bit-reversal permutation for one size, and forward reorders the input by that
 * permutation, then merges ever longer blocks with butterflies that read both tables.
 */
#include "Fft.h"

#include <bit>
#include <cmath>
#include <numbers>
#include <utility>

Fft::Fft (std::size_t size)
    : n (size),
      twiddles (size / 2),
      reversed (size)
{
    for (std::size_t k = 0; k < n / 2; ++k)
    {
        const auto angle = -2.0 * std::numbers::pi * static_cast<double> (k) / static_cast<double> (n);
        twiddles[k] = { static_cast<float> (std::cos (angle)), static_cast<float> (std::sin (angle)) };
    }

    // For a power of two the trailing zero count is log2 n, e.g. 10 bits for 1024, where index 1
    // reverses to 512.
    const auto bits = std::countr_zero (n);
    for (std::size_t i = 0; i < n; ++i)
    {
        std::size_t r = 0;
        for (int b = 0; b < bits; ++b)
            r |= ((i >> b) & 1u) << (bits - 1 - b);
        reversed[i] = r;
    }
}

void Fft::forward (std::complex<float>* data) const noexcept
{
    // Swapping only when i is below its partner moves each pair once; swapping at both ends would
    // undo it.
    for (std::size_t i = 0; i < n; ++i)
        if (i < reversed[i])
            std::swap (data[i], data[reversed[i]]);

    // Butterflies: blocks of length 2, 4, ... n; the twiddle of position k in
    // a block of length len is twiddles[k * n / len].
    for (std::size_t len = 2; len <= n; len <<= 1)
    {
        const auto half = len / 2;
        const auto step = n / len;
        for (std::size_t start = 0; start < n; start += len)
        {
            for (std::size_t k = 0; k < half; ++k)
            {
                const auto t = twiddles[k * step] * data[start + k + half];
                const auto u = data[start + k];
                data[start + k] = u + t;
                data[start + k + half] = u - t;
            }
        }
    }
}
