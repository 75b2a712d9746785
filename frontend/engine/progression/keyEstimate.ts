// Key of a progression, estimated from the pitch classes its chords contain,
// their roots, and where the loop starts and ends.
//
// 1. Each chord is read: its sounding pitch classes (entries that are not
//    finite numbers are ignored, a chord without any takes no part), and the
//    root and third of its first name (`identifyChord`); a chord with no name
//    or only a rootless one has no root.
// 2. Weighted histogram: each chord adds 1 to every pitch class it contains,
//    once per chord whatever its doublings or octaves, and ROOT_WEIGHT (0.5)
//    more to its root. C-G-Am-F gives C 3.5 (in C, Am and F, root of C),
//    G 2.5, A 2.5, E 2, F 1.5, D 1, B 1 and 0 elsewhere.
// 3. Each of the 24 keys gets the Pearson correlation between the histogram
//    and its profile (keyProfiles.ts) turned so that index 0 lies on the
//    key's tonic, and a score: the correlation plus
//      FIRST_CHORD_PRIOR  0.3  when the first chord is the key's tonic chord,
//      LAST_CHORD_PRIOR   0.1  when the last chord is,
//      TONIC_TRIAD_BONUS  0.1  when the key's tonic triad sounds in a chord
//                              whose root is the tonic.
//    A tonic chord stands on the tonic with the key's third (major 4, minor
//    3 semitones) or with no third at all (C5 and Csus4 count for C major and
//    C minor alike).
// 4. Only keys that correlate at least 0.5 compete; the key is the highest
//    score among them; on equal scores major comes before minor, then the
//    lower tonic pitch class. The runner-up is the next key of that order.
// 5. There is no key with fewer than two chords that sound a note, with a
//    histogram whose bins are all equal (nothing to correlate), or when the
//    best correlation is below 0.5.
//
// Worked example, the two-chord vamp Em D (E G B, D F# A): the histogram is
// E 1.5, D 1.5, G 1, B 1, F# 1, A 1, mean 7/12; its squared deviations sum
// to 4.4167. The covariance with a profile is the sum of count x weight
// minus the mean times the sum of the profile's weights (41.79 major, 44.51
// minor):
//   D major: 1.5(6.35) + 1.5(3.48) E + 4.38 F# + 4.09 G + 5.19 A + 3.66 B
//            - 24.378 = 7.688; / sqrt(4.4167 x 19.146) -> r = 0.836
//   E minor: 1.5(6.33) + 1.5(3.34) D + 3.52 F# + 5.38 G + 3.53 A + 4.75 B
//            - 25.964 = 5.721; / sqrt(4.4167 x 16.007) -> r = 0.680
// The histogram alone says D major, but Em opens the loop: E minor scores
// 0.680 + 0.3 (first chord) + 0.1 (its tonic triad sounds) = 1.080 against
// D major's 0.836 + 0.1 (last chord) + 0.1 = 1.036, so Em D reads E minor and
// D Em reads D major (0.836 + 0.3 + 0.1 = 1.236).
//
// Correlations are computed with the histogram's deviations taken in the
// profile's index order, so keys that a symmetric histogram cannot tell
// apart (two augmented triads a third apart) get bit-identical correlations
// and the tie rule decides, not rounding.

import { MAJOR_KEY_PROFILE, MINOR_KEY_PROFILE } from "./keyProfiles.ts";
import { CHORD_DICTIONARY, identifyChord } from "../chords/index.ts";
import { mod, pitchClass, pitchClassName } from "../pitch/index.ts";

/** The mode of a key. */
export type KeyMode = "major" | "minor";

/** One key with its correlation to a histogram. */
export interface KeyCandidate {
  /** Pitch class of the tonic. */
  tonic: number;
  /** The tonic's name in the "default" spelling (C#, Eb, F#, Ab, Bb). */
  tonicName: string;
  mode: KeyMode;
  /** Pearson correlation of the weighted histogram with the key's profile, -1..1. */
  correlation: number;
  /** The correlation plus the key's bonuses; keys are ranked by it. */
  score: number;
}

/** The estimated key of a progression, with the next best reading. */
export interface KeyEstimate extends KeyCandidate {
  runnerUp: KeyCandidate;
}

/** Lowest correlation that still counts as a key. */
export const KEY_CORRELATION_THRESHOLD = 0.5;

/** Fewest chords that sound a note for a key to be estimated. */
export const KEY_MIN_CHORDS = 2;

/** What a chord's root adds to its bin beyond the 1 that every chord tone adds. */
export const ROOT_WEIGHT = 0.5;

/** Bonus of the key whose tonic chord is the first chord. */
export const FIRST_CHORD_PRIOR = 0.3;

/** Bonus of the key whose tonic chord is the last chord. */
export const LAST_CHORD_PRIOR = 0.1;

/** Bonus of a key whose tonic triad sounds in one of the chords. */
export const TONIC_TRIAD_BONUS = 0.1;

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

