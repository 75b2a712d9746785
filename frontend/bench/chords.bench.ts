// identifyChord over a fixed seeded set of random chords.

import { identifyChord } from "../engine/index.ts";
import { measure, randomChords } from "./harness.ts";

const SEED = 20240613;
const CHORD_COUNT = 100_000;

export default function run(): void {
  const chords = randomChords(SEED, CHORD_COUNT, 3, 6, 36, 84);
  measure("identifyChord (100,000 random 3-6-note chords, MIDI 36-84)", chords, (notes) => identifyChord(notes));
}
