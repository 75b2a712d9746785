// What the parts of the store share: the core, the host, local storage, the
// derivation, the UI-state writer and the effects.

import type * as bridge from "../bridge/index.ts";
import type { StoreCore } from "../store/index.ts";
import type { Derivation } from "./derive.ts";
import type { Effects } from "./effects.ts";
import type { UiStateWriter } from "./persistence/index.ts";
import type { AppSnapshot, AppState } from "./types.ts";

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
  | "exportFile"
  | "armDragFile"
  | "beginDragFile"
  | "loadAudioInput"
  | "setListening"
  | "subscribeAudioInput"
>;

export interface StoreContext {
  core: StoreCore<AppState, AppSnapshot>;
  host: StoreBridge;
  /** Local storage (null: none). */
  storage: Storage | null;
  derivation: Derivation;
  uiState: UiStateWriter;
  effects: Effects;
}
