// Held notes from the host become the live notes, through the settler and
// past the freeze.

import { createSettler } from "./settler.ts";
import type { StoreContext } from "../context.ts";
import type { AppActions, AppState } from "../types.ts";

export interface LiveNotes extends Pick<AppActions, "toggleFreeze"> {
  /** Takes one held-notes list from the host. */
  onHeldNotes(notes: number[]): void;
  /** Cancels the settler's timers. */
  stop(): void;
}

/** Live notes take a settled list; a list not already held takes over the board. */
function setLiveNotes(state: AppState, notes: number[] | null): void {
  if (notes !== null && notes !== state.liveNotes) {
    state.mode = "midi";
    if (state.pianoSelection.length > 0) state.pianoSelection = [];
    state.recalledNotes = null;
  }
  state.liveNotes = notes;
}

export function liveNotes({ core }: StoreContext): LiveNotes {
  const settler = createSettler((notes) =>
    core.update((state) => {
      if (!state.frozen) setLiveNotes(state, notes);
    }),
  );
  return {
    onHeldNotes(notes) {
      core.update((state) => {
        state.rawHeldNotes = notes.length > 0 ? notes : null;
        settler.push(notes);
      });
    },
    toggleFreeze() {
      core.update((state) => {
        state.frozen = !state.frozen;
        if (!state.frozen) setLiveNotes(state, state.rawHeldNotes);
      });
    },
    stop: () => settler.stop(),
  };
}
