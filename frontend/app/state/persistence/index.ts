// What the page keeps: local records (settings, tuning selection, custom
// tunings) and the host project's UI-state string, each validated field by
// field on load, and the state a new page starts from.

export { loadInitialState } from "./initialState.ts";
export {
  CUSTOM_TUNINGS_KEY,
  DEFAULT_FRET_COUNT,
  DEFAULT_SETTINGS,
  RECALL_LIMIT,
  RECALL_STRIP_VERSION,
  SELECTION_KEY,
  SETTINGS_KEY,
  SETTING_NAMES,
  UI_RECALL_KEY,
  UI_SETTINGS_KEY,
  createUiStateWriter,
  isValidCapo,
  mergeSavedSettings,
  pageStorage,
  parseUiState,
  readRecallStrip,
  storedEntry,
  validateRecallEntry,
  validateSettings,
  validateTuning,
  writeStored,
} from "./persistence.ts";
export type { UiStateWriter } from "./persistence.ts";
