// Operations on what the board holds: frets clicked, piano keys, a recent
// chord put back, the voicing cycler, and Clear.

import { sameItems } from "../../store/index.ts";
import { isBoardEntry, emptyShape } from "./boardShape.ts";
import { validateRecallEntry } from "../persistence/index.ts";
import { applySettings } from "../settings/index.ts";
import type { StoreContext } from "../context.ts";
import type { AppActions, AppState, RecallEntry } from "../types.ts";

export type BoardActions = Pick<
  AppActions,
  "onSetString" | "onToggleKey" | "onRecall" | "onClear" | "onPrev" | "onNext"
>;

/**
 * Puts a chord back on the board at its position among the voicings of its
 * notes; a shape for another number of strings is ignored.
 */
export function recallOntoBoard(context: StoreContext, state: AppState, entry: RecallEntry): void {
  const { derivation } = context;
  const config = derivation.configOf(state);
  if (entry.shape.length !== config.tuning.strings.length) return;
  context.effects.markRecalled(entry.notes);
  state.mode = "click";
  state.pianoSelection = [];
  state.clickedShape = [...entry.shape];
  const recalled = [...entry.notes];
  state.recalledNotes = recalled;
  const position = derivation.recalledVoicingsOf(config, recalled).findIndex((v) => sameItems(v, entry.shape));
  state.clickedVoicingIndex = position < 0 ? 0 : position;
}

/** Steps through the voicing list, wrapping; every step also dismisses the cycler's hint. */
function selectVoicing(context: StoreContext, step: 1 | -1): void {
  const shown = context.core.getSnapshot();
  context.core.update((state) => {
    applySettings(context, state, { cyclerHintDismissed: true });
    const count = shown.voicings.length;
    if (count === 0) return;
    const index = (shown.shownVoicingIndex + step + count) % count;
    if (shown.following) {
      state.liveVoicingIndex = index;
    } else if (index < shown.recalledVoicings.length) {
      state.clickedVoicingIndex = index;
      state.clickedShape = [...shown.recalledVoicings[index]];
    }
  });
}

export function boardActions(context: StoreContext): BoardActions {
  const { core } = context;
  return {
    onSetString(stringIndex, entry) {
      const strings = core.getState().clickedShape.length;
      if (!Number.isInteger(stringIndex) || stringIndex < 0 || stringIndex >= strings) return;
      if (!isBoardEntry(entry)) return;
      core.update((state) => {
        state.mode = "click";
        state.pianoSelection = [];
        state.recalledNotes = null;
        const shape = [...state.clickedShape];
        shape[stringIndex] = entry;
        state.clickedShape = shape;
      });
    },

    onToggleKey(note) {
      if (typeof note !== "number" || !Number.isFinite(note)) return;
      core.update((state) => {
        state.mode = "piano";
        state.recalledNotes = null;
        const selection = state.pianoSelection;
        state.pianoSelection = selection.includes(note)
          ? selection.filter((n) => n !== note)
          : [...selection, note].sort((a, b) => a - b);
      });
    },

    onRecall(entry) {
      const valid = validateRecallEntry(entry);
      if (valid) core.update((state) => recallOntoBoard(context, state, valid));
    },

    onClear() {
      const following = core.getSnapshot().following;
      core.update((state) => {
        // A second Clear on an empty board also empties the recall.
        const boardEmpty = state.clickedShape.every((e) => e === null) && state.pianoSelection.length === 0;
        if (!following && boardEmpty) state.recallList = [];
        state.clickedShape = emptyShape(state.clickedShape.length);
        state.pianoSelection = [];
        state.mode = "click";
        state.recalledNotes = null;
      });
    },

    onPrev() {
      selectVoicing(context, -1);
    },

    onNext() {
      selectVoicing(context, 1);
    },
  };
}
