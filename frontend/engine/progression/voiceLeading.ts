// Voice leading: one voicing per chord of a progression, chosen so that the
// hand moves little and the voicings stay near the top of their lists.
//
// Each chord offers the first k voicings of `findVoicings` (fewer when fewer
// exist). A choice of one voicing per chord costs
//
//   total = sum of rank(i) + sum of move(shape(i), shape(i + 1))
//
// where rank(i) is the chosen voicing's index in chord i's list (0 for the
// first), and move(a, b) adds up, string by string:
//   - 0 when both entries are equal (the same fret, or both muted);
//   - |x - y| when both are frets (an open string is fret 0);
//   - 3 when exactly one of them sounds;
//   - 0 when neither sounds.
// Example: x 3 2 0 1 0 (C) to 3 2 0 0 0 3 (G) moves 3 + 1 + 2 + 0 + 1 + 3 = 10.
//
// The cheapest choice wins; among equally cheap choices, the one whose list
// of ranks is lexicographically smallest (earlier chords keep their better
// voicings). A chord without any voicing (no notes, or none playable) takes
// no part: it gets no shape, and its neighbours are led as if it were absent.
//
// Solved exactly by dynamic programming from the last chord backwards:
// best(i, r) is the cheapest cost of chords i.. when chord i takes rank r.
// Walking forwards, each chord takes the smallest rank that still reaches the
// optimum, which yields the lexicographically smallest optimal ranks. All
// costs are whole numbers, so the comparisons are exact.

import { findVoicings } from "../voicings/index.ts";
import { shapeNotes, type FretboardConfig, type Shape } from "../fretboard/index.ts";

/** Cost of a string sounding in one shape and silent in the other. */
export const VOICE_LEAD_SOUNDING_CHANGE = 3;

/** Voicings considered per chord unless the caller says otherwise. */
export const VOICE_LEAD_DEFAULT_K = 8;

/** A shape entry as voice leading reads it; null and "x" both sound nothing. */
type LeadEntry = number | "x" | null | undefined;

/** The chosen voicings of a progression. Arrays run parallel to the chords. */
export interface VoiceLeading {
  /** Index of the chosen voicing in each chord's list, or null for a chord without voicings. */
  ranks: (number | null)[];
  /** The chosen shapes (copies), or null for a chord without voicings. */
  shapes: (Shape | null)[];
  /** Sounding notes of each chosen shape, ascending, or null for a chord without voicings. */
  notes: (number[] | null)[];
  /** The minimal total cost. */
  total: number;
}

/** How far the hand moves between two shapes (see the rules at the top of this file). */
export function shapeMove(a: readonly LeadEntry[], b: readonly LeadEntry[]): number {
  let cost = 0;
  const strings = Math.max(a.length, b.length);
  for (let s = 0; s < strings; s++) {
    const x = a[s];
    const y = b[s];
    const xSounds = typeof x === "number";
    const ySounds = typeof y === "number";
    if (xSounds && ySounds) cost += Math.abs(x - y);
    else if (xSounds !== ySounds) cost += VOICE_LEAD_SOUNDING_CHANGE;
  }
  return cost;
}

/**
 * Chooses one shape from each list (lists given best first) minimising the
 * sum of the chosen indices plus the moves between neighbours; ties go to the
 * lexicographically smallest indices. Every list must be non-empty. Returns
 * the chosen indices and the total.
 */
export function leadShapes(lists: readonly (readonly (readonly LeadEntry[])[])[]): {
  ranks: number[];
  total: number;
} {
  const n = lists.length;
  if (n === 0) return { ranks: [], total: 0 };
  // best[i][r]: cheapest cost of chords i..n-1 with chord i at rank r.
  const best: number[][] = new Array(n);
  best[n - 1] = lists[n - 1].map((_, r) => r);
  for (let i = n - 2; i >= 0; i--) {
    best[i] = lists[i].map((shape, r) => {
      let cheapest = Infinity;
      lists[i + 1].forEach((next, s) => {
        cheapest = Math.min(cheapest, shapeMove(shape, next) + best[i + 1][s]);
      });
      return r + cheapest;
    });
  }
  const total = Math.min(...best[0]);
  const ranks = [best[0].indexOf(total)];
  for (let i = 1; i < n; i++) {
    const prev = lists[i - 1][ranks[i - 1]];
    const remaining = best[i - 1][ranks[i - 1]] - ranks[i - 1];
    ranks.push(lists[i].findIndex((shape, s) => shapeMove(prev, shape) + best[i][s] === remaining));
  }
  return { ranks, total };
}

/**
 * Voice-leads a progression on a fretboard: for each chord (a note list) the
 * first `k` voicings of `findVoicings`, one chosen per chord by `leadShapes`.
 * Chords without voicings get nulls and are skipped by the moves.
 */
export function voiceLead(
  config: FretboardConfig,
  chords: readonly (readonly number[])[],
  k: number = VOICE_LEAD_DEFAULT_K,
): VoiceLeading {
  const lists = chords.map((chord) => findVoicings(config, chord).slice(0, Math.max(0, k)));
  const led = lists.flatMap((list, i) => (list.length > 0 ? [i] : []));
  const { ranks: ledRanks, total } = leadShapes(led.map((i) => lists[i]));

  const ranks: (number | null)[] = chords.map(() => null);
  led.forEach((chordIndex, j) => (ranks[chordIndex] = ledRanks[j]));
  const shapes = ranks.map((rank, i) => (rank === null ? null : lists[i][rank].slice()));
  const notes = shapes.map((shape) => (shape === null ? null : shapeNotes(config, shape)));
  return { ranks, shapes, notes, total };
}
