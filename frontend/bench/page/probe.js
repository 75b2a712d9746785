// Installed into the page before its own script runs (plain JavaScript, no
// build step). It times the page from inside, so that no round trip to the
// driving process enters the figures:
// - `firstBoard`: ms from navigation start to the first painted frame that
//   shows the board;
// - `run(steps)`: fires each step (a "midiNotes" event through the fake host's
//   channel, or a click on a fret cell or piano key) from a task of its own
//   and measures, per step, the main-thread work (the event's handling,
//   React's commit and the style and layout that follow) and the time to the
//   next painted frame. A step that `settles` changes the board only when the
//   timer it armed fires; its update is timed from that timer's start (and the
//   event's own handling is added to its work);
// - `longTasks`: every task over 50 ms the browser reported.
(() => {
  const bench = { longTasks: [] };
  window.__plavoBench = bench;

  // Resolves just after the next frame has been produced: a frame callback,
  // then a message task, which runs once that frame's paint is done.
  function afterNextPaint() {
    return new Promise((resolve) =>
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve(performance.now());
        channel.port2.postMessage(null);
      }),
    );
  }

  bench.firstBoard = new Promise((resolve) => {
    const observer = new MutationObserver(() => {
      if (!document.querySelector(".board")) return;
      observer.disconnect();
      void afterNextPaint().then(resolve);
    });
    observer.observe(document, { childList: true, subtree: true });
  });

  try {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) bench.longTasks.push({ start: entry.startTime, duration: entry.duration });
    }).observe({ type: "longtask", buffered: true });
  } catch {
    // no Long Tasks API: the list stays empty
  }

  function fire(step) {
    if (step.kind === "notes") {
      window.__JUCE__.backend.emitByBackend("midiNotes", JSON.stringify({ notes: step.notes }));
    } else if (step.kind === "fret") {
      document.querySelector(`.fret-cell[data-s="${step.string}"][data-f="${step.fret}"]`).click();
    } else {
      document.querySelector(`.key[data-midi="${step.note}"]`).click();
    }
  }

  const nativeSetTimeout = window.setTimeout.bind(window);
  const pause = (ms) => new Promise((resolve) => nativeSetTimeout(resolve, ms));

  // Resolves after React's commit of an update made in the current task:
  // React flushes such an update in a microtask queued before this one's.
  const afterCommit = () => Promise.resolve().then(() => undefined);

  /** Forces the style and layout of the update just committed; returns when they ended. */
  function layoutEnd() {
    void document.body.offsetHeight;
    return performance.now();
  }

  /**
   * Fires a step while noting the timers its handling arms, and resolves to
   * the timing of the update made by the earliest of them: its start, the end
   * of its handler, the end of React's commit and the end of layout. Null when
   * it arms none or none fires within `limitMs`.
   */
  function fireAndSettle(step, limitMs) {
    let earliest = null;
    window.setTimeout = (handler, delay = 0, ...args) => {
      if (typeof handler !== "function") return nativeSetTimeout(handler, delay, ...args);
      const armed = { delay, run: handler };
      if (earliest === null || delay < earliest.delay) earliest = armed;
      return nativeSetTimeout((...a) => armed.run(...a), delay);
    };
    try {
      fire(step);
    } finally {
      window.setTimeout = nativeSetTimeout;
    }
    return new Promise((resolve) => {
      nativeSetTimeout(() => resolve(null), limitMs);
      if (earliest === null) return;
      const { run } = earliest;
      earliest.run = (...a) => {
        const start = performance.now();
        run(...a);
        const handled = performance.now();
        void afterCommit().then(() => {
          const rendered = performance.now();
          resolve({ start, handled, rendered, workEnd: layoutEnd() });
        });
      };
    });
  }

  /** One step: its work phases (handler, React's render and commit, style and layout) and where its frame is timed from. */
  async function play(step) {
    const start = performance.now();
    if (!step.settles) {
      fire(step);
      const handled = performance.now();
      await afterCommit();
      const rendered = performance.now();
      return { from: start, phases: [handled - start, rendered - handled, layoutEnd() - rendered] };
    }
    const settling = fireAndSettle(step, 2000);
    await afterCommit();
    const eventWork = layoutEnd() - start;
    const settled = await settling;
    if (settled === null) return { from: start, phases: [eventWork, 0, 0] };
    return {
      from: settled.start,
      phases: [
        eventWork + settled.handled - settled.start,
        settled.rendered - settled.handled,
        settled.workEnd - settled.rendered,
      ],
    };
  }

  bench.run = async (steps) => {
    const results = [];
    for (const step of steps) {
      await pause(step.gapMs);
      const { from, phases } = await play(step);
      const workMs = phases[0] + phases[1] + phases[2];
      const painted = await afterNextPaint();
      performance.measure("plavo update", { start: from, duration: workMs });
      // For held notes: the store's update, React's render and commit, then
      // style and layout (a click also renders in the first).
      results.push({ kind: step.kind, workMs, frameMs: painted - from, phases });
    }
    return results;
  };
})();
