// Which pitch classes of a chord a voicing leaves out.
//
// The voicing search may drop a tone (a fifth, an extension) when no playable
// shape holds them all: Cmaj9#11/13 as 48 52 55 59 62 66 69 has seven pitch
// classes, more than six strings can sound, and its first voicing in standard
// tuning leaves out G.

import { pitchClass } from "../pitch/index.ts";

/**
 * The pitch classes of `chordNotes` that none of `soundingNotes` carries, in
 * the order they first occur from the chord's lowest note upward. Non-finite
 * entries are ignored.
 */
export function omittedPitchClasses(chordNotes: readonly number[], soundingNotes: readonly number[]): number[] {
  const sounding = new Set(soundingNotes.filter(Number.isFinite).map(pitchClass));
  const omitted: number[] = [];
  for (const note of chordNotes.filter(Number.isFinite).sort((a, b) => a - b)) {
    const pc = pitchClass(note);
    if (!sounding.has(pc) && !omitted.includes(pc)) omitted.push(pc);
  }
  return omitted;
}
