// Which capo makes a progression easiest to play?
//
// Guitarists choose a capo by the open chords it lets them play: with the
// capo at c, each chord moved down c semitones should become one of the open
// shapes they know (G, C, D, A, E, Am, Em, Dm, the open sevenths, ...), and
// they name the capo by those shapes: "Capo 5: G Em C D" for C Am F G.
//
// A chord's name is the first reading `identifyChord` gives its notes (a
// slash chord counts by its root and quality; its bass plays no part). On a
// six-string tuning spaced like standard tuning that name, moved down by the
// capo (and by the tuning's distance from standard, so Eb standard moves one
// semitone less), is looked up in the shape library's open-shape table:
// - a row with at least one open string makes the chord open; the row's
//   shape plays it (its frets count from the capo) and the row's name is the
//   shape name (Bb under capo 3 is played as "G", 3 2 0 0 0 3);
// - rows without an open string (the small F, x x 3 2 1 1) make it not open,
//   played as the voicing search's first voicing.
// Chords with no row at all, and every chord on any other tuning, take the
// easiest voicing of the search's whole list under that capo that has an
// open string and no fret above 3, counted from the capo (lowest fingering
// difficulty, then list order); it has no shape name. On other tunings such a voicing
// makes the chord open; where the table fits, only the table does, so a
// sparse voicing such as F#m as 2 0 x x 2 x never outranks a known shape.
// A chord with neither keeps the search's first voicing and is not open.
//
// Capos are ranked by more open chords, then fewer chords that need a barre
// (more than four fretted strings, as the fingering assessment says), then
// the lower sum of the chosen shapes' hand costs, then the lower capo.
//
// Hand cost: the fingering assessment's difficulty is 0 for every shape of up
// to four fretted strings and for the usual barre forms alike, so it cannot
// tell a barre F from an open C. The ranking therefore counts the fingers the
// shape takes, 2 more for a barre, plus the assessment's difficulty:
//   open C  x 3 2 0 1 0: 3 fingers, no barre           = 3
//   barre F 1 3 3 2 1 1: 3 fingers (the barre at 1, one across the two
//                        strings at 3, one at 2) + 2   = 5

import { identifyChord } from "../chords/index.ts";
import { assessFingering, makeFretboard, type Shape, type Tuning } from "../fretboard/index.ts";
import { mod, pitchClass, pitchClassName } from "../pitch/index.ts";
import { isStandardType, openShapeRows } from "../shapes/index.ts";
import { findVoicings } from "../voicings/index.ts";

/** Highest capo tried unless the options say otherwise. */
export const DEFAULT_MAX_CAPO = 7;
/** Highest fret (counted from the capo) an open-position shape may use. */
export const OPEN_POSITION_MAX_FRET = 3;
/** What a barre adds to a shape's hand cost. */
export const BARRE_COST = 2;
/** Standard tuning's lowest string (E2); the open-shape table is written for it. */
const STANDARD_LOW_STRING = 40;

/** Options of `suggestCapos`; every field is optional. */
export interface CapoSuggestionOptions {
  /** Highest capo tried (default 7). */
  maxCapo?: number;
  /** Most capos returned, best first (default: every capo tried). */
  limit?: number;
}

/** How one chord of the progression is played under a capo. */
export interface CapoChordShape {
  /** The shape chosen under that capo, or null when the chord has none. */
  shape: Shape | null;
  /** The open-shape row's name when the table plays the chord ("G", "Em"), else null. */
  shapeName: string | null;
  /** The chord's name moved down by the capo ("Bm" for Dm under capo 3), or null without a name. */
  capoName: string | null;
  /** Played as an open chord under that capo. */
  open: boolean;
  /** The shape needs a barre (more than four fretted strings). */
  barre: boolean;
  /** The shape's hand cost; Infinity without a shape. */
  difficulty: number;
}

/** One capo and how the progression plays under it. */
export interface CapoSuggestion {
  capo: number;
  /** How many of the chords come out as open chords. */
  openCount: number;
  /** How many of the chosen shapes need a barre. */
  barreCount: number;
  /** Sum of the chosen shapes' hand costs. */
  difficulty: number;
  /** One entry per chord, in the order of the progression. */
  chords: CapoChordShape[];
}

/** True for a shape with at least one open string and no fret above 3. */
export function isOpenPosition(shape: readonly (number | "x" | null)[]): boolean {
  let hasOpen = false;
  for (const entry of shape) {
    if (typeof entry !== "number") continue;
    if (entry > OPEN_POSITION_MAX_FRET) return false;
    if (entry === 0) hasOpen = true;
  }
  return hasOpen;
}

