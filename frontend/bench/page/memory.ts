// Memory page benchmark: does the page keep growing while it is played? The
// built page (dist/) under the fake plug-in host is fed the seeded stream's
// held-notes updates, repeated, two frames apart, and after every
// `--every` updates the benchmark prints the JS heap after a forced garbage
// collection (Chromium, through the DevTools protocol) and the resident memory
// of the browser's renderer (WebKitGTK: its web process), each against its
// reading after the first `--every` updates. Nothing but the page runs in
// the tab: no probe keeps per-update records.
//
//   npm run build && npx tsx bench/page/memory.ts [--updates 10000] [--every 1000] [--seed 13]
//   PLAVO_ENGINE=webkit bash ../scripts/with-display.sh npx tsx bench/page/memory.ts

import { readFileSync, readdirSync } from "node:fs";
import type { Page } from "playwright-core";
import { ENGINE, FakeHost, launchBrowser, serveDist, type Browser } from "../../browser/harness.ts";
import { readCountOptions } from "../harness.ts";
import { updateStream } from "./stream.ts";

/** The held-notes lists of the seeded stream, repeated up to `count`. */
function heldNotes(seed: number, count: number): number[][] {
  const once = updateStream(seed, 1000).flatMap((step) => (step.kind === "notes" ? [step.notes] : []));
  return Array.from({ length: count }, (_, i) => once[i % once.length]);
}

/**
 * Installed before the page's script, with the whole stream: `next(count)`
 * plays the next `count` held-notes lists, each two frames after the one
 * before. Every call into the page is the same short text, so that the
 * engine's cache of compiled scripts does not grow with the benchmark.
 */
function playerScript(chords: number[][]): string {
  return `(() => {
    const chords = ${JSON.stringify(chords)};
    let played = 0;
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
    window.__plavoMemory = {
      async next(count) {
        for (const end = Math.min(played + count, chords.length); played < end; played++) {
          window.__JUCE__.backend.emitByBackend("midiNotes", JSON.stringify({ notes: chords[played] }));
          await frame();
          await frame();
        }
      },
    };
  })();`;
}

/** Updates played per call into the page. */
const PLAY_BATCH = 20;

type Reading = { heapBytes: number | null; residentBytes: number | null };

/** The processes started, directly or not, by this one: pid and command line. */
function descendants(): { pid: string; command: string }[] {
  const parents = new Map<string, string[]>();
  const commands = new Map<string, string>();
  for (const pid of readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      const ppid = /^PPid:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/status`, "utf8"))![1];
      parents.set(ppid, [...(parents.get(ppid) ?? []), pid]);
      commands.set(pid, readFileSync(`/proc/${pid}/cmdline`, "utf8").replace(/\0/g, " "));
    } catch {
      // the process ended while it was read
    }
  }
  const found: { pid: string; command: string }[] = [];
  const visit = (pid: string) => {
    for (const child of parents.get(pid) ?? []) {
      found.push({ pid: child, command: commands.get(child) ?? "" });
      visit(child);
    }
  };
  visit(String(process.pid));
  return found;
}

/** Resident memory of this benchmark's browser processes whose command line matches `pattern`; null when none. */
function residentOf(pattern: RegExp): number | null {
  let total: number | null = null;
  for (const { pid, command } of descendants()) {
    if (!pattern.test(command)) continue;
    try {
      const rss = /VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, "utf8"));
      if (rss) total = (total ?? 0) + Number(rss[1]) * 1024;
    } catch {
      // the process ended while it was read
    }
  }
  return total;
}

async function reader(page: Page): Promise<() => Promise<Reading>> {
  if (ENGINE === "webkit") {
    return async () => ({ heapBytes: null, residentBytes: residentOf(/WebKitWebProcess/) });
  }
  const cdp = await page.context().newCDPSession(page);
  return async () => {
    await cdp.send("HeapProfiler.collectGarbage");
    const usage = await cdp.send("Runtime.getHeapUsage");
    return { heapBytes: usage.usedSize, residentBytes: residentOf(/--type=renderer/) };
  };
}

const mb = (bytes: number | null) => (bytes === null ? "-" : (bytes / 1048576).toFixed(2) + " MB");
const change = (value: number | null, base: number | null) =>
  value === null || base === null ? "" : ` (${value >= base ? "+" : ""}${(((value - base) / base) * 100).toFixed(1)}%)`;

async function main(): Promise<void> {
  const options = readCountOptions(process.argv.slice(2), { updates: 10000, every: 1000, seed: 13 });
  const server = await serveDist();
  let browser: Browser | null = null;
  try {
    browser = await launchBrowser();
    const page = await browser.context.newPage();
    await new FakeHost().install(page);
    const chords = heldNotes(options.seed, options.updates);
    await page.addInitScript({ content: playerScript(chords) });
    await page.goto(server.url);
    await page.locator(".board").waitFor();
    const read = await reader(page);
    console.log(`memory page benchmark in ${ENGINE}: ${options.updates} held-notes updates two frames apart`);
    console.log(`  ${"updates".padStart(8)}${"JS heap after GC".padStart(28)}${"renderer resident".padStart(30)}`);
    let base: Reading | null = null;
    for (let done = 0; done < chords.length; done += options.every) {
      // In batches, so that no single call to the page outlasts a WebDriver script timeout.
      for (let batch = 0; batch < options.every; batch += PLAY_BATCH) {
        await page.evaluate(`window.__plavoMemory.next(${PLAY_BATCH})`);
      }
      const reading = await read();
      base ??= reading;
      const heap = mb(reading.heapBytes) + change(reading.heapBytes, base.heapBytes);
      const resident = mb(reading.residentBytes) + change(reading.residentBytes, base.residentBytes);
      console.log(`  ${String(done + options.every).padStart(8)}${heap.padStart(28)}${resident.padStart(30)}`);
    }
  } finally {
    await browser?.close();
    await server.close();
  }
}

await main();
