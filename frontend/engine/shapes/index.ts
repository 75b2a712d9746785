// Shapes: the library of familiar chord shapes, open chords of the first
// frets and movable barre forms on the E and A shapes, kept as data tables,
// and how the library picks and orders the shapes that play a chord on a
// six-string tuning spaced like standard tuning.

export {
  isStandardType,
  libraryShapes,
  lowestFret,
  openShapeRows,
  orderLibraryShapes,
  type LibraryOptions,
} from "./shapeLibrary.ts";
export type { OpenShapeRow } from "./shapeTables.ts";
