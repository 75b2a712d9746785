// The derivation step: from the page's state to the snapshot the views show.
// Pure as far as the state goes; each costly value is cached against the
// identities of its inputs, so it is recomputed only when they change.

import {
  findVoicings,
  identifyChord,
  identifyShape,
  makeFretboard,
  shapeNotes,
  type ChordAnalysis,
  type FretboardConfig,
  type Key,
  type KeyEstimate,
  type Shape,
  type Tuning,
} from "../../engine/index.ts";
import { findTuning, notesKey } from "./board/index.ts";
import { createProgressionDerivation } from "./recall/index.ts";
import { chordLabel, recallLabel, recallPayload } from "./recall/index.ts";
import { shownOmissions } from "./board/index.ts";
import { isSmooth } from "./recall/index.ts";
import { isKeyChordsOpen, keyPaletteView } from "./keyChords/index.ts";
import type { AppSnapshot, AppState, BoardShape, RecallEntry } from "./types.ts";

/** The host flags a snapshot carries, read afresh at every derivation. */
export interface HostFlags {
  isNativeHost(): boolean;
  isWindowsHost(): boolean;
  isPageDragHost(): boolean;
  hasMaxOutput(): boolean;
}

export interface Derivation {
  derive(state: AppState): AppSnapshot;
  /**
   * New active notes or a new fretboard start again from their first voicing,
   * unless the update chose one (`voicingChoice`).
   */
  reconcile(state: AppState, previous: AppSnapshot): void;
  configOf(state: AppState): FretboardConfig;
  /** The voicings of recalled notes on a fretboard (cached like the snapshot's). */
  recalledVoicingsOf(config: FretboardConfig, notes: number[] | null): Shape[];
}

const NO_VOICINGS: Shape[] = [];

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

/** Voicing lists kept per fretboard, so that chords played again cost nothing. */
const VOICING_CACHE_SIZE = 64;

/**
 * `findVoicings` with the lists of the last 64 note sets (as comma-joined
 * text) on the current fretboard kept; a new fretboard empties the cache.
 */
function voicingCache(): (config: FretboardConfig, key: string, notes: number[]) => Shape[] {
  let cachedConfig: FretboardConfig | null = null;
  const lists = new Map<string, Shape[]>();
  return (config, key, notes) => {
    if (config !== cachedConfig) {
      lists.clear();
      cachedConfig = config;
    }
    let voicings = lists.get(key);
    if (voicings === undefined) {
      voicings = findVoicings(config, notes);
      if (lists.size >= VOICING_CACHE_SIZE) lists.delete(lists.keys().next().value!);
    } else {
      lists.delete(key); // refreshed: the oldest entry goes first
    }
    lists.set(key, voicings);
    return voicings;
  };
}

interface LiveResult {
  analysis: ChordAnalysis | null;
  voicings: Shape[];
}

/** Piano selection (piano mode, when not empty) or live notes; null when none. */
function activeNotesOf(state: AppState): number[] | null {
  if (state.mode === "piano") return state.pianoSelection.length > 0 ? state.pianoSelection : null;
  return state.liveNotes;
}

/** Caches the live analysis and voicings against the fretboard and the notes as text. */
function liveCache(voicingsOf: ReturnType<typeof voicingCache>) {
  // Keyed on the notes as text: a repeated chord in a new list costs nothing.
  let live: { config: FretboardConfig; key: string; result: LiveResult } | null = null;
  return (config: FretboardConfig, notes: number[] | null): LiveResult => {
    const key = notesKey(notes);
    if (live === null || live.config !== config || live.key !== key) {
      const result =
        notes === null
          ? { analysis: null, voicings: NO_VOICINGS }
          : { analysis: identifyChord(notes), voicings: voicingsOf(config, key, notes) };
      live = { config, key, result };
    }
    return live.result;
  };
}

/** The voicing list, its shown index and the shape on the board. */
function shownVoicing(state: AppState, live: LiveResult, recalledVoicings: Shape[], following: boolean) {
  const voicings = following ? live.voicings : recalledVoicings;
  const rawIndex = following ? state.liveVoicingIndex : state.clickedVoicingIndex;
  const shownVoicingIndex = voicings.length === 0 ? 0 : Math.min(Math.max(rawIndex, 0), voicings.length - 1);
  const shownShape: BoardShape =
    following && live.voicings.length > 0 ? live.voicings[shownVoicingIndex] : state.clickedShape;
  return { voicings, shownVoicingIndex, shownShape };
}

