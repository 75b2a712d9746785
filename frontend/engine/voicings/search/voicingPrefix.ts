// The summary of the strings chosen so far in one window of a voicing search,
// and how it grows by one string. The scorer and the bound read only this
// summary and the search's scratch arrays.

import {
  CHOICE,
  FRET,
  HAS_END,
  NO_FRET,
  NO_NOTE,
  NOTE,
  PC,
  PC_BIT,
  SOUNDABLE,
  SUFFIX,
  type SearchScratch,
} from "./voicingScratch.ts";
import { DISTINCT_MAX_NOTES, DISTINCT_MIN_NOTES } from "./voicingParams.ts";

/** Summary of the strings chosen so far (strings 0..s-1). */
export interface Prefix {
  /** Sounding strings. */
  count: number;
  /** Strings fretted above 0. */
  fretted: number;
  /** Lowest and highest fret above 0 (NO_FRET and -1 while none). */
  fmin: number;
  fmax: number;
  /** Lowest sounding note and its pitch class (NO_NOTE and -1 while none). */
  low: number;
  lowPc: number;
  /** Pitch-class bits sounding. */
  mask: number;
  /** Muted strings between sounding ones. */
  inner: number;
  /** Muted strings since the last sounding one. */
  pending: number;
  /** Open strings. */
  opens: number;
  /** Whether a string is fretted at the window's last fret. */
  hasEnd: boolean;
  /** Place of the shape in its window's enumeration (the choices as digits). */
  place: number;
}

/** The window being enumerated. */
export interface WindowCursor {
  index: number;
  end: number;
  /** The lowest fret a fretted string can take in it. */
  fretLow: number;
  /** Past the first window, only shapes reaching the window's last fret are new. */
  needEnd: boolean;
  /** Where the window's suffix summaries begin. */
  suffixBase: number;
}

/** A prefix of nothing chosen. */
export function emptyPrefix(): Prefix {
  return {
    count: 0,
    fretted: 0,
    fmin: NO_FRET,
    fmax: -1,
    low: NO_NOTE,
    lowPc: -1,
    mask: 0,
    inner: 0,
    pending: 0,
    opens: 0,
    hasEnd: false,
    place: 0,
  };
}

/** A cursor on no window yet. */
export function emptyCursor(): WindowCursor {
  return { index: -1, end: 0, fretLow: 1, needEnd: false, suffixBase: 0 };
}

/** Points the cursor at window `wi` of the search. */
export function enterWindow(scratch: SearchScratch, window: WindowCursor, wi: number): void {
  window.index = wi;
  window.end = scratch.windowEnd[wi];
  window.needEnd = scratch.windowStart[wi] > scratch.startFret;
  window.fretLow = Math.max(scratch.windowStart[wi], 1);
  window.suffixBase = wi * (scratch.strings + 1);
}

/** Copies every field of `from` into `to`. */
export function copyPrefix(to: Prefix, from: Prefix): void {
  to.count = from.count;
  to.fretted = from.fretted;
  to.fmin = from.fmin;
  to.fmax = from.fmax;
  to.low = from.low;
  to.lowPc = from.lowPc;
  to.mask = from.mask;
  to.inner = from.inner;
  to.pending = from.pending;
  to.opens = from.opens;
  to.hasEnd = from.hasEnd;
  to.place = from.place;
}

/** The prefix `p` followed by a muted string. */
function extendMuted(child: Prefix, p: Prefix, place: number): void {
  copyPrefix(child, p);
  child.pending = p.count > 0 ? p.pending + 1 : 0;
  child.place = place;
}

/** The prefix `p` followed by the sounding choice at `i` of `choices`. */
function extendSounding(child: Prefix, p: Prefix, choices: Int32Array, i: number, end: number, place: number): void {
  const f = choices[i + FRET];
  const note = choices[i + NOTE];
  const lower = note < p.low;
  child.count = p.count + 1;
  child.fretted = f > 0 ? p.fretted + 1 : p.fretted;
  child.fmin = f > 0 && f < p.fmin ? f : p.fmin;
  child.fmax = f > 0 && f > p.fmax ? f : p.fmax;
  child.low = lower ? note : p.low;
  child.lowPc = lower ? choices[i + PC] : p.lowPc;
  child.mask = p.mask | (1 << choices[i + PC_BIT]);
  child.inner = p.inner + p.pending;
  child.pending = 0;
  child.opens = f === 0 ? p.opens + 1 : p.opens;
  child.hasEnd = p.hasEnd || (f > 0 && f === end);
  child.place = place;
}

/**
 * Whether some completion of the prefix at string s can still be accepted:
 * enough strings left to reach the fewest sounding notes, one of them able to
 * reach the window's last fret where that is due, and for the alternative
 * search enough notes for its filter.
 */
export function completable(scratch: SearchScratch, window: WindowCursor, s: number, p: Prefix): boolean {
  const at = (window.suffixBase + s) * SUFFIX;
  const reachable = p.count + scratch.suffix[at + SOUNDABLE];
  if (reachable < scratch.minSounding) return false;
  if (window.needEnd && !p.hasEnd && scratch.suffix[at + HAS_END] === 0) return false;
  return !scratch.distinctOnly || reachable >= DISTINCT_MIN_NOTES;
}

/** Index in `choices` of digit `digit` of string s in the cursor's window. */
function choiceAt(scratch: SearchScratch, window: WindowCursor, s: number, digit: number): number {
  return ((window.index * scratch.strings + s) * scratch.maxChoices + digit) * CHOICE;
}

/**
 * The prefix `p` of strings 0..s-1 followed by choice `digit` of string s in
 * the cursor's window, written into `child` with `place` as its place.
 * Returns the fret chosen (-1 muted), or NaN when the alternative search
 * leaves the choice out (its pitch class already sounds, or the shape has
 * its most notes already).
 */
export function extendByChoice(
  scratch: SearchScratch,
  window: WindowCursor,
  s: number,
  digit: number,
  p: Prefix,
  child: Prefix,
  place: number,
): number {
  const choices = scratch.choices;
  const i = choiceAt(scratch, window, s, digit);
  const f = choices[i + FRET];
  if (f < 0) {
    extendMuted(child, p, place);
    return f;
  }
  const repeated = (p.mask & (1 << choices[i + PC_BIT])) !== 0;
  if (scratch.distinctOnly && (repeated || p.count >= DISTINCT_MAX_NOTES)) return NaN;
  extendSounding(child, p, choices, i, window.end, place);
  return f;
}