/** Fingers the shape takes, `BARRE_COST` more for a barre, plus the fingering assessment's difficulty. */
export function handCost(shape: Shape): number {
  const fingering = assessFingering(shape);
  if (!fingering.feasible) return Infinity;
  return fingering.fingersNeeded + (fingering.needsBarre ? BARRE_COST : 0) + fingering.difficulty;
}

/** A chord of the progression: its notes and the name it is moved down from. */
interface ChordReading {
  notes: readonly number[];
  root: number | null;
  quality: string;
}

function readChord(notes: readonly number[]): ChordReading {
  const match = identifyChord(notes).matches[0];
  return { notes, root: match ? match.root : null, quality: match ? match.quality : "" };
}

function played(shape: Shape | null, open: boolean, shapeName: string | null, capoName: string | null): CapoChordShape {
  if (shape === null) return { shape, shapeName, capoName, open: false, barre: false, difficulty: Infinity };
  return { shape, shapeName, capoName, open, barre: assessFingering(shape).needsBarre, difficulty: handCost(shape) };
}

/**
 * The open-position voicing of the search's list with the lowest fingering
 * difficulty (the first of equals), else the list's first voicing. Where the open-shape table fits the tuning only its rows make a
 * chord open (`countsOpen` false); elsewhere an open-position voicing does.
 */
function searchedShape(
  tuning: Tuning,
  capo: number,
  chord: ChordReading,
  capoName: string | null,
  countsOpen: boolean,
): CapoChordShape {
  const voicings = findVoicings(makeFretboard(tuning, capo), chord.notes);
  let best: Shape | null = null;
  let bestDifficulty = Infinity;
  for (const voicing of voicings) {
    if (!isOpenPosition(voicing)) continue;
    const difficulty = assessFingering(voicing).difficulty;
    if (difficulty < bestDifficulty) {
      best = voicing;
      bestDifficulty = difficulty;
    }
  }
  if (best !== null) return played(best, countsOpen, null, capoName);
  return played(voicings[0] ?? null, false, null, capoName);
}

/**
 * How far the open-shape table's names lie below what a tuning sounds under
 * a capo, or null when the table does not fit the tuning.
 */
function tableShift(tuning: Tuning, capo: number): number | null {
  if (!isStandardType(makeFretboard(tuning, 0))) return null;
  return mod(capo + tuning.strings[0] - STANDARD_LOW_STRING, 12);
}

function chordUnderCapo(tuning: Tuning, capo: number, chord: ChordReading): CapoChordShape {
  const shift = tableShift(tuning, capo);
  if (chord.root === null) return searchedShape(tuning, capo, chord, null, shift === null);
  const movedRoot = pitchClass(chord.root - (shift ?? capo));
  const capoName = pitchClassName(movedRoot) + chord.quality;
  const rows = shift === null ? [] : openShapeRows(movedRoot, chord.quality);
  if (rows.length === 0) return searchedShape(tuning, capo, chord, capoName, shift === null);
  const openRow = rows.find((row) => row.shape.includes(0));
  if (openRow !== undefined) return played([...openRow.shape], true, capoName, capoName);
  const first = findVoicings(makeFretboard(tuning, capo), chord.notes, { limit: 1 })[0] ?? null;
  return played(first, false, null, capoName);
}

/** Orders two capos: more open chords, fewer barres, lower hand cost, lower capo. */
export function compareCapoSuggestions(a: CapoSuggestion, b: CapoSuggestion): number {
  if (a.openCount !== b.openCount) return b.openCount - a.openCount;
  if (a.barreCount !== b.barreCount) return a.barreCount - b.barreCount;
  if (a.difficulty !== b.difficulty) return a.difficulty < b.difficulty ? -1 : 1;
  return a.capo - b.capo;
}

/**
 * Ranks the capos 0 to `maxCapo` for a progression (each chord a list of note
 * numbers) in a tuning: more open chords first, then fewer barre chords, then
 * the lower sum of hand costs, then the lower capo.
 */
export function suggestCapos(
  tuning: Tuning,
  chords: readonly (readonly number[])[],
  options: CapoSuggestionOptions = {},
): CapoSuggestion[] {
  const maxCapo = options.maxCapo ?? DEFAULT_MAX_CAPO;
  const readings = chords.map(readChord);
  const suggestions: CapoSuggestion[] = [];
  for (let capo = 0; capo <= maxCapo; capo++) {
    const shapes = readings.map((chord) => chordUnderCapo(tuning, capo, chord));
    suggestions.push({
      capo,
      openCount: shapes.filter((chord) => chord.open).length,
      barreCount: shapes.filter((chord) => chord.barre).length,
      difficulty: shapes.reduce((sum, chord) => sum + chord.difficulty, 0),
      chords: shapes,
    });
  }
  suggestions.sort(compareCapoSuggestions);
  return suggestions.slice(0, options.limit ?? suggestions.length);
}
