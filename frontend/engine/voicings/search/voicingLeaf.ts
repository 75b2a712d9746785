// A complete shape of a voicing search: its last rejections, its score and
// its offer to the sink.

import { scratchInt32 } from "./scratchArrays.ts";
import type { Shape } from "../../fretboard/index.ts";
import type { Prefix } from "./voicingPrefix.ts";
import { shapeAccepted, shapeScore } from "./voicingScore.ts";
import { noteSetKey, type Sink } from "./voicingSinks.ts";
import type { SearchScratch } from "./voicingScratch.ts";

/** Slack on the score bound so rounding can never prune a shape that belongs in the result. */
export const BOUND_SLACK = 1e-9;

/** What every search holds while it enumerates, besides its own walk. */
export interface LeafSearch {
  scratch: SearchScratch;
  sink: Sink;
  /** The shape being built, one entry per string. */
  shape: Shape;
  /** The sounding notes of the shape, ascending. */
  notes: Int32Array;
  /** Accepted shapes so far, the order of the plain enumeration. */
  counter: number;
  /** Complete shapes reached. */
  visited: number;
  /** Shapes that passed every rejection and were scored. */
  scored: number;
}

/** A search record with nothing built, found or counted yet. */
export function startLeafSearch(scratch: SearchScratch, sink: Sink): LeafSearch {
  return {
    scratch,
    sink,
    shape: new Array<Shape[number]>(scratch.strings).fill("x"),
    notes: scratchInt32("sounding", scratch.strings),
    counter: 0,
    visited: 0,
    scored: 0,
  };
}

/** Sorts the sounding notes of the shape into `search.notes`; returns their count. */
function sortSounding(search: LeafSearch): number {
  const { shape, notes, scratch } = search;
  let c = 0;
  for (let s = 0; s < scratch.strings; s++) {
    const f = shape[s];
    if (typeof f !== "number") continue;
    const note = scratch.openNote[s] + f;
    let j = c++;
    while (j > 0 && notes[j - 1] > note) {
      notes[j] = notes[j - 1];
      j--;
    }
    notes[j] = note;
  }
  return c;
}

/**
 * Scores the complete shape in `search.shape`, summed up in `p`, and offers
 * it to the sink. `place` is its place in the plain enumeration, or NaN to
 * number accepted shapes in the order they come.
 */
export function evaluateLeaf(search: LeafSearch, p: Prefix, place: number): void {
  const { scratch, sink, shape } = search;
  search.visited++;
  if (!shapeAccepted(scratch, p, shape)) return;
  const threshold = scratch.boundable ? sink.threshold + BOUND_SLACK : Infinity;
  const score = shapeScore(scratch, p, shape, threshold);
  if (Number.isNaN(score)) return;
  const count = sortSounding(search);
  search.scored++;
  const order = Number.isNaN(place) ? search.counter++ : place;
  sink.offer(noteSetKey(search.notes, count), score, order, shape, search.notes, count);
}
