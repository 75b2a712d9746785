// The voicing search: every playable way to sound a set of pitch classes
// within sliding windows of frets, scored, best shape per distinct note set.
// Here live the search's arguments, its per-search scratch arrays, the
// fretboard candidates it caches, the plain and the best-first walks, the
// score and its lower bound, and the sinks that keep what the walks accept.

export {
  rankVoicings,
  searchBest,
  searchVoicings,
  type BestVoicings,
  type VoicingSearchStats,
} from "./voicingSearch.ts";
export {
  DISTINCT_MIN_NOTES,
  distinctPitchClassFilter,
  searchParams,
  type SearchInput,
  type SoundingFilter,
  type VoicingSearchOptions,
} from "./voicingParams.ts";
export { noteSetKey, type NoteSetKey, type ScoreMap, type Voicing } from "./voicingSinks.ts";
