// Turns the stream of held-note lists into a calmer stream of chords: new
// notes pass at once, lifted notes after 300 ms of calm, and the last chord
// stays 4 s after every key is up.

export const SETTLE_MS = 300;
export const RELEASE_MS = 4000;

export interface Settler {
  /** Feeds one held-notes list (order and repeats do not matter). */
  push(notes: number[]): void;
  /** Cancels both timers. */
  stop(): void;
}

/** `emit` receives the settled list (the very list that was pushed), or null for "none". */
export function createSettler(emit: (notes: number[] | null) => void): Settler {
  let last: number[] | null = null;
  let settleTimer: ReturnType<typeof setTimeout> | null = null;
  let releaseTimer: ReturnType<typeof setTimeout> | null = null;

  const cancel = () => {
    if (settleTimer !== null) clearTimeout(settleTimer);
    if (releaseTimer !== null) clearTimeout(releaseTimer);
    settleTimer = releaseTimer = null;
  };

  return {
    push(notes) {
      if (notes.length === 0) {
        if (last === null) return;
        last = null;
        cancel();
        releaseTimer = setTimeout(() => {
          releaseTimer = null;
          emit(null);
        }, RELEASE_MS);
        return;
      }
      const previous = last === null ? new Set<number>() : new Set(last);
      const incoming = new Set(notes);
      const added = [...incoming].some((n) => !previous.has(n));
      if (!added && last !== null && incoming.size === previous.size) return;
      last = notes;
      if (added) {
        cancel();
        emit(notes);
        return;
      }
      if (settleTimer !== null) clearTimeout(settleTimer);
      settleTimer = setTimeout(() => {
        settleTimer = null;
        emit(last);
      }, SETTLE_MS);
    },
    stop: cancel,
  };
}
