// Progression: what a row of chords adds up to. The key it is in (from key
// profiles kept as data), each chord's Roman numeral in that key, one
// voicing per chord chosen so that the hand moves little, and the capo that
// makes the progression easiest to play.

export {
  suggestCapos,
  type CapoChordShape,
  type CapoSuggestion,
  type CapoSuggestionOptions,
} from "./capoSuggestions.ts";
export { estimateKey, type KeyCandidate, type KeyEstimate, type KeyMode } from "./keyEstimate.ts";
export { romanNumeral } from "./romanNumerals.ts";
export { voiceLead, type VoiceLeading } from "./voiceLeading.ts";
