// Files of the recogniser's test set: WAV files in and out, pink noise, and
// the standard MIDI file of a row of strums that fluidsynth renders.
import { readFileSync, writeFileSync } from "node:fs";

import { seededRandom } from "../harness.ts";

/** Mono samples, -1 to 1, at a rate. */
export interface MonoAudio {
  samples: Float32Array;
  sampleRate: number;
}

/** Reads a 16-bit PCM WAV file (as fluidsynth writes them), mixed down to mono. */
export function readWav16(path: string): MonoAudio {
  const bytes = readFileSync(path);
  let channels = 0;
  let sampleRate = 0;
  for (let at = 12; at + 8 <= bytes.length;) {
    const id = bytes.toString("latin1", at, at + 4);
    const size = bytes.readUInt32LE(at + 4);
    if (id === "fmt ") {
      if (bytes.readUInt16LE(at + 8) !== 1 || bytes.readUInt16LE(at + 22) !== 16)
        throw new Error(`${path}: not 16-bit PCM`);
      channels = bytes.readUInt16LE(at + 10);
      sampleRate = bytes.readUInt32LE(at + 12);
    } else if (id === "data") {
      const frames = Math.floor(Math.min(size, bytes.length - at - 8) / (2 * channels));
      const samples = new Float32Array(frames);
      for (let f = 0; f < frames; f++) {
        let sum = 0;
        for (let c = 0; c < channels; c++) sum += bytes.readInt16LE(at + 8 + 2 * (f * channels + c));
        samples[f] = sum / channels / 32768;
      }
      return { samples, sampleRate };
    }
    at += 8 + size + (size & 1);
  }
  throw new Error(`${path}: no data`);
}

/** Writes a mono 32-bit float WAV file. */
export function writeWavFloat(path: string, audio: MonoAudio): void {
  const dataSize = audio.samples.length * 4;
  const out = Buffer.alloc(44 + dataSize);
  out.write("RIFF", 0, "latin1");
  out.writeUInt32LE(36 + dataSize, 4);
  out.write("WAVEfmt ", 8, "latin1");
  out.writeUInt32LE(16, 16);
  out.writeUInt16LE(3, 20); // IEEE float
  out.writeUInt16LE(1, 22);
  out.writeUInt32LE(audio.sampleRate, 24);
  out.writeUInt32LE(audio.sampleRate * 4, 28);
  out.writeUInt16LE(4, 32);
  out.writeUInt16LE(32, 34);
  out.write("data", 36, "latin1");
  out.writeUInt32LE(dataSize, 40);
  for (let i = 0; i < audio.samples.length; i++) out.writeFloatLE(audio.samples[i], 44 + 4 * i);
  writeFileSync(path, out);
}

/** The samples with pink noise (Paul Kellet's filter on seeded white noise)
 * added so that the signal's RMS is snrDb above the noise's, over the whole file. */
export function withPinkNoise(samples: Float32Array, snrDb: number, seed: number): Float32Array {
  const random = seededRandom(seed);
  const noise = new Float64Array(samples.length);
  const b = [0, 0, 0, 0, 0, 0, 0];
  let signalPower = 0;
  let noisePower = 0;
  for (let i = 0; i < samples.length; i++) {
    const w = (random() + random() + random() - 1.5) * 2; // roughly normal
    b[0] = 0.99886 * b[0] + w * 0.0555179;
    b[1] = 0.99332 * b[1] + w * 0.0750759;
    b[2] = 0.969 * b[2] + w * 0.153852;
    b[3] = 0.8665 * b[3] + w * 0.3104856;
    b[4] = 0.55 * b[4] + w * 0.5329522;
    b[5] = -0.7616 * b[5] - w * 0.016898;
    noise[i] = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + w * 0.5362;
    b[6] = w * 0.115926;
    signalPower += samples[i] * samples[i];
    noisePower += noise[i] * noise[i];
  }
  const gain = Math.sqrt(signalPower / noisePower) * 10 ** (-snrDb / 20);
  const out = new Float32Array(samples.length);
  for (let i = 0; i < samples.length; i++) out[i] = samples[i] + gain * noise[i];
  return out;
}

/** One strum: a GM program, the notes lowest string first, when it starts (s). */
export interface StrumEvent {
  program: number;
  notes: number[];
  time: number;
}

/** Seconds between the strings of a strum. */
export const STRUM_SPREAD = 0.015;

/** Seconds each strum is held. */
export const HOLD_SECONDS = 2;

/** A format-0 standard MIDI file of the strums (960 ticks per second), each
 * string a little louder or softer than the last, as a hand strums. */
export function strumsMidi(strums: readonly StrumEvent[], seed: number): Buffer {
  const random = seededRandom(seed);
  const events: { tick: number; bytes: number[] }[] = [];
  for (const strum of strums) {
    const start = Math.round(strum.time * 960);
    events.push({ tick: start, bytes: [0xc0, strum.program] });
    strum.notes.forEach((note, i) => {
      const velocity = 80 + Math.floor(random() * 30);
      events.push({ tick: start + Math.round(i * STRUM_SPREAD * 960), bytes: [0x90, note, velocity] });
      events.push({ tick: start + Math.round(HOLD_SECONDS * 960), bytes: [0x80, note, 0] });
    });
  }
  events.sort((a, b) => a.tick - b.tick);
  const track: number[] = [];
  let last = 0;
  for (const { tick, bytes } of [...events, { tick: (events.at(-1)?.tick ?? 0) + 960, bytes: [0xff, 0x2f, 0] }]) {
    let delta = tick - last;
    last = tick;
    const varLength = [delta & 0x7f];
    while ((delta >>= 7) > 0) varLength.unshift(0x80 | (delta & 0x7f));
    track.push(...varLength, ...bytes);
  }
  const header = [0x4d, 0x54, 0x68, 0x64, 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xe0]; // 480 per quarter at 120 bpm
  const length = track.length;
  return Buffer.from([
    ...header,
    0x4d,
    0x54,
    0x72,
    0x6b,
    (length >>> 24) & 0xff,
    (length >>> 16) & 0xff,
    (length >>> 8) & 0xff,
    length & 0xff,
    ...track,
  ]);
}
