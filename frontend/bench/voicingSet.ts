// The benchmark set of findVoicings: the chords and the fretboards it runs
// them on. Shared by the benchmark and the test that proves the fast search
// equal to the plain enumeration on the same fretboards.

import { CHORD_DICTIONARY, makeFretboard, makeTuning, tuningPresets, type FretboardConfig } from "../engine/index.ts";
import { randomChords } from "./harness.ts";

const BASE_NOTE = 48;
const RANDOM_SEED = 20261213;
const RANDOM_COUNT = 500;

/** The tunings of the set; the 7-string one is not a preset of the page. */
export const BENCH_TUNINGS = [
  tuningPresets().standard,
  tuningPresets().dropD,
  tuningPresets().dadgad,
  makeTuning("sevenString", "7-string (B E A D G B E)", ["B1", "E2", "A2", "D3", "G3", "B3", "E4"]),
];

/** The capos of the set. */
export const BENCH_CAPOS = [0, 3];

/** Every tuning of the set with every capo. */
export function benchFretboards(): FretboardConfig[] {
  return BENCH_TUNINGS.flatMap((tuning) => BENCH_CAPOS.map((capo) => makeFretboard(tuning, capo)));
}

/** A quality on a root (from C3), with its lowest `inversion` notes moved up an octave, ascending. */
export function voicedChord(root: number, intervals: readonly number[], inversion: number): number[] {
  const notes = intervals.map((interval) => BASE_NOTE + root + interval);
  for (let i = 0; i < inversion; i++) notes[i] += 12;
  return notes.sort((a, b) => a - b);
}

/** Every dictionary quality on all 12 roots in root position and every inversion. */
export function dictionaryChords(): number[][] {
  const chords: number[][] = [];
  for (const quality of CHORD_DICTIONARY) {
    for (let root = 0; root < 12; root++) {
      for (let inversion = 0; inversion < quality.intervals.length; inversion++) {
        chords.push(voicedChord(root, quality.intervals, inversion));
      }
    }
  }
  return chords;
}

/** 500 seeded random sets of 3 to 6 notes between MIDI 36 and 84. */
export function randomNoteSets(): number[][] {
  return randomChords(RANDOM_SEED, RANDOM_COUNT, 3, 6, 36, 84);
}

/** The whole chord list of the benchmark. */
export function benchChords(): number[][] {
  return [...dictionaryChords(), ...randomNoteSets()];
}
