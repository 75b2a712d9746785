#pragma once

// Listening: the fast Fourier transform behind the spectrum.

#include <complex>
#include <cstddef>
#include <vector>

/** An in-place radix-2 complex FFT of one fixed size. Its tables are built in
    the constructor; transforms allocate nothing. */
class Fft
{
public:
    /** A transform of size points; size must be a power of two, at least 2. */
    explicit Fft (std::size_t size);

    /** The number of points. */
    std::size_t size() const noexcept { return n; }

    /** Replaces data (size() values) by its forward transform,
        X[k] = sum over t of x[t] e^(-2 pi i k t / size). */
    void forward (std::complex<float>* data) const noexcept;

private:
    /** The number of points. */
    std::size_t n;

    /** e^(-2 pi i k / n) for k < n / 2. */
    std::vector<std::complex<float>> twiddles;

    /** The bit-reversed index of each index. */
    std::vector<std::size_t> reversed;
};
