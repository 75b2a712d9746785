// The arguments of a voicing search: the fretboard and window layout, the
// input's pitch classes and bass, the weights, and the optional filter,
// position target and start fret; and the filter of the alternative search.

import { pitchClass } from "../../pitch/index.ts";
import type { FretboardConfig } from "../../fretboard/index.ts";
import type { VoicingWeights } from "../voicingWeights.ts";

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

/** The arguments of `searchVoicings`: those of one search, its start fret 1 unless given. */
export type VoicingSearchOptions = Omit<SearchParams, "startFret"> & { startFret?: number };

/** The arguments that come from the input, shared by a call's searches. */
export type SearchInput = Omit<SearchParams, "weights" | "startFret" | "filter" | "positionTarget">;

/**
 * The arguments of one search: the input's with the search's own. Every field
 * is written in one literal, so that every search's arguments share one
 * layout.
 */
export function searchParams(
  input: SearchInput,
  weights: SearchParams["weights"],
  startFret: number,
  filter?: SearchParams["filter"],
  positionTarget?: number,
): SearchParams {
  return {
    config: input.config,
    strings: input.strings,
    maxFret: input.maxFret,
    maxSpan: input.maxSpan,
    minSounding: input.minSounding,
    pcSet: input.pcSet,
    pcList: input.pcList,
    inputLowest: input.inputLowest,
    bassPc: input.bassPc,
    weights,
    filter,
    positionTarget,
    startFret,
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
