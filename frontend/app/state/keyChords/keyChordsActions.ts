// Operations of the "Key chords" palette: the key picker, the "7ths" toggle,
// and a chord chip, which puts its chord on the board as the piano would.

import { shapeMove, type Shape } from "../../../engine/index.ts";
import { notesKey } from "../board/index.ts";
import { isSmooth } from "../recall/index.ts";
import type { StoreContext } from "../context.ts";
import type { AppActions, BoardShape } from "../types.ts";

export type KeyChordsActions = Pick<AppActions, "setPaletteKey" | "setPaletteSevenths" | "onKeyChord">;

/**
 * The index of the voicing that moves least from `from` (fewest frets,
 * strings starting or stopping counting 3); the earlier one on equal moves.
 */
export function leastMovingVoicing(voicings: readonly Shape[], from: BoardShape): number {
  let best = 0;
  let bestMove = Infinity;
  voicings.forEach((voicing, i) => {
    const move = shapeMove(from, voicing);
    if (move < bestMove) {
      best = i;
      bestMove = move;
    }
  });
  return best;
}

function isKey(value: unknown): boolean {
  if (typeof value !== "object" || value === null) return false;
  const { tonic, mode } = value as { tonic?: unknown; mode?: unknown };
  return (
    Number.isInteger(tonic) &&
    (tonic as number) >= 0 &&
    (tonic as number) < 12 &&
    (mode === "major" || mode === "minor")
  );
}

export function keyChordsActions(context: StoreContext): KeyChordsActions {
  const { core, derivation } = context;
  return {
    setPaletteKey(key) {
      if (key !== null && !isKey(key)) return;
      core.update((state) => (state.paletteKey = key === null ? null : { tonic: key.tonic, mode: key.mode }));
    },

    setPaletteSevenths(on) {
      core.update((state) => (state.paletteSevenths = on === true));
    },

    onKeyChord(notes) {
      if (!Array.isArray(notes) || notes.length === 0) return;
      if (!notes.every((n) => typeof n === "number" && Number.isFinite(n))) return;
      const chord = [...new Set(notes)].sort((a, b) => a - b);
      const shown = core.getSnapshot();
      // The chord already on the board from the piano: play it again.
      if (shown.mode === "piano" && notesKey(shown.pianoSelection) === notesKey(chord)) {
        context.host.replay(shown.shownNotes);
        return;
      }
      core.update((state) => {
        state.mode = "piano";
        state.recalledNotes = null;
        state.pianoSelection = chord;
        const last = shown.progression.chipEntries.at(-1);
        if (isSmooth(state.settings) && last !== undefined) {
          const voicings = derivation.recalledVoicingsOf(derivation.configOf(state), chord);
          state.voicingChoice = leastMovingVoicing(voicings, last.shape);
        }
      });
    },
  };
}
