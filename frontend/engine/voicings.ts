// Voicing search: every playable way to sound a chord on the fretboard,
// scored by a weighted sum of penalties, best shape per distinct note set,
// merged with the shape library into one ordered list.
//
// The search walks a sliding window of frets up the neck and enumerates one
// choice per string depth-first (string 0 outermost). Two things keep it fast
// without changing its outcome:
//
// * A shape whose fretted notes fit in window w also fits in window w - 1
//   unless its highest fret is the last fret of window w. So past the first
//   window only shapes reaching the window's last fret are new; all others
//   were evaluated before and would be skipped as already seen. The descent
//   enforces this directly instead of remembering every key it has tried.
// * Rejections that depend only on the strings chosen so far (too few notes
//   left to reach the minimum, the filter of the alternative search, and, when
//   only the best few results are wanted, a lower bound on the score) cut whole
//   subtrees while descending.
// * When only the best few note sets are wanted (findVoicings), the windows
//   are visited most promising first, so the bound bites early. Each shape
//   then carries its place in the plain enumeration instead of a running
//   count, which breaks ties between equal scores exactly as the count would.
//
// The score of every shape that survives is accumulated term by term in one
// fixed order, so equal scores compare equal wherever they arise.

import { assessFingering } from "./fingering.ts";
import { mod, pitchClass } from "./notes.ts";
import { libraryShapes, lowestFret, orderLibraryShapes } from "./shapeLibrary.ts";
import { fretNote, openStringNote, shapeNotes, stringCount, type FretboardConfig, type Shape } from "./tunings.ts";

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

/** Penalty weights of the voicing score. */
export interface VoicingWeights {
  /** Per semitone between the shape's lowest note and the input's lowest note. */
  regBass: number;
  /** Once, when the shape's lowest note is not of the input's bass pitch class. */
  bassPc: number;
  /** Per fret of span between the highest and lowest fretted note. */
  span: number;
  /** Per muted string between the lowest and highest sounding string. */
  innerMute: number;
  /** Per fretted note. */
  finger: number;
  /** Credited (subtracted) per sounding note. */
  full: number;
  /** Per input pitch class that does not sound, general case. */
  missingPc: number;
  /** Instead, for the pitch class a fifth above the bass. */
  missing5th: number;
  /** Instead, for an extension (2, 5, 9 above the bass) of a chord of 5+ pitch classes. */
  missingExt: number;
  /** Instead, for a third, seventh or the top extension of a chord of 5+ pitch classes. */
  missingCore: number;
  /** Per doubled note, only when a chord of 5+ pitch classes is incomplete. */
  doubledPc: number;
  /** Per open string when the lowest fretted fret is above 3. */
  openHigh: number;
  /** Per fret of position (the lowest fretted fret). */
  pos: number;
  /** Times the fingering difficulty. */
  difficulty: number;
}

/** Weights of the primary search. */
export const DEFAULT_VOICING_WEIGHTS: Readonly<VoicingWeights> = Object.freeze({
  regBass: 0.9,
  bassPc: 2,
  span: 0.7,
  innerMute: 1.6,
  finger: 0.3,
  full: 0.7,
  missingPc: 8,
  missing5th: 7,
  missingExt: 7.5,
  missingCore: 12,
  doubledPc: 1.2,
  openHigh: 2.5,
  pos: 0.15,
  difficulty: 1,
});

/** Weights of the alternative search: no fullness credit, a looser bass, no position cost. */
export const ALTERNATIVE_VOICING_WEIGHTS: Readonly<VoicingWeights> = Object.freeze({
  ...DEFAULT_VOICING_WEIGHTS,
  regBass: 0.3,
  full: 0,
  pos: 0,
});

/** Most sounding notes credited by `full` when a chord of 5+ pitch classes is incomplete. */
export const FULL_CREDIT_CAP = 5;
/** Score per fret that the position lies above the position target. */
export const POSITION_TARGET_STEP = -0.4;
/** Frets above the position target that earn the step at most. */
export const POSITION_TARGET_MAX_FRETS = 8;
/** Size of each block (primary, alternatives) of the result. */
export const VOICING_BLOCK_SIZE = 4;

/** Options of `findVoicings`; every field is optional. */
export interface VoicingOptions {
  /** Highest fret searched and placed (default 15). */
  maxFret?: number;
  /** Largest fret span and width of the search window (default 4). */
  maxSpan?: number;
  /** Most voicings returned (default 8). */
  limit?: number;
}

/** A test on the sounding notes of a shape (note numbers in string order). */
export type SoundingFilter = (notes: readonly number[]) => boolean;

