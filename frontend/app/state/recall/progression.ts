// The recall read as a progression: the key they are in, each chord's
// Roman numeral in that key, and, while "Smooth" is on, the voice-led shape
// each chip recalls and exports instead of its stored one.
//
// The key and the numerals come from the chords as they were captured (their
// stored notes), so they do not change with the toggle. With "Smooth" off the
// chips recall and export exactly their stored entries.

import { sameItems } from "../../store/index.ts";
import {
  estimateKey,
  identifyChord,
  romanNumeral,
  voiceLead,
  type FretboardConfig,
  type KeyEstimate,
} from "../../../engine/index.ts";
import { packSequence } from "../../bridge/index.ts";
import type { RecallEntry } from "../types.ts";

/** What the recall shows and does beyond its chips' symbols. */
export interface ProgressionView {
  key: KeyEstimate | null;
  /** "in G major", "in E minor", or "" without a key. */
  keyLabel: string;
  /** One per chip: its numeral in the key, or "" (no key, or no chord named). */
  numerals: string[];
  /** One per chip: the entry a click recalls (the voice-led one while "Smooth" is on). */
  chipEntries: readonly RecallEntry[];
  /** One per chip: "Smooth" gave it another shape than its stored one. */
  moved: boolean[];
  /** The chips' chords packed for the native side, oldest first, as the chips recall them. */
  payload: number[];
}

/** The key label: "in " + tonic + mode; empty without a key. */
export function keyLabel(key: KeyEstimate | null): string {
  return key === null ? "" : `in ${key.tonicName} ${key.mode}`;
}

/** Each entry's numeral in the key of the whole list ("" where there is none). */
export function progressionNumerals(list: readonly RecallEntry[]): { key: KeyEstimate | null; numerals: string[] } {
  const key = estimateKey(list.map((entry) => entry.notes));
  const numerals = list.map((entry) => {
    const match = key === null ? undefined : identifyChord(entry.notes).matches[0];
    return match === undefined || key === null ? "" : romanNumeral(match, key);
  });
  return { key, numerals };
}

/**
 * The entries the chips recall while "Smooth" is on: each chord's voice-led
 * shape and its notes, under the stored symbol. A chord without a voicing on
 * this fretboard keeps its stored entry.
 */
export function voiceLedEntries(config: FretboardConfig, list: readonly RecallEntry[]): readonly RecallEntry[] {
  const led = voiceLead(
    config,
    list.map((entry) => entry.notes),
  );
  return list.map((entry, i) => {
    const shape = led.shapes[i];
    const notes = led.notes[i];
    return shape === null || notes === null ? entry : { symbol: entry.symbol, shape, notes };
  });
}

/** The recall's progression view; `led` is `voiceLedEntries` of the list while "Smooth" is on, else null. */
export function progressionView(
  list: readonly RecallEntry[],
  numbered: { key: KeyEstimate | null; numerals: string[] },
  led: readonly RecallEntry[] | null,
): ProgressionView {
  const chipEntries = led ?? list;
  return {
    key: numbered.key,
    keyLabel: keyLabel(numbered.key),
    numerals: numbered.numerals,
    chipEntries,
    moved: list.map((entry, i) => !sameItems(entry.shape, chipEntries[i].shape)),
    payload: packSequence(chipEntries.map((entry) => entry.notes)),
  };
}

/**
 * A cached `progressionView` of the recall on a fretboard: the key and
 * numerals are recomputed only when the list changes, the voice-led shapes
 * only while "Smooth" is on and when the list or the fretboard changes.
 */
export function createProgressionDerivation(): (
  config: FretboardConfig,
  list: readonly RecallEntry[],
  smooth: boolean,
) => ProgressionView {
  let numbered: { list: readonly RecallEntry[]; value: ReturnType<typeof progressionNumerals> } | null = null;
  let led: { config: FretboardConfig; list: readonly RecallEntry[]; value: readonly RecallEntry[] } | null = null;
  let view: { list: readonly RecallEntry[]; led: readonly RecallEntry[] | null; value: ProgressionView } | null = null;
  return (config, list, smooth) => {
    if (numbered === null || numbered.list !== list) numbered = { list, value: progressionNumerals(list) };
    let chips: readonly RecallEntry[] | null = null;
    if (smooth) {
      if (led === null || led.config !== config || led.list !== list) {
        led = { config, list, value: voiceLedEntries(config, list) };
      }
      chips = led.value;
    }
    if (view === null || view.list !== list || view.led !== chips) {
      view = { list, led: chips, value: progressionView(list, numbered.value, chips) };
    }
    return view.value;
  };
}
