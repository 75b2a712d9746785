// The page's single state container. Views read snapshots (subscribe /
// getSnapshot, fit for useSyncExternalStore) and report user actions to the
// operations; the store decides what is shown, what is played and what is
// saved. Every operation is one update: the state changes, the derived values
// are recomputed where their inputs changed, the views are told, and then the
// update's consequences run (preview, capture into the recent chords, saves).

import {
  defaultTuning,
  findVoicings,
  identifyChord,
  identifyShape,
  makeFretboard,
  shapeNotes,
  tuningPresets,
  type ChordAnalysis,
  type FretboardConfig,
  type Shape,
  type Tuning,
} from "../../engine/index.ts";
import * as bridge from "../bridge/index.ts";
import {
  CUSTOM_TUNINGS_KEY,
  SELECTION_KEY,
  SETTINGS_KEY,
  UI_RECALL_KEY,
  UI_SETTINGS_KEY,
  RECALL_STRIP_VERSION,
  createUiStateWriter,
  isValidCapo,
  pageStorage,
  parseUiState,
  readQuery,
  readRecallStrip,
  readStored,
  storedEntry,
  validateCustomTunings,
  validateRecallEntry,
  validateSelection,
  validateSettings,
  validateTuning,
  writeStored,
} from "./persistence.ts";
import { CAPTURE_DELAY_MS, chordLabel, mergeRecall, sequenceLabel, sequencePayload } from "./recall.ts";
import { createSettler } from "./settler.ts";
import type {
  AppActions,
  AppSnapshot,
  AppState,
  BoardEntry,
  BoardShape,
  RecallEntry,
  Settings,
} from "./types.ts";

/** The host-facing calls the store makes; the real bridge unless a test swaps parts. */
export type StoreBridge = Pick<
  typeof bridge,
  | "isNativeHost"
  | "isWindowsHost"
  | "isPageDragHost"
  | "hasMaxOutput"
  | "loadUiState"
  | "saveUiState"
  | "subscribeHeldNotes"
  | "bindMaxInlet"
  | "detectLiveHost"
  | "installGlobalInputRules"
  | "playNotes"
  | "replay"
  | "addClip"
  | "armDrag"
  | "disarmDrag"
  | "beginDrag"
  | "armDragSeq"
  | "beginDragSeq"
  | "exportMidi"
  | "exportMidiSeq"
>;

export interface AppStoreOptions {
  /** Local storage to use; defaults to the page's (null: none). */
  storage?: Storage | null;
  /** The page address's query string; defaults to `location.search`. */
  search?: string;
  /** Clock for the recent-chords times; defaults to Date.now. */
  now?: () => number;
  bridge?: Partial<StoreBridge>;
}

export interface AppStore extends AppActions {
  subscribe(listener: () => void): () => void;
  getSnapshot(): AppSnapshot;
  /** Connects to the host: held notes, live-host detection, saved UI state, input rules. */
  start(): void;
  /** Disconnects; nothing is saved (everything was saved as it changed). */
  stop(): void;
}

interface CoreState extends AppState {
  /** Comma-joined notes of the chord just recalled, kept from being captured again. */
  recallMark: string | null;
}

const NO_VOICINGS: Shape[] = [];

function emptyShape(count: number): BoardShape {
  return new Array<BoardEntry>(count).fill(null);
}

function notesKey(notes: readonly number[] | null): string {
  return notes === null ? "" : notes.join(",");
}

function sameEntries(a: readonly BoardEntry[], b: readonly BoardEntry[]): boolean {
  return a.length === b.length && a.every((v, i) => v === b[i]);
}

function isBoardEntry(value: unknown): value is BoardEntry {
  return value === null || value === "x" || (typeof value === "number" && Number.isInteger(value) && value >= 0);
}

function findTuning(customTunings: readonly Tuning[], id: string): Tuning {
  const presets = tuningPresets();
  // Own keys only: an id such as "constructor" names no preset.
  return customTunings.find((t) => t.id === id) ?? (Object.hasOwn(presets, id) ? presets[id] : defaultTuning());
}

