// Front-end state: one store holds everything the page shows, plays and saves.
//
// Store
//   createAppStore(options?) -> AppStore: subscribe(listener), getSnapshot(),
//   start() (connect to the host: held notes, live-host detection, saved UI
//   state, page-wide input rules), stop(), and every operation below.
//   getPageStore() gives the page's single store.
//
// React (hooks.ts)
//   <AppStateProvider store?>  starts the store on mount, stops it on unmount
//   useAppState()   -> AppSnapshot (useSyncExternalStore)
//   useAppActions() -> AppActions
//   useAppStore()   -> AppStore
//
// Snapshot (AppSnapshot, types.ts): the state
//   customTunings, tuningId, capo, clickedShape, mode ("click" | "midi" |
//   "piano"), liveNotes, rawHeldNotes, pianoSelection, recalledNotes,
//   clickedVoicingIndex, liveVoicingIndex, frozen, recallList, settings
//   {flipStrings, cyclerHintDismissed}, liveHost, compact, fretCount,
//   boardView ("guitar" | "piano"), settingsOpen, tuningPanelOpen,
//   tuningDraft (null | "new" | {id, name, notes}), restored;
// the host flags nativeHost, windowsHost, maxOutput; and the derived values
//   tuning, tuningName, currentCustomTuning, config (FretboardConfig),
//   clickedAnalysis, activeNotes, following, activeAnalysis, liveVoicings,
//   recalledVoicings, shownAnalysis, voicings (list the cycler steps through),
//   shownVoicingIndex, shownShape, shownNotes, pianoNotes, topSymbol,
//   canReplay, chordLabel, sequenceLabel, sequencePayload.
//
// Operations (AppActions)
//   onSetString(stringIndex, entry)   fretboard click (entry: fret, "x" or null)
//   onToggleKey(note)                 piano key
//   onRecall(entry)                   recent-chord chip
//   onTuningChange(id), onCapoChange(capo)
//   onSaveCustomTuning(tuning), onDeleteCustomTuning(id)
//   onClear(), onReplay(), onPrev(), onNext(), onDismissHint()
//   toggleFreeze(), updateSettings(partialSettings)
//   setBoardView(view), setSettingsOpen(open), setTuningPanelOpen(open)
//     (closing the tuning panel drops the draft), setTuningDraft(draft)
//   onAddClip()                        "+ Add Chord" (Max outlet "addclip")
//   armChordDrag(rect), beginChordDrag(), exportChord()          chord grip
//   armSequenceDrag(rect), beginSequenceDrag(), exportSequence() strip button
//   disarmDrag()
//
// The recent chords are captured here (a chord that stands 600 ms is merged
// into recallList); the views only render the list and call onRecall.

export { createAppStore } from "./store.ts";
export type { AppStore, AppStoreOptions, StoreBridge } from "./store.ts";
export { AppStateProvider, getPageStore, useAppActions, useAppState, useAppStore } from "./hooks.ts";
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
} from "./persistence.ts";
export { CAPTURE_DELAY_MS, FALLBACK_LABEL } from "./recall.ts";
export { SETTLE_MS, RELEASE_MS } from "./settler.ts";
