// Key of a progression, estimated from the pitch classes its chords contain.
//
// 1. Histogram: each chord adds 1 to every pitch class it contains, once per
//    chord whatever its doublings or octaves (entries that are not finite
//    numbers are ignored). C-G-Am-F gives C 3 (in C, Am and F), E 2, G 2,
//    A 2, D 1, F 1, B 1 and 0 elsewhere.
// 2. Each of the 24 keys is scored by the Pearson correlation between the
//    histogram and its profile (keyProfiles.ts) turned so that index 0 lies
//    on the key's tonic.
// 3. The key is the highest correlation; on equal correlations major comes
//    before minor, then the lower tonic pitch class. The runner-up is the
//    second key of that order.
// 4. There is no key with fewer than two chords that sound a note, with a
//    histogram whose bins are all equal (nothing to correlate), or when the
//    best correlation is below 0.5.
//
// The histogram's order does not matter, so Am-F-C-G is read exactly like
// C-G-Am-F: C major (0.935), runner-up A minor (0.830). With the histogram's
// mean of 1, the covariance is the sum of (count - 1) x weight. C major:
// 2 x 6.35 on its tonic C (in three chords) + 5.19 (G) + 4.38 (E) + 3.66 (A)
// - 11.76 for the five empty bins = 14.17. A minor: its tonic A is in only
// two chords; the C in three lands on its third (2 x 5.38), + 6.33 (A) +
// 4.75 (E) + 3.34 (G) - 13.68 for the empty bins, which this profile weighs
// more (Ab 3.17, the raised seventh, among them) = 11.50. Divided by
// sqrt(12 x 19.15) and sqrt(12 x 16.01) these give 0.935 and 0.830.
//
// Correlations are computed with the histogram's deviations taken in the
// profile's index order, so keys that a symmetric histogram cannot tell
// apart (two augmented triads a third apart) get bit-identical correlations
// and the tie rule decides, not rounding.

import { MAJOR_KEY_PROFILE, MINOR_KEY_PROFILE } from "./keyProfiles.ts";
import { pitchClass, pitchClassName } from "../pitch/index.ts";

/** The mode of a key. */
export type KeyMode = "major" | "minor";

/** One key with its correlation to a histogram. */
export interface KeyCandidate {
  /** Pitch class of the tonic. */
  tonic: number;
  /** The tonic's name in the "default" spelling (C#, Eb, F#, Ab, Bb). */
  tonicName: string;
  mode: KeyMode;
  /** Pearson correlation, -1..1. */
  correlation: number;
}

/** The estimated key of a progression, with the next best reading. */
export interface KeyEstimate extends KeyCandidate {
  runnerUp: KeyCandidate;
}

/** Lowest correlation that still counts as a key. */
export const KEY_CORRELATION_THRESHOLD = 0.5;

/** Fewest chords that sound a note for a key to be estimated. */
export const KEY_MIN_CHORDS = 2;

function deviations(values: readonly number[]): number[] {
  const mean = values.reduce((sum, v) => sum + v, 0) / values.length;
  return values.map((v) => v - mean);
}

function sumOfSquares(values: readonly number[]): number {
  return values.reduce((sum, v) => sum + v * v, 0);
}

const PROFILES: readonly { mode: KeyMode; deviation: number[]; sumOfSquares: number }[] = [
  MAJOR_KEY_PROFILE,
  MINOR_KEY_PROFILE,
].map((profile, i) => {
  const deviation = deviations(profile);
  return { mode: i === 0 ? "major" : "minor", deviation, sumOfSquares: sumOfSquares(deviation) };
});

/** Counts, per pitch class, the chords that contain it (each chord once per pitch class). */
export function chordHistogram(chords: readonly (readonly number[])[]): number[] {
  const histogram = new Array<number>(12).fill(0);
  for (const chord of chords) {
    const present = new Set<number>();
    for (const note of chord) {
      if (typeof note === "number" && Number.isFinite(note)) present.add(pitchClass(note));
    }
    for (const pc of present) histogram[pc] += 1;
  }
  return histogram;
}

/**
 * All 24 keys ordered by their correlation with `histogram` (12 bins, C
 * first), best first; equal correlations put major before minor, then the
 * lower tonic. Every correlation is 0 for a histogram whose bins are all equal.
 */
export function rankKeys(histogram: readonly number[]): KeyCandidate[] {
  const h = deviations(histogram);
  const hSquares = sumOfSquares(h);
  const keys: KeyCandidate[] = [];
  for (const profile of PROFILES) {
    for (let tonic = 0; tonic < 12; tonic++) {
      let covariance = 0;
      for (let i = 0; i < 12; i++) covariance += h[(tonic + i) % 12] * profile.deviation[i];
      const correlation = hSquares === 0 ? 0 : covariance / Math.sqrt(hSquares * profile.sumOfSquares);
      keys.push({ tonic, tonicName: pitchClassName(tonic, "default"), mode: profile.mode, correlation });
    }
  }
  // A stable sort keeps the generation order (major first, tonics ascending) among equals.
  return keys.sort((a, b) => b.correlation - a.correlation);
}

/**
 * The key of a progression given as note lists, or null when there is none
 * (fewer than two sounding chords, a flat histogram, or a best correlation
 * below 0.5).
 */
export function estimateKey(chords: readonly (readonly number[])[]): KeyEstimate | null {
  const histogram = chordHistogram(chords);
  const sounding = chords.filter((chord) => chord.some((n) => typeof n === "number" && Number.isFinite(n)));
  if (sounding.length < KEY_MIN_CHORDS) return null;
  if (histogram.every((count) => count === histogram[0])) return null;
  const [best, runnerUp] = rankKeys(histogram);
  if (!(best.correlation >= KEY_CORRELATION_THRESHOLD)) return null;
  return { ...best, runnerUp };
}
