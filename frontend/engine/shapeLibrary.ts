// The library of familiar chord shapes: open chords of the first frets and
// movable barre forms built on the E shape (root on string 0) and the A shape
// (root on string 1). It only applies to six-string tunings spaced like
// standard tuning; on any other tuning it offers nothing.

import { CHORD_DICTIONARY } from "./chordDictionary.ts";
import { identifyChord } from "./chords.ts";
import { pitchClass } from "./notes.ts";
import { openStringNote, shapeNotes, type FretboardConfig, type Shape, type ShapeEntry } from "./tunings.ts";

/** A fixed open chord: its root, its dictionary symbol and its six frets. */
export interface OpenShapeRow {
  /** Pitch class of the chord's root. */
  readonly root: number;
  /** Dictionary symbol ("" for the major triad). */
  readonly quality: string;
  /** Six entries, lowest string first. */
  readonly shape: readonly ShapeEntry[];
}

/** A movable form: fret offsets from the root fret on its root string. */
export interface MovableFormRow {
  /** Dictionary symbol ("" for the major triad). */
  readonly quality: string;
  /** The open shape the form is built on ("E" or "A"); informational only. */
  readonly form: "E" | "A";
  /** The string that carries the root: 0 for E forms, 1 for A forms. */
  readonly rootString: number;
  /** Six entries, each "x" or a signed offset from the root fret. */
  readonly offsets: readonly ShapeEntry[];
}

/** Options of `libraryShapes`. */
export interface LibraryOptions {
  /** Highest fret a placed form may use (default 15). */
  maxFret?: number;
}

/** Sounding pitch classes of a shape and the pitch class of its lowest note. */
export interface SoundingSummary {
  pcs: Set<number>;
  bassPc: number;
}

const DEFAULT_MAX_FRET = 15;

function entries(text: string): readonly ShapeEntry[] {
  return Object.freeze(text.split(" ").map((t): ShapeEntry => (t === "x" ? "x" : Number(t))));
}

function open(root: number, quality: string, shape: string): OpenShapeRow {
  return Object.freeze({ root, quality, shape: entries(shape) });
}

function movable(quality: string, form: "E" | "A", offsets: string): MovableFormRow {
  return Object.freeze({ quality, form, rootString: form === "E" ? 0 : 1, offsets: entries(offsets) });
}

/** The open-shape table, in lookup order. */
export const OPEN_SHAPES: readonly OpenShapeRow[] = Object.freeze([
  open(0, "", "x 3 2 0 1 0"), // C
  open(9, "", "x 0 2 2 2 0"), // A
  open(7, "", "3 2 0 0 0 3"), // G
  open(4, "", "0 2 2 1 0 0"), // E
  open(2, "", "x x 0 2 3 2"), // D
  open(5, "", "x x 3 2 1 1"), // F
  open(9, "m", "x 0 2 2 1 0"), // Am
  open(4, "m", "0 2 2 0 0 0"), // Em
  open(2, "m", "x x 0 2 3 1"), // Dm
  open(9, "7", "x 0 2 0 2 0"), // A7
  open(11, "7", "x 2 1 2 0 2"), // B7
  open(0, "7", "x 3 2 3 1 0"), // C7
  open(2, "7", "x x 0 2 1 2"), // D7
  open(4, "7", "0 2 0 1 0 0"), // E7
  open(7, "7", "3 2 0 0 0 1"), // G7
  open(9, "m7", "x 0 2 0 1 0"), // Am7
  open(2, "m7", "x x 0 2 1 1"), // Dm7
  open(4, "m7", "0 2 0 0 0 0"), // Em7
  open(0, "maj7", "x 3 2 0 0 0"), // Cmaj7
  open(9, "maj7", "x 0 2 1 2 0"), // Amaj7
  open(5, "maj7", "x x 3 2 1 0"), // Fmaj7
  open(9, "sus2", "x 0 2 2 0 0"), // Asus2
  open(2, "sus2", "x x 0 2 3 0"), // Dsus2
  open(9, "sus4", "x 0 2 2 3 0"), // Asus4
  open(2, "sus4", "x x 0 2 3 3"), // Dsus4
  open(4, "sus4", "0 2 2 2 0 0"), // Esus4
  open(0, "aug", "x 3 2 1 1 0"), // Caug
  open(9, "m6", "x 0 2 2 1 2"), // Am6
  open(0, "add9", "x 3 2 0 3 0"), // Cadd9
  open(7, "add9", "3 2 0 2 0 3"), // Gadd9
  open(2, "7sus4", "x x 0 2 1 3"), // D7sus4
]);

