// Which finger holds which string: the fingering assessment's hand written
// out string by string, for chord diagrams.
//
// The assessment's fingers are what is placed. Up to four fretted strings
// take one finger each; with five or more, the index finger lies across the
// lowest fret and every other finger covers one of the assessment's groups.
// Fingers are numbered 1 (index) to 4 (little finger) and go to the fretted
// strings (or groups) in order of fret, then of string, each one fret further
// up the neck taking the next finger: a finger's number is one more than its
// distance in frets from the lowest fretted fret, but at least one more than
// the finger before it and low enough to leave a finger for each one after
// it. So x 3 2 0 1 0 is fingered 3 2 1 (the open C), x 0 2 2 1 0 is 2 3 1,
// and x 5 7 7 7 5 is 1 with a barre over five strings and 3 across the three
// strings at fret 7.

import { assessFingering, barreAt, fingerGroups, fretOf, FINGER_COUNT, lowestPressedFret } from "./fingering.ts";
import type { ShapeEntry } from "./tunings.ts";

/** The index finger laid across more than one string at the lowest fret. */
export interface BarrePlacement {
  fret: number;
  /** The lowest and highest string index it covers. */
  first: number;
  last: number;
}

/** Where the fingers of a feasible shape go. */
export interface FingerPlacement {
  /** Per string: the finger 1..4 holding it, or null for an open, muted or untouched string. */
  fingers: (number | null)[];
  /** The barre, when the index finger covers more than one string. */
  barre: BarrePlacement | null;
}

/** A finger's strings at one fret. */
interface Group {
  fret: number;
  strings: number[];
}

/** The groups the assessment lays its fingers on, lowest fret first. */
function groupsOf(shape: readonly (ShapeEntry | null | undefined)[], lowest: number): Group[] {
  const fretted: Group[] = [];
  for (let s = 0; s < shape.length; s++) {
    const fret = fretOf(shape[s]);
    if (fret > 0) fretted.push({ fret, strings: [s] });
  }
  if (fretted.length <= FINGER_COUNT) return fretted;
  const barre = barreAt(shape, lowest);
  const atLowest = fretted.filter((g) => g.fret === lowest).map((g) => g.strings[0]);
  const above = fingerGroups(shape, lowest, barre);
  return [{ fret: lowest, strings: atLowest }, ...above.frets.map((fret, i) => ({ fret, strings: above.strings[i] }))];
}

/** Numbers the groups' fingers (see the top of this file). */
function numberFingers(groups: Group[], lowest: number): number[] {
  const order = groups.map((_, i) => i);
  order.sort((a, b) => groups[a].fret - groups[b].fret || groups[a].strings[0] - groups[b].strings[0]);
  const fingers = new Array<number>(groups.length);
  let previous = 0;
  order.forEach((g, k) => {
    const byDistance = 1 + groups[g].fret - lowest;
    const highest = FINGER_COUNT - (order.length - 1 - k);
    previous = Math.min(Math.max(byDistance, previous + 1), highest);
    fingers[g] = previous;
  });
  return fingers;
}

/**
 * The finger of every string of a shape, and the barre; null for a shape the
 * assessment finds a four-finger hand cannot hold.
 */
export function placeFingers(shape: readonly (ShapeEntry | null | undefined)[]): FingerPlacement | null {
  if (!assessFingering(shape).feasible) return null;
  const fingers = new Array<number | null>(shape.length).fill(null);
  const lowest = lowestPressedFret(shape);
  if (lowest === Infinity) return { fingers, barre: null };
  const groups = groupsOf(shape, lowest);
  const numbers = numberFingers(groups, lowest);
  groups.forEach((group, i) => group.strings.forEach((s) => (fingers[s] = numbers[i])));
  // Only the index finger's group can hold more than one string at the lowest fret.
  const index = groups[0];
  const barre =
    index.strings.length > 1
      ? { fret: lowest, first: index.strings[0], last: index.strings[index.strings.length - 1] }
      : null;
  return { fingers, barre };
}