/** One chord as the estimate reads it. */
interface ChordReading {
  /** Pitch classes it sounds. */
  pitchClasses: Set<number>;
  /** Root of its first reading when that root sounds; null otherwise. */
  root: number | null;
  /** 4 for a major third above the root, 3 for a minor third, null for neither (power chords, suspensions). */
  third: number | null;
}

/** Reads a chord: its pitch classes, and the root and third of the name it gets. */
export function readChord(chord: readonly number[]): ChordReading {
  const notes = chord.filter((n) => typeof n === "number" && Number.isFinite(n));
  const pitchClasses = new Set(notes.map(pitchClass));
  const match = identifyChord(notes).matches[0];
  if (match === undefined || match.rootless) return { pitchClasses, root: null, third: null };
  const intervals = CHORD_DICTIONARY.find((q) => q.symbol === match.quality)?.intervals ?? [];
  const third = intervals.includes(4) ? 4 : intervals.includes(3) ? 3 : null;
  return { pitchClasses, root: match.root, third };
}

/** `chordHistogram` of the chords with each root (of `readings`, one per chord) weighing ROOT_WEIGHT more. */
export function weightedHistogram(chords: readonly (readonly number[])[], readings: readonly ChordReading[]): number[] {
  const histogram = chordHistogram(chords);
  for (const reading of readings) {
    if (reading.root !== null) histogram[reading.root] += ROOT_WEIGHT;
  }
  return histogram;
}

/** The interval of a key's third above its tonic. */
const thirdOfMode = (mode: KeyMode) => (mode === "major" ? 4 : 3);

/** The chord stands on the key's tonic with the key's third, or with no third at all. */
function isTonicChord(reading: ChordReading | undefined, key: Pick<KeyCandidate, "tonic" | "mode">): boolean {
  if (reading === undefined || reading.root !== key.tonic) return false;
  return reading.third === null || reading.third === thirdOfMode(key.mode);
}

/** The chord stands on the key's tonic and sounds its tonic triad (root, the key's third, fifth). */
function soundsTonicTriad(reading: ChordReading, key: Pick<KeyCandidate, "tonic" | "mode">): boolean {
  const { tonic, mode } = key;
  const has = (interval: number) => reading.pitchClasses.has(mod(tonic + interval, 12));
  return reading.root === tonic && has(thirdOfMode(mode)) && has(7);
}

/** The bonuses of one key for the chords read: first and last chord on its tonic, its tonic triad sounding. */
export function keyBonus(readings: readonly ChordReading[], key: Pick<KeyCandidate, "tonic" | "mode">): number {
  let bonus = 0;
  if (isTonicChord(readings[0], key)) bonus += FIRST_CHORD_PRIOR;
  if (isTonicChord(readings[readings.length - 1], key)) bonus += LAST_CHORD_PRIOR;
  if (readings.some((reading) => soundsTonicTriad(reading, key))) bonus += TONIC_TRIAD_BONUS;
  return bonus;
}

/**
 * All 24 keys ordered by their score (the correlation with `histogram`, 12
 * bins, C first, plus `bonus` of the key), best first; equal scores put
 * major before minor, then the lower tonic. Every correlation is 0 for a
 * histogram whose bins are all equal.
 */
export function rankKeys(
  histogram: readonly number[],
  bonus: (key: Pick<KeyCandidate, "tonic" | "mode">) => number = () => 0,
): KeyCandidate[] {
  const h = deviations(histogram);
  const hSquares = sumOfSquares(h);
  const keys: KeyCandidate[] = [];
  for (const profile of PROFILES) {
    for (let tonic = 0; tonic < 12; tonic++) {
      let covariance = 0;
      for (let i = 0; i < 12; i++) covariance += h[(tonic + i) % 12] * profile.deviation[i];
      const correlation = hSquares === 0 ? 0 : covariance / Math.sqrt(hSquares * profile.sumOfSquares);
      const score = correlation + bonus({ tonic, mode: profile.mode });
      keys.push({ tonic, tonicName: pitchClassName(tonic, "default"), mode: profile.mode, correlation, score });
    }
  }
  // A stable sort keeps the generation order (major first, tonics ascending) among equals.
  return keys.sort((a, b) => b.score - a.score);
}

/**
 * The key of a progression given as note lists, or null when there is none
 * (fewer than two sounding chords, a flat histogram, or a best correlation
 * below 0.5). Only keys that correlate at least 0.5 compete on their scores.
 */
export function estimateKey(chords: readonly (readonly number[])[]): KeyEstimate | null {
  const readings = chords.map(readChord).filter((reading) => reading.pitchClasses.size > 0);
  if (readings.length < KEY_MIN_CHORDS) return null;
  const histogram = weightedHistogram(chords, readings);
  if (histogram.every((count) => count === histogram[0])) return null;
  const ranked = rankKeys(histogram, (key) => keyBonus(readings, key));
  const eligible = (key: KeyCandidate) => key.correlation >= KEY_CORRELATION_THRESHOLD;
  const [best, runnerUp] = [...ranked.filter(eligible), ...ranked.filter((key) => !eligible(key))];
  if (!eligible(best)) return null;
  return { ...best, runnerUp };
}