/** The movable-form table, in placement order. */
export const MOVABLE_FORMS: readonly MovableFormRow[] = Object.freeze([
  movable("", "E", "0 2 2 1 0 0"),
  movable("m", "E", "0 2 2 0 0 0"),
  movable("7", "E", "0 2 0 1 0 0"),
  movable("m7", "E", "0 2 0 0 0 0"),
  movable("maj7", "E", "0 x 1 1 0 x"),
  movable("sus4", "E", "0 2 2 2 0 0"),
  movable("m7b5", "E", "0 x 0 0 -1 x"),
  movable("dim7", "E", "0 x -1 0 -1 x"),
  movable("", "A", "x 0 2 2 2 0"),
  movable("m", "A", "x 0 2 2 1 0"),
  movable("7", "A", "x 0 2 0 2 0"),
  movable("m7", "A", "x 0 2 0 1 0"),
  movable("maj7", "A", "x 0 2 1 2 0"),
  movable("sus4", "A", "x 0 2 2 3 0"),
  movable("sus2", "A", "x 0 2 2 0 0"),
  movable("6", "A", "x 0 2 2 2 2"),
  movable("9", "A", "x 0 -1 0 0 0"),
  movable("m9", "A", "x 0 -2 0 0 0"),
  movable("7b9", "A", "x 0 -1 0 -1 x"),
  movable("7#9", "A", "x 0 -1 0 1 x"),
  movable("m7b5", "A", "x 0 1 0 1 x"),
  movable("dim7", "A", "x 0 1 -1 1 x"),
  movable("13", "A", "x 0 -1 0 0 2"),
  movable("7sus4", "A", "x 0 2 0 3 0"),
  movable("6/9", "A", "x 0 -1 -1 0 0"),
  movable("mMaj7", "A", "x 0 2 1 1 0"),
  movable("m11", "E", "0 x 0 0 -2 x"),
  movable("m9", "E", "0 x 0 0 0 2"),
  movable("m13", "E", "0 x 0 0 2 x"),
  movable("m6", "E", "0 x -1 0 0 x"),
  movable("6", "E", "0 x -1 1 0 x"),
  movable("maj11", "E", "0 x 1 1 -2 x"),
  movable("maj13", "E", "0 x 1 1 2 x"),
  movable("7#5", "E", "0 x 0 1 1 x"),
  movable("7b5", "E", "0 x 0 1 -1 x"),
  movable("m11", "A", "x 0 0 0 1 x"),
  movable("maj9", "A", "x 0 -1 1 0 x"),
  movable("maj13", "A", "x 0 -1 1 x 2"),
  movable("m13", "A", "x 0 2 0 1 2"),
  movable("m6", "A", "x 0 2 2 1 2"),
  movable("add9", "A", "x 0 2 4 2 x"),
  movable("mMaj9", "A", "x 0 -3 1 1 x"),
  movable("9#5", "A", "x 0 -1 0 0 1"),
  movable("9b5", "A", "x 0 -1 0 0 -1"),
  movable("sus9", "A", "x 0 0 0 0 0"),
]);

/** Semitones between neighbouring strings of standard tuning, from string 0 up. */
const STANDARD_STEPS = [5, 5, 5, 4, 5];

/** True for a six-string tuning spaced like standard tuning (the capo plays no part). */
export function isStandardType(config: FretboardConfig): boolean {
  const strings = config.tuning.strings;
  if (strings.length !== 6) return false;
  for (let s = 1; s < 6; s++) {
    if (strings[s] - strings[s - 1] !== STANDARD_STEPS[s - 1]) return false;
  }
  return true;
}

/** The smallest fret above 0 in the shape, or 0 when there is none. */
export function lowestFret(shape: readonly (ShapeEntry | null | undefined)[]): number {
  let lowest = 0;
  for (const entry of shape) {
    if (typeof entry === "number" && entry > 0 && (lowest === 0 || entry < lowest)) lowest = entry;
  }
  return lowest;
}

/**
 * Places a movable form for a root on every octave of the neck where all of
 * its frets lie in 0..maxFret, in ascending root fret.
 */
export function placeForm(
  config: FretboardConfig,
  form: MovableFormRow,
  root: number,
  maxFret: number = DEFAULT_MAX_FRET,
): Shape[] {
  const rootStringPc = pitchClass(openStringNote(config, form.rootString));
  const baseFret = pitchClass(root - rootStringPc);
  let low = Infinity;
  let high = -Infinity;
  for (const offset of form.offsets) {
    if (typeof offset !== "number") continue;
    if (offset < low) low = offset;
    if (offset > high) high = offset;
  }
  const shapes: Shape[] = [];
  if (low === Infinity) return shapes;
  for (let rootFret = baseFret; rootFret + high <= maxFret; rootFret += 12) {
    if (rootFret + low < 0) continue;
    shapes.push(form.offsets.map((offset): ShapeEntry => (typeof offset === "number" ? rootFret + offset : "x")));
  }
  return shapes;
}

