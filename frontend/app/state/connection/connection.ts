// The store's connection to its host: held notes (the native "midiNotes"
// event or the Max inlet), live-host detection, the page-wide input rules,
// the stand-alone app's audio input (native host), and, on the first start
// only, the UI state saved with the host project.

import {
  UI_RECALL_KEY,
  UI_SETTINGS_KEY,
  mergeSavedSettings,
  parseUiState,
  readRecallStrip,
} from "../persistence/index.ts";
import { recallOntoBoard } from "../board/index.ts";
import { followAudioInput } from "../audioInput/index.ts";
import type { LiveNotes } from "./liveNotes.ts";
import type { StoreBridge, StoreContext } from "../context.ts";

export interface HostConnection {
  /** Connects: held notes, live-host detection, saved UI state, input rules. */
  start(): void;
  /** Disconnects; nothing is saved (everything was saved as it changed). */
  stop(): void;
  /** Between start and stop: the update's consequences run only then. */
  isRunning(): boolean;
}

/** Saved settings replace the local ones whenever they arrive. */
function loadSettings({ core, host }: StoreContext): void {
  void host.loadUiState().then((text) => {
    const saved = parseUiState(text);
    if (saved && UI_SETTINGS_KEY in saved) {
      core.update((state) => {
        state.settings = mergeSavedSettings(state.settings, saved[UI_SETTINGS_KEY]);
      });
    }
  });
}

/** The saved recall comes back, and the saved board unless notes are held by then. */
function restoreStrip(context: StoreContext, text: string | null): void {
  context.core.update((state) => {
    const strip = readRecallStrip(parseUiState(text)?.[UI_RECALL_KEY]);
    if (strip) {
      if (strip.recall.length > 0) state.recallList = strip.recall;
      if (strip.grip && state.rawHeldNotes === null) recallOntoBoard(context, state, strip.grip);
    }
    state.restored = true;
  });
}

/** Subscribes to held notes (native event or Max inlet); returns the teardown. */
function listenToHeldNotes(host: StoreBridge, native: boolean, deliver: (notes: number[]) => void): () => void {
  if (!native) return host.bindMaxInlet(deliver);
  let unsubscribe: (() => void) | null = null;
  let cancelled = false;
  void host.subscribeHeldNotes(deliver).then((unsub) => {
    if (cancelled) unsub();
    else unsubscribe = unsub;
  });
  return () => {
    cancelled = true;
    unsubscribe?.();
  };
}

/** Sets the live flag (and, for a Max container, the compact layout); returns the teardown. */
function detectLiveHost({ core, host }: StoreContext): () => void {
  const detection = host.detectLiveHost(() =>
    core.update((state) => {
      state.liveHost = true;
      state.compact = true;
    }),
  );
  if (detection.native) core.update((state) => (state.liveHost = true));
  return detection.stop;
}

export function createHostConnection(context: StoreContext, live: LiveNotes): HostConnection {
  const { core, host } = context;
  let running = false;
  let session = 0;
  let loadedOnce = false;
  const teardown: (() => void)[] = [];

  function start(): void {
    if (running) return;
    running = true;
    const mySession = ++session;
    const native = host.isNativeHost();
    const firstStart = !loadedOnce;
    loadedOnce = true;
    if (firstStart) {
      // The empty board is played once, which also ends any preview still sounding.
      const shown = core.getSnapshot();
      if (shown.mode !== "midi") host.playNotes(shown.shownNotes);
      if (native) loadSettings(context);
    }
    teardown.push(
      listenToHeldNotes(host, native, (notes) => {
        if (session === mySession && running) live.onHeldNotes(notes);
      }),
    );
    teardown.push(detectLiveHost(context));
    if (native) teardown.push(followAudioInput(context));
    teardown.push(host.installGlobalInputRules());
    if (firstStart) {
      if (native) void host.loadUiState().then((text) => restoreStrip(context, text));
      else core.update((state) => (state.restored = true));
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
    live.stop();
    context.effects.cancelCapture();
  }

  return { start, stop, isRunning: () => running };
}
