// Counting page benchmark: the built page (dist/) under the fake plug-in host,
// fed the seeded counting stream (held notes, clicks, the next voicing, the
// capo and the tuning). For each update it counts, from the event until the
// page is quiet again (its timers run, nothing changing for two frames):
// React's component renders and the wasted ones among them (nothing the
// component reads changed), React commits, DOM mutation records, geometry
// reads by script (none means no forced synchronous layout), and in Chromium
// the engine's own style recalculations and layouts. Counts do not
// depend on the machine's speed, so the same stream prints the same counts.
//
//   npm run bench:counts [-- --updates 300 --seed 13]
//   PLAVO_ENGINE=webkit bash ../scripts/with-display.sh npm run bench:counts
//
// It builds the page once more without minifying (into dist-counts/, with
// dist/'s copy of JUCE's library), so that the components keep their names.
//
// WebKitGTK's WebDriver offers no engine counters: there the style and layout
// columns read "-". PLAVO_REDUCED_MOTION=1 runs the page as for a user who
// asks for reduced motion (Chromium only): without the token pop and the
// symbol fade, which restyle the page on every frame they run, what is left
// is the update's own style and layout work.

import { execFileSync } from "node:child_process";
import { cpSync, readFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { DIST, ENGINE, launchBrowser, serveDist } from "../../browser/harness.ts";
import { quantile, readCountOptions } from "../harness.ts";
import { openBenchPage } from "./benchPage.ts";
import { countStream, type CountStep } from "./stream.ts";

const REDUCED_MOTION = process.env.PLAVO_REDUCED_MOTION === "1" && ENGINE === "chromium";
const COUNT_PROBE = readFileSync(join(import.meta.dirname, "countProbe.js"), "utf8");

interface Counts {
  renders: number;
  wasted: number;
  commits: number;
  mutations: number;
  geometryReads: number;
  styles: number | null;
  layouts: number | null;
}

interface Counted {
  kind: string;
  counts: Counts;
}

/** Runs in the page: fires one step, waits until the page is quiet and returns the probe's deltas. */
const STEP_IN_PAGE = `async (step) => {
  const probe = window.__plavoCounts;
  const wait = (ms) => new Promise((resolve) => probe.nativeSetTimeout(resolve, ms));
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
  const chips = () => [...document.querySelectorAll(".recall-chip")].map((c) => c.textContent).join("|");
  await wait(step.gapMs);
  const before = probe.snapshot();
  const stripBefore = chips();
  if (step.kind === "notes") {
    window.__JUCE__.backend.emitByBackend("midiNotes", JSON.stringify({ notes: step.notes }));
  } else if (step.kind === "fret") {
    document.querySelector('.fret-cell[data-s="' + step.string + '"][data-f="' + step.fret + '"]').click();
  } else if (step.kind === "key") {
    document.querySelector('.key[data-midi="' + step.note + '"]').click();
  } else if (step.kind === "voicing") {
    const next = document.querySelector('[aria-label="Next voicing"]');
    if (next) next.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true, button: 0, isPrimary: true }));
    if (next) next.click();
  } else if (step.kind === "capo") {
    document.querySelector(step.raise ? '[aria-label="Raise capo"]' : '[aria-label="Lower capo"]').click();
  } else {
    const select = document.querySelector("#tuning-select");
    Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, "value").set.call(select, step.tuningId);
    select.dispatchEvent(new Event("change", { bubbles: true }));
  }
  // Quiet: the page's timers have run and two frames passed without a commit or a mutation.
  const limit = performance.now() + 3000;
  let last = probe.snapshot();
  for (;;) {
    await frame();
    await frame();
    const now = probe.snapshot();
    const still = now.commits === last.commits && now.mutations === last.mutations;
    if ((still && now.pendingTimers === 0) || performance.now() > limit) break;
    last = now;
  }
  const after = probe.snapshot();
  return {
    captured: chips() !== stripBefore,
    renders: after.renders - before.renders,
    wasted: after.wasted - before.wasted,
    commits: after.commits - before.commits,
    mutations: after.mutations - before.mutations,
    geometryReads: after.geometryReads - before.geometryReads,
  };
}`;

type EngineCounters = () => Promise<{ styles: number; layouts: number } | null>;

/** Chromium's own counters of style recalculations and layouts, through the DevTools protocol. */
async function engineCounters(page: Page): Promise<EngineCounters> {
  if (ENGINE !== "chromium") return async () => null;
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  return async () => {
    const { metrics } = await cdp.send("Performance.getMetrics");
    const value = (name: string) => metrics.find((m) => m.name === name)?.value ?? 0;
    return { styles: value("RecalcStyleCount"), layouts: value("LayoutCount") };
  };
}

function kindOf(step: CountStep, captured: boolean): string {
  if (captured) return "strip captured";
  switch (step.kind) {
    case "notes":
      return "held notes changed";
    case "voicing":
      return "voicing cycled";
    case "capo":
      return "capo changed";
    case "tuning":
      return "tuning changed";
    default:
      return `${step.kind} clicked`;
  }
}

async function countRun(url: string, steps: CountStep[]): Promise<{ counted: Counted[]; wastedBy: object }> {
  const browser = await launchBrowser();
  try {
    const { page } = await openBenchPage(browser, url, async (tab) => {
      await tab.addInitScript({ content: COUNT_PROBE });
      if (REDUCED_MOTION) await tab.emulateMedia({ reducedMotion: "reduce" });
    });
    const counters = await engineCounters(page);
    const counted: Counted[] = [];
    for (const step of steps) {
      const before = await counters();
      const delta = await page.evaluate<{ captured: boolean } & Omit<Counts, "styles" | "layouts">>(
        `(${STEP_IN_PAGE})(${JSON.stringify(step)})`,
      );
      const after = await counters();
      counted.push({
        kind: kindOf(step, delta.captured),
        counts: {
          renders: delta.renders,
          wasted: delta.wasted,
          commits: delta.commits,
          mutations: delta.mutations,
          geometryReads: delta.geometryReads,
          styles: before && after ? after.styles - before.styles : null,
          layouts: before && after ? after.layouts - before.layouts : null,
        },
      });
    }
    const wastedBy = await page.evaluate<object>("window.__plavoCounts.wastedBy");
    return { counted, wastedBy };
  } finally {
    await browser.close();
  }
}

const COLUMNS: (keyof Counts)[] = ["renders", "wasted", "commits", "mutations", "geometryReads", "styles", "layouts"];

function row(label: string, counted: readonly Counted[]): string {
  const cells = COLUMNS.map((column) => {
    const values = counted.map((c) => c.counts[column]);
    if (values.some((v) => v === null)) return "-".padStart(14);
    const sorted = (values as number[]).sort((a, b) => a - b);
    return `${quantile(sorted, 0.5)}/${quantile(sorted, 0.95)}/${sorted[sorted.length - 1]}`.padStart(14);
  });
  return `  ${label.padEnd(20)}${String(counted.length).padStart(5)}${cells.join("")}`;
}

/** Builds the page without minifying, so that React's components keep their names. */
function buildWithNames(): string {
  const out = join(import.meta.dirname, "..", "..", "dist-counts");
  execFileSync("npx", ["vite", "build", "--minify", "false", "--outDir", out, "--emptyOutDir", "--logLevel", "warn"], {
    stdio: "inherit",
  });
  cpSync(join(DIST, "juce"), join(out, "juce"), { recursive: true });
  return out;
}

const options = readCountOptions(process.argv.slice(2), { updates: 300, seed: 13 });
const server = await serveDist(buildWithNames());
try {
  const steps = countStream(options.seed, options.updates);
  const { counted, wastedBy } = await countRun(server.url, steps);
  const motion = REDUCED_MOTION ? ", reduced motion" : "";
  console.log(`counting page benchmark in ${ENGINE}${motion}: ${options.updates} updates (seed ${options.seed})`);
  console.log(`  per update, p50/p95/max${" ".repeat(3)}${COLUMNS.map((c) => c.padStart(14)).join("")}`);
  const kinds = [...new Set(counted.map((c) => c.kind))].sort();
  for (const kind of kinds)
    console.log(
      row(
        kind,
        counted.filter((c) => c.kind === kind),
      ),
    );
  console.log(row("all updates", counted));
  const wasted = Object.entries(wastedBy).sort((a, b) => b[1] - a[1]);
  console.log(
    `  wasted renders by component: ${wasted.length === 0 ? "none" : wasted.map(([n, c]) => `${n} ${c}`).join(", ")}`,
  );
} finally {
  await server.close();
}
