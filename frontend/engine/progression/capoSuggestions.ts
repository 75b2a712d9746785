// Which capo makes a progression easiest to play?
//
// Each capo from 0 up is tried in turn: every chord of the progression gets
// the first voicing that `findVoicings` offers under that capo, and the capo
// is judged by how many of those voicings are open-position chords (an open
// string and nothing above the third fret, counted from the capo) and by how
// hard they are to finger. Worked example, standard tuning: F Bb C Dm without
// a capo needs two barre shapes; with the capo at 3 the same chords come out
// as the open D, G and A shapes and a low Bm form.

import { assessFingering, makeFretboard, type Shape, type Tuning } from "../fretboard/index.ts";
import { findVoicings } from "../voicings/index.ts";

/** Highest capo tried unless the options say otherwise. */
export const DEFAULT_MAX_CAPO = 7;
/** Highest fret (counted from the capo) an open-position shape may use. */
export const OPEN_POSITION_MAX_FRET = 3;

/** Options of `suggestCapos`; every field is optional. */
export interface CapoSuggestionOptions {
  /** Highest capo tried (default 7). */
  maxCapo?: number;
  /** Most capos returned, best first (default: every capo tried). */
  limit?: number;
}

/** How one chord of the progression is played under a capo. */
export interface CapoChordShape {
  /** The first voicing under that capo, or null when the chord has none. */
  shape: Shape | null;
  /** An open string and no fret above `OPEN_POSITION_MAX_FRET`. */
  open: boolean;
  /** Fingering difficulty of the shape; Infinity without a shape. */
  difficulty: number;
}

/** One capo and how the progression plays under it. */
export interface CapoSuggestion {
  capo: number;
  /** How many of the chords come out as open-position shapes. */
  openCount: number;
  /** Sum of the shapes' fingering difficulties. */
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

function chordUnderCapo(tuning: Tuning, capo: number, notes: readonly number[]): CapoChordShape {
  const shape = findVoicings(makeFretboard(tuning, capo), notes, { limit: 1 })[0] ?? null;
  if (shape === null) return { shape: null, open: false, difficulty: Infinity };
  return { shape, open: isOpenPosition(shape), difficulty: assessFingering(shape).difficulty };
}

function compareSuggestions(a: CapoSuggestion, b: CapoSuggestion): number {
  if (a.openCount !== b.openCount) return b.openCount - a.openCount;
  if (a.difficulty !== b.difficulty) return a.difficulty < b.difficulty ? -1 : 1;
  return a.capo - b.capo;
}

/**
 * Ranks the capos 0 to `maxCapo` for a progression (each chord a list of note
 * numbers) in a tuning: more open-position chords first, then the lower sum of
 * fingering difficulties, then the lower capo.
 */
export function suggestCapos(
  tuning: Tuning,
  chords: readonly (readonly number[])[],
  options: CapoSuggestionOptions = {},
): CapoSuggestion[] {
  const maxCapo = options.maxCapo ?? DEFAULT_MAX_CAPO;
  const suggestions: CapoSuggestion[] = [];
  for (let capo = 0; capo <= maxCapo; capo++) {
    const played = chords.map((notes) => chordUnderCapo(tuning, capo, notes));
    suggestions.push({
      capo,
      openCount: played.filter((chord) => chord.open).length,
      difficulty: played.reduce((sum, chord) => sum + chord.difficulty, 0),
      chords: played,
    });
  }
  suggestions.sort(compareSuggestions);
  return suggestions.slice(0, options.limit ?? suggestions.length);
}
