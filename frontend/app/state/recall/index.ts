// The recall: the chords played, captured into the recall under the board,
// with their labels and packed form for the host, the key and numerals read
// off them (the progression), "Smooth" voice leading, capo suggestions and
// the drag and export gestures.

export { CAPO_MIN_CHORDS, capoSuggestionsFor, revoiceForCapo } from "./capoChoice.ts";
export { gestureActions } from "./dragActions.ts";
export type { DragActions } from "./dragActions.ts";
export { createProgressionDerivation } from "./progression.ts";
export type { ProgressionView } from "./progression.ts";
export { CAPTURE_DELAY_MS, FALLBACK_LABEL, chordLabel, mergeRecall, recallLabel, recallPayload } from "./recall.ts";
export { isSmooth, withSmoothVoicings } from "./smoothSetting.ts";
