// Page benchmark: the built page (dist/) in Debian's Chromium under the fake
// plug-in host of the browser tests. It times the page's cold start (navigation
// to the first painted frame showing the board) and, for a seeded stream of
// held chords and clicks, each update's main-thread work and its time to the
// next painted frame, then prints p50, p95 and max of each against the
// targets. With several runs (each in a fresh browser) it also prints the
// median of the runs' figures.
//
//   npm run bench:page                     # builds dist/ first, then 3 runs
//   npx tsx bench/page/run.ts --runs 5 --updates 300 --seed 13 --cold 20

import { loadavg } from "node:os";
import { launchBrowser, serveDist } from "../../browser/harness.ts";
import { describePauses, measurePauses } from "../machinePauses.ts";
import { quantile, readCountOptions } from "../harness.ts";
import { openBenchPage } from "./benchPage.ts";
import { updateStream, type Step } from "./stream.ts";

interface Options {
  runs: number;
  updates: number;
  seed: number;
  cold: number;
}

interface Figures {
  p50: number;
  p95: number;
  max: number;
}

interface RunFigures {
  frame: Figures;
  work: Figures;
  cold: Figures;
  /** Held-notes updates only: the store's update, React's render and commit, style and layout. */
  phases: [Figures, Figures, Figures];
  longTasks: number;
  longestTask: number;
}

/** Targets on the reference machine, in ms. */
const TARGETS: Record<"frame" | "work" | "cold", Partial<Figures>> = {
  frame: { p95: 25, max: 40 },
  work: { p95: 4, max: 12 },
  cold: { max: 300 },
};

const LABELS = { frame: "event -> painted frame", work: "main-thread work", cold: "cold start -> board" };

function figuresOf(values: readonly number[]): Figures {
  const sorted = [...values].sort((a, b) => a - b);
  return { p50: quantile(sorted, 0.5), p95: quantile(sorted, 0.95), max: sorted[sorted.length - 1] };
}

/**
 * Each cold start in a browser of its own, as the plug-in opens a new web view
 * with each editor window: a page loaded again in the same browser finds its
 * script compiled and its processes warm, and starts faster than a user's does.
 */
async function coldStarts(url: string, count: number): Promise<number[]> {
  const times: number[] = [];
  for (let i = 0; i < count; i++) {
    const browser = await launchBrowser();
    try {
      times.push((await openBenchPage(browser, url)).firstBoardMs);
    } finally {
      await browser.close();
    }
  }
  return times;
}

async function playStream(url: string, steps: Step[]) {
  const browser = await launchBrowser();
  try {
    const { page } = await openBenchPage(browser, url);
    const results = await page.evaluate<{ kind: Step["kind"]; workMs: number; frameMs: number; phases: number[] }[]>(
      `window.__plavoBench.run(${JSON.stringify(steps)})`,
    );
    const longTasks = await page.evaluate<{ duration: number }[]>("window.__plavoBench.longTasks");
    return { results, longTasks };
  } finally {
    await browser.close();
  }
}

function phasesOf(phases: number[][]): [Figures, Figures, Figures] {
  return [0, 1, 2].map((i) => figuresOf(phases.map((p) => p[i]))) as [Figures, Figures, Figures];
}

async function oneRun(url: string, options: Options): Promise<RunFigures> {
  const cold = await coldStarts(url, options.cold);
  const { results, longTasks } = await playStream(url, updateStream(options.seed, options.updates));
  return {
    frame: figuresOf(results.map((r) => r.frameMs)),
    work: figuresOf(results.map((r) => r.workMs)),
    cold: figuresOf(cold),
    phases: phasesOf(results.filter((r) => r.kind === "notes").map((r) => r.phases)),
    longTasks: longTasks.length,
    longestTask: longTasks.reduce((m, t) => Math.max(m, t.duration), 0),
  };
}

const ms = (value: number) => value.toFixed(1).padStart(8);

function verdict(figures: Figures, target: Partial<Figures>): string {
  const parts = (Object.keys(target) as (keyof Figures)[]).map(
    (key) => `${key} <= ${target[key]}${figures[key] <= target[key]! ? " met" : " MISSED"}`,
  );
  return parts.join(", ");
}

function printFigures(title: string, run: RunFigures): void {
  console.log(title);
  console.log(`  ${"ms".padEnd(24)}${"p50".padStart(8)}${"p95".padStart(8)}${"max".padStart(8)}   target`);
  for (const key of ["frame", "work", "cold"] as const) {
    const f = run[key];
    console.log(`  ${LABELS[key].padEnd(24)}${ms(f.p50)}${ms(f.p95)}${ms(f.max)}   ${verdict(f, TARGETS[key])}`);
  }
  const [store, render, layout] = run.phases;
  const phase = (name: string, f: Figures) => `${name} ${f.p50.toFixed(1)}/${f.p95.toFixed(1)}/${f.max.toFixed(1)}`;
  console.log(
    `  held notes, p50/p95/max: ${phase("store", store)}, ${phase("render", render)}, ${phase("layout", layout)}`,
  );
  console.log(`  long tasks (> 50 ms) during the stream: ${run.longTasks}, longest ${run.longestTask.toFixed(0)} ms`);
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 === 1 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

function medianRun(runs: RunFigures[]): RunFigures {
  const of = (key: "frame" | "work" | "cold"): Figures => ({
    p50: median(runs.map((r) => r[key].p50)),
    p95: median(runs.map((r) => r[key].p95)),
    max: median(runs.map((r) => r[key].max)),
  });
  return {
    frame: of("frame"),
    work: of("work"),
    cold: of("cold"),
    phases: [0, 1, 2].map((i) => ({
      p50: median(runs.map((r) => r.phases[i].p50)),
      p95: median(runs.map((r) => r.phases[i].p95)),
      max: median(runs.map((r) => r.phases[i].max)),
    })) as [Figures, Figures, Figures],
    longTasks: median(runs.map((r) => r.longTasks)),
    longestTask: median(runs.map((r) => r.longestTask)),
  };
}

/** How long the busy loop that shows the machine's own pauses runs after the stream. */
const PAUSE_PROBE_MS = 5000;

const options: Options = readCountOptions(process.argv.slice(2), { runs: 3, updates: 300, seed: 13, cold: 20 });
const server = await serveDist();
try {
  console.log(
    `page benchmark: ${options.updates} updates (seed ${options.seed}), ${options.cold} cold starts, ${options.runs} run(s)`,
  );
  const runs: RunFigures[] = [];
  for (let i = 0; i < options.runs; i++) {
    runs.push(await oneRun(server.url, options));
    printFigures(`run ${i + 1} (load average over the last minute: ${loadavg()[0].toFixed(2)})`, runs[i]);
  }
  if (runs.length > 1) printFigures(`median of ${runs.length} runs`, medianRun(runs));
  console.log(`${describePauses(measurePauses(PAUSE_PROBE_MS))} (load average ${loadavg()[0].toFixed(2)})`);
} finally {
  await server.close();
}
