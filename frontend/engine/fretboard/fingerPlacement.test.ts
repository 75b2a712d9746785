import { describe, expect, it } from "vitest";
import { placeFingers } from "./fingerPlacement.ts";
import type { Shape } from "./tunings.ts";

const shape = (text: string): Shape => text.split(" ").map((e) => (e === "x" ? "x" : Number(e)));
const fingersOf = (text: string) =>
  placeFingers(shape(text))
    ?.fingers.map((f) => f ?? "-")
    .join(" ");

describe("placeFingers", () => {
  // [shape, fingers per string ("-" for none), barre as [fret, first, last] or null]
  it.each([
    ["x 3 2 0 1 0", "- 3 2 - 1 -", null],
    ["3 2 0 0 0 3", "2 1 - - - 3", null],
    ["x 0 2 2 1 0", "- - 2 3 1 -", null],
    ["x x 0 2 3 2", "- - - 1 3 2", null],
    ["0 2 2 1 0 0", "- 2 3 1 - -", null],
    ["x 5 7 7 7 5", "- 1 3 3 3 1", [5, 1, 5]],
    ["5 7 7 6 5 5", "1 3 3 2 1 1", [5, 0, 5]],
    ["1 1 1 1 1 1", "1 1 1 1 1 1", [1, 0, 5]],
    ["2 4 x 4 2 2", "1 3 - 4 1 1", [2, 0, 5]],
    ["3 5 4 5 5 5", "1 3 2 4 4 4", null],
    ["x 5 3 5 5 5", "- 3 1 3 3 3", null],
    ["1 x x x x 8", "1 - - - - 4", null],
    ["x x x x x x", "- - - - - -", null],
  ])("%s is fingered %s", (text, fingers, barre) => {
    const placement = placeFingers(shape(text));
    expect(placement?.fingers.map((f) => f ?? "-").join(" ")).toBe(fingers);
    expect(placement?.barre ?? null).toEqual(
      barre === null ? null : { fret: barre[0], first: barre[1], last: barre[2] },
    );
  });

  it("places no fingers on a shape the assessment finds impossible", () => {
    expect(fingersOf("1 3 0 2 1 1")).toBeUndefined();
    expect(fingersOf("1 2 3 4 5 x")).toBeUndefined();
  });
});
