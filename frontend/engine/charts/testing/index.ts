// Chart fixtures shared by the engine's tests, the ChordPro interop test and
// the browser test that renders the charts: single chords (each a diagram, its
// SVG and a ChordPro document of it) and one chart of a progression.

import { defaultTuning, makeTuning, type Shape, type Tuning } from "../../fretboard/index.ts";
import { chordDiagram, type ChordDiagram } from "../chordDiagram.ts";
import type { ChartTheme } from "../chartThemes.ts";

/** Reads "x 3 2 0 1 0" (lowest string first) as a shape. */
export function shapeOf(text: string): Shape {
  return text.split(" ").map((e) => (e === "x" ? "x" : Number(e)));
}

export const SEVEN_STRING: Tuning = makeTuning("sevenString", "Seven-string (B E A D G B E)", [
  "B1",
  "E2",
  "A2",
  "D3",
  "G3",
  "B3",
  "E4",
]);

export interface ChordFixture {
  /** Names the fixture's files. */
  name: string;
  symbol: string;
  shape: string;
  tuning: Tuning;
  capo: number;
  leftHanded: boolean;
  theme: ChartTheme;
}

const standard = defaultTuning();
const chord = (name: string, symbol: string, shape: string, more: Partial<ChordFixture> = {}): ChordFixture => ({
  name,
  symbol,
  shape,
  tuning: standard,
  capo: 0,
  leftHanded: false,
  theme: "light",
  ...more,
});

export const CHORD_FIXTURES: readonly ChordFixture[] = [
  chord("open-c", "C", "x 3 2 0 1 0"),
  chord("a-form-barre", "D", "x 5 7 7 7 5"),
  chord("muted-inner-string", "D/F#", "2 x 0 2 3 2"),
  chord("seven-string", "C", "x x 3 2 0 1 0", { tuning: SEVEN_STRING }),
  chord("capo-3", "Eb", "x 3 2 0 1 0", { capo: 3 }),
  chord("left-handed", "G", "3 2 0 0 0 3", { leftHanded: true }),
  chord("dark-barre", "F", "1 3 3 2 1 1", { theme: "dark" }),
];

/** The fixture's diagram. */
export function fixtureDiagram(f: ChordFixture): ChordDiagram {
  return chordDiagram(shapeOf(f.shape), f.tuning, f.capo, { leftHanded: f.leftHanded });
}

/**
 * A progression in D played in C shapes with a capo at 2, with the numerals
 * of its chords; the fifth chord (the first again, in a barre shape) makes a
 * second row.
 */
export const PROGRESSION_FIXTURE = {
  name: "progression",
  title: "D A Bm G",
  capo: 2,
  key: { tonicName: "D", mode: "major" as const },
  chords: [
    { symbol: "D", shape: "x 3 2 0 1 0", numeral: "I" },
    { symbol: "A", shape: "3 2 0 0 0 3", numeral: "V" },
    { symbol: "Bm", shape: "x 0 2 2 1 0", numeral: "vi" },
    { symbol: "G", shape: "1 3 3 2 1 1", numeral: "IV" },
    { symbol: "D", shape: "x 3 5 5 5 3", numeral: "I" },
  ],
};
