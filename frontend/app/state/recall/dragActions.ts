// Gestures that hand the shown chord or the recall to the host:
// replay, the Max container's "+ Add Chord", drags and MIDI-file exports.
// They change no state.

import type { StoreContext } from "../context.ts";
import type { AppActions } from "../types.ts";

/** The drag and MIDI-file export gestures (the drag grip's). */
export type DragActions = Pick<
  AppActions,
  | "armChordDrag"
  | "beginChordDrag"
  | "exportChord"
  | "armRecallDrag"
  | "beginRecallDrag"
  | "exportRecall"
  | "disarmDrag"
>;

export type GestureActions = Pick<AppActions, "onReplay" | "onAddClip"> & DragActions;

export function gestureActions({ core, host }: StoreContext): GestureActions {
  const shown = () => core.getSnapshot();
  return {
    onReplay() {
      host.replay(shown().shownNotes);
    },
    onAddClip() {
      if (!host.isNativeHost()) host.addClip(shown().shownNotes);
    },
    armChordDrag(rect) {
      host.armDrag(shown().shownNotes, rect);
    },
    beginChordDrag() {
      host.beginDrag(shown().shownNotes);
    },
    exportChord() {
      host.exportMidi(shown().shownNotes, shown().chordLabel);
    },
    armRecallDrag(rect) {
      host.armDragSeq(shown().recallPayload, shown().recallLabel, rect);
    },
    beginRecallDrag() {
      host.beginDragSeq(shown().recallPayload, shown().recallLabel);
    },
    exportRecall() {
      host.exportMidiSeq(shown().recallPayload, shown().recallLabel);
    },
    disarmDrag() {
      host.disarmDrag();
    },
  };
}
