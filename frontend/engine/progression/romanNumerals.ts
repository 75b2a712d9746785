// Roman numerals: a chord written as its degree in a key.
//
// A numeral is built from a chord's match (`identifyChord`) and a key, in four
// parts:
//
// 1. Degree: the interval of the match's root above the key's tonic picks a
//    fixed name. Scale degrees are I..VII (the major scale in a major key, the
//    natural minor scale in a minor key); each of the other five roots has one
//    fixed name with "b" or "#" in front:
//
//      semitones   0  1    2   3    4    5   6    7  8    9   10   11
//      major key   I  bII  II  bIII III  IV  #IV  V  bVI  VI  bVII VII
//      minor key   I  bII  II  III  #III IV  #IV  V  VI   #VI VII  #VII
//
//    So in A minor G# is #VII (the raised seventh), and in C major Bb is bVII.
// 2. Case: lower case for the minor family (minor and diminished chords, the
//    symbols that begin with m but not maj, or with dim); upper case for all
//    others, whose third is major or absent (major, augmented, dominant,
//    major-seventh, suspended, power chords). The accidental stays as it is:
//    Abm in C is bvi.
// 3. Quality: the match's quality symbol without the triad quality that the
//    case already shows. A leading "m" goes (Am7 -> vi7, CmMaj7 -> iMaj7); a
//    leading "dim" becomes "°" (Bdim -> vii°, Bdim7 -> vii°7); the
//    half-diminished m7b5 becomes "ø7" (Bm7b5 -> viiø7). Other symbols stay
//    whole: G7 -> V7, Fmaj7 -> IVmaj7, Csus4 -> Isus4, Caug -> Iaug.
// 4. Bass: a slash chord adds "/" and the bass as the match writes it
//    (C/E in C major -> I/E, D7/F# -> II7/F#).
//
// The omission note of a match, such as (no R), is not part of the numeral: a
// rootless D7 (no R) in C major reads II7.

import { CHORD_DICTIONARY, isMinorFamily, type ChordMatch } from "../chords/index.ts";
import { mod } from "../pitch/index.ts";
import type { KeyCandidate } from "./keyEstimate.ts";

/** Degree names by semitones above the tonic, major key. */
const MAJOR_KEY_DEGREES: readonly string[] = Object.freeze([
  "I",
  "bII",
  "II",
  "bIII",
  "III",
  "IV",
  "#IV",
  "V",
  "bVI",
  "VI",
  "bVII",
  "VII",
]);

/** Degree names by semitones above the tonic, minor key (natural minor scale). */
const MINOR_KEY_DEGREES: readonly string[] = Object.freeze([
  "I",
  "bII",
  "II",
  "III",
  "#III",
  "IV",
  "#IV",
  "V",
  "VI",
  "#VI",
  "VII",
  "#VII",
]);

/** Rewrites of a minor-family symbol's opening, first match wins. */
const MINOR_FAMILY_MARKS: readonly (readonly [prefix: string, mark: string])[] = [
  ["m7b5", "ø7"],
  ["dim", "°"],
  ["m", ""],
];

function isMinorSymbol(symbol: string): boolean {
  const quality = CHORD_DICTIONARY.find((q) => q.symbol === symbol) ?? { symbol, fullName: "", intervals: [] };
  return isMinorFamily(quality);
}

/** The quality part of a numeral: the symbol without the triad quality shown by the case. */
function qualityMark(symbol: string, minor: boolean): string {
  if (!minor) return symbol;
  for (const [prefix, mark] of MINOR_FAMILY_MARKS) {
    if (symbol.startsWith(prefix)) return mark + symbol.slice(prefix.length);
  }
  return symbol;
}

/** The degree name (with its accidental) of a root in a key, before the case is applied. */
export function degreeName(root: number, key: Pick<KeyCandidate, "tonic" | "mode">): string {
  const degrees = key.mode === "minor" ? MINOR_KEY_DEGREES : MAJOR_KEY_DEGREES;
  return degrees[mod(root - key.tonic, 12)];
}

/** The numeral of a chord given by root and quality symbol, without a bass: V7 for G and "7" in C major. */
export function chordNumeral(root: number, quality: string, key: Pick<KeyCandidate, "tonic" | "mode">): string {
  const minor = isMinorSymbol(quality);
  const degree = degreeName(root, key);
  return (minor ? degree.toLowerCase() : degree) + qualityMark(quality, minor);
}

/** The Roman numeral of a chord's match in a key: V7 for G7 in C major, #vii° for G#dim in A minor. */
export function romanNumeral(match: ChordMatch, key: Pick<KeyCandidate, "tonic" | "mode">): string {
  const slash = match.isSlash ? "/" + match.bassName : "";
  return chordNumeral(match.root, match.quality, key) + slash;
}
