// Usual root progressions: for a chord on each scale degree, the degrees
// whose chords usually follow it, those that sometimes do and those that do
// less often (Walter Piston, Harmony, 1941). One row per degree:
//
//   [degree of the last chord, usually, sometimes, less often]
//
// each list in the order the table gives. Minor keys read the same rows by
// degree (i for I, ii° for ii, and so on); the natural minor's VII has a row
// of its own.

/** How often one chord follows another, most often first. */
export type NextTier = "usually" | "sometimes" | "less often";

/** The tiers in their order. */
export const NEXT_TIERS: readonly NextTier[] = Object.freeze(["usually", "sometimes", "less often"]);

/** Degrees that follow, one list per tier of `NEXT_TIERS`. */
export type RootProgressionRow = readonly [
  usually: readonly number[],
  sometimes: readonly number[],
  lessOften: readonly number[],
];

/** Rows for the chords on degrees 1..7 (index 0 is degree 1). */
export const ROOT_PROGRESSIONS: readonly RootProgressionRow[] = Object.freeze([
  [[4, 5], [6], [2, 3]], // I
  [[5], [4, 6], [1, 3]], // ii
  [[6], [4], [1, 2, 5]], // iii
  [[5], [1, 2], [3, 6]], // IV
  [[1], [4, 6], [2, 3]], // V
  [[2, 5], [3, 4], [1]], // vi
  [[1, 3], [6], [2, 4, 5]], // vii°
]);

/** The row of the natural minor's VII: III usually, i sometimes. */
export const NATURAL_SEVENTH_PROGRESSION: RootProgressionRow = Object.freeze([[3], [1], []]);
