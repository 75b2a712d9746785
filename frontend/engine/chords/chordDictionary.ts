// The chord dictionary: every chord quality the namer knows, built from the
// rows of chordQualityRows.ts in their order, and the families of qualities.
//
// An entry's position in `CHORD_DICTIONARY` is its quality index, which the
// namer uses as a tie-break (earlier entries are preferred), so the order
// matters as much as the contents.

import { CHORD_QUALITY_ROWS, type ChordQualityRow } from "./chordQualityRows.ts";

/** One dictionary entry. */
export interface ChordQuality {
  /** Written after the root name; empty for the major triad. */
  readonly symbol: string;
  /** Long name shown to the user. */
  readonly fullName: string;
  /** Distinct semitone offsets above the root, 0..11, ascending, starting with 0. */
  readonly intervals: readonly number[];
  /** Other symbols for the same quality; absent when there are none. */
  readonly aliases?: readonly string[];
}

/** The frozen dictionary entry of a row. */
function makeQuality([symbol, fullName, intervals, aliases]: ChordQualityRow): ChordQuality {
  const quality: ChordQuality =
    aliases === undefined
      ? { symbol, fullName, intervals: Object.freeze(intervals) }
      : { symbol, fullName, intervals: Object.freeze(intervals), aliases: Object.freeze(aliases) };
  return Object.freeze(quality);
}

/** The 59 chord qualities in dictionary order (index = quality index). */
export const CHORD_DICTIONARY: readonly ChordQuality[] = Object.freeze(CHORD_QUALITY_ROWS.map(makeQuality));

const DOMINANT_PREFIX = /^(7|9|11|13)/;
const MINOR_PREFIX = /^(m(?!aj)|dim|°)/;

/**
 * Dominant family: the symbol or one of the aliases begins with 7, 9, 11 or
 * 13, or the intervals hold both a major third and a minor seventh. Only these
 * qualities may be read with their root left unplayed.
 */
export function isDominantFamily(quality: ChordQuality): boolean {
  if (DOMINANT_PREFIX.test(quality.symbol)) return true;
  if (quality.aliases?.some((alias) => DOMINANT_PREFIX.test(alias))) return true;
  return quality.intervals.includes(4) && quality.intervals.includes(10);
}

/**
 * Minor family: the symbol begins with m (but not maj), dim or the degree
 * sign. Decides whether pitch class 8 is named G# rather than Ab by default.
 */
export function isMinorFamily(quality: ChordQuality): boolean {
  return MINOR_PREFIX.test(quality.symbol);
}
