import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { mergeRecall, recallLabel } from "../recall/index.ts";
import { createSettler } from "./settler.ts";
import type { RecallEntry } from "../types.ts";

describe("live-note settler", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  // Each step: at time `at` (ms) a list arrives; `emits` lists what has come out by
  // then (null = none), checked just before the next step and at `end`.
  type Step = { at: number; notes: number[] };
  const cases: { name: string; steps: Step[]; end: number; emits: { at: number; notes: number[] | null }[] }[] = [
    {
      name: "new notes at once, the same set again ignored",
      steps: [
        { at: 0, notes: [60, 64] },
        { at: 10, notes: [64, 60, 60] },
        { at: 20, notes: [60, 64, 67] },
      ],
      end: 5000,
      emits: [
        { at: 0, notes: [60, 64] },
        { at: 20, notes: [60, 64, 67] },
      ],
    },
    {
      name: "lifted notes after 300 ms of calm",
      steps: [
        { at: 0, notes: [60, 64, 67, 70] },
        { at: 100, notes: [60, 64, 67] },
        { at: 300, notes: [60, 64] },
      ],
      end: 1000,
      emits: [
        { at: 0, notes: [60, 64, 67, 70] },
        { at: 600, notes: [60, 64] },
      ],
    },
    {
      name: "a chord lifted finger by finger stays the full chord, then 4 s",
      steps: [
        { at: 0, notes: [60, 64, 67] },
        { at: 100, notes: [60, 64] },
        { at: 200, notes: [60] },
        { at: 250, notes: [] },
      ],
      end: 5000,
      emits: [
        { at: 0, notes: [60, 64, 67] },
        { at: 4250, notes: null },
      ],
    },
    {
      name: "a new chord within the 4 s cancels the release",
      steps: [
        { at: 0, notes: [60] },
        { at: 100, notes: [] },
        { at: 2000, notes: [62] },
        { at: 2100, notes: [] },
        { at: 2200, notes: [] },
      ],
      end: 7000,
      emits: [
        { at: 0, notes: [60] },
        { at: 2000, notes: [62] },
        { at: 6100, notes: null },
      ],
    },
    {
      name: "the same chord again after release counts as new notes",
      steps: [
        { at: 0, notes: [60] },
        { at: 100, notes: [] },
        { at: 200, notes: [60] },
      ],
      end: 5000,
      emits: [
        { at: 0, notes: [60] },
        { at: 200, notes: [60] },
      ],
    },
    { name: "nothing before any note", steps: [{ at: 0, notes: [] }], end: 5000, emits: [] },
  ];

  it.each(cases)("$name", ({ steps, end, emits }) => {
    const out: { at: number; notes: number[] | null }[] = [];
    const start = Date.now();
    const settler = createSettler((notes) => out.push({ at: Date.now() - start, notes }));
    let now = 0;
    for (const step of steps) {
      vi.advanceTimersByTime(step.at - now);
      now = step.at;
      settler.push(step.notes);
    }
    vi.advanceTimersByTime(end - now);
    expect(out).toEqual(emits);
    settler.stop();
  });

  it("emits the very list received, and nothing after stop", () => {
    const out: (number[] | null)[] = [];
    const settler = createSettler((notes) => out.push(notes));
    const chord = [60, 64, 67];
    settler.push(chord);
    const thinner = [60, 64];
    settler.push(thinner);
    vi.advanceTimersByTime(300);
    expect(out[0]).toBe(chord);
    expect(out[1]).toBe(thinner);
    settler.push([]);
    settler.stop();
    vi.advanceTimersByTime(10000);
    expect(out).toHaveLength(2);
  });
});

describe("recent-chords merge", () => {
  const entry = (symbol: string, notes: number[], settledAt?: number): RecallEntry => ({
    symbol,
    shape: ["x", 3, 2, 0, 1, 0],
    notes,
    pitchClasses: [...new Set(notes.map((n) => n % 12))].sort((a, b) => a - b),
    settledAt,
  });
  const C = entry("C", [48, 52, 55], 1000);

  it.each([
    {
      name: "fuller chord within 4 s replaces",
      list: [C],
      next: entry("Cmaj7", [48, 52, 55, 59], 4999),
      result: ["Cmaj7"],
    },
    {
      name: "fuller chord after 4 s is appended",
      list: [C],
      next: entry("Cmaj7", [48, 52, 55, 59], 5000),
      result: ["C", "Cmaj7"],
    },
    { name: "thinner chord within 4 s is dropped", list: [C], next: entry("C5", [48, 55], 3000), result: ["C"] },
    { name: "other chord within 4 s is appended", list: [C], next: entry("F", [53, 57, 60], 2000), result: ["C", "F"] },
    { name: "same symbol and notes is not repeated", list: [C], next: entry("C", [48, 52, 55], 90000), result: ["C"] },
    {
      name: "the same chord in another voicing takes the last entry's place",
      list: [C],
      next: entry("C", [60, 64, 67], 90000),
      result: ["C"],
    },
    {
      name: "a restored entry (no time) is never replaced",
      list: [entry("C", [48, 52, 55])],
      next: entry("Cmaj7", [48, 52, 55, 59], 1),
      result: ["C", "Cmaj7"],
    },
    {
      name: "a fifth chord pushes out the oldest",
      list: [entry("A", [57]), entry("B", [59]), entry("C", [60]), entry("D", [62])],
      next: entry("E", [64], 1),
      result: ["B", "C", "D", "E"],
    },
  ])("$name", ({ list, next, result }) => {
    expect(mergeRecall(list, next).map((e) => e.symbol)).toEqual(result);
  });

  it("builds a file-safe label for the strip", () => {
    const list = ["C/E", "Am7", "F"].map((s) => entry(s, [60]));
    expect(recallLabel(list)).toBe("CE_Am7_F");
    expect(recallLabel([entry(' /:*?"<>|\\', [60])])).toBe("plavo-chord");
    expect(recallLabel([])).toBe("plavo-chord");
  });
});
