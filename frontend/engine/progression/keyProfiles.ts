// Key profiles: how strongly each pitch class belongs to a key, from
// listeners' ratings of probe tones after a key-establishing context
// (Krumhansl and Kessler). Each row has 12 weights indexed by the interval
// above the tonic: index 0 is the tonic, 7 the fifth, and so on.

/** Weights of the major key, tonic first. */
export const MAJOR_KEY_PROFILE: readonly number[] = Object.freeze([
  6.35, 2.23, 3.48, 2.33, 4.38, 4.09, 2.52, 5.19, 2.39, 3.66, 2.29, 2.88,
]);

/** Weights of the minor key, tonic first. */
export const MINOR_KEY_PROFILE: readonly number[] = Object.freeze([
  6.33, 2.68, 3.52, 5.38, 2.6, 3.53, 2.54, 4.75, 3.98, 2.69, 3.34, 3.17,
]);
