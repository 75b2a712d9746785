// The setting "Listen to audio input": the page shows the new value at once
// and asks the native side to apply it; the native side keeps it with the
// app's own settings and reports the outcome.

import type { StoreContext } from "../context.ts";
import type { AppActions } from "../types.ts";

export type AudioInputActions = Pick<AppActions, "toggleListening">;

export function audioInputActions({ core, host }: StoreContext): AudioInputActions {
  return {
    toggleListening() {
      const input = core.getState().audioInput;
      if (!input.available) return;
      const on = !input.listening;
      core.update((state) => (state.audioInput = { ...state.audioInput, listening: on }));
      void host.setListening(on);
    },
  };
}
