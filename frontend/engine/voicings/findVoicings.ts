// The voicings of a chord: the searched shapes and the library shapes merged
// into one list, best first. Up to four primary voicings close to the input
// come first, then up to four alternatives: the library shapes left over,
// then sparse voicings of 3 to 5 different pitch classes searched from the
// first voicing's position up the neck.
//
// Only the head of each search's ranking is ever used, so each search keeps
// just enough of its best note sets, leaving out the note sets that the
// composition would drop anyway.

import {
  assessFingering,
  DEFAULT_MAX_FRET,
  shapeNotes,
  stringCount,
  type FretboardConfig,
  type Shape,
} from "../fretboard/index.ts";
import { pitchClass } from "../pitch/index.ts";
import { libraryShapes, lowestFret, orderLibraryShapes } from "../shapes/index.ts";
import {
  DISTINCT_MIN_NOTES,
  distinctPitchClassFilter,
  noteSetKey,
  searchBest,
  searchParams,
  type BestVoicings,
  type NoteSetKey,
  type SearchInput,
  type Voicing,
  type VoicingSearchStats,
} from "./search/index.ts";
import { ALTERNATIVE_VOICING_WEIGHTS, DEFAULT_VOICING_WEIGHTS } from "./voicingWeights.ts";

/** Options of `findVoicings`; every field is optional. */
export interface VoicingOptions {
  /** Highest fret searched and placed (default 15). */
  maxFret?: number;
  /** Largest fret span and width of the search window (default 4). */
  maxSpan?: number;
  /** Most voicings returned (default 8). */
  limit?: number;
}

/** Size of each block (primary, alternatives) of the result. */
export const VOICING_BLOCK_SIZE = 4;

const DEFAULT_MAX_SPAN = 4;
const DEFAULT_LIMIT = 8;

/** The finite input notes ascending and the search arguments they give, or null when there are none. */
function readInput(
  config: FretboardConfig,
  notes: readonly number[],
  options: VoicingOptions,
): { sorted: number[]; input: SearchInput } | null {
  const sorted = notes.filter((note) => typeof note === "number" && Number.isFinite(note)).sort((a, b) => a - b);
  if (sorted.length === 0) return null;
  const pcList: number[] = [];
  for (const note of sorted) {
    const pc = pitchClass(note);
    if (!pcList.includes(pc)) pcList.push(pc);
  }
  const strings = stringCount(config);
  const input: SearchInput = {
    config,
    strings,
    maxFret: options.maxFret ?? DEFAULT_MAX_FRET,
    maxSpan: options.maxSpan ?? DEFAULT_MAX_SPAN,
    minSounding: pcList.length === 1 ? 1 : Math.min(2, strings),
    pcSet: new Set(pcList),
    pcList,
    inputLowest: sorted[0],
    bassPc: pcList[0],
  };
  return { sorted, input };
}

/** The library's playable shapes of the input, ordered, as voicings with negative orders. */
function libraryVoicings(config: FretboardConfig, sorted: readonly number[], input: SearchInput): Voicing[] {
  const shapes = libraryShapes(config, sorted, { maxFret: input.maxFret }).filter(
    (shape) => assessFingering(shape).feasible,
  );
  const library = orderLibraryShapes(config, shapes, input.inputLowest);
  return library.map((shape, i) => ({
    midiSig: shapeNotes(config, shape).join(","),
    score: -Infinity,
    order: i - library.length,
    shape: shape.slice(),
  }));
}

function keysOf(config: FretboardConfig, voicings: readonly Voicing[]): Set<NoteSetKey> {
  return new Set(
    voicings.map((voicing) => {
      const notes = shapeNotes(config, voicing.shape);
      return noteSetKey(notes, notes.length);
    }),
  );
}

function lowestNote(config: FretboardConfig, shape: Shape): number {
  const notes = shapeNotes(config, shape);
  return notes.length > 0 ? notes[0] : NaN;
}

/** Whether the library's first shape starts at least as close to the input's lowest note as the best searched one. */
function libraryFirst(config: FretboardConfig, library: Voicing[], best: Voicing | null, inputLowest: number): boolean {
  if (library.length === 0) return false;
  const searched = best === null ? Infinity : Math.abs(lowestNote(config, best.shape) - inputLowest);
  return Math.abs(lowestNote(config, library[0].shape) - inputLowest) <= searched;
}

/**
 * The primary block: the library's shapes and the primary search's ranking,
 * the library first when its first shape lies at least as close to the input,
 * else after the best searched shape; cut to a block.
 */
