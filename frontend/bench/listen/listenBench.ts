// The recogniser's benchmark: runs plavo-listen over the test set of
// chordSet.ts (rendered first where missing) and prints, against the engine's
// reading of the rendered notes:
// - root+quality and root with major/minor accuracy, by program, quality and noise;
// - bass pitch-class accuracy;
// - the median and 90th percentile latency from the strum to the first frame
//   whose notes the engine names right, and to the settled chord;
// - processor time per second of audio;
// - the commonest confusions.
//
//   npx tsx bench/listen/listenBench.ts [--font TimGM6mb|FluidR3_GM] [--tool PATH] [--programs 24,30]
//
// The figures of record use the held-out soundfont TimGM6mb (the default).
import { spawnSync } from "node:child_process";

import { identifyChord } from "../../engine/index.ts";
import {
  DISTORTED_PROGRAMS,
  NOISES,
  renderSet,
  SOUNDFONTS,
  type SetFile,
  type SoundfontName,
  type TruthStrum,
} from "./chordSet.ts";
import { SET_QUALITIES } from "./chordShapes.ts";

/** What plavo-listen printed for one file. */
interface Heard {
  frames: { time: number; notes: number[] }[];
  chords: { start: number; settledAt: number; symbol: string; notes: number[] }[];
  cpuPercent: number;
  seconds: number;
}

/** The outcome for one strum. */
interface Outcome {
  file: SetFile;
  strum: TruthStrum;
  heard: string | null;
  rootQuality: boolean;
  rootMode: boolean;
  bass: boolean;
  firstRight: number | null;
  settled: number | null;
}

