// The score of a complete shape and a lower bound on the score of every
// completion of a partial one. Both read the summary of the strings chosen so
// far (a `Prefix`) and the search's scratch arrays; the score is accumulated
// term by term in one fixed order, so that equal scores compare equal
// wherever they arise.

import { bitCount } from "../../pitch/index.ts";
import { assessFingering, FINGER_COUNT, type Shape } from "../../fretboard/index.ts";
import type { Prefix, WindowCursor } from "./voicingPrefix.ts";
import { HAS_FRETTED, MIN_FRET, MIN_NOTE, PC_MASK, SOUNDABLE, SUFFIX, type SearchScratch } from "./voicingScratch.ts";
import { DISTINCT_MAX_NOTES, DISTINCT_MIN_NOTES } from "./voicingParams.ts";
import {
  bassNoteCost,
  FULL_CREDIT_CAP,
  OPEN_HIGH_ABOVE,
  POSITION_TARGET_MAX_FRETS,
  POSITION_TARGET_STEP,
} from "../voicingWeights.ts";

/** Whether a complete shape passes the note count, span and filter tests. */
export function shapeAccepted(scratch: SearchScratch, p: Prefix, shape: Shape): boolean {
  if (p.count < scratch.minSounding) return false;
  if ((p.fretted > 0 ? p.fmax - p.fmin : 0) > scratch.maxSpan) return false;
  if (scratch.distinctOnly) {
    // The walks already keep the pitch classes different and the count at most 5.
    return p.count >= DISTINCT_MIN_NOTES && p.count <= DISTINCT_MAX_NOTES && bitCount(p.mask) === p.count;
  }
  if (scratch.genericFilter === undefined) return true;
  const sounding: number[] = [];
  for (let s = 0; s < scratch.strings; s++) {
    const f = shape[s];
    if (typeof f === "number") sounding.push(scratch.openNote[s] + f);
  }
  return scratch.genericFilter(sounding);
}

function missingPenalty(scratch: SearchScratch, mask: number): number {
  let missing = 0;
  for (let i = 0; i < scratch.inputPcCount; i++) {
    if ((mask & scratch.listBits[i]) === 0) missing += scratch.penalties[i];
  }
  return missing;
}

/** The score of an accepted shape without its fingering and position-target terms. */
function scoreWithoutHand(scratch: SearchScratch, p: Prefix): number {
  const w = scratch.w;
  const distinct = bitCount(p.mask);
  const position = p.fretted > 0 ? p.fmin : 0;
  const incomplete = scratch.many && distinct < scratch.inputPcCount;
  let score = 0;
  score += w.regBass * Math.abs(p.low - scratch.inputLowest);
  if (p.lowPc !== scratch.bassPc) score += w.bassPc;
  score += w.span * (p.fretted > 0 ? p.fmax - p.fmin : 0);
  score += w.innerMute * p.inner;
  score += w.finger * p.fretted;
  score -= w.full * (incomplete ? Math.min(p.count, FULL_CREDIT_CAP) : p.count);
  if (incomplete) score += w.doubledPc * (p.count - distinct);
  score += missingPenalty(scratch, p.mask);
  score += w.openHigh * (position > OPEN_HIGH_ABOVE ? p.opens : 0);
  score += w.pos * position;
  return score;
}

function targetTerm(scratch: SearchScratch, position: number): number {
  return POSITION_TARGET_STEP * Math.min(Math.max(0, position - scratch.target), POSITION_TARGET_MAX_FRETS);
}

/**
 * The score of an accepted shape, or NaN when it cannot be held or, with a
 * threshold, scores above it.
 */
export function shapeScore(scratch: SearchScratch, p: Prefix, shape: Shape, threshold: number): number {
  let score = scoreWithoutHand(scratch, p);
  const target = scratch.hasTarget ? targetTerm(scratch, p.fretted > 0 ? p.fmin : 0) : 0;
  // The fingering term is never negative: a shape already above the
  // threshold without it cannot matter, and needs no fingering.
  if (score + target > threshold) return NaN;
  // Up to one finger per string, a shape is easy (difficulty 0).
  if (p.fretted > FINGER_COUNT) {
    const fingering = assessFingering(shape);
    if (!fingering.feasible) return NaN;
    score += scratch.w.difficulty * fingering.difficulty;
  }
  if (scratch.hasTarget) score += target;
  return score;
}

/** Most strings left for which the bound looks for a shortfall of strings against pitch classes. */
const SHORTFALL_STRINGS = 3;

/**
 * The fewest of the `coverable` pitch classes that strings s..n-1 must leave
 * silent, one pitch class per string: the pitch classes beyond the largest
 * matching of strings to pitch classes they offer. The matching's size is the
 * number of strings less their largest shortfall, the size of a set of
 * strings against the number of coverable pitch classes they offer together;
 * few strings are left here, so every set of them is tried.
 */
function coverShortfall(scratch: SearchScratch, window: WindowCursor, s: number, coverable: number): number {
  const base = window.index * scratch.strings + s;
  const left = scratch.strings - s;
  let shortfall = 0;
  for (let set = 1; set < 1 << left; set++) {
    let offered = 0;
    for (let t = 0; t < left; t++) if ((set >> t) & 1) offered |= scratch.stringBits[base + t];
    const lack = bitCount(set) - scratch.bitsIn[offered & coverable];
    if (lack > shortfall) shortfall = lack;
  }
  const uncovered = scratch.bitsIn[coverable] - (left - shortfall);
  return uncovered > 0 ? uncovered : 0;
}

