// A chord diagram as data: what a guitarist's chord box shows of a shape.
//
// The window of frets shown is at least DIAGRAM_MIN_FRETS long. It starts at
// the nut when no string is fretted above that many frets, else at the lowest
// fretted fret, which is labelled "5fr" beside the grid. Frets count from the
// capo, as the shape's do; the capo itself is noted apart. Each string is
// muted, open or fretted, with the finger the fingering assessment puts there
// (none for a shape a four-finger hand cannot hold) and the name of the note
// it sounds, spelled for the chord the notes form (the third of G#m reads B).
// The strings are listed in drawing order, left to right: lowest string
// first, or last for a left-handed player.

import { matchToneName, identifyChord } from "../chords/index.ts";
import { fretNote, makeFretboard, placeFingers, shapeNotes, type ShapeEntry, type Tuning } from "../fretboard/index.ts";
import { pitchClassName } from "../pitch/index.ts";

/** The fewest frets a diagram shows. */
export const DIAGRAM_MIN_FRETS = 4;

/** One string of a diagram. */
export interface DiagramString {
  /** The tuning's string index (0 = the string listed first, the low string of a guitar). */
  string: number;
  state: "muted" | "open" | "fretted";
  /** The fret counted from the capo: 0 when open, null when muted. */
  fret: number | null;
  /** 1 (index) to 4 (little finger) on a fretted string; null otherwise, or when the shape cannot be held. */
  finger: number | null;
  /** The sounding note's name, spelled for the chord; "" on a muted string. */
  note: string;
  /** Whether this string sounds the lowest note. */
  isBass: boolean;
}

/** The index finger across several strings at one fret. */
export interface DiagramBarre {
  fret: number;
  /** The lowest and highest string index (the tuning's) it covers. */
  first: number;
  last: number;
}

/** A chord diagram. */
export interface ChordDiagram {
  /** In drawing order, left to right. */
  strings: DiagramString[];
  /** The first fret of the window (1 at the nut). */
  firstFret: number;
  /** How many frets the window shows (at least DIAGRAM_MIN_FRETS). */
  fretCount: number;
  /** "" when the window starts at the nut, else the first fret as "5fr". */
  positionLabel: string;
  barre: DiagramBarre | null;
  /** 0 without a capo. */
  capo: number;
  leftHanded: boolean;
}

export interface ChordDiagramOptions {
  /** Mirror the diagram left to right: the lowest string on the right. */
  leftHanded?: boolean;
}

type DiagramShape = readonly (ShapeEntry | null | undefined)[];

/** The first fret and length of the window that shows every fretted string. */
function fretWindow(shape: DiagramShape): { firstFret: number; fretCount: number } {
  const fretted = shape.filter((e): e is number => typeof e === "number" && e > 0);
  if (fretted.length === 0) return { firstFret: 1, fretCount: DIAGRAM_MIN_FRETS };
  const highest = Math.max(...fretted);
  const firstFret = highest <= DIAGRAM_MIN_FRETS ? 1 : Math.min(...fretted);
  return { firstFret, fretCount: Math.max(DIAGRAM_MIN_FRETS, highest - firstFret + 1) };
}

/** Names a sounding note as a tone of the chord the shape's notes form. */
function noteNamer(notes: readonly number[]): (note: number) => string {
  const match = identifyChord(notes).matches[0];
  return (note) => (match === undefined ? pitchClassName(note) : matchToneName(note, match));
}

/**
 * The diagram of a shape (one entry per string, frets from the capo; "x",
 * null or a missing entry is a muted string) on a tuning with a capo. Throws
 * the fretboard's errors for a negative capo, a fret that is negative or not
 * an integer, or a shape longer than the tuning.
 */
export function chordDiagram(
  shape: DiagramShape,
  tuning: Tuning,
  capo: number,
  options: ChordDiagramOptions = {},
): ChordDiagram {
  const config = makeFretboard(tuning, capo);
  const notes = shapeNotes(config, shape);
  const name = noteNamer(notes);
  const placement = placeFingers(shape);
  const bass = notes.length > 0 ? notes[0] : null;
  let bassTaken = false;
  const strings = tuning.strings.map((_, s): DiagramString => {
    const entry = shape[s];
    if (typeof entry !== "number") {
      return { string: s, state: "muted", fret: null, finger: null, note: "", isBass: false };
    }
    const note = fretNote(config, s, entry);
    const isBass = note === bass && !bassTaken;
    if (isBass) bassTaken = true;
    const finger = entry > 0 ? (placement?.fingers[s] ?? null) : null;
    return { string: s, state: entry > 0 ? "fretted" : "open", fret: entry, finger, note: name(note), isBass };
  });
  const leftHanded = options.leftHanded === true;
  if (leftHanded) strings.reverse();
  const { firstFret, fretCount } = fretWindow(shape);
  return {
    strings,
    firstFret,
    fretCount,
    positionLabel: firstFret === 1 ? "" : `${firstFret}fr`,
    barre: placement?.barre ?? null,
    capo,
    leftHanded,
  };
}