/** Score map of one search: `midiSig` → best voicing for those notes. */
export type ScoreMap = Map<string, Voicing>;

/** Counters of one `findVoicings` call, for measuring the search. */
export interface VoicingSearchStats {
  /** Complete shapes reached by the enumeration. */
  visited: number;
  /** Shapes that passed every rejection and were scored. */
  scored: number;
}

const DEFAULT_MAX_FRET = 15;
const DEFAULT_MAX_SPAN = 4;
const DEFAULT_LIMIT = 8;
const DISTINCT_MIN_NOTES = 3;
const DISTINCT_MAX_NOTES = 5;
/** Slack on the score bound so rounding can never prune a shape that belongs in the result. */
const BOUND_SLACK = 1e-9;

/**
 * The filter of the alternative search: 3 to 5 sounding notes, all of
 * different pitch classes.
 */
export function distinctPitchClassFilter(notes: readonly number[]): boolean {
  if (notes.length < DISTINCT_MIN_NOTES || notes.length > DISTINCT_MAX_NOTES) return false;
  let mask = 0;
  for (const note of notes) {
    const bit = 1 << pitchClass(note);
    if (mask & bit) return false;
    mask |= bit;
  }
  return true;
}

function isExtension(interval: number): boolean {
  return interval === 2 || interval === 5 || interval === 9;
}

/** Penalty for each input pitch class (list order) when it does not sound. */
function missingPenalties(pcList: readonly number[], bassPc: number, weights: VoicingWeights): number[] {
  const many = pcList.length >= 5;
  let top = -1;
  for (const pc of pcList) {
    const interval = mod(pc - bassPc, 12);
    if (isExtension(interval) && interval > top) top = interval;
  }
  return pcList.map((pc) => {
    const interval = mod(pc - bassPc, 12);
    if (interval === 7) return weights.missing5th;
    if (!many) return weights.missingPc;
    if (interval === 3 || interval === 4 || interval === 10 || interval === 11 || interval === top) {
      return weights.missingCore;
    }
    if (isExtension(interval)) return weights.missingExt;
    return weights.missingPc;
  });
}

function bitsOf(mask: number): number {
  let count = 0;
  for (let m = mask; m !== 0; m &= m - 1) count++;
  return count;
}

interface SearchParams {
  config: FretboardConfig;
  strings: number;
  maxFret: number;
  maxSpan: number;
  minSounding: number;
  pcSet: ReadonlySet<number>;
  pcList: readonly number[];
  inputLowest: number;
  bassPc: number;
  weights: VoicingWeights;
  filter?: SoundingFilter;
  positionTarget?: number;
  startFret: number;
}

/**
 * Receives every shape that passes all rejections. `order` is the shape's
 * place in the plain enumeration (or any number that orders shapes the same
 * way). `threshold` is a score above which the sink has no use for a shape;
 * the search prunes subtrees whose score bound exceeds it.
 */
interface Sink {
  threshold: number;
  offer(key: number | string, score: number, order: number, shape: Shape, notes: Int32Array, count: number): void;
}

function sigText(notes: Int32Array | readonly number[], count: number): string {
  let text = "";
  for (let i = 0; i < count; i++) text += i === 0 ? String(notes[i]) : "," + String(notes[i]);
  return text;
}

/** True when (scoreA, orderA) ranks before (scoreB, orderB). */
function ranksBefore(scoreA: number, orderA: number, scoreB: number, orderB: number): boolean {
  return scoreA < scoreB || (scoreA === scoreB && orderA < orderB);
}

/**
 * Keeps the best shape for every note set. Shapes arrive in enumeration
 * order, so a later shape replaces an entry only with a strictly lower score.
 */
