// Keys and their names. A key is a tonic pitch class and a mode; its name
// is written as key signatures are, with the fewest accidentals: Db major
// (five flats) rather than C# major (seven sharps), G# minor (five sharps)
// rather than Ab minor (seven flats). Where both ways need six (F# or Gb
// major, D# or Eb minor) the page's default spelling decides: F# major and
// Eb minor. The chords of a key are spelled from this name.

import { mod, pitchClassName } from "../pitch/index.ts";
import type { KeyCandidate, KeyMode } from "./keyEstimate.ts";

/** A key: the tonic's pitch class and the mode. */
export type Key = Pick<KeyCandidate, "tonic" | "mode">;

/**
 * The tonics whose key signature names them otherwise than the default
 * spelling (C# Eb F# Ab Bb): Db major and G# minor.
 */
const SIGNATURE_NAMES: Readonly<Record<KeyMode, Readonly<Record<number, string>>>> = Object.freeze({
  major: Object.freeze({ 1: "Db" }),
  minor: Object.freeze({ 8: "G#" }),
});

const MODES: readonly KeyMode[] = ["major", "minor"];

/** The 24 keys: the major keys from C up, then the minor keys from C up. */
export const ALL_KEYS: readonly Key[] = Object.freeze(
  MODES.flatMap((mode) => Array.from({ length: 12 }, (_, tonic) => Object.freeze({ tonic, mode }))),
);

/** The tonic's name as the key signature writes it: Db for pitch class 1 in major, C# in minor. */
export function keyTonicName(key: Key): string {
  const tonic = mod(key.tonic, 12);
  return SIGNATURE_NAMES[key.mode][tonic] ?? pitchClassName(tonic, "default");
}

/** "Db major", "G# minor". */
export function keyName(key: Key): string {
  return `${keyTonicName(key)} ${key.mode}`;
}
