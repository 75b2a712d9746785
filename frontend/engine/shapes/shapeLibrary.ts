// The library of familiar chord shapes: open chords of the first frets and
// movable barre forms built on the E shape (root on string 0) and the A shape
// (root on string 1). It only applies to six-string tunings spaced like
// standard tuning; on any other tuning it offers nothing.

import { CHORD_DICTIONARY, identifyChord, isOmittable, topExtension } from "../chords/index.ts";
import { pitchClass } from "../pitch/index.ts";
import { MOVABLE_FORMS, OPEN_SHAPES, STANDARD_STEPS, type MovableFormRow, type OpenShapeRow } from "./shapeTables.ts";
import {
  DEFAULT_MAX_FRET,
  openStringNote,
  shapeNotes,
  type FretboardConfig,
  type Shape,
  type ShapeEntry,
} from "../fretboard/index.ts";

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
  const top = topExtension(entry.intervals);
  return missing.every((interval) => isOmittable(interval, top));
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

/** The open-shape rows of a chord root and dictionary symbol, in table order. */
export function openShapeRows(root: number, quality: string): OpenShapeRow[] {
  return OPEN_SHAPES.filter((row) => row.root === root && row.quality === quality);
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
export function orderLibraryShapes(config: FretboardConfig, shapes: readonly Shape[], inputLowest: number): Shape[] {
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
