/*
 * Turns mono samples into analysis frames and settled chords. process collects samples hop by hop
 * into a sliding window, and each full hop runs analyseFrame. That transforms the Hann-windowed
 * samples, updates the tuning, maps to log bins, marks strums from the rise of those bins, then
 * solves salience and picks the sounding notes. Each frame goes to onFrame, and each change the
 * smoother reports goes to onChord. Between frames it carries the window, the previous log bins,
 * the onset gap counter and the strum time.
 */
#include "ChordListener.h"

#include "ChordFit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace listen
{
ChordListener::ChordListener (double sampleRate)
    : rate (sampleRate),
      sizes (frameSizesFor (sampleRate)),
      fft (sizes.window),
      logSpectrum (sampleRate, sizes.window),
      tuning (sampleRate, sizes.window),
      salienceSolver (sampleRate, sizes.window, logSpectrum),
      window (sizes.window),
      recent (sizes.window),
      spectrum (sizes.window),
      magnitudes (sizes.window / 2 + 1),
      rootMagnitudes (sizes.window / 2 + 1),
      logBins (logBinCount),
      previousLogBins (logBinCount)
{
    // Periodic Hann: dividing by n, not n − 1, leaves the last coefficient just above zero.
    for (std::size_t i = 0; i < sizes.window; ++i)
        window[i] = static_cast<float> (0.5 - 0.5 * std::cos (2.0 * std::numbers::pi * static_cast<double> (i) / static_cast<double> (sizes.window)));
}

void ChordListener::reset() noexcept
{
    std::fill (recent.begin(), recent.end(), 0.0f);
    std::fill (previousLogBins.begin(), previousLogBins.end(), 0.0f);
    pending = 0;
    fed = 0;
    // Starting at the gap lets the first strum after a reset be marked at once, since the counter
    // passes the gap on the next frame.
    sinceOnset = onsetGapFrames;
    strumTime = 0.0;
    tuning.reset();
    smoother.reset();
}

void ChordListener::process (const float* samples, std::size_t count) noexcept
{
    while (count > 0)
    {
        // Takes at most what the hop still lacks: with a hop of 1024 and 1000 samples pending, 24
        // are taken, a frame is analysed, and the loop goes on with the rest.
        const auto n = std::min (count, sizes.hop - pending);
        // New samples fill the last hop-sized slot of recent after those already pending, so
        // recent stays oldest first.
        std::copy (samples, samples + n, recent.end() - static_cast<std::ptrdiff_t> (sizes.hop - pending));
        pending += n;
        fed += n;
        samples += n;
        count -= n;

        if (pending == sizes.hop)
        {
            analyseFrame();
            // Shifting left by one hop frees the last hop for new samples, so successive windows
            // overlap by window minus hop.
            std::copy (recent.begin() + static_cast<std::ptrdiff_t> (sizes.hop), recent.end(), recent.begin());
            pending = 0;
        }
    }
}

void ChordListener::analyseFrame() noexcept
{
    const auto n = sizes.window;
    for (std::size_t i = 0; i < n; ++i)
        spectrum[i] = { recent[i] * window[i], 0.0f };
    fft.forward (spectrum.data());

    // A full-scale sine peaks at 1: the Hann window's sum is n / 2.
    const auto scale = 4.0f / static_cast<float> (n);
    for (std::size_t j = 0; j <= n / 2; ++j)
    {
        magnitudes[j] = std::abs (spectrum[j]) * scale;
        rootMagnitudes[j] = std::sqrt (magnitudes[j]);
    }

    double power = 0.0;
    for (auto i = n - sizes.hop; i < n; ++i)
        power += static_cast<double> (recent[i]) * recent[i];
    // Uses only the newest hop, so the level drops one hop after a sound ends; 1e-12 keeps log10
    // finite, and digital silence reads −120 dB.
    const auto levelDb = static_cast<float> (10.0 * std::log10 (power / static_cast<double> (sizes.hop) + 1e-12));
    const auto audible = levelDb > silenceDb;

    if (audible)
        tuning.addFrame (magnitudes.data());
    // Mapped every frame, audible or not, so previousLogBins follows a decay into silence.
    logSpectrum.map (rootMagnitudes.data(), LogSpectrum::tuningIndexFor (tuning.cents()), logBins.data());

    // before starts above zero so that, after an all-zero frame, any positive rise still exceeds
    // onsetRise times it.
    float rise = 0.0f, before = 1e-9f;
    for (int k = 0; k < logBinCount; ++k)
    {
        rise += std::max (0.0f, logBins[k] - previousLogBins[k]);
        before += previousLogBins[k];
    }
    std::copy (logBins.begin(), logBins.end(), previousLogBins.begin());

    HeardFrame frame;
    frame.endTime = static_cast<double> (fed) / rate;
    frame.levelDb = levelDb;
    ++sinceOnset;
    // Not while the first window is still filling: anything would rise against its zeros.
    const auto windowFilled = fed >= sizes.window;
    // A previous total of 4.0, for instance, needs a summed positive rise above 1.0, and nine
    // frames must have passed since the last marked strum.
    frame.onset = audible && windowFilled && sinceOnset > onsetGapFrames && rise > onsetRise * before;
    if (frame.onset)
        sinceOnset = 0;

    if (audible)
    {
        salienceSolver.solve (logBins.data(), salience);
        frame.notes = soundingNotes();
        frame.salience = salience;
    }

    if (onFrame)
        onFrame (frame);

    const auto change = smoother.addFrame (frame.onset, frame.notes);
    // The smoother reports zero frames only on the frame where it took a strum; the strum's start
    // is placed one hop before this frame's end.
    if (smoother.framesSinceStrum() == 0) // a strum began here, a hop ago at most
        strumTime = frame.endTime - static_cast<double> (sizes.hop) / rate;

    if (change != OnsetSmoother::Change::none && onChord)
        onChord ({ change == OnsetSmoother::Change::settled ? strumTime : frame.endTime, smoother.heldNotes() });
}

NoteSet ChordListener::soundingNotes() const noexcept
{
    // The candidates: notes a guitar sounds, salient enough.
    float loudest = 0.0f;
    for (auto note = lowestSoundingNote; note <= highestSoundingNote; ++note)
        loudest = std::max (loudest, salience[static_cast<std::size_t> (note - lowestNote)]);
    NoteSet notes;
    if (loudest <= 0.0f)
        return notes;

    const auto strongestBin = *std::max_element (logBins.begin(), logBins.end());
    // Reads bins k − 1 to k + 1, so binOfNote must stay at least one bin inside logBins for every
    // note in the sounding range.
    const auto fundamentalSounds = [&] (int note) {
        const auto k = binOfNote (note);
        return std::max ({ logBins[static_cast<std::size_t> (k - 1)], logBins[static_cast<std::size_t> (k)], logBins[static_cast<std::size_t> (k + 1)] })
            >= fundamentalFloor * strongestBin;
    };

    // The chroma: each pitch class's most salient note, faint ones left out.
    std::array<float, 12> chroma {};
    int bass = -1;
    for (auto note = lowestSoundingNote; note <= highestSoundingNote; ++note)
    {
        const auto s = salience[static_cast<std::size_t> (note - lowestNote)];
        // A note below noteThreshold of the loudest, or with too weak a fundamental, adds nothing
        // to the chroma and cannot become the bass.
        if (s < noteThreshold * loudest || ! fundamentalSounds (note))
            continue;
        auto& c = chroma[static_cast<std::size_t> (note % 12)];
        c = std::max (c, s / loudest);
        // The bass must be clear on its own: a faint low note would be read as an inversion.
        if (bass < 0 && s >= bassThreshold * loudest)
            bass = note % 12;
    }

    const auto chord = ChordFit::fit (chroma, bass);
    for (auto note = lowestSoundingNote; note <= highestSoundingNote; ++note)
    {
        const auto s = salience[static_cast<std::size_t> (note - lowestNote)];
        // Until a note is kept, a note must clear bassThreshold, so the lowest note of the set is
        // strong. With loudest 1.0, a chord-tone E at 0.2 below everything is dropped, but a G at
        // 0.2 above a kept C is added.
        const auto threshold = notes.isEmpty() ? bassThreshold : noteThreshold;
        if (((chord >> (note % 12)) & 1u) != 0 && s >= threshold * loudest && fundamentalSounds (note))
            notes.add (note);
    }
    return notes;
}
} // namespace listen
