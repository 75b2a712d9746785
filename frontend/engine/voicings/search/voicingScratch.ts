// The scratch of one voicing search: its working arrays, filled before the
// walk with plain data that depends only on the search's arguments. They live
// in the scratch arrays (scratchArrays.ts) and hold good for one search only.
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
// up together; `bassCost` is the least that any note of those strings costs
// as the shape's lowest note; `stringBits` holds the pitch-class bits each
// string offers.

import { highestBit } from "../../pitch/index.ts";
import { boardCandidates, windowStarts, type BoardCandidates } from "./boardCandidates.ts";
import { scratchFloat64, scratchInt32, scratchUint8 } from "./scratchArrays.ts";
import {
  bassNoteCost,
  MANY_PITCH_CLASSES,
  missingPenalties,
  OPEN_HIGH_ABOVE,
  weightsNonNegative,
  type VoicingWeights,
} from "../voicingWeights.ts";
import { openStringNote } from "../../fretboard/index.ts";
import { distinctPitchClassFilter, type SearchParams, type SoundingFilter } from "./voicingParams.ts";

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
export interface PitchClassScratch {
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
export interface ChoiceScratch {
  windows: number;
  windowStart: Float64Array;
  windowEnd: Float64Array;
  /** Most choices of one string in one window. */
  maxChoices: number;
  choices: Int32Array;
  /** The bass cost of each choice's note, by choice (index in `choices` / CHOICE). */
  choiceBass: Float64Array;
  choiceCount: Int32Array;
  /** Per window and string: the pitch-class bits its choices sound. */
  stringBits: Int32Array;
  /** Per window and string: the place value of one step of that string's choice. */
  radix: Float64Array;
  /** Most combinations of any window. */
  combinations: number;
  suffix: Int32Array;
  gain: Float64Array;
  /** Per window and string s: the least bass cost of any note strings s..n-1 can sound. */
  bassCost: Float64Array;
  /** Per window: the least a sounding note adds in fretted-note and high open-string costs. */
  noteCost: Float64Array;
}

/** The weights as plain numbers, in one record layout whatever weights record they came from. */
export type ScoreWeights = Readonly<VoicingWeights>;

/** Everything the walks, the scorer and the bound read, besides the shape being built. */
export interface SearchScratch extends PitchClassScratch, ChoiceScratch {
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
  /** The alternative search's filter, which the walks apply themselves. */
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

/** Compact bits of the input pitch classes and the penalties over them. */
export function pitchClassScratch(params: SearchParams, withSetArrays: boolean): PitchClassScratch {
  const { pcList, pcSet } = params;
  const bitOfPc = scratchInt32("bitOfPc", 12).fill(-1, 0, 12);
  const inSet = scratchUint8("inSet", 12).fill(0, 0, 12);
  let bitTotal = 0;
  for (const pc of pcList) if (isPc(pc) && bitOfPc[pc] < 0) bitOfPc[pc] = bitTotal++;
  for (const pc of pcSet) {
    if (!isPc(pc)) continue;
    inSet[pc] = 1;
    if (bitOfPc[pc] < 0) bitOfPc[pc] = bitTotal++;
  }
  const penaltyList = missingPenalties(pcList, params.bassPc, params.weights);
  const penalties = scratchFloat64("penalties", pcList.length);
  const listBits = scratchInt32("listBits", pcList.length);
  for (let i = 0; i < pcList.length; i++) {
    penalties[i] = penaltyList[i];
    listBits[i] = isPc(pcList[i]) ? 1 << bitOfPc[pcList[i]] : 0;
  }
  let listMask = 0;
  let neverSounding = 0;
  const bitPenalty = scratchFloat64("bitPenalty", bitTotal).fill(0, 0, bitTotal);
  for (let i = 0; i < pcList.length; i++) {
    listMask |= listBits[i];
    if (listBits[i] === 0) neverSounding += penalties[i];
    else bitPenalty[highestBit(listBits[i])] += penalties[i];
  }
  const size = withSetArrays ? 1 << bitTotal : 1;
  const penaltySum = scratchFloat64("penaltySum", size);
  const cheapestPenalty = scratchFloat64("cheapestPenalty", size);
  const bitsIn = scratchInt32("bitsIn", size);
  penaltySum[0] = 0;
  cheapestPenalty[0] = Infinity;
  bitsIn[0] = 0;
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

/** Writes the choices of one string in one window from `at`: muted, then the candidates the set sounds; returns how many. */
function writeChoices(
  scratch: ChoiceScratch,
  at: number,
  board: BoardCandidates,
  slot: number,
  input: ChoiceInput,
): number {
  const { choices, choiceBass } = scratch;
  const { pcs, w, inputLowest, bassPc } = input;
  choices[at + FRET] = -1;
  let i = at + CHOICE;
  const first = slot * board.perSlot;
  for (let c = first; c < first + board.counts[slot]; c++) {
    const pc = board.pcs[c];
    if (pcs.inSet[pc] === 0) continue;
    const note = board.notes[c];
    choices[i + FRET] = board.frets[c];
    choices[i + NOTE] = note;
    choices[i + PC] = pc;
    choices[i + PC_BIT] = pcs.bitOfPc[pc];
    choiceBass[(i / CHOICE) | 0] = bassNoteCost(w, inputLowest, bassPc, note, pc);
    i += CHOICE;
  }
  return (i - at) / CHOICE;
}

/** What the choices are written from: the pitch classes searched for and what a bass note costs. */
interface ChoiceInput {
  pcs: PitchClassScratch;
  w: ScoreWeights;
  inputLowest: number;
  bassPc: number;
}

/** What one string offers in one window. */
interface StringOffer {
  hasOpen: boolean;
  hasFretted: boolean;
  hasEnd: boolean;
  minNote: number;
  minFret: number;
  bits: number;
  /** The least bass cost of its notes. */
  bassCost: number;
}

function stringOffer(scratch: ChoiceScratch, slot: number, lastFret: number): StringOffer {
  const { choices, choiceCount, maxChoices } = scratch;
  const offer = {
    hasOpen: false,
    hasFretted: false,
    hasEnd: false,
    minNote: NO_NOTE,
    minFret: NO_FRET,
    bits: 0,
    bassCost: Infinity,
  };
  const first = slot * maxChoices * CHOICE;
  for (let i = first + CHOICE; i < first + choiceCount[slot] * CHOICE; i += CHOICE) {
    const f = choices[i + FRET];
    if (f === 0) offer.hasOpen = true;
    if (f > 0) offer.hasFretted = true;
    if (f > 0 && f === lastFret) offer.hasEnd = true;
    if (f > 0 && f < offer.minFret) offer.minFret = f;
    offer.minNote = Math.min(offer.minNote, choices[i + NOTE]);
    offer.bits |= 1 << choices[i + PC_BIT];
    offer.bassCost = Math.min(offer.bassCost, scratch.choiceBass[(i / CHOICE) | 0]);
  }
  return offer;
}

/**
 * Sums up strings s..n-1 of one window into `suffix` and `gain`, and returns
 * the window's combinations. Past the first window every shape is fretted at
 * the window's last fret, so above fret 3 an open string costs `openHigh`.
 */
function writeSuffixes(
  scratch: ChoiceScratch,
  wi: number,
  n: number,
  spanFrets: number,
  weights: VoicingWeights,
): number {
  const { choiceCount, suffix, gain, radix, bassCost } = scratch;
  const start = scratch.windowStart[wi];
  const openCosts = wi > 0 && start > OPEN_HIGH_ABOVE ? weights.openHigh : 0;
  const openGain = Math.min(0, openCosts - weights.full);
  scratch.noteCost[wi] = Math.min(weights.finger, openCosts);
  const frettedGain = Math.min(0, weights.finger - weights.full);
  const base = wi * (n + 1);
  suffix.fill(0, (base + n) * SUFFIX, (base + n + 1) * SUFFIX);
  suffix[(base + n) * SUFFIX + MIN_NOTE] = NO_NOTE;
  suffix[(base + n) * SUFFIX + MIN_FRET] = NO_FRET;
  gain[base + n] = 0;
  bassCost[base + n] = Infinity;
  let product = 1;
  for (let s = n - 1; s >= 0; s--) {
    const slot = wi * n + s;
    radix[slot] = product;
    product *= choiceCount[slot];
    const offer = stringOffer(scratch, slot, start + spanFrets - 1);
    scratch.stringBits[slot] = offer.bits;
    const at = (base + s) * SUFFIX;
    const next = at + SUFFIX;
    suffix[at + SOUNDABLE] = suffix[next + SOUNDABLE] + (choiceCount[slot] > 1 ? 1 : 0);
    suffix[at + HAS_END] = suffix[next + HAS_END] | (offer.hasEnd ? 1 : 0);
    suffix[at + HAS_FRETTED] = suffix[next + HAS_FRETTED] | (offer.hasFretted ? 1 : 0);
    suffix[at + MIN_NOTE] = Math.min(suffix[next + MIN_NOTE], offer.minNote);
    suffix[at + PC_MASK] = suffix[next + PC_MASK] | offer.bits;
    suffix[at + MIN_FRET] = Math.min(suffix[next + MIN_FRET], offer.minFret);
    gain[base + s] = gain[base + s + 1] + Math.min(offer.hasOpen ? openGain : 0, offer.hasFretted ? frettedGain : 0);
    bassCost[base + s] = Math.min(bassCost[base + s + 1], offer.bassCost);
  }
  return product;
}

/** The windows, the choices of every string in every window, and their suffix summaries. */
export function choiceScratch(params: SearchParams, pcs: PitchClassScratch, w: ScoreWeights): ChoiceScratch {
  const n = params.strings;
  const board = boardCandidates(params);
  const starts = windowStarts(params.startFret, params.maxFret, params.maxSpan);
  const windows = starts.length;
  // The board's window of this search's first window.
  const offset = params.startFret - board.firstStart;
  const maxChoices = board.perSlot + 1;
  const scratch: ChoiceScratch = {
    windows,
    windowStart: scratchFloat64("windowStart", windows),
    windowEnd: scratchFloat64("windowEnd", windows),
    maxChoices,
    choices: scratchInt32("choices", windows * n * maxChoices * CHOICE),
    choiceBass: scratchFloat64("choiceBass", windows * n * maxChoices),
    choiceCount: scratchInt32("choiceCount", windows * n),
    stringBits: scratchInt32("stringBits", windows * n),
    radix: scratchFloat64("radix", windows * n),
    combinations: 1,
    suffix: scratchInt32("suffix", windows * (n + 1) * SUFFIX),
    gain: scratchFloat64("gain", windows * (n + 1)),
    bassCost: scratchFloat64("bassCost", windows * (n + 1)),
    noteCost: scratchFloat64("noteCost", windows),
  };
  const input: ChoiceInput = { pcs, w, inputLowest: params.inputLowest, bassPc: params.bassPc };
  const spanFrets = Math.floor(params.maxSpan);
  for (let wi = 0; wi < windows; wi++) {
    scratch.windowStart[wi] = board.windowStart[offset + wi];
    scratch.windowEnd[wi] = board.windowEnd[offset + wi];
    for (let s = 0; s < n; s++) {
      const slot = wi * n + s;
      const at = slot * maxChoices * CHOICE;
      scratch.choiceCount[slot] = writeChoices(scratch, at, board, (offset + wi) * n + s, input);
    }
    scratch.combinations = Math.max(scratch.combinations, writeSuffixes(scratch, wi, n, spanFrets, params.weights));
  }
  return scratch;
}

function openNotes(params: SearchParams): Int32Array {
  const notes = scratchInt32("openNote", params.strings);
  for (let s = 0; s < params.strings; s++) notes[s] = openStringNote(params.config, s);
  return notes;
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
 * Fills the scratch of a search. `bounded`: the score bound will be used,
 * which needs the arrays over every set of bits. Every field is listed in one
 * literal, so that every search's scratch has one layout.
 */
export function searchScratch(params: SearchParams, bounded: boolean): SearchScratch {
  const boundable = bounded && weightsNonNegative(params.weights);
  const pcs = pitchClassScratch(params, boundable);
  const w = unpackWeights(params.weights);
  const ch = choiceScratch(params, pcs, w);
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
    choiceBass: ch.choiceBass,
    choiceCount: ch.choiceCount,
    stringBits: ch.stringBits,
    radix: ch.radix,
    combinations: ch.combinations,
    suffix: ch.suffix,
    gain: ch.gain,
    bassCost: ch.bassCost,
    noteCost: ch.noteCost,
    params,
    w,
    strings: params.strings,
    minSounding: params.minSounding,
    maxSpan: params.maxSpan,
    inputLowest: params.inputLowest,
    bassPc: params.bassPc,
    startFret: params.startFret,
    openNote: openNotes(params),
    many: params.pcList.length >= MANY_PITCH_CLASSES,
    inputPcCount: params.pcList.length,
    distinctOnly,
    genericFilter: filter !== undefined && !distinctOnly ? filter : undefined,
    hasTarget: params.positionTarget !== undefined,
    target: params.positionTarget ?? 0,
    boundable,
  };
}
