// Which chord of a key usually comes next: the key's chords ranked as
// continuations of the last chord by the table of usual root progressions
// (rootProgressions.ts), read at the scale degree of the last chord's root.
//
// In C major after Am (vi): Dm and G usually, Em and F sometimes, C less
// often. In A minor after G (the natural minor's VII): C usually, Am
// sometimes. Only the root counts: after D7 in C major the row of ii
// applies. A root that is no scale degree of the key (Bb in C major, a
// borrowed or chromatic chord) gives no ranking.

import { mod } from "../pitch/index.ts";
import { keyChords, type KeyChord, type KeyChordOptions } from "./keyChords.ts";
import type { Key } from "./keyNames.ts";
import {
  NATURAL_SEVENTH_PROGRESSION,
  NEXT_TIERS,
  ROOT_PROGRESSIONS,
  type NextTier,
  type RootProgressionRow,
} from "./rootProgressions.ts";

/** A chord of the key with how often it follows the last chord. */
export interface NextChord extends KeyChord {
  tier: NextTier;
}

/** The row for the key chord standing on `root`, or null when the root is no scale degree. */
function progressionRow(chords: readonly KeyChord[], root: number): RootProgressionRow | null {
  const chord = chords.find((c) => c.root === mod(root, 12));
  if (chord === undefined) return null;
  return chord.mark === "natural minor" ? NATURAL_SEVENTH_PROGRESSION : ROOT_PROGRESSIONS[chord.degree - 1];
}

/**
 * The key's chords that follow a chord with root `lastChord.root`, by tier
 * (usually, sometimes, less often) and within a tier in the table's order;
 * empty when the root is no scale degree of the key.
 */
export function nextChords(key: Key, lastChord: { root: number }, options: KeyChordOptions = {}): NextChord[] {
  const chords = keyChords(key, options);
  const row = progressionRow(chords, lastChord.root);
  if (row === null) return [];
  return NEXT_TIERS.flatMap((tier, i) =>
    row[i].map((degree) => ({ ...chords.find((c) => c.degree === degree && c.mark === undefined)!, tier })),
  );
}