function option(name: string, fallback: string): string {
  const at = process.argv.indexOf(name);
  return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

function listen(tool: string, wav: string): Heard {
  const run = spawnSync(tool, ["--frames", "--timing", wav], { encoding: "utf8", maxBuffer: 1 << 28 });
  if (run.status !== 0) throw new Error(`${tool} failed on ${wav}: ${run.stderr}`);
  const heard: Heard = { frames: [], chords: [], cpuPercent: 0, seconds: 0 };
  for (const line of run.stdout.split("\n")) {
    const words = line.split(" ").filter((w) => w !== "");
    if (words.length === 0) continue;
    if (words[0] === "frame") {
      heard.frames.push({ time: Number(words[1]), notes: words.slice(words[2] === "onset" ? 3 : 2).map(Number) });
    } else {
      const settledAt = heard.frames.at(-1)?.time ?? 0;
      heard.chords.push({ start: Number(words[0]), settledAt, symbol: words[1], notes: words.slice(2).map(Number) });
    }
  }
  const timing = /analysed in ([\d.]+) s of processor time \(([\d.]+)% of one core\)/.exec(run.stderr);
  const audio = /([\d.]+) s of audio/.exec(run.stderr);
  heard.cpuPercent = timing ? Number(timing[2]) : NaN;
  heard.seconds = audio ? Number(audio[1]) : 0;
  return heard;
}

/** The engine's root and quality for notes; null for none. */
function reading(notes: readonly number[]): { root: number; quality: string } | null {
  const match = identifyChord(notes).matches[0];
  return match ? { root: match.root, quality: match.quality } : null;
}

/** Major or minor: whether a quality has a minor third and no major third. */
function isMinor(quality: string): boolean {
  return quality.startsWith("m") && !quality.startsWith("maj");
}

function judge(file: SetFile, heard: Heard): Outcome[] {
  return file.strums.map((strum) => {
    const chord = heard.chords.find((c) => c.start >= strum.time - 0.05 && c.start < strum.time + 1.0);
    const got = chord ? reading(chord.notes) : null;
    const right = (r: { root: number; quality: string } | null) =>
      r !== null && r.root === strum.root && r.quality === strum.quality;
    const frame = heard.frames.find((f) => f.time > strum.time && f.time < strum.time + 1.5 && right(reading(f.notes)));
    return {
      file,
      strum,
      heard: chord ? chord.symbol : null,
      rootQuality: right(got),
      rootMode: got !== null && got.root === strum.root && isMinor(got.quality) === isMinor(strum.quality),
      bass: chord !== undefined && chord.notes[0] % 12 === strum.notes[0] % 12,
      firstRight: frame ? frame.time - strum.time : null,
      settled: chord && right(got) ? chord.settledAt - strum.time : null,
    };
  });
}

function percent(outcomes: readonly Outcome[], test: (o: Outcome) => boolean): string {
  if (outcomes.length === 0) return "   -  ";
  return `${((100 * outcomes.filter(test).length) / outcomes.length).toFixed(1).padStart(5)}%`;
}

function quantile(values: number[], q: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? NaN;
}

function table(
  title: string,
  outcomes: Outcome[],
  rows: [string, (o: Outcome) => boolean][],
  test: (o: Outcome) => boolean,
): void {
  console.log(`\n${title}`);
  console.log(`${"".padEnd(16)}${NOISES.map((n) => n.padStart(8)).join("")}     all`);
  for (const [label, inRow] of rows) {
    const row = outcomes.filter(inRow);
    const cells = NOISES.map((noise) =>
      percent(
        row.filter((o) => o.file.noise === noise),
        test,
      ).padStart(8),
    );
    console.log(`${label.padEnd(16)}${cells.join("")}${percent(row, test).padStart(8)}`);
  }
}

function main(): void {
  const font = option("--font", "TimGM6mb") as SoundfontName;
  if (!(font in SOUNDFONTS)) throw new Error(`unknown soundfont ${font}`);
  const tool = option("--tool", "../build/plavo-listen");
  const programs = option("--programs", "")
    .split(",")
    .filter((p) => p !== "")
    .map(Number);

  const files = renderSet(font).filter((f) => programs.length === 0 || programs.includes(f.program));
  const outcomes: Outcome[] = [];
  let cpuSeconds = 0;
  let audioSeconds = 0;
  for (const file of files) {
    const heard = listen(tool, file.wav);
    cpuSeconds += (heard.cpuPercent / 100) * heard.seconds;
    audioSeconds += heard.seconds;
    outcomes.push(...judge(file, heard));
  }

  const programRows: [string, (o: Outcome) => boolean][] = [...new Set(files.map((f) => f.program))].map((p) => [
    `program ${p}${DISTORTED_PROGRAMS.includes(p) ? " (dist)" : ""}`,
    (o) => o.file.program === p,
  ]);
  const clean: [string, (o: Outcome) => boolean] = [
    "clean guitars",
    (o) => !DISTORTED_PROGRAMS.includes(o.file.program),
  ];
  const distorted: [string, (o: Outcome) => boolean] = [
    "distorted",
    (o) => DISTORTED_PROGRAMS.includes(o.file.program),
  ];
  const qualityRows: [string, (o: Outcome) => boolean][] = SET_QUALITIES.map((q) => [
    q,
    (o) => o.strum.setQuality === q,
  ]);
  const formRows: [string, (o: Outcome) => boolean][] = ["E-form", "A-form", "open"].map((f) => [
    f,
    (o) => o.strum.form === f,
  ]);

  console.log(
    `plavo-listen on ${font}: ${outcomes.length} strums in ${files.length} files, ${audioSeconds.toFixed(0)} s of audio`,
  );
  table("Root+quality, by program", outcomes, [...programRows, clean, distorted], (o) => o.rootQuality);
  table("Root+quality, by quality", outcomes, [...qualityRows, ...formRows], (o) => o.rootQuality);
  table("Root with major/minor, by program", outcomes, [...programRows, clean, distorted], (o) => o.rootMode);
  table("Root with major/minor, by quality", outcomes, qualityRows, (o) => o.rootMode);
  table("Bass pitch class", outcomes, [clean, distorted], (o) => o.bass);

  const firstRight = outcomes.flatMap((o) => (o.firstRight === null ? [] : [o.firstRight * 1000]));
  const settled = outcomes.flatMap((o) => (o.settled === null ? [] : [o.settled * 1000]));
  console.log(`\nLatency from the strum (ms)      median     p90   strums`);
  console.log(
    `  to the first right frame     ${quantile(firstRight, 0.5).toFixed(0).padStart(8)}${quantile(firstRight, 0.9).toFixed(0).padStart(8)}${String(firstRight.length).padStart(9)}`,
  );
  console.log(
    `  to the settled right chord   ${quantile(settled, 0.5).toFixed(0).padStart(8)}${quantile(settled, 0.9).toFixed(0).padStart(8)}${String(settled.length).padStart(9)}`,
  );
  console.log(`\nProcessor time: ${((100 * cpuSeconds) / audioSeconds).toFixed(2)}% of one core per second of audio`);

  const confusions = new Map<string, number>();
  for (const o of outcomes.filter((x) => !x.rootQuality)) {
    const key = `${o.strum.symbol} (${o.strum.form}) -> ${o.heard ?? "nothing"}`;
    confusions.set(key, (confusions.get(key) ?? 0) + 1);
  }
  console.log("\nCommonest confusions (truth (form) -> heard: strums)");
  for (const [key, count] of [...confusions].sort((a, b) => b[1] - a[1]).slice(0, 15))
    console.log(`  ${key}: ${count}`);
}

main();
