// Renders the recogniser's test set: every voicing of chordShapes.ts strummed
// through the GM guitar programs 24-27 (nylon, steel, jazz, clean) and 29-30
// (overdriven, distortion) by fluidsynth at 44.1 kHz, reverb and chorus off,
// one WAV file per soundfont and program, each also with pink noise at 30 and
// 20 dB SNR. Beside each WAV file lies the truth: for every strum its time,
// notes, and the engine's own reading of those notes. The set lives outside
// the repository (PLAVO_LISTEN_SET, default ~/.cache/plavo/listen-set) and is
// rendered only where a file is missing.
import { spawnSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { homedir } from "node:os";
import { join } from "node:path";

import { identifyChord } from "../../engine/index.ts";
import { readWav16, strumsMidi, withPinkNoise, writeWavFloat, type StrumEvent } from "./audioFiles.ts";
import { setVoicings, voicingNotes, type SetQuality } from "./chordShapes.ts";

/** The soundfonts: FluidR3_GM for tuning the recogniser, TimGM6mb held out for the figures. */
export const SOUNDFONTS = {
  FluidR3_GM: "/usr/share/sounds/sf2/FluidR3_GM.sf2",
  TimGM6mb: "/usr/share/sounds/sf2/TimGM6mb.sf2",
} as const;
export type SoundfontName = keyof typeof SOUNDFONTS;

/** GM programs (0-based): clean guitars, then the distorted ones. */
export const PROGRAMS = [24, 25, 26, 27, 29, 30] as const;
export const DISTORTED_PROGRAMS: readonly number[] = [29, 30];

/** Noise conditions: none, or pink noise at an SNR in dB. */
export const NOISES = ["clean", "snr30", "snr20"] as const;
export type Noise = (typeof NOISES)[number];

/** Seconds from one strum to the next. */
const STRUM_INTERVAL = 2.5;

/** One strum of a file and its truth. */
export interface TruthStrum {
  time: number;
  notes: number[];
  form: string;
  setQuality: SetQuality;
  /** The engine's first reading of the notes. */
  symbol: string;
  root: number;
  quality: string;
}

/** One rendered file. */
export interface SetFile {
  font: SoundfontName;
  program: number;
  noise: Noise;
  wav: string;
  strums: TruthStrum[];
}

export function setFolder(): string {
  return process.env.PLAVO_LISTEN_SET ?? join(homedir(), ".cache", "plavo", "listen-set");
}

/** The strums of every file: all voicings in a fixed order. */
function truthStrums(): TruthStrum[] {
  return setVoicings().map((voicing, i) => {
    const notes = voicingNotes(voicing.frets);
    const match = identifyChord(notes).matches[0];
    return {
      time: 0.5 + i * STRUM_INTERVAL,
      notes,
      form: voicing.form,
      setQuality: voicing.quality,
      symbol: match.symbol,
      root: match.root,
      quality: match.quality,
    };
  });
}

/** Renders (where missing) and lists the files of one soundfont. */
export function renderSet(font: SoundfontName): SetFile[] {
  const folder = join(setFolder(), font);
  mkdirSync(folder, { recursive: true });
  const strums = truthStrums();
  const files: SetFile[] = [];

  for (const program of PROGRAMS) {
    const clean = join(folder, `program${program}-clean.wav`);
    if (!existsSync(clean)) {
      const midi = join(folder, `program${program}.mid`);
      const events: StrumEvent[] = strums.map((s) => ({ program, notes: s.notes, time: s.time }));
      writeFileSync(midi, strumsMidi(events, program));
      const raw = join(folder, `program${program}-raw.wav`);
      const run = spawnSync("fluidsynth", [
        "-ni",
        "-q",
        "-R",
        "0",
        "-C",
        "0",
        "-g",
        "0.3",
        "-r",
        "44100",
        "-T",
        "wav",
        "-F",
        raw,
        SOUNDFONTS[font],
        midi,
      ]);
      if (run.status !== 0) throw new Error(`fluidsynth failed on ${midi}: ${run.stderr.toString()}`);
      const audio = readWav16(raw);
      writeWavFloat(join(folder, `program${program}-snr30.wav`), {
        ...audio,
        samples: withPinkNoise(audio.samples, 30, program),
      });
      writeWavFloat(join(folder, `program${program}-snr20.wav`), {
        ...audio,
        samples: withPinkNoise(audio.samples, 20, program + 100),
      });
      writeWavFloat(clean, audio);
    }
    for (const noise of NOISES)
      files.push({ font, program, noise, wav: join(folder, `program${program}-${noise}.wav`), strums });
  }
  writeFileSync(join(folder, "truth.json"), JSON.stringify(strums, null, 1));
  return files;
}

/** Reads a file's truth back (for tools that did not render it). */
export function readTruth(font: SoundfontName): TruthStrum[] {
  return JSON.parse(readFileSync(join(setFolder(), font, "truth.json"), "utf8")) as TruthStrum[];
}
