// The weights of the voicing score and the penalty of each input pitch class
// that a shape leaves out.

import { FIFTH, isCoreTone, isExtension, topExtension } from "../chords/index.ts";
import { mod } from "../pitch/index.ts";

/** Penalty weights of the voicing score. */
export interface VoicingWeights {
  /** Per semitone between the shape's lowest note and the input's lowest note. */
  regBass: number;
  /** Once, when the shape's lowest note is not of the input's bass pitch class. */
  bassPc: number;
  /** Per fret of span between the highest and lowest fretted note. */
  span: number;
  /** Per muted string between the lowest and highest sounding string. */
  innerMute: number;
  /** Per fretted note. */
  finger: number;
  /** Credited (subtracted) per sounding note. */
  full: number;
  /** Per input pitch class that does not sound, general case. */
  missingPc: number;
  /** Instead, for the pitch class a fifth above the bass. */
  missing5th: number;
  /** Instead, for an extension (2, 5, 9 above the bass) of a chord of 5+ pitch classes. */
  missingExt: number;
  /** Instead, for a third, seventh or the top extension of a chord of 5+ pitch classes. */
  missingCore: number;
  /** Per doubled note, only when a chord of 5+ pitch classes is incomplete. */
  doubledPc: number;
  /** Per open string when the lowest fretted fret is above 3. */
  openHigh: number;
  /** Per fret of position (the lowest fretted fret). */
  pos: number;
  /** Times the fingering difficulty. */
  difficulty: number;
}

/** Weights of the primary search. */
export const DEFAULT_VOICING_WEIGHTS: Readonly<VoicingWeights> = Object.freeze({
  regBass: 0.9,
  bassPc: 2,
  span: 0.7,
  innerMute: 1.6,
  finger: 0.3,
  full: 0.7,
  missingPc: 8,
  missing5th: 7,
  missingExt: 7.5,
  missingCore: 12,
  doubledPc: 1.2,
  openHigh: 2.5,
  pos: 0.15,
  difficulty: 1,
});

/** Weights of the alternative search: no fullness credit, a looser bass, no position cost. */
export const ALTERNATIVE_VOICING_WEIGHTS: Readonly<VoicingWeights> = Object.freeze({
  ...DEFAULT_VOICING_WEIGHTS,
  regBass: 0.3,
  full: 0,
  pos: 0,
});

/** Most sounding notes credited by `full` when a chord of 5+ pitch classes is incomplete. */
export const FULL_CREDIT_CAP = 5;
/** Score per fret that the position lies above the position target. */
export const POSITION_TARGET_STEP = -0.4;
/** Frets above the position target that earn the step at most. */
export const POSITION_TARGET_MAX_FRETS = 8;
/** Lowest fretted fret above which open strings cost `openHigh`. */
export const OPEN_HIGH_ABOVE = 3;
/** Input pitch classes from which a chord counts as extended ("many"). */
export const MANY_PITCH_CLASSES = 5;

/**
 * Penalty for each input pitch class (list order) when it does not sound.
 * Intervals count from the input's bass: the fifth costs `missing5th`; in a
 * chord of 5+ pitch classes the thirds, sevenths and the top extension cost
 * `missingCore` and the other extensions `missingExt`; anything else costs
 * `missingPc`.
 */
export function missingPenalties(pcList: readonly number[], bassPc: number, weights: VoicingWeights): number[] {
  const many = pcList.length >= MANY_PITCH_CLASSES;
  const intervals = pcList.map((pc) => mod(pc - bassPc, 12));
  const top = topExtension(intervals);
  return intervals.map((interval) => {
    if (interval === FIFTH) return weights.missing5th;
    if (!many) return weights.missingPc;
    if (isCoreTone(interval) || interval === top) return weights.missingCore;
    if (isExtension(interval)) return weights.missingExt;
    return weights.missingPc;
  });
}

/** What a note costs the score as the shape's lowest note: its distance from the input's lowest note, and a pitch class other than the bass's. */
export function bassNoteCost(
  weights: Readonly<VoicingWeights>,
  inputLowest: number,
  bassPc: number,
  note: number,
  pc: number,
): number {
  return weights.regBass * Math.abs(note - inputLowest) + (pc !== bassPc ? weights.bassPc : 0);
}

const nonNegative = new WeakMap<VoicingWeights, boolean>();

/** True when no weight is negative, so that partial scores bound complete ones from below. */
export function weightsNonNegative(weights: VoicingWeights): boolean {
  let known = nonNegative.get(weights);
  if (known === undefined) {
    known = Object.values(weights).every((value) => typeof value === "number" && value >= 0);
    // Only frozen records keep their answer.
    if (Object.isFrozen(weights)) nonNegative.set(weights, known);
  }
  return known;
}