/** Caches one value against the identities of its inputs. */
function memoOne<A extends unknown[], R>(compute: (...args: A) => R): (...args: A) => R {
  let lastArgs: A | null = null;
  let lastValue!: R;
  return (...args: A) => {
    if (lastArgs === null || args.length !== lastArgs.length || args.some((a, i) => a !== lastArgs![i])) {
      lastValue = compute(...args);
      lastArgs = args;
    }
    return lastValue;
  };
}

export function createAppStore(options: AppStoreOptions = {}): AppStore {
  const host: StoreBridge = { ...bridge, ...options.bridge };
  const storage = options.storage === undefined ? pageStorage() : options.storage;
  const now = options.now ?? (() => Date.now());
  const uiState = createUiStateWriter({ loadUiState: host.loadUiState, saveUiState: host.saveUiState });

  // ---- loading at start: local records, then the page address ----
  const customTunings = validateCustomTunings(readStored(storage, CUSTOM_TUNINGS_KEY));
  const selection = validateSelection(readStored(storage, SELECTION_KEY));
  const query = readQuery(options.search ?? (typeof location === "undefined" ? "" : location.search));

  const core: CoreState = {
    customTunings,
    tuningId: selection.tuningId,
    capo: selection.capo,
    clickedShape: emptyShape(findTuning(customTunings, selection.tuningId).strings.length),
    mode: "click",
    liveNotes: null,
    rawHeldNotes: null,
    pianoSelection: [],
    recalledNotes: null,
    clickedVoicingIndex: 0,
    liveVoicingIndex: 0,
    frozen: false,
    recallList: [],
    settings: validateSettings(readStored(storage, SETTINGS_KEY)),
    liveHost: false,
    compact: query.compact,
    fretCount: query.fretCount,
    boardView: "guitar",
    settingsOpen: false,
    tuningPanelOpen: false,
    tuningDraft: null,
    restored: false,
    recallMark: null,
  };

  // ---- derived values, each recomputed only when its inputs change ----
  const tuningOf = memoOne(findTuning);
  const configOf = memoOne((tuning: Tuning, capo: number, _customTunings: readonly Tuning[]) =>
    makeFretboard(tuning, capo),
  );
  const clickedAnalysisOf = memoOne((config: FretboardConfig, shape: BoardShape) =>
    identifyShape(config, shape.map((e) => (e === null ? "x" : e))),
  );
  // Keyed on the notes as text: a repeated chord in a new list costs nothing.
  let liveCache: { config: FretboardConfig; key: string; analysis: ChordAnalysis | null; voicings: Shape[] } | null =
    null;
  const liveOf = (config: FretboardConfig, key: string, notes: number[] | null) => {
    if (liveCache === null || liveCache.config !== config || liveCache.key !== key) {
      liveCache =
        notes === null
          ? { config, key, analysis: null, voicings: NO_VOICINGS }
          : { config, key, analysis: identifyChord(notes), voicings: findVoicings(config, notes) };
    }
    return liveCache;
  };
  const recalledVoicingsOf = memoOne((config: FretboardConfig, notes: number[] | null) =>
    notes === null ? NO_VOICINGS : findVoicings(config, notes),
  );
  const shownNotesOf = memoOne((config: FretboardConfig, shape: BoardShape) => shapeNotes(config, shape));
  const recallDerivedOf = memoOne((list: readonly RecallEntry[]) => ({
    label: sequenceLabel(list),
    payload: sequencePayload(list),
  }));

  function activeNotesOf(state: CoreState): number[] | null {
    if (state.mode === "piano") return state.pianoSelection.length > 0 ? state.pianoSelection : null;
    return state.liveNotes;
  }

  let lastActiveKey: string | null = null;
  let lastConfig: FretboardConfig | null = null;

  function derive(): AppSnapshot {
    const tuning = tuningOf(core.customTunings, core.tuningId);
    const config = configOf(tuning, core.capo, core.customTunings);
    const activeNotes = activeNotesOf(core);
    const activeKey = notesKey(activeNotes);
    // New notes or a new fretboard start again from their first voicing.
    if (activeKey !== lastActiveKey || config !== lastConfig) core.liveVoicingIndex = 0;
    lastActiveKey = activeKey;
    lastConfig = config;

    const clickedAnalysis = clickedAnalysisOf(config, core.clickedShape);
    const live = liveOf(config, activeKey, activeNotes);
    const recalledVoicings = recalledVoicingsOf(config, core.recalledNotes);
    const following = core.mode !== "click" && activeNotes !== null;
    const voicings = following ? live.voicings : recalledVoicings;
    const rawIndex = following ? core.liveVoicingIndex : core.clickedVoicingIndex;
    const shownVoicingIndex = voicings.length === 0 ? 0 : Math.min(Math.max(rawIndex, 0), voicings.length - 1);
    const shownShape: BoardShape =
      following && live.voicings.length > 0 ? live.voicings[shownVoicingIndex] : core.clickedShape;
    const shownNotes = shownNotesOf(config, shownShape);
    const shownAnalysis = following && live.analysis ? live.analysis : clickedAnalysis;
    const topSymbol = shownAnalysis.matches[0]?.symbol ?? "";
    const strip = recallDerivedOf(core.recallList);
    const currentCustomTuning = core.customTunings.find((t) => t.id === core.tuningId) ?? null;

    const { recallMark: _mark, ...state } = core;
    return {
      ...state,
      nativeHost: host.isNativeHost(),
      windowsHost: host.isWindowsHost(),
      pageDragHost: host.isPageDragHost(),
      maxOutput: host.hasMaxOutput(),
      tuning,
      tuningName: tuning.name,
      currentCustomTuning,
      config,
      clickedAnalysis,
      activeNotes,
      following,
      activeAnalysis: live.analysis,
      liveVoicings: live.voicings,
      recalledVoicings,
      shownAnalysis,
      voicings,
      shownVoicingIndex,
      shownShape,
      shownNotes,
      pianoNotes: following && activeNotes !== null ? activeNotes : shownNotes,
      topSymbol,
      canReplay: shownNotes.length > 0,
      chordLabel: chordLabel(topSymbol),
      sequenceLabel: strip.label,
      sequencePayload: strip.payload,
    };
  }

  let snapshot = derive();
  const listeners = new Set<() => void>();
  let running = false;
  let depth = 0;

  /** Runs changes as one update; nested calls join the outer update. */
  function update(change: () => void): void {
    const before = depth === 0 ? { ...core } : null;
    depth++;
    try {
      change();
    } finally {
      depth--;
    }
    if (before !== null && (Object.keys(core) as (keyof CoreState)[]).some((k) => core[k] !== before[k])) commit();
  }

  function commit(): void {
    const previous = snapshot;
    const next = derive();
    snapshot = next;
    for (const listener of [...listeners]) listener();
    if (running) afterUpdate(previous, next);
  }

  // ---- consequences of an update ----

  let captureTimer: ReturnType<typeof setTimeout> | null = null;

  function cancelCapture(): void {
    if (captureTimer !== null) clearTimeout(captureTimer);
    captureTimer = null;
  }

  function afterUpdate(previous: AppSnapshot, next: AppSnapshot): void {
    // Preview: whatever the board now sounds, unless live MIDI drives it.
    if ((next.shownNotes !== previous.shownNotes || next.mode !== previous.mode) && next.mode !== "midi") {
      host.playNotes(next.shownNotes);
    }

    // Capture into the recent chords once a chord has stood for a while.
    const shownKey = notesKey(next.shownNotes);
    if (
      next.topSymbol !== previous.topSymbol ||
      shownKey !== notesKey(previous.shownNotes) ||
      notesKey(next.activeNotes) !== notesKey(previous.activeNotes)
    ) {
      cancelCapture();
      if (next.topSymbol !== "" && next.shownNotes.length > 0) {
        if (core.recallMark !== null && core.recallMark === shownKey) {
          core.recallMark = null;
        } else {
          captureTimer = setTimeout(captureShownChord, CAPTURE_DELAY_MS);
        }
      }
    }

    // The recent chords and the chord on the board go with the host project,
    // but only once the saved ones were read back; putting them back is not
    // itself a change, so merely opening the page rewrites nothing.
    if (
      previous.restored &&
      (next.recallList !== previous.recallList ||
        next.topSymbol !== previous.topSymbol ||
        next.shownShape !== previous.shownShape ||
        next.shownNotes !== previous.shownNotes) &&
      host.isNativeHost()
    ) {
      void uiState.write(UI_RECALL_KEY, {
        v: RECALL_STRIP_VERSION,
        recall: next.recallList.map(storedEntry),
        grip:
          next.shownNotes.length > 0
            ? storedEntry({ symbol: next.topSymbol, shape: next.shownShape, notes: next.shownNotes })
            : null,
      });
    }
  }

  function captureShownChord(): void {
    captureTimer = null;
    const shown = snapshot;
    if (shown.topSymbol === "" || shown.shownNotes.length === 0) return;
    update(() => {
      core.recallList = mergeRecall(core.recallList, {
        symbol: shown.topSymbol,
        shape: [...shown.shownShape],
        notes: [...shown.shownNotes],
        pitchClasses: [...shown.shownAnalysis.pitchClasses],
        settledAt: now(),
      });
    });
  }

  // ---- state changes shared by several operations ----

  /** Live notes take a settled list; a list not already held takes over the board. */
  function setLiveNotes(notes: number[] | null): void {
    if (notes !== null && notes !== core.liveNotes) {
      core.mode = "midi";
      if (core.pianoSelection.length > 0) core.pianoSelection = [];
      core.recalledNotes = null;
    }
    core.liveNotes = notes;
  }

  const settler = createSettler((notes) =>
    update(() => {
      if (!core.frozen) setLiveNotes(notes);
    }),
  );

  function onHeldNotes(notes: number[]): void {
    update(() => {
      core.rawHeldNotes = notes.length > 0 ? notes : null;
      settler.push(notes);
    });
  }

  function currentConfig(): FretboardConfig {
    return configOf(tuningOf(core.customTunings, core.tuningId), core.capo, core.customTunings);
  }

  function resetBoard(): void {
    core.clickedShape = emptyShape(tuningOf(core.customTunings, core.tuningId).strings.length);
    core.recalledNotes = null;
  }

  function saveSelection(): void {
    writeStored(storage, SELECTION_KEY, { tuningId: core.tuningId, capo: core.capo });
  }

  function recallOntoBoard(entry: RecallEntry): void {
    const config = currentConfig();
    if (entry.shape.length !== config.tuning.strings.length) return;
    core.recallMark = notesKey(entry.notes);
    core.mode = "click";
    core.pianoSelection = [];
    core.clickedShape = [...entry.shape];
    const recalled = [...entry.notes];
    core.recalledNotes = recalled;
    const position = recalledVoicingsOf(config, recalled).findIndex((v) => sameEntries(v, entry.shape));
    core.clickedVoicingIndex = position < 0 ? 0 : position;
  }

  function setSettings(fields: Partial<Settings>): void {
    // Only boolean values are taken; any other value leaves its setting as it is.
    const given: Record<string, unknown> = typeof fields === "object" && fields !== null ? fields : {};
    const next: Settings = { ...core.settings };
    for (const key of Object.keys(next) as (keyof Settings)[]) {
      const value = given[key];
      if (typeof value === "boolean") next[key] = value;
    }
    core.settings = next;
    writeStored(storage, SETTINGS_KEY, core.settings);
    if (host.isNativeHost()) void uiState.write(UI_SETTINGS_KEY, { ...core.settings });
  }

  function selectVoicing(step: 1 | -1): void {
    update(() => {
      setSettings({ cyclerHintDismissed: true });
      const count = snapshot.voicings.length;
      if (count === 0) return;
      const index = (snapshot.shownVoicingIndex + step + count) % count;
      if (snapshot.following) {
        core.liveVoicingIndex = index;
      } else if (index < snapshot.recalledVoicings.length) {
        core.clickedVoicingIndex = index;
        core.clickedShape = [...snapshot.recalledVoicings[index]];
      }
    });
  }

  // ---- lifecycle ----

  let session = 0;
  let loadedOnce = false;
  let teardown: (() => void)[] = [];

  function restoreFrom(text: string | null): void {
    update(() => {
      const strip = readRecallStrip(parseUiState(text)?.[UI_RECALL_KEY]);
      if (strip) {
        if (strip.recall.length > 0) core.recallList = strip.recall;
        if (strip.grip && core.rawHeldNotes === null) recallOntoBoard(strip.grip);
      }
      core.restored = true;
    });
  }

  function start(): void {
    if (running) return;
    running = true;
    const mySession = ++session;
    const native = host.isNativeHost();

    const firstStart = !loadedOnce;
    loadedOnce = true;
    if (firstStart) {
      // The empty board is played once, which also ends any preview still sounding.
      if (snapshot.mode !== "midi") host.playNotes(snapshot.shownNotes);
      if (native) {
        void host.loadUiState().then((text) => {
          const saved = parseUiState(text);
          if (saved && UI_SETTINGS_KEY in saved) {
            update(() => {
              core.settings = validateSettings(saved[UI_SETTINGS_KEY]);
            });
          }
        });
      }
    }

    if (native) {
      let unsubscribe: (() => void) | null = null;
      let cancelled = false;
      void host
        .subscribeHeldNotes((notes) => {
          if (session === mySession && running) onHeldNotes(notes);
        })
        .then((unsub) => {
          if (cancelled) unsub();
          else unsubscribe = unsub;
        });
      teardown.push(() => {
        cancelled = true;
        unsubscribe?.();
      });
    } else {
      teardown.push(host.bindMaxInlet((notes) => {
        if (session === mySession && running) onHeldNotes(notes);
      }));
    }

    const detection = host.detectLiveHost(() =>
      update(() => {
        core.liveHost = true;
        core.compact = true;
      }),
    );
    teardown.push(detection.stop);
    if (detection.native) update(() => (core.liveHost = true));

    teardown.push(host.installGlobalInputRules());

    if (firstStart) {
      if (native) void host.loadUiState().then(restoreFrom);
      else update(() => (core.restored = true));
    }
  }

  function stop(): void {
    if (!running) return;
    running = false;
    for (const fn of teardown.splice(0)) {
      try {
        fn();
      } catch {
        // keep tearing down
      }
    }
    settler.stop();
    cancelCapture();
  }

  // ---- operations ----

  const actions: AppActions = {
    onSetString(stringIndex, entry) {
      if (!Number.isInteger(stringIndex) || stringIndex < 0 || stringIndex >= core.clickedShape.length) return;
      if (!isBoardEntry(entry)) return;
      update(() => {
        core.mode = "click";
        core.pianoSelection = [];
        core.recalledNotes = null;
        const shape = [...core.clickedShape];
        shape[stringIndex] = entry;
        core.clickedShape = shape;
      });
    },

    onToggleKey(note) {
      if (typeof note !== "number" || !Number.isFinite(note)) return;
      update(() => {
        core.mode = "piano";
        core.recalledNotes = null;
        const selection = core.pianoSelection;
        core.pianoSelection = selection.includes(note)
          ? selection.filter((n) => n !== note)
          : [...selection, note].sort((a, b) => a - b);
      });
    },

    onRecall(entry) {
      const valid = validateRecallEntry(entry);
      if (!valid) return;
      update(() => recallOntoBoard(valid));
    },

    onTuningChange(tuningId) {
      if (typeof tuningId !== "string" || tuningId.length === 0) return;
      update(() => {
        core.tuningId = tuningId;
        resetBoard();
        saveSelection();
      });
    },

    onCapoChange(capo) {
      if (!isValidCapo(capo)) return;
      update(() => {
        core.capo = capo;
        saveSelection();
      });
    },

    onSaveCustomTuning(tuning) {
      const valid = validateTuning(tuning);
      if (!valid) return;
      update(() => {
        const index = core.customTunings.findIndex((t) => t.id === valid.id);
        core.customTunings =
          index >= 0
            ? core.customTunings.map((t, i) => (i === index ? valid : t))
            : [...core.customTunings, valid];
        writeStored(storage, CUSTOM_TUNINGS_KEY, core.customTunings);
        core.tuningId = valid.id;
        resetBoard();
        saveSelection();
      });
    },

    onDeleteCustomTuning(tuningId) {
      update(() => {
        const wasCurrent = core.tuningId === tuningId && core.customTunings.some((t) => t.id === tuningId);
        core.customTunings = core.customTunings.filter((t) => t.id !== tuningId);
        writeStored(storage, CUSTOM_TUNINGS_KEY, core.customTunings);
        if (wasCurrent) {
          core.tuningId = defaultTuning().id;
          resetBoard();
          saveSelection();
        }
      });
    },

    onClear() {
      update(() => {
        const boardEmpty = core.clickedShape.every((e) => e === null) && core.pianoSelection.length === 0;
        if (!snapshot.following && boardEmpty) core.recallList = [];
        core.clickedShape = emptyShape(core.clickedShape.length);
        core.pianoSelection = [];
        core.mode = "click";
        core.recalledNotes = null;
      });
    },

    onReplay() {
      host.replay(snapshot.shownNotes);
    },

    onPrev() {
      selectVoicing(-1);
    },

    onNext() {
      selectVoicing(1);
    },

    onDismissHint() {
      update(() => setSettings({ cyclerHintDismissed: true }));
    },

    toggleFreeze() {
      update(() => {
        core.frozen = !core.frozen;
        if (!core.frozen) setLiveNotes(core.rawHeldNotes);
      });
    },

    updateSettings(fields) {
      update(() => setSettings(fields));
    },

    setBoardView(view) {
      if (view === "guitar" || view === "piano") update(() => (core.boardView = view));
    },

    setSettingsOpen(open) {
      update(() => (core.settingsOpen = open));
    },

    setTuningPanelOpen(open) {
      update(() => {
        core.tuningPanelOpen = open;
        if (!open) core.tuningDraft = null;
      });
    },

    setTuningDraft(draft) {
      update(() => (core.tuningDraft = draft));
    },

    onAddClip() {
      if (!host.isNativeHost()) host.addClip(snapshot.shownNotes);
    },

    armChordDrag(rect) {
      host.armDrag(snapshot.shownNotes, rect);
    },

    beginChordDrag() {
      host.beginDrag(snapshot.shownNotes);
    },

    exportChord() {
      host.exportMidi(snapshot.shownNotes, snapshot.chordLabel);
    },

    armSequenceDrag(rect) {
      host.armDragSeq(snapshot.sequencePayload, snapshot.sequenceLabel, rect);
    },

    beginSequenceDrag() {
      host.beginDragSeq(snapshot.sequencePayload, snapshot.sequenceLabel);
    },

    exportSequence() {
      host.exportMidiSeq(snapshot.sequencePayload, snapshot.sequenceLabel);
    },

    disarmDrag() {
      host.disarmDrag();
    },
  };

  return {
    ...actions,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    getSnapshot: () => snapshot,
    start,
    stop,
  };
}