class FullSink implements Sink {
  threshold = Infinity;
  readonly entries = new Map<number | string, Voicing>();
  offer(key: number | string, score: number, order: number, shape: Shape, notes: Int32Array, count: number): void {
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

interface Kept {
  key: number | string;
  score: number;
  order: number;
  shape: Shape;
}

/**
 * Keeps only the best `k` note sets by (score, order), whatever order the
 * shapes arrive in. The best shape of a note set is the one with the lowest
 * (score, order), which is the first of the lowest score in enumeration order.
 * Once k note sets are kept, a shape ranking after the k-th can neither enter
 * the first k of the full ranking nor displace the best shape of a note set
 * that does, so it is dropped.
 */
class TopSink implements Sink {
  threshold = Infinity;
  readonly entries: Kept[] = [];
  private worst = -1;
  private readonly k: number;
  constructor(k: number) {
    this.k = k;
  }

  offer(key: number | string, score: number, order: number, shape: Shape): void {
    const entries = this.entries;
    for (let i = 0; i < entries.length; i++) {
      const entry = entries[i];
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
    } else {
      const worst = entries[this.worst];
      if (ranksBefore(score, order, worst.score, worst.order)) {
        entries[this.worst] = { key, score, order, shape: shape.slice() };
        this.findWorst();
      }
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

function weightsNonNegative(weights: VoicingWeights): boolean {
  return Object.values(weights).every((value) => typeof value === "number" && value >= 0);
}

// Layout of the per-window suffix summaries (see runSearch).
const SOUNDABLE = 0;
const HAS_END = 1;
const HAS_FRETTED = 2;
const MIN_NOTE = 3;
const PC_MASK = 4;
const SUFFIX = 5;
// Integer stand-ins for "none yet" that stay small integers in the engine
// (an infinite double would be boxed on every call of the descent).
const NO_NOTE = 1 << 29;
const NO_FRET = 1 << 29;
// Layout of a choice: fret (-1 = muted), note, pitch class, pitch-class bit.
const CHOICE = 4;

/**
 * Enumerates the windows of the search and offers every accepted shape to the
 * sink. Without `bounded` the windows and shapes are visited in enumeration
 * order and `order` counts the accepted shapes, exactly as a plain
 * enumeration would. With `bounded` the most promising windows are visited
 * first and `order` is the shape's place in the enumeration (window, then the
 * choice indices as digits), which orders shapes the same way.
 */
function runSearch(params: SearchParams, sink: Sink, bounded: boolean, stats?: VoicingSearchStats): void {
  const { config, strings: n, maxFret, maxSpan, minSounding, pcSet, pcList, inputLowest, bassPc, weights } = params;
  // The weights as plain numbers: the two weight records have different
  // layouts, and reading them in the hot path would make it polymorphic.
  const wRegBass = weights.regBass;
  const wBassPc = weights.bassPc;
  const wSpan = weights.span;
  const wInnerMute = weights.innerMute;
  const wFinger = weights.finger;
  const wFull = weights.full;
  const wDoubledPc = weights.doubledPc;
  const wOpenHigh = weights.openHigh;
  const wPos = weights.pos;
  const wDifficulty = weights.difficulty;
  const filter = params.filter;
  const distinctOnly = filter === distinctPitchClassFilter;
  const genericFilter = filter !== undefined && !distinctOnly ? filter : undefined;
  const target = params.positionTarget;
  const hasTarget = target !== undefined;
  const startFret = params.startFret;
  const useBound = bounded && weightsNonNegative(weights);

  // Pitch classes as compact bits: the input's in list order, then any other
  // of the set. A list entry that is no pitch class has no bit: it never sounds.
  const bitOfPc = new Int32Array(12).fill(-1);
  let bitCount = 0;
  const isPc = (pc: number): boolean => Number.isInteger(pc) && pc >= 0 && pc < 12;
  for (const pc of pcList) if (isPc(pc) && bitOfPc[pc] < 0) bitOfPc[pc] = bitCount++;
  for (const pc of pcSet) if (isPc(pc) && bitOfPc[pc] < 0) bitOfPc[pc] = bitCount++;
  const penalties = missingPenalties(pcList, bassPc, weights);
  const inputPcCount = pcList.length;
  const many = inputPcCount >= 5;
  const listBits = pcList.map((pc) => (isPc(pc) ? 1 << bitOfPc[pc] : 0));
  let listMask = 0;
  let neverSounding = 0;
  for (let i = 0; i < inputPcCount; i++) {
    listMask |= listBits[i];
    if (listBits[i] === 0) neverSounding += penalties[i];
  }

  // For the score bound, over sets of bits: the summed penalty of the list
  // entries they hold, the smallest single penalty, and their number.
  const tableSize = useBound ? 1 << bitCount : 1;
  const bitPenalty = new Float64Array(Math.max(1, bitCount));
  for (let i = 0; i < inputPcCount; i++) {
    if (listBits[i] !== 0) bitPenalty[31 - Math.clz32(listBits[i])] += penalties[i];
  }
  const penaltySum = new Float64Array(tableSize);
  const cheapestPenalty = new Float64Array(tableSize).fill(Infinity);
  const bitsIn = new Int32Array(tableSize);
  for (let m = 1; m < tableSize; m++) {
    const lowBit = m & -m;
    const rest = m ^ lowBit;
    const penalty = bitPenalty[31 - Math.clz32(lowBit)];
    penaltySum[m] = penaltySum[rest] + penalty;
    cheapestPenalty[m] = Math.min(cheapestPenalty[rest], penalty);
    bitsIn[m] = bitsIn[rest] + 1;
  }

  const inSet = new Uint8Array(12);
  for (const pc of pcSet) if (isPc(pc)) inSet[pc] = 1;
  const openNote = new Array<number>(n);
  for (let s = 0; s < n; s++) openNote[s] = openStringNote(config, s);

  // Windows hold whole frets only. Past the first window, a window cut short
  // by the top of the neck holds nothing that the window before did not.
  const spanFrets = Math.floor(maxSpan);
  const topFret = Math.floor(maxFret);
  const windowStarts: number[] = [];
  for (let start = startFret; start <= maxFret; start++) {
    if (start > startFret && start + spanFrets - 1 > topFret) break;
    windowStarts.push(start);
  }
  const windows = windowStarts.length;

  // Note and pitch class of every string at every fret the windows reach.
  const firstFret = Math.max(startFret, 1);
  const fretsPerString = Math.max(0, topFret - firstFret + 1);
  const noteAt = new Int32Array(n * fretsPerString);
  const pcAt = new Int32Array(n * fretsPerString);
  if (windows > 0) {
    for (let s = 0; s < n; s++) {
      for (let f = firstFret; f <= topFret; f++) {
        const note = fretNote(config, s, f);
        noteAt[s * fretsPerString + f - firstFret] = note;
        pcAt[s * fretsPerString + f - firstFret] = pitchClass(note);
      }
    }
  }

  // Per window and string: the choices in enumeration order, and for each
  // string s a summary of strings s..n-1 (how many can sound, whether one can
  // reach the window's last fret, whether one can be fretted, their lowest
  // note, the pitch classes they offer) and `gain`: the least those strings
  // can add together to the fretted-note cost and the fullness credit, each
  // string on its own cheapest choice.
  const maxChoices = 2 + Math.max(0, Math.min(spanFrets, topFret + 1));
  const choiceStride = n * maxChoices * CHOICE;
  const choices = new Int32Array(windows * choiceStride);
  const choiceCount = new Int32Array(windows * n);
  const suffix = new Int32Array(windows * (n + 1) * SUFFIX);
  const gain = new Float64Array(windows * (n + 1));
  const radix = new Float64Array(windows * n);
  const openGain = Math.min(0, -wFull);
  const frettedGain = Math.min(0, wFinger - wFull);
  let combinations = 1;

  for (let wi = 0; wi < windows; wi++) {
    const start = windowStarts[wi];
    const end = Math.min(topFret, start + spanFrets - 1);
    for (let s = 0; s < n; s++) {
      const first = wi * choiceStride + s * maxChoices * CHOICE;
      let i = first;
      choices[i] = -1;
      i += CHOICE;
      const openPc = pitchClass(openNote[s]);
      if (inSet[openPc] !== 0) {
        choices[i] = 0;
        choices[i + 1] = openNote[s];
        choices[i + 2] = openPc;
        choices[i + 3] = bitOfPc[openPc];
        i += CHOICE;
      }
      for (let f = Math.max(start, 1); f <= end; f++) {
        const at = s * fretsPerString + f - firstFret;
        const pc = pcAt[at];
        if (inSet[pc] === 0) continue;
        const note = noteAt[at];
        choices[i] = f;
        choices[i + 1] = note;
        choices[i + 2] = pc;
        choices[i + 3] = bitOfPc[pc];
        i += CHOICE;
      }
      choiceCount[wi * n + s] = (i - first) / CHOICE;
    }
    const base = wi * (n + 1);
    suffix[(base + n) * SUFFIX + MIN_NOTE] = NO_NOTE;
    let product = 1;
    for (let s = n - 1; s >= 0; s--) {
      radix[wi * n + s] = product;
      const count = choiceCount[wi * n + s];
      product *= count;
      let hasOpen = 0;
      let hasFretted = 0;
      let hasEnd = 0;
      let minNote = NO_NOTE;
      let bits = 0;
      const first = wi * choiceStride + s * maxChoices * CHOICE;
      for (let i = first + CHOICE; i < first + count * CHOICE; i += CHOICE) {
        const f = choices[i];
        if (f === 0) hasOpen = 1;
        if (f > 0) hasFretted = 1;
        if (f > 0 && f === start + spanFrets - 1) hasEnd = 1;
        if (choices[i + 1] < minNote) minNote = choices[i + 1];
        bits |= 1 << choices[i + 3];
      }
      const at = (base + s) * SUFFIX;
      const next = at + SUFFIX;
      suffix[at + SOUNDABLE] = suffix[next + SOUNDABLE] + (count > 1 ? 1 : 0);
      suffix[at + HAS_END] = suffix[next + HAS_END] | hasEnd;
      suffix[at + HAS_FRETTED] = suffix[next + HAS_FRETTED] | hasFretted;
      suffix[at + MIN_NOTE] = Math.min(suffix[next + MIN_NOTE], minNote);
      suffix[at + PC_MASK] = suffix[next + PC_MASK] | bits;
      gain[base + s] = gain[base + s + 1] + Math.min(hasOpen !== 0 ? openGain : 0, hasFretted !== 0 ? frettedGain : 0);
    }
    if (product > combinations) combinations = product;
  }

  const shape: Shape = new Array(n).fill("x");
  const sortBuf = new Int32Array(n);
  let counter = 0;
  let visited = 0;
  let scored = 0;

  // The window being enumerated.
  let windowIndex = 0;
  let windowEnd = 0;
  let fretLow = 1;
  let needEnd = false;
  let choiceBase = 0;
  let suffixBase = 0;

  const evaluate = (
    count: number,
    fretted: number,
    fmin: number,
    fmax: number,
    low: number,
    lowPc: number,
    mask: number,
    inner: number,
    opens: number,
    place: number,
  ): void => {
    visited++;
    if (count < minSounding) return;
    const span = fretted > 0 ? fmax - fmin : 0;
    if (span > maxSpan) return;
    const distinct = bitsOf(mask);
    if (distinctOnly) {
      // The descent already keeps the pitch classes different and the count at most 5.
      if (count < DISTINCT_MIN_NOTES || count > DISTINCT_MAX_NOTES || distinct !== count) return;
    } else if (genericFilter !== undefined) {
      const sounding: number[] = [];
      for (let s = 0; s < n; s++) {
        const f = shape[s];
        if (typeof f === "number") sounding.push(openNote[s] + f);
      }
      if (!genericFilter(sounding)) return;
    }

    let missing = 0;
    for (let i = 0; i < inputPcCount; i++) {
      if ((mask & listBits[i]) === 0) missing += penalties[i];
    }
    const position = fretted > 0 ? fmin : 0;
    const highOpens = position > 3 ? opens : 0;
    const incomplete = many && distinct < inputPcCount;

    let score = 0;
    score += wRegBass * Math.abs(low - inputLowest);
    if (lowPc !== bassPc) score += wBassPc;
    score += wSpan * span;
    score += wInnerMute * inner;
    score += wFinger * fretted;
    score -= wFull * (incomplete ? Math.min(count, FULL_CREDIT_CAP) : count);
    if (incomplete) score += wDoubledPc * (count - distinct);
    score += missing;
    score += wOpenHigh * highOpens;
    score += wPos * position;
    const targetTerm = hasTarget
      ? POSITION_TARGET_STEP * Math.min(Math.max(0, position - target), POSITION_TARGET_MAX_FRETS)
      : 0;
    // The fingering term is never negative: a shape already above the
    // threshold without it cannot matter, and needs no fingering.
    if (useBound && score + targetTerm > sink.threshold + BOUND_SLACK) return;
    const fingering = assessFingering(shape);
    if (!fingering.feasible) return;
    score += wDifficulty * fingering.difficulty;
    if (hasTarget) score += targetTerm;

    // Sounding notes ascending, and a compact key for them.
    let c = 0;
    for (let s = 0; s < n; s++) {
      const f = shape[s];
      if (typeof f !== "number") continue;
      const note = openNote[s] + f;
      let j = c++;
      while (j > 0 && sortBuf[j - 1] > note) {
        sortBuf[j] = sortBuf[j - 1];
        j--;
      }
      sortBuf[j] = note;
    }
    let key: number | string;
    if (c <= 6 && sortBuf[0] >= 0 && sortBuf[c - 1] < 255) {
      key = 0;
      for (let i = c - 1; i >= 0; i--) key = key * 256 + (sortBuf[i] + 1);
    } else {
      key = sigText(sortBuf, c);
    }
    scored++;
    const order = bounded ? windowIndex * combinations + place : counter++;
    sink.offer(key, score, order, shape, sortBuf, c);
  };

  // The last bound computed (kept in a typed array so that no number is boxed).
  const boundCell = new Float64Array(1);

  /** Computes into boundCell a lower bound on the score of every completion of strings 0..s-1 as chosen. */
  const scoreBound = (
    s: number,
    count: number,
    fretted: number,
    fmin: number,
    fmax: number,
    low: number,
    lowPc: number,
    mask: number,
    inner: number,
  ): void => {
    const at = (suffixBase + s) * SUFFIX;
    const sufMin = suffix[at + MIN_NOTE];
    const lo = low < sufMin ? low : sufMin;
    let distance = 0;
    if (inputLowest < lo) distance = lo - inputLowest;
    else if (inputLowest > low) distance = inputLowest - low;
    let bound = wRegBass * distance;
    if (low <= sufMin && lowPc !== bassPc) bound += wBassPc;
    bound += wSpan * (fretted > 0 ? fmax - fmin : 0);
    bound += wInnerMute * inner;
    bound += wFinger * fretted;
    // At most this many more strings can sound.
    let more = suffix[at + SOUNDABLE];
    if (distinctOnly && count + more > DISTINCT_MAX_NOTES) more = DISTINCT_MAX_NOTES - count;
    // Missing pitch classes: those no remaining string offers cost their
    // penalty; of the others, all but `more` stay missing.
    const silent = listMask & ~mask;
    const offered = suffix[at + PC_MASK];
    const unavailable = silent & ~offered;
    const coverable = silent & offered;
    bound += neverSounding + penaltySum[unavailable];
    const coverableCount = bitsIn[coverable];
    if (coverableCount > more) bound += (coverableCount - more) * cheapestPenalty[coverable];
    if (many && (unavailable !== 0 || neverSounding !== 0 || coverableCount > more)) {
      // Surely incomplete: the credit is capped and doubled notes cost.
      bound -= wFull * Math.min(count + more, FULL_CREDIT_CAP);
      bound += wDoubledPc * (count - bitsOf(mask));
    } else if (distinctOnly) {
      bound -= wFull * (count + more);
    } else {
      bound -= wFull * count;
      bound += gain[suffixBase + s];
    }
    if (fretted > 0) bound += wPos * fretLow;
    if (hasTarget) {
      const highestPosition = fretted > 0 ? fmin : suffix[at + HAS_FRETTED] !== 0 ? windowEnd : 0;
      bound += POSITION_TARGET_STEP * Math.min(Math.max(0, highestPosition - target), POSITION_TARGET_MAX_FRETS);
    }
    boundCell[0] = bound;
  };

  const descend = (
    s: number,
    count: number,
    fretted: number,
    fmin: number,
    fmax: number,
    low: number,
    lowPc: number,
    mask: number,
    inner: number,
    pendingMutes: number,
    opens: number,
    hasEnd: boolean,
    place: number,
  ): void => {
    if (s === n) {
      if (needEnd && !hasEnd) return;
      evaluate(count, fretted, fmin, fmax, low, lowPc, mask, inner, opens, place);
      return;
    }
    const at = (suffixBase + s) * SUFFIX;
    const reachable = count + suffix[at + SOUNDABLE];
    if (reachable < minSounding) return;
    if (needEnd && !hasEnd && suffix[at + HAS_END] === 0) return;
    if (distinctOnly && reachable < DISTINCT_MIN_NOTES) return;
    if (useBound && sink.threshold !== Infinity) {
      scoreBound(s, count, fretted, fmin, fmax, low, lowPc, mask, inner);
      if (boundCell[0] > sink.threshold + BOUND_SLACK) return;
    }

    const step = radix[windowIndex * n + s];
    const first = choiceBase + s * maxChoices * CHOICE;
    const last = first + choiceCount[windowIndex * n + s] * CHOICE;
    let digit = 0;
    for (let i = first; i < last; i += CHOICE, digit++) {
      const f = choices[i];
      const next = place + digit * step;
      if (f < 0) {
        shape[s] = "x";
        descend(s + 1, count, fretted, fmin, fmax, low, lowPc, mask, inner, count > 0 ? pendingMutes + 1 : 0, opens,
          hasEnd, next);
        continue;
      }
      const bit = 1 << choices[i + 3];
      if (distinctOnly && ((mask & bit) !== 0 || count >= DISTINCT_MAX_NOTES)) continue;
      const note = choices[i + 1];
      const pc = choices[i + 2];
      const lower = note < low;
      shape[s] = f;
      if (f === 0) {
        descend(s + 1, count + 1, fretted, fmin, fmax, lower ? note : low, lower ? pc : lowPc, mask | bit,
          inner + pendingMutes, 0, opens + 1, hasEnd, next);
      } else {
        descend(s + 1, count + 1, fretted + 1, f < fmin ? f : fmin, f > fmax ? f : fmax, lower ? note : low,
          lower ? pc : lowPc, mask | bit, inner + pendingMutes, 0, opens, hasEnd || f === windowEnd, next);
      }
    }
    shape[s] = "x";
  };

  const enter = (wi: number): void => {
    windowIndex = wi;
    const start = windowStarts[wi];
    windowEnd = Math.min(topFret, start + spanFrets - 1);
    needEnd = start > startFret;
    fretLow = Math.max(start, 1);
    choiceBase = wi * choiceStride;
    suffixBase = wi * (n + 1);
  };

  // Visit order: enumeration order, or with a bound the windows whose empty
  // prefix has the lowest bound first, so that good shapes are found early.
  const visitOrder = Array.from({ length: windows }, (_, wi) => wi);
  if (useBound) {
    const rootBound = visitOrder.map((wi) => {
      enter(wi);
      scoreBound(0, 0, 0, NO_FRET, -1, NO_NOTE, -1, 0, 0);
      return boundCell[0];
    });
    visitOrder.sort((a, b) => rootBound[a] - rootBound[b] || a - b);
  }
  for (const wi of visitOrder) {
    enter(wi);
    descend(0, 0, 0, NO_FRET, -1, NO_NOTE, -1, 0, 0, 0, 0, false, 0);
  }

  if (stats !== undefined) {
    stats.visited += visited;
    stats.scored += scored;
  }
}

/**
 * Scores every playable shape of the input pitch classes within sliding
 * windows of frets and keeps, for each distinct set of sounding notes, the
 * best-scoring shape (the earliest one on equal scores).
 */
export function searchVoicings(
  config: FretboardConfig,
  strings: number,
  maxFret: number,
  maxSpan: number,
  minSounding: number,
  pcSet: ReadonlySet<number>,
  pcList: readonly number[],
  inputLowest: number,
  bassPc: number,
  weights: VoicingWeights,
  filter?: SoundingFilter,
  positionTarget?: number,
  startFret: number = 1,
): ScoreMap {
  const sink = new FullSink();
  runSearch(
    { config, strings, maxFret, maxSpan, minSounding, pcSet, pcList, inputLowest, bassPc, weights, filter,
      positionTarget, startFret },
    sink,
    false,
  );
  const result: ScoreMap = new Map();
  for (const voicing of sink.entries.values()) result.set(voicing.midiSig, voicing);
  return result;
}

function compareVoicings(a: Voicing, b: Voicing): number {
  if (a.score !== b.score) return a.score < b.score ? -1 : 1;
  return a.order - b.order;
}

/** The voicings of a score map, by score ascending, then evaluation order. */
export function rankVoicings(map: ReadonlyMap<string, Voicing>): Voicing[] {
  return Array.from(map.values()).sort(compareVoicings);
}

/** The first `k` entries of the ranking of a search, without building the whole map. */
function searchBest(params: SearchParams, k: number, stats?: VoicingSearchStats): Voicing[] {
  if (k <= 0) return [];
  const sink = new TopSink(k);
  runSearch(params, sink, true, stats);
  return sink.entries
    .map((entry): Voicing => ({
      midiSig: shapeNotes(params.config, entry.shape).join(","),
      score: entry.score,
      order: entry.order,
      shape: entry.shape,
    }))
    .sort(compareVoicings);
}

function lowestNote(config: FretboardConfig, shape: Shape): number {
  const notes = shapeNotes(config, shape);
  return notes.length > 0 ? notes[0] : NaN;
}

/**
 * The voicings of a chord, best first: up to four primary voicings close to
 * the input (library shapes and searched shapes), then up to four
 * alternatives (leftover library shapes, then sparse voicings searched from
 * the first voicing's position up the neck), cut to `limit`.
 */
export function findVoicings(
  config: FretboardConfig,
  notes: readonly number[],
  options: VoicingOptions = {},
): Shape[] {
  return findVoicingsCounted(config, notes, options);
}

/** `findVoicings`, adding the enumeration counters of the call to `stats`. */
export function findVoicingsCounted(
  config: FretboardConfig,
  notes: readonly number[],
  options: VoicingOptions = {},
  stats?: VoicingSearchStats,
): Shape[] {
  const maxFret = options.maxFret ?? DEFAULT_MAX_FRET;
  const maxSpan = options.maxSpan ?? DEFAULT_MAX_SPAN;
  const limit = options.limit ?? DEFAULT_LIMIT;

  const sorted = notes.filter((note) => typeof note === "number" && Number.isFinite(note)).sort((a, b) => a - b);
  if (sorted.length === 0) return [];

  const pcList: number[] = [];
  for (const note of sorted) {
    const pc = pitchClass(note);
    if (!pcList.includes(pc)) pcList.push(pc);
  }
  const pcSet = new Set(pcList);
  const inputLowest = sorted[0];
  const bassPc = pcList[0];
  const strings = stringCount(config);
  const minSounding = pcList.length === 1 ? 1 : Math.min(2, strings);

  const library = orderLibraryShapes(
    config,
    libraryShapes(config, sorted, { maxFret }).filter((shape) => assessFingering(shape).feasible),
    inputLowest,
  );
  const libraryEntries: Voicing[] = library.map((shape, i) => ({
    midiSig: shapeNotes(config, shape).join(","),
    score: -Infinity,
    order: i - library.length,
    shape: shape.slice(),
  }));
  const librarySigs = new Set(libraryEntries.map((entry) => entry.midiSig));

  // Only the head of each ranking is ever used, so each search keeps just
  // enough of its best note sets. The primary block needs four entries once
  // the library's note sets are taken out; filling the alternatives may need
  // up to twelve (four more besides the block and the alternatives found),
  // which is searched for only when the alternatives fall short.
  const base = { config, strings, maxFret, maxSpan, minSounding, pcSet, pcList, inputLowest, bassPc };
  const primaryParams: SearchParams = { ...base, weights: DEFAULT_VOICING_WEIGHTS, startFret: 1 };
  // The alternatives need 3 different input pitch classes to sound.
  const alternativesPossible = pcList.length >= DISTINCT_MIN_NOTES;
  let primaryDepth = (alternativesPossible ? 1 : 3) * VOICING_BLOCK_SIZE + libraryEntries.length;
  let ranked = searchBest(primaryParams, primaryDepth, stats);

  const libraryFirst =
    library.length > 0 &&
    Math.abs(lowestNote(config, library[0]) - inputLowest) <=
      (ranked.length > 0 ? Math.abs(lowestNote(config, ranked[0].shape) - inputLowest) : Infinity);
  let primary = ranked.filter((voicing) => !librarySigs.has(voicing.midiSig));

  const block = (
    libraryFirst
      ? [...libraryEntries, ...primary]
      : [...primary.slice(0, 1), ...libraryEntries, ...primary.slice(1)]
  ).slice(0, VOICING_BLOCK_SIZE);
  const blockSigs = new Set(block.map((voicing) => voicing.midiSig));
  const leftover = libraryEntries.filter((entry) => !blockSigs.has(entry.midiSig));
  const leftoverSigs = new Set(leftover.map((entry) => entry.midiSig));
  const tail = leftover.slice(0, VOICING_BLOCK_SIZE);

  // Searched alternatives wanted: enough to reach `limit`, and enough to tell
  // whether the block of alternatives reaches 4; entries sounding like the
  // block or the leftover library are dropped, so keep that many more.
  const wanted = Math.max(limit - block.length - tail.length, VOICING_BLOCK_SIZE - tail.length, 0);
  if (alternativesPossible && wanted > 0) {
    const target = block.length > 0 ? lowestFret(block[0].shape) : 0;
    const alternatives = searchBest(
      {
        ...base,
        weights: ALTERNATIVE_VOICING_WEIGHTS,
        filter: distinctPitchClassFilter,
        positionTarget: target,
        startFret: Math.max(1, target),
      },
      wanted + block.length + leftover.length,
      stats,
    );
    for (const voicing of alternatives) {
      if (!blockSigs.has(voicing.midiSig) && !leftoverSigs.has(voicing.midiSig)) tail.push(voicing);
    }
  }

  if (tail.length < VOICING_BLOCK_SIZE) {
    const fillDepth = 3 * VOICING_BLOCK_SIZE + libraryEntries.length;
    if (primaryDepth < fillDepth) {
      primaryDepth = fillDepth;
      ranked = searchBest(primaryParams, primaryDepth, stats);
      primary = ranked.filter((voicing) => !librarySigs.has(voicing.midiSig));
    }
    const tailSigs = new Set(tail.map((voicing) => voicing.midiSig));
    for (const voicing of primary) {
      if (tail.length >= VOICING_BLOCK_SIZE) break;
      if (blockSigs.has(voicing.midiSig) || tailSigs.has(voicing.midiSig)) continue;
      tail.push(voicing);
      tailSigs.add(voicing.midiSig);
    }
  }

  return [...block, ...tail].slice(0, Math.max(0, limit)).map((voicing) => voicing.shape.slice());
}
