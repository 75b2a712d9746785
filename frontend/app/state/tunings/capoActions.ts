// The recall's capo suggestions: opening the list, and choosing
// a capo, which sets it and re-voices the recall with the shapes shown.

import { notesKey } from "../board/index.ts";
import { capoSuggestionsFor, revoiceForCapo } from "../recall/index.ts";
import { tuningActions } from "./tuningActions.ts";
import { recallOntoBoard } from "../board/index.ts";
import type { StoreContext } from "../context.ts";
import type { AppActions } from "../types.ts";

export type CapoActions = Pick<AppActions, "setCapoListOpen" | "onChooseCapo">;

export function capoActions(context: StoreContext): CapoActions {
  const { core } = context;
  const { onCapoChange } = tuningActions(context);
  return {
    setCapoListOpen(open) {
      core.update((state) => (state.capoListOpen = open === true));
    },
    onChooseCapo(capo) {
      const { tuning, recallList } = core.getSnapshot();
      const suggestion = capoSuggestionsFor(tuning, recallList).find((s) => s.capo === capo);
      if (!suggestion) return;
      core.update((state) => {
        const revoiced = revoiceForCapo(tuning, state.recallList, suggestion);
        // A recent chord on the board moves to its new shape with the recall.
        const recalled = state.recalledNotes === null ? null : notesKey(state.recalledNotes);
        const onBoard = state.recallList.findIndex((entry) => notesKey(entry.notes) === recalled);
        state.recallList = revoiced;
        state.capoListOpen = false;
        onCapoChange(capo); // joins this update
        if (onBoard >= 0) recallOntoBoard(context, state, revoiced[onBoard]);
      });
    },
  };
}
