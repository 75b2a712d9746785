// The recall read as a progression: the key they are in (estimated, or
// the one chosen in the "Key chords" palette), each chord's Roman numeral in
// that key, and, while "Smooth" is on, the voice-led shape each chip recalls
// and exports instead of its stored one.
//
// The key and the numerals come from the chords as they were captured (their
// stored notes), so they do not change with the toggle. With "Smooth" off the
// chips recall and export exactly their stored entries.

import { sameItems } from "../../store/index.ts";
import {
  estimateKey,
  identifyChord,
  keyName,
  romanNumeral,
  voiceLead,
  type FretboardConfig,
  type Key,
  type KeyEstimate,
} from "../../../engine/index.ts";
import { packSequence } from "../../bridge/index.ts";
import type { RecallEntry } from "../types.ts";

/** What the recall shows and does beyond its chips' symbols. */
export interface ProgressionView {
  key: Key | null;
  /** The key estimated from the chords, whichever key is chosen. */
  estimated: KeyEstimate | null;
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

/** The key label: "in " + tonic + mode; empty without a key. A chosen key is named as its signature writes it. */
export function keyLabel(key: KeyEstimate | null, chosen: Key | null = null): string {
  if (chosen !== null) return `in ${keyName(chosen)}`;
  return key === null ? "" : `in ${key.tonicName} ${key.mode}`;
}

export interface ProgressionNumerals {
  /** The chosen key, else the estimate. */
  key: Key | null;
  estimated: KeyEstimate | null;
  label: string;
  numerals: string[];
}

/** Each entry's numeral in the chosen key, or else in the key of the whole list ("" where there is none). */
export function progressionNumerals(list: readonly RecallEntry[], chosen: Key | null = null): ProgressionNumerals {
  const estimated = estimateKey(list.map((entry) => entry.notes));
  const key: Key | null = chosen ?? estimated;
  const numerals = list.map((entry) => {
    const match = key === null ? undefined : identifyChord(entry.notes).matches[0];
    return match === undefined || key === null ? "" : romanNumeral(match, key);
  });
  return { key, estimated, label: keyLabel(estimated, chosen), numerals };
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
  numbered: ProgressionNumerals,
  led: readonly RecallEntry[] | null,
): ProgressionView {
  const chipEntries = led ?? list;
  return {
    key: numbered.key,
    estimated: numbered.estimated,
    keyLabel: numbered.label,
    numerals: numbered.numerals,
    chipEntries,
    moved: list.map((entry, i) => !sameItems(entry.shape, chipEntries[i].shape)),
    payload: packSequence(chipEntries.map((entry) => entry.notes)),
  };
}

/**
 * A cached `progressionView` of the recall on a fretboard: the key and
 * numerals are recomputed only when the list or the chosen key changes, the
 * voice-led shapes only while "Smooth" is on and when the list or the
 * fretboard changes.
 */
export function createProgressionDerivation(): (
  config: FretboardConfig,
  list: readonly RecallEntry[],
  smooth: boolean,
  chosen?: Key | null,
) => ProgressionView {
  let numbered: { list: readonly RecallEntry[]; chosen: Key | null; value: ProgressionNumerals } | null = null;
  let led: { config: FretboardConfig; list: readonly RecallEntry[]; value: readonly RecallEntry[] } | null = null;
  let view: { numbered: ProgressionNumerals; led: readonly RecallEntry[] | null; value: ProgressionView } | null = null;
  return (config, list, smooth, chosen = null) => {
    if (numbered === null || numbered.list !== list || numbered.chosen !== chosen) {
      numbered = { list, chosen, value: progressionNumerals(list, chosen) };
    }
    let chips: readonly RecallEntry[] | null = null;
    if (smooth) {
      if (led === null || led.config !== config || led.list !== list) {
        led = { config, list, value: voiceLedEntries(config, list) };
      }
      chips = led.value;
    }
    if (view === null || view.numbered !== numbered.value || view.led !== chips) {
      view = { numbered: numbered.value, led: chips, value: progressionView(list, numbered.value, chips) };
    }
    return view.value;
  };
}
