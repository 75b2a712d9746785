// The tables of one voicing search, built before the descent: plain data that
// depends only on the search's arguments.
//
// Pitch classes are numbered as compact bits: the input's in list order, then
// any other of the set (a list entry that is no pitch class has no bit and
// never sounds). Windows are listed in enumeration order; for each window and
// string the choices are stored flat in `choices`, CHOICE numbers each
// (fret, -1 for muted; note; pitch class; pitch-class bit), in enumeration
// order: muted, open, then the window's frets ascending. For each window and
// string s, `suffix` sums up strings s..n-1 in SUFFIX numbers (how many can
// sound, whether one reaches the window's last fret, whether one can be
// fretted, their lowest note, the pitch-class bits they offer, their lowest
// fret above 0) and `gain` is the least those strings can add to the
// fretted-note cost, the fullness credit and the cost of open strings high
// up together; `stringBits` holds the pitch-class bits each string offers.

import { highestBit } from "./bits.ts";
import { fretGrid, type FretGrid } from "./fretGrid.ts";
import { pitchClass } from "./notes.ts";
import {
  MANY_PITCH_CLASSES,
  missingPenalties,
  OPEN_HIGH_ABOVE,
  weightsNonNegative,
  type VoicingWeights,
} from "./voicingWeights.ts";
import { fretNote, openStringNote, type FretboardConfig } from "./tunings.ts";

/** A test on the sounding notes of a shape (note numbers in string order). */
export type SoundingFilter = (notes: readonly number[]) => boolean;

