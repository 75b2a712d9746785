import { describe, expect, it } from "vitest";
import { assessFingering, type Fingering } from "./fingering.ts";
import type { Shape } from "./tunings.ts";

const shape = (text: string): Shape => text.split(" ").map((e) => (e === "x" ? "x" : Number(e)));

describe("assessFingering", () => {
  // [shape, fingersNeeded, feasible, difficulty]
  it.each([
    ["x 3 2 0 1 0", 3, true, 0],
    ["3 2 0 0 0 3", 3, true, 0],
    ["5 7 7 6 5 5", 3, true, 0],
    ["x 5 7 7 7 5", 2, true, 0],
    ["1 1 1 1 1 1", 1, true, 0],
    ["1 3 0 2 1 1", NaN, false, Infinity],
    ["1 2 3 4 5 x", 5, false, Infinity],
    ["3 5 4 5 5 5", 4, true, 2.5],
    ["2 4 x 4 2 2", 3, true, 2.5],
    ["5 3 3 3 3 x", 2, true, 2.5],
    ["7 5 5 6 7 x", 4, true, 5],
    ["x 5 3 5 5 5", 2, true, 0],
    // further cases
    ["x x 0 2 3 2", 3, true, 0],
    ["1 12 1 15 x x", 4, true, 0],
    ["1 3 3 2 1 1", 3, true, 0],
    ["3 3 5 5 5 3", 2, true, 0],
    ["0 1 1 1 1 1", 1, true, 0],
    ["1 0 1 1 1 1", NaN, false, Infinity],
    ["1 x 1 1 1 1", 1, true, 0],
    ["5 x 3 5 5 5", 3, true, 2.5],
    ["5 3 5 5 5 x", 2, true, 0],
    ["5 3 5 5 5 3", 3, true, 5],
    ["5 5 3 5 5 0", 2, true, 0],
    ["4 5 3 4 5 5", 5, false, Infinity],
    ["2 2 2 2 2 2 4 4", 2, true, 0],
    ["3 4 5 6 3 3", 4, true, 0],
    ["3 4 5 6 7 3", 5, false, Infinity],
    ["2 x 2 1 2 1", 4, true, 10],
    ["x x x x x x", 0, true, 0],
    ["0 0 0 0 0 0", 0, true, 0],
    ["", 0, true, 0],
  ])("%s needs %d fingers (feasible %s, difficulty %d)", (text, fingers, feasible, difficulty) => {
    const s = text === "" ? [] : shape(text);
    const n = s.filter((f) => typeof f === "number" && f > 0).length;
    const result = assessFingering(s);
    expect(result).toEqual({
      frettedCount: n,
      needsBarre: n > 4,
      fingersNeeded: fingers,
      feasible,
      difficulty,
    });
    expect(Object.keys(result)).toEqual(["frettedCount", "needsBarre", "fingersNeeded", "feasible", "difficulty"]);
  });

  it("treats untouched strings like muted ones", () => {
    expect(assessFingering([2, 4, null, 4, 2, 2])).toEqual(assessFingering(shape("2 4 x 4 2 2")));
    expect(assessFingering([1, undefined, 1, 1, 1, 1])).toEqual(assessFingering(shape("1 x 1 1 1 1")));
  });

  // 46,656 shapes: slow on a busy machine.
  it("keeps its invariants over every six-string shape with frets up to 4", { timeout: 60_000 }, () => {
    const entries: Shape = ["x", 0, 1, 2, 3, 4];
    const s: Shape = new Array(6).fill("x");
    const check = (r: Fingering, fretted: number) => {
      expect(r.frettedCount).toBe(fretted);
      expect(r.needsBarre).toBe(fretted > 4);
      if (fretted <= 4) {
        expect(r).toEqual({
          frettedCount: fretted,
          needsBarre: false,
          fingersNeeded: fretted,
          feasible: true,
          difficulty: 0,
        });
      } else if (r.feasible) {
        expect(r.fingersNeeded).toBeGreaterThanOrEqual(1);
        expect(r.fingersNeeded).toBeLessThanOrEqual(4);
        expect(r.difficulty % 2.5).toBe(0);
        expect(r.difficulty).toBeLessThanOrEqual(2.5 * 5);
      } else {
        expect(r.difficulty).toBe(Infinity);
        if (!Number.isNaN(r.fingersNeeded)) expect(r.fingersNeeded).toBeGreaterThan(4);
      }
    };
    const walk = (i: number) => {
      if (i === s.length) {
        const fretted = s.filter((f) => typeof f === "number" && f > 0).length;
        const r = assessFingering(s);
        check(r, fretted);
        // Only the frets relative to each other matter: moving the fretted notes up keeps the verdict.
        const moved = s.map((f) => (typeof f === "number" && f > 0 ? f + 7 : f));
        expect(assessFingering(moved)).toEqual(r);
        return;
      }
      for (const e of entries) {
        s[i] = e;
        walk(i + 1);
      }
    };
    walk(0);
  });
});
