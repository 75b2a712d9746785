// The chords of a key, as tables: one row per chord, in the order the
// palette shows them, each
//
//   [semitones of the root above the tonic, scale degree 1..7,
//    triad quality, seventh-chord quality, mark]
//
// where the qualities are chord-dictionary symbols ("" major, "m" minor,
// "dim", "7", "maj7", "m7", "m7b5", "dim7") and the mark is "" or a word
// shown with the chord. Minor keys take the dominant (V, V7) and the
// leading-tone chord (vii°, vii°7) of the harmonic minor scale, as common
// practice writes them, and add the natural minor's VII as an eighth chord.

/** One chord of a key's table. */
export type ScaleChordRow = readonly [
  semitones: number,
  degree: number,
  triad: string,
  seventh: string,
  mark: "" | "natural minor",
];

/** I ii iii IV V vi vii°; with sevenths Imaj7 ii7 iii7 IVmaj7 V7 vi7 viiø7. */
export const MAJOR_SCALE_CHORDS: readonly ScaleChordRow[] = Object.freeze([
  [0, 1, "", "maj7", ""],
  [2, 2, "m", "m7", ""],
  [4, 3, "m", "m7", ""],
  [5, 4, "", "maj7", ""],
  [7, 5, "", "7", ""],
  [9, 6, "m", "m7", ""],
  [11, 7, "dim", "m7b5", ""],
]);

/** i ii° III iv V VI vii° VII; with sevenths i7 iiø7 IIImaj7 iv7 V7 VImaj7 vii°7 VII7. */
export const MINOR_SCALE_CHORDS: readonly ScaleChordRow[] = Object.freeze([
  [0, 1, "m", "m7", ""],
  [2, 2, "dim", "m7b5", ""],
  [3, 3, "", "maj7", ""],
  [5, 4, "m", "m7", ""],
  [7, 5, "", "7", ""],
  [8, 6, "", "maj7", ""],
  [11, 7, "dim", "dim7", ""],
  [10, 7, "", "7", "natural minor"],
]);
