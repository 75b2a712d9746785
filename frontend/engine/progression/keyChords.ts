// The chords of a key: the seven chords built on its scale degrees (and,
// in minor, the natural minor's VII), each with its Roman numeral, its
// symbol spelled in the key and its notes, from the tables of scaleChords.ts.
//
// - The root is written on the degree's letter above the key's tonic name
//   (keyNames.ts): in Bb major the seventh degree is A, never Bb's
//   neighbour A#, so the chords read Bb Cm Dm Eb F Gm Adim; in G# minor the
//   leading tone is F## (F##dim).
// - The numeral follows the rules of `romanNumeral`, so a chord reads the
//   same in the palette as under the recall: in A minor the leading-tone
//   chord G#dim is #vii° (its root lies above the natural minor's G) and
//   the natural minor's G is VII.
// - The notes are in root position with the root in C3..B3 (MIDI 48..59):
//   Bb major's ii is Cm = 48 51 55, its vii° Adim = 57 60 63.

import { CHORD_DICTIONARY } from "../chords/index.ts";
import { mod, spellDegree } from "../pitch/index.ts";
import { keyTonicName, type Key } from "./keyNames.ts";
import { chordNumeral } from "./romanNumerals.ts";
import { MAJOR_SCALE_CHORDS, MINOR_SCALE_CHORDS } from "./scaleChords.ts";

/** One chord of a key. */
export interface KeyChord {
  /** Scale degree of the root, 1..7 (both the leading-tone chord and the natural VII are 7). */
  degree: number;
  /** Roman numeral in the key: ii, V7, viiø7, #vii°. */
  numeral: string;
  /** Chord symbol spelled in the key: Bb, Cm, F7, Adim. */
  symbol: string;
  /** Root pitch class. */
  root: number;
  /** Root name spelled in the key. */
  rootName: string;
  /** Chord-dictionary symbol of the quality: "", "m", "dim", "7", "maj7", "m7", "m7b5", "dim7". */
  quality: string;
  /** Notes in root position, the root in 48..59, ascending. */
  notes: number[];
  /** "natural minor" for the minor key's VII; absent for the others. */
  mark?: "natural minor";
}

export interface KeyChordOptions {
  /** Seventh chords instead of triads. */
  sevenths?: boolean;
}

function intervalsOf(quality: string): readonly number[] {
  const entry = CHORD_DICTIONARY.find((q) => q.symbol === quality);
  if (entry === undefined) throw new Error(`Unknown chord quality: "${quality}"`);
  return entry.intervals;
}

/** The chords of a key, in degree order; in minor the natural VII comes last. */
export function keyChords(key: Key, options: KeyChordOptions = {}): KeyChord[] {
  const tonicName = keyTonicName(key);
  const rows = key.mode === "minor" ? MINOR_SCALE_CHORDS : MAJOR_SCALE_CHORDS;
  return rows.map(([semitones, degree, triad, seventh, mark]) => {
    const quality = options.sevenths === true ? seventh : triad;
    const root = mod(key.tonic + semitones, 12);
    const rootName = spellDegree(tonicName, degree, root);
    const chord: KeyChord = {
      degree,
      numeral: chordNumeral(root, quality, key),
      symbol: rootName + quality,
      root,
      rootName,
      quality,
      notes: intervalsOf(quality).map((interval) => 48 + root + interval),
    };
    return mark === "" ? chord : { ...chord, mark };
  });
}
