// Operations on the tuning, the capo and the custom tunings, each saved in
// local storage as it changes.

import { defaultTuning } from "../../../engine/index.ts";
import { emptyShape, findTuning } from "../board/index.ts";
import { CUSTOM_TUNINGS_KEY, SELECTION_KEY, isValidCapo, validateTuning, writeStored } from "../persistence/index.ts";
import type { StoreContext } from "../context.ts";
import type { AppActions, AppState } from "../types.ts";

export type TuningActions = Pick<
  AppActions,
  "onTuningChange" | "onCapoChange" | "onSaveCustomTuning" | "onDeleteCustomTuning"
>;

/** An untouched board for the current tuning; recalled notes are dropped. */
function resetBoard(state: AppState): void {
  state.clickedShape = emptyShape(findTuning(state.customTunings, state.tuningId).strings.length);
  state.recalledNotes = null;
}

export function tuningActions({ core, storage }: StoreContext): TuningActions {
  const saveSelection = (state: AppState) =>
    writeStored(storage, SELECTION_KEY, { tuningId: state.tuningId, capo: state.capo });
  const saveCustomTunings = (state: AppState) => writeStored(storage, CUSTOM_TUNINGS_KEY, state.customTunings);

  return {
    onTuningChange(tuningId) {
      if (typeof tuningId !== "string" || tuningId.length === 0) return;
      core.update((state) => {
        state.tuningId = tuningId;
        resetBoard(state);
        saveSelection(state);
      });
    },

    onCapoChange(capo) {
      if (!isValidCapo(capo)) return;
      core.update((state) => {
        state.capo = capo;
        saveSelection(state);
      });
    },

    onSaveCustomTuning(tuning) {
      const valid = validateTuning(tuning);
      if (!valid) return;
      core.update((state) => {
        const index = state.customTunings.findIndex((t) => t.id === valid.id);
        state.customTunings =
          index >= 0 ? state.customTunings.map((t, i) => (i === index ? valid : t)) : [...state.customTunings, valid];
        saveCustomTunings(state);
        state.tuningId = valid.id;
        resetBoard(state);
        saveSelection(state);
      });
    },

    onDeleteCustomTuning(tuningId) {
      core.update((state) => {
        const wasCurrent = state.tuningId === tuningId && state.customTunings.some((t) => t.id === tuningId);
        state.customTunings = state.customTunings.filter((t) => t.id !== tuningId);
        saveCustomTunings(state);
        if (wasCurrent) {
          state.tuningId = defaultTuning().id;
          resetBoard(state);
          saveSelection(state);
        }
      });
    },
  };
}
