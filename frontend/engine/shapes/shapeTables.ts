// The tables of the chord-shape library, as data.
//
// Open shapes: rows of open(root, quality, shape):
//   root     pitch class of the chord's root (C = 0)
//   quality  chord dictionary symbol ("" for the major triad)
//   shape    six entries, lowest string first, each a fret or "x" (muted)
// in the order in which the library looks them up.
//
// Movable forms: rows of movable(quality, form, offsets):
//   quality  chord dictionary symbol
//   form     "E" (root on string 0) or "A" (root on string 1)
//   offsets  six entries, each "x" or a signed fret offset from the root fret
// in the order in which the library places them.
//
// Standard steps: the semitones between neighbouring strings of the tunings
// the tables fit (standard tuning's), string 0 first.

import type { ShapeEntry } from "../fretboard/index.ts";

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
export const STANDARD_STEPS: readonly number[] = Object.freeze([5, 5, 5, 4, 5]);
