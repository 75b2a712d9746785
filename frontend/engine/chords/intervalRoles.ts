// The roles of intervals above a reference note (a chord's root, or the bass
// of played notes) that decide which tones a chord may leave out: the fifth
// may go, extensions below the top one may go, while the third, the seventh
// and the top extension must sound.

/** Semitones of the perfect fifth. */
export const FIFTH = 7;

const EXTENSIONS: readonly number[] = [2, 5, 9];
const CORE_TONES: readonly number[] = [3, 4, 10, 11];

/** The ninth, eleventh and thirteenth (2, 5 and 9 semitones above the reference). */
export function isExtension(interval: number): boolean {
  return EXTENSIONS.includes(interval);
}

/** The thirds and sevenths (3, 4, 10 and 11 semitones above the reference). */
export function isCoreTone(interval: number): boolean {
  return CORE_TONES.includes(interval);
}

/** The largest extension among the intervals, or -1 when there is none: it must sound. */
export function topExtension(intervals: readonly number[]): number {
  let top = -1;
  for (const interval of intervals) if (isExtension(interval) && interval > top) top = interval;
  return top;
}

/** Whether an extended chord may leave out the tone at this interval: the fifth, or an extension below the top one. */
export function isOmittable(interval: number, top: number): boolean {
  return interval === FIFTH || (isExtension(interval) && interval !== top);
}
