// findVoicings with default options over the benchmark set (every dictionary
// quality on every root and inversion, plus 500 random note sets) on each of
// its fretboards. One warm-up pass, then every call timed on its own over a
// few passes. Prints the median and the worst call per fretboard and overall,
// and whether they meet the targets.
//
// Each call is timed twice: by the wall clock, and by the processor time the
// process spent in it, which a busy machine (other processes taking turns on
// the cores) does not inflate. The targets are checked on processor time.
// Processor time counts every thread of the process, so a call is also
// charged for the collector's and the compiler's helper threads working
// beside it; each chord's own cost is therefore its median over the passes
// by the wall clock. Last, a busy loop shows how long the machine itself holds
// a running thread back, which no call's worst time can undercut.

import { loadavg } from "node:os";
import { findVoicingsCounted, type FretboardConfig, type VoicingSearchStats } from "../engine/index.ts";
import { describePauses, measurePauses } from "./machinePauses.ts";
import { benchChords, benchFretboards } from "./voicingSet.ts";

const PASSES = 3;
const MEDIAN_TARGET_MS = 0.05;
const MAX_TARGET_MS = 1;
/** How long the busy loop that shows the machine's own pauses runs. */
const PAUSE_PROBE_MS = 5000;

interface Timing {
  /** Every timed call, all passes, by the wall clock. */
  wall: Float64Array;
  /** Every timed call, all passes, in processor time. */
  times: Float64Array;
  /** Each chord's median over the passes by the wall clock: its own cost, apart from collector pauses and helper threads. */
  ownMedians: Float64Array;
}

function median(values: Float64Array): number {
  const sorted = values.slice().sort();
  return sorted[sorted.length >> 1];
}

function maxOf(values: Float64Array): number {
  let max = 0;
  for (const value of values) if (value > max) max = value;
  return max;
}

function timeCalls(config: FretboardConfig, chords: readonly number[][]): Timing {
  const wall = new Float64Array(chords.length * PASSES);
  const times = new Float64Array(chords.length * PASSES);
  for (let pass = 0; pass < PASSES; pass++) {
    for (let i = 0; i < chords.length; i++) {
      const cpu0 = process.cpuUsage();
      const t0 = performance.now();
      findVoicingsCounted(config, chords[i]);
      wall[pass * chords.length + i] = performance.now() - t0;
      const cpu = process.cpuUsage(cpu0);
      times[pass * chords.length + i] = (cpu.user + cpu.system) / 1000;
    }
  }
  const ownMedians = Float64Array.from(chords, (_, i) =>
    median(Float64Array.from({ length: PASSES }, (_, pass) => wall[pass * chords.length + i])),
  );
  return { wall, times, ownMedians };
}

function micros(ms: number): string {
  return `${(ms * 1000).toFixed(1)} µs`;
}

function label(config: FretboardConfig): string {
  return `${config.tuning.id}, capo ${config.capo}`;
}

export default function run(): void {
  const chords = benchChords();
  const configs = benchFretboards();

  // Warm-up, and the enumeration counters of that pass.
  const stats: VoicingSearchStats = { visited: 0, scored: 0 };
  for (const config of configs) for (const notes of chords) findVoicingsCounted(config, notes, {}, stats);
  const calls = chords.length * configs.length;

  console.log(
    `findVoicings (${chords.length} chords x ${configs.length} fretboards, default options; ` +
      `1 warm-up pass, ${PASSES} timed passes):`,
  );
  console.log("  processor time per call (wall clock in brackets):");
  const walls: Float64Array[] = [];
  const all: Float64Array[] = [];
  const own: Float64Array[] = [];
  for (const config of configs) {
    const timing = timeCalls(config, chords);
    walls.push(timing.wall);
    all.push(timing.times);
    own.push(timing.ownMedians);
    const slowest = timing.ownMedians.indexOf(maxOf(timing.ownMedians));
    console.log(
      `  ${label(config).padEnd(22)} median ${micros(median(timing.times))} (${micros(median(timing.wall))}), ` +
        `max ${micros(maxOf(timing.times))} (${micros(maxOf(timing.wall))}); ` +
        `slowest chord ${micros(timing.ownMedians[slowest])} (${chords[slowest].join(" ")})`,
    );
  }
  const times = Float64Array.from(all.flatMap((t) => Array.from(t)));
  const wall = Float64Array.from(walls.flatMap((t) => Array.from(t)));
  const ownMedians = Float64Array.from(own.flatMap((t) => Array.from(t)));
  const overallMedian = median(times);
  const overallMax = maxOf(times);
  const met = (ok: boolean): string => (ok ? "met" : "NOT met");
  console.log(
    `  overall: median ${micros(overallMedian)} (target ${micros(MEDIAN_TARGET_MS)}: ` +
      `${met(overallMedian <= MEDIAN_TARGET_MS)}), max ${micros(overallMax)} (target ${micros(MAX_TARGET_MS)}: ` +
      `${met(overallMax <= MAX_TARGET_MS)}), slowest chord by its median (wall clock) ${micros(maxOf(ownMedians))}; ` +
      `wall clock: median ${micros(median(wall))}, max ${micros(maxOf(wall))}`,
  );
  console.log(`  ${describePauses(measurePauses(PAUSE_PROBE_MS))} (load average ${loadavg()[0].toFixed(2)})`);
  console.log(
    `  shapes per call (both searches): reached ${(stats.visited / calls).toFixed(0)}, ` +
      `scored ${(stats.scored / calls).toFixed(0)} on average`,
  );
}
