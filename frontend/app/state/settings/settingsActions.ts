// Operations on the settings, saved locally and, under the native host, in
// the host project too.

import { SETTINGS_KEY, SETTING_NAMES, UI_SETTINGS_KEY, writeStored } from "../persistence/index.ts";
import { withKeyChordsOpen } from "../keyChords/index.ts";
import { withSmoothVoicings } from "../recall/index.ts";
import type { StoreContext } from "../context.ts";
import type { AppActions, AppState, Settings } from "../types.ts";

export type SettingsActions = Pick<AppActions, "updateSettings" | "onDismissHint">;

/** Merges the boolean fields given over the settings of `state` and saves the result. */
export function applySettings(context: StoreContext, state: AppState, fields: Partial<Settings>): void {
  // Only boolean values are taken; any other value leaves its setting as it is.
  const given: Record<string, unknown> = typeof fields === "object" && fields !== null ? fields : {};
  let next: Settings = { ...state.settings };
  for (const key of SETTING_NAMES) {
    const value = given[key];
    if (typeof value === "boolean") next[key] = value;
  }
  if (typeof given.smoothVoicings === "boolean") next = withSmoothVoicings(next, given.smoothVoicings);
  if (typeof given.keyChordsOpen === "boolean") next = withKeyChordsOpen(next, given.keyChordsOpen);
  state.settings = next;
  writeStored(context.storage, SETTINGS_KEY, next);
  if (context.host.isNativeHost()) void context.uiState.write(UI_SETTINGS_KEY, { ...next });
}

export function settingsActions(context: StoreContext): SettingsActions {
  const { core } = context;
  return {
    updateSettings(fields) {
      core.update((state) => applySettings(context, state, fields));
    },
    onDismissHint() {
      core.update((state) => applySettings(context, state, { cyclerHintDismissed: true }));
    },
  };
}
