// Progression: what a row of chords adds up to. The key it is in (from key
// profiles kept as data), each chord's Roman numeral in that key, the chords
// of a key and which of them usually comes next (from tables kept as data),
// one voicing per chord chosen so that the hand moves little, and the capo
// that makes the progression easiest to play.

export {
  suggestCapos,
  type CapoChordShape,
  type CapoSuggestion,
  type CapoSuggestionOptions,
} from "./capoSuggestions.ts";
export { estimateKey, type KeyCandidate, type KeyEstimate, type KeyMode } from "./keyEstimate.ts";
export { keyChords, type KeyChord, type KeyChordOptions } from "./keyChords.ts";
export { ALL_KEYS, keyName, keyTonicName, type Key } from "./keyNames.ts";
export { nextChords, type NextChord } from "./nextChords.ts";
export { romanNumeral } from "./romanNumerals.ts";
export { NEXT_TIERS, type NextTier } from "./rootProgressions.ts";
export { shapeMove, voiceLead, type VoiceLeading } from "./voiceLeading.ts";
