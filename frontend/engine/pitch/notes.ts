// Note numbers, pitch classes, note names and pitch spelling.
//
// A note number is a MIDI note number (middle C = 60 = C4). A pitch class is
// 0..11 with C = 0. Everything here is a pure function; only `parseNote` (and
// `noteToMidi` through it) throws, for a name that does not parse.

/** How pitch classes are named: with sharps, with flats, or the mixed default table. */
export type SpellingMode = "sharp" | "flat" | "default";

/** Pitch-class names with sharps, indexed by pitch class. */
export const SHARP_NAMES: readonly string[] = Object.freeze([
  "C",
  "C#",
  "D",
  "D#",
  "E",
  "F",
  "F#",
  "G",
  "G#",
  "A",
  "A#",
  "B",
]);

/** Pitch-class names with flats, indexed by pitch class. */
export const FLAT_NAMES: readonly string[] = Object.freeze([
  "C",
  "Db",
  "D",
  "Eb",
  "E",
  "F",
  "Gb",
  "G",
  "Ab",
  "A",
  "Bb",
  "B",
]);

/** The mixed default table: C# and F# as sharps; Eb, Ab and Bb as flats. */
export const DEFAULT_NAMES: readonly string[] = Object.freeze([
  "C",
  "C#",
  "D",
  "Eb",
  "E",
  "F",
  "F#",
  "G",
  "Ab",
  "A",
  "Bb",
  "B",
]);

/** The seven letters in order, counting wraps from B to C. */
export const LETTERS: readonly string[] = Object.freeze(["C", "D", "E", "F", "G", "A", "B"]);

/** Natural pitch class of each letter of `LETTERS`. */
export const LETTER_PCS: readonly number[] = Object.freeze([0, 2, 4, 5, 7, 9, 11]);

/** The name table of a spelling mode; any unknown mode gives the default table. */
export function spellingTable(mode?: SpellingMode | string): readonly string[] {
  if (mode === "sharp") return SHARP_NAMES;
  if (mode === "flat") return FLAT_NAMES;
  return DEFAULT_NAMES;
}

/** `value` modulo `modulus`, always in 0..modulus-1 (negative values wrap). */
export function mod(value: number, modulus: number): number {
  const r = value % modulus;
  // `+ 0` turns a negative zero into zero.
  return r < 0 ? r + modulus : r + 0;
}

/** Nearest integer, halves going upward (60.5 gives 61, -0.5 gives 0). */
function nearest(x: number): number {
  return Math.round(x) + 0;
}

/** Pitch class 0..11 of a note number (taken to the nearest integer first). */
export function pitchClass(x: number): number {
  return mod(nearest(x), 12);
}

/** Octave number of a note number: 60 gives 4, 0 gives -1, -1 gives -2. */
export function octaveOf(x: number): number {
  return Math.floor(nearest(x) / 12) - 1;
}

/** Name of the note's pitch class in the mode's table. */
export function pitchClassName(x: number, mode: SpellingMode | string = "default"): string {
  return spellingTable(mode)[pitchClass(x)];
}

/** Pitch-class name followed by the octave: C4, C#4, Bb2, C-1. */
export function noteName(x: number, mode: SpellingMode | string = "default"): string {
  return pitchClassName(x, mode) + String(octaveOf(x));
}

/** A parsed note name: unreduced pitch class (Cb = -1, B# = 12) and octave. */
export interface ParsedNote {
  rawPc: number;
  octave: number;
}

