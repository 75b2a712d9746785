// How long this machine can hold back a running thread: a loop that does
// nothing but read the clock, for a while, records the longest gap between two
// readings. On an idle machine the gaps stay in the microseconds; the ones
// left are the scheduler's and the virtual machine's pauses, which stretch any
// call that happens to be running at the time, so the worst figures of a
// benchmark cannot be smaller than them.

/** The longest gaps a busy loop saw, and how many gaps passed one millisecond. */
export interface MachinePauses {
  /** Milliseconds the loop ran. */
  spanMs: number;
  longestMs: number;
  /** Gaps over 1 ms. */
  overOneMs: number;
}

const PAUSE_MS = 1;

/** Reads the clock in a loop for `spanMs` milliseconds and reports its gaps. */
export function measurePauses(spanMs: number): MachinePauses {
  const start = performance.now();
  let last = start;
  let longestMs = 0;
  let overOneMs = 0;
  while (last - start < spanMs) {
    const now = performance.now();
    const gap = now - last;
    if (gap > longestMs) longestMs = gap;
    if (gap > PAUSE_MS) overOneMs++;
    last = now;
  }
  return { spanMs: last - start, longestMs, overOneMs };
}

/** One line describing the pauses. */
export function describePauses(pauses: MachinePauses): string {
  return (
    `machine pauses: a busy loop over ${(pauses.spanMs / 1000).toFixed(0)} s was held back ` +
    `${pauses.overOneMs} times for more than ${PAUSE_MS} ms, longest ${pauses.longestMs.toFixed(1)} ms`
  );
}
