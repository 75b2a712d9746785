// What the shown voicing leaves out of the chord the page is looking at.

import { omittedPitchClasses, pitchClassName } from "../../../engine/index.ts";
import type { AppSnapshot } from "../types.ts";

export type OmissionInputs = Pick<
  AppSnapshot,
  "following" | "activeNotes" | "recalledNotes" | "voicings" | "shownNotes"
>;

/**
 * Names of the pitch classes of the chord being voiced (the active notes
 * while following, else the recalled chord) that the shown voicing does not
 * sound, lowest first; empty when the board shows no voicing of a chord (a
 * shape built by clicking frets is its own chord).
 */
export function shownOmissions(snap: OmissionInputs): string[] {
  const chord = snap.following ? snap.activeNotes : snap.recalledNotes;
  if (!chord || snap.voicings.length === 0) return [];
  return omittedPitchClasses(chord, snap.shownNotes).map((pc) => pitchClassName(pc));
}
