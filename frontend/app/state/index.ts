// Front-end state: one store holds everything the page shows, plays and
// saves. The snapshot's fields and the operations are declared, with what
// each means, in types.ts (AppState, AppSnapshot, AppActions); the store's
// parts are described at the top of store.ts.
//
// React: <AppStateProvider store?> starts the store on mount and stops it on
// unmount; views read it through useAppSelector(selector, equality) and call
// the operations from useAppActions().

export { createAppStore } from "./store.ts";
export type { AppStore, AppStoreOptions, StoreBridge } from "./store.ts";
export { AppStateProvider, getPageStore, useAppActions, useAppSelector, useAppState, useAppStore } from "./hooks.ts";
export { shallowEqual } from "../store/index.ts";
export type {
  AppActions,
  AppSnapshot,
  BoardEntry,
  BoardShape,
  BoardView,
  InputMode,
  RecallEntry,
  Selection,
  Settings,
  TuningDraft,
} from "./types.ts";
export {
  SETTINGS_KEY,
  SELECTION_KEY,
  CUSTOM_TUNINGS_KEY,
  DEFAULT_FRET_COUNT,
  DEFAULT_SETTINGS,
  RECALL_LIMIT,
} from "./persistence/index.ts";
export { CAPTURE_DELAY_MS, FALLBACK_LABEL } from "./recall/index.ts";
export type { DragActions } from "./recall/index.ts";
export type { ChartActions } from "./charts/index.ts";
export { CAPO_MIN_CHORDS, capoSuggestionsFor } from "./recall/index.ts";
export { SETTLE_MS, RELEASE_MS } from "./connection/index.ts";