/** The arguments of one search. */
export interface SearchParams {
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

/** Numbers per choice in `choices`. */
export const CHOICE = 4;
/** Offsets within a choice. */
export const FRET = 0;
export const NOTE = 1;
export const PC = 2;
export const PC_BIT = 3;
/** Offsets within a suffix summary, and its size. */
export const SOUNDABLE = 0;
export const HAS_END = 1;
export const HAS_FRETTED = 2;
export const MIN_NOTE = 3;
export const PC_MASK = 4;
export const MIN_FRET = 5;
export const SUFFIX = 6;
/** Integer stand-ins for "no note" and "no fret" that stay small integers in the engine. */
export const NO_NOTE = 1 << 29;
export const NO_FRET = 1 << 29;

/** Pitch-class bits of the input and the penalty of each bit set. */
export interface PitchClassTables {
  /** Bit of each pitch class 0..11, or -1. */
  bitOfPc: Int32Array;
  /** Whether each pitch class 0..11 is in the set. */
  inSet: Uint8Array;
  /** Bit mask of each list entry (0 for an entry that is no pitch class). */
  listBits: Int32Array;
  /** Penalty of each list entry when it does not sound. */
  penalties: Float64Array;
  /** All list entries' bits. */
  listMask: number;
  /** Summed penalty of the list entries that can never sound. */
  neverSounding: number;
  /** For every set of bits: the summed penalty of the list entries they hold. */
  penaltySum: Float64Array;
  /** For every set of bits: the smallest single bit's penalty. */
  cheapestPenalty: Float64Array;
  /** For every set of bits: their number. */
  bitsIn: Int32Array;
}

/** The windows of a search and the choices of each string in each. */
export interface ChoiceTables {
  windows: number;
  windowStart: Float64Array;
  windowEnd: Float64Array;
  /** Most choices of one string in one window. */
  maxChoices: number;
  choices: Int32Array;
  choiceCount: Int32Array;
  /** Per window and string: the pitch-class bits its choices sound. */
  stringBits: Int32Array;
  /** Per window and string: the place value of one step of that string's choice. */
  radix: Float64Array;
  /** Most combinations of any window. */
  combinations: number;
  suffix: Int32Array;
  gain: Float64Array;
}

/** The weights as plain numbers, in one record layout whatever weights record they came from. */
export type ScoreWeights = Readonly<VoicingWeights>;

/** Everything the descent, the scorer and the bound read, besides the shape being built. */
export interface SearchTables extends PitchClassTables, ChoiceTables {
  params: SearchParams;
  w: ScoreWeights;
  strings: number;
  minSounding: number;
  maxSpan: number;
  inputLowest: number;
  bassPc: number;
  startFret: number;
  openNote: Int32Array;
  many: boolean;
  inputPcCount: number;
  /** The alternative search's filter, which the descent applies itself. */
  distinctOnly: boolean;
  /** Any other filter, applied to each complete shape. */
  genericFilter: SoundingFilter | undefined;
  hasTarget: boolean;
  target: number;
  /** Whether partial scores bound complete ones (needs non-negative weights). */
  boundable: boolean;
}

function isPc(pc: number): boolean {
  return Number.isInteger(pc) && pc >= 0 && pc < 12;
}

/** Compact bits of the input pitch classes and the penalty tables over them. */
export function pitchClassTables(params: SearchParams, withSetTables: boolean): PitchClassTables {
  const { pcList, pcSet } = params;
  const bitOfPc = new Int32Array(12).fill(-1);
  const inSet = new Uint8Array(12);
  let bitTotal = 0;
  for (const pc of pcList) if (isPc(pc) && bitOfPc[pc] < 0) bitOfPc[pc] = bitTotal++;
  for (const pc of pcSet) {
    if (!isPc(pc)) continue;
    inSet[pc] = 1;
    if (bitOfPc[pc] < 0) bitOfPc[pc] = bitTotal++;
  }
  const penalties = Float64Array.from(missingPenalties(pcList, params.bassPc, params.weights));
  const listBits = Int32Array.from(pcList, (pc) => (isPc(pc) ? 1 << bitOfPc[pc] : 0));
  let listMask = 0;
  let neverSounding = 0;
  const bitPenalty = new Float64Array(Math.max(1, bitTotal));
  for (let i = 0; i < pcList.length; i++) {
    listMask |= listBits[i];
    if (listBits[i] === 0) neverSounding += penalties[i];
    else bitPenalty[highestBit(listBits[i])] += penalties[i];
  }
  const size = withSetTables ? 1 << bitTotal : 1;
  const penaltySum = new Float64Array(size);
  const cheapestPenalty = new Float64Array(size).fill(Infinity);
  const bitsIn = new Int32Array(size);
  for (let m = 1; m < size; m++) {
    const lowBit = m & -m;
    const rest = m ^ lowBit;
    const penalty = bitPenalty[highestBit(lowBit)];
    penaltySum[m] = penaltySum[rest] + penalty;
    cheapestPenalty[m] = Math.min(cheapestPenalty[rest], penalty);
    bitsIn[m] = bitsIn[rest] + 1;
  }
  return { bitOfPc, inSet, listBits, penalties, listMask, neverSounding, penaltySum, cheapestPenalty, bitsIn };
}

/**
 * Window starts in enumeration order. Windows hold whole frets only; past the
 * first window, a window cut short by the top of the neck holds nothing that
 * the window before did not.
 */
export function windowStarts(startFret: number, maxFret: number, maxSpan: number): number[] {
  const spanFrets = Math.floor(maxSpan);
  const topFret = Math.floor(maxFret);
  const starts: number[] = [];
  for (let start = startFret; start <= maxFret; start++) {
    if (start > startFret && start + spanFrets - 1 > topFret) break;
    starts.push(start);
  }
  return starts;
}

/** Writes one sounding choice at `at` when its pitch class is in the set; returns the next free place. */
function writeChoice(choices: Int32Array, at: number, fret: number, note: number, pcs: PitchClassTables): number {
  const pc = pitchClass(note);
  if (pcs.inSet[pc] === 0) return at;
  choices[at + FRET] = fret;
  choices[at + NOTE] = note;
  choices[at + PC] = pc;
  choices[at + PC_BIT] = pcs.bitOfPc[pc];
  return at + CHOICE;
}

/** Writes the choices of one string in one window from `at`; returns how many. */
function writeChoices(
  choices: Int32Array,
  at: number,
  config: FretboardConfig,
  grid: FretGrid,
  s: number,
  window: { start: number; end: number },
  pcs: PitchClassTables,
): number {
  const row = s * (grid.topFret + 1);
  choices[at + FRET] = -1;
  let i = writeChoice(choices, at + CHOICE, 0, openStringNote(config, s), pcs);
  for (let f = Math.max(window.start, 1); f <= window.end; f++) {
    // The grid holds whole frets; any other fret is refused by fretNote.
    const note = Number.isInteger(f) && f <= grid.topFret ? grid.notes[row + f] : fretNote(config, s, f);
    i = writeChoice(choices, i, f, note, pcs);
  }
  return (i - at) / CHOICE;
}

/** What one string offers in one window. */
interface StringOffer {
  hasOpen: boolean;
  hasFretted: boolean;
  hasEnd: boolean;
  minNote: number;
  minFret: number;
  bits: number;
}

function stringOffer(tables: ChoiceTables, slot: number, lastFret: number): StringOffer {
  const { choices, choiceCount, maxChoices } = tables;
  const offer = { hasOpen: false, hasFretted: false, hasEnd: false, minNote: NO_NOTE, minFret: NO_FRET, bits: 0 };
  const first = slot * maxChoices * CHOICE;
  for (let i = first + CHOICE; i < first + choiceCount[slot] * CHOICE; i += CHOICE) {
    const f = choices[i + FRET];
    if (f === 0) offer.hasOpen = true;
    if (f > 0) offer.hasFretted = true;
    if (f > 0 && f === lastFret) offer.hasEnd = true;
    if (f > 0 && f < offer.minFret) offer.minFret = f;
    offer.minNote = Math.min(offer.minNote, choices[i + NOTE]);
    offer.bits |= 1 << choices[i + PC_BIT];
  }
  return offer;
}

/**
 * Sums up strings s..n-1 of one window into `suffix` and `gain`, and returns
 * the window's combinations. Past the first window every shape is fretted at
 * the window's last fret, so above fret 3 an open string costs `openHigh`.
 */
function writeSuffixes(
  tables: ChoiceTables,
  wi: number,
  n: number,
  spanFrets: number,
  weights: VoicingWeights,
): number {
  const { choiceCount, suffix, gain, radix } = tables;
  const start = tables.windowStart[wi];
  const openCosts = wi > 0 && start > OPEN_HIGH_ABOVE ? weights.openHigh : 0;
  const openGain = Math.min(0, openCosts - weights.full);
  const frettedGain = Math.min(0, weights.finger - weights.full);
  const base = wi * (n + 1);
  suffix[(base + n) * SUFFIX + MIN_NOTE] = NO_NOTE;
  suffix[(base + n) * SUFFIX + MIN_FRET] = NO_FRET;
  let product = 1;
  for (let s = n - 1; s >= 0; s--) {
    const slot = wi * n + s;
    radix[slot] = product;
    product *= choiceCount[slot];
    const offer = stringOffer(tables, slot, start + spanFrets - 1);
    tables.stringBits[slot] = offer.bits;
    const at = (base + s) * SUFFIX;
    const next = at + SUFFIX;
    suffix[at + SOUNDABLE] = suffix[next + SOUNDABLE] + (choiceCount[slot] > 1 ? 1 : 0);
    suffix[at + HAS_END] = suffix[next + HAS_END] | (offer.hasEnd ? 1 : 0);
    suffix[at + HAS_FRETTED] = suffix[next + HAS_FRETTED] | (offer.hasFretted ? 1 : 0);
    suffix[at + MIN_NOTE] = Math.min(suffix[next + MIN_NOTE], offer.minNote);
    suffix[at + PC_MASK] = suffix[next + PC_MASK] | offer.bits;
    suffix[at + MIN_FRET] = Math.min(suffix[next + MIN_FRET], offer.minFret);
    gain[base + s] = gain[base + s + 1] + Math.min(offer.hasOpen ? openGain : 0, offer.hasFretted ? frettedGain : 0);
  }
  return product;
}

/** The windows, the choices of every string in every window, and their suffix summaries. */
export function choiceTables(params: SearchParams, pcs: PitchClassTables): ChoiceTables {
  const n = params.strings;
  const spanFrets = Math.floor(params.maxSpan);
  const topFret = Math.floor(params.maxFret);
  const starts = windowStarts(params.startFret, params.maxFret, params.maxSpan);
  const windows = starts.length;
  const maxChoices = 2 + Math.max(0, Math.min(spanFrets, topFret + 1));
  const tables: ChoiceTables = {
    windows,
    windowStart: Float64Array.from(starts),
    windowEnd: Float64Array.from(starts, (start) => Math.min(topFret, start + spanFrets - 1)),
    maxChoices,
    choices: new Int32Array(windows * n * maxChoices * CHOICE),
    choiceCount: new Int32Array(windows * n),
    stringBits: new Int32Array(windows * n),
    radix: new Float64Array(windows * n),
    combinations: 1,
    suffix: new Int32Array(windows * (n + 1) * SUFFIX),
    gain: new Float64Array(windows * (n + 1)),
  };
  const grid = fretGrid(params.config, Math.max(0, topFret));
  for (let wi = 0; wi < windows; wi++) {
    const window = { start: starts[wi], end: tables.windowEnd[wi] };
    for (let s = 0; s < n; s++) {
      const at = (wi * n + s) * maxChoices * CHOICE;
      tables.choiceCount[wi * n + s] = writeChoices(tables.choices, at, params.config, grid, s, window, pcs);
    }
    tables.combinations = Math.max(tables.combinations, writeSuffixes(tables, wi, n, spanFrets, params.weights));
  }
  return tables;
}

function unpackWeights(w: VoicingWeights): ScoreWeights {
  return {
    regBass: w.regBass,
    bassPc: w.bassPc,
    span: w.span,
    innerMute: w.innerMute,
    finger: w.finger,
    full: w.full,
    missingPc: w.missingPc,
    missing5th: w.missing5th,
    missingExt: w.missingExt,
    missingCore: w.missingCore,
    doubledPc: w.doubledPc,
    openHigh: w.openHigh,
    pos: w.pos,
    difficulty: w.difficulty,
  };
}

/**
 * Builds every table of a search. `bounded`: the score bound will be used,
 * which needs the set tables. Every field is listed in one literal, so that
 * all searches' tables share one layout.
 */
export function searchTables(params: SearchParams, bounded: boolean): SearchTables {
  const boundable = bounded && weightsNonNegative(params.weights);
  const pcs = pitchClassTables(params, boundable);
  const ch = choiceTables(params, pcs);
  const filter = params.filter;
  const distinctOnly = filter === distinctPitchClassFilter;
  return {
    bitOfPc: pcs.bitOfPc,
    inSet: pcs.inSet,
    listBits: pcs.listBits,
    penalties: pcs.penalties,
    listMask: pcs.listMask,
    neverSounding: pcs.neverSounding,
    penaltySum: pcs.penaltySum,
    cheapestPenalty: pcs.cheapestPenalty,
    bitsIn: pcs.bitsIn,
    windows: ch.windows,
    windowStart: ch.windowStart,
    windowEnd: ch.windowEnd,
    maxChoices: ch.maxChoices,
    choices: ch.choices,
    choiceCount: ch.choiceCount,
    stringBits: ch.stringBits,
    radix: ch.radix,
    combinations: ch.combinations,
    suffix: ch.suffix,
    gain: ch.gain,
    params,
    w: unpackWeights(params.weights),
    strings: params.strings,
    minSounding: params.minSounding,
    maxSpan: params.maxSpan,
    inputLowest: params.inputLowest,
    bassPc: params.bassPc,
    startFret: params.startFret,
    openNote: Int32Array.from({ length: params.strings }, (_, s) => openStringNote(params.config, s)),
    many: params.pcList.length >= MANY_PITCH_CLASSES,
    inputPcCount: params.pcList.length,
    distinctOnly,
    genericFilter: filter !== undefined && !distinctOnly ? filter : undefined,
    hasTarget: params.positionTarget !== undefined,
    target: params.positionTarget ?? 0,
    boundable,
  };
}

/** Fewest and most sounding notes of the alternative search. */
export const DISTINCT_MIN_NOTES = 3;
export const DISTINCT_MAX_NOTES = 5;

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
