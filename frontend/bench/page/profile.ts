// Where the page's time goes during the benchmark's update stream: the built
// page (dist/) under the fake host plays the seeded stream once while
// Chromium's sampling profiler and performance counters run, then this prints
// the functions with the most self time, the style and layout counters per
// update, the DOM mutations per update, and the processor time every Chromium
// process spent (the compositor's and the rasteriser's work included).
//
//   npm run build && npx tsx bench/page/profile.ts [--updates 300] [--seed 13] [--top 30] [--reduced-motion]
//
// For readable function names, build without minifying first:
//   npx vite build --minify false && node scripts/copy-juce.mjs

import { readdirSync, readFileSync } from "node:fs";
import { launchBrowser, serveDist } from "../../browser/harness.ts";
import { openBenchPage } from "./benchPage.ts";
import { updateStream } from "./stream.ts";

function option(name: string, fallback: number): number {
  const at = process.argv.indexOf(`--${name}`);
  return at < 0 ? fallback : Number(process.argv[at + 1]);
}

const TICKS_PER_SECOND = 100;

/** Processor time (ms) of every running process whose command is Chromium's. */
function chromiumCpuMs(): number {
  let ticks = 0;
  for (const pid of readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      const close = stat.lastIndexOf(")");
      if (!stat.slice(stat.indexOf("(") + 1, close).startsWith("chromium")) continue;
      const fields = stat.slice(close + 2).split(" ");
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch {
      // the process ended meanwhile
    }
  }
  return (ticks * 1000) / TICKS_PER_SECOND;
}

interface ProfileNode {
  id: number;
  callFrame: { functionName: string; url: string; lineNumber: number; columnNumber: number };
  hitCount?: number;
}

function selfTimes(profile: { nodes: ProfileNode[]; samples?: number[]; timeDeltas?: number[] }): Map<string, number> {
  const samples = profile.samples ?? [];
  const deltas = profile.timeDeltas ?? [];
  const nodes = new Map(profile.nodes.map((node) => [node.id, node]));
  const times = new Map<string, number>();
  for (let i = 0; i < samples.length; i++) {
    const frame = nodes.get(samples[i])!.callFrame;
    const file = frame.url.split("/").pop() ?? "";
    const name = `${frame.functionName || "(anonymous)"} ${file}:${frame.lineNumber + 1}`;
    times.set(name, (times.get(name) ?? 0) + (deltas[i + 1] ?? 0) / 1000);
  }
  return times;
}

const MUTATIONS = `(() => {
  const counts = { added: 0, removed: 0, attributes: 0, text: 0 };
  new MutationObserver((records) => {
    for (const r of records) {
      if (r.type === "childList") { counts.added += r.addedNodes.length; counts.removed += r.removedNodes.length; }
      else if (r.type === "attributes") counts.attributes++;
      else counts.text++;
    }
  }).observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
  return counts;
})()`;

const updates = option("updates", 300);
const steps = updateStream(option("seed", 13), updates);
const server = await serveDist();
const browser = await launchBrowser();
try {
  const reducedMotion = process.argv.includes("--reduced-motion");
  const { page } = await openBenchPage(browser, server.url, async (tab) => {
    if (reducedMotion) await tab.emulateMedia({ reducedMotion: "reduce" });
  });
  await page.evaluate(`window.__plavoMutations = ${MUTATIONS}`);
  const cdp = await browser.context.newCDPSession(page);
  await cdp.send("Performance.enable");
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 100 });
  const metricsOf = async () =>
    new Map((await cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value] as const));
  const before = await metricsOf();
  const cpuBefore = chromiumCpuMs();
  const wallBefore = performance.now();
  await cdp.send("Profiler.start");
  await page.evaluate(`window.__plavoBench.run(${JSON.stringify(steps)})`);
  const { profile } = await cdp.send("Profiler.stop");
  const wall = performance.now() - wallBefore;
  const cpu = chromiumCpuMs() - cpuBefore;
  const after = await metricsOf();
  const mutations = await page.evaluate<Record<string, number>>("window.__plavoMutations");

  const per = (value: number) => (value / updates).toFixed(2);
  console.log(`${updates} updates in ${(wall / 1000).toFixed(1)} s`);
  console.log(`Chromium processor time: ${per(cpu)} ms per update (all processes)`);
  for (const name of ["TaskDuration", "ScriptDuration", "RecalcStyleDuration", "LayoutDuration"]) {
    console.log(`  ${name.padEnd(22)} ${per((after.get(name)! - before.get(name)!) * 1000)} ms per update`);
  }
  for (const name of ["RecalcStyleCount", "LayoutCount", "Nodes"]) {
    console.log(`  ${name.padEnd(22)} ${per(after.get(name)! - before.get(name)!)} per update`);
  }
  console.log(
    `DOM mutations per update: ${Object.entries(mutations)
      .map(([kind, count]) => `${kind} ${per(count)}`)
      .join(", ")}`,
  );
  const top = [...selfTimes(profile).entries()].sort((a, b) => b[1] - a[1]).slice(0, option("top", 30));
  console.log("self time (ms per update):");
  for (const [name, ms] of top) console.log(`  ${per(ms).padStart(6)}  ${name}`);
} finally {
  await browser.close();
  await server.close();
}