const NOTE_NAME = /^([A-Ga-g])([#b]*)(-?[0-9]+)?$/;

/** Natural pitch class of an upper-case letter A..G, by char code - 65. */
const LETTER_PC_BY_CODE = [9, 11, 0, 2, 4, 5, 7];

function invalidNote(text: unknown): Error {
  return new Error(`Invalid note name: "${String(text)}"`);
}

/**
 * Parses a note name such as "C#4", "bb3", "Ebb2", "C-1" or "E" (octave 4 when
 * absent). Throws "Invalid note name: "<text>"" for anything else.
 */
export function parseNote(text: string): ParsedNote {
  if (typeof text !== "string") throw invalidNote(text);
  const m = NOTE_NAME.exec(text.trim());
  if (m === null) throw invalidNote(text);
  let rawPc = LETTER_PC_BY_CODE[m[1].toUpperCase().charCodeAt(0) - 65];
  const acc = m[2];
  for (let i = 0; i < acc.length; i++) rawPc += acc.charCodeAt(i) === 35 /* # */ ? 1 : -1;
  const octave = m[3] === undefined ? 4 : parseInt(m[3], 10);
  return { rawPc, octave };
}

/** A note number MIDI can carry: a whole number from 0 to 127. */
export function isMidiNote(value: unknown): value is number {
  return typeof value === "number" && Number.isInteger(value) && value >= 0 && value <= 127;
}

/** Note number of a note name (not limited to 0..127); throws like `parseNote`. */
export function noteToMidi(text: string): number {
  const { rawPc, octave } = parseNote(text);
  return (octave + 1) * 12 + rawPc;
}

// Accidental texts for -6..+6, the range that spelling needs.
const ACCIDENTAL_TEXTS: readonly string[] = [
  "bbbbbb",
  "bbbbb",
  "bbbb",
  "bbb",
  "bb",
  "b",
  "",
  "#",
  "##",
  "###",
  "####",
  "#####",
  "######",
];

/** Accidental text of a signed count: 2 gives "##", -1 gives "b", 0 gives "". */
export function accidentals(n: number): string {
  if (n >= -6 && n <= 6 && Number.isInteger(n)) return ACCIDENTAL_TEXTS[n + 6];
  return n > 0 ? "#".repeat(n) : n < 0 ? "b".repeat(-n) : "";
}

/** Letter index 0..6 (C..B) of a root name's first letter, or -1 if it has none. */
function rootLetterIndex(rootName: string): number {
  const first = rootName.trimStart().charAt(0).toUpperCase();
  switch (first) {
    case "C":
      return 0;
    case "D":
      return 1;
    case "E":
      return 2;
    case "F":
      return 3;
    case "G":
      return 4;
    case "A":
      return 5;
    case "B":
      return 6;
    default:
      return -1;
  }
}

/**
 * Writes pitch class `pc` on the letter lying `degree - 1` letters above the
 * root's letter: (C, 3, 3) gives Eb, (G#, 7, 7) gives F##, (C, 5, 6) gives Gb.
 * A root name without a letter A..G gives the default-table name.
 */
export function spellDegree(rootName: string, degree: number, pc: number): string {
  const rootIndex = typeof rootName === "string" ? rootLetterIndex(rootName) : -1;
  if (rootIndex < 0) return DEFAULT_NAMES[pitchClass(pc)];
  const target = mod(rootIndex + degree - 1, 7);
  const offset = mod(pitchClass(pc) - LETTER_PCS[target] + 6, 12) - 6;
  return LETTERS[target] + accidentals(offset);
}

/**
 * Scale degree 1..7 of an interval above a chord's root, given the chord's
 * interval list: 3 is a sharp ninth beside a major third, 6 a sharp eleventh
 * beside a fifth, 8 a flat thirteenth beside a fifth, 9 a diminished seventh
 * in a diminished chord without another seventh.
 */
export function degreeOf(interval: number, intervals: readonly number[]): number {
  switch (pitchClass(interval)) {
    case 0:
      return 1;
    case 1:
      return 2;
    case 2:
      return 2;
    case 3:
      return intervals.includes(4) ? 2 : 3;
    case 4:
      return 3;
    case 5:
      return 4;
    case 6:
      return intervals.includes(7) ? 4 : 5;
    case 7:
      return 5;
    case 8:
      return intervals.includes(7) ? 6 : 5;
    case 9:
      return intervals.includes(3) && intervals.includes(6) && !intervals.includes(10) && !intervals.includes(11)
        ? 7
        : 6;
    default:
      return 7; // 10, 11
  }
}

/** The numbers without duplicates, ascending (a new array). */
export function sortedUnique(values: readonly number[]): number[] {
  const out = values.slice().sort((a, b) => a - b);
  let w = 0;
  for (let i = 0; i < out.length; i++) {
    if (w === 0 || out[i] !== out[w - 1]) out[w++] = out[i];
  }
  out.length = w;
  return out;
}
