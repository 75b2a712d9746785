// The page's single state container, put together from its parts: the core
// (state, snapshot, listeners), the derivation, the effects run after each
// commit, the host connection and the operations, grouped by what they touch.
// Views read snapshots and report user actions to the operations; the store
// decides what is shown, what is played and what is saved.

import * as bridge from "../bridge/index.ts";
import { boardActions } from "./board/index.ts";
import { capoActions } from "./tunings/index.ts";
import { gestureActions } from "./recall/index.ts";
import { keyChordsActions } from "./keyChords/index.ts";
import { chartActions } from "./charts/index.ts";
import { audioInputActions } from "./audioInput/index.ts";
import { liveNotes } from "./connection/index.ts";
import { panelActions } from "./settings/index.ts";
import { settingsActions } from "./settings/index.ts";
import { tuningActions } from "./tunings/index.ts";
import { createHostConnection } from "./connection/index.ts";
import { createStoreCore } from "../store/index.ts";
import { createDerivation } from "./derive.ts";
import { createEffects } from "./effects.ts";
import { loadInitialState } from "./persistence/index.ts";
import { createUiStateWriter, pageStorage } from "./persistence/index.ts";
import type { StoreBridge, StoreContext } from "./context.ts";
import type { AppActions, AppSnapshot } from "./types.ts";

export type { StoreBridge } from "./context.ts";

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

export function createAppStore(options: AppStoreOptions = {}): AppStore {
  const host: StoreBridge = { ...bridge, ...options.bridge };
  const storage = options.storage === undefined ? pageStorage() : options.storage;
  const search = options.search ?? (typeof location === "undefined" ? "" : location.search);
  const derivation = createDerivation(host);
  const core = createStoreCore(loadInitialState(storage, search), derivation);
  const uiState = createUiStateWriter({ loadUiState: host.loadUiState, saveUiState: host.saveUiState });
  const effects = createEffects(core, host, uiState, options.now ?? (() => Date.now()));
  const context: StoreContext = { core, host, storage, derivation, uiState, effects };

  const live = liveNotes(context);
  const connection = createHostConnection(context, live);
  core.onCommit((previous, next) => {
    if (connection.isRunning()) effects.afterCommit(previous, next);
  });

  return {
    ...boardActions(context),
    ...tuningActions(context),
    ...settingsActions(context),
    ...panelActions(context),
    ...gestureActions(context),
    ...chartActions(context),
    ...capoActions(context),
    ...keyChordsActions(context),
    ...audioInputActions(context),
    toggleFreeze: live.toggleFreeze,
    subscribe: core.subscribe,
    getSnapshot: core.getSnapshot,
    start: connection.start,
    stop: connection.stop,
  };
}
