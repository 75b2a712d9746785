// Where a voicing search puts the shapes it accepts: every note set's best
// shape (the score map of the search), or only the best few note sets.

import type { Shape } from "../../fretboard/index.ts";

/** One scored shape. */
export interface Voicing {
  /** The sounding note numbers ascending, joined by ",". */
  midiSig: string;
  /** Lower is better; library shapes carry -Infinity. */
  score: number;
  /** Evaluation counter when the shape was scored; library shapes carry negative values. */
  order: number;
  /** A copy of the shape. */
  shape: Shape;
}

/** Score map of one search: `midiSig` → best voicing for those notes. */
export type ScoreMap = Map<string, Voicing>;

/** A note set as a map key: a number for up to six notes in 0..254, else its text. */
export type NoteSetKey = number | string;

/**
 * Receives every shape that passes all rejections. `order` is the shape's
 * place in the plain enumeration (or any number that orders shapes the same
 * way). `threshold` is a score above which the sink has no use for a shape;
 * the search prunes subtrees whose score bound exceeds it.
 */
export interface Sink {
  threshold: number;
  offer(key: NoteSetKey, score: number, order: number, shape: Shape, notes: Int32Array, count: number): void;
}

/** The first `count` notes joined by ",". */
export function sigText(notes: Int32Array | readonly number[], count: number): string {
  let text = "";
  for (let i = 0; i < count; i++) text += i === 0 ? String(notes[i]) : "," + String(notes[i]);
  return text;
}

const KEY_NOTES = 6;
const KEY_RADIX = 256;

/** The key of the first `count` notes, ascending. */
export function noteSetKey(notes: Int32Array | readonly number[], count: number): NoteSetKey {
  if (count > KEY_NOTES || count === 0 || notes[0] < 0 || notes[count - 1] >= KEY_RADIX - 1) {
    return sigText(notes, count);
  }
  let key = 0;
  for (let i = count - 1; i >= 0; i--) key = key * KEY_RADIX + (notes[i] + 1);
  return key;
}

/** True when (scoreA, orderA) ranks before (scoreB, orderB). */
function ranksBefore(scoreA: number, orderA: number, scoreB: number, orderB: number): boolean {
  return scoreA < scoreB || (scoreA === scoreB && orderA < orderB);
}

/** Ranking order of voicings: by score ascending, then evaluation order. */
export function compareVoicings(a: Voicing, b: Voicing): number {
  if (a.score !== b.score) return a.score < b.score ? -1 : 1;
  return a.order - b.order;
}

/**
 * Keeps the best shape for every note set. Shapes arrive in enumeration
 * order, so a later shape replaces an entry only with a strictly lower score.
 */
export class FullSink implements Sink {
  threshold = Infinity;
  readonly entries = new Map<NoteSetKey, Voicing>();
  offer(key: NoteSetKey, score: number, order: number, shape: Shape, notes: Int32Array, count: number): void {
    const existing = this.entries.get(key);
    if (existing === undefined) {
      this.entries.set(key, { midiSig: sigText(notes, count), score, order, shape: shape.slice() });
    } else if (existing.score > score) {
      existing.score = score;
      existing.order = order;
      existing.shape = shape.slice();
    }
  }
}

/** A kept entry of a `TopSink`. */
export interface Kept {
  key: NoteSetKey;
  score: number;
  order: number;
  shape: Shape;
}

/**
 * Keeps only the best `k` note sets by (score, order), whatever order the
 * shapes arrive in, leaving out the excluded note sets; and, apart from them,
 * the single best shape of all. The best shape of a note set is the one with
 * the lowest (score, order). Once k note sets are kept, a shape ranking after
 * the k-th can neither enter the first k nor displace the best shape of a
 * note set that does, nor be the best of all, so it is dropped.
 */
export class TopSink implements Sink {
  threshold = Infinity;
  readonly entries: Kept[] = [];
  best: Kept | null = null;
  private worst = -1;
  private readonly k: number;
  private readonly excluded: ReadonlySet<NoteSetKey>;

  constructor(k: number, excluded: ReadonlySet<NoteSetKey> = new Set()) {
    this.k = k;
    this.excluded = excluded;
  }

  offer(key: NoteSetKey, score: number, order: number, shape: Shape): void {
    const best = this.best;
    if (best === null || ranksBefore(score, order, best.score, best.order)) {
      this.best = { key, score, order, shape: shape.slice() };
    }
    if (this.excluded.has(key)) return;
    const entries = this.entries;
    for (const entry of entries) {
      if (entry.key !== key) continue;
      if (ranksBefore(score, order, entry.score, entry.order)) {
        entry.score = score;
        entry.order = order;
        entry.shape = shape.slice();
        this.findWorst();
      }
      return;
    }
    if (entries.length < this.k) {
      entries.push({ key, score, order, shape: shape.slice() });
      this.findWorst();
      return;
    }
    if (this.k === 0) return;
    const worst = entries[this.worst];
    if (ranksBefore(score, order, worst.score, worst.order)) {
      entries[this.worst] = { key, score, order, shape: shape.slice() };
      this.findWorst();
    }
  }

  private findWorst(): void {
    const entries = this.entries;
    if (entries.length < this.k) return;
    let worst = 0;
    for (let i = 1; i < entries.length; i++) {
      const a = entries[i];
      const b = entries[worst];
      if (ranksBefore(b.score, b.order, a.score, a.order)) worst = i;
    }
    this.worst = worst;
    this.threshold = entries[worst].score;
  }
}
