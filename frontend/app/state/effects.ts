// What an update sets off once it is committed and the views were told:
// the preview of the board, the capture of a standing chord into the recent
// chords, and the save of the recall and the board into the host project.

import { RECALL_STRIP_VERSION, UI_RECALL_KEY, storedEntry, type UiStateWriter } from "./persistence/index.ts";
import { notesKey } from "./board/index.ts";
import { CAPTURE_DELAY_MS, mergeRecall } from "./recall/index.ts";
import type { StoreCore } from "../store/index.ts";
import type { AppSnapshot, AppState } from "./types.ts";

export interface EffectsHost {
  isNativeHost(): boolean;
  playNotes(notes: number[]): void;
}

export interface Effects {
  /** Runs the consequences of one committed update. */
  afterCommit(previous: AppSnapshot, next: AppSnapshot): void;
  /** Keeps the chord just put back on the board from being captured again. */
  markRecalled(notes: readonly number[]): void;
  /** Drops a pending capture. */
  cancelCapture(): void;
}

/** Whatever the board now sounds is played, unless live MIDI drives it. */
function preview(host: EffectsHost, previous: AppSnapshot, next: AppSnapshot): void {
  if ((next.shownNotes !== previous.shownNotes || next.mode !== previous.mode) && next.mode !== "midi") {
    host.playNotes(next.shownNotes);
  }
}

/**
 * The recall and the chord on the board go with the host project,
 * but only once the saved ones were read back; putting them back is not
 * itself a change, so merely opening the page rewrites nothing.
 */
function saveRecall(host: EffectsHost, uiState: UiStateWriter, previous: AppSnapshot, next: AppSnapshot): void {
  if (!previous.restored || !host.isNativeHost()) return;
  if (
    next.recallList === previous.recallList &&
    next.topSymbol === previous.topSymbol &&
    next.shownShape === previous.shownShape &&
    next.shownNotes === previous.shownNotes
  ) {
    return;
  }
  void uiState.write(UI_RECALL_KEY, {
    v: RECALL_STRIP_VERSION,
    recall: next.recallList.map(storedEntry),
    grip:
      next.shownNotes.length > 0
        ? storedEntry({ symbol: next.topSymbol, shape: next.shownShape, notes: next.shownNotes })
        : null,
  });
}

interface Capture {
  /** Starts the capture delay again when the shown chord changed. */
  schedule(previous: AppSnapshot, next: AppSnapshot): void;
  markRecalled(notes: readonly number[]): void;
  cancel(): void;
}

/** A chord that stands for a while goes into the recall. */
function createCapture(core: StoreCore<AppState, AppSnapshot>, now: () => number): Capture {
  let timer: ReturnType<typeof setTimeout> | null = null;
  /** Comma-joined notes of the chord just recalled. */
  let recallMark: string | null = null;

  const cancel = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };

  const captureShownChord = () => {
    timer = null;
    const shown = core.getSnapshot();
    if (shown.topSymbol === "" || shown.shownNotes.length === 0) return;
    core.update((state) => {
      state.recallList = mergeRecall(state.recallList, {
        symbol: shown.topSymbol,
        shape: [...shown.shownShape],
        notes: [...shown.shownNotes],
        pitchClasses: [...shown.shownAnalysis.pitchClasses],
        settledAt: now(),
      });
    });
  };

  const schedule = (previous: AppSnapshot, next: AppSnapshot) => {
    const shownKey = notesKey(next.shownNotes);
    const changed =
      next.topSymbol !== previous.topSymbol ||
      shownKey !== notesKey(previous.shownNotes) ||
      notesKey(next.activeNotes) !== notesKey(previous.activeNotes);
    if (!changed) return;
    cancel();
    if (next.topSymbol === "" || next.shownNotes.length === 0) return;
    if (recallMark !== null && recallMark === shownKey) recallMark = null;
    else timer = setTimeout(captureShownChord, CAPTURE_DELAY_MS);
  };

  return { schedule, cancel, markRecalled: (notes) => (recallMark = notesKey(notes)) };
}

export function createEffects(
  core: StoreCore<AppState, AppSnapshot>,
  host: EffectsHost,
  uiState: UiStateWriter,
  now: () => number,
): Effects {
  const capture = createCapture(core, now);
  return {
    afterCommit(previous, next) {
      preview(host, previous, next);
      capture.schedule(previous, next);
      saveRecall(host, uiState, previous, next);
    },
    markRecalled: capture.markRecalled,
    cancelCapture: capture.cancel,
  };
}
