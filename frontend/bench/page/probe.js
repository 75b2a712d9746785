// Installed into the page before its own script runs (plain JavaScript, no
// build step). It times the page from inside, so that no round trip to the
// driving process enters the figures:
// - `firstBoard`: ms from navigation start to the first painted frame that
//   shows the board;
// - `run(steps)`: fires each step (a "midiNotes" event through the fake host's
//   channel, or a click on a fret cell or piano key) from a task of its own
//   and measures, per step, the main-thread work (the event's handling,
//   React's commit and the style and layout that follow) and the time to the
//   next painted frame;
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

  const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

  bench.run = async (steps) => {
    const results = [];
    for (const step of steps) {
      await pause(step.gapMs);
      const start = performance.now();
      fire(step);
      const fired = performance.now();
      // React flushes an update made outside its own events in a microtask
      // queued during `fire`; these run after it.
      await Promise.resolve();
      await Promise.resolve();
      const rendered = performance.now();
      void document.body.offsetHeight; // style and layout of the update
      const workEnd = performance.now();
      performance.measure("plavo update", { start, end: workEnd });
      const painted = await afterNextPaint();
      results.push({
        kind: step.kind,
        workMs: workEnd - start,
        frameMs: painted - start,
        // The store's update (for held notes; a click also renders in here),
        // React's render and commit, then style and layout.
        phases: [fired - start, rendered - fired, workEnd - rendered],
      });
    }
    return results;
  };
})();
