// Can a four-finger fretting hand hold a shape, and how hard is it?
//
// Only fret numbers matter (no tuning, no capo). Up to four fretted strings
// take one finger each. With five or more, the index finger lies across the
// lowest fret (a barre, or a single press when only one string is there) and
// every other finger covers a group of neighbouring strings at one fret.

import type { ShapeEntry } from "./tunings.ts";

/** Fingers of the fretting hand. */
export const FINGER_COUNT = 4;
/** Penalty for each further finger group at a fret that already has one. */
export const SAME_FRET_GROUP_PENALTY = 2.5;
/** Penalty for each finger group starting on a lower string than the barre. */
export const BELOW_BARRE_GROUP_PENALTY = 2.5;

/** How a shape is fingered. */
export interface Fingering {
  /** Strings pressed at a fret above 0. */
  frettedCount: number;
  /** True exactly when more than four strings are fretted. */
  needsBarre: boolean;
  /** Fingers used; NaN when an open string lies inside the barre. */
  fingersNeeded: number;
  /** Whether the shape can be held. */
  feasible: boolean;
  /** 0 for easy shapes; Infinity when not feasible. */
  difficulty: number;
}

/** The fret a string is pressed at, or 0 when it is open, muted or untouched. */
export function fretOf(entry: ShapeEntry | null | undefined): number {
  return typeof entry === "number" && entry > 0 ? entry : 0;
}

/** Strings pressed at a fret above 0. */
function frettedCount(shape: readonly (ShapeEntry | null | undefined)[]): number {
  let n = 0;
  for (let s = 0; s < shape.length; s++) if (fretOf(shape[s]) > 0) n++;
  return n;
}

/** The lowest fret above 0 in the shape, or Infinity when none is pressed. */
export function lowestPressedFret(shape: readonly (ShapeEntry | null | undefined)[]): number {
  let lowest = Infinity;
  for (let s = 0; s < shape.length; s++) {
    const f = fretOf(shape[s]);
    if (f > 0 && f < lowest) lowest = f;
  }
  return lowest;
}

/** The strings at the lowest fret, which the index finger holds: the first, the last and how many. */
export interface Barre {
  first: number;
  last: number;
  count: number;
}

/** The strings at the lowest fret: the barre, or a single press when only one string is there. */
export function barreAt(shape: readonly (ShapeEntry | null | undefined)[], lowest: number): Barre {
  const barre = { first: -1, last: -1, count: 0 };
  for (let s = 0; s < shape.length; s++) {
    if (fretOf(shape[s]) === lowest) {
      if (barre.first < 0) barre.first = s;
      barre.last = s;
      barre.count++;
    }
  }
  return barre;
}

/** Whether an open string lies between the barre's first and last strings. */
export function openInsideBarre(shape: readonly (ShapeEntry | null | undefined)[], barre: Barre): boolean {
  for (let s = barre.first + 1; s < barre.last; s++) if (shape[s] === 0) return true;
  return false;
}

/** The finger groups above the barre's fret, in string order: their frets and strings, and how many start below the barre. */
export interface FingerGroups {
  frets: number[];
  /** The strings each group's finger holds, ascending. */
  strings: number[][];
  belowBarre: number;
}

/**
 * Gathers the strings above the lowest fret into finger groups: neighbouring
 * strings at one fret share a finger, and beside a single press a group may
 * also reach over the one string between it and the press.
 */
export function fingerGroups(
  shape: readonly (ShapeEntry | null | undefined)[],
  lowest: number,
  barre: Barre,
): FingerGroups {
  const singleBased = barre.count === 1;
  const groups: FingerGroups = { frets: [], strings: [], belowBarre: 0 };
  let groupFret = -1;
  let groupLastString = -1;
  for (let s = 0; s < shape.length; s++) {
    const f = fretOf(shape[s]);
    if (f <= lowest) continue;
    const gap = s - groupLastString - 1;
    const joins = f === groupFret && (gap === 0 || (gap === 1 && singleBased && groupLastString + 1 === barre.first));
    if (!joins) {
      groups.frets.push(f);
      groups.strings.push([]);
      groupFret = f;
      if (s < barre.first) groups.belowBarre++;
    }
    groups.strings[groups.strings.length - 1].push(s);
    groupLastString = s;
  }
  return groups;
}

/** How many different values the list holds. */
function distinctCount(values: readonly number[]): number {
  let distinct = 0;
  for (let i = 0; i < values.length; i++) {
    let seen = false;
    for (let j = 0; j < i; j++) {
      if (values[j] === values[i]) {
        seen = true;
        break;
      }
    }
    if (!seen) distinct++;
  }
  return distinct;
}

/**
 * Judges a shape (one entry per string, lowest string first; a fret number,
 * 0 for an open string, or "x" for a muted one).
 */
export function assessFingering(shape: readonly (ShapeEntry | null | undefined)[]): Fingering {
  const n = frettedCount(shape);
  if (n <= FINGER_COUNT) {
    return { frettedCount: n, needsBarre: false, fingersNeeded: n, feasible: true, difficulty: 0 };
  }
  const lowest = lowestPressedFret(shape);
  const barre = barreAt(shape, lowest);
  if (openInsideBarre(shape, barre)) {
    return { frettedCount: n, needsBarre: true, fingersNeeded: NaN, feasible: false, difficulty: Infinity };
  }
  const groups = fingerGroups(shape, lowest, barre);
  const groupCount = groups.frets.length;
  const fingersNeeded = 1 + groupCount;
  if (fingersNeeded > FINGER_COUNT) {
    return { frettedCount: n, needsBarre: true, fingersNeeded, feasible: false, difficulty: Infinity };
  }
  // Each further group at a fret that already has one costs; so does, beside a
  // barre, each group starting on a lower string than the barre.
  let difficulty = SAME_FRET_GROUP_PENALTY * (groupCount - distinctCount(groups.frets));
  if (barre.count !== 1) difficulty += BELOW_BARRE_GROUP_PENALTY * groups.belowBarre;
  return { frettedCount: n, needsBarre: true, fingersNeeded, feasible: true, difficulty };
}
