// Voicings: `findVoicings`, the playable shapes of a chord on a fretboard,
// best first (library shapes and searched ones merged), and the weights of
// the score that ranks searched shapes. The search itself, with its working
// arrays, sinks and bound, lives in `search/` behind its own door.

export { findVoicings, findVoicingsCounted, type VoicingOptions } from "./findVoicings.ts";
export type { VoicingSearchStats } from "./search/index.ts";
export { ALTERNATIVE_VOICING_WEIGHTS, DEFAULT_VOICING_WEIGHTS, type VoicingWeights } from "./voicingWeights.ts";
