// Tunings, capo and the string/fret → note mapping.
//
// String 0 is the string listed first (the low string of a guitar or bass);
// strings keep their physical order, not pitch order. Fret numbers count from
// the capo: the note of string s at fret f is tuning note of s + capo + f.
// The preset tunings are built from the rows of tuningPresets.ts.

import { isMidiNote, noteToMidi } from "../pitch/index.ts";
import { TUNING_PRESET_ROWS, type TuningPresetRow } from "./tuningPresets.ts";

/** A tuning: one open-string note number per string, in string order. */
export interface Tuning {
  readonly id: string;
  readonly name: string;
  readonly strings: readonly number[];
}

/** A tuning with a capo (0 = no capo). */
export interface FretboardConfig {
  readonly tuning: Tuning;
  readonly capo: number;
}

/** Highest fret that the fretboard view, the voicing search and the shape library use unless told otherwise. */
export const DEFAULT_MAX_FRET = 15;

/** One string of a shape: a fret counted from the capo (0 = open), or "x" (muted). */
export type ShapeEntry = number | "x";

/** One entry per string of the tuning, in string order. */
export type Shape = ShapeEntry[];

/** Outcome of parsing a typed tuning. */
export type TuningParseResult = { ok: true; strings: number[] } | { ok: false; error: string };

/** Builds a tuning from note names; throws "Invalid note name: ..." for a bad name. */
export function makeTuning(id: string, name: string, noteNames: readonly string[]): Tuning {
  return { id, name, strings: noteNames.map(noteToMidi) };
}

/** The frozen tuning of a preset row. */
function preset([id, name, notes]: TuningPresetRow): Tuning {
  const t = makeTuning(id, name, notes.split(" "));
  Object.freeze(t.strings);
  return Object.freeze(t);
}

const PRESET_LIST: readonly Tuning[] = Object.freeze(TUNING_PRESET_ROWS.map(preset));

const PRESETS: Readonly<Record<string, Tuning>> = Object.freeze(Object.fromEntries(PRESET_LIST.map((t) => [t.id, t])));

/** The ten preset tunings keyed by id, in the order the tuning list offers them. */
export function tuningPresets(): Readonly<Record<string, Tuning>> {
  return PRESETS;
}

/** The preset tunings as a list, in offering order. */
export function tuningPresetList(): readonly Tuning[] {
  return PRESET_LIST;
}

/** The "standard" preset. */
export function defaultTuning(): Tuning {
  return PRESET_LIST[0];
}

/** A fretboard of a tuning and capo; throws for a capo that is not a non-negative integer. */
export function makeFretboard(tuning: Tuning = defaultTuning(), capo: number = 0): FretboardConfig {
  if (!Number.isInteger(capo) || capo < 0) {
    throw new Error(`Capo must be a non-negative integer, got ${String(capo)}`);
  }
  return { tuning, capo: capo + 0 };
}

/** Number of strings of the fretboard's tuning. */
export function stringCount(config: FretboardConfig): number {
  return config.tuning.strings.length;
}

function stringIndexError(config: FretboardConfig, index: number): Error {
  return new Error(`String index ${String(index)} out of range for tuning "${config.tuning.id}"`);
}

function fretError(fret: unknown): Error {
  return new Error(`Fret must be a non-negative integer, got ${String(fret)}`);
}

/** Note of an open string as shortened by the capo; throws for an index with no string. */
export function openStringNote(config: FretboardConfig, stringIndex: number): number {
  const strings = config.tuning.strings;
  if (!Number.isInteger(stringIndex) || stringIndex < 0 || stringIndex >= strings.length) {
    throw stringIndexError(config, stringIndex);
  }
  return strings[stringIndex] + config.capo;
}

/** Note of a string at a fret counted from the capo; throws for a bad fret or string. */
export function fretNote(config: FretboardConfig, stringIndex: number, fret: number): number {
  if (!Number.isInteger(fret) || fret < 0) throw fretError(fret);
  return openStringNote(config, stringIndex) + fret;
}

/**
 * Notes of the fretted and open strings of a shape, ascending, duplicates kept.
 * Muted entries (anything that is not a number) are skipped; a numeric entry
 * that is not a valid fret, or lies beyond the last string, throws.
 */
export function shapeNotes(config: FretboardConfig, shape: readonly (ShapeEntry | null | undefined)[]): number[] {
  const strings = config.tuning.strings;
  const capo = config.capo;
  const notes: number[] = [];
  for (let s = 0; s < shape.length; s++) {
    const fret = shape[s];
    if (typeof fret !== "number") continue;
    if (!Number.isInteger(fret) || fret < 0) throw fretError(fret);
    if (s >= strings.length) throw stringIndexError(config, s);
    // A shape has a few strings: insertion keeps the notes ascending as they come.
    const note = strings[s] + capo + fret;
    let i = notes.length;
    notes.push(note);
    for (; i > 0 && notes[i - 1] > note; i--) notes[i] = notes[i - 1];
    notes[i] = note;
  }
  return notes;
}

const TOKEN_SEPARATOR = /[\s,]+/;
const NOTE_WITH_OCTAVE = /^[A-Ga-g][#b]*-?[0-9]+$/;

/** Parses a typed tuning such as "D2 A2 D3 G3 B3 E4" (3 to 8 notes with octaves). */
export function parseTuningText(input: unknown): TuningParseResult {
  if (typeof input !== "string") return { ok: false, error: "Tuning input must be a string" };
  const tokens: string[] = [];
  for (const piece of input.split(TOKEN_SEPARATOR)) {
    const token = piece.trim();
    if (token !== "") tokens.push(token);
  }
  if (tokens.length < 3 || tokens.length > 8) {
    return { ok: false, error: `Expected 3-8 strings, got ${tokens.length}` };
  }
  const strings: number[] = [];
  for (const token of tokens) {
    if (!NOTE_WITH_OCTAVE.test(token)) {
      return { ok: false, error: `Missing octave (e.g. "D2"): "${token}"` };
    }
    const note = noteToMidi(token);
    if (!isMidiNote(note)) return { ok: false, error: `Note out of MIDI range: "${token}"` };
    strings.push(note);
  }
  return { ok: true, strings };
}
