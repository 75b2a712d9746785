// The chord dictionary as data: one row per chord quality, in dictionary
// order. A row's position is its quality index, which the namer uses as a
// tie-break (earlier rows are preferred), so the order matters as much as the
// contents. Each row is
//
//   [symbol, full name, intervals, aliases]
//
//   symbol     written after the root name; "" for the major triad
//   full name  the long name shown to the user
//   intervals  distinct semitones above the root, 0..11, ascending, from 0
//   aliases    other symbols for the same quality; left out when there are none

/** One row of the dictionary. */
export type ChordQualityRow = [symbol: string, fullName: string, intervals: number[], aliases?: string[]];

/** The dictionary's rows, in dictionary order. */
export const CHORD_QUALITY_ROWS: ChordQualityRow[] = [
  ["", "major", [0, 4, 7]],
  ["m", "minor", [0, 3, 7]],
  ["dim", "diminished", [0, 3, 6]],
  ["aug", "augmented", [0, 4, 8]],
  ["sus4", "suspended fourth", [0, 5, 7]],
  ["sus2", "suspended second", [0, 2, 7]],
  ["sus2sus4", "suspended second-fourth", [0, 2, 5, 7], ["sus4add9"]],
  ["5", "power chord (no third)", [0, 7]],
  ["6", "major sixth", [0, 4, 7, 9]],
  ["m6", "minor sixth", [0, 3, 7, 9]],
  ["6/9", "six-nine", [0, 2, 4, 7, 9]],
  ["m6/9", "minor six-nine", [0, 2, 3, 7, 9]],
  ["7", "dominant seventh", [0, 4, 7, 10]],
  ["maj7", "major seventh", [0, 4, 7, 11]],
  ["m7", "minor seventh", [0, 3, 7, 10]],
  ["mMaj7", "minor-major seventh", [0, 3, 7, 11]],
  ["dim7", "diminished seventh", [0, 3, 6, 9]],
  ["m7b5", "half-diminished seventh", [0, 3, 6, 10], ["ø7"]],
  ["7b5", "dominant seventh flat five", [0, 4, 6, 10]],
  ["7#5", "dominant seventh sharp five (augmented seventh)", [0, 4, 8, 10], ["aug7"]],
  ["m7#5", "minor seventh sharp five", [0, 3, 8, 10]],
  ["maj7#5", "major seventh sharp five", [0, 4, 8, 11]],
  ["dimMaj7", "diminished major seventh", [0, 3, 6, 11]],
  ["7sus4", "dominant seventh suspended fourth", [0, 5, 7, 10]],
  ["7sus2", "dominant seventh suspended second", [0, 2, 7, 10]],
  ["add9", "added ninth", [0, 2, 4, 7]],
  ["madd9", "minor added ninth", [0, 2, 3, 7]],
  ["add11", "added eleventh", [0, 4, 5, 7]],
  ["madd11", "minor added eleventh", [0, 3, 5, 7]],
  ["9", "dominant ninth", [0, 2, 4, 7, 10]],
  ["maj9", "major ninth", [0, 2, 4, 7, 11]],
  ["m9", "minor ninth", [0, 2, 3, 7, 10]],
  ["mMaj9", "minor-major ninth", [0, 2, 3, 7, 11]],
  ["9b5", "dominant ninth flat five", [0, 2, 4, 6, 10]],
  ["9#5", "dominant ninth sharp five", [0, 2, 4, 8, 10]],
  ["9#11", "dominant ninth sharp eleventh", [0, 2, 4, 6, 7, 10]],
  ["add9#11", "added ninth sharp eleventh", [0, 2, 4, 6, 7]],
  ["sus9", "suspended ninth", [0, 2, 5, 7, 10], ["11", "9sus4"]],
  ["m11", "minor eleventh", [0, 2, 3, 5, 7, 10]],
  ["maj11", "major eleventh", [0, 2, 4, 5, 7, 11]],
  ["7#11", "dominant seventh sharp eleventh", [0, 4, 6, 7, 10]],
  ["maj7#11", "major seventh sharp eleventh", [0, 4, 6, 7, 11]],
  ["13", "dominant thirteenth", [0, 2, 4, 7, 9, 10]],
  ["m13", "minor thirteenth", [0, 2, 3, 7, 9, 10]],
  ["maj13", "major thirteenth", [0, 2, 4, 7, 9, 11]],
  ["sus13", "suspended thirteenth", [0, 2, 5, 7, 9, 10], ["13sus4"]],
  ["7b9", "dominant seventh flat ninth", [0, 1, 4, 7, 10]],
  ["7#9", "dominant seventh sharp ninth", [0, 3, 4, 7, 10]],
  ["7b13", "dominant seventh flat thirteenth", [0, 4, 7, 8, 10]],
  ["7b9b5", "dominant seventh flat nine flat five", [0, 1, 4, 6, 10]],
  ["7b9#5", "dominant seventh flat nine sharp five", [0, 1, 4, 8, 10]],
  ["7#9b5", "dominant seventh sharp nine flat five", [0, 3, 4, 6, 10]],
  ["7#9#5", "dominant seventh sharp nine sharp five", [0, 3, 4, 8, 10]],
  ["13b9", "dominant thirteenth flat ninth", [0, 1, 4, 7, 9, 10]],
  ["13#11", "dominant thirteenth sharp eleventh", [0, 4, 6, 9, 10]],
  ["maj9#11", "major ninth sharp eleventh (lydian)", [0, 2, 4, 6, 7, 11]],
  ["7#9b13", "dominant seventh sharp nine flat thirteen", [0, 3, 4, 7, 8, 10]],
  ["m7b9", "minor seventh flat ninth", [0, 1, 3, 7, 10]],
  ["m9b5", "minor ninth flat five", [0, 2, 3, 6, 10]],
];
