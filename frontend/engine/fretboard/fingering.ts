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

function fretOf(entry: ShapeEntry | null | undefined): number {
  return typeof entry === "number" && entry > 0 ? entry : 0;
}

/**
 * Judges a shape (one entry per string, lowest string first; a fret number,
 * 0 for an open string, or "x" for a muted one).
 */
export function assessFingering(shape: readonly (ShapeEntry | null | undefined)[]): Fingering {
  const len = shape.length;
  let n = 0;
  let lowest = Infinity;
  for (let s = 0; s < len; s++) {
    const f = fretOf(shape[s]);
    if (f > 0) {
      n++;
      if (f < lowest) lowest = f;
    }
  }
  if (n <= FINGER_COUNT) {
    return { frettedCount: n, needsBarre: false, fingersNeeded: n, feasible: true, difficulty: 0 };
  }

  // Strings at the lowest fret: the barre (or a single press).
  let first = -1;
  let last = -1;
  let barreCount = 0;
  for (let s = 0; s < len; s++) {
    if (fretOf(shape[s]) === lowest) {
      if (first < 0) first = s;
      last = s;
      barreCount++;
    }
  }
  const singleBased = barreCount === 1;

  for (let s = first + 1; s < last; s++) {
    if (shape[s] === 0) {
      return { frettedCount: n, needsBarre: true, fingersNeeded: NaN, feasible: false, difficulty: Infinity };
    }
  }

  // Finger groups above the lowest fret, in string order.
  const groupFrets: number[] = [];
  let groupFret = -1;
  let groupLastString = -1;
  let belowBarre = 0;
  for (let s = 0; s < len; s++) {
    const f = fretOf(shape[s]);
    if (f <= lowest) continue;
    const gap = s - groupLastString - 1;
    const joins = f === groupFret && (gap === 0 || (gap === 1 && singleBased && groupLastString + 1 === first));
    if (!joins) {
      groupFrets.push(f);
      groupFret = f;
      if (s < first) belowBarre++;
    }
    groupLastString = s;
  }

  const groups = groupFrets.length;
  const fingersNeeded = 1 + groups;
  if (fingersNeeded > FINGER_COUNT) {
    return { frettedCount: n, needsBarre: true, fingersNeeded, feasible: false, difficulty: Infinity };
  }

  // Extra groups at a fret that already has one = groups - distinct group frets.
  let distinct = 0;
  for (let i = 0; i < groups; i++) {
    let seen = false;
    for (let j = 0; j < i; j++) {
      if (groupFrets[j] === groupFrets[i]) {
        seen = true;
        break;
      }
    }
    if (!seen) distinct++;
  }
  let difficulty = SAME_FRET_GROUP_PENALTY * (groups - distinct);
  if (!singleBased) difficulty += BELOW_BARRE_GROUP_PENALTY * belowBarre;
  return { frettedCount: n, needsBarre: true, fingersNeeded, feasible: true, difficulty };
}