function primaryBlock(
  config: FretboardConfig,
  library: Voicing[],
  first: BestVoicings,
  inputLowest: number,
): Voicing[] {
  const primary = first.ranked;
  return (
    libraryFirst(config, library, first.best, inputLowest)
      ? [...library, ...primary]
      : [...primary.slice(0, 1), ...library, ...primary.slice(1)]
  ).slice(0, VOICING_BLOCK_SIZE);
}

/**
 * The first `wanted` sparse voicings searched from the first voicing's
 * position up the neck, leaving out the note sets of the block and of the
 * library shapes left over.
 */
function searchAlternatives(
  input: SearchInput,
  block: readonly Voicing[],
  leftover: readonly Voicing[],
  wanted: number,
  stats?: VoicingSearchStats,
): Voicing[] {
  const target = block.length > 0 ? lowestFret(block[0].shape) : 0;
  const alternativeParams = searchParams(
    input,
    ALTERNATIVE_VOICING_WEIGHTS,
    Math.max(1, target),
    distinctPitchClassFilter,
    target,
  );
  const excluded = keysOf(input.config, [...block, ...leftover]);
  return searchBest(alternativeParams, wanted, excluded, stats).ranked;
}

/**
 * The voicings of a chord, best first: up to four primary voicings close to
 * the input (library shapes and searched shapes), then up to four
 * alternatives (leftover library shapes, then sparse voicings searched from
 * the first voicing's position up the neck), cut to `limit`.
 */
export function findVoicings(config: FretboardConfig, notes: readonly number[], options: VoicingOptions = {}): Shape[] {
  return findVoicingsCounted(config, notes, options);
}

/** `findVoicings`, adding the enumeration counters of the call to `stats`. */
export function findVoicingsCounted(
  config: FretboardConfig,
  notes: readonly number[],
  options: VoicingOptions = {},
  stats?: VoicingSearchStats,
): Shape[] {
  const read = readInput(config, notes, options);
  if (read === null) return [];
  const input = read.input;
  const primaryParams = searchParams(input, DEFAULT_VOICING_WEIGHTS, 1);
  const library = libraryVoicings(config, read.sorted, input);
  const libraryKeys = keysOf(config, library);
  // The alternatives need 3 different input pitch classes to sound; without
  // them the alternative block is filled from the primary ranking.
  const alternativesPossible = input.pcList.length >= DISTINCT_MIN_NOTES;
  const primaryDepth = (alternativesPossible ? 1 : 3) * VOICING_BLOCK_SIZE;
  const first = searchBest(primaryParams, primaryDepth, libraryKeys, stats);
  const primary = first.ranked;

  const block = primaryBlock(config, library, first, input.inputLowest);
  const blockSigs = new Set(block.map((voicing) => voicing.midiSig));
  const leftover = library.filter((entry) => !blockSigs.has(entry.midiSig));
  const tail = leftover.slice(0, VOICING_BLOCK_SIZE);
  const limit = options.limit ?? DEFAULT_LIMIT;

  // Searched alternatives wanted: enough to reach `limit`, and enough to tell
  // whether the block of alternatives reaches 4.
  const wanted = Math.max(limit - block.length - tail.length, VOICING_BLOCK_SIZE - tail.length, 0);
  if (alternativesPossible && wanted > 0) tail.push(...searchAlternatives(input, block, leftover, wanted, stats));

  if (tail.length < VOICING_BLOCK_SIZE) {
    // Filling may need the block's and the alternatives' note sets besides four more.
    const fillDepth = 3 * VOICING_BLOCK_SIZE;
    const ranked = primaryDepth < fillDepth ? searchBest(primaryParams, fillDepth, libraryKeys, stats).ranked : primary;
    fillFrom(ranked, blockSigs, tail);
  }

  return [...block, ...tail].slice(0, Math.max(0, limit)).map((voicing) => voicing.shape.slice());
}

/** Appends to the tail, in order, the voicings not in the block nor in the tail, until it holds a block's worth. */
function fillFrom(ranked: readonly Voicing[], blockSigs: ReadonlySet<string>, tail: Voicing[]): void {
  const tailSigs = new Set(tail.map((voicing) => voicing.midiSig));
  for (const voicing of ranked) {
    if (tail.length >= VOICING_BLOCK_SIZE) break;
    if (blockSigs.has(voicing.midiSig) || tailSigs.has(voicing.midiSig)) continue;
    tail.push(voicing);
    tailSigs.add(voicing.midiSig);
  }
}
