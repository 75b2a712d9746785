// The seeded stream of updates the page benchmark plays: held chords of 3 to 6
// notes between MIDI 36 and 84 as the native host sends them (ascending, no
// repeats), some of them played again, some with notes only lifted, mixed with
// clicks on fret cells and piano keys, each after a pause of its own.
//
// A held-notes list that adds no note to the one held before (notes only
// lifted) reaches the board only once it has stood for the settle time; such
// steps carry `settles`, and the probe times the update that the settle makes.

import { randomInt, seededRandom } from "../harness.ts";

export type Step = { gapMs: number } & (
  | { kind: "notes"; notes: number[]; settles: boolean }
  | { kind: "fret"; string: number; fret: number }
  | { kind: "key"; note: number }
);

/** A step of the counting stream: the timed stream's steps and the controls' changes. */
export type CountStep =
  | Step
  | { gapMs: number; kind: "voicing" }
  | { gapMs: number; kind: "capo"; raise: boolean }
  | { gapMs: number; kind: "tuning"; tuningId: string };

/** Whether the page shows `next` only after the settle time: it adds no note to `held` and differs from it. */
function settles(held: readonly number[], next: readonly number[]): boolean {
  return next.every((note) => held.includes(note)) && next.length !== held.length;
}

/** Shares of the stream, by kind of update (the rest are new chords). */
const FRET_SHARE = 0.12;
const KEY_SHARE = 0.1;
const LIFT_SHARE = 0.15;
const REPEAT_SHARE = 0.13;

function newChord(random: () => number): number[] {
  const size = randomInt(random, 3, 6);
  const chord = new Set<number>();
  while (chord.size < size) chord.add(randomInt(random, 36, 84));
  return [...chord].sort((a, b) => a - b);
}

/** Some notes of the held chord lifted, at least two kept. */
function liftNotes(random: () => number, held: number[]): number[] {
  const kept = [...held];
  const lifts = randomInt(random, 1, held.length - 2);
  for (let i = 0; i < lifts; i++) kept.splice(randomInt(random, 0, kept.length - 1), 1);
  return kept;
}

export function updateStream(seed: number, count: number): Step[] {
  const random = seededRandom(seed);
  const steps: Step[] = [];
  const played: number[][] = [];
  let held: number[] = [];
  while (steps.length < count) {
    const gapMs = randomInt(random, 60, 360);
    const roll = random();
    if (roll < FRET_SHARE) {
      // Standard tuning, six strings; the benchmark's page keeps its 15 frets.
      steps.push({ gapMs, kind: "fret", string: randomInt(random, 0, 5), fret: randomInt(random, 0, 12) });
      continue;
    }
    if (roll < FRET_SHARE + KEY_SHARE) {
      steps.push({ gapMs, kind: "key", note: randomInt(random, 40, 79) });
      continue;
    }
    const before = held;
    if (roll < FRET_SHARE + KEY_SHARE + LIFT_SHARE && held.length >= 4) {
      held = liftNotes(random, held);
    } else if (roll < FRET_SHARE + KEY_SHARE + LIFT_SHARE + REPEAT_SHARE && played.length > 0) {
      held = played[randomInt(random, 0, played.length - 1)];
    } else {
      held = newChord(random);
      played.push(held);
    }
    steps.push({ gapMs, kind: "notes", notes: [...held], settles: settles(before, held) });
  }
  return steps;
}

/** Tunings the counting stream switches between (preset ids). */
const COUNT_TUNINGS = ["dropD", "standard", "openG", "standard"];
/** One in this many steps of the counting stream changes a control instead. */
const CONTROL_EVERY = 5;

/**
 * The counting stream: the timed stream, with every fifth step a change of a
 * control instead (the next voicing, the capo up or down between 0 and 2, or
 * the tuning), in a fixed rotation so that every kind is counted.
 */
export function countStream(seed: number, count: number): CountStep[] {
  const notes = updateStream(seed, count);
  const steps: CountStep[] = [];
  let control = 0;
  let capo = 0;
  let tuning = 0;
  for (let i = 0; steps.length < count; i++) {
    if (i % CONTROL_EVERY !== CONTROL_EVERY - 1) {
      steps.push(notes[steps.length]);
      continue;
    }
    const gapMs = notes[steps.length].gapMs;
    const kind = (["voicing", "capo", "tuning"] as const)[control++ % 3];
    if (kind === "voicing") steps.push({ gapMs, kind });
    else if (kind === "capo") {
      const raise = capo < 2 && (capo === 0 || control % 2 === 0);
      capo += raise ? 1 : -1;
      steps.push({ gapMs, kind, raise });
    } else steps.push({ gapMs, kind, tuningId: COUNT_TUNINGS[tuning++ % COUNT_TUNINGS.length] });
  }
  return steps;
}
