// Capo suggestions for the recall, and what choosing one does to them.

import { makeFretboard, shapeNotes, suggestCapos, type CapoSuggestion, type Tuning } from "../../../engine/index.ts";
import type { RecallEntry } from "../types.ts";

/** How many capos the list offers. */
export const CAPO_SUGGESTION_COUNT = 3;
/** The recall needs this many chords before a capo is worth suggesting. */
export const CAPO_MIN_CHORDS = 2;

let last: { tuning: Tuning; key: string; suggestions: CapoSuggestion[] } | null = null;

/**
 * The best capos for the recall in a tuning, best first. The search is
 * costly (a voicing search per chord and capo), so the last answer is kept
 * for as long as the tuning and the chords' notes stay the same.
 */
export function capoSuggestionsFor(tuning: Tuning, recall: readonly RecallEntry[]): CapoSuggestion[] {
  const key = recall.map((entry) => entry.notes.join(",")).join(";");
  if (last && last.tuning === tuning && last.key === key) return last.suggestions;
  const suggestions = suggestCapos(
    tuning,
    recall.map((entry) => entry.notes),
    { limit: CAPO_SUGGESTION_COUNT },
  );
  last = { tuning, key, suggestions };
  return suggestions;
}

/**
 * The recall re-voiced with the shapes a suggestion showed, sounding
 * under its capo: each keeps its symbol and pitch classes, takes the shape
 * and the notes it now sounds. A chord without a shape stays as it was.
 */
export function revoiceForCapo(
  tuning: Tuning,
  recall: readonly RecallEntry[],
  suggestion: CapoSuggestion,
): RecallEntry[] {
  const config = makeFretboard(tuning, suggestion.capo);
  return recall.map((entry, i) => {
    const shape = suggestion.chords[i]?.shape;
    if (!shape || shape.length !== tuning.strings.length) return entry;
    return { ...entry, shape: shape.slice(), notes: shapeNotes(config, shape) };
  });
}
