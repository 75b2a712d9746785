// Page-only flags: which board the compact layout shows and which panels are
// open. None of them is saved.

import type { StoreContext } from "../context.ts";
import type { AppActions } from "../types.ts";

export type PanelActions = Pick<
  AppActions,
  "setBoardView" | "setSettingsOpen" | "setTuningPanelOpen" | "setTuningDraft"
>;

export function panelActions({ core }: StoreContext): PanelActions {
  return {
    setBoardView(view) {
      if (view === "guitar" || view === "piano") core.update((state) => (state.boardView = view));
    },
    setSettingsOpen(open) {
      core.update((state) => (state.settingsOpen = open));
    },
    setTuningPanelOpen(open) {
      core.update((state) => {
        state.tuningPanelOpen = open;
        if (!open) state.tuningDraft = null;
      });
    },
    setTuningDraft(draft) {
      core.update((state) => (state.tuningDraft = draft));
    },
  };
}