/** Sounding pitch classes and bass pitch class of a shape, or null when no string sounds. */
export function soundingSummary(
  config: FretboardConfig,
  shape: readonly (ShapeEntry | null | undefined)[],
): SoundingSummary | null {
  const notes = shapeNotes(config, shape);
  if (notes.length === 0) return null;
  const pcs = new Set<number>();
  for (const note of notes) pcs.add(pitchClass(note));
  return { pcs, bassPc: pitchClass(notes[0]) };
}

function hasPc(set: ReadonlySet<number> | readonly number[], pc: number): boolean {
  return Array.isArray(set) ? set.includes(pc) : (set as ReadonlySet<number>).has(pc);
}

/**
 * True when some string sounds, every sounding pitch class is in the set and
 * the lowest note has the given bass pitch class. Not every pitch class of the
 * set needs to sound.
 */
export function shapeFits(
  config: FretboardConfig,
  shape: readonly (ShapeEntry | null | undefined)[],
  pcs: ReadonlySet<number> | readonly number[],
  bassPc: number,
): boolean {
  const summary = soundingSummary(config, shape);
  if (summary === null) return false;
  for (const pc of summary.pcs) if (!hasPc(pcs, pc)) return false;
  return summary.bassPc === bassPc;
}

/**
 * Whether an extended chord (5 or more intervals) may be offered although some
 * of its tones do not sound: only the fifth and extensions below the top one
 * may be left out; the third, the seventh, altered tones and the top extension
 * must sound.
 */
export function extendedOmissionsOk(
  symbol: string,
  root: number,
  pcs: ReadonlySet<number> | readonly number[],
): boolean {
  const entry = CHORD_DICTIONARY.find((quality) => quality.symbol === symbol);
  if (entry === undefined || entry.intervals.length < 5) return false;
  const missing = entry.intervals.filter((interval) => !hasPc(pcs, pitchClass(root + interval)));
  if (missing.length === 0) return true;
  let top = -1;
  for (const interval of entry.intervals) {
    if ((interval === 2 || interval === 5 || interval === 9) && interval > top) top = interval;
  }
  return missing.every(
    (interval) => interval === 7 || ((interval === 2 || interval === 5 || interval === 9) && interval !== top),
  );
}

/**
 * Library shapes that play the chord of the notes with its root in the bass:
 * matching open rows first (table order), then every placement of every
 * matching movable form (table order).
 */
export function libraryShapes(
  config: FretboardConfig,
  notes: readonly number[],
  options: LibraryOptions = {},
): Shape[] {
  if (!isStandardType(config) || config.tuning.strings.length !== 6) return [];
  const maxFret = options.maxFret ?? DEFAULT_MAX_FRET;
  const analysis = identifyChord(notes);
  const match = analysis.matches[0];
  if (match === undefined || match.isSlash || match.rootless) return [];
  const pcs = analysis.pitchClasses;
  const root = match.root;
  const symbol = match.quality;
  if (!(match.exact || (match.extra.length === 0 && extendedOmissionsOk(symbol, root, pcs)))) return [];

  const candidates: Shape[] = [];
  for (const row of OPEN_SHAPES) {
    if (row.quality === symbol && row.root === root) candidates.push([...row.shape]);
  }
  for (const form of MOVABLE_FORMS) {
    if (form.quality === symbol) candidates.push(...placeForm(config, form, root, maxFret));
  }
  return candidates.filter((shape) => shapeFits(config, shape, pcs, root));
}

interface OrderingEntry {
  shape: Shape;
  sig: string;
  diff: number;
  isOpen: boolean;
  minFret: number;
}

function isOpenShape(shape: readonly ShapeEntry[]): boolean {
  return OPEN_SHAPES.some(
    (row) => row.shape.length === shape.length && row.shape.every((entry, i) => entry === shape[i]),
  );
}

/**
 * Orders library shapes: nearest lowest note to the input's lowest note first,
 * then open rows before placed forms, then lower position; ties keep their
 * input order. Shapes that sound nothing are dropped, and of shapes sounding
 * the same notes only the first is kept.
 */
export function orderLibraryShapes(
  config: FretboardConfig,
  shapes: readonly Shape[],
  inputLowest: number,
): Shape[] {
  const ordering: OrderingEntry[] = [];
  for (const shape of shapes) {
    const notes = shapeNotes(config, shape);
    if (notes.length === 0) continue;
    ordering.push({
      shape,
      sig: notes.join(","),
      diff: Math.abs(notes[0] - inputLowest),
      isOpen: isOpenShape(shape),
      minFret: lowestFret(shape),
    });
  }
  // Array.prototype.sort is stable.
  ordering.sort((a, b) => {
    if (a.diff !== b.diff) return a.diff < b.diff ? -1 : 1;
    if (a.isOpen !== b.isOpen) return a.isOpen ? -1 : 1;
    return a.minFret - b.minFret;
  });
  const seen = new Set<string>();
  const result: Shape[] = [];
  for (const entry of ordering) {
    if (seen.has(entry.sig)) continue;
    seen.add(entry.sig);
    result.push(entry.shape);
  }
  return result;
}
