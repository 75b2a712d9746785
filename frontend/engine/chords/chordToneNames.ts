// A pitch class written as a tone of a named chord: chord tones on the letter
// of their degree above the root (the third of G#m is B, the seventh of
// GmMaj7 is F#, the fifth of C7b5 is Gb); any other pitch class in the given
// spelling mode.

import { degreeOf, mod, pitchClassName, spellDegree, type SpellingMode } from "../pitch/index.ts";
import { CHORD_DICTIONARY } from "./chordDictionary.ts";
import type { ChordMatch } from "./identifyChord.ts";

/** `pc` written above a root named `rootName` in a chord of those intervals. */
export function chordToneName(
  pc: number,
  chord: { root: number; rootName: string; intervals: readonly number[] },
  mode: SpellingMode = "default",
): string {
  const interval = mod(pc - chord.root, 12);
  if (chord.intervals.includes(interval)) return spellDegree(chord.rootName, degreeOf(interval, chord.intervals), pc);
  return pitchClassName(pc, mode);
}

/** `pc` written as a tone of a match of `identifyChord` (default spelling outside the chord). */
export function matchToneName(pc: number, match: ChordMatch): string {
  const quality = CHORD_DICTIONARY.find((q) => q.symbol === match.quality);
  return chordToneName(pc, { root: match.root, rootName: match.rootName, intervals: quality?.intervals ?? [] });
}
