#include "NoteSalience.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace listen
{
namespace
{
    /** Each partial's strength relative to the one below it. */
    constexpr double partialDecay = 0.9;

    /** Sweeps of coordinate descent at most per frame. */
    constexpr int maximumSweeps = 200;

    /** A sweep that changes no weight by more than this share of the
            largest weight ends the descent. */
    constexpr float convergedChange = 1e-4f;

    /** The magnitude of a Hann window's spectrum at an offset of delta
            bins from a partial, relative to the peak; 0 past the main lobe. */
    double hannLobe (double delta) noexcept
    {
        const auto d = std::abs (delta);
        if (d >= 2.0)
            return 0.0;
        if (d < 1e-9)
            return 1.0;
        if (std::abs (d - 1.0) < 1e-9)
            return 0.5;
        const auto sinc = std::sin (std::numbers::pi * d) / (std::numbers::pi * d);
        return std::abs (sinc / (1.0 - d * d));
    }
} // namespace

NoteSalience::NoteSalience (double sampleRate, std::size_t windowSize, const LogSpectrum& spectrum)
    : templates (static_cast<std::size_t> (noteCount * logBinCount)),
      gram (static_cast<std::size_t> (noteCount * noteCount))
{
    const auto linearCount = windowSize / 2 + 1;
    const auto nyquistPitch = 69.0 + 12.0 * std::log2 (sampleRate / 2.0 / 440.0);
    const auto lastPitch = std::min<double> (highestBinPitch + 0.5, nyquistPitch);
    std::vector<float> linear (linearCount);
    const auto inTune = LogSpectrum::tuningIndexFor (0.0);

    for (int i = 0; i < noteCount; ++i)
    {
        std::fill (linear.begin(), linear.end(), 0.0f);
        for (int h = 1;; ++h)
        {
            const auto pitch = (lowestNote + i) + 12.0 * std::log2 (static_cast<double> (h));
            if (pitch > lastPitch)
                break;
            const auto centre = spectrum.linearBinOf (pitch, 0.0);
            const auto strength = std::pow (partialDecay, h - 1);
            const auto first = static_cast<std::size_t> (std::max (0.0, std::ceil (centre - 2.0)));
            for (auto j = first; j < linearCount && static_cast<double> (j) < centre + 2.0; ++j)
            {
                // Square-root magnitudes, like the spectrum the templates are matched to.
                const auto lobe = std::sqrt (hannLobe (static_cast<double> (j) - centre));
                linear[j] = std::max (linear[j], static_cast<float> (strength * lobe));
            }
        }

        auto* column = templates.data() + static_cast<std::size_t> (i * logBinCount);
        spectrum.map (linear.data(), inTune, column);

        double length = 0.0;
        for (int k = 0; k < logBinCount; ++k)
            length += static_cast<double> (column[k]) * column[k];
        const auto scale = static_cast<float> (1.0 / std::sqrt (length));
        for (int k = 0; k < logBinCount; ++k)
            column[k] *= scale;
    }

    for (int a = 0; a < noteCount; ++a)
    {
        for (int b = 0; b < noteCount; ++b)
        {
            double dot = 0.0;
            for (int k = 0; k < logBinCount; ++k)
                dot += static_cast<double> (templateOf (lowestNote + a)[k]) * templateOf (lowestNote + b)[k];
            gram[static_cast<std::size_t> (a * noteCount + b)] = static_cast<float> (dot);
        }
    }
}

const float* NoteSalience::templateOf (int note) const noexcept
{
    return templates.data() + static_cast<std::size_t> ((note - lowestNote) * logBinCount);
}

void NoteSalience::solve (const float* logBins, std::array<float, noteCount>& salience) noexcept
{
    // Minimise |A x - y|^2 / 2 over x >= 0, that is x'Gx / 2 - b'x with
    // G = A'A and b = A'y; the gradient is G x - b, and x starts at 0.
    for (int i = 0; i < noteCount; ++i)
    {
        const auto* column = templateOf (lowestNote + i);
        float dot = 0.0f;
        for (int k = 0; k < logBinCount; ++k)
            dot += column[k] * logBins[k];
        gradient[static_cast<std::size_t> (i)] = -dot;
    }
    salience.fill (0.0f);

    for (int sweep = 0; sweep < maximumSweeps; ++sweep)
    {
        float largestChange = 0.0f, largestWeight = 0.0f;
        for (int i = 0; i < noteCount; ++i)
        {
            const auto ii = static_cast<std::size_t> (i);
            const auto diagonal = gram[ii * noteCount + ii];
            const auto next = std::max (0.0f, salience[ii] - gradient[ii] / diagonal);
            const auto change = next - salience[ii];
            if (change == 0.0f)
                continue;

            salience[ii] = next;
            const auto* row = gram.data() + ii * noteCount; // G is symmetric: row i is column i
            for (std::size_t j = 0; j < noteCount; ++j)
                gradient[j] += change * row[j];

            largestChange = std::max (largestChange, std::abs (change));
            largestWeight = std::max (largestWeight, next);
        }
        if (largestChange <= convergedChange * largestWeight)
            break;
    }
}
} // namespace listen
