// Shared helpers for the engine benchmarks: a seeded random source and a
// timing loop that prints throughput and per-call percentiles.

/** Deterministic 32-bit generator (mulberry32); returns floats in [0, 1). */
export function seededRandom(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

/** Integer in lo..hi inclusive. */
export function randomInt(random: () => number, lo: number, hi: number): number {
  return lo + Math.floor(random() * (hi - lo + 1));
}

/**
 * `count` chords of `minNotes`..`maxNotes` distinct notes between `low` and
 * `high` inclusive, in random order within each chord.
 */
export function randomChords(
  seed: number,
  count: number,
  minNotes: number,
  maxNotes: number,
  low: number,
  high: number,
): number[][] {
  const random = seededRandom(seed);
  const chords: number[][] = [];
  for (let i = 0; i < count; i++) {
    const size = randomInt(random, minNotes, maxNotes);
    const chord: number[] = [];
    while (chord.length < size) {
      const note = randomInt(random, low, high);
      if (!chord.includes(note)) chord.push(note);
    }
    chords.push(chord);
  }
  return chords;
}

export interface BenchResult {
  name: string;
  calls: number;
  callsPerSecond: number;
  p50Micros: number;
  p99Micros: number;
}

/** The value at quantile q (0..1) of values sorted ascending (nearest rank). */
export function quantile(sorted: ArrayLike<number>, q: number): number {
  const index = Math.min(sorted.length - 1, Math.max(0, Math.ceil(q * sorted.length) - 1));
  return sorted[index];
}

/**
 * Runs `fn` over every input: one warm-up pass, one pass timed as a whole for
 * the throughput, and one pass timing each call for the percentiles. Prints
 * one line and returns the figures.
 */
export function measure<T>(name: string, inputs: readonly T[], fn: (input: T) => unknown): BenchResult {
  for (const input of inputs) fn(input);

  const start = performance.now();
  for (const input of inputs) fn(input);
  const elapsedMs = performance.now() - start;

  const times = new Float64Array(inputs.length);
  for (let i = 0; i < inputs.length; i++) {
    const t0 = performance.now();
    fn(inputs[i]);
    times[i] = performance.now() - t0;
  }
  times.sort();

  const result: BenchResult = {
    name,
    calls: inputs.length,
    callsPerSecond: inputs.length / (elapsedMs / 1000),
    p50Micros: quantile(times, 0.5) * 1000,
    p99Micros: quantile(times, 0.99) * 1000,
  };
  console.log(
    `${name}: ${Math.round(result.callsPerSecond).toLocaleString("en-US")} calls/s over ` +
      `${result.calls.toLocaleString("en-US")} calls; p50 ${result.p50Micros.toFixed(1)} µs, ` +
      `p99 ${result.p99Micros.toFixed(1)} µs per call`,
  );
  return result;
}

/**
 * Reads "--name value" pairs of positive integers over the defaults given
 * (for example `--updates 300 --seed 13`); an unknown name or a value that is
 * not a positive integer is an error.
 */
export function readCountOptions<T extends Record<string, number>>(args: readonly string[], defaults: T): T {
  const options: Record<string, number> = { ...defaults };
  for (let i = 0; i < args.length; i += 2) {
    const key = args[i].replace(/^--/, "");
    const value = Number(args[i + 1]);
    if (!(key in options) || !Number.isInteger(value) || value <= 0) throw new Error(`bad option ${args[i]}`);
    options[key] = value;
  }
  return options as T;
}