/** Lower bound on the missing-tone penalty and the fullness credit of every completion. */
function toneBound(scratch: SearchScratch, window: WindowCursor, s: number, p: Prefix): number {
  const w = scratch.w;
  const at = (window.suffixBase + s) * SUFFIX;
  // At most this many more strings can sound.
  let more = scratch.suffix[at + SOUNDABLE];
  if (scratch.distinctOnly && p.count + more > DISTINCT_MAX_NOTES) more = DISTINCT_MAX_NOTES - p.count;
  // Pitch classes that no remaining string offers stay missing; of the
  // others, those beyond `more` strings or beyond what the strings offering
  // them can cover stay missing.
  const silent = scratch.listMask & ~p.mask;
  const offered = scratch.suffix[at + PC_MASK];
  const unavailable = silent & ~offered;
  const coverable = silent & offered;
  const coverableCount = scratch.bitsIn[coverable];
  let uncovered = coverableCount > more ? coverableCount - more : 0;
  // A shortfall needs few strings left for many pitch classes; the test is
  // worth its cost only near the leaves.
  if (uncovered === 0 && coverableCount > 1 && scratch.strings - s <= SHORTFALL_STRINGS) {
    uncovered = coverShortfall(scratch, window, s, coverable);
  }
  let bound = scratch.neverSounding + scratch.penaltySum[unavailable];
  if (uncovered > 0) bound += uncovered * scratch.cheapestPenalty[coverable];
  if (scratch.many && (unavailable !== 0 || scratch.neverSounding !== 0 || uncovered > 0)) {
    // Surely incomplete: the credit is capped and doubled notes cost.
    bound -= w.full * Math.min(p.count + more, FULL_CREDIT_CAP);
    bound += w.doubledPc * (p.count - bitCount(p.mask));
  } else if (scratch.distinctOnly) {
    bound -= w.full * (p.count + more);
    // Too few notes yet: further strings sound, each at some cost, and the
    // pending mutes fall inside the shape.
    if (p.count < DISTINCT_MIN_NOTES) {
      bound += (DISTINCT_MIN_NOTES - p.count) * scratch.noteCost[window.index];
      bound += w.innerMute * p.pending;
    }
  } else {
    // Either no further string sounds, or one does and the pending mutes fall inside the shape.
    bound -= w.full * p.count;
    bound += Math.min(0, scratch.gain[window.suffixBase + s] + w.innerMute * p.pending);
  }
  return bound;
}

/** Lower bound on the position and open-string terms, once some string is sure to be fretted. */
function positionBound(scratch: SearchScratch, window: WindowCursor, s: number, p: Prefix, endDue: boolean): number {
  if (p.fretted === 0 && !endDue) return 0;
  const w = scratch.w;
  const sufMinFret = scratch.suffix[(window.suffixBase + s) * SUFFIX + MIN_FRET];
  const lowest = p.fretted > 0 ? Math.min(p.fmin, sufMinFret) : sufMinFret;
  let bound = w.pos * Math.max(lowest, window.fretLow);
  if (lowest > OPEN_HIGH_ABOVE) bound += w.openHigh * p.opens;
  return bound;
}

/** Lower bound on the score of every completion of strings 0..s-1 as chosen in the prefix. */
export function scoreBound(scratch: SearchScratch, window: WindowCursor, s: number, p: Prefix): number {
  const w = scratch.w;
  const inputLowest = scratch.inputLowest;
  const at = (window.suffixBase + s) * SUFFIX;
  const sufMin = scratch.suffix[at + MIN_NOTE];
  const lo = p.low < sufMin ? p.low : sufMin;
  let distance = 0;
  if (inputLowest < lo) distance = lo - inputLowest;
  else if (inputLowest > p.low) distance = inputLowest - p.low;
  // Past the first window a complete shape reaches the window's last fret.
  const endDue = window.needEnd && !p.hasEnd;
  let bass = w.regBass * distance;
  if (p.low <= sufMin && p.lowPc !== scratch.bassPc) bass += w.bassPc;
  // The lowest note is the prefix's or a lower one of the strings left.
  const prefixBass = p.count > 0 ? bassNoteCost(w, inputLowest, scratch.bassPc, p.low, p.lowPc) : Infinity;
  const lowestBass = Math.min(prefixBass, scratch.bassCost[window.suffixBase + s]);
  let bound = lowestBass > bass && lowestBass !== Infinity ? lowestBass : bass;
  if (p.fretted > 0) bound += w.span * ((endDue ? window.end : p.fmax) - p.fmin);
  bound += w.innerMute * p.inner;
  bound += w.finger * p.fretted;
  bound += toneBound(scratch, window, s, p);
  bound += positionBound(scratch, window, s, p, endDue);
  if (scratch.hasTarget) {
    const highestPosition = p.fretted > 0 ? p.fmin : scratch.suffix[at + HAS_FRETTED] !== 0 ? window.end : 0;
    bound += targetTerm(scratch, highestPosition);
  }
  return bound;
}