/** The derivation's caches, each recomputing only when its inputs change. */
function derivationCaches() {
  const tuningOf = memoOne(findTuning);
  // The custom list is an input too: editing it gives a new configuration.
  const fretboardOf = memoOne((tuning: Tuning, capo: number, _customTunings: readonly Tuning[]) =>
    makeFretboard(tuning, capo),
  );
  const voicingsOf = voicingCache();
  const tuningFor = (state: AppState) => tuningOf(state.customTunings, state.tuningId);
  return {
    tuningFor,
    configOf: (state: AppState) => fretboardOf(tuningFor(state), state.capo, state.customTunings),
    clickedAnalysisOf: memoOne((config: FretboardConfig, shape: BoardShape) =>
      identifyShape(
        config,
        shape.map((e) => (e === null ? "x" : e)),
      ),
    ),
    liveOf: liveCache(voicingsOf),
    recalledVoicingsOf: (config: FretboardConfig, notes: number[] | null) =>
      notes === null ? NO_VOICINGS : voicingsOf(config, notesKey(notes), notes),
    shownNotesOf: memoOne((config: FretboardConfig, shape: BoardShape) => shapeNotes(config, shape)),
    recallOf: memoOne((list: readonly RecallEntry[]) => ({
      label: recallLabel(list),
      payload: recallPayload(list),
    })),
    progressionOf: createProgressionDerivation(),
    paletteOf: memoOne(
      (chosen: Key | null, estimated: KeyEstimate | null, sevenths: boolean, recall: readonly RecallEntry[]) =>
        keyPaletteView({ chosen, estimated, sevenths, recall }),
    ),
    omissionsOf: memoOne(
      (
        following: boolean,
        activeNotes: number[] | null,
        recalledNotes: number[] | null,
        voicings: Shape[],
        shownNotes: number[],
      ) => shownOmissions({ following, activeNotes, recalledNotes, voicings, shownNotes }),
    ),
  };
}

export function createDerivation(host: HostFlags): Derivation {
  const caches = derivationCaches();
  const { tuningFor, configOf, clickedAnalysisOf, liveOf, recalledVoicingsOf, shownNotesOf } = caches;

  function derive(state: AppState): AppSnapshot {
    const tuning = tuningFor(state);
    const config = configOf(state);
    const activeNotes = activeNotesOf(state);
    const clickedAnalysis = clickedAnalysisOf(config, state.clickedShape);
    const live = liveOf(config, activeNotes);
    const recalledVoicings = recalledVoicingsOf(config, state.recalledNotes);
    const following = state.mode !== "click" && activeNotes !== null;
    const shown = shownVoicing(state, live, recalledVoicings, following);
    const shownNotes = shownNotesOf(config, shown.shownShape);
    const shownAnalysis = following && live.analysis ? live.analysis : clickedAnalysis;
    const topSymbol = shownAnalysis.matches[0]?.symbol ?? "";
    const strip = caches.recallOf(state.recallList);
    const smooth = isSmooth(state.settings);
    // The palette (normal layout only) and the key chosen in it count only while it is open.
    const palette = isKeyChordsOpen(state.settings) && !state.compact;
    const chosenKey = palette ? state.paletteKey : null;
    const progression = caches.progressionOf(config, state.recallList, smooth, chosenKey);
    return {
      ...state,
      nativeHost: host.isNativeHost(),
      windowsHost: host.isWindowsHost(),
      pageDragHost: host.isPageDragHost(),
      maxOutput: host.hasMaxOutput(),
      tuning,
      tuningName: tuning.name,
      currentCustomTuning: state.customTunings.find((t) => t.id === state.tuningId) ?? null,
      config,
      clickedAnalysis,
      activeNotes,
      following,
      activeAnalysis: live.analysis,
      liveVoicings: live.voicings,
      recalledVoicings,
      shownAnalysis,
      ...shown,
      shownNotes,
      pianoNotes: following && activeNotes !== null ? activeNotes : shownNotes,
      topSymbol,
      canReplay: shownNotes.length > 0,
      omittedNames: caches.omissionsOf(following, activeNotes, state.recalledNotes, shown.voicings, shownNotes),
      chordLabel: chordLabel(topSymbol),
      recallLabel: strip.label,
      recallPayload: smooth ? progression.payload : strip.payload,
      progression,
      keyPalette: palette
        ? caches.paletteOf(chosenKey, progression.estimated, state.paletteSevenths, state.recallList)
        : null,
    };
  }

  function reconcile(state: AppState, previous: AppSnapshot): void {
    if (state.voicingChoice !== null) {
      state.liveVoicingIndex = state.voicingChoice;
      state.voicingChoice = null;
      return;
    }
    const newNotes = notesKey(activeNotesOf(state)) !== notesKey(previous.activeNotes);
    if (newNotes || configOf(state) !== previous.config) state.liveVoicingIndex = 0;
  }

  return { derive, reconcile, configOf, recalledVoicingsOf };
}
