// findVoicings in standard tuning with default options over a fixed list of
// chords: every dictionary quality on several roots, in root position and
// inversions, plus single notes. Prints per-call percentiles and how many
// shapes the enumeration reaches and scores per call.

import { CHORD_DICTIONARY } from "../engine/chordDictionary.ts";
import { makeFretboard } from "../engine/tunings.ts";
import { findVoicingsCounted, type VoicingSearchStats } from "../engine/voicings.ts";

const ROOTS = [0, 4, 9];
const INVERSIONS = 3;
const PASSES = 5;

/** The chord of a quality on a root (octave 3), with its lowest `inversion` notes moved up an octave. */
function voiced(root: number, intervals: readonly number[], inversion: number): number[] {
  const notes = intervals.map((interval) => 48 + root + interval);
  for (let i = 0; i < inversion && i < notes.length - 1; i++) notes[i] += 12;
  return notes.sort((a, b) => a - b);
}

export function benchChords(): number[][] {
  const chords: number[][] = [];
  for (const quality of CHORD_DICTIONARY) {
    for (const root of ROOTS) {
      for (let inversion = 0; inversion < INVERSIONS; inversion++) {
        chords.push(voiced(root, quality.intervals, inversion));
      }
    }
  }
  for (let note = 40; note < 52; note++) chords.push([note]);
  return chords;
}

function quantile(sorted: Float64Array, q: number): number {
  return sorted[Math.min(sorted.length - 1, Math.max(0, Math.ceil(q * sorted.length) - 1))];
}

export default function run(): void {
  const config = makeFretboard();
  const chords = benchChords();

  // Warm-up, and the enumeration counters of one pass.
  const perCall: VoicingSearchStats[] = chords.map((notes) => {
    const stats: VoicingSearchStats = { visited: 0, scored: 0 };
    findVoicingsCounted(config, notes, {}, stats);
    return stats;
  });

  // Each call timed on its own, over several passes.
  const times = new Float64Array(chords.length * PASSES);
  for (let pass = 0; pass < PASSES; pass++) {
    for (let i = 0; i < chords.length; i++) {
      const t0 = performance.now();
      findVoicingsCounted(config, chords[i]);
      times[pass * chords.length + i] = performance.now() - t0;
    }
  }
  let slowest = 0;
  for (let k = 1; k < times.length; k++) if (times[k] > times[slowest]) slowest = k;
  const sorted = times.slice().sort();
  // The median of each chord's passes shows the cost of the chord itself,
  // apart from collector pauses and other processes.
  let worstChord = 0;
  let worstMedian = 0;
  for (let i = 0; i < chords.length; i++) {
    const own = Float64Array.from({ length: PASSES }, (_, pass) => times[pass * chords.length + i]).sort();
    const median = own[PASSES >> 1];
    if (median > worstMedian) {
      worstMedian = median;
      worstChord = i;
    }
  }

  const visited = perCall.map((s) => s.visited);
  const scored = perCall.map((s) => s.scored);
  const mean = (values: number[]): number => values.reduce((a, b) => a + b, 0) / values.length;

  console.log(
    `findVoicings (${chords.length} chords: ${CHORD_DICTIONARY.length} qualities x ${ROOTS.length} roots x ` +
      `${INVERSIONS} inversions + 12 single notes; standard tuning, default options; ${PASSES} timed passes):`,
  );
  console.log(
    `  p50 ${(quantile(sorted, 0.5) * 1000).toFixed(0)} µs, p99 ${(quantile(sorted, 0.99) * 1000).toFixed(0)} µs, ` +
      `max ${(sorted[sorted.length - 1] * 1000).toFixed(0)} µs per call (slowest call: ${chords[slowest % chords.length].join(" ")})`,
  );
  console.log(
    `  slowest chord by its median over the passes: ${(worstMedian * 1000).toFixed(0)} µs (${chords[worstChord].join(" ")})`,
  );
  console.log(
    `  shapes per call (both searches): reached mean ${mean(visited).toFixed(0)}, max ${Math.max(...visited)}; ` +
      `scored mean ${mean(scored).toFixed(0)}, max ${Math.max(...scored)}`,
  );
}
